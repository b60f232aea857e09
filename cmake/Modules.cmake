# Warnings for our own code only.
add_library(bonerun_warnings INTERFACE)
target_compile_options(bonerun_warnings INTERFACE -Wall -Wextra -Wpedantic)
# A local hiding another local; clang has no -Wshadow=local, its -Wshadow is the nearest.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(bonerun_warnings INTERFACE -Wshadow)
else()
  target_compile_options(bonerun_warnings INTERFACE -Wshadow=local)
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

# bonerun_module(NAME DIR DEPS...): a static library of every .cpp below DIR.
function(bonerun_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE bonerun_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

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
  target_compile_definitions(${name} PRIVATE BONERUN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BONERUN_BINARY_DIR="${PROJECT_BINARY_DIR}" BONERUN_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  # Each case is listed under the name its suite gives it, never under a printed value.
  if(name STREQUAL "test_render" OR name STREQUAL "test_app")
    # The software GL driver and fontconfig keep allocations until exit, from libraries
    # loaded at run time that leak checking cannot name; memory errors are still caught.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
  endif()
  set_property(GLOBAL APPEND PROPERTY BONERUN_TEST_PROGRAMS "$<TARGET_FILE:${name}>")
endfunction()
