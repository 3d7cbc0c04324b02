// The primary network's rewarded video and splash ad on the simulated SDK: loading, showing,
// the caller's callbacks and every failure the SDK can report.
#include "ad_test_support.h"
#include "ads/ad_expand.h"

namespace pemmora {
namespace {

using testing::AdFixture;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Ads on, the log on, the primary network started on the simulated SDK.
class RewardedAdTest : public AdFixture {
  protected:
    // No boot scene runs here, so the ad and log flags are set by hand instead of by the switches.
    // The frames after Init are needed because the SDK answers its start on a later frame. The
    // reward pointer is borrowed; AdCsjControl::Instance owns the object.
    void SetUp() override {
        Start();
        PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = true;
        AdCsjControl::Instance->Init();
        Run(0.1);
        reward = AdCsjControl::Instance->AdReward.get();
        ASSERT_TRUE(reward->isInit);
    }

    // Ready ends the loads at once, but their callbacks arrive on a later frame, so frames must
    // run before the state can change. It needs a load under way, which the start or the previous
    // video's close provides.
    void Cached() {
        simulator->Ready();
        Run(0.1);
        ASSERT_EQ(reward->adState, AdReward::AdState::CanShow);
    }

    // Shows the video with callbacks that count what they hear.
    void Show() {
        // Reads from the inside out: each setter gives back the ad for the next one. The callbacks
        // are set again for every viewing because a request that ends in a skip leaves them empty.
        AdExpand::SetAdSkip(AdExpand::SetAdFailed(
                                AdExpand::SetAdComplete(*reward,
                                                        [this](const mediation::RewardExtraInfo* info) {
                                                            completed.push_back(info ? info->GMEcpm : "none");
                                                        }),
                                [this] { ++failed; }),
                            [this] { ++skipped; });
        reward->Show();
        Run(0.1);
    }

    // The rewarded video's screen (not the splash ad's that the start shows).
    sim::SimulatedAdScreen* Screen() {
        auto* screen = sim::SimulatedAdScreen::Showing(engine);
        return screen && screen->Settings().kind == "激励视频" ? screen : nullptr;
    }

