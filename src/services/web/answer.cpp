/*
 * Checks and converts the backend's JSON answers, and builds JSON values for requests.
 * AnswerFields reads members in a chain and remembers the first error; later reads then do
 * nothing, and Finish reports it. ParseEnvelope uses it for the outer object and hands a non-null
 * "data" to the caller's reader.
 */
#include "services/web/answer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace pemmora {

using nlohmann::json;

AnswerFields::AnswerFields(const json& object, std::string where) : object(object), where(std::move(where)) {
    // The parameter where has already been moved from, so the message must use the member.
    if (!object.is_object()) error = this->where + " is not an object";
}

// Null means either that the member is absent or that an earlier read failed. In both cases the
// readers leave their output untouched, so its previous value serves as the default.
const json* AnswerFields::Member(const char* name) const {
    if (!error.empty()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void AnswerFields::Wrong(const char* name, const char* expected) {
    // Yields for example "data.userId is not a 32-bit whole number".
    error = fmt::format("{}.{} is not {}", where, name, expected);
}

// A JSON null empties the text, whereas an absent member keeps what out held. Int and Float refuse
// null.
AnswerFields& AnswerFields::Text(const char* name, std::string& out) {
    if (const json* value = Member(name)) {
        if (value->is_string())
            out = value->get<std::string>();
        else if (value->is_null())
            out.clear();
        else
            Wrong(name, "text");
    }
    return *this;
}

AnswerFields& AnswerFields::Int(const char* name, int& out) {
    const json* value = Member(name);
    if (!value) return *this;
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned. Comparing at 64 bits refuses 3000000000
    // instead of letting it wrap to a negative int.
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(kMax))
            out = static_cast<int>(number);
        else
            Wrong(name, "a 32-bit whole number");
    } else if (value->is_number()) {
        // Integers arrive as int64; 5.0 is accepted as 5, 5.5 is not.
        double number = value->is_number_integer() ? static_cast<double>(value->get<std::int64_t>())
                                                   : value->get<double>();
        // The range is tested before the cast, since converting an out-of-range double to int is
        // undefined. Both limits are exact in a double.
        if (std::trunc(number) == number && number >= kMin && number <= kMax)
            out = static_cast<int>(number);
        else
            Wrong(name, "a 32-bit whole number");
    } else {
        Wrong(name, "a 32-bit whole number");
    }
    return *this;
}

AnswerFields& AnswerFields::Float(const char* name, float& out) {
    if (const json* value = Member(name)) {
        // A value that is not a number becomes NAN, so the finite check below refuses it too. 1e39
        // is finite as a double but beyond float's range, and is refused as well.
        double number = value->is_number() ? value->get<double>() : NAN;
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            Wrong(name, "a number");
        else
            out = static_cast<float>(number);
    }
    return *this;
}

// Checks types only: each member must be text, null or absent, and its value is dropped.
AnswerFields& AnswerFields::CheckTexts(std::initializer_list<const char*> names) {
    std::string ignored;
    for (const char* name : names) Text(name, ignored);
    return *this;
}

engine::Status AnswerFields::Finish() const {
    if (!error.empty()) return engine::Fail(error);
    return engine::Ok{};
}

// Has three outcomes: an error, an empty optional when the whole answer is JSON null, or the
// envelope.
engine::Result<std::optional<Envelope>> ParseEnvelope(std::string_view text, const DataReader& readData) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail("the answer is " + parsed.error());
    json& root = *parsed;
    if (root.is_null()) return std::optional<Envelope>{};
    Envelope envelope;
    AnswerFields fields(root, "answer");
    fields.Text("msg", envelope.msg).Int("code", envelope.code);
    if (auto status = fields.Finish(); !status) return engine::Fail(status.error());
    // Int accepts an absent member and would leave code at its default, so its presence needs a
    // check of its own.
    if (!root.contains("code")) return engine::Fail("answer has no code");
    // The reader keeps what it parses and returns just a status. Without a reader, or with null
    // data, the step is skipped and the envelope is still returned.
    if (auto it = root.find("data"); readData && it != root.end() && !it->is_null()) {
        if (auto status = readData(*it); !status) return engine::Fail(status.error());
    }
    return std::optional<Envelope>(std::move(envelope));
}

// An absent text is written as an explicit null, so the member stays in the request; an empty
// string stays "".
nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json FloatNumber(float value) {
    // The float's shortest decimal text read back as a double, so 0.1f is written 0.1.
    std::string shortest = fmt::format("{}", value);
    double number = 0;
    // Casting 0.1f straight to double would be written as 0.10000000149011612.
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), number);
    return number;
}

}  // namespace pemmora
