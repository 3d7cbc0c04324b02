/*
 * Logs the player in by device id and reads the user id, session token and installation secret
 * from the answer. GetPostData fills the record and serialises it; Receive makes a masked copy for
 * the log, then parses the original text. ParseData checks the member types and passes both
 * credentials through IsCredential.
 */
#include "services/web/login/handle_login.h"

#include <algorithm>

#include "engine/json_text.h"
#include "services/player_info.h"

namespace pemmora {

engine::Result<RecvLoginInfo::Data> RecvLoginInfo::ParseData(const nlohmann::json& data) {
    Data d;
    auto status = AnswerFields(data, "data")
                      .CheckTexts(kCommonTexts)
                      .Int("userId", d.userId)
                      .CheckTexts({"loginName", "loginPwd", "headPic", "userName", "realName", "mobile",
                                   "sex", "state", "alipayAccount", "alipayName", "deviceId", "ownInviteCode",
                                   "fromInviteCode", "loginIp", "lastLoginTime"})
                      .Finish();
    if (!status) return engine::Fail(status.error());
    // A member that is absent, not a string or not a credential becomes "", which ReceiveLogin
    // takes as "keep what is stored", so it does not spoil the rest of the answer.
    const auto text = [&](const char* name) {
        auto found = data.find(name);
        return found != data.end() && found->is_string() && IsCredential(found->get<std::string>())
                   ? found->get<std::string>()
                   : std::string();
    };
    d.token = text("token");
    d.installationSecret = text("installationSecret");
    return d;
}

HandleLogin::HandleLogin()
    : MessageHandler({"发送->登录消息:{0}", "收到->登录消息:{0}", "登录失败，序列化结果为空",
                      "登录失败，序列化结果错误"}) {}

std::string HandleLogin::GetPostData() {
    record.deviceId = PlayerInfo::GetOAID();
    record.fromInviteCode = "";
    return Send(
        {{"deviceId", TextOrNull(record.deviceId)}, {"fromInviteCode", TextOrNull(record.fromInviteCode)}});
}

std::optional<RecvLoginInfo> HandleLogin::Receive(const std::string& res) {
    // Masked before Take, because Take writes its receive line before it parses.
    std::string shown = MaskLoginSecrets(res);
    auto answer = Take<RecvLoginInfo>(res, &shown);
    if (!answer) return std::nullopt;
    return std::move(*answer);
}

bool IsCredential(const std::string& text) {
    // Bytes above 127 fail whether char is signed (negative, so below ' ') or unsigned (above
    // '~').
    return !text.empty() && text.size() <= 256 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c <= '~'; });
}

std::string MaskLoginSecrets(const std::string& res) {
    // Parsed as ordered_json so that the logged members keep the order in which they arrived.
    auto parsed = engine::ParseJson<nlohmann::ordered_json>(res);
    if (!parsed || !parsed->is_object()) return res;
    auto& root = *parsed;
    auto data = root.find("data");
    if (data == root.end() || !data->is_object()) return res;
    bool masked = false;
    // A null stays null, so the log still shows that no value was given.
    for (const char* secret : {"loginPwd", "token", "installationSecret"})
        if (auto it = data->find(secret); it != data->end() && !it->is_null()) {
            *it = "******";
            masked = true;
        }
    // With nothing masked the text is logged exactly as received; otherwise it is written out
    // anew, with invalid UTF-8 replaced instead of making dump throw.
    return masked ? root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : res;
}

}  // namespace pemmora
