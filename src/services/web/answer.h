#pragma once
// Checked reading of the backend's answers. Every answer is an envelope {msg, code, data};
// JSON null is a valid "empty" answer. Members absent from the JSON keep their defaults,
// unknown members are ignored, and a member of the wrong type makes the whole answer
// malformed. `code` must be present: an envelope without it would read as accepted.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/result.h"

namespace pemmora {

// Reads members of one JSON object into typed fields; the first failure is kept.
class AnswerFields {
  public:
    AnswerFields(const nlohmann::json& object, std::string where);
    AnswerFields& Text(const char* name, std::string& out);  // null reads as ""
    AnswerFields& Int(const char* name, int& out);           // a whole number in 32 bits
    AnswerFields& Float(const char* name, float& out);       // any number
    // Members the game does not use, checked for their type only.
    AnswerFields& CheckTexts(std::initializer_list<const char*> names);
    engine::Status Finish() const;

  private:
    const nlohmann::json* Member(const char* name) const;
    void Wrong(const char* name, const char* expected);
    const nlohmann::json& object;
    std::string where, error;
};

// The eight text members every account record carries.
inline constexpr std::initializer_list<const char*> kCommonTexts = {
    "searchValue", "createBy", "createTime",     "updateBy",
    "updateTime",  "remark",   "startTimeVoStr", "endTimeVoStr"};

struct Envelope {
    std::string msg;
    int code = 0;
};

// Reads an envelope's `data` into its record.
using DataReader = std::function<engine::Status(const nlohmann::json& data)>;

// nullopt for the text "null"; an error for anything that is not an envelope, or whose
// `data` `readData` refuses. A `data` that is absent or null is not read.
engine::Result<std::optional<Envelope>> ParseEnvelope(std::string_view text, const DataReader& readData);

// An answer record: the envelope and, for records with a `Data`, its checked `data`. The JSON
// itself is handled in answer.cpp, so a handler's file needs no more of the library than
// its requests do.
template <typename Record>
engine::Result<std::optional<Record>> ParseAnswer(std::string_view text) {
    Record record;
    DataReader readData;
    if constexpr (requires { typename Record::Data; }) {
        readData = [&record](const nlohmann::json& data) -> engine::Status {
            auto parsed = Record::ParseData(data);
            if (!parsed) return engine::Fail(parsed.error());
            record.data = std::move(*parsed);
            return engine::Ok{};
        };
    }
    auto envelope = ParseEnvelope(text, readData);
    if (!envelope) return engine::Fail(envelope.error());
    if (!*envelope) return std::optional<Record>{};
    record.msg = std::move((*envelope)->msg);
    record.code = (*envelope)->code;
    return std::optional<Record>(std::move(record));
}

// Request members: unset text as null; a 32-bit float as its shortest decimal form.
nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text);
nlohmann::ordered_json FloatNumber(float value);

}  // namespace pemmora
