// A rewarded ad watched on the points screen and credited by the embedded backend on loopback:
// both networks with the game's own settings, with and without signed receipts, and each
// receipt the backend refuses, its message shown to the player.
#include <chrono>
#include <functional>

#include "../../ads/ad_test_support.h"
#include "meta/map/ui_shop_popup_map.h"
#include "server/ad_receipt.h"

namespace meta {
namespace {

using pemmora::PlayerInfo;
using ::testing::Contains;
namespace server = pemmora::server;

enum class Network { CSJ, TENCENT };

class RewardCreditFixture : public pemmora::testing::AdFixture {
  protected:
    // The game on android-sim as far as the points screen: switches, login, both networks
    // started and their first ads gone (the splash) or cached (the rewarded videos).
    void OpenPointsScreen(bool receipts) {
        Start("android-sim", "", receipts ? R"({"adReceipts": true})" : "");
        RegisterShopPopupMap(engine.resources, services->Settings().exchangeChoices);
        engine.RegisterScene(
            "Map", [](engine::Engine& e) { e.CreateObject("Canvas")->AddComponent<engine::Canvas>(); });
        engine.LoadScene("Map");
        bool up = false;
        services->Platform()->RegisterNetworkChange([&up](bool connected) { up = connected; });
        ASSERT_TRUE(Until([&] { return up; }));
        web->RequestSwitchAdLog();
        ASSERT_TRUE(Until([&] { return web->getExchangesEnded > 0; }));
        ASSERT_TRUE(PlayerInfo::IsOpenAd);
        web->RequestLogin();
        ASSERT_TRUE(Until([&] { return web->postExchangesEnded >= 2; }));  // login, balance
        ASSERT_NE(web->UserId(), 0);
        auto* popup = OpenShopPopupMap(engine);
        ASSERT_NE(popup, nullptr);
        screen = popup->GetComponent<UIShopPopupMap>();
        pemmora::PlatformControl::Instance->InitAdShowSplashAd();
        auto busy = app::SimulatedDevice::AdsBusy(*services);
        ASSERT_TRUE(Until([&] { return !busy(); }));
    }

    // Once the network's video is cached: presses its ad button, watches the video to its end
    // and closes it; until the backend answered the eCPM report.
    void WatchAd(Network network) {
        ASSERT_TRUE(Until([&] {
            return network == Network::CSJ ? pemmora::AdCsjControl::Instance->AdReward->adState ==
                                                 pemmora::AdReward::AdState::CanShow
                                           : plugin->RewardCached();
        }));
        const int answers = web->postExchangesEnded;
        if (network == Network::CSJ)
            screen->ButtonAdCsjClick();
        else
            screen->ButtonAdTencentClick();
        ASSERT_TRUE(Until([&] { return sim::SimulatedAdScreen::Showing(engine) != nullptr; }));
        auto* ad = sim::SimulatedAdScreen::Showing(engine);
        ad->Watch();
        ASSERT_TRUE(ad->Close());
        ASSERT_TRUE(Until([&] { return web->postExchangesEnded > answers; }));
        Run(0.1);
    }

    UIShopPopupMap* screen = nullptr;
};

struct Credit {
    const char* name;
    Network network;
    bool receipts;
};

class RewardCreditTest : public RewardCreditFixture, public ::testing::WithParamInterface<Credit> {};

// The eCPM text "12.5" rounds to 12 on both networks: 12 points at one point per eCPM.
TEST_P(RewardCreditTest, AWatchedAdIsCreditedByTheEmbeddedBackend) {
    OpenPointsScreen(GetParam().receipts);
    WatchAd(GetParam().network);
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 12.0f) << ::testing::PrintToString(Alerts());
    EXPECT_THAT(Alerts(), Contains("获得 12.00 彩钻"));
    EXPECT_EQ(screen->textPoints->text, "12");
}

INSTANTIATE_TEST_SUITE_P(BothNetworks, RewardCreditTest,
                         ::testing::Values(Credit{"Primary", Network::CSJ, false},
                                           Credit{"Second", Network::TENCENT, false},
                                           Credit{"PrimarySigned", Network::CSJ, true},
                                           Credit{"SecondSigned", Network::TENCENT, true}),
                         [](const auto& credit) { return std::string(credit.param.name); });

// With receipts on, the simulated networks sign with the key pair kept in the data folder and
// the embedded backend credits only what that key signed for this player, recently, once.
class SignedReceiptTest : public RewardCreditFixture {
  protected:
    void SetUp() override {
        OpenPointsScreen(true);
        auto kept = server::ReadAdReceiptKeyFiles(app::SimulatedDevice::ReceiptKeyFolder(dir.Path()));
        ASSERT_TRUE(kept.ok()) << kept.error();
        keys = *kept;
    }

