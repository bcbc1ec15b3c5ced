# libFuzzer targets for every reader of outside data. Configure a folder of their own with
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZERK_FUZZ=ON -DZERK_SANITIZE=ON
# and run them with fuzz/run.sh.
option(ZERK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ZERK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZERK_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # The readers live in zerk_core: it gets the coverage counters libFuzzer steers by.
  target_compile_options(zerk_core PRIVATE -fsanitize=fuzzer-no-link)
  add_library(zerk_fuzz_folder STATIC fuzz/fuzz_folder.cpp)
  target_include_directories(zerk_fuzz_folder PUBLIC fuzz)
  file(GLOB ZERK_FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
  add_custom_target(fuzzers)
  foreach(source ${ZERK_FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE zerk_fuzz_folder zerk_core)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
  endforeach()
endif()

# Regression tests from the fuzzers' findings and the damaged-data tests join the unit tests.
file(GLOB ZERK_REGRESSION_TEST_SOURCES CONFIGURE_DEPENDS tests/regression/*.cpp)
target_sources(zerk_tests PRIVATE ${ZERK_REGRESSION_TEST_SOURCES})

# The long soak of a headless match: tools/soak, beside the game data it reads.
zerk_game_tool(zerk-soak soak)
