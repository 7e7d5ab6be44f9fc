# The agent program TarnixUI.exe (64-bit, UTF-16): a library of its application, core, window
# and dialog, and a small entry point. The tests build the same library into the test build of
# the program (testing/agentprogram).
product_library(NAME sessionagent_app
  SOURCES agent_app.cpp agent_password_dialog.cpp agent_window.cpp core_impl.cpp font_environment.cpp
          font_manager.cpp instance_mutex.cpp pipe_agent_server.cpp
  LIBS sessionagent_protocol_pipe credentialprovider_passworddialog foundation_ui foundation_path framework
       comctl32 wtsapi32 gdi32 user32 kernel32)

# The agent's resource script (dialog 129 and its prompts), or one that includes it, into a
# program of the agent.
function(sessionagent_add_resources)
  cmake_parse_arguments(A "" "TARGET;SCRIPT" "" ${ARGN})
  if(NOT A_SCRIPT)
    set(A_SCRIPT "${PRODUCT_ROOT}/sessionagent/TarnixUI.rc")
  endif()
  framework_add_resources(TARGET ${A_TARGET} SOURCES ${A_SCRIPT}
    DEPENDS "${PRODUCT_ROOT}/sessionagent/TarnixUI.rc" ${PASSWORD_DIALOG_RESOURCE_FRAGMENTS})
endfunction()

add_executable(TarnixUI WIN32 main.cpp)
target_link_libraries(TarnixUI PRIVATE product_options sessionagent_app)
sessionagent_add_resources(TARGET TarnixUI)
product_check_binary(TARGET TarnixUI MACHINE x64)
product_deliverable(TARGET TarnixUI)
