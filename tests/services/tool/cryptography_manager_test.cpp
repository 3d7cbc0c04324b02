/*
 * Pins the helpers behind CryptographyManager to fixed outputs: digests, generated passwords,
 * encrypted text and two Base64 alphabets. The tests reach one shared object through Crypto().
 * Most expectations are literal vectors, so a change of salt, dictionary order, key derivation or
 * IV shows up as a mismatch even where a round trip would still succeed. Random input is passed in
 * as a function, which lets the password test script the draws.
 */
#include "services/tool/cryptography_manager.h"

#include <gtest/gtest.h>

#include <random>

namespace pemmora {
namespace {

CryptographyManager& Crypto() {
    return CryptographyManager::Instance();
}

TEST(CryptographyManagerTest, InstanceIsOneObject) {
    EXPECT_EQ(&CryptographyManager::Instance(), &Crypto());
}

TEST(CryptographyManagerTest, Md5MatchesKnownDigests) {
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        auto digest = Crypto().CalculateMD5Hash(c.input);
        ASSERT_TRUE(digest.ok());
        EXPECT_EQ(*digest, c.digest) << c.input;
    }
}

TEST(CryptographyManagerTest, SaltedDigestAppendsTheDataSalt) {
    // The salt goes behind the text and both are hashed as one string, so "player" is digested as
    // "playerkewRu4p". The value GetSolt returns is a different one and plays no part in this
    // digest.
    EXPECT_EQ(*Crypto().PassCryptography("player"), *Crypto().CalculateMD5Hash("playerkewRu4p"));
    EXPECT_EQ(Crypto().GetSolt(), "7qom");
}

TEST(CryptographyManagerTest, PasswordUsesTheDictionaryIndexByIndex) {
    std::vector<int> asked;
    int next = 0;
    // Scripted draws make the result predictable: index 0 gives A, 8 gives I, 16 gives R, and so
    // on to 56, which gives 5. Reordering the dictionary changes the expected word.
    const auto counting = [&](int low, int high) {
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 61);
        asked.push_back(next);
        return next++ * 8;  // 0, 8, 16, ... 56
    };
    EXPECT_EQ(Crypto().GeneratePassword(counting), "AIRZhpx5");
    EXPECT_EQ(asked.size(), 8u);

    std::mt19937 engine(7);
    const auto uniform = [&](int low, int high) {
        // The standard distribution includes both ends, so high is lowered by one and the indexes
        // run from 0 to 60.
        return std::uniform_int_distribution<int>(low, high - 1)(engine);
    };
    // The 500 passwords make 4000 draws over 61 indexes, so a dictionary entry holding N or g
    // would almost certainly turn up.
    for (int i = 0; i < 500; ++i) {
        const std::string password = Crypto().GeneratePassword(uniform);
        ASSERT_EQ(password.size(), 8u);
        EXPECT_EQ(password.find_first_of("Ng"), std::string::npos) << password;
    }
}

// Vectors made with: printf TEXT | openssl enc -aes-256-cbc -K $(printf PASSWORD | sha256sum) -iv 0...0 |
// base64
TEST(CryptographyManagerTest, EncryptionMatchesOpensslVectorsAndRoundTrips) {
    // Padding fills the last 16-byte block and adds a whole one when nothing is left over, so even
    // the empty text encrypts to 16 bytes, or 24 Base64 characters.
    const struct {
        const char* plain;
        const char* password;
        const char* cipher;
    } cases[] = {
        {"hello", "secret", "K02mMdg2IgwENC+Ber82Ry=="},
        {"", "secret", "5ds769X39LjZmJtcs0mkjY=="},
        {"彩钻兑换", "密码", "Rru5T/oxRm4g36xZQrSk+A=="},
    };
    for (const auto& c : cases) {
        auto cipher = Crypto().EncryptString(c.plain, c.password);
        ASSERT_TRUE(cipher.ok());
        EXPECT_EQ(*cipher, c.cipher);
        EXPECT_EQ(*Crypto().EncryptString(c.plain, c.password), *cipher) << "fixed IV: same output";
        auto plain = Crypto().DecryptString(*cipher, c.password);
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_EQ(*plain, c.plain);
    }
    // Covers chaining over many blocks: 1000 bytes are 62 full blocks and 8 bytes, padded to 63.
    const std::string longText(1000, 'x');
    EXPECT_EQ(*Crypto().DecryptString(*Crypto().EncryptString(longText, "p"), "p"), longText);
}

TEST(CryptographyManagerTest, DecryptionRefusesBadInput) {
    const std::string cipher = *Crypto().EncryptString("提现成功，请查收", "right");
    // The entries fail at different stages: Base64 decoding, block length, or padding after
    // decryption. "K00hZbv5CqgOWD+M" is valid Base64 but decodes to 12 bytes, short of one 16-byte
    // block.
    const struct {
        std::string text;
        const char* password;
    } cases[] = {
        {cipher, "wrong"},
        {"not base64!", "right"},
        {"abc", "right"},                       // length not a multiple of 4
        {"K00h=bv5CqgOWD+Mht57Tw==", "right"},  // padding in the middle
        {"K00hZbv5CqgOWD+M", "right"},          // whole blocks of a different text
        {"", "right"},                          // no block at all
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Crypto().DecryptString(c.text, c.password).ok()) << c.text << " / " << c.password;
    }
}

TEST(CryptographyManagerTest, Base64VariantReplacesOnlySlash) {
    // The two bytes split into the six-bit values 62, 63 and 60, which are +, / and 8, so this
    // short input covers both special characters.
    EXPECT_EQ(EncodeBase64("\xfb\xff"), "+/8=");
    EXPECT_EQ(Crypto().ToBase64("\xfb\xff"), "+-8=");
    EXPECT_EQ(Crypto().ToBase64(""), "");
    EXPECT_EQ(Crypto().ToBase64("彩钻"), EncodeBase64("彩钻"));
    std::string restored = Crypto().ToBase64("\xfb\xff");
    // The variant must be mapped back before decoding, because DecodeBase64 accepts only the
    // standard alphabet and refuses the dash.
    for (char& c : restored) c = c == '-' ? '/' : c;
    EXPECT_EQ(*DecodeBase64(restored), "\xfb\xff");
    EXPECT_FALSE(DecodeBase64("+-8=").ok());
}

}  // namespace
}  // namespace pemmora
