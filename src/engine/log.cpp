/*
 * Keeps recent lines in one process-wide queue and echoes them to stderr unless quieted.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {
constexpr std::size_t kKeptLines = 500;
// Built on first use, so logging during another global's construction still works.
std::deque<std::string>& Lines() {
    static std::deque<std::string> lines;
    return lines;
}
bool quietLog = false;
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
