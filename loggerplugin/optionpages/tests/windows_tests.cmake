# The pages and the grid under Wine (32-bit, code page 932, on the test display). The test
# program carries the dialog templates through the library and the plug-in's string table
# through its own resource script. The two page programs take turns on the display, so the
# screenshots of one never show the other's dialogs.
product_test(NAME loggerplugin_optionpages_test
  SOURCES option_pages_test.cpp
  LIBS loggerplugin_optionpages framework comctl32 gdi32 user32
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
framework_add_resources(TARGET loggerplugin_optionpages_test SOURCES option_pages_test_strings.rc
  DEPENDS ${PRODUCT_ROOT}/loggerplugin/plugin/HalcyraLogger.rc)
target_compile_definitions(loggerplugin_optionpages_test PRIVATE
  DISPLAY_TEST_SCREENSHOT_DIR="Z:${CMAKE_BINARY_DIR}/screenshots")

# The same pages through the plug-in's exports, from the host stand-in. The expected settings
# files come from data/make_page_golden.py and are turned into a header here.
file(GLOB _page_golden CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/data/*.dat")
list(SORT _page_golden)
set(_header "// Generated from loggerplugin/optionpages/tests/data by CMake.\n#pragma once\n#include <cstdint>\n#include <vector>\nnamespace golden {\n")
foreach(f ${_page_golden})
  get_filename_component(name "${f}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" id)
  file(READ "${f}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND _header "inline const std::vector<uint8_t> ${id} = {${bytes}};\n")
endforeach()
string(APPEND _header "}  // namespace golden\n")
set(_generated "${CMAKE_CURRENT_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${_generated}/loggerplugin/optionpages/tests/page_golden_data.h" CONTENT "${_header}")

product_test(NAME loggerplugin_optionpages_host_test
  SOURCES option_pages_host_test.cpp
  LIBS testing_aloghost loggerplugin_optionpages_core comctl32 user32
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
target_include_directories(loggerplugin_optionpages_host_test PRIVATE "${_generated}")
# Next to the plug-in, HalcyraAPI.dll and the host library stand-in.
set_target_properties(loggerplugin_optionpages_host_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
add_dependencies(loggerplugin_optionpages_host_test HalcyraLogger HalcyraAPI ALogExAPI)
