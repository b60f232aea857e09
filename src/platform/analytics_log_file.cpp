/*
 * Writes selected event log entries to a text file, one line of JSON each. The file handle doubles
 * as the on/off state: while it is null, write() returns at once. A failed open and a failed write
 * both end in fail(), which leaves the handle null.
 */
#include "platform/analytics_log_file.hpp"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace platform {

AnalyticsLogFile::AnalyticsLogFile(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) fail("cannot open");
}

AnalyticsLogFile::~AnalyticsLogFile() {
    if (file_) std::fclose(file_);
}

bool AnalyticsLogFile::reported(const nlohmann::json& entry) {
    const auto service = entry.find("service");
    const auto event = entry.find("event");
    // An entry lacking either name is refused. Publisher entries pass for the three level calls
    // alone, so "levelCompletedAnswer" is left out.
    if (service == entry.end() || event == entry.end()) return false;
    if (*service == "analytics") return true;
    return *service == "publisher" &&
           (*event == "levelStarted" || *event == "levelCompleted" || *event == "levelFailed");
}

void AnalyticsLogFile::write(const nlohmann::json& entry) {
    if (!file_ || !reported(entry)) return;
    line_.clear();
    line_ += entry.dump();
    line_ += '\n';
    // Flushed at once, so the file is whole up to the last event even after a crash.
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size() ||
        std::fflush(file_) != 0)
        fail("cannot write");
}

void AnalyticsLogFile::fail(const std::string& what) {
    // Read first, because building the message or logging it could overwrite errno.
    const int code = errno;
    error_ = "analytics log '" + path_ + "': " + what + " (" + std::strerror(code) + ")";
    if (!file_) return;  // not opened: whoever asked for the file reports it
    eng::logWarning(error_ + "; the game goes on without it");
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace platform
