/*
 * Does the logging and player messages around each exchange. Send turns a request into JSON text
 * and logs it; Take, in the header, logs the answer, parses it and picks one of NullAnswer,
 * Malformed or Refused when it is not an accepted record. Toasts and alerts go through
 * PlatformControl, or to the engine log without one.
 */
#include "services/web/message_handler.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"

namespace pemmora {

std::string MessageHandler::Send(const nlohmann::ordered_json& request) const {
    // Compact output; the replace handler keeps invalid UTF-8 in a player's text from throwing.
    std::string text = request.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    ShowLogoInfo(fmt::format(fmt::runtime(texts.sendLine), text));
    return text;
}

void MessageHandler::LogReceive(const std::string& text) const {
    ShowLogoInfo(fmt::format(fmt::runtime(texts.receiveLine), text));
}

void MessageHandler::NullAnswer() const {
    ShowShortToast(std::string(texts.nullAnswer));
}

void MessageHandler::Malformed(const std::string& reason) const {
    ShowShortToast(std::string(texts.malformedAnswer));
    engine::Log("{}: {}", texts.malformedAnswer, reason);
}

void MessageHandler::Refused(const std::string& msg) const {
    ShowNoticeAlert(msg);
}

void ShowShortToast(const std::string& text) {
    if (auto* platform = PlatformControl::Instance.get())
        platform->ShowToast(text, false, true);
    else
        engine::Log("toast without a platform: {}", text);
}

void ShowNoticeAlert(const std::string& message) {
    if (auto* platform = PlatformControl::Instance.get())
        platform->ShowAlertDialogPositive("提示", message);
    else
        engine::Log("alert without a platform: {}", message);
}

}  // namespace pemmora
