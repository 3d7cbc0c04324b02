#pragma once
// Signs reward receipts the way an ad network's server-side verification would: Ed25519 over
// a compact JSON payload {"userId","appId","ecpm","receiptId","time"}, written as
// base64url(payload) "." base64url(signature) without padding. The backend checks them with
// the public key (Base64 of its 32 raw bytes) in its configuration.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"

struct evp_pkey_st;

namespace sim {

class RewardReceiptSigner {
  public:
    // The key kept in `keyFile` (PEM, private to the owner); a new key pair is made there
    // first when the file does not exist, with the public key beside it in PublicKeyFile().
    static engine::Result<RewardReceiptSigner> LoadOrCreate(const std::filesystem::path& keyFile);
    static std::filesystem::path PublicKeyFile(const std::filesystem::path& keyFile);

    // Base64 of the raw 32-byte public key.
    std::string PublicKeyBase64() const;
    // A receipt with a fresh random receipt id and the time from `clock` (Unix seconds).
    std::string Sign(int userId, const std::string& appId, int ecpm) const;
    std::string Sign(int userId, const std::string& appId, int ecpm, const std::string& receiptId,
                     std::int64_t unixTime) const;

    std::function<std::int64_t()> clock;  // the wall clock unless a test sets another

  private:
    explicit RewardReceiptSigner(std::shared_ptr<evp_pkey_st> key);
    std::shared_ptr<evp_pkey_st> key;
};

// base64url without padding (RFC 4648 section 5).
std::string Base64UrlEncode(const std::string& bytes);

}  // namespace sim
