// The values the ad layer hands on: the eCPM a reward's text stands for, and the signed
// reward receipt of the simulated networks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "../engine/io/temp_dir.h"
#include "ads/ecpm_text.h"
#include "services/tool/cryptography_manager.h"
#include "sim/reward_receipt_signer.h"

namespace pemmora {
namespace {

TEST(EcpmTextTest, RoundsToTheNearestTiesToEvenAndReadsNothingElse) {
    struct Case {
        const char* text;
        int ecpm;
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {"2.5", 2},  {"3.5", 4}, {"12.49", 12}, {"0", 0},    {"35", 35},
                 {"", 0},      {"abc", 0},   {"12,5", 0}, {" 12", 0}, {"12x", 0},    {"1e40", 0}, {"nan", 0}};
    for (auto& c : cases) EXPECT_EQ(mediation::EcpmFromText(c.text), c.ecpm) << c.text;
}

std::string Base64UrlDecode(std::string text) {
    for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (text.size() % 4) text += '=';
    auto bytes = DecodeBase64(text);
    return bytes ? *bytes : "";
}

bool Verifies(const std::string& publicKey, const std::string& payload, const std::string& signature) {
    auto raw = DecodeBase64(publicKey);
    if (!raw) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(raw->data()), raw->size()),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(payload.data()),
                            payload.size()) == 1;
}

TEST(RewardReceiptTest, SignsTheRewardWithAKeyKeptAcrossStarts) {
    engine::testing::TempDir dir;
    auto keyFile = dir.Path() / "sim" / "ad-receipt.key";
    auto signer = sim::RewardReceiptSigner::LoadOrCreate(keyFile);
    ASSERT_TRUE(signer.ok()) << signer.error();
    signer->clock = [] { return std::int64_t{1'700'000'000}; };
    EXPECT_EQ(std::filesystem::status(keyFile).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);

    std::string receipt = signer->Sign(7, "5184736", 12);
    auto dot = receipt.find('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(receipt.find('='), std::string::npos);
    std::string payload = Base64UrlDecode(receipt.substr(0, dot));
    auto fields = nlohmann::json::parse(payload);
    EXPECT_EQ(fields["userId"], 7);
    EXPECT_EQ(fields["appId"], "5184736");
    EXPECT_EQ(fields["ecpm"], 12);
    EXPECT_EQ(fields["time"], 1'700'000'000);
    EXPECT_EQ(fields["receiptId"].get<std::string>().size(), 32u);
    std::string other = signer->Sign(7, "5184736", 12);
    EXPECT_NE(fields["receiptId"],
              nlohmann::json::parse(Base64UrlDecode(other.substr(0, other.find('.'))))["receiptId"]);

    std::string publicKey = signer->PublicKeyBase64();
    std::string signature = Base64UrlDecode(receipt.substr(dot + 1));
    EXPECT_TRUE(Verifies(publicKey, payload, signature));
    std::string forged = payload;
    forged[forged.find("12")] = '9';
    EXPECT_FALSE(Verifies(publicKey, forged, signature));

    // The same key next time, with its public half beside it.
    auto again = sim::RewardReceiptSigner::LoadOrCreate(keyFile);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->PublicKeyBase64(), publicKey);
    std::ifstream pub(sim::RewardReceiptSigner::PublicKeyFile(keyFile));
    std::string written;
    pub >> written;
    EXPECT_EQ(written, publicKey);
}

TEST(RewardReceiptTest, ADamagedKeyFileIsAnError) {
    engine::testing::TempDir dir;
    std::ofstream(dir.Path() / "bad.key") << "not a key";
    EXPECT_FALSE(sim::RewardReceiptSigner::LoadOrCreate(dir.Path() / "bad.key").ok());
}

}  // namespace
}  // namespace pemmora