    // The next rewards of the primary network carry `receipt` of what the network would sign.
    void Receipts(std::function<std::string(server::AdReceipt)> receipt) {
        simulator->signReward = [receipt](int userId, const std::string& appId, int ecpm) {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            static int serial = 0;
            return receipt(
                {userId, appId, ecpm, "test-" + std::to_string(++serial) + "-" + std::to_string(now), now});
        };
    }
    static std::string Signed(const server::AdReceipt& receipt, const std::string& privateKey) {
        auto text = server::SignAdReceipt(receipt, privateKey);
        return text ? *text : "";
    }

    server::AdReceiptKeyPair keys;
};

TEST_F(SignedReceiptTest, OnlyAFreshReceiptOfThisPlayerIsCreditedAndOnlyOnce) {
    std::string credited;
    Receipts([&](server::AdReceipt receipt) { return credited = Signed(receipt, keys.privateKey); });
    WatchAd(Network::CSJ);
    ASSERT_FLOAT_EQ(PlayerInfo::Points, 12.0f) << ::testing::PrintToString(Alerts());

    auto otherKeys = server::NewAdReceiptKeyPair();
    ASSERT_TRUE(otherKeys.ok());
    const struct {
        const char* name;
        std::function<std::string(server::AdReceipt)> receipt;
        const char* message;
    } cases[] = {
        {"replayed", [&](server::AdReceipt) { return credited; }, "广告凭证已使用，本次不计彩钻"},
        {"forged", [&](server::AdReceipt r) { return Signed(r, otherKeys->privateKey); },
         "广告凭证无效，本次不计彩钻"},
        {"another user's",
         [&](server::AdReceipt r) {
             r.userId += 1;
             return Signed(r, keys.privateKey);
         },
         "广告凭证与账号不符，本次不计彩钻"},
        {"stale",
         [&](server::AdReceipt r) {
             r.time -= 301;
             return Signed(r, keys.privateKey);
         },
         "广告凭证已过期，本次不计彩钻"},
        {"missing", [](server::AdReceipt) { return std::string(); }, "缺少广告凭证，本次不计彩钻"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receipts(c.receipt);
        plugin->calls.clear();
        WatchAd(Network::CSJ);
        EXPECT_FLOAT_EQ(PlayerInfo::Points, 12.0f);
        EXPECT_THAT(Alerts(), Contains(c.message));
    }
}

// The pair is made on the first start and kept; a damaged one is an error naming its file.
TEST_F(SignedReceiptTest, TheKeyPairIsKeptAcrossStartsAndADamagedOneIsAnError) {
    const auto folder = app::SimulatedDevice::ReceiptKeyFolder(dir.Path());
    EXPECT_EQ(std::filesystem::status(folder / server::kAdReceiptPrivateKeyFile).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    pemmora::ServiceOptions next;
    device.Configure(next);
    auto again = next.adReceiptKey(dir.Path());
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(*again, keys.publicKey);

    std::ofstream(folder / server::kAdReceiptPublicKeyFile) << "not a key\n";
    auto damaged = next.adReceiptKey(dir.Path());
    ASSERT_FALSE(damaged.ok());
    EXPECT_THAT(damaged.error(), ::testing::HasSubstr(server::kAdReceiptPublicKeyFile));
}

}  // namespace
}  // namespace meta
