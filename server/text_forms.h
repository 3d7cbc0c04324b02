#pragma once
// How amounts and times read as text, in answers and in the operators' listings.
#include <cstdint>
#include <string>

namespace pemmora::server {

// Cents (or hundredths of a point) as "12.34", "-0.50".
std::string HundredthsText(int64_t hundredths);
// Milliseconds since 1970 as UTC calendar time in a strftime `format`.
std::string UtcText(int64_t ms, const char* format);

}  // namespace pemmora::server
