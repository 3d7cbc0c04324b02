#pragma once
// Where the reward backend lives and its seven endpoint paths.
#include <string>

namespace pemmora {

class AdConfig {
  public:
    // Backend base address ("http://127.0.0.1:8080"); set by the service setup.
    static inline std::string IP_ADDRESS;

    static std::string Url_Sign_Login() { return IP_ADDRESS + "/api/app/user/base/createAccount"; }
    static std::string Url_Is_Open() { return IP_ADDRESS + "/api/global/config/advSwitch"; }
    static std::string Url_Ad_Ecpm() { return IP_ADDRESS + "/api/user/adn/detail/callback"; }
    static std::string Url_Get_PointMoney() { return IP_ADDRESS + "/api/user/account/queryPointAndMoney"; }
    static std::string Url_Change_Point() { return IP_ADDRESS + "/api/user/account/pointToMoney"; }
    static std::string Url_Save_Alipay() { return IP_ADDRESS + "/api/app/user/base/update"; }
    static std::string Url_Take_Money() { return IP_ADDRESS + "/api/user/order/withdrawDeposit"; }
};

}  // namespace pemmora
