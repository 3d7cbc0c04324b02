#include "engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
constexpr std::size_t kKeptLines = 500;
// Per thread: an engine and the tests and screens that read its lines share its thread.
std::deque<std::string>& Lines() {
    thread_local std::deque<std::string> lines;
    return lines;
}
std::atomic<bool> quietLog = false;
}  // namespace

void LogLine(const std::string& line) {
    auto& lines = Lines();
    lines.push_back(line);
    // The 501st line pushes out the oldest.
    if (lines.size() > kKeptLines) lines.pop_front();
    if (!quietLog) std::fprintf(stderr, "%s\n", line.c_str());
}

const std::deque<std::string>& RecentLogLines() { return Lines(); }
void SetLogQuiet(bool quiet) { quietLog = quiet; }

}  // namespace engine