    AdReward* reward = nullptr;
    std::vector<std::string> completed;
    int failed = 0, skipped = 0;
};

TEST_F(RewardedAdTest, AWatchedVideoCompletesOnceAndTheNextOneLoads) {
    Cached();
    Show();
    ASSERT_NE(Screen(), nullptr);
    Screen()->Watch();
    Run(0.1);
    // The reward comes when the countdown ends, before the close, and carries the eCPM as the
    // SDK's text, not rounded to 12.
    EXPECT_THAT(completed, ElementsAre("12.5"));
    EXPECT_THAT(LogLines(),
                Contains("本次广告展示的ecpm:12.5;服务器验证的错误码:0;错误信息:;errorCode:0;errorMsg:;"));
    ASSERT_TRUE(Screen()->Close());
    Run(0.1);
    EXPECT_THAT(LogLines(), Contains("AdShow-RewardVideoAd close"));
    EXPECT_EQ(reward->adState, AdReward::AdState::Requesting);  // the next one, at once
    EXPECT_THAT(completed, ElementsAre("12.5"));
    EXPECT_EQ(failed + skipped, 0);
}

TEST_F(RewardedAdTest, SkipAndAnInvalidRewardEndThroughTheSkipCallback) {
    for (bool invalid : {false, true}) {
        SCOPED_TRACE(invalid ? "reward with valid = false" : "skipped");
        // The second round runs on the video that began to load when the first round ended, so the
        // counters must start afresh.
        completed.clear();
        skipped = 0;
        Cached();
        if (invalid) simulator->Fail(sim::AdStep::REWARD_INVALID);
        Show();
        if (invalid) {
            Screen()->Watch();
            Run(0.1);
            Screen()->Close();
        } else {
            ASSERT_TRUE(Screen()->Skip());
        }
        Run(0.2);
        EXPECT_TRUE(completed.empty());
        EXPECT_EQ(skipped, 1);
        EXPECT_FALSE(reward->OnAdCompleteEvent || reward->OnAdSkipEvent || reward->OnAdFailedEvent);
        EXPECT_THAT(LogLines(), Contains("Reward ad skip no rewarded"));
    }
}

TEST_F(RewardedAdTest, AShowErrorCallsTheFailureAndLogsIt) {
    Cached();
    simulator->Fail(sim::AdStep::SHOW);
    Show();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_THAT(LogLines(), Contains("AdShow-OnVideoShowError"));
}

TEST_F(RewardedAdTest, ALoadErrorIsToldOnThePressWhichLoadsAgain) {
    // The first load is under way; fail the next one.
    Cached();
    Show();
    // Armed while the video is up, so the load that begins after its close takes it.
    simulator->Fail(sim::AdStep::LOAD);
    Screen()->Watch();
    Run(0.1);
    Screen()->Close();
    Run(0.1);
    simulator->Ready();
    Run(0.1);
    EXPECT_EQ(reward->adState, AdReward::AdState::LoadError);
    EXPECT_THAT(LogLines(), Contains("AdReq-OnRewardLoadError: simulated load error"));
    Show();
    EXPECT_THAT(Toasts(), Contains("广告未加载完成"));
    // Loading takes 1 s and Show ran only 0.1 s of frames, so the load begun by the press is still
    // under way.
    EXPECT_EQ(reward->adState, AdReward::AdState::Requesting);
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(RewardedAdTest, TwoQuickPressesWhileCachingShowNothing) {
    // Halfway through the load the video is there but not cached.
    Run(simulator->rewardLoadSeconds * 0.75);
    ASSERT_NE(reward->rewardVideoAd, nullptr);
    ASSERT_EQ(reward->adState, AdReward::AdState::Requesting);
    Show();
    // With 0.1 s from SetUp, 0.75 s above and 0.1 s after the first press, this press comes at
    // about 0.95 s, still short of the 1 s load.
    Show();
    int notCached = 0;
    for (auto& line : LogLines()) notCached += line == "CSJM_Kiln 广告还未缓存成功";
    EXPECT_EQ(notCached, 2);
    EXPECT_EQ(Screen(), nullptr);
    // That toast belongs to a press after a failed load; a video still caching gets a log line
    // instead.
    EXPECT_THAT(Toasts(), Not(Contains("广告未加载完成")));
}

TEST_F(RewardedAdTest, ACallbackOnAnotherThreadSkipsItsGuardedPart) {
    Run(simulator->rewardLoadSeconds * 0.75);  // loaded; "cached" is the next callback
    simulator->Fail(sim::AdStep::OTHER_THREAD);
    simulator->Ready();
    Run(0.1);
    EXPECT_NE(reward->rewardVideoAd, nullptr);
    EXPECT_EQ(reward->adState, AdReward::AdState::Requesting);  // the state change was skipped
    EXPECT_THAT(LogLines(), Not(Contains("AdReq-OnRewardVideoCached")));
}

TEST_F(RewardedAdTest, APlayAgainViewingNeverCompletesTheRequestAgain) {
    simulator->offerPlayAgain = true;
    Cached();
    Show();
    Screen()->Watch();
    Run(0.2);
    // The log below has a play-again reward arriving, yet completed keeps its single entry.
    EXPECT_THAT(completed, ElementsAre("12.5"));
    EXPECT_EQ(AdCsjControl::MNextPlayAgainCount, 1);
    EXPECT_THAT(LogLines(), Contains("AdAgain-Callback --> 第 0 次再看 rewardPlayAgain show"));
    EXPECT_THAT(LogLines(), Contains(::testing::StartsWith("AdAgain - OnRewardArrived verify:True")));
}

TEST_F(RewardedAdTest, ShowingBeforeTheSdkStartedToastsOnly) {
    // SetUp has already initialised the controller's own ad, so one without an SDK must be made
    // here.
    AdReward fresh;
    fresh.Show();
    EXPECT_THAT(Toasts(), Contains("广告还未实例化"));
    EXPECT_THAT(LogLines(), Contains("CSJM_Kiln AdReward 广告还未实例化"));
}

// Has no SetUp, because tests choose a network or arm a failure after Start, which creates the
// simulator, and before Init, which begins the loading.
class SplashAdTest : public AdFixture {
  protected:
    void StartWith(AdSelect select) {
        Start();
        AdConfig::adSelect = select;
        PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = true;
        AdCsjControl::Instance->Init();
        // 0.5 + 0.2 = 0.7 s: a splash ad is loaded and on the screen, and the rewarded video is
        // past the halfway point of its 1 s load, where its object exists, but not yet cached.
        Run(simulator->splashLoadSeconds + 0.2);
    }
    void TearDown() override {
        // adSelect is static and outlives the fixture, so it must go back to CSJ for the next
        // test.
        AdConfig::adSelect = AdSelect::CSJ;
        AdFixture::TearDown();
    }
};

TEST_F(SplashAdTest, TheSelectedNetworkShowsItsSplashAndClosesIt) {
    StartWith(AdSelect::CSJ);
    auto* splash = AdCsjControl::Instance->AdSplash.get();
    auto* screen = sim::SimulatedAdScreen::Showing(engine);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Settings().kind, "开屏广告");
    EXPECT_THAT(LogLines(), Contains("CSJM_Kiln OnSplashRenderSuccess"));
    EXPECT_THAT(LogLines(),
                Contains(::testing::StartsWith("CSJM_Kiln AdSplash-GetShowEcpm,\nsdkName: pangle")));
    bool closed = false;
    // Only a call with null info sets closed: a splash ad ends without a reward to hand over.
    splash->OnAdCompleteEvent = [&closed](const mediation::RewardExtraInfo* info) {
        closed = info == nullptr;
    };
    screen->Watch();  // a splash goes by itself at the end
    Run(0.1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(splash->SplashAd, nullptr);
}

TEST_F(SplashAdTest, WithTheSecondNetworkSelectedOnlyTheRewardedVideoLoads) {
    StartWith(AdSelect::TENCENT);
    EXPECT_EQ(sim::SimulatedAdScreen::Showing(engine), nullptr);
    EXPECT_NE(AdCsjControl::Instance->AdReward->rewardVideoAd, nullptr);
}

TEST_F(SplashAdTest, LoadAndRenderFailuresAreLogged) {
    Start();
    PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = true;
    // One failure is armed while a splash ad and a video both load; the splash ad's load takes it,
    // as the log line shows.
    simulator->Fail(sim::AdStep::LOAD);
    AdCsjControl::Instance->Init();
    Run(1);
    EXPECT_THAT(LogLines(), Contains("OnSplashLoadFail:code40001:messagesimulated load error"));
    simulator->Fail(sim::AdStep::RENDER);
    // The armed LOAD failure is used up by now, so this load succeeds and gets as far as
    // rendering.
    AdCsjControl::Instance->AdSplash->LoadSplashAd();
    Run(1);
    EXPECT_THAT(LogLines(), Contains("CSJM_Kiln OnSplashRenderFailed"));
    EXPECT_EQ(sim::SimulatedAdScreen::Showing(engine), nullptr);
}

TEST_F(SplashAdTest, AFailedStartStillSetsUpBothControllers) {
    Start();
    PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = true;
    simulator->Fail(sim::AdStep::START);
    AdCsjControl::Instance->Init();
    Run(0.1);
    // The start callback reports success False, yet both controllers still count as initialised.
    EXPECT_TRUE(AdCsjControl::Instance->AdReward->isInit);
    EXPECT_TRUE(AdCsjControl::Instance->AdSplash->isInit);
    EXPECT_THAT(LogLines(),
                Contains("CSJM_Kiln sdk初始化结束：success: False, message: simulated start failure"));
}

}  // namespace
}  // namespace pemmora
