# Warning and sanitizer flags for every target of the project.
add_library(pemmora_flags INTERFACE)
target_compile_options(pemmora_flags INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  target_compile_options(pemmora_flags INTERFACE -Wshadow=local)
  # A unity build includes each source into one file, so gcc takes every type in a source's
  # anonymous namespace for one in a header; the warning holds in the one-file-a-unit builds.
  if(CMAKE_UNITY_BUILD)
    target_compile_options(pemmora_flags INTERFACE -Wno-subobject-linkage)
  endif()
endif()
if(PEMMORA_WERROR)
  target_compile_options(pemmora_flags INTERFACE -Werror)
endif()
if(PEMMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Coverage for libFuzzer in every object, so the tests and the fuzzers share one build; the
# sanitizer runtime answers the coverage calls in programs that are not fuzzers.
if(PEMMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES Clang)
    message(FATAL_ERROR "PEMMORA_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
