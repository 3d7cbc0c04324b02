// How the transport and the handlers take failures: a stalled answer, error statuses,
// empty and broken bodies, a network that is down, and odd but well-formed answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "services/web/ad_config.h"
#include "support/event_recorder.h"
#include "support/fake_backend.h"
#include "support/service_test_support.h"

namespace pemmora {
namespace {

using ::testing::ElementsAre;
using Reply = testing::FakeBackend::Reply;

constexpr const char* kLoginOk = R"({"msg":"","code":0,"data":{"userId":41,"token":"t0k3n"}})";
constexpr const char* kBalanceOk =
    R"({"msg":"","code":0,"data":{"userId":41,"money":2.5,"currentPoint":30,"alipayAccount":"","alipayName":""}})";

class TransportFailureTest : public testing::ServiceFixture {
  protected:
    void SetUp() override { StartWithBackend(backend.Url()); }

    // Searches the engine's own log, not the on-screen log that services->Log() keeps.
    bool LogHas(const std::string& text) const {
        for (auto& line : engine::RecentLogLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testing::FakeBackend backend;
    testing::EventRecorder events;
};

struct FailureCase {
    const char* what;
    Reply reply;
    const char* postToast;
    const char* getToast;
};

TEST_F(TransportFailureTest, FailedOrEmptyAnswersNeverReachTheHandler) {
    // The 500 reply carries well-formed JSON with userId 1, so a handler that saw it could leave
    // traces in the events and the record checked below. The oversized reply is valid JSON too:
    // kMaxAnswerBytes of x plus the text around them puts it just past the limit.
    const FailureCase cases[] = {
        {"HTTP 500 with a JSON body",
         {500, R"({"code":0,"msg":"","data":{"userId":1}})"},
         "Post数据请求失败，再试一次",
         "Get数据请求失败，再试一次"},
        {"HTTP 404", {404, "{}"}, "Post数据请求失败，再试一次", "Get数据请求失败，再试一次"},
        {"empty body", {200, ""}, "Post数据请求为空，再试一次", "Get数据请求为空，再试一次"},
        {"an answer past the size limit",
         {200, R"({"code":0,"msg":")" + std::string(WebControl::kMaxAnswerBytes, 'x') + R"("})"},
         "Post数据请求失败，再试一次",
         "Get数据请求失败，再试一次"},
    };
    for (auto& c : cases) {
        backend.AnswerAll(c.reply);
        ForgetNotices();
        web->RequestLogin();
        web->RequestSwitchAdLog();
        SettleChannels();
        // The Post and the Get run at once and may fail in either order.
        EXPECT_THAT(Toasts(), ::testing::UnorderedElementsAre(c.postToast, c.getToast)) << c.what;
        EXPECT_TRUE(Alerts().empty()) << c.what;
        EXPECT_TRUE(events.seen.empty()) << c.what;
        EXPECT_EQ(web->handlePointMoney.record.userId, 0) << c.what;
    }
}

TEST_F(TransportFailureTest, AStalledRequestTimesOutAndFreesTheChannel) {
    web->postTimeOutSeconds = 1;
    // Answers far beyond the time-out, so no busy machine sees them in time.
    backend.AnswerAll({200, kLoginOk, std::chrono::seconds(60)});
    web->RequestLogin();
    web->RequestSwitchAdLog();
    EXPECT_EQ(web->webPosState, WebState::Requesting);
    EXPECT_EQ(web->webGetState, WebState::Requesting);
    SettleChannels(10);
    EXPECT_THAT(Toasts(),
                ::testing::UnorderedElementsAre("Post数据请求失败，再试一次", "Get数据请求失败，再试一次"));
    EXPECT_TRUE(LogHas("Post数据请求失败，再试一次: "));
    EXPECT_TRUE(LogHas("Get数据请求失败，再试一次: "));
    EXPECT_EQ(web->webGetState, WebState::InIdle);
    EXPECT_FALSE(web->HasSession());

    // A login brings a second request for the balance, so the reply is chosen by path. The success
    // shows that the timed-out Post no longer blocks its channel.
    backend.Answer([](const std::string& path) {
        return Reply{200, path.ends_with("createAccount") ? kLoginOk : kBalanceOk};
    });
    web->RequestLogin();
    SettleChannels();
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 1);
}

TEST_F(TransportFailureTest, NoConnectionAtAllIsAFailedRequest) {
    // Port 1 on loopback is expected to have no listener. The address changes after the services
    // have started, so the transport has to read it when it sends.
    AdConfig::IP_ADDRESS = "http://127.0.0.1:1";
    web->RequestSwitchAdLog();
    SettleChannels();
    EXPECT_THAT(Toasts(), ElementsAre("Get数据请求失败，再试一次"));
    EXPECT_EQ(events.Count(EventKey::SWITCH_AD_LOG_SUCCESS), 0);
}

TEST_F(TransportFailureTest, ADownNetworkSendsNothing) {
    plugin->SetNetworkUp(false);
    // One frame lets the services take note of the change; notices it may raise are then dropped,
    // so that just the two requests' toasts remain.
    engine.Frame();
    ForgetNotices();
    web->RequestLogin();
    // The channel is checked straight after the call: a request that is not sent must not leave it
    // in Requesting, or the next one would be turned away.
    EXPECT_EQ(web->webPosState, WebState::InIdle);
    web->RequestSwitchAdLog();
    EXPECT_EQ(web->webGetState, WebState::InIdle);
    engine.Advance(0.5);
    EXPECT_THAT(Toasts(), ElementsAre("当前无法连接网络", "当前无法连接网络"));
    EXPECT_EQ(backend.Requests(), 0);
}

struct MalformedCase {
    const char* what;
    std::function<void(WebControl&)> request;
    const char* nullToast;
    const char* malformedToast;
};

TEST_F(TransportFailureTest, EachHandlerHasItsOwnEmptyAndMalformedToasts) {
    const MalformedCase cases[] = {
        {"switches", [](WebControl& w) { w.RequestSwitchAdLog(); }, "广告切换失败，序列化结果为空",
         "广告切换失败，序列化结果错误"},
        {"login", [](WebControl& w) { w.RequestLogin(); }, "登录失败，序列化结果为空",
         "登录失败，序列化结果错误"},
        {"balance", [](WebControl& w) { w.RequestPointMoney(); }, "获取彩钻失败，序列化结果为空",
         "获取彩钻失败，序列化结果错误"},
        {"eCPM", [](WebControl& w) { w.SendAdEcpm("1", 13, 5); }, "广告Ecpm失败，序列化结果为空",
         "广告Ecpm失败，序列化结果错误"},
        {"exchange", [](WebControl& w) { w.RequestExchangePoint(10); }, "兑换失败，序列化结果为空",
         "兑换失败，序列化结果错误"},
        {"save payee", [](WebControl& w) { w.RequestSaveAlipay("13800138000", "张三"); },
         "保存账号失败，序列化结果为空", "保存账号失败，序列化结果错误"},
        {"withdrawal", [](WebControl& w) { w.RequestTakeMoney(1); }, "提现失败，序列化结果为空",
         "提现失败，序列化结果错误"},
    };
    for (auto& c : cases) {
        // The three bodies are JSON null, an object cut off after msg, and a whole object without
        // a code. Only the first counts as empty; the other two share the malformed toast.
        for (const char* body : {"null", "{\"code\":0,\"msg\":", "{\"msg\":\"fine\"}"}) {
            backend.AnswerAll({200, body});
            ForgetNotices();
            c.request(*web);
            SettleChannels();
            // Wrapped in a std::string because == on two char pointers would compare addresses,
            // not text.
            const char* expected = std::string(body) == "null" ? c.nullToast : c.malformedToast;
            EXPECT_THAT(Toasts(), ElementsAre(expected)) << c.what << " / " << body;
            EXPECT_TRUE(Alerts().empty()) << c.what << " / " << body;
        }
    }
    // The recorder is not cleared between rounds, so this covers all 7 × 3 = 21 answers.
    EXPECT_THAT(events.seen, ElementsAre(EventKey::SWITCH_AD_LOG_SUCCESS));  // only after the null answer
    EXPECT_EQ(PlayerInfo::Points, 0);
}

TEST_F(TransportFailureTest, AcceptedAnswersWithoutTheirDataAreMalformed) {
    // Well-formed and accepted, yet without data. Each request settles before the next starts,
    // which keeps the toasts in sending order.
    backend.AnswerAll({200, R"({"code":0,"msg":""})"});
    web->RequestPointMoney();
    SettleChannels();
    web->SendAdEcpm("1", 13, 5);
    SettleChannels();
    web->RequestSwitchAdLog();
    SettleChannels();
    EXPECT_THAT(Toasts(), ElementsAre("获取彩钻失败，序列化结果错误", "广告Ecpm失败，序列化结果错误",
                                      "广告切换失败，序列化结果错误"));
    // Unlike the null answer in the test above, a malformed one does not announce the switches.
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(TransportFailureTest, SwitchAnswersSetTheFlagsAndAlwaysAnnounce) {
    // Only the exact text "0" switches a flag on: "1" and "00" both leave it off. In the third
    // case both values are "0", but the code of 1 keeps the flags off and its msg becomes the
    // alert.
    struct Case {
        const char* body;
        bool ad, log;
        const char* alert;
    } cases[] = {
        {R"({"code":0,"data":{"sysAdvSwitch":"0","sysLogSwitch":"1"}})", true, false, nullptr},
        {R"({"code":0,"data":{"sysAdvSwitch":"00","sysLogSwitch":"0"}})", false, true, nullptr},
        {R"({"code":1,"msg":"维护中","data":{"sysAdvSwitch":"0","sysLogSwitch":"0"}})", false, false,
         "维护中"},
    };
    int announced = 0;
    for (auto& c : cases) {
        // Both flags start off, so a true one must come from this answer and not from the case
        // before.
        PlayerInfo::IsOpenAd = PlayerInfo::IsOpenLog = false;
        ForgetNotices();
        backend.AnswerAll({200, c.body});
        web->RequestSwitchAdLog();
        SettleChannels();
        EXPECT_EQ(PlayerInfo::IsOpenAd, c.ad) << c.body;
        EXPECT_EQ(PlayerInfo::IsOpenLog, c.log) << c.body;
        EXPECT_EQ(events.Count(EventKey::SWITCH_AD_LOG_SUCCESS), ++announced) << c.body;
        EXPECT_EQ(Alerts(), c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{})
            << c.body;
        // The log canvas follows the switch.
        EXPECT_EQ(services->Log()->objLogoCanvas->activeSelf(), c.log) << c.body;
    }
}

TEST_F(TransportFailureTest, TheLoginsUserIdAndTokenReachEveryLaterRequest) {
    backend.Answer([](const std::string& path) {
        if (path.ends_with("createAccount"))
            return Reply{200, R"({"code":1,"msg":"新设备","data":{"userId":41,"token":"t0k3n"}})"};
        return Reply{200, kBalanceOk};
    });
    web->RequestLogin();
    SettleChannels();
    // A refusal with data still logs in, as the backend's word on the account is in the data.
    EXPECT_THAT(Alerts(), ElementsAre("新设备"));
    EXPECT_EQ(events.Count(EventKey::LOGIN_SUCCESS), 1);
    // The balance was the last request, so the token from the login's answer was already in use
    // for it.
    EXPECT_EQ(backend.LastAuthorization(), "Bearer t0k3n");
    // These three records belong to requests not yet made; the login fills in the id ahead of
    // time.
    EXPECT_EQ(web->handleAdEcpm.record.userId, 41);
    EXPECT_EQ(web->handSaveAlipay.record.userId, 41);
    EXPECT_EQ(web->handleExcPoint.record.userId, 41);
    EXPECT_FLOAT_EQ(PlayerInfo::Money, 2.5f);
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 30);

    // The same answer goes to any path, so a balance request, if one were made, would be counted
    // below.
    backend.AnswerAll({200, R"({"code":0,"msg":""})"});
    int before = backend.Requests();
    web->RequestLogin();
    SettleChannels();
    EXPECT_EQ(backend.Requests(), before + 1);  // a login without data asks for no balance
}

TEST_F(TransportFailureTest, ALowerEcpmTotalLowersThePointsSilently) {
    // The answer's total of 40 replaces the 50 held before. With selfPoint at 0 there is no gain
    // to tell, but the screens still get their update event.
    PlayerInfo::Points = 50;
    backend.AnswerAll({200, R"({"code":0,"data":{"userId":1,"selfPoint":0,"totalPoint":40}})"});
    web->SendAdEcpm("1", 13, 1);
    SettleChannels();
    EXPECT_FLOAT_EQ(PlayerInfo::Points, 40);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(events.Count(EventKey::UPDATE_PTS_BLAS), 1);
}

}  // namespace
}  // namespace pemmora
