# Warnings for our own code only.
add_library(bonerun_warnings INTERFACE)
target_compile_options(bonerun_warnings INTERFACE -Wall -Wextra -Wpedantic)
# A local hiding another local is checked by GCC only: clang has no -Wshadow=local, and
# its -Wshadow also counts parameters named like a member, which our code allows.
# In a unity batch each file is included like a header, so GCC's -Wsubobject-linkage
# would object to test fixtures in a file's anonymous namespace; it is left out there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(bonerun_warnings INTERFACE -Wshadow=local
    $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
endif()
# On by default: the compilers we build with (GCC 12, clang 14) report nothing on our
# code, so a new warning fails the local build the same way it fails CI. A newer
# compiler with new warnings can build with -DBONERUN_WERROR=OFF.
option(BONERUN_WERROR "Treat warnings in our own code as errors" ON)
if(BONERUN_WERROR)
  target_compile_options(bonerun_warnings INTERFACE -Werror)
endif()
# GCC 12 reports overlapping copies inside its own std::string at -O3 (a known false
# positive of that compiler); our code is not where it points.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(bonerun_warnings INTERFACE -Wno-restrict)
endif()

# A build from nothing (CI, a first build) is cheaper with precompiled headers and with
# the test programs compiled as a few large files. Under ccache both default to off: it
# cannot cache compiles that use a precompiled header without extra settings, and after
# an edit a cache hit on the one changed file beats recompiling a whole batch.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(bonerun_cold_build OFF)
else()
  set(bonerun_cold_build ON)
endif()
option(BONERUN_PCH "Precompile the standard, glm, JSON and GoogleTest headers" ${bonerun_cold_build})
option(BONERUN_UNITY "Compile each test program as a few large files" ${bonerun_cold_build})
# Reading a precompiled header, GCC 12 at -O3 also reports bounds and overflow warnings
# inside std::string's own copies (the same false positive as above); builds without one
# and clang keep these checks.
if(BONERUN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(bonerun_warnings INTERFACE -Wno-array-bounds -Wno-stringop-overflow)
endif()

# What nearly every file includes; test programs add GoogleTest.
set(bonerun_lib_pch <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  <nlohmann/json.hpp>)
set(bonerun_test_pch ${bonerun_lib_pch} <gtest/gtest.h> <gmock/gmock.h>)

# bonerun_precompile(TARGET KIND): the first target of a KIND builds the precompiled
# header, the others reuse it, so it is compiled once per kind. Targets of one kind must
# be compiled with the same definitions (clang refuses a precompiled header otherwise):
# lib and test for plain code, window and window_test for what SDL's flags reach.
function(bonerun_precompile target kind)
  if(NOT BONERUN_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY bonerun_pch_owner_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY bonerun_pch_owner_${kind} ${target})
    if(kind MATCHES "test$")
      target_precompile_headers(${target} PRIVATE ${bonerun_test_pch})
    else()
      target_precompile_headers(${target} PRIVATE ${bonerun_lib_pch})
    endif()
  endif()
endfunction()

# bonerun_module(NAME DIR DEPS...): a static library of every .cpp below DIR.
function(bonerun_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE bonerun_warnings)
    if("PkgConfig::SDL2" IN_LIST ARGN)
      bonerun_precompile(${name} window)
    else()
      bonerun_precompile(${name} lib)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# How a shell starts a program of this build: through the emulator when cross-compiling.
set(bonerun_tool_launcher "")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " bonerun_tool_launcher)
  string(APPEND bonerun_tool_launcher " ")
endif()

# bonerun_test_suite(NAME DIR DEPS...): one GoogleTest program of every .cpp below DIR.
function(bonerun_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main bonerun_warnings)
  # Tests find the tree's scripts and the built programs through these.
  # A test that starts a built program puts BONERUN_TOOL_LAUNCHER in front of it: the
  # emulator in a cross build, nothing otherwise.
  target_compile_definitions(${name} PRIVATE BONERUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BONERUN_BINARY_DIR="${PROJECT_BINARY_DIR}" BONERUN_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    BONERUN_TOOL_LAUNCHER="${bonerun_tool_launcher}")
  if(BONERUN_UNITY)
    # Batches keep both cores busy on the larger programs.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if(bonerun_render IN_LIST ARGN OR bonerun_app IN_LIST ARGN)
    bonerun_precompile(${name} window_test)
  else()
    bonerun_precompile(${name} test)
  endif()
  # Each case is listed under the name its suite gives it, never under a printed value,
  # and labelled with its program, so `ctest -L` runs some programs only (arm64-ci).
  if(name STREQUAL "test_render" OR name STREQUAL "test_app")
    # The software GL driver and fontconfig keep allocations until exit, from libraries
    # loaded at run time that leak checking cannot name; memory errors are still caught.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES LABELS ${name} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY BONERUN_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
endfunction()
