#pragma once
// Text utilities of the game: MD5 digests (the player's device identifier is one), salted
// digests, random passwords, AES-256-CBC encryption of text and a file-name-safe Base64.
#include <functional>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace pemmora {

class CryptographyManager {
  public:
    // Uniform integer in [low, high): the game passes its one seeded generator.
    using UniformInt = std::function<int(int low, int high)>;

    // Made on first use and shared by the whole process: it holds no state, so unlike the
    // game's other shared objects (engine/singleton.h) nothing is bound per run or thread.
    static CryptographyManager& Instance();

    // MD5 of the UTF-8 bytes, 32 lower-case hexadecimal characters.
    engine::Result<std::string> CalculateMD5Hash(std::string_view input) const;
    // MD5 of `data` with the data salt appended.
    engine::Result<std::string> PassCryptography(std::string_view data) const;
    std::string GetSolt() const { return std::string(kPasswSalt); }
    // `bytes` bytes from the system's secure random source, in lower-case hexadecimal.
    engine::Result<std::string> RandomHex(size_t bytes) const;
    // Eight characters drawn independently from the password dictionary.
    std::string GeneratePassword(const UniformInt& random) const;

    // AES-256-CBC with PKCS#7 padding, key = SHA-256 of the password, IV = 16 zero bytes;
    // the ciphertext as standard Base64.
    engine::Result<std::string> EncryptString(std::string_view plainText, std::string_view password) const;
    // The inverse; bad Base64, a wrong password or damaged data is an error, never partial text.
    engine::Result<std::string> DecryptString(std::string_view cipherText, std::string_view password) const;

    // Standard Base64 with every "/" written as "-" ("+" and "=" stay).
    std::string ToBase64(std::string_view str) const;

    // 61 characters: no "N", no "g", and "j" twice, so "j" comes up twice as often.
    static constexpr std::string_view kPasswordDictionary =
        "ABCDEFGHIJKLMOPQRSTUVWXYZabcdefjhijklmnopqrstuvwxyz0123456789";
    static constexpr std::string_view kPasswSalt = "7qom";
    static constexpr std::string_view kDataSalt = "kewRu4p";

  private:
    CryptographyManager() = default;
};

// Standard Base64 (RFC 4648 with "=" padding) of raw bytes, and its strict inverse.
std::string EncodeBase64(std::string_view bytes);
engine::Result<std::string> DecodeBase64(std::string_view text);

}  // namespace pemmora
