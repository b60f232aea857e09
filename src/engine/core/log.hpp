#pragma once
// The engine log: a plain sink that front ends and tests can replace.
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };
using LogSink = std::function<void(LogLevel, std::string_view)>;

void setLogSink(LogSink sink);  // empty: standard error
void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) {
    log(LogLevel::Info, m);
}
inline void logWarning(std::string_view m) {
    log(LogLevel::Warning, m);
}
inline void logError(std::string_view m) {
    log(LogLevel::Error, m);
}

}  // namespace eng
