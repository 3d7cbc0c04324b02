#pragma once
// Login by device identifier; the answer gives the user id and the session token that
// every later request carries. The installation's secret goes along in a header, so that
// knowing the device id alone is not enough to act as the player.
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
    // not a credential (see IsCredential) is read as if it had none.
    struct Data {
        int userId = 0;
        std::string token;               // session token for the Authorization header
        std::string installationSecret;  // handed out to an installation that had none; kept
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

// Whether a text can go out as a token or secret in a header and be kept for later starts:
// 1 to 256 printable ASCII characters without blanks. Anything else would make every later
// request (or login) fail at the transport, also after the backend is mended.
bool IsCredential(const std::string& text);

// The answer text with the password, the session token and the installation secret hidden,
// for the log.
std::string MaskLoginSecrets(const std::string& res);

}  // namespace pemmora
