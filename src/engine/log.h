#pragma once
// The engine log: one line per call to stderr, also kept (bounded) for tests and the
// on-screen log. The lines kept are those of the calling thread, where its engine runs.
#include <deque>
#include <string>

#include <fmt/format.h>

namespace engine {

void LogLine(const std::string& line);
const std::deque<std::string>& RecentLogLines();
void SetLogQuiet(bool quiet);  // keep lines but do not print them

template <typename... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
    LogLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
