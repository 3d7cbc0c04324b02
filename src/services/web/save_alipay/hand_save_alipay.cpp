/*
 * Sends the payee account and name, and on acceptance copies them to PlayerInfo, announces the
 * change and starts a withdrawal of PlayerInfo::Money. The values come from the record kept by
 * GetPostData, since the answer does not repeat them.
 */
#include "services/web/save_alipay/hand_save_alipay.h"

#include <nlohmann/json.hpp>

#include "services/event/event_manager.h"
#include "services/player_info.h"
#include "services/web/web_control.h"

namespace pemmora {

engine::Result<RecvSaveAlipay::Data> RecvSaveAlipay::ParseData(const nlohmann::json& data) {
    int value = 0;
    // Here data is a bare number, while AnswerFields reads members of an object, so it is wrapped:
    // 5 becomes {"data": 5} and is read as 5.
    nlohmann::json holder = {{"data", data}};
    auto status = AnswerFields(holder, "answer").Int("data", value).Finish();
    if (!status) return engine::Fail(status.error());
    return value;
}

HandSaveAlipay::HandSaveAlipay()
    : MessageHandler({"发送->保存账号消息:{0}", "收到->保存账号消息:{0}", "保存账号失败，序列化结果为空",
                      "保存账号失败，序列化结果错误"}) {}

std::string HandSaveAlipay::GetPostData(const std::string& alipayAccount, const std::string& alipayName) {
    record.alipayAccount = alipayAccount;
    record.alipayName = alipayName;
    return Send({{"userId", record.userId},
                 {"alipayAccount", TextOrNull(record.alipayAccount)},
                 {"alipayName", TextOrNull(record.alipayName)}});
}

void HandSaveAlipay::Receive(const std::string& res) {
    if (!TakeAccepted<RecvSaveAlipay>(res)) return;
    PlayerInfo::aliPayAccount = record.alipayAccount.value_or("");
    PlayerInfo::aliPayName = record.alipayName.value_or("");
    EventManager::DispatchEvent(EventKey::UPDATE_ALIPAY);
    if (auto* web = WebControl::Instance.get()) web->RequestTakeMoney(PlayerInfo::Money);
}

}  // namespace pemmora
