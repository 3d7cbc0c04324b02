// The settings store facade and the player's device identifier.
#include <gtest/gtest.h>

#include <fstream>

#include "services/tool/prefs_manager.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

using testing::ServiceFixture;

// MD5 of the three bytes "abc" as 32 lowercase hex digits. Tests that set the plug-in's deviceId
// to "abc" compare with this fixed text, so they do not depend on ComputeMd5Hash being right.
constexpr const char* kMd5OfAbc = "900150983cd24fb0d6963f7d28e17f72";

class PlayerIdentityTest : public ServiceFixture {
  protected:
    void SetUp() override {
        // No request is made here; the address only has to be well formed.
        StartWithBackend("http://127.0.0.1:9");
    }
    // Counts on the plug-in that `plugin` points to now. StartWithBackend replaces that pointer,
    // so the count starts again after a restart.
    std::size_t OaidQueries() const { return plugin->CallsTo("getUniqueOAID").size(); }
};

TEST_F(PlayerIdentityTest, FirstStartStoresTheDigestOfThePluginOaidAndNeverAsksAgain) {
    // The key is still absent after a complete start, so the identifier is computed on first
    // request and not during startup.
    EXPECT_FALSE(PrefsManager::HasKey(PlayerInfo::OAID_KEY));
    plugin->deviceId = "abc";
    EXPECT_EQ(PlayerInfo::GetOAID(), kMd5OfAbc);
    EXPECT_EQ(PrefsManager::GetString(PlayerInfo::OAID_KEY, ""), kMd5OfAbc);

    // A second query would now return a different digest, so both the value and the count of one
    // show that the stored digest was used.
    plugin->deviceId = "something else";
    EXPECT_EQ(PlayerInfo::GetOAID(), kMd5OfAbc);
    EXPECT_EQ(OaidQueries(), 1u);
}

TEST_F(PlayerIdentityTest, AnEmptyOaidFallsBackToTheInstallationIdentifier) {
    plugin->deviceId = "";
    // Reads the identifier from the same folder the services were started on. It is kept there
    // between calls, so both sides hash the same text.
    auto installation = InstallationDeviceId(dir.Path());
    ASSERT_TRUE(installation.ok());
    EXPECT_EQ(PlayerInfo::GetOAID(), PlatformControl::ComputeMd5Hash(*installation));
    EXPECT_THAT(PlayerInfo::GetOAID(), ::testing::MatchesRegex("[0-9a-f]{32}"));
}

TEST_F(PlayerIdentityTest, TheIdentifierSurvivesARestartAndClearingTheStoreRecomputesIt) {
    plugin->deviceId = "abc";
    ASSERT_EQ(PlayerInfo::GetOAID(), kMd5OfAbc);
    // The old services go before new ones start on the same folder. The restart also brings a new
    // plug-in pointer, which is why deviceId is set again below and why zero queries refers to the
    // second run alone.
    services.reset();
    StartWithBackend("http://127.0.0.1:9");
    plugin->deviceId = "changed";
    EXPECT_EQ(PlayerInfo::GetOAID(), kMd5OfAbc);
    EXPECT_EQ(OaidQueries(), 0u);

    // This run has not asked the plug-in yet, so with the stored digest gone the next call has to
    // query it and hashes "changed".
    PrefsManager::Clear();
    EXPECT_EQ(PlayerInfo::GetOAID(), PlatformControl::ComputeMd5Hash("changed"));
}

TEST_F(PlayerIdentityTest, AFreshRunHasNoBalancesAndBothSwitchesOff) {
    // These fields are static and outlive the services, so they are made dirty first to show that
    // a restart resets them.
    PlayerInfo::Points = 5;
    PlayerInfo::IsOpenAd = true;
    PlayerInfo::aliPayName = "x";
    services.reset();
    StartWithBackend("http://127.0.0.1:9");
    EXPECT_EQ(PlayerInfo::Points, 0);
    EXPECT_EQ(PlayerInfo::Money, 0);
    EXPECT_EQ(PlayerInfo::aliPayAccount, "");
    EXPECT_EQ(PlayerInfo::aliPayName, "");
    EXPECT_FALSE(PlayerInfo::IsOpenAd);
    EXPECT_FALSE(PlayerInfo::IsOpenLog);
}

TEST_F(PlayerIdentityTest, BoolsAreTrueOnlyForAStoredOne) {
    // The stored cases mostly use a default opposite to the expected result, so falling back to it
    // would fail. A stored 2 with default true must give false: a present integer other than 1
    // does not count as absent.
    struct Case {
        const char* what;
        std::function<void()> store;
        bool def, expected;
    };
    const Case cases[] = {
        {"absent, default true", [] {}, true, true},
        {"absent, default false", [] {}, false, false},
        {"stored true", [] { PrefsManager::SetBool("flag", true); }, false, true},
        {"stored false", [] { PrefsManager::SetBool("flag", false); }, true, false},
        {"stored 2", [] { PrefsManager::SetInt("flag", 2); }, true, false},
        {"stored as text", [] { PrefsManager::SetString("flag", "1"); }, false, false},
    };
    for (auto& c : cases) {
        // Every case uses the key "flag", so a value left by the previous one would hide the
        // default.
        PrefsManager::Clear();
        c.store();
        EXPECT_EQ(PrefsManager::GetBool("flag", c.def), c.expected) << c.what;
    }
}

TEST(InstallationDeviceIdTest, IsKeptInTheDataFolderAndReplacedWhenDamaged) {
    testing::TempDir dir;
    auto first = InstallationDeviceId(dir.Path());
    ASSERT_TRUE(first.ok()) << first.error();
    EXPECT_THAT(*first, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(*InstallationDeviceId(dir.Path()), *first);

    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the next call reads it. Text that is not 32 hex digits must not come back as the
    // identifier.
    std::ofstream(dir.Path() / "device-id") << "../../etc/passwd";
    auto replaced = InstallationDeviceId(dir.Path());
    ASSERT_TRUE(replaced.ok());
    EXPECT_THAT(*replaced, ::testing::MatchesRegex("[0-9a-f]{32}"));
}

}  // namespace
}  // namespace pemmora
