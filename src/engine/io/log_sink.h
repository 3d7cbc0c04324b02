#pragma once
// Where the io services write their diagnostic lines (storage failures, recovered files).
// The engine passes its own log; the default writes to standard error.
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Writes each line to standard error with an "[engine] " prefix.
LogSink StderrLogSink();

}  // namespace engine
