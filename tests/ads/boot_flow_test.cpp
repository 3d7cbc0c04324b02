// The boot scene against the embedded backend on loopback: switches, ads, start, login.
#include <fstream>

#include <nlohmann/json.hpp>

#include "ad_test_support.h"
#include "engine/script_runner.h"
#include "support/fake_backend.h"

namespace pemmora {
namespace {

using testing::AdFixture;
using ::testing::Contains;

// Drives the boot scene from launch to the fade into the game and reads the outcome from the
// plugin's recorded calls, the alerts, the log and fadedTo. BootFlowTest uses the embedded
// backend, while BootAnswersTest points the services at a FakeBackend whose replies a test
// chooses. The order matters: Start creates the services and fills plugin and simulator, then a
// test arms its plugin failures, then Boot sets the requests going. A press comes after
// isGetSwitchAd, since an earlier one only alerts.
class BootFlowTest : public AdFixture {};

TEST_F(BootFlowTest, AndroidBootsLogsInAndFadesToTheGame) {
    Start();
    Boot();
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    EXPECT_EQ(Splash()->textVersion->text, "Version:1.2.3");
    EXPECT_EQ(plugin->CallsTo("initUC").size(), 1u);
    Splash()->TouchStartClick();
    ASSERT_TRUE(Until([&] { return !fadedTo.empty(); })) << ::testing::PrintToString(Alerts());
    EXPECT_EQ(fadedTo, "Game");
    EXPECT_EQ(plugin->CallsTo("loginUC").size(), 1u);
}

}  // namespace
}  // namespace pemmora
namespace pemmora {
namespace {

using ::testing::ElementsAre;
using testing::FakeBackend;
using ::testing::IsEmpty;

// The boot scene against a stand-in backend whose answers each test chooses.
class BootAnswersTest : public AdFixture {
  protected:
    // The handler reads adSwitch and loginRefusals anew for each request, so a test can set them
    // after this has run. A path that matches neither test gets the balance reply, with 3.5
    // points.
    void SetUp() override {
        backend.Answer([this](const std::string& path) -> FakeBackend::Reply {
            if (path == "/api/global/config/advSwitch")
                return {.body = R"({"code":0,"msg":"","data":{"sysAdvSwitch":")" + adSwitch +
                                R"(","sysLogSwitch":"0"}})"};
            // The count falls with each login request: from 1, the first asks 1 > 0 and is
            // refused, the next asks 0 > 0 and is accepted, and negative values go on accepting.
            if (path == "/api/app/user/base/createAccount")
                return {.body = loginRefusals-- > 0 ? R"({"code":1,"msg":"账号已冻结"})"
                                                    : R"({"code":0,"msg":"","data":{"userId":7}})"};
            return {.body = R"({"code":0,"msg":"","data":{"userId":7,"currentPoint":3.5,"money":0}})"};
        });
    }
    // Counts the calls that reached the login SDK, refused logins included: a refusal and then a
    // success make 2.
    int Logins() const { return static_cast<int>(plugin->CallsTo("loginUC").size()); }

    FakeBackend backend;
    // "0" leaves ads on and "1" turns them off, so the default boots with ads.
    std::string adSwitch = "0";
    int loginRefusals = 0;
};

TEST_F(BootAnswersTest, StartBeforeTheSwitchesOnlyAlerts) {
    Start("android-sim", backend.Url());
    plugin->failInit = true;  // the login SDK never gets ready, so no switches come
    Boot();
    Run(1);
    Splash()->TouchStartClick();
    Run(0.2);
    EXPECT_THAT(Alerts(), ElementsAre("获取Switch失败请重启App或检查网络"));
    EXPECT_EQ(Logins(), 0);
    EXPECT_EQ(backend.Requests(), 0);
}

TEST_F(BootAnswersTest, ARefusedLoginCanBeRetriedWithAnotherPress) {
    loginRefusals = 1;
    Start("android-sim", backend.Url());
    Boot();
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    Splash()->TouchStartClick();
    ASSERT_TRUE(Until([&] { return !Alerts().empty(); }));
    EXPECT_THAT(Alerts(), ElementsAre("账号已冻结"));
    EXPECT_TRUE(fadedTo.empty());
    Splash()->TouchStartClick();
    ASSERT_TRUE(Until([&] { return !fadedTo.empty(); }));
    EXPECT_EQ(Logins(), 2);
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 3.5f);
    EXPECT_THAT(LogLines(), ::testing::Contains("登录成功"));
}

TEST_F(BootAnswersTest, WithAdsSwitchedOffNoNetworkStarts) {
    adSwitch = "1";
    Start("android-sim", backend.Url());
    Boot();
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    // Gives a network that started by mistake time to show itself: a splash ad needs 0.5 s to
    // load.
    Run(1);
    EXPECT_FALSE(PlayerInfo::IsOpenAd);
    EXPECT_FALSE(simulator->State()["started"].get<bool>());
    EXPECT_THAT(plugin->CallsTo("initTencentAd"), IsEmpty());
    EXPECT_EQ(sim::SimulatedAdScreen::Showing(engine), nullptr);
}

