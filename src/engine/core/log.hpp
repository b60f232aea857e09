#pragma once
// The engine log: a plain sink that front ends and tests can replace. Debug lines are for
// a sink that asks for them: standard error drops them, and a writer can ask
// logListens() before it formats anything.
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };
using LogSink = std::function<void(LogLevel, std::string_view)>;

void setLogSink(LogSink sink);  // empty: standard error
void log(LogLevel level, std::string_view message);
// Whether a line of this level goes anywhere.
bool logListens(LogLevel level);
inline void logDebug(std::string_view m) {
    log(LogLevel::Debug, m);
}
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
