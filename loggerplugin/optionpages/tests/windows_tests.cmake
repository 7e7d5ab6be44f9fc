# The pages and the grid under Wine (32-bit, code page 932, on the test display). The test
# program carries the dialog templates through the library and the plug-in's string table
# through its own resource script.
product_test(NAME loggerplugin_optionpages_test
  SOURCES option_pages_test.cpp
  LIBS loggerplugin_optionpages framework comctl32 gdi32 user32)
framework_add_resources(TARGET loggerplugin_optionpages_test SOURCES option_pages_test_strings.rc
  DEPENDS ${PRODUCT_ROOT}/loggerplugin/plugin/HalcyraLogger.rc)
target_compile_definitions(loggerplugin_optionpages_test PRIVATE
  PAGE_TEST_SCREENSHOT_DIR="Z:${CMAKE_BINARY_DIR}/screenshots")
