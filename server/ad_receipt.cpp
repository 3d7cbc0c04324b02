/*
 * Makes, stores and reads Ed25519 key pairs, and turns receipts into signed text and back. Keys
 * travel as Base64 strings: DecodeAdReceiptKey gives the raw 32 bytes, and PairOf goes the other
 * way, from an OpenSSL key to both strings. Signing serialises a receipt to JSON and signs those
 * bytes; verifying checks the signature over the decoded bytes before ReadPayload parses them.
 * Failures come back as an engine::Result with a message, and unique_ptr frees the OpenSSL objects
 * on early returns.
 */
#include "server/ad_receipt.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace pemmora::server {
namespace {

using engine::Fail;
using nlohmann::json;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Packs three bytes into a 24-bit chunk, missing ones as zero, and cuts it into 6-bit digits from
// the top. 32 bytes give 43 digits, plus one '=' unless `url` is set; empty input gives an empty
// string.
std::string EncodeBase64(const unsigned char* bytes, size_t size, bool url) {
    const char* alphabet = url ? kUrlAlphabet : kAlphabet;
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) | (i + 1 < size ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < size ? uint32_t{bytes[i + 2]} : 0);
        // One byte left needs 8 / 6 + 1 = 2 digits, two need 3, and three or more are capped at 4.
        const size_t digits = std::min<size_t>(4, (size - i) * 8 / 6 + 1);
        for (size_t d = 0; d < 4; ++d) {
            if (d < digits) {
                text += alphabet[(chunk >> (18 - 6 * d)) & 0x3F];
            } else if (!url) {
                text += '=';
            }
        }
    }
    return text;
}

// Strict: only the alphabet's digits, padding only where it belongs (never in url form).
engine::Result<std::vector<unsigned char>> DecodeBase64(std::string_view text, bool url) {
    if (!url) {
        if (text.size() % 4 != 0) return Fail("not Base64");
        while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    }
    // A single leftover digit carries 6 bits, too few for a byte, so no encoded text has this
    // length.
    if (text.size() % 4 == 1) return Fail("not Base64");
    const char* alphabet = url ? kUrlAlphabet : kAlphabet;
    std::vector<unsigned char> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const char* at = c == '\0' ? nullptr : std::char_traits<char>::find(alphabet, 64, c);
        if (at == nullptr) return Fail("not Base64");
        // Old bits may run off the top of the 32-bit value: at most 6 pending bits and the 6 new
        // ones are still needed.
        bits = (bits << 6) | static_cast<uint32_t>(at - alphabet);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    // Here `count` is 0, 2 or 4, the bits that fill no byte. An encoder leaves them zero, so "QQ"
    // decodes to 'A' while "QR", which differs in a spare bit, is refused.
    if ((bits & ((1u << count) - 1)) != 0) return Fail("not Base64");  // stray low bits
    return bytes;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Base64 of both raw halves of an Ed25519 key.
engine::Result<AdReceiptKeyPair> PairOf(const Key& key) {
    AdReceiptKey publicKey{}, seed{};
    size_t publicSize = publicKey.size(), seedSize = seed.size();
    // The sizes go in as buffer capacity and come back as bytes written. A null key is refused
    // here, so callers may pass the result of a failed OpenSSL call straight in.
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &publicSize) != 1 ||
        EVP_PKEY_get_raw_private_key(key.get(), seed.data(), &seedSize) != 1) {
        return Fail("cannot read the key");
    }
    return AdReceiptKeyPair{EncodeBase64(publicKey.data(), publicSize, false),
                            EncodeBase64(seed.data(), seedSize, false)};
}

// Creates `path` with `mode` (never over an existing file) holding `text`.
bool WriteNewFile(const std::filesystem::path& path, const std::string& text, mode_t mode) {
    // O_EXCL makes the open fail on an existing path, even one that appeared after the caller's
    // own check.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // A short write counts as failure; close still runs first, so the descriptor is released
    // either way.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

// A key file's one line.
engine::Result<std::string> ReadKeyLine(const std::filesystem::path& path) {
    // getline drops the newline but keeps a carriage return or trailing space, which then makes
    // the Base64 decoding fail.
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) return Fail("cannot read " + path.string());
    return line;
}

// Accepts '!' to '~', so a space is refused too. Bytes above 0x7F fail the first test where char
// is signed and the second where it is unsigned.
bool PrintableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (const char c : id)
        if (c <= ' ' || c > '~') return false;
    return true;
}

engine::Result<AdReceipt> ReadPayload(std::string_view bytes) {
    // With exceptions off, malformed JSON yields a discarded value, which is not an object either,
    // so one test covers both.
    const json payload = json::parse(bytes, nullptr, false);
    if (!payload.is_object()) return Fail("payload is not a JSON object");
    AdReceipt receipt;
    // A number such as 5.0 is refused, as the library keeps floats apart from integers.
    // Non-negative integers are parsed as unsigned, hence the last check: 9223372036854775808 does
    // not fit int64_t and gives false.
    const auto integer = [&](const char* name, int64_t& into) {
        auto found = payload.find(name);
        if (found == payload.end() || !found->is_number_integer()) return false;
        into = found->get<int64_t>();
        return !(found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(INT64_MAX));
    };
    const auto text = [&](const char* name, std::string& into) {
        auto found = payload.find(name);
        if (found == payload.end() || !found->is_string()) return false;
        into = found->get<std::string>();
        return true;
    };
    if (!integer("userId", receipt.userId) || !text("appId", receipt.appId) ||
        !integer("ecpm", receipt.ecpm) || !text("receiptId", receipt.receiptId) ||
        !integer("time", receipt.time)) {
        return Fail("payload lacks a member or has one of the wrong type");
    }
    if (!PrintableId(receipt.receiptId)) return Fail("receiptId is not 1 to 64 printable characters");
    return receipt;
}

}  // namespace

