// The seven backend messages against the real reward backend on loopback (SQLite in a temp
// folder), driven through the transport as the game drives them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/server.h"
#include "services/tool/prefs_manager.h"
#include "services/web/ad_config.h"
#include "support/event_recorder.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

using ::testing::ElementsAre;
using testing::EventRecorder;
using ::testing::HasSubstr;

constexpr const char* kAccount = "13800138000";
constexpr const char* kName = "张三";

server::ServerConfig BackendRules() {
    server::ServerConfig config;
    config.threads = 4;
    config.dbConnections = 2;
    config.accessLog = false;
    config.sysAdvSwitch = "0";
    config.sysLogSwitch = "0";
    // The upper bound of 1000 is why the refusal test's report of 5000 fails, and the zero
    // interval lets a test send one report straight after another.
    config.ecpm = {.pointsPerEcpm = 0.5,
                   .minEcpm = 0,
                   .maxEcpm = 1000,
                   .dailyPointCap = 100000,
                   .minIntervalSeconds = 0,
                   .dayStartUtcOffsetMinutes = 480};
    config.pointsPerYuan = 100;
    return config;
}

class BackendExchangeTest : public testing::ServiceFixture {
  protected:
    void SetUp() override {
        // The server starts before the services because its port, which their backend URL needs,
        // is known only once it runs. After a fatal failure in SetUp gtest skips the test body.
        auto started = server::Server::Start(
            {.database = "sqlite:" + (backendDir.Path() / "backend.db").string(), .config = BackendRules()});
        ASSERT_TRUE(started.ok()) << started.error();
        backend = std::move(*started);
        StartWithBackend("http://127.0.0.1:" + std::to_string(backend->Port()));
    }

    // The switch answer turns the on-screen log on (the backend sends "0").
    void Switches() {
        web->RequestSwitchAdLog();
        SettleChannels();
        ASSERT_TRUE(PlayerInfo::IsOpenLog);
    }
    void LogIn() {
        // One settle covers two exchanges, as the balance request follows the login's answer by
        // itself. The count of exactly 1 makes this a helper for the first login of a test; later
        // ones call RequestLogin directly.
        web->RequestLogin();
        SettleChannels();
        ASSERT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 1);
    }
    void Earn(int ecpm) {
        web->SendAdEcpm(AdConfig::CSJ_APP_ID, 13, ecpm);
        SettleChannels();
    }
    std::vector<std::string> Lines() const { return services->Log()->Lines(); }
    // The JSON of the last log line that starts with `head`.
    nlohmann::json Last(const std::string& head) const {
        // Searches from the end, so a message sent several times yields its newest line. With
        // exceptions off, text that is not JSON gives a discarded value, and a missing line gives
        // JSON null; neither is an object, which a caller can test for.
        auto lines = Lines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->starts_with(head)) return nlohmann::json::parse(it->substr(head.size()), nullptr, false);
        return nullptr;
    }

    // Members die in reverse order, so the server is gone before the folder object that holds its
    // database.
    testing::TempDir backendDir;
    std::unique_ptr<server::Server> backend;
    EventRecorder events;
};

TEST_F(BackendExchangeTest, LoginThenBalanceCompletesTheLogin) {
    Switches();
    EXPECT_TRUE(PlayerInfo::IsOpenAd);
    LogIn();
    EXPECT_THAT(events.seen, ElementsAre(EventKey::SWITCH_AD_LOG_SUCCESS, EventKey::LOGIN_SUCCESS,
                                         EventKey::UPDATE_PTS_BLAS));
    EXPECT_TRUE(web->HasSession());

    // Lines returns a copy, so it is kept in a local for the iterator to point into. The raw text
    // is matched, not parsed, which pins the exact fields and their order.
    auto lines = Lines();
    auto sent =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("发送->登录消息:"); });
    ASSERT_NE(sent, lines.end());
    EXPECT_THAT(sent->substr(std::string("发送->登录消息:").size()),
                ::testing::MatchesRegex(R"(\{"deviceId":"[0-9a-f]{32}","fromInviteCode":""\})"));
    auto received = Last("收到->登录消息:");
    int userId = received["data"]["userId"];
    EXPECT_GT(userId, 0);
    // The on-screen log masks the token, and no line may hold 64 hex digits in a row, the form of
    // the installation secret. The 32 digits of the device id are too short to trip this check.
    EXPECT_EQ(received["data"]["token"], "******");
    for (auto& line : Lines()) EXPECT_THAT(line, ::testing::Not(::testing::ContainsRegex("[0-9a-f]{64}")));
    EXPECT_EQ(Last("发送->彩钻余额消息:"), (nlohmann::json{{"userId", userId}}));
    // Filled in by the login, although no withdrawal has been asked for yet.
    EXPECT_EQ(web->handleTakeMoney.record.userId, userId);
    EXPECT_EQ(PlayerInfo::Points, 0);
    EXPECT_EQ(PlayerInfo::Money, 0);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(Toasts().empty());

    // The switch exchange itself happened before the log was on, so the login heads the log.
    EXPECT_THAT(services->Log()->stringBuilder, ::testing::StartsWith("\n[1]:发送->登录消息:{"));
}

