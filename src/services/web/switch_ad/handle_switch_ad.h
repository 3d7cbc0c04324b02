#pragma once
// The ad and on-screen-log switches, fetched once at boot (GET, no body).
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct RecvSwitchAd {
    struct Data {
        std::string sysLogSwitch;
        std::string sysAdvSwitch;
    };
    std::string msg;
    int code = 0;
    std::optional<Data> data;
    static engine::Result<Data> ParseData(const nlohmann::json& data);
};

class HandleSwitchAd : public MessageHandler {
  public:
    HandleSwitchAd();
    std::string GetPostData() const { return ""; }
    // "0" switches a feature on. SWITCH_AD_LOG_SUCCESS follows every answer that could be
    // read, also an empty or refused one.
    void Receive(const std::string& res);
};

}  // namespace pemmora
