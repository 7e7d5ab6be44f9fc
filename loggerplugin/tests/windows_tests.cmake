# The plug-in under Wine: every test program lives next to HalcyraLogger.dll, HalcyraAPI.dll,
# the host library stand-in and the lock-program stand-in. The lock program's broadcasts
# reach every event client on the desktop, so these tests run one at a time.
foreach(t logger_end_to_end_test logger_plugin_test logger_unload_test)
  product_test(NAME ${t} SOURCES ${t}.cpp
               LIBS testing_aloghost testing_lockprogram_runner loggerplugin_golden user32
               PROPERTIES RESOURCE_LOCK halcyra_event_broadcast)
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
  add_dependencies(${t} HalcyraLogger HalcyraAPI ALogExAPI lockprogram)
endforeach()
