# The agent program under Wine. Its dialogs come to the foreground and are typed into, so each
# program takes its turn on the display.
set(_agent_resources
  ${PRODUCT_ROOT}/sessionagent/TarnixUI.rc
  ${PRODUCT_ROOT}/credentialprovider/passworddialog/password_dialog_ids.h
  ${PRODUCT_ROOT}/credentialprovider/passworddialog/input_password_layout.rcinc
  ${PRODUCT_ROOT}/credentialprovider/passworddialog/input_password_strings.rcinc)

# The core, the font manager and the window in this process, over fakes of the server, the
# session's mutex, the fonts and the session notifications.
product_test(NAME sessionagent_agent_test
  SOURCES agent_core_wine_test.cpp agent_window_wine_test.cpp
  LIBS sessionagent_app comctl32 gdi32 user32
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
framework_add_resources(TARGET sessionagent_agent_test SOURCES agent_test_resources.rc DEPENDS ${_agent_resources})

# The agent program itself, in processes of its own, with this program playing the provider
# (its server, its enumeration and its client). The test build of TarnixUI.exe is put beside
# it by testing/agentprogram; the shipped one is started where it is built.
product_test(NAME sessionagent_program_test
  SOURCES agent_program_wine_test.cpp
  LIBS productdata_protocol_pipe gdi32 user32
  TIMEOUT 180
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
add_dependencies(sessionagent_program_test testagent TarnixUI)
target_compile_definitions(sessionagent_program_test PRIVATE
  SHIPPED_AGENT_PATH="Z:$<TARGET_FILE:TarnixUI>"
  DISPLAY_TEST_SCREENSHOT_DIR="Z:${CMAKE_BINARY_DIR}/screenshots")
