/*
 * Sends a withdrawal for the user id and, once accepted, tells the player and fetches the balances
 * anew instead of subtracting locally.
 */
#include "services/web/take_money/handle_take_money.h"

#include <nlohmann/json.hpp>

#include "services/web/web_control.h"

namespace pemmora {

HandleTakeMoney::HandleTakeMoney()
    : MessageHandler({"发送->提现消息:{0}", "收到->提现消息:{0}", "提现失败，序列化结果为空",
                      "提现失败，序列化结果错误"}) {}

std::string HandleTakeMoney::GetPostData(float money) {
    record.money = money;
    // FloatNumber writes 0.3f as 0.3; widened to double it would read 0.30000001192092896.
    return Send({{"userId", record.userId}, {"money", FloatNumber(record.money)}});
}

void HandleTakeMoney::Receive(const std::string& res) {
    if (!TakeAccepted<RecvTakeMoneyInfo>(res)) return;
    ShowNoticeAlert("提现成功，请查收");
    if (auto* web = WebControl::Instance.get()) web->RequestPointMoney();
}

}  // namespace pemmora
