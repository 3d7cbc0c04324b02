#pragma once
// How amounts, times and texts read, in answers and in the operators' listings.
#include <cstdint>
#include <string>
#include <string_view>

namespace pemmora::server {

// Cents (or hundredths of a point) as "12.34", "-0.50".
std::string HundredthsText(int64_t hundredths);
// Milliseconds since 1970 as UTC calendar time in a strftime `format`.
std::string UtcText(int64_t ms, const char* format);

// Whether `utf8` holds a character that makes it read otherwise than it is: a control
// character, a line or paragraph separator, a bidirectional mark or override, an invisible
// (default-ignorable) character, or bytes that are not UTF-8.
bool HasHiddenCharacters(std::string_view utf8);
// `text` for an operator's terminal: visible characters stay as they are (a payee's "张三"),
// each byte of a hidden character, and the backslash, is written as \xNN.
std::string OperatorText(std::string_view text);

}  // namespace pemmora::server