TEST_F(BootAnswersTest, WithAdsOnBothNetworksStartAndTheLogIsNumberedFromOne) {
    Start("android-sim", backend.Url());
    Boot();
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    // Long enough for the splash ad to load (0.5 s) and too short for its 3 s countdown to end, so
    // its screen is still up below.
    Run(1);
    EXPECT_TRUE(simulator->State()["started"].get<bool>());
    ASSERT_EQ(plugin->CallsTo("initTencentAd").size(), 1u);
    EXPECT_EQ(testing::TextArg(plugin->CallsTo("initTencentAd")[0], 0),
              R"({"appId":")" + AdConfig::TENCENT_APP_ID + R"(","splashPosId":")" +
                  AdConfig::TENCENT_SPLASH_ID + R"(","rewardPosId":")" + AdConfig::TENCENT_REWARD_ID +
                  R"("})");
    ASSERT_NE(sim::SimulatedAdScreen::Showing(engine), nullptr);  // the primary network's splash
    auto* log = DebugControl::Instance.get();
    EXPECT_TRUE(log->objLogoCanvas->activeSelf());
    // rfind from position 0 can match only at the start, so this holds when the log's text begins
    // with entry 1.
    EXPECT_EQ(log->stringBuilder.rfind("\n[1]:", 0), 0u) << log->stringBuilder;
}

TEST_F(BootAnswersTest, TheSwitchesWaitForTheNetwork) {
    Start("android-sim", backend.Url());
    // Comes after Start, which sets plugin, and before Boot, whose scene needs the network.
    plugin->SetNetworkUp(false);
    Boot();
    Run(2);
    EXPECT_THAT(plugin->CallsTo("initUC"), IsEmpty());
    EXPECT_THAT(Alerts(), ElementsAre("当前无法连接网络，请检查网络设置是否正常"));
    plugin->SetNetworkUp(true);
    // The same scene goes on by itself once the network is back, without a second Boot.
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    EXPECT_EQ(plugin->CallsTo("initUC").size(), 1u);
}

TEST_F(BootAnswersTest, TheDesktopAsksTheBackendDirectly) {
    Start("desktop", backend.Url());
    Boot();
    ASSERT_TRUE(Until([&] { return Splash()->isGetSwitchAd; }));
    Splash()->TouchStartClick();
    ASSERT_TRUE(Until([&] { return !fadedTo.empty(); }));
    EXPECT_EQ(backend.Requests(), 3);                      // switches, login, balance
    EXPECT_EQ(AdCsjControl::Instance->AdReward, nullptr);  // no ad SDK on the desktop
}

// The fast clock would pass a script's wait in a few milliseconds; an answer on its way gets
// the wait's time in real time.
TEST_F(BootAnswersTest, AScriptsWaitGivesTheBackendRealTime) {
    backend.AnswerAll({.body = R"({"code":0,"msg":"","data":{"sysAdvSwitch":"1","sysLogSwitch":"1"}})",
                       .delay = std::chrono::milliseconds(100)});
    Start("android-sim", backend.Url());
    Boot();
    engine::ScriptRunner runner(engine);
    // The reply's 100 ms is well inside the 2 s of the command, so the switches must be there when
    // RunLine returns, with no further frames run by the test.
    auto status = runner.RunLine("wait 2");
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_TRUE(Splash()->isGetSwitchAd);
}

// A script's start comes whenever the script gets there: it waits for the switch answer (real
// time) and for the splash ad to end by itself, then taps the control, not the ad.
TEST_F(BootAnswersTest, TheStartCommandWaitsForTheSwitchesAndTheSplashAd) {
    Start("android-sim", backend.Url());
    Boot();
    engine::ScriptRunner runner(engine);
    RegisterServiceScriptCommands(runner, {.adsBusy = app::SimulatedDevice::AdsBusy(*services)});
    auto status = runner.RunLine("start");
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(fadedTo, "Game");
    EXPECT_THAT(Alerts(), IsEmpty());
    EXPECT_EQ(sim::SimulatedAdScreen::Showing(engine), nullptr);
    // Shows that the ad was on the screen at some time, so the empty screen above means it ended,
    // not that it never came.
    EXPECT_THAT(LogLines(), Contains("Splash OnAdDidShow"));
}

TEST_F(BootAnswersTest, WithoutASwitchAnswerTheStartCommandFailsInItsBound) {
    Start("android-sim", backend.Url());
    plugin->failInit = true;  // the switch request is never sent
    Boot();
    engine::ScriptRunner runner(engine);
    RegisterServiceScriptCommands(runner, {.answerLimit = std::chrono::milliseconds(200)});
    for (const char* command : {"wait-switches", "start"}) {
        auto status = runner.RunLine(command);
        ASSERT_FALSE(status.ok()) << command;
        EXPECT_THAT(status.error(), ::testing::HasSubstr("the switch request had no answer in 0.2 s"))
            << command;
    }
    // No alert and no login: the command gives up before it presses the control.
    EXPECT_THAT(Alerts(), IsEmpty());
    EXPECT_EQ(Logins(), 0);
}

// A switch request that failed is answered too: the start shows the player's alert.
TEST_F(BootAnswersTest, AfterAFailedSwitchRequestTheStartCommandShowsTheAlert) {
    // A body that isn't JSON makes the request fail but still counts as an answer, unlike
    // failInit, where nothing is sent.
    backend.AnswerAll({.body = "not an answer"});
    Start("android-sim", backend.Url());
    Boot();
    engine::ScriptRunner runner(engine);
    RegisterServiceScriptCommands(runner);
    auto status = runner.RunLine("start");
    // The command succeeds although the game isn't reached: the press itself was made.
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_THAT(Alerts(), ElementsAre("获取Switch失败请重启App或检查网络"));
    EXPECT_TRUE(fadedTo.empty());
}

}  // namespace
}  // namespace pemmora
