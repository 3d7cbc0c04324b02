// Any bytes as a stored cipher text and its password: DecryptString gives the plain text or
// an error, never partial text or a crash; what encrypts decrypts to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/tool/cryptography_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte says how much of the rest is the password.
    const std::size_t passwordLength =
        std::min<std::size_t>(static_cast<std::uint8_t>(bytes[0]) % 64, size - 1);
    const std::string_view password = bytes.substr(1, passwordLength);
    const std::string_view text = bytes.substr(1 + passwordLength);
    const auto& crypto = pemmora::CryptographyManager::Instance();
    (void)crypto.DecryptString(text, password);
    auto sealed = crypto.EncryptString(text, password);
    if (!sealed) return 0;
    auto opened = crypto.DecryptString(*sealed, password);
    if (!opened || *opened != text) __builtin_trap();
    return 0;
}
