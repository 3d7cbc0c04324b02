# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so each area can own its folder without touching a shared list.
function(pemmora_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# pemmora_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [POSTGRESQL]): a GoogleTest program whose
# cases are registered with CTest one by one.
function(pemmora_add_test name)
  cmake_parse_arguments(ARG "POSTGRESQL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main pemmora_flags)
  # Test files share heavy headers (GoogleTest, JSON): compiling them together builds faster.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  # NO_PRETTY_VALUES: a parameterised case goes by its own name (".../postgresql"), without
  # "# GetParam() = " and its value's bytes (addresses, which change from build to build).
  set(discovery DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  if(ARG_POSTGRESQL)
    # POSTGRESQL: the cases ".../postgresql" need the database that the fixture "postgresql"
    # starts (tests/server/CMakeLists.txt).
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "-*/postgresql" PROPERTIES ENVIRONMENT "PEMMORA_TEST=1")
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "*/postgresql"
      PROPERTIES ENVIRONMENT "PEMMORA_TEST=1" FIXTURES_REQUIRED postgresql)
  else()
    gtest_discover_tests(${name} ${discovery} PROPERTIES ENVIRONMENT "PEMMORA_TEST=1")
  endif()
endfunction()

# pemmora_add_fuzzer(NAME SOURCES ... LIBS ... [MAX_LEN BYTES]): a libFuzzer target, built
# with clang only. MAX_LEN: the longest input to try (default 4096), at least what real inputs
# of the parser reach.
function(pemmora_add_fuzzer name)
  cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
    add_executable(${name} ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY PEMMORA_FUZZERS ${name})
    set_property(GLOBAL PROPERTY PEMMORA_FUZZER_MAX_LEN_${name} ${ARG_MAX_LEN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()