engine::Result<AdReceiptKey> DecodeAdReceiptKey(std::string_view base64) {
    auto bytes = DecodeBase64(base64, false);
    // The copy below relies on the exact size: fewer bytes would leave zeros in the key, more
    // would run past the array.
    if (!bytes || bytes->size() != AdReceiptKey{}.size()) return Fail("not Base64 of 32 bytes");
    AdReceiptKey key{};
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
}

engine::Result<AdReceiptKeyPair> NewAdReceiptKeyPair() {
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &raw) != 1)
        return Fail("cannot generate an Ed25519 key");
    return PairOf(Key(raw));
}

engine::Result<AdReceiptKeyPair> WriteAdReceiptKeyFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail(folder.string() + " is not a folder");
    const fs::path privatePath = folder / kAdReceiptPrivateKeyFile,
                   publicPath = folder / kAdReceiptPublicKeyFile;
    // One existing file is enough to refuse, so a lone private key is not joined by a public key
    // from another pair.
    if (fs::exists(privatePath, ec) || fs::exists(publicPath, ec))
        return Fail(folder.string() + " already holds a key pair");
    auto pair = NewAdReceiptKeyPair();
    if (!pair) return pair;
    // The private key is readable by its owner only from the moment it exists.
    if (!WriteNewFile(privatePath, pair->privateKey + "\n", 0600) ||
        !WriteNewFile(publicPath, pair->publicKey + "\n", 0644)) {
        return Fail("cannot write the key files in " + folder.string());
    }
    return pair;
}

engine::Result<AdReceiptKeyPair> ReadAdReceiptKeyFiles(const std::filesystem::path& folder) {
    const std::filesystem::path privatePath = folder / kAdReceiptPrivateKeyFile;
    const std::filesystem::path publicPath = folder / kAdReceiptPublicKeyFile;
    auto privateText = ReadKeyLine(privatePath);
    if (!privateText) return Fail(privateText.error());
    auto publicText = ReadKeyLine(publicPath);
    if (!publicText) return Fail(publicText.error());
    auto seed = DecodeAdReceiptKey(*privateText);
    if (!seed) return Fail(privatePath.string() + ": " + seed.error());
    if (auto key = DecodeAdReceiptKey(*publicText); !key)
        return Fail(publicPath.string() + ": " + key.error());
    // The public half is computed again from the seed and compared as text, so the public file
    // must hold exactly the encoding PairOf produces.
    auto pair =
        PairOf(Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed->data(), seed->size())));
    if (pair && pair->publicKey != *publicText)
        return Fail(publicPath.string() + " is not the public key of " + privatePath.string());
    return pair;
}

engine::Result<std::string> SignAdReceipt(const AdReceipt& receipt, std::string_view privateKeyBase64) {
    auto seed = DecodeAdReceiptKey(privateKeyBase64);
    if (!seed) return Fail("private key: " + seed.error());
    Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed->data(), seed->size()));
    DigestContext context(EVP_MD_CTX_new());
    // The library's default object sorts its keys, so the text starts with appId whatever the
    // order here. Verification does not depend on it, because it checks the bytes received and
    // does not serialise again.
    const std::string payload = json{
        {"userId", receipt.userId},
        {"appId", receipt.appId},
        {"ecpm", receipt.ecpm},
        {"receiptId", receipt.receiptId},
        {"time", receipt.time}}.dump();
    std::array<unsigned char, 64> signature{};
    size_t signatureSize = signature.size();
    // Ed25519 does its own hashing, so no digest is named and the whole message goes through one
    // EVP_DigestSign call.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &signatureSize,
                       reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) != 1) {
        return Fail("cannot sign the receipt");
    }
    return EncodeBase64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), true) + "." +
           EncodeBase64(signature.data(), signatureSize, true);
}

engine::Result<AdReceipt> VerifyAdReceipt(std::string_view text, const AdReceiptKey& publicKey) {
    // Splits at the first dot; a second one would land in the signature part, where the decoder
    // refuses it as it does '='.
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return Fail("not PAYLOAD.SIGNATURE");
    auto payload = DecodeBase64(text.substr(0, dot), true);
    auto signature = DecodeBase64(text.substr(dot + 1), true);
    if (!payload || !signature || signature->size() != 64) return Fail("not PAYLOAD.SIGNATURE in base64url");
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    DigestContext context(EVP_MD_CTX_new());
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Fail("cannot verify signatures");
    if (EVP_DigestVerify(context.get(), signature->data(), signature->size(), payload->data(),
                         payload->size()) != 1) {
        return Fail("the signature does not verify");
    }
    // Parsing comes last, so bytes whose signature failed do not reach the JSON parser.
    return ReadPayload(std::string_view(reinterpret_cast<const char*>(payload->data()), payload->size()));
}

}  // namespace pemmora::server
