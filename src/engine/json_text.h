#pragma once
// JSON text from outside (files, answers, messages) is parsed only when its nesting stays
// within a bound: a tree nested deep enough overflows the stack of the code that copies,
// compares or prints it, so such a text is refused before any tree is built.
#include "engine/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// Far beyond any file or message of ours (they nest four or five deep).
inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` lies more than `maxDepth` deep. Brackets inside
// strings do not count; the text need not be valid JSON.
constexpr bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// The JSON value of `text`, or why it is none: "not valid JSON: parse error at line 1,
// column 2: ..." names where it fails.
template <typename Json = nlohmann::json>
Result<Json> ParseJson(std::string_view text) {
    if (!JsonNestingWithin(text))
        return Fail("JSON nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    try {
        return Json::parse(text);
    } catch (const typename Json::exception& error) {
        // A syntax error or a number out of range ("1E520"); what() starts with the library's
        // own tag: "[json.exception.parse_error.101] ".
        const std::string what = error.what();
        const auto tag = what.find("] ");
        return Fail("not valid JSON: " + what.substr(tag == std::string::npos ? 0 : tag + 2));
    }
}

}  // namespace engine
