#pragma once
#include <algorithm>
#include <string>

#include "engine/log.h"

namespace engine::testing {

// Engine log lines so far that contain `text`.
inline int LogLinesWith(const std::string& text) {
    const auto& lines = RecentLogLines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine::testing
