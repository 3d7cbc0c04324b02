#pragma once
// Stores the payee account and real name; an accepted answer withdraws the whole balance.
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendSaveAlipay {
    int userId = 0;
    std::optional<std::string> alipayAccount;
    std::optional<std::string> alipayName;
};

struct RecvSaveAlipay {
    using Data = int;  // not used
    std::string msg;
    int code = 0;
    std::optional<Data> data;
    static engine::Result<Data> ParseData(const nlohmann::json& data);
};

// The one handler named "Hand…" rather than "Handle…", as WebControl's `handSaveAlipay` names it;
// its file follows the class.
class HandSaveAlipay : public MessageHandler {
  public:
    HandSaveAlipay();
    void UserId(int userId) { record.userId = userId; }
    std::string GetPostData(const std::string& alipayAccount, const std::string& alipayName);
    void Receive(const std::string& res);

    SendSaveAlipay record;
};

}  // namespace pemmora
