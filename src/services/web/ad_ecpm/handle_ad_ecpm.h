#pragma once
// The eCPM of a watched rewarded ad; the answer is the new points total.
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendAdEcpmInfo {
    std::optional<std::string> appId;
    int transId = 0;
    int ecpm = 0;
    int userId = 0;
};

struct RecvAdEcpmInfo {
    struct Data {
        int userId = 0;
        float selfPoint = 0;
        float totalPoint = 0;
    };
    std::string msg;
    int code = 0;
    std::optional<Data> data;
    static engine::Result<Data> ParseData(const nlohmann::json& data);
};

class HandleAdEcpm : public MessageHandler {
  public:
    HandleAdEcpm();
    void UserId(int userId) { record.userId = userId; }
    // A non-empty `adReceipt` is written as one more member, "adReceipt".
    std::string GetPostData(const std::string& appId, int transId, int ecpm, const std::string& adReceipt = "");
    // Takes the new total, refreshes the screens, and tells a gain with "获得 {0} 彩钻".
    void Receive(const std::string& res);

    SendAdEcpmInfo record;
};

}  // namespace pemmora
