# The agent program under Wine. Its dialogs come to the foreground and are typed into, so each
# program takes its turn on the display.

# The core, the font manager and the window in this process, over fakes of the server, the
# session's mutex, the fonts and the session notifications.
product_test(NAME sessionagent_agent_test
  SOURCES agent_core_wine_test.cpp agent_window_wine_test.cpp
  LIBS sessionagent_app comctl32 gdi32 user32
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
sessionagent_add_resources(TARGET sessionagent_agent_test SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/agent_test_resources.rc)

# The test build of the program, TarnixUI.exe beside the end-to-end test, where the provider
# side's agent discovery looks for it: the agent itself, with the attach policy of the tests.
add_executable(testagent WIN32 ${PRODUCT_ROOT}/testing/agentprogram/test_agent_main.cpp)
target_link_libraries(testagent PRIVATE product_options sessionagent_app)
sessionagent_add_resources(TARGET testagent)
set_target_properties(testagent PROPERTIES
  OUTPUT_NAME TarnixUI
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")

# The agent program itself, in processes of its own, with this program playing the provider
# (its server, its enumeration and its client). The shipped program is started where it is
# built.
product_test(NAME sessionagent_program_test
  SOURCES agent_program_wine_test.cpp
  LIBS productdata_protocol_pipe gdi32 user32
  TIMEOUT 180
  PROPERTIES RESOURCE_LOCK halcyra_option_page_display)
add_dependencies(sessionagent_program_test testagent TarnixUI)
target_compile_definitions(sessionagent_program_test PRIVATE
  SHIPPED_AGENT_PATH="Z:$<TARGET_FILE:TarnixUI>"
  DISPLAY_TEST_SCREENSHOT_DIR="Z:${CMAKE_BINARY_DIR}/screenshots")
