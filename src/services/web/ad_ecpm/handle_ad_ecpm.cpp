/*
 * Reports a watched ad's eCPM and takes over the points total from the answer. GetPostData fills
 * the record and sends it; Receive later parses the reply, stores the total in PlayerInfo, and
 * then informs the screens and the player. The user id is not a parameter of the send, so UserId
 * has to be called beforehand.
 */
#include "services/web/ad_ecpm/handle_ad_ecpm.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "services/event/event_manager.h"
#include "services/player_info.h"

namespace pemmora {

engine::Result<RecvAdEcpmInfo::Data> RecvAdEcpmInfo::ParseData(const nlohmann::json& data) {
    Data d;
    auto status = AnswerFields(data, "data")
                      .CheckTexts(kCommonTexts)
                      .Int("userId", d.userId)
                      .Float("selfPoint", d.selfPoint)
                      .Float("totalPoint", d.totalPoint)
                      .Finish();
    // Conversion errors are collected along the chain and surface only here, so a partly filled d
    // never gets out.
    if (!status) return engine::Fail(status.error());
    return d;
}

HandleAdEcpm::HandleAdEcpm()
    : MessageHandler({"发送->广告Ecpm消息:{0}", "收到->广告Ecpm消息:{0}", "广告Ecpm失败，序列化结果为空",
                      "广告Ecpm失败，序列化结果错误"}) {}

std::string HandleAdEcpm::GetPostData(const std::string& appId, int transId, int ecpm,
                                      const std::string& adReceipt) {
    record.appId = appId;
    record.transId = transId;
    record.ecpm = ecpm;
    // The ordered type writes the members in the sequence listed here; plain json would sort them
    // by name.
    nlohmann::ordered_json body{{"appId", TextOrNull(record.appId)},
                                {"transId", record.transId},
                                {"ecpm", record.ecpm},
                                {"userId", record.userId}};
    if (!adReceipt.empty()) body["adReceipt"] = adReceipt;
    return Send(body);
}

void HandleAdEcpm::Receive(const std::string& res) {
    auto answer = TakeAccepted<RecvAdEcpmInfo>(res);
    if (!answer) return;
    if (!answer->data) return Malformed("data is missing");
    float total = answer->data->totalPoint;
    // The gain must be taken before Points is overwritten. With 12.5 points and a new total of 14,
    // the notice shows 1.50.
    float gained = total - PlayerInfo::Points;
    PlayerInfo::Points = total;
    // Dispatched after the store, so listeners that read PlayerInfo::Points see the new total. An
    // unchanged or lower total still refreshes them but shows no notice.
    EventManager::DispatchEvent(EventKey::UPDATE_PTS_BLAS);
    if (gained > 0) ShowNoticeAlert(fmt::format("获得 {0:.2f} 彩钻", gained));
}

}  // namespace pemmora
