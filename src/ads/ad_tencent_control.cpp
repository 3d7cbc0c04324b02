/*
 * Drives the second ad network through the platform bridge, with JSON text passed in both
 * directions. Init sends the ids out, and each answer comes back through ReceiveTencentAdInfo,
 * which parses it and acts on its code. Reward and splash requests share one pair of callbacks, so
 * a new request replaces the callbacks of one still pending. Requests are let through only after
 * the INIT answer has set isInit.
 */
#include "ads/ad_tencent_control.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_text.h"
#include "engine/log.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/player_info.h"
#include "services/web/ad_config.h"
#include "services/web/message_handler.h"
#include "services/web/web_control.h"

namespace pemmora {

namespace {

using TencentAdCode = AdTencentControl::TencentAdCode;

// A missing key leaves `into` at its default and counts as success, but an explicit null fails
// because it is not an integer.
engine::Status ReadInt(const nlohmann::json& object, const char* key, int& into) {
    auto found = object.find(key);
    if (found == object.end()) return engine::Ok{};
    if (!found->is_number_integer()) return engine::Fail(fmt::format("\"{}\" is not an integer", key));
    auto value = found->get<std::int64_t>();
    // Large unsigned values are tested first, since the signed conversion can wrap:
    // 18446744073709551615 would turn into -1 and pass the range test below.
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<int>::max())
        return engine::Fail(fmt::format("\"{}\" is out of range", key));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return engine::Fail(fmt::format("\"{}\" is out of range", key));
    into = static_cast<int>(value);
    return engine::Ok{};
}

engine::Status ReadText(const nlohmann::json& object, const char* key, std::string& into) {
    auto found = object.find(key);
    // Unlike ReadInt, a null text is accepted and treated like a missing one.
    if (found == object.end() || found->is_null()) return engine::Ok{};
    if (!found->is_string()) return engine::Fail(fmt::format("\"{}\" is not a text", key));
    into = found->get<std::string>();
    return engine::Ok{};
}

}  // namespace

// Has three results: an error for unreadable input, an empty optional for a JSON null, and
// otherwise the record, with defaults for absent keys.
engine::Result<std::optional<AdTencentControl::TencentAdInfo>> ParseTencentAdInfo(const std::string& text) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail(parsed.error());
    const nlohmann::json& document = *parsed;
    if (document.is_null()) return std::optional<AdTencentControl::TencentAdInfo>();
    if (!document.is_object()) return engine::Fail("not a JSON object");
    AdTencentControl::TencentAdInfo info;
    // All four reads run, in this order, before the first status is tested; the earliest failure
    // is the one reported.
    for (auto status :
         {ReadInt(document, "adCode", info.adCode), ReadInt(document, "adEcpm", info.adEcpm),
          ReadText(document, "adErrorMsg", info.adErrorMsg), ReadText(document, "adReceipt", info.adReceipt)})
        if (!status) return engine::Fail(status.error());
    return std::optional(info);
}

std::string AdTencentControl::IdInfoJson(const TencentIdInfo& info) {
    // ordered_json keeps the keys in the order written here, where the plain json type would sort
    // them.
    nlohmann::ordered_json json{
        {"appId", info.appId}, {"splashPosId", info.splashPosId}, {"rewardPosId", info.rewardPosId}};
    return json.dump();
}

void AdTencentControl::Awake() {
    Instance = this;
    // The rest of the game reaches it through Instance for the whole run.
    engine().DontDestroyOnLoad(gameObject);
}

void AdTencentControl::OnDestroy() {
    // A controller that has since replaced this one as Instance stays registered.
    if (Instance == this) Instance = nullptr;
}

void AdTencentControl::Init() {
    std::string info =
        IdInfoJson({AdConfig::TENCENT_APP_ID, AdConfig::TENCENT_SPLASH_ID, AdConfig::TENCENT_REWARD_ID});
    if (auto* platform = PlatformControl::Instance.get()) platform->TencentUnionAdinit(info);
}

bool AdTencentControl::ReadyToShow() {
    auto* platform = PlatformControl::Instance.get();
    // The order matters: the network check, the last test, is made only once the plug-in has
    // reported INIT and a platform object exists.
    return isInit && platform && platform->IsNetConnectTips();
}

