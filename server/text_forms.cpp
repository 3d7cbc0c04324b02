/*
 * Formats amounts and times, and finds or escapes characters a reader would not see.
 * HasHiddenCharacters and OperatorText walk the text the same way: DecodeAt reads one character,
 * IsHidden judges it, and the walk moves on by the length taken. That length is at least 1, so
 * malformed input cannot stall it.
 */
#include "server/text_forms.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pemmora::server {
namespace {

struct Utf8Char {
    char32_t code = 0;
    size_t length = 1;   // bytes taken, 1 for a byte that starts no valid character
    bool valid = false;  // a well-formed, shortest encoding of a scalar value
};

Utf8Char DecodeAt(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) return {byte, 1, true};
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return {};
    // Keeps the lead byte's payload bits. For E5 BC A0 the length is 3 and the mask 0x0F, giving
    // 5, then 0x17C, then 0x5F20, the character 张.
    char32_t code = byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses longer encodings than needed (C0 AF would give 0x2F, below 0x80), values past
    // Unicode's end, and surrogates.
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length, true};
}

bool IsHidden(char32_t code) {
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kHidden[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},
        {0x115F, 0x1160}, {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x206F}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
        {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const Range& range : kHidden)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

}  // namespace

std::string HundredthsText(int64_t hundredths) {
    char text[32];
    const long long whole = std::llabs(hundredths);
    // The sign is written apart because -50 / 100 is 0 and would lose it: -50 becomes "-0.50".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", whole / 100, whole % 100);
    return text;
}

// Drops the milliseconds, so 1500 reads as second 1. The formatted text must fit in 63 characters.
std::string UtcText(int64_t ms, const char* format) {
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

bool HasHiddenCharacters(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Char c = DecodeAt(utf8, i);
        if (!c.valid || IsHidden(c.code)) return true;
        i += c.length;
    }
    return false;
}

std::string OperatorText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeAt(text, i);
        const std::string_view bytes = text.substr(i, c.length);
        i += c.length;
        // The backslash is escaped too, so a typed "\x0a" cannot be mistaken for an escaped line
        // feed.
        if (c.valid && !IsHidden(c.code) && c.code != '\\') {
            out += bytes;
            continue;
        }
        // Each byte is written separately: U+200B becomes \xe2\x80\x8b.
        for (const char byte : bytes) {
            out += "\\x";
            out += kDigits[static_cast<unsigned char>(byte) >> 4];
            out += kDigits[static_cast<unsigned char>(byte) & 0xF];
        }
    }
    return out;
}

}  // namespace pemmora::server
