// The second network's answers through the bridge: every code, odd texts, and the
// simulated plug-in's own ads.
#include "ad_test_support.h"

namespace pemmora {
namespace {

using testing::AdFixture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Answers arrive here in two ways: a test hands the text straight to ReceiveTencentAdInfo, or it
// lets the simulated plug-in show a video and answer by itself. Either way the outcome lands in
// ecpms and failures, through the callbacks that Request passes.
class TencentAdTest : public AdFixture {
  protected:
    // The switches and the network callback are set before Init, and the short run gives the start
    // time to be reported. Without isInit a later Request would do nothing.
    void SetUp() override {
        Start();
        PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = true;
        tencent = AdTencentControl::Instance.get();
        services->Platform()->RegisterNetworkChange([](bool) {});  // the plug-in learns whom to answer
        tencent->Init();
        Run(0.2);
        ASSERT_TRUE(tencent->isInit);
    }
    // Both callbacks only record, so a request that is refused or still waiting leaves ecpms and
    // failures as they were.
    void Request() {
        tencent->ShowTencentRewardAd([this](int ecpm, const std::string&) { ecpms.push_back(ecpm); },
                                     [this] { ++failures; });
    }

    AdTencentControl* tencent = nullptr;
    std::vector<int> ecpms;
    int failures = 0;
};

TEST_F(TencentAdTest, InitCachesARewardedVideoAndShowsNoSplashForThePrimaryNetwork) {
    EXPECT_EQ(plugin->CallsTo("cacheTencentRewardAd").size(), 1u);
    EXPECT_THAT(plugin->CallsTo("showTencentSplashAd"), IsEmpty());
    EXPECT_THAT(LogLines(), Contains("Tencent Kiln 实例化成功"));
}

TEST_F(TencentAdTest, EachAnswerCodeEndsTheRequestWithItsMessage) {
    struct Case {
        std::string answer;
        std::vector<int> ecpms;
        int failures;
        const char* toast;
        const char* alert;
        const char* log;
    } cases[] = {
        {R"({"adCode":1,"adEcpm":35})", {35}, 0, nullptr, nullptr, nullptr},
        {R"({"adCode":6,"adEcpm":9})", {9}, 0, nullptr, nullptr, nullptr},
        {R"({"adCode":2,"adErrorMsg":"x"})",
         {},
         1,
         "广告播放失败，稍后请重试",
         nullptr,
         R"(Tencent Kiln 激励广告失败：{"adCode":2,"adErrorMsg":"x"})"},
        {R"({"adCode":3})", {}, 1, nullptr, nullptr, "Tencent Kiln 激励广告已经失效不可用"},
        {R"({"adCode":4})", {}, 1, nullptr, "广告播放完整后才能获取奖励", "Tencent Kiln 激励广告观看不完整"},
        {R"({"adCode":5})", {}, 1, nullptr, nullptr, R"(Tencent Kiln 闪屏广告失败：{"adCode":5})"},
        {R"({"adCode":7})",
         {},
         1,
         nullptr,
         "应用缺少必要的权限！请点击\"权限\"，打开所需要的权限。",
         nullptr},
        {R"({"adCode":99})", {}, 0, nullptr, nullptr, nullptr},
        {"null", {}, 0, nullptr, nullptr, nullptr},
    };
    // One fixture serves every row, so the records are emptied first; otherwise the 35 of the
    // first row would still be in ecpms when the second row expects only 9.
    for (auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ecpms.clear();
        failures = 0;
        plugin->calls.clear();
        Request();
        tencent->ReceiveTencentAdInfo(c.answer);
        tencent->ReceiveTencentAdInfo(c.answer);  // a second answer finds no request
        EXPECT_EQ(ecpms, c.ecpms);
        EXPECT_EQ(failures, c.failures);
        // Code 99 and null call neither callback, yet they too must drop both, so that no finished
        // request stays behind.
        EXPECT_FALSE(tencent->OnAdCompleteEvent || tencent->OnLoadFailedEvent);
        if (c.toast) {
            EXPECT_THAT(Toasts(), Contains(c.toast));
        }
        if (c.alert) {
            EXPECT_THAT(Alerts(), Contains(c.alert));
        }
        if (c.log) {
            EXPECT_THAT(LogLines(), Contains(c.log));
        }
    }
}

// All five texts go to the same request. The last has a usable code but a fractional adEcpm, which
// is enough to make it unreadable. The good answer afterwards still pays 35, and only once.
TEST_F(TencentAdTest, AnEmptyOrUnreadableAnswerLeavesTheRequestWaiting) {
    Request();
    for (const char* odd : {"", "not json", "[1]", R"({"adCode":"1"})", R"({"adEcpm":1.5,"adCode":1})"})
        tencent->ReceiveTencentAdInfo(odd);
    EXPECT_TRUE(tencent->OnAdCompleteEvent);
    tencent->ReceiveTencentAdInfo(R"({"adCode":1,"adEcpm":35})");
    EXPECT_THAT(ecpms, ElementsAre(35));
}

TEST_F(TencentAdTest, AnAnswerWithoutACodeIsTheStart) {
    // SetUp has already raised this flag, so it is lowered here to make the answer's effect
    // visible.
    tencent->isInit = false;
    tencent->ReceiveTencentAdInfo(R"({"adEcpm":3})");
    EXPECT_TRUE(tencent->isInit);
}

TEST_F(TencentAdTest, ThePluginDrawsItsAdAndAnswersWhenItCloses) {
    // Caching has to finish before the request, or there is no video to show; the second request
    // below fails for that reason.
    plugin->FinishCaching();
    Request();
    Run(0.1);
    auto* screen = sim::SimulatedAdScreen::Showing(engine);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Settings().network, "Tencent");
    screen->Watch();
    ASSERT_TRUE(screen->Close());
    Run(0.1);
    EXPECT_THAT(ecpms, ElementsAre(plugin->adEcpm));
    Request();  // used up: the plug-in is caching the next one
    Run(0.1);
    EXPECT_EQ(failures, 1);
    EXPECT_THAT(Toasts(), Contains("广告播放失败，稍后请重试"));
}

TEST_F(TencentAdTest, SkippingThePluginsVideoEarnsNothing) {
    plugin->FinishCaching();
    Request();
    Run(0.1);
    // The screen is skipped without Watch, so the viewing is incomplete and brings up the same
    // alert as answer code 4.
    ASSERT_TRUE(sim::SimulatedAdScreen::Showing(engine)->Skip());
    Run(0.1);
    EXPECT_THAT(ecpms, IsEmpty());
    EXPECT_THAT(Alerts(), Contains("广告播放完整后才能获取奖励"));
}

TEST_F(TencentAdTest, ShowingBeforeTheStartOrWithoutNetworkDoesNothing) {
    tencent->isInit = false;
    Request();
    EXPECT_FALSE(tencent->OnAdCompleteEvent);
    // The flag goes back up before the network goes down, so the second refusal can only come from
    // the network.
    tencent->isInit = true;
    plugin->SetNetworkUp(false);
    Run(0.1);
    Request();
    EXPECT_FALSE(tencent->OnAdCompleteEvent);
    EXPECT_THAT(Toasts(), Contains("当前无法连接网络"));
    EXPECT_THAT(plugin->CallsTo("showTencentRewardAd"), IsEmpty());
}

}  // namespace
}  // namespace pemmora