void AdTencentControl::ShowTencentRewardAd(CompleteCallback complet, std::function<void()> fail) {
    // When not ready, the new callbacks are neither stored nor called, and those of an earlier
    // request stay pending. Passing this test also guarantees the platform object that is
    // dereferenced below.
    if (!ReadyToShow()) return;
    OnAdCompleteEvent = std::move(complet);
    OnLoadFailedEvent = std::move(fail);
    auto* web = WebControl::Instance.get();
    // The reward user goes to the platform before the show request, and only while adReceipts is
    // on.
    if (web && web->adReceipts)
        PlatformControl::Instance->SetTencentRewardUser(std::to_string(web->UserId()));
    PlatformControl::Instance->ShowTencentRewardAd();
}

void AdTencentControl::ShowTencentSplashAd(CompleteCallback complet, std::function<void()> fail) {
    if (!ReadyToShow()) return;
    OnAdCompleteEvent = std::move(complet);
    OnLoadFailedEvent = std::move(fail);
    PlatformControl::Instance->ShowTencentSplashAd();
}

void AdTencentControl::ClearCallBacks() {
    OnAdCompleteEvent = nullptr;
    OnLoadFailedEvent = nullptr;
}

// Empty or unreadable text returns before the callbacks are taken, so the pending request can
// still be answered. A JSON null does take them, then ends without calling either.
void AdTencentControl::ReceiveTencentAdInfo(const std::string& adInfo) {
    if (adInfo.empty()) return;
    auto parsed = ParseTencentAdInfo(adInfo);
    if (!parsed) {
        engine::Log("Tencent Kiln: the plug-in's answer is unreadable ({}): {}", parsed.error(), adInfo);
        return;
    }
    // Taken before acting, so each request is answered at most once even when a callback
    // starts the next request.
    CompleteCallback complete = std::exchange(OnAdCompleteEvent, nullptr);
    // exchange leaves the members definitely empty, which a plain move of a std::function does not
    // promise.
    std::function<void()> failed = std::exchange(OnLoadFailedEvent, nullptr);
    if (!*parsed) return;
    const TencentAdInfo& info = **parsed;
    // Tolerates a null callback, as with the start-up splash, which is requested without any.
    auto fail = [&failed] {
        if (failed) failed();
    };
    switch (static_cast<TencentAdCode>(info.adCode)) {
        case TencentAdCode::INIT:
            // Must come before the splash request below, because ReadyToShow rejects everything
            // while isInit is false.
            isInit = true;
            if (PlayerInfo::IsOpenAd) {
                if (AdConfig::adSelect == AdSelect::TENCENT) ShowTencentSplashAd(nullptr, nullptr);
                if (auto* platform = PlatformControl::Instance.get()) platform->CacheTencentRewardAd();
            }
            ShowLogoInfo("Tencent Kiln 实例化成功");
            break;
        case TencentAdCode::REWARD_SUCCESS_CLOSE:
        case TencentAdCode::SPLASH_SUCCESS_CLOSE:
            // Reward and splash both complete with the eCPM and receipt from the answer; an absent
            // key arrives as the record's default.
            if (complete) complete(info.adEcpm, info.adReceipt);
            break;
        case TencentAdCode::REWARD_ERROR_AD:
            fail();
            ShowShortToast("广告播放失败，稍后请重试");
            ShowLogoInfo(fmt::format("Tencent Kiln 激励广告失败：{0}", adInfo));
            break;
        case TencentAdCode::REWARD_INVALID:
            fail();
            ShowLogoInfo("Tencent Kiln 激励广告已经失效不可用");
            break;
        case TencentAdCode::REWARD_UNFINISHED:
            // A video left early counts as a failure for the caller, whose callback runs before
            // the player sees the notice.
            fail();
            ShowNoticeAlert("广告播放完整后才能获取奖励");
            ShowLogoInfo("Tencent Kiln 激励广告观看不完整");
            break;
        case TencentAdCode::SPLASH_ERROR_AD:
            fail();
            ShowLogoInfo(fmt::format("Tencent Kiln 闪屏广告失败：{0}", adInfo));
            break;
        case TencentAdCode::SPLASH_ERROR_PERMISSIONS:
            fail();
            ShowNoticeAlert("应用缺少必要的权限！请点击\"权限\"，打开所需要的权限。");
            break;
    }
}

}  // namespace pemmora
