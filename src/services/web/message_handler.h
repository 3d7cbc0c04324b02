#pragma once
// What the seven backend message handlers share: the send line, the receive line, and the
// first steps of every answer (the empty-answer and malformed-answer toasts, the refusal
// alert with the backend's own `msg`).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/result.h"
#include "services/web/answer.h"

namespace pemmora {

struct HandlerTexts {
    std::string_view sendLine;         // "{0}" is the request JSON
    std::string_view receiveLine;      // "{0}" is the answer text
    std::string_view nullAnswer;       // toast for a JSON null answer
    std::string_view malformedAnswer;  // toast for an answer that cannot be read
};

class MessageHandler {
  protected:
    explicit MessageHandler(HandlerTexts texts) : texts(texts) {}

    // Serialises the request, writes the send line and returns the JSON text.
    std::string Send(const nlohmann::ordered_json& request) const;

    // Writes the receive line (`shown` is what the log gets, the answer itself by default)
    // and parses. An error means malformed (already reported); nullopt means JSON null
    // (toast shown); a refused record has had its alert.
    template <typename Record>
    engine::Result<std::optional<Record>> Take(const std::string& res,
                                               const std::string* shown = nullptr) const {
        LogReceive(shown ? *shown : res);
        auto parsed = ParseAnswer<Record>(res);
        if (!parsed) {
            Malformed(parsed.error());
            return parsed;
        }
        if (!*parsed)
            NullAnswer();
        else if ((*parsed)->code != 0)
            Refused((*parsed)->msg);
        return parsed;
    }

    // Take, for handlers that act on an accepted answer only: nullopt for any other
    // answer, which Take has already reported.
    template <typename Record>
    std::optional<Record> TakeAccepted(const std::string& res) const {
        auto answer = Take<Record>(res);
        if (!answer || !*answer || (*answer)->code != 0) return std::nullopt;
        return std::move(**answer);
    }

    // The malformed-answer toast and the reason in the engine log.
    void Malformed(const std::string& reason) const;

  private:
    void LogReceive(const std::string& text) const;
    void NullAnswer() const;
    void Refused(const std::string& msg) const;

    HandlerTexts texts;
};

// Short centred toast and "提示" alert through the platform bridge (logged when there is none).
void ShowShortToast(const std::string& text);
void ShowNoticeAlert(const std::string& message);

}  // namespace pemmora
