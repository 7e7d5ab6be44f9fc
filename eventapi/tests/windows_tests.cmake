product_test(NAME halcyra_api_test SOURCES halcyra_api_test.cpp LIBS testing_lockprogram_runner)
set_target_properties(halcyra_api_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/alog")
add_dependencies(halcyra_api_test HalcyraAPI lockprogram)
