#pragma once
// The command that starts the built driver program, for tests that run it as a player or
// a build script would. In a cross build it starts through the emulator.
#include <string>

inline std::string simProgram() {
    return std::string(BONERUN_TOOL_LAUNCHER) + BONERUN_BINARY_DIR + "/tools/bonerun-sim";
}
