#pragma once
// The eCPM a reward's text stands for, as the backend is told it: the text read as a number
// and rounded to the nearest integer, ties to even (12.5 gives 12, 13.5 gives 14); 0 when the
// text is empty, does not read as a number or lies beyond the range of an int.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace pemmora::mediation {

inline int EcpmFromText(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return 0;
    float rounded = std::nearbyint(value);  // the default rounding mode: ties to even
    if (rounded < static_cast<float>(std::numeric_limits<int>::min()) ||
        rounded >= static_cast<float>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace pemmora::mediation
