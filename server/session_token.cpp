/*
 * Creates session tokens, hashes them and extracts them from an Authorization header. The hash
 * covers the token's text, the 64 hexadecimal characters, not the 32 bytes behind it, so issuing
 * and checking must both pass that same text to HashSessionToken.
 */
#include "server/session_token.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>

namespace pemmora::server {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

// Fetched once: naming EVP_sha256() on every hash looks it up again under a lock that every
// thread checking a session shares.
const EVP_MD* Sha256() {
    // Initialised once even when several threads arrive together, and kept for the life of the
    // process.
    static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return fetched != nullptr ? fetched : EVP_sha256();
}

}  // namespace

engine::Result<std::string> NewSessionToken() {
    std::array<unsigned char, 32> bytes{};
    // Any result but 1 leaves the buffer unfit for use; going on could hand out a predictable
    // token.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        return engine::Fail("no random bytes for a session token");
    }
    return Hex(bytes.data(), bytes.size());
}

std::string HashSessionToken(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest.data(), &length, Sha256(), nullptr);
    return Hex(digest.data(), length);
}

// The scheme matches in any letter case, and "Bearer   abc " gives "abc". The result points into
// `authorization`, which must outlive it.
std::string_view BearerToken(std::string_view authorization) {
    constexpr std::string_view kScheme = "bearer ";
    if (authorization.size() <= kScheme.size()) return {};
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != kScheme[i]) return {};
    }
    std::string_view token = authorization.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    return token;
}

}  // namespace pemmora::server
