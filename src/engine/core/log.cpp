/*
 * Routes log lines to the installed sink, falling back to standard error without one.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <string>

namespace eng {

namespace {
// Built on first use, so logging during another file's static initialisation works.
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

bool logListens(LogLevel level) {
    return sink() || level != LogLevel::Debug;
}

void log(LogLevel level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    if (level == LogLevel::Debug) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace eng
