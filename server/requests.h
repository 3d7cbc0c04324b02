#pragma once
// The request bodies the game sends, each read by one function into a checked record.
// Every member must be present with its type; text members may be null (read as "").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace pemmora::server {

struct LoginRequest {
    std::string deviceId;
    std::string fromInviteCode;
};

struct BalanceRequest {
    int64_t userId = 0;
};

struct EcpmRequest {
    std::string appId;
    int64_t transId = 0;
    int64_t ecpm = 0;
    int64_t userId = 0;
    std::string adReceipt;  // optional: the ad network's signed receipt, "" when absent
};

struct ExchangeRequest {
    int64_t point = 0;
    int64_t userId = 0;
};

struct SavePayeeRequest {
    int64_t userId = 0;
    std::string alipayAccount;
    std::string alipayName;
};

struct WithdrawRequest {
    int64_t userId = 0;
    double money = 0;  // yuan, as the game's 32-bit float wrote it
};

engine::Result<LoginRequest> ParseLoginRequest(std::string_view body);
// A device id is printable ASCII without blanks, of a sane length.
constexpr size_t kMinDeviceIdBytes = 8;
constexpr size_t kMaxDeviceIdBytes = 128;
bool ValidDeviceId(std::string_view deviceId);
// An installation secret that a new installation chose itself: printable ASCII without blanks,
// long enough not to be guessed.
constexpr size_t kMinChosenSecretBytes = 32;
constexpr size_t kMaxChosenSecretBytes = 128;
bool ValidChosenSecret(std::string_view secret);
engine::Result<BalanceRequest> ParseBalanceRequest(std::string_view body);
engine::Result<EcpmRequest> ParseEcpmRequest(std::string_view body);
engine::Result<ExchangeRequest> ParseExchangeRequest(std::string_view body);
engine::Result<SavePayeeRequest> ParseSavePayeeRequest(std::string_view body);
engine::Result<WithdrawRequest> ParseWithdrawRequest(std::string_view body);

}  // namespace pemmora::server
