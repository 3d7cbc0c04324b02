# Precompiled headers (option PEMMORA_PCH, on in the clang presets ci and asan): much of a
# translation unit's compile time goes into parsing the standard library, JSON and GoogleTest
# headers. Two precompiled headers serve every target of the tree: one for the code, one with
# the test libraries for the tests. Off in the dev preset, so that a file that forgets an
# include still fails to build there.
set(PEMMORA_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map> <variant> <vector>
  <nlohmann/json.hpp>)
set(PEMMORA_TEST_PCH_HEADERS ${PEMMORA_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# True when TARGET links a library whose name matches PATTERN itself or gets it through the
# public links of the project's own libraries.
function(pemmora_links target pattern out)
  set(found FALSE)
  set(queue ${target})
  set(seen "")
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(NOT links)
      continue()
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "${pattern}")
        set(found TRUE)
      elseif(link MATCHES "^pemmora|^artgen")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The two carriers: each builds its precompiled header once from an empty source.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/pch/empty.cpp" CONTENT "")
add_library(pemmora_pch OBJECT "${CMAKE_BINARY_DIR}/pch/empty.cpp")
# No fmt: it reads FMT_SHARED, which only the targets that link it define, and gcc refuses a
# precompiled header built with other macros than the code's.
target_link_libraries(pemmora_pch PRIVATE nlohmann_json::nlohmann_json pemmora_flags)
target_precompile_headers(pemmora_pch PRIVATE ${PEMMORA_PCH_HEADERS})
if(PEMMORA_BUILD_TESTS)
  add_library(pemmora_test_pch OBJECT "${CMAKE_BINARY_DIR}/pch/empty.cpp")
  target_link_libraries(pemmora_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock pemmora_flags)
  target_precompile_headers(pemmora_test_pch PRIVATE ${PEMMORA_TEST_PCH_HEADERS})
endif()

# The compile options every target of the tree has (from add_compile_options).
get_target_property(PEMMORA_TREE_OPTIONS pemmora_pch COMPILE_OPTIONS)
if(NOT PEMMORA_TREE_OPTIONS)
  set(PEMMORA_TREE_OPTIONS "")
endif()
foreach(carrier pemmora_pch pemmora_test_pch)
  if(TARGET ${carrier})
    target_compile_options(${carrier} PRIVATE -pthread)
  endif()
endforeach()

# Every C++ target under DIR reuses one of them, except those with compile options of their own
# (an optimisation level, a sanitizer) and those that take a library's flags from pkg-config
# (SDL's define _XOPEN_SOURCE): a precompiled header only serves code compiled as it was.
function(pemmora_precompile_headers_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    if(NOT (type STREQUAL STATIC_LIBRARY OR type STREQUAL EXECUTABLE) OR NOT sources MATCHES "\\.cpp"
       OR NOT "${options}" STREQUAL "${PEMMORA_TREE_OPTIONS}")
      continue()
    endif()
    pemmora_links(${target} "^PkgConfig::" uses_pkg_config)
    if(uses_pkg_config)
      continue()
    endif()
    # Threads::Threads adds -pthread to some targets; it must match the carrier's.
    target_compile_options(${target} PRIVATE -pthread)
    pemmora_links(${target} "^GTest::gtest$" uses_gtest)
    if(uses_gtest)
      target_precompile_headers(${target} REUSE_FROM pemmora_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM pemmora_pch)
    endif()
  endforeach()
  get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    pemmora_precompile_headers_in("${child}")
  endforeach()
endfunction()
