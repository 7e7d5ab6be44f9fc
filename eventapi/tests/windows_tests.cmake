# The lock program's broadcasts reach every event client on the desktop, so the tests that
# broadcast run one at a time.
product_test(NAME halcyra_api_test SOURCES halcyra_api_test.cpp LIBS testing_lockprogram_runner
             PROPERTIES RESOURCE_LOCK halcyra_event_broadcast)
set_target_properties(halcyra_api_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
add_dependencies(halcyra_api_test HalcyraAPI lockprogram)

product_test(NAME halcyra_api_unload_test SOURCES halcyra_api_unload_test.cpp LIBS testing_lockprogram_runner
             PROPERTIES RESOURCE_LOCK halcyra_event_broadcast)
set_target_properties(halcyra_api_unload_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
add_dependencies(halcyra_api_unload_test HalcyraAPI lockprogram)
