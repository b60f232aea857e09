# The browser build (emscripten's toolchain): glm and JSON are header-only and come from
# the host, but the host's include folder cannot be searched as a whole (its C library
# would shadow emscripten's), so each one is reached through a link of its own.
foreach(lib glm nlohmann)
  find_path(bonerun_${lib}_root ${lib} NO_CMAKE_FIND_ROOT_PATH
    PATHS /usr/include /usr/local/include NO_DEFAULT_PATH)
  if(NOT bonerun_${lib}_root)
    message(FATAL_ERROR "the web build needs the host's ${lib} headers (scripts/install-deps)")
  endif()
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/host-headers")
  file(CREATE_LINK "${bonerun_${lib}_root}/${lib}" "${PROJECT_BINARY_DIR}/host-headers/${lib}"
    SYMBOLIC)
endforeach()
add_library(bonerun_host_headers INTERFACE)
target_include_directories(bonerun_host_headers SYSTEM INTERFACE
  "${PROJECT_BINARY_DIR}/host-headers")
add_library(glm::glm ALIAS bonerun_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS bonerun_host_headers)

# Tests, benchmarks and fuzzers are native only.
set(BONERUN_TESTS OFF CACHE BOOL "" FORCE)
set(BONERUN_BENCH OFF CACHE BOOL "" FORCE)

# The game reports bad content, store values and driver lines by throwing and catching
# (the readers, the driver's request loop); emscripten leaves catching out unless asked,
# and a throw would then stop the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
