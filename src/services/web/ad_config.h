#pragma once
// Where the reward backend lives and its seven endpoint paths, and the ad-network accounts.
#include <cstdint>
#include <string>

namespace pemmora {

// Which network serves the start-up splash ad.
enum class AdSelect : std::int32_t { CSJ = 1, TENCENT = 2 };

class AdConfig {
  public:
    // Backend base address ("http://127.0.0.1:8080"); set by the service setup. Process-wide,
    // like PlayerInfo: one game and its services per process.
    static inline std::string IP_ADDRESS;

    static std::string Url_Sign_Login() { return IP_ADDRESS + "/api/app/user/base/createAccount"; }
    static std::string Url_Is_Open() { return IP_ADDRESS + "/api/global/config/advSwitch"; }
    static std::string Url_Ad_Ecpm() { return IP_ADDRESS + "/api/user/adn/detail/callback"; }
    static std::string Url_Get_PointMoney() { return IP_ADDRESS + "/api/user/account/queryPointAndMoney"; }
    static std::string Url_Change_Point() { return IP_ADDRESS + "/api/user/account/pointToMoney"; }
    static std::string Url_Save_Alipay() { return IP_ADDRESS + "/api/app/user/base/update"; }
    static std::string Url_Take_Money() { return IP_ADDRESS + "/api/user/order/withdrawDeposit"; }

    // The ad-network accounts: the primary network's app, user and slot ids, and the second
    // network's app and slot ids. Ours are placeholders of the right form.
    static inline std::string CSJ_APP_ID = "5184736";
    static inline std::string CSJ_APP_NAME = "Pemmora";
    static inline std::string CSJ_USER_ID = "204816";
    static inline std::string CSJ_SPLASH_ID = "887421635";
    static inline std::string CSJ_REWARD_ID = "956203718";
    static constexpr bool CSJ_USE_MEDIATION = true;
    static inline std::string TENCENT_APP_ID = "1203947561";
    static inline std::string TENCENT_SPLASH_ID = "7021843569201746";
    static inline std::string TENCENT_REWARD_ID = "5083716240975318";
    // Set from the boot scene's AppSetting.
    static inline AdSelect adSelect = AdSelect::CSJ;
};

}  // namespace pemmora
