# Cross build for 64-bit Arm Linux with Debian's aarch64-linux-gnu GCC, against the arm64
# multiarch -dev packages (scripts/install-deps-arm64). Programs built here run through
# qemu's user-mode emulator: ctest and GoogleTest's test listing go through it, and tests
# that start a built program put it in front (BONERUN_TOOL_LAUNCHER).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 libraries live beside the host's in /usr (multiarch); the cross compiler's own
# runtime lives under /usr/aarch64-linux-gnu. Programs (pkg-config, qemu) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# -L makes qemu take the loader from the cross sysroot. That sysroot has no loader cache,
# so the loader would read the host's and take libc.so.6 from the arm64 multiarch package,
# another glibc build than its own: such a pair runs, but a forked child spins forever.
# Searching the sysroot's lib first keeps the loader, libc, libm and libstdc++ of one
# build; the multiarch -dev libraries (SQLite) are still found through the cache.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
  -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
