/*
 * Supplies a sink whose lambda captures nothing, so copies share no state.
 */
#include "engine/io/log_sink.h"

#include <cstdio>

namespace engine {

LogSink StderrLogSink() {
    return [](const std::string& line) { std::fprintf(stderr, "[engine] %s\n", line.c_str()); };
}

}  // namespace engine
