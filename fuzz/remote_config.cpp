// The remote-configuration file. It is only read from a path, so each input is written
// to a scratch file of this process first.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.hpp"
#include "platform/remote_config.hpp"

namespace {

// Removed again when the process ends normally.
struct ScratchFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("bonerun-fuzz-remote-" + std::to_string(getpid()) + ".json");
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& scratchFile() {
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out << fuzz::text(data, size);
    }
    std::string error;
    auto values = platform::loadRemoteConfig(scratchFile(), error);
    // A bad file gives no values at all.
    if (!error.empty() && !values.empty()) __builtin_trap();
    return 0;
}
