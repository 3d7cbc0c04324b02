#pragma once
// Points exchanged for money; an accepted answer refreshes both balances.
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendExcPointInfo {
    int point = 0;
    int userId = 0;
};

struct RecvExcPointInfo {
    std::string msg;
    int code = 0;
};

class HandleExcPoint : public MessageHandler {
  public:
    HandleExcPoint();
    void UserId(int userId) { record.userId = userId; }
    std::string GetPostData(int point);
    // The parsed answer (also a refused one); nullopt for an empty or malformed answer.
    std::optional<RecvExcPointInfo> Receive(const std::string& res);

    SendExcPointInfo record;
};

}  // namespace pemmora
