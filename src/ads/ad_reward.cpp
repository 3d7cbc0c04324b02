/*
 * Runs the rewarded video as a cycle of load, show, answer, close and load again. The load
 * listener stores the video and moves adState along, and Show refuses a video until adState is
 * CanShow. Every show gets a new viewing number, which its listeners carry, so that one reward,
 * skip or error at most reaches the caller's callbacks. Closing the video discards it and requests
 * the next one. Play-again events are only logged and leave the viewing numbers alone.
 */
#include "ads/ad_reward.h"

#include <fmt/format.h>

#include "ads/ad_csj_control.h"
#include "ads/ad_log.h"
#include "engine/log.h"
#include "services/player_info.h"
#include "services/web/ad_config.h"
#include "services/web/message_handler.h"
#include "services/web/web_control.h"

namespace pemmora {

namespace {

// The player's id as text while the web control exists with adReceipts on; otherwise an empty
// string.
std::string RewardUser() {
    auto* web = WebControl::Instance.get();
    return web && web->adReceipts ? std::to_string(web->UserId()) : std::string();
}

}  // namespace

std::string RewardStatusLine(const mediation::RewardExtraInfo& info) {
    return fmt::format(
        "本次广告展示的ecpm:{0};服务器验证的错误码:{1};错误信息:{2};errorCode:{3};errorMsg:{4};", info.GMEcpm,
        info.serverErrorCode, info.serverErrorMsg, info.errorCode, info.errorMsg);
}

void AdReward::Init(AdCsjControl& adControl) {
    // A repeated call stops here, so it neither rebinds adCtrl nor throws away a video already
    // loaded or being requested.
    if (isInit) return;
    adCtrl = &adControl;
    isInit = true;
    adName = "Reward ad";
    if (PlayerInfo::IsOpenAd) RequestLoadReward();
}

void AdReward::DisposeRewardAd() {
    // The member is emptied before Dispose runs, so a nested call finds null and the ad is
    // disposed once. The temporary then destroys the object at the end of the statement.
    if (rewardVideoAd) std::exchange(rewardVideoAd, nullptr)->Dispose();
}

void AdReward::RequestLoadReward() {
    DisposeRewardAd();
    // Set before the loader is called, so that a listener answering within that call has its
    // LoadError or CanShow kept instead of overwritten.
    adState = AdState::Requesting;
    mediation::RewardSlot slot{
        .codeId = AdConfig::CSJ_REWARD_ID,
        .userId = AdConfig::CSJ_USER_ID,
        .mediaExtra = "media_extra",
        .orientation = mediation::Orientation::VERTICAL,
        .mediation = {.extraObjects = {{"tesselExtra", "tessel-server-reward-extra-kiln"},
                                       {"marlin", "marlinCustomData"}},
                      .scenarioId = "reward-m-scenarioId",
                      .bidNotify = true,
                      .useSurfaceView = false}};
    if (auto* control = adCtrl.get()) control->Loader().LoadRewardVideoAd(slot, LoadListener(), true);
    HandleBaseLogStatus("请求加载广告", false);
}

// Loading succeeds in two steps. onRewardVideoAdLoad hands over the video while adState is still
// Requesting, and onRewardVideoCached later makes it CanShow. An error on the main thread sets
// LoadError, the state that lets Show request again. The listeners capture `this`, so the
// controller must outlive the load.
mediation::RewardAdLoadListener AdReward::LoadListener() {
    return {.onError =
                [this](int, const std::string& message) {
                    if (!AdCsjControl::OnMainThread()) return;
                    adState = AdState::LoadError;
                    HandleBaseLogStatus("AdReq-OnRewardLoadError: " + message, false);
                },
            .onRewardVideoAdLoad =
                [this](std::unique_ptr<mediation::RewardVideoAd> ad) {
                    if (AdCsjControl::OnMainThread()) HandleBaseLogStatus("AdReq-OnRewardVideoAdLoad", false);
                    rewardVideoAd = std::move(ad);
                },
            .onRewardVideoCached =
                [this] {
                    if (!AdCsjControl::OnMainThread()) return;
                    adState = AdState::CanShow;
                    HandleBaseLogStatus("AdReq-OnRewardVideoCached", false);
                },
            .onExpressRewardVideoAdLoad = [](mediation::RewardVideoAd&) {},
            .onRewardVideoCachedWithAd = [](mediation::RewardVideoAd&) {}};
}

// Decides by video and state: a video that is not CanShow is only logged, a CanShow video is
// played, and with no video the player sees a toast. The caller's callbacks should be set
// beforehand, since the listeners take them from the members when an outcome arrives.
void AdReward::Show() {
    if (!isInit) {
        HandleBaseLogStatus("CSJM_Kiln AdReward 广告还未实例化", false);
        ShowShortToast("广告还未实例化");
        return;
    }
    if (rewardVideoAd && adState != AdState::CanShow) {
        HandleBaseLogStatus("CSJM_Kiln 广告还未缓存成功", false);
        return;
    }
    if (rewardVideoAd) {
        // The first video is viewing 1 while answeredViewing is still 0, so a new viewing starts
        // out unanswered.
        std::uint64_t viewing = ++shownViewing;
        rewardVideoAd->SetDownloadListener(
            DownloadLogListener([this](const std::string& line) { HandleBaseLogStatus(line, false); }));
        // The listeners, the play-again controller and the reward user are all set before
        // ShowRewardVideoAd, so they are in place for its first event.
        rewardVideoAd->SetShowListener(ShowListener(viewing));
        rewardVideoAd->SetAgainShowListener(PlayAgainListener());
        rewardVideoAd->SetPlayAgainController(PlayAgainController());
        rewardVideoAd->SetRewardUser(RewardUser());
        rewardVideoAd->ShowRewardVideoAd();
        return;
    }
    ShowShortToast("广告未加载完成");
    HandleBaseLogStatus("CSJM_Kiln 广告未加载完成", true);
    // Only a failed load is retried from here. In Requesting a load is already under way, and a
    // second request would start it over.
    if (adState == AdState::LoadError) RequestLoadReward();
}

// `viewing` is fixed into the listeners when they are built. If viewing 3 reports an error after
// viewing 4 was shown, 3 differs from shownViewing and the event is ignored.
mediation::RewardShowListener AdReward::ShowListener(std::uint64_t viewing) {
    auto onMain = [](std::function<void()> action) {
        return [action = std::move(action)] {
            if (AdCsjControl::OnMainThread()) action();
        };
    };
    // Skip and error end the viewing's request like a reward does: a late callback of the
    // same viewing finds it answered.
    auto answer = [this, viewing](std::function<void()> action) {
        return [this, viewing, action = std::move(action)] {
            if (!AdCsjControl::OnMainThread() || viewing != shownViewing || answeredViewing == viewing)
                return;
            // Marked before the action runs, so another outcome of this viewing arriving during
            // the caller's callback is already refused.
            answeredViewing = viewing;
            action();
        };
    };
    return {.onAdShow = onMain([this] { HandleBaseLogStatus("rewardVideoAd show", false); }),
            .onAdVideoBarClick = [] {},
            .onAdClose =
                [this] {
                    // Closing does not answer the viewing; it replaces the spent video, and its
                    // thread check covers only the log line.
                    if (AdCsjControl::OnMainThread())
                        HandleBaseLogStatus("AdShow-RewardVideoAd close", false);
                    DisposeRewardAd();
                    RequestLoadReward();
                },
            .onVideoComplete = [] {},
            .onVideoError = answer([this] { HandleBaseAdShowError("AdShow-OnVideoShowError"); }),
            .onSkippedVideo = answer([this] { HandleBaseSkipRewardClose(); }),
            .onRewardArrived =
                [this, viewing](bool verify, int, const mediation::RewardExtraInfo& extraInfo) {
                    OnRewardArrived(viewing, verify, extraInfo);
                }};
}

// The first reward for the current viewing decides it: a verified one completes with the extra
// information, an unverified one counts as a skip. Either way a later skip or error of that
// viewing is refused by ShowListener.
void AdReward::OnRewardArrived(std::uint64_t viewing, bool verify,
                               const mediation::RewardExtraInfo& extraInfo) {
    std::string line = RewardStatusLine(extraInfo);
    if (!AdCsjControl::OnMainThread()) return;
    HandleBaseLogStatus(line, false);
    if (viewing != shownViewing || answeredViewing == viewing) {
        // Another reward for a viewing already answered: its eCPM was reported once.
        HandleBaseLogStatus("CSJM_Kiln 本次广告已经处理，忽略重复的奖励回调", false);
        return;
    }
    answeredViewing = viewing;
    if (verify)
        HandleBaseAdCompleteClose(&extraInfo);
    else
        HandleBaseSkipRewardClose();
}

// Logs the events of a replay without calling the caller's callbacks or marking a viewing
// answered, so a replay's reward grants nothing through this listener. The replay count is read
// when an event fires, not when the listener is built.
mediation::RewardShowListener AdReward::PlayAgainListener() {
    auto line = [this](const char* what) {
        return [this, what] {
            if (AdCsjControl::OnMainThread())
                HandleBaseLogStatus(
                    fmt::format("AdAgain-Callback --> 第 {0}{1}", AdCsjControl::MNowPlayAgainCount, what),
                    false);
        };
    };
    return {.onAdShow = line(" 次再看 rewardPlayAgain show"),
            .onAdVideoBarClick = line(" 次再看 rewardPlayAgain bar click"),
            .onAdClose = [] {},
            .onVideoComplete = line(" 次再看 rewardPlayAgain complete"),
            .onVideoError =
                [line] {
                    engine::Log("CSJM_Kiln again rewardVideoAd error on main thread: {0}",
                                BoolText(AdCsjControl::OnMainThread()));
                    // `line` returns a callback, and the trailing parentheses run it at once.
                    line(" 次再看 rewardPlayAgain error")();
                },
            .onSkippedVideo = line(" 次再看 rewardPlayAgain has OnVideoSkip"),
            .onRewardArrived =
                [this](bool verify, int rewardType, const mediation::RewardExtraInfo& extraInfo) {
                    bool onMain = AdCsjControl::OnMainThread();
                    if (!onMain) return;
                    HandleBaseLogStatus(
                        fmt::format("AdAgain - OnRewardArrived verify:{0} rewardType:{1} extraInfo:{2} "
                                    "on main thread: {3}",
                                    BoolText(verify), rewardType, extraInfo.ToString(), BoolText(onMain)),
                        false);
                }};
}

// Allows every replay the SDK asks about and offers as many coins as the count it passes: a count
// of 2 is offered as "2个". The reply is given before the condition callback returns.
mediation::PlayAgainController AdReward::PlayAgainController() {
    return {
        .getPlayAgainCondition = [](int nextPlayAgainCount,
                                    std::function<void(const mediation::PlayAgainController::Reply&)> reply) {
            engine::Log("CSJM_Kiln Reward GetPlayAgainCondition");
            AdCsjControl::MNextPlayAgainCount = nextPlayAgainCount;
            reply({.allowed = true,
                   .rewardName = "金币",
                   .rewardCount = std::to_string(nextPlayAgainCount) + "个"});
        }};
}

}  // namespace pemmora