TEST_F(BackendExchangeTest, AnEcpmReportCreditsPointsAndTellsTheGain) {
    LogIn();
    Earn(25);
    // 25 × 0.5 = 12.5 points, which the alert shows with two decimals. UPDATE_PTS_BLAS stands at 2
    // because the login raised it once and the report again.
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 12.5f);
    EXPECT_THAT(Alerts(), ElementsAre("获得 12.50 彩钻"));
    EXPECT_EQ(events.Count(EventKey::UPDATE_PTS_BLAS), 2);

    Earn(0);  // no gain: the screens refresh, nobody is told
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 12.5f);
    EXPECT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(events.Count(EventKey::UPDATE_PTS_BLAS), 3);
}

TEST_F(BackendExchangeTest, AnExchangeRefreshesBothBalances) {
    LogIn();
    Earn(25);
    web->RequestExchangePoint(10);
    SettleChannels();
    // 12.5 − 10 = 2.5 points are left and 10 / 100 = 0.1 money is gained. LOGIN_SUCCESS reaches 2
    // without a second login request, so its listeners must expect it after an exchange as well.
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 2.5f);
    EXPECT_FLOAT_EQ(PlayerInfo::Money, 0.1f);
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 2);
}

TEST_F(BackendExchangeTest, SavingThePayeeWithdrawsTheWholeBalance) {
    Switches();
    LogIn();
    Earn(200);
    web->RequestExchangePoint(100);
    SettleChannels();
    ASSERT_FLOAT_EQ(PlayerInfo::Money, 1.0f);

    // No withdrawal is requested here: saving the payee sets it off, for the whole balance of 1.0.
    // Neither the exchange nor the save raises an alert of its own, so the list holds just the
    // gain and the payout.
    web->RequestSaveAlipay(kAccount, kName);
    SettleChannels();
    EXPECT_EQ(PlayerInfo::aliPayAccount, kAccount);
    EXPECT_EQ(PlayerInfo::aliPayName, kName);
    EXPECT_EQ(events.Count(EventKey::UPDATE_ALIPAY), 1);
    EXPECT_EQ(Last("发送->提现消息:")["money"], 1.0);
    EXPECT_THAT(Alerts(), ElementsAre("获得 100.00 彩钻", "提现成功，请查收"));
    EXPECT_FLOAT_EQ(PlayerInfo::Money, 0);
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 0);
    // The balance after the withdrawal still names the saved payee.
    EXPECT_EQ(Last("收到->彩钻余额消息:")["data"]["alipayAccount"], kAccount);
}

