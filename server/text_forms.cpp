#include "server/text_forms.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pemmora::server {

std::string HundredthsText(int64_t hundredths) {
    char text[32];
    const long long whole = std::llabs(hundredths);
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", whole / 100, whole % 100);
    return text;
}

std::string UtcText(int64_t ms, const char* format) {
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

}  // namespace pemmora::server
