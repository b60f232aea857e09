#pragma once
// Collects what the engine logs while it lives, then gives the log back to standard error.
#include <string>
#include <vector>

#include "engine/core/log.hpp"

struct LogCapture {
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    LogCapture() {
        eng::setLogSink([this](eng::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { eng::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const Line& line : lines)
            n += line.level == level;
        return n;
    }
};
