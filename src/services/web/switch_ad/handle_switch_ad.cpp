/*
 * Reads the ad and log switches into PlayerInfo and signals that the answer has been handled. A
 * refused or null answer leaves both switches as they were but still sends the event.
 */
#include "services/web/switch_ad/handle_switch_ad.h"

#include "services/event/event_manager.h"
#include "services/player_info.h"

namespace pemmora {

engine::Result<RecvSwitchAd::Data> RecvSwitchAd::ParseData(const nlohmann::json& data) {
    Data d;
    auto status = AnswerFields(data, "data")
                      .Text("sysLogSwitch", d.sysLogSwitch)
                      .Text("sysAdvSwitch", d.sysAdvSwitch)
                      .Finish();
    if (!status) return engine::Fail(status.error());
    return d;
}

HandleSwitchAd::HandleSwitchAd()
    : MessageHandler({"发送->广告-Log开关消息:{0}", "收到->广告-Log开关消息:{0}",
                      "广告切换失败，序列化结果为空", "广告切换失败，序列化结果错误"}) {}

void HandleSwitchAd::Receive(const std::string& res) {
    auto answer = Take<RecvSwitchAd>(res);
    // A malformed answer ends here without the event, as does an accepted one without data below.
    if (!answer) return;
    if (*answer && (*answer)->code == 0) {
        if (!(*answer)->data) return Malformed("data is missing");
        // The comparison is exact: "0" gives true, while "1" or an empty text gives false.
        PlayerInfo::IsOpenAd = (*answer)->data->sysAdvSwitch == "0";
        PlayerInfo::IsOpenLog = (*answer)->data->sysLogSwitch == "0";
    }
    EventManager::DispatchEvent(EventKey::SWITCH_AD_LOG_SUCCESS);
}

}  // namespace pemmora
