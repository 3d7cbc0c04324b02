// Feeds arbitrary bytes to every request-body parser of the backend (and the configuration
// reader, the device id and chosen secret rules and the ad receipt reader): each must give a record or an error,
// never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/ad_receipt.h"
#include "server/payee_rules.h"
#include "server/requests.h"
#include "server/server_config.h"

using namespace pemmora::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto login = ParseLoginRequest(body); login.ok()) (void)ValidDeviceId(login->deviceId);
    (void)ValidChosenSecret(body);  // the X-Installation-Secret header of a first login
    (void)ParseBalanceRequest(body);
    static const AdReceiptKey key = *DecodeAdReceiptKey("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    if (auto ecpm = ParseEcpmRequest(body); ecpm.ok()) (void)VerifyAdReceipt(ecpm->adReceipt, key);
    (void)VerifyAdReceipt(body, key);
    (void)DecodeAdReceiptKey(body);  // a key file's line, a configured key
    (void)ParseExchangeRequest(body);
    if (auto payee = ParseSavePayeeRequest(body); payee.ok()) {
        (void)CheckPayee(payee->alipayAccount, payee->alipayName);
    }
    (void)ParseWithdrawRequest(body);
    (void)ParseServerConfig(body);
    return 0;
}
