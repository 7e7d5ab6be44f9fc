# Helpers every subsystem uses to declare its libraries, tests, fuzzers and benchmarks.
include_guard(GLOBAL)

set(PRODUCT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")
get_filename_component(PRODUCT_ROOT "${PRODUCT_ROOT}" ABSOLUTE)

add_library(product_options INTERFACE)
target_include_directories(product_options INTERFACE "${PRODUCT_ROOT}")
target_compile_options(product_options INTERFACE -Wall -Wextra $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
if(PRODUCT_WINDOWS)
  # Windows 7 is the oldest system the product supports. No UNICODE: the provider, the service
  # and the event library speak code page 932; wide calls are spelled with their W suffix.
  target_compile_definitions(product_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX WIN32_LEAN_AND_MEAN)
  target_link_options(product_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

# product_library(NAME <name> [PLATFORM_NEUTRAL] SOURCES ... [LIBS ...])
# PLATFORM_NEUTRAL code builds in every configuration; anything else only for Windows: in a
# native configuration such a library is not made, so natively built code cannot link it.
function(product_library)
  cmake_parse_arguments(A "PLATFORM_NEUTRAL" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_PLATFORM_NEUTRAL AND NOT PRODUCT_WINDOWS)
    return()
  endif()
  add_library(${A_NAME} STATIC ${A_SOURCES})
  target_link_libraries(${A_NAME} PUBLIC product_options ${A_LIBS})
endfunction()

# product_test(NAME <name> SOURCES ... [LIBS ...] [ARGS ...] [TIMEOUT s] [PROPERTIES ...])
# One ctest entry per test program: under Wine a process start is the expensive part.
# Windows programs run through the cross-compiling emulator (tools/wine-run).
function(product_test)
  if(NOT PRODUCT_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "NAME;TIMEOUT" "SOURCES;LIBS;ARGS;PROPERTIES" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE product_options product_test_main ${A_LIBS})
  add_test(NAME ${A_NAME} COMMAND ${A_NAME} ${A_ARGS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set_tests_properties(${A_NAME} PROPERTIES TIMEOUT ${A_TIMEOUT} ${A_PROPERTIES})
endfunction()

# place_stand_in_agent(<test target>) puts a copy of the stand-in session agent
# (testing/agentstub, TarnixUI.exe) beside a test program of the calling folder, where the
# provider's agent discovery looks. Each program gets its own copy, so that programs running
# side by side never find each other's agents.
function(place_stand_in_agent target)
  if(NOT PRODUCT_WINDOWS OR NOT PRODUCT_TESTS)
    return()
  endif()
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/TarnixUI.exe")
  add_custom_command(OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:agentstub>" "${copy}"
    DEPENDS agentstub
    COMMENT "Stand-in agent beside ${target}"
    VERBATIM)
  add_custom_target(${target}_stand_in_agent DEPENDS "${copy}")
  add_dependencies(${target} ${target}_stand_in_agent)
endfunction()

# product_fuzzer(NAME <name> SOURCES ... [LIBS ...])
# A libFuzzer target. The native test run replays its saved corpus (fuzz/corpus/<name>);
# tools/test also fuzzes it for a short, fixed time.
function(product_fuzzer)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT PRODUCT_FUZZ)
    return()
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE product_options ${A_LIBS})
  target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
  set(corpus "${PRODUCT_ROOT}/fuzz/corpus/${A_NAME}")
  file(MAKE_DIRECTORY "${corpus}")
  add_test(NAME ${A_NAME}.replay COMMAND "${PRODUCT_ROOT}/tools/fuzz-replay" $<TARGET_FILE:${A_NAME}> "${corpus}")
  set_tests_properties(${A_NAME}.replay PROPERTIES LABELS "fuzz-replay" TIMEOUT 300)
  set_property(GLOBAL APPEND PROPERTY PRODUCT_FUZZERS ${A_NAME})
endfunction()

# product_benchmark(NAME <name> SOURCES ... [LIBS ...]) — Google Benchmark programs, built in
# the bench configuration only (no sanitizers, optimised) and run by tools/bench.
function(product_benchmark)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT PRODUCT_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE product_options benchmark::benchmark ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY PRODUCT_BENCHMARKS ${A_NAME})
endfunction()

# product_check_binary(TARGET <target> MACHINE x64|x86 [DEF file.def] [ALLOW dll ...])
# Reads the built deliverable with objdump -p (tools/check-binary): machine type, the exports
# the .def lists, and imports of system DLLs only (ALLOW names the outside host's own DLLs that
# a plug-in must import). A host-side test of the build tree when tests are built; tools/build
# runs the same check on the staged, stripped file of each deliverable (the list goes to
# binary_checks.txt; a binary that is built but not staged is checked in the build tree only).
function(product_check_binary)
  cmake_parse_arguments(A "" "TARGET;MACHINE;DEF" "ALLOW" ${ARGN})
  if(NOT PRODUCT_WINDOWS)
    return()
  endif()
  set(def_arg "")
  if(A_DEF)
    set(def_arg --def "${A_DEF}")
  endif()
  foreach(dll ${A_ALLOW})
    list(APPEND def_arg --allow ${dll})
  endforeach()
  list(JOIN def_arg " " def_text)
  set_property(GLOBAL APPEND_STRING PROPERTY PRODUCT_BINARY_CHECKS
               "${A_TARGET} $<TARGET_FILE_NAME:${A_TARGET}> --machine ${A_MACHINE} ${def_text}\n")
  if(PRODUCT_TESTS)
    add_test(NAME check-binary.${A_TARGET}
             COMMAND "${PRODUCT_ROOT}/tools/check-binary" --objdump "${CMAKE_OBJDUMP}" --machine ${A_MACHINE}
                     ${def_arg} $<TARGET_FILE:${A_TARGET}>)
  endif()
endfunction()

# product_deliverable(TARGET <target>) — stage the binary into dist/<x64|x86>/ on install
# (component Deliverables), stripped of its debug information, which stays in the build tree as
# <binary dir>/debug/<file>.debug, named in the staged file by its debug link.
function(product_deliverable)
  cmake_parse_arguments(A "" "TARGET" "" ${ARGN})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(arch x64)
  else()
    set(arch x86)
  endif()
  install(TARGETS ${A_TARGET} RUNTIME DESTINATION ${arch} COMPONENT Deliverables
                              LIBRARY DESTINATION ${arch} COMPONENT Deliverables)
  set(staged "\${CMAKE_INSTALL_PREFIX}/${arch}/$<TARGET_FILE_NAME:${A_TARGET}>")
  set(debug "${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${A_TARGET}>.debug")
  install(CODE "
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/debug\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"${staged}\" \"${debug}\" RESULT_VARIABLE kept)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-debug \"--add-gnu-debuglink=${debug}\" \"${staged}\"
                    RESULT_VARIABLE stripped)
    if(kept OR stripped)
      message(FATAL_ERROR \"cannot split the debug information of ${staged}\")
    endif()" COMPONENT Deliverables)
  set_property(GLOBAL APPEND PROPERTY PRODUCT_DELIVERABLES ${A_TARGET})
endfunction()
