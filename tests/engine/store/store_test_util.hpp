/*
 * Gives store tests a private temporary folder, a record of log messages and helpers to read and
 * write whole files as bytes. SetUp creates the folder and points the global log sink at the
 * fixture, and TearDown detaches the sink before it deletes the folder. Tests build paths with
 * pathOf and search the recorded messages with logged.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder under the system temp dir, removed afterwards, and every log
// message written meanwhile.
class StoreFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bonerun-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and folder_
        // can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        eng::setLogSink([this](eng::LogLevel level, std::string_view message) {
            (level == eng::LogLevel::Error ? errors_ : warnings_).emplace_back(message);
        });
    }
    void TearDown() override {
        // The sink captures this, so it must be gone before the fixture is destroyed.
        eng::setLogSink({});
        std::error_code ec;
        // Gives the owner full access again, because remove_all cannot empty a folder its owner
        // may not write to. A folder is changed before the iterator descends into it.
        for (auto& entry : fs::recursive_directory_iterator(folder_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
    bool logged(const std::vector<std::string>& messages, const std::string& part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path folder_;
    // Error messages go to errors_; every other level lands in warnings_.
    std::vector<std::string> errors_, warnings_;
};

// A file that cannot be opened reads as an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace store_test
