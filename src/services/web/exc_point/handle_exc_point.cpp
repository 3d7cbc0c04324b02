/*
 * Sends the points to exchange with the user id; once the backend accepts with code 0, WebControl
 * is asked to fetch the balances again.
 */
#include "services/web/exc_point/handle_exc_point.h"

#include <nlohmann/json.hpp>

#include "services/web/web_control.h"

namespace pemmora {

HandleExcPoint::HandleExcPoint()
    : MessageHandler({"发送->兑换消息:{0}", "收到->兑换消息:{0}", "兑换失败，序列化结果为空",
                      "兑换失败，序列化结果错误"}) {}

std::string HandleExcPoint::GetPostData(int point) {
    record.point = point;
    return Send({{"point", record.point}, {"userId", record.userId}});
}

std::optional<RecvExcPointInfo> HandleExcPoint::Receive(const std::string& res) {
    auto answer = Take<RecvExcPointInfo>(res);
    // Malformed and JSON null both end here; a refused answer is returned with its code.
    if (!answer || !*answer) return std::nullopt;
    if ((*answer)->code == 0)
        if (auto* web = WebControl::Instance.get()) web->RequestPointMoney();
    return std::move(*answer);
}

}  // namespace pemmora
