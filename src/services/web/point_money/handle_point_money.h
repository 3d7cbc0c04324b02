#pragma once
// The points and money balances and the stored payee; every accepted answer completes a
// login (LOGIN_SUCCESS) and refreshes the screens (UPDATE_PTS_BLAS).
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendPointMoneyInfo {
    int userId = 0;
};

struct RecvPointMoneyInfo {
    struct Data {
        int userId = 0;
        std::string totalMoney;
        float money = 0;
        float currentPoint = 0;
        std::string alipayAccount;
        std::string alipayName;
    };
    std::string msg;
    int code = 0;
    std::optional<Data> data;
    static engine::Result<Data> ParseData(const nlohmann::json& data);
};

class HandlePointMoney : public MessageHandler {
  public:
    HandlePointMoney();
    void UserId(int userId) { record.userId = userId; }
    std::string GetPostData();
    void Receive(const std::string& res);

    SendPointMoneyInfo record;
};

}  // namespace pemmora
