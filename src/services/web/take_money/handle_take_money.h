#pragma once
// Withdrawal of the whole money balance to the stored payee.
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendTakeMoneyInfo {
    int userId = 0;
    float money = 0;
};

struct RecvTakeMoneyInfo {
    std::string msg;
    int code = 0;
};

class HandleTakeMoney : public MessageHandler {
  public:
    HandleTakeMoney();
    void UserId(int userId) { record.userId = userId; }
    std::string GetPostData(float money);
    void Receive(const std::string& res);

    SendTakeMoneyInfo record;
};

}  // namespace pemmora
