#pragma once
// Signed reward receipts: the ad network signs what it paid for (user, app, eCPM, a unique
// receipt id, the time) with Ed25519, the game passes the receipt along with its eCPM report,
// and the backend credits only what verifies. Text form:
//   base64url(payload) "." base64url(signature)   (no padding)
// where payload is the compact JSON {"userId":…,"appId":…,"ecpm":…,"receiptId":…,"time":…}
// and the signature covers exactly the payload's bytes. Keys are Base64 of the raw 32 bytes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace pemmora::server {

struct AdReceipt {
    int64_t userId = 0;
    std::string appId;
    int64_t ecpm = 0;
    std::string receiptId;  // 1 to 64 printable characters
    int64_t time = 0;       // seconds since 1970, UTC
};

using AdReceiptKey = std::array<unsigned char, 32>;

struct AdReceiptKeyPair {
    std::string publicKey;   // Base64
    std::string privateKey;  // Base64 of the 32-byte seed
};

engine::Result<AdReceiptKey> DecodeAdReceiptKey(std::string_view base64);
engine::Result<AdReceiptKeyPair> NewAdReceiptKeyPair();

// A key pair kept in a folder (`pemmora-server keygen DIR`, and the simulated ad networks'
// own): the private key, readable by its owner only, and the public key, each Base64 on a line.
inline constexpr const char* kAdReceiptPrivateKeyFile = "ad-receipt-private.key";
inline constexpr const char* kAdReceiptPublicKeyFile = "ad-receipt-public.key";
// A new pair written into `folder`, which must exist and hold no key file yet.
engine::Result<AdReceiptKeyPair> WriteAdReceiptKeyFiles(const std::filesystem::path& folder);
// The pair kept in `folder`, checked: both keys decode and the public one is the private one's.
engine::Result<AdReceiptKeyPair> ReadAdReceiptKeyFiles(const std::filesystem::path& folder);

// The receipt's text, signed with the private key (the ad network's side).
engine::Result<std::string> SignAdReceipt(const AdReceipt& receipt, std::string_view privateKeyBase64);
// Checks the form and the signature and gives the signed values; whether they fit the report
// is the caller's business.
engine::Result<AdReceipt> VerifyAdReceipt(std::string_view text, const AdReceiptKey& publicKey);

}  // namespace pemmora::server
