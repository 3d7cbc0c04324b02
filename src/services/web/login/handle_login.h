#pragma once
// Login by device identifier; the answer gives the user id and the session token that
// every later request carries. The installation secret the backend handed out earlier goes
// along in a header, so that knowing the device id alone is not enough to act as the player.
#include <optional>
#include <string>

#include "services/web/message_handler.h"

namespace pemmora {

struct SendLoginInfo {
    std::optional<std::string> deviceId;
    std::optional<std::string> fromInviteCode;
};

struct RecvLoginInfo {
    // `token` and `installationSecret` are our backend's additions; an answer whose value is
    // not text is read as if it had none.
    struct Data {
        int userId = 0;
        std::string token;               // session token for the Authorization header
        std::string installationSecret;  // handed out once per installation; kept for later logins
    };
    std::string msg;
    int code = 0;
    std::optional<Data> data;
    static engine::Result<Data> ParseData(const nlohmann::json& data);
};

class HandleLogin : public MessageHandler {
  public:
    HandleLogin();
    // deviceId = PlayerInfo::GetOAID(), fromInviteCode = "".
    std::string GetPostData();
    // The parsed answer, also a refused one; nullopt for an empty or malformed answer.
    std::optional<RecvLoginInfo> Receive(const std::string& res);

    SendLoginInfo record;
};

// The answer text with the password, the session token and the installation secret hidden,
// for the log.
std::string MaskLoginSecrets(const std::string& res);

}  // namespace pemmora
