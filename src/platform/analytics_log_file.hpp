#pragma once
// A file a maker can read of what the game reports: every analytics event and every
// level the publisher is told of, one JSON object a line, written as it happens. A file
// that cannot be opened says so in error(); one that fails later is reported once, and
// the game plays on without it.
#include <cstdio>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class AnalyticsLogFile {
  public:
    // Starts the file afresh. Check ok() (and error()) afterwards.
    explicit AnalyticsLogFile(const std::string& path);
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }
    // Writes `entry` when it is one of the reported events; anything else is skipped.
    void write(const nlohmann::json& entry);
    // Whether `entry` (an event log entry) is one the file keeps.
    static bool reported(const nlohmann::json& entry);

  private:
    void fail(const std::string& what);
    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
    std::string line_;  // reused, so a steady run does not grow new buffers
};

}  // namespace platform