TEST_F(BackendExchangeTest, TheInstallationSecretKeepsLaterLoginsAbleToWithdraw) {
    // Chosen and kept before the first login goes out, so losing its answer cannot lose it.
    web->RequestLogin();
    const std::string secret = PrefsManager::GetString(WebControl::kInstallationSecretKey, "");
    EXPECT_THAT(secret, ::testing::MatchesRegex("[0-9a-f]{64}"));
    SettleChannels();
    ASSERT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 1);
    EXPECT_EQ(PrefsManager::GetString(WebControl::kInstallationSecretKey, ""), secret)
        << "the backend took it";
    for (auto& line : Lines()) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(secret)));

    // A later start logs in again with it: the payee can still be changed.
    web->RequestLogin();
    SettleChannels();
    // The second login reuses the stored value; with a different one the payee could no longer be
    // changed, as the next step shows.
    EXPECT_EQ(PrefsManager::GetString(WebControl::kInstallationSecretKey, ""), secret);
    web->RequestSaveAlipay(kAccount, kName);
    SettleChannels();
    EXPECT_EQ(PlayerInfo::aliPayAccount, kAccount);

    // Without it (the data was wiped, or another device copied the id) it cannot.
    PrefsManager::SetString(WebControl::kInstallationSecretKey, "");
    web->RequestLogin();
    SettleChannels();
    ForgetNotices();
    web->RequestSaveAlipay("13900139000", kName);
    SettleChannels();
    EXPECT_THAT(Alerts(), ElementsAre(::testing::HasSubstr("为保护账户安全")));

    // A damaged one, which no header can carry, is replaced: the game still logs in.
    PrefsManager::SetString(WebControl::kInstallationSecretKey, "damaged\nsecret");
    const int logins = events.Count(EventKey::LOGIN_SUCCESS);
    web->RequestLogin();
    SettleChannels();
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), logins + 1);
    EXPECT_THAT(PrefsManager::GetString(WebControl::kInstallationSecretKey, ""),
                ::testing::MatchesRegex("[0-9a-f]{64}"));
}

TEST_F(BackendExchangeTest, RefusalsShowTheBackendsMessageAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(WebControl&)> request;
        const char* receiveHead;
        const char* expectedMsg;  // nullptr: whatever the backend said
    };
    // The requests start from 5 points and 0.05 money: 1000 exceeds the points, 5000 exceeds
    // maxEcpm, 1380013 has only 7 digits, and 12800138000 has the right length but a refused
    // prefix. The withdrawal asks for exactly the balance, so the missing payee is what stops it.
    const Case cases[] = {
        {"exchange beyond the points", [](WebControl& w) { w.RequestExchangePoint(1000); },
         "收到->兑换消息:", nullptr},
        {"exchange of nothing", [](WebControl& w) { w.RequestExchangePoint(0); }, "收到->兑换消息:", nullptr},
        {"eCPM out of range", [](WebControl& w) { w.SendAdEcpm(AdConfig::CSJ_APP_ID, 13, 5000); },
         "收到->广告Ecpm消息:", nullptr},
        {"payee too short", [](WebControl& w) { w.RequestSaveAlipay("1380013", kName); },
         "收到->保存账号消息:", "收款账号长度不够"},
        {"payee without name", [](WebControl& w) { w.RequestSaveAlipay(kAccount, ""); },
         "收到->保存账号消息:", "真实姓名不能为空"},
        {"payee not a mobile number", [](WebControl& w) { w.RequestSaveAlipay("12800138000", kName); },
         "收到->保存账号消息:", "收款账号不合法"},
        {"withdrawal without payee", [](WebControl& w) { w.RequestTakeMoney(0.05f); },
         "收到->提现消息:", nullptr},
    };
    Switches();
    LogIn();
    // 20 × 0.5 = 10 points, of which 5 are exchanged for 0.05, leaving 5.
    Earn(20);
    web->RequestExchangePoint(5);
    SettleChannels();
    ASSERT_FLOAT_EQ(PlayerInfo::Points, 5.0f);
    ASSERT_FLOAT_EQ(PlayerInfo::Money, 0.05f);

    for (auto& c : cases) {
        ForgetNotices();
        c.request(*web);
        SettleChannels();
        auto answer = Last(c.receiveHead);
        ASSERT_TRUE(answer.is_object()) << c.what;
        EXPECT_NE(answer["code"], 0) << c.what;
        // The alert must repeat the backend's text word for word, so cases without an expectedMsg
        // are still checked against the logged answer.
        EXPECT_THAT(Alerts(), ElementsAre(answer["msg"].get<std::string>())) << c.what;
        if (c.expectedMsg) {
            EXPECT_EQ(answer["msg"], c.expectedMsg) << c.what;
        }
        EXPECT_FLOAT_EQ(PlayerInfo::Points, 5.0f) << c.what;
        EXPECT_FLOAT_EQ(PlayerInfo::Money, 0.05f) << c.what;
        EXPECT_EQ(PlayerInfo::aliPayAccount, "") << c.what;
    }
}

