/*
 * Wraps OpenSSL's digest, cipher, random and Base64 calls behind functions that return strings or
 * an error. Digest serves both the MD5 methods and RunCipher, which hashes the password into its
 * key. Encryption runs the cipher and then encodes to Base64; decryption undoes the two in reverse
 * order. Nothing is kept between calls, and OpenSSL contexts are released on every return path.
 */
#include "services/tool/cryptography_manager.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cassert>
#include <memory>

namespace pemmora {
namespace {

using engine::Fail;
using engine::Result;

// Lets unique_ptr release the context, so the early error returns need no clean-up of their own.
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Reinterprets the same memory without copying: the pointer is valid only as long as the text
// behind the view, and the length must be passed separately since zero bytes may occur.
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Returns the raw digest bytes, not hexadecimal: 16 for MD5, 32 for SHA-256. The buffer fits the
// largest digest and is cut to the length OpenSSL reports.
Result<std::string> Digest(const EVP_MD* algorithm, std::string_view input) {
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), input.data(), input.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        return Fail("hashing failed");
    }
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The byte must be unsigned: a negative char would give a negative index after the shift. 0xA7
    // becomes "a" (10) and then "7".
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Runs the whole of `input` through an AES-256-CBC context set up for one direction.
Result<std::string> RunCipher(std::string_view input, std::string_view password, bool encrypt) {
    // SHA-256 turns a password of whatever length into the 32 bytes that AES-256 takes as its key.
    auto key = Digest(EVP_sha256(), password);
    if (!key) return Fail(key.error());
    const std::array<unsigned char, 16> iv{};
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, Bytes(*key), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        return Fail("cipher set-up failed");
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16
    // bytes to 32.
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // The final call continues where the update stopped. When decrypting, it also checks the
    // padding and fails if that is malformed or the input is not whole blocks.
    if (EVP_CipherUpdate(context.get(), out, &written, Bytes(input), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        return Fail(encrypt ? "encryption failed" : "decryption failed: wrong password or damaged data");
    }
    // Drops the unused tail. Decrypting the 16 bytes made from "hello" starts with a 32-byte
    // buffer and ends with 5.
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The NUL
    // that OpenSSL adds lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), Bytes(bytes),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

Result<std::string> DecodeBase64(std::string_view text) {
    // OpenSSL's block decoder tolerates blanks and stray padding, so the form is checked here.
    if (text.size() % 4 != 0) return Fail("not Base64: the length is not a multiple of 4");
    size_t padding = 0;
    // A non-empty text has at least 4 characters here, so looking at the second last is within
    // bounds. "TQ==" has padding 2, "TWE=" has 1; an "=" further forward is refused by the loop.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Character(text[i])) return Fail("not Base64: unexpected character");
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), Bytes(text),
                                        static_cast<int>(text.size()));
    if (written < 0) return Fail("not Base64");
    // OpenSSL counts padding as decoded zero bytes: "TQ==" yields 3, and taking off 2 leaves the
    // single byte "M".
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

CryptographyManager& CryptographyManager::Instance() {
    static CryptographyManager instance;
    return instance;
}

Result<std::string> CryptographyManager::CalculateMD5Hash(std::string_view input) const {
    auto digest = Digest(EVP_md5(), input);
    if (!digest) return Fail(digest.error());
    return ToHex(*digest);
}

Result<std::string> CryptographyManager::PassCryptography(std::string_view data) const {
    return CalculateMD5Hash(std::string(data) + std::string(kDataSalt));
}

Result<std::string> CryptographyManager::RandomHex(size_t bytes) const {
    // Each byte becomes two characters, so 16 bytes give a string of 32.
    std::string random(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), static_cast<int>(bytes)) != 1)
        return Fail("no secure random bytes");
    return ToHex(random);
}

std::string CryptographyManager::GeneratePassword(const UniformInt& random) const {
    std::string password;
    for (int i = 0; i < 8; ++i) {
        // The upper bound is exclusive, so the full size of 61 asks for indices 0 to 60. The
        // assert vanishes in NDEBUG builds, which leaves the range up to the generator.
        const int index = random(0, static_cast<int>(kPasswordDictionary.size()));
        assert(index >= 0 && index < static_cast<int>(kPasswordDictionary.size()));
        password += kPasswordDictionary[static_cast<size_t>(index)];
    }
    return password;
}

// Empty text is valid: it encrypts to one padding block of 16 bytes, which is 24 Base64
// characters.
Result<std::string> CryptographyManager::EncryptString(std::string_view plainText,
                                                       std::string_view password) const {
    auto cipher = RunCipher(plainText, password, true);
    if (!cipher) return Fail(cipher.error());
    return EncodeBase64(*cipher);
}

Result<std::string> CryptographyManager::DecryptString(std::string_view cipherText,
                                                       std::string_view password) const {
    auto cipher = DecodeBase64(cipherText);
    if (!cipher) return Fail(cipher.error());
    return RunCipher(*cipher, password, false);
}

std::string CryptographyManager::ToBase64(std::string_view str) const {
    std::string text = EncodeBase64(str);
    for (char& c : text) {
        // DecodeBase64 and DecryptString refuse "-", so a text changed here has to get its "/"
        // back before either can read it.
        if (c == '/') c = '-';
    }
    return text;
}

}  // namespace pemmora
