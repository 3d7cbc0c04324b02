/*
 * Fetches the balances and payee for a user id and copies them from an accepted answer into
 * PlayerInfo, then tells the rest of the game by two events. WebControl requests this after a
 * login, an exchange and a withdrawal, so both events also follow the later refreshes.
 */
#include "services/web/point_money/handle_point_money.h"

#include <nlohmann/json.hpp>

#include "services/event/event_manager.h"
#include "services/player_info.h"

namespace pemmora {

engine::Result<RecvPointMoneyInfo::Data> RecvPointMoneyInfo::ParseData(const nlohmann::json& data) {
    Data d;
    auto status = AnswerFields(data, "data")
                      .CheckTexts(kCommonTexts)
                      .Int("userId", d.userId)
                      .Text("totalMoney", d.totalMoney)
                      .Float("money", d.money)
                      .Float("currentPoint", d.currentPoint)
                      .Text("alipayAccount", d.alipayAccount)
                      .Text("alipayName", d.alipayName)
                      .Finish();
    // One member of the wrong type rejects the whole record, so PlayerInfo is never half updated.
    if (!status) return engine::Fail(status.error());
    return d;
}

HandlePointMoney::HandlePointMoney()
    : MessageHandler({"发送->彩钻余额消息:{0}", "收到->彩钻余额消息:{0}", "获取彩钻失败，序列化结果为空",
                      "获取彩钻失败，序列化结果错误"}) {}

std::string HandlePointMoney::GetPostData() {
    return Send({{"userId", record.userId}});
}

void HandlePointMoney::Receive(const std::string& res) {
    auto answer = TakeAccepted<RecvPointMoneyInfo>(res);
    if (!answer) return;
    // Accepted but without data: reported as malformed, with PlayerInfo unchanged and no event
    // sent.
    if (!answer->data) return Malformed("data is missing");
    const auto& data = *answer->data;
    PlayerInfo::Points = data.currentPoint;
    PlayerInfo::Money = data.money;
    PlayerInfo::aliPayAccount = data.alipayAccount;
    PlayerInfo::aliPayName = data.alipayName;
    // Sent after the assignments, so that listeners reading PlayerInfo find the new values.
    EventManager::DispatchEvent(EventKey::LOGIN_SUCCESS);
    EventManager::DispatchEvent(EventKey::UPDATE_PTS_BLAS);
}

}  // namespace pemmora
