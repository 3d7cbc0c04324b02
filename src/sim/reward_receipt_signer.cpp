/*
 * Holds an Ed25519 key pair and turns a reward into a signed text receipt. LoadOrCreate reads the
 * private key from its PEM file, or generates one and writes both halves to disk, and returns a
 * signer that shares ownership of the OpenSSL key. The short Sign adds a random id and the clock's
 * time and passes on to the long one, which serializes the payload, signs those bytes and joins
 * the two parts with a dot. File and key errors come back as a failed Result, a signing error as
 * an empty string.
 */
#include "sim/reward_receipt_signer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/file_util.h"
#include "services/tool/cryptography_manager.h"

namespace sim {

namespace {

std::shared_ptr<EVP_PKEY> Own(EVP_PKEY* key) {
    return {key, EVP_PKEY_free};
}

engine::Result<std::shared_ptr<EVP_PKEY>> ReadKey(const std::string& pem) {
    // The BIO reads from the string's own memory without copying it, so pem has to stay alive
    // until the key is parsed.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  BIO_free);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    // A PEM file may hold a valid key of another type, such as RSA, which must be freed before
    // failing. EVP_PKEY_free accepts null, so one branch serves both cases.
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return engine::Fail("not an Ed25519 private key");
    }
    return Own(key);
}

engine::Result<std::string> WritePem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return engine::Fail("cannot write the key");
    // data points into the BIO's buffer and dies with it, so the bytes are copied out by length
    // before bio is released.
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

std::string RandomHex(int bytes) {
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes);
    std::string hex;
    for (unsigned char c : raw) hex += fmt::format("{:02x}", c);
    return hex;
}

}  // namespace

std::string Base64UrlEncode(const std::string& bytes) {
    // For the bytes FB FF the Base64 text is +/8=, which becomes -_8 once the padding is dropped
    // and the two characters are swapped.
    std::string text = pemmora::EncodeBase64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

RewardReceiptSigner::RewardReceiptSigner(std::shared_ptr<evp_pkey_st> key)
    : clock([] {
          return std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
              .count();
      }),
      key(std::move(key)) {}

std::filesystem::path RewardReceiptSigner::PublicKeyFile(const std::filesystem::path& keyFile) {
    auto file = keyFile;
    return file.replace_extension(".pub");
}

engine::Result<RewardReceiptSigner> RewardReceiptSigner::LoadOrCreate(const std::filesystem::path& keyFile) {
    std::error_code ec;
    // An existing file that cannot be read or parsed is an error and is not replaced: receipts
    // from a new key would fail against the public key already handed out.
    if (std::filesystem::exists(keyFile, ec)) {
        auto pem = engine::ReadFile(keyFile);
        if (!pem) return engine::Fail(pem.error());
        auto key = ReadKey(*pem);
        if (!key) return engine::Fail(keyFile.string() + ": " + key.error());
        return RewardReceiptSigner(*key);
    }
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1)
        return engine::Fail("cannot make an Ed25519 key");
    // The signer owns made from here on and frees it on the failure returns below; WritePem only
    // borrows it.
    RewardReceiptSigner signer(Own(made));
    auto pem = WritePem(made);
    if (!pem) return engine::Fail(pem.error());
    std::filesystem::create_directories(keyFile.parent_path(), ec);
    if (auto written = engine::WriteFileAtomically(keyFile, *pem); !written)
        return engine::Fail(written.error());
    std::filesystem::permissions(
        keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    if (auto written = engine::WriteFileAtomically(PublicKeyFile(keyFile), signer.PublicKeyBase64() + "\n");
        !written)
        return engine::Fail(written.error());
    return signer;
}

std::string RewardReceiptSigner::PublicKeyBase64() const {
    std::string raw(32, '\0');
    std::size_t size = raw.size();
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
    raw.resize(size);
    return pemmora::EncodeBase64(raw);
}

std::string RewardReceiptSigner::Sign(int userId, const std::string& appId, int ecpm) const {
    return Sign(userId, appId, ecpm, RandomHex(16), clock());
}

std::string RewardReceiptSigner::Sign(int userId, const std::string& appId, int ecpm,
                                      const std::string& receiptId, std::int64_t unixTime) const {
    // ordered_json keeps the fields in this order. The signature covers exactly the bytes of
    // dump(), which are also the bytes sent, so a verifier checks the decoded payload without
    // serializing it again.
    nlohmann::ordered_json payload{
        {"userId", userId}, {"appId", appId}, {"ecpm", ecpm}, {"receiptId", receiptId}, {"time", unixTime}};
    std::string bytes = payload.dump();
    std::string signature(64, '\0');
    std::size_t size = signature.size();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument has to be null and the message is
    // signed in one call. size goes in as the buffer's capacity and comes out as the signature's
    // length: 64 bytes, or 86 characters once encoded.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1)
        return "";
    signature.resize(size);
    return Base64UrlEncode(bytes) + "." + Base64UrlEncode(signature);
}

}  // namespace sim