TEST_F(BackendExchangeTest, RequestsBeforeLoginAreRefusedForWantOfASession) {
    web->RequestPointMoney();
    SettleChannels();
    EXPECT_THAT(Alerts(), ElementsAre("登录已失效，请重新登录"));
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 0);
}

TEST_F(BackendExchangeTest, ASecondPostWhileOneRunsIsDroppedButAGetProceeds) {
    Switches();
    // Posts and Gets have a channel each. The login takes the Post channel, so the exchange gets a
    // toast and is dropped, while the switch request goes out on the free Get channel.
    web->RequestLogin();
    web->RequestExchangePoint(10);
    web->RequestSwitchAdLog();
    EXPECT_THAT(Toasts(), ElementsAre("响应加载中，请等待"));
    EXPECT_EQ(web->webGetState, WebState::Requesting);
    SettleChannels();
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 1);
    EXPECT_EQ(events.Count(EventKey::SWITCH_AD_LOG_SUCCESS), 2);
    // The refused request left its values in its record, but nothing was sent or received.
    EXPECT_EQ(web->handleExcPoint.record.point, 10);
    for (auto& line : Lines()) EXPECT_THAT(line, ::testing::Not(HasSubstr("收到->兑换消息")));
}

TEST_F(BackendExchangeTest, ThePluginsLoginSdkDrivesTheBoot) {
    // The plugin answers two frames late, so the boot has to wait for it. UCInit leads to the
    // switch request and UCLogin to the login.
    plugin->answerDelayFrames = 2;
    services->Platform()->UCInit();
    ASSERT_TRUE(
        testing::StepUntil(engine, [&] { return events.Count(EventKey::SWITCH_AD_LOG_SUCCESS) == 1; }));
    EXPECT_TRUE(PlayerInfo::IsOpenAd);

    plugin->failLogin = true;
    services->Platform()->UCLogin();
    // A failed plugin login has no event to wait for, so the engine runs on for a while before the
    // test checks that no login came of it.
    engine.Advance(0.5);
    EXPECT_EQ(web->webPosState, WebState::InIdle);
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 0);

    plugin->failLogin = false;
    services->Platform()->UCLogin();
    ASSERT_TRUE(testing::StepUntil(engine, [&] { return events.Count(EventKey::LOGIN_SUCCESS) == 1; }));
}

TEST(EmbeddedBackendTest, TheDesktopDefaultServesTheWholeLoginOnLoopback) {
    testing::TempDir dir;
    engine::Engine engine{{.clock = engine::ClockMode::FAST}};
    // An environment lookup that answers null for any name leaves StartServices with its defaults,
    // and those include the embedded backend.
    auto services = StartServices(
        engine, {.dataDir = dir.Path(), .environment = [](const char*) -> const char* { return nullptr; }});
    ASSERT_TRUE(services.ok()) << services.error();
    EXPECT_TRUE((*services)->EmbeddedBackend());
    EXPECT_THAT((*services)->BackendUrl(), ::testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+"));
    EXPECT_EQ(PlatformControl::CurrentPlatformType(), PlatformType::EDITOR);

    EventRecorder events;
    bool up = false;
    (*services)->Platform()->RegisterNetworkChange([&up](bool connected) { up = connected; });
    // Waits for the network to be reported up, as a request made while it is down is dropped with
    // a toast.
    ASSERT_TRUE(testing::StepUntil(engine, [&] { return up; }));
    (*services)->Web()->RequestSwitchAdLog();
    (*services)->Web()->RequestLogin();
    ASSERT_TRUE(testing::StepUntil(engine, [&] { return events.Count(EventKey::LOGIN_SUCCESS) == 1; }));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "backend.db"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.db"));
    // Ends the services while up and events, which are declared later and would die first, still
    // exist.
    services->reset();
    EventManager::Clear();
}

}  // namespace
}  // namespace pemmora
