/*
 * Carries requests to the backend and hands the answers to the message handlers. A Request method
 * has its handler build the body, then StartExchange checks the channel and adds the shared
 * headers, and the Exchange routine sends and waits. Update polls the HTTP client, which lets the
 * completion fill in the response and the routine go on to the callback. A login answer sets the
 * token and user ids that later requests use, so login has to come first.
 */
#include "services/web/web_control.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/tool/cryptography_manager.h"
#include "services/tool/prefs_manager.h"
#include "services/web/ad_config.h"

namespace pemmora {

WebControl::WebControl() : http(std::make_unique<engine::HttpClient>()) {}

WebControl::~WebControl() = default;

void WebControl::Awake() {
    Instance = this;
    webPosState = webGetState = WebState::InIdle;
    engine().DontDestroyOnLoad(gameObject);
}

void WebControl::Update() {
    // No client is left after Disconnect; Exchange makes the same test.
    if (!http) return;
    http->Poll();
    if (!http->Idle()) engine().MarkWaitingOnWorld();
}

void WebControl::Disconnect() {
    http.reset();
}

void WebControl::OnDestroy() {
    // Awake lets the newest object take over Instance, so an older one destroyed later must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void WebControl::RequestLogin() {
    // The installation chooses its secret and keeps it before its first login goes out, so an
    // answer lost on the way (the network gone, the game closed) cannot take it along.
    std::string secret = PrefsManager::GetString(kInstallationSecretKey, "");
    if (!IsCredential(secret)) {  // none yet, or a damaged one that no header could carry
        if (auto chosen = CryptographyManager::Instance().RandomHex(32)) {
            secret = *chosen;
            PrefsManager::SetString(kInstallationSecretKey, secret);
        } else {
            engine::Log("installation secret: {}", chosen.error());
        }
    }
    std::vector<std::pair<std::string, std::string>> headers;
    // Without a secret the login still goes out, only lacking this header.
    if (!secret.empty()) headers.emplace_back("X-Installation-Secret", secret);
    WebRequestPost(
        AdConfig::Url_Sign_Login(), handleLogin.GetPostData(),
        [this](const std::string& res) { ReceiveLogin(res); }, std::move(headers));
}

void WebControl::RequestSwitchAdLog() {
    ShowLogoInfo("发送->广告-Log开关消息:Get");
    WebRequestGet(AdConfig::Url_Is_Open(), [this](const std::string& res) { ReceiveSwitchAdLog(res); });
}

void WebControl::RequestPointMoney() {
    WebRequestPost(AdConfig::Url_Get_PointMoney(), handlePointMoney.GetPostData(),
                   [this](const std::string& res) { ReceivePointMoney(res); });
}

void WebControl::SendAdEcpm(const std::string& appId, int transId, int ecpm, const std::string& adReceipt) {
    // With adReceipts off, the caller's receipt is replaced by an empty text.
    WebRequestPost(AdConfig::Url_Ad_Ecpm(),
                   handleAdEcpm.GetPostData(appId, transId, ecpm, adReceipts ? adReceipt : std::string()),
                   [this](const std::string& res) { ReceiveAdEcpm(res); });
}

void WebControl::RequestExchangePoint(int point) {
    WebRequestPost(AdConfig::Url_Change_Point(), handleExcPoint.GetPostData(point),
                   [this](const std::string& res) { ReceiveExchangePoint(res); });
}

void WebControl::RequestSaveAlipay(const std::string& alipayAccount, const std::string& alipayName) {
    WebRequestPost(AdConfig::Url_Save_Alipay(), handSaveAlipay.GetPostData(alipayAccount, alipayName),
                   [this](const std::string& res) { ReceiveSaveAlipay(res); });
}

void WebControl::RequestTakeMoney(float money) {
    WebRequestPost(AdConfig::Url_Take_Money(), handleTakeMoney.GetPostData(money),
                   [this](const std::string& res) { ReceiveTakeMoney(res); });
}

void WebControl::ReceiveLogin(const std::string& res) {
    auto record = handleLogin.Receive(res);
    // Without data the token, the stored secret and the user ids stay as they were.
    if (!record || !record->data) return;
    // An empty token or secret means none was usable, so the one already held is kept.
    if (!record->data->token.empty()) sessionToken = record->data->token;
    if (!record->data->installationSecret.empty())
        PrefsManager::SetString(kInstallationSecretKey, record->data->installationSecret);
    int userId = record->data->userId;
    // These five handlers put the user id in their request bodies and must all get it before the
    // next request is built.
    handlePointMoney.UserId(userId);
    handleAdEcpm.UserId(userId);
    handleExcPoint.UserId(userId);
    handSaveAlipay.UserId(userId);
    handleTakeMoney.UserId(userId);
    // Second half of the login: LOGIN_SUCCESS is sent only when this answer is accepted.
    RequestPointMoney();
}

void WebControl::WebRequestPost(const std::string& url, const std::string& postData,
                                AnswerCallback callback) {
    WebRequestPost(url, postData, std::move(callback), {});
}

void WebControl::WebRequestPost(const std::string& url, const std::string& postData, AnswerCallback callback,
                                std::vector<std::pair<std::string, std::string>> headers) {
    engine::HttpRequest request{
        .method = "POST", .url = url, .body = postData, .headers = std::move(headers)};
    // Added after the caller's headers, so it goes with each POST, including the login with its
    // own header.
    request.headers.emplace_back("Content-Type", "application/json");
    request.timeoutSeconds = postTimeOutSeconds;
    StartExchange(
        std::move(request),
        {&webPosState, &postExchangesEnded, "Post数据请求为空，再试一次", "Post数据请求失败，再试一次"},
        std::move(callback));
}

void WebControl::WebRequestGet(const std::string& url, AnswerCallback callback) {
    StartExchange(
        {.method = "GET", .url = url, .timeoutSeconds = postTimeOutSeconds},
        {&webGetState, &getExchangesEnded, "Get数据请求为空，再试一次", "Get数据请求失败，再试一次"},
        std::move(callback));
}

// Turns a request away while its channel is busy: the callback is dropped and the ended counter
// does not move. POST and GET have separate states, so one of each may run together. The token is
// read here, at the start, and left out before the first login has supplied one.
void WebControl::StartExchange(engine::HttpRequest request, Channel channel, AnswerCallback callback) {
    if (*channel.state != WebState::InIdle) {
        ShowShortToast("响应加载中，请等待");
        return;
    }
    if (!sessionToken.empty()) request.headers.emplace_back("Authorization", "Bearer " + sessionToken);
    request.maxAnswerBytes = kMaxAnswerBytes;
    StartRoutine(Exchange(std::move(request), channel, std::move(callback)));
}

// The parameters are taken by value because the routine is suspended during the transfer, when the
// caller's own variables are gone. The pointers in channel lead to members of this object.
engine::Routine WebControl::Exchange(engine::HttpRequest request, Channel channel, AnswerCallback callback) {
    auto* platform = PlatformControl::Instance.get();
    if (!http || !platform || !platform->IsNetConnectTips()) {
        // Nothing was sent, but the exchange counts as ended, so code watching the counter does
        // not wait in vain. The callback is not called and the state is still InIdle.
        ++*channel.ended;
        co_return;
    }
    *channel.state = WebState::Requesting;
    // Shared with the completion, which may outlive this routine if the object goes first.
    auto response = std::make_shared<engine::HttpResponse>();
    // The completion runs from Poll in Update and overwrites the whole response; the changed
    // result is what ends the wait below.
    http->Send(std::move(request), [response](const engine::HttpResponse& done) { *response = done; });
    // The wait captures a plain pointer: a shared_ptr captured by a WaitUntil predicate is
    // released twice with GCC 12 (use after free); `response` keeps the answer alive here.
    const engine::HttpResponse* answer = response.get();
    co_await engine::WaitUntil([answer] { return answer->result != engine::HttpResult::IN_PROGRESS; });
    // Cleared before the callback, so a handler may chain the next request on this channel.
    *channel.state = WebState::InIdle;
    // Raised before the callback, so a handler already sees its own exchange counted.
    ++*channel.ended;
    if (response->result != engine::HttpResult::SUCCESS) {
        // A failed transfer ends with a toast and a log line; the handler never hears of it.
        ShowShortToast(channel.failToast);
        engine::Log("{}: {}", channel.failToast, response->error);
    } else if (response->text.empty()) {
        ShowShortToast(channel.emptyToast);
    } else {
        // May start the next exchange: an accepted payee leads to a withdrawal, and that to a
        // balance request, three POSTs in turn on one channel.
        callback(response->text);
    }
}

}  // namespace pemmora
