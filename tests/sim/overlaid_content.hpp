#pragma once
// The shipped content with a test overlay's files (tests/sim/overlays/NAME) on top, in a
// folder of its own that goes with the object. One folder per test process and purpose, so
// programs sharing an overlay run side by side.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

struct OverlaidContent {
    std::filesystem::path dir;
    explicit OverlaidContent(const std::string& overlay, const std::string& purpose = "overlay") {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() /
              ("bonerun-" + purpose + "-" + overlay + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(BONERUN_CONTENT_DIR, dir, fs::copy_options::recursive);
        fs::copy(fs::path(BONERUN_SOURCE_DIR) / "tests/sim/overlays" / overlay, dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~OverlaidContent() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    OverlaidContent(const OverlaidContent&) = delete;
    OverlaidContent& operator=(const OverlaidContent&) = delete;

    nlohmann::json catalogue() const {
        std::ifstream in(dir / "catalogue.json");
        return nlohmann::json::parse(in);
    }
    void writeCatalogue(const nlohmann::json& catalogue) const {
        std::ofstream(dir / "catalogue.json") << catalogue.dump(2);
    }
};
