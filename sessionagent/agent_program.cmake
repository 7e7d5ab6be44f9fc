# The agent program TarnixUI.exe (64-bit, UTF-16): a library of its application, core, window
# and dialog, and a small entry point. testing/agentprogram builds the same library into the
# test build of the program.
product_library(NAME sessionagent_app
  SOURCES agent_app.cpp agent_password_dialog.cpp agent_window.cpp core_impl.cpp font_environment.cpp
          font_manager.cpp instance_mutex.cpp pipe_agent_server.cpp session_notifications.cpp
  LIBS sessionagent_protocol_pipe credentialprovider_passworddialog foundation_ui foundation_path framework
       comctl32 wtsapi32 gdi32 user32 kernel32)

add_executable(TarnixUI WIN32 main.cpp)
target_link_libraries(TarnixUI PRIVATE product_options sessionagent_app)
framework_add_resources(TARGET TarnixUI SOURCES TarnixUI.rc
  DEPENDS ${PRODUCT_ROOT}/credentialprovider/passworddialog/password_dialog_ids.h
          ${PRODUCT_ROOT}/credentialprovider/passworddialog/input_password_layout.rcinc
          ${PRODUCT_ROOT}/credentialprovider/passworddialog/input_password_strings.rcinc)
product_check_binary(TARGET TarnixUI MACHINE x64)
product_deliverable(TARGET TarnixUI)
