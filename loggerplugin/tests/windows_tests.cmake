# The plug-in under Wine: every test program lives next to HalcyraLogger.dll, HalcyraAPI.dll,
# the host library stand-in and the lock-program stand-in.
foreach(t logger_end_to_end_test logger_plugin_test logger_unload_test)
  product_test(NAME ${t} SOURCES ${t}.cpp
               LIBS testing_aloghost testing_lockprogram_runner loggerplugin_golden user32)
  set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
  add_dependencies(${t} HalcyraLogger HalcyraAPI ALogExAPI lockprogram)
endforeach()
