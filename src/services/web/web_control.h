#pragma once
// The single gateway to the reward backend: one POST and one GET channel, each with a busy
// flag (a request on a busy channel is refused with a toast, never queued), the seven
// message handlers, and the session token from the last login.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/fwd.h"
#include "engine/io/http_client.h"
#include "engine/object.h"
#include "engine/singleton.h"
#include "services/web/ad_ecpm/handle_ad_ecpm.h"
#include "services/web/exc_point/handle_exc_point.h"
#include "services/web/login/handle_login.h"
#include "services/web/point_money/handle_point_money.h"
#include "services/web/save_alipay/hand_save_alipay.h"
#include "services/web/switch_ad/handle_switch_ad.h"
#include "services/web/take_money/handle_take_money.h"
#include "services/web/web_state.h"

namespace pemmora {

class WebControl : public engine::Component {
  public:
    using AnswerCallback = std::function<void(const std::string&)>;

    WebControl();
    ~WebControl() override;

    static inline engine::Singleton<WebControl> Instance;

    WebState webPosState = WebState::InIdle;
    WebState webGetState = WebState::InIdle;
    // Exchanges ended on each channel: answered (whatever the answer) or failed.
    int postExchangesEnded = 0;
    int getExchangesEnded = 0;
    HandleLogin handleLogin;
    HandleSwitchAd handleSwitchAd;
    HandlePointMoney handlePointMoney;
    HandleAdEcpm handleAdEcpm;
    HandleExcPoint handleExcPoint;
    HandSaveAlipay handSaveAlipay;
    HandleTakeMoney handleTakeMoney;
    int postTimeOutSeconds = 10;  // both channels: a request never waits for ever
    // Answers beyond this are not read on: the exchange fails like any other failed transfer.
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;
    // The key-value store key of the installation secret (chosen here before the first login,
    // or the one the backend hands out).
    static constexpr const char* kInstallationSecretKey = "installationSecret";
    // Whether eCPM reports carry the ad network's signed reward receipt (and the networks are
    // told whom each reward is for).
    bool adReceipts = false;

    void Awake() override;
    void Update() override;  // advances the HTTP transfers; completions run here
    void OnDestroy() override;

    void RequestLogin();
    void RequestSwitchAdLog();
    void RequestPointMoney();
    // `adReceipt` goes along as the report's "adReceipt" member when receipts are on.
    void SendAdEcpm(const std::string& appId, int transId, int ecpm, const std::string& adReceipt = "");
    // The user id of the last login (0 before any).
    int UserId() const { return handleAdEcpm.record.userId; }
    void RequestExchangePoint(int point);
    void RequestSaveAlipay(const std::string& alipayAccount, const std::string& alipayName);
    void RequestTakeMoney(float money);

    void ReceiveLogin(const std::string& res);
    void ReceiveSwitchAdLog(const std::string& res) { handleSwitchAd.Receive(res); }
    void ReceivePointMoney(const std::string& res) { handlePointMoney.Receive(res); }
    void ReceiveAdEcpm(const std::string& res) { handleAdEcpm.Receive(res); }
    void ReceiveExchangePoint(const std::string& res) { handleExcPoint.Receive(res); }
    void ReceiveSaveAlipay(const std::string& res) { handSaveAlipay.Receive(res); }
    void ReceiveTakeMoney(const std::string& res) { handleTakeMoney.Receive(res); }

    void WebRequestPost(const std::string& url, const std::string& postData, AnswerCallback callback);
    // The same, with headers of our own besides the content type.
    void WebRequestPost(const std::string& url, const std::string& postData, AnswerCallback callback,
                        std::vector<std::pair<std::string, std::string>> headers);
    void WebRequestGet(const std::string& url, AnswerCallback callback);

    bool HasSession() const { return !sessionToken.empty(); }
    // Drops every transfer and connection (the services are shutting down); later
    // requests go nowhere.
    void Disconnect();

  private:
    struct Channel {
        WebState* state;
        int* ended;
        const char* emptyToast;
        const char* failToast;
    };
    void StartExchange(engine::HttpRequest request, Channel channel, AnswerCallback callback);
    engine::Routine Exchange(engine::HttpRequest request, Channel channel, AnswerCallback callback);

    std::unique_ptr<engine::HttpClient> http;
    std::string sessionToken;  // sent as "Authorization: Bearer <token>"; never logged
};

}  // namespace pemmora
