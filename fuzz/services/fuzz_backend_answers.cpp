// Every answer parser of the backend messages, the login log masking and the settings file
// reader take arbitrary bytes: each must give a value or an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/service_config.h"
#include "services/web/ad_ecpm/handle_ad_ecpm.h"
#include "services/web/backend_address.h"
#include "services/web/exc_point/handle_exc_point.h"
#include "services/web/login/handle_login.h"
#include "services/web/point_money/handle_point_money.h"
#include "services/web/save_alipay/hand_save_alipay.h"
#include "services/web/switch_ad/handle_switch_ad.h"
#include "services/web/take_money/handle_take_money.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pemmora;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ParseAnswer<RecvLoginInfo>(text);
    (void)ParseAnswer<RecvSwitchAd>(text);
    (void)ParseAnswer<RecvPointMoneyInfo>(text);
    (void)ParseAnswer<RecvAdEcpmInfo>(text);
    (void)ParseAnswer<RecvExcPointInfo>(text);
    (void)ParseAnswer<RecvSaveAlipay>(text);
    (void)ParseAnswer<RecvTakeMoneyInfo>(text);
    (void)MaskLoginSecrets(text);
    (void)ParseServiceConfig(text, "/settings");
    (void)ParseBackendAddress(text);
    return 0;
}
