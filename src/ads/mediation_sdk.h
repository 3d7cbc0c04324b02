#pragma once
// What the game asks of the primary ad network's mediation SDK, as our own interface: the
// configuration and start, a loader for rewarded videos and splash ads, the handles of loaded
// ads with their listeners, play-again, dispose and the mediation report. Listeners are
// plain callbacks; the SDK calls each at most when its event happens, on the main thread
// unless something goes wrong (the game checks the thread itself).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pemmora::mediation {

struct UserSegment {
    int age = 0;
    std::string gender, channel, subChannel, userId, userValueGroup;
    std::map<std::string, std::string> customInfos;
};

struct MediationPrivacyConfig {
    bool canUseOaid = false;
    bool limitPersonalAds = false;
    bool programmaticRecommend = false;
    bool forbiddenCaid = false;
};

struct PrivacyConfig {
    bool canUsePhoneState = true;
    bool canUseRecordAudio = true;
    bool canUseLocation = true;
    double latitude = 0, longitude = 0;
    MediationPrivacyConfig mediation;
};

struct SdkConfig {
    std::string appId, appName;
    bool useMediation = false;
    bool debug = false;
    std::string customLocalConfig;  // the account's opaque mediation configuration, passed through
    UserSegment userSegment;
    PrivacyConfig privacy;
};

enum class Orientation { VERTICAL, HORIZONTAL };

struct MediationRewardSlot {
    std::map<std::string, std::string> extraObjects;
    std::string scenarioId;
    bool bidNotify = false;
    bool useSurfaceView = false;
};

struct RewardSlot {
    std::string codeId, userId, mediaExtra;
    Orientation orientation = Orientation::VERTICAL;
    MediationRewardSlot mediation;
};

struct MediationSplashSlot {
    std::string scenarioId;
    bool bidNotify = false;
};

struct SplashSlot {
    std::string codeId;
    int expressWidth = 0, expressHeight = 0;  // density-independent units
    int imageWidth = 0, imageHeight = 0;      // pixels
    MediationSplashSlot mediation;
};

// What the reward callback carries besides the valid flag.
struct RewardExtraInfo {
    std::string GMEcpm;  // the shown ad's eCPM as text, e.g. "12.5"
    int serverErrorCode = 0;
    std::string serverErrorMsg;
    int errorCode = 0;  // the mediation layer's
    std::string errorMsg;
    // The network's signed reward receipt ("" when none was asked for).
    std::string adReceipt;
    std::string ToString() const;
};

struct EcpmInfo {
    std::string sdkName, customSdkName, slotId, levelTag, ecpm;
    int reqBiddingType = 0;
    std::string errorMsg, requestId, ritType, segmentId, channel, subChannel, abTestId, scenarioId;
    std::map<std::string, std::string> customData;
};

struct AdLoadInfo {
    std::string mediationRit, adnName, adType;
    int errCode = 0;
    std::string errMsg;
};

struct MediationReport {
    std::optional<EcpmInfo> showEcpm, bestEcpm;
    std::vector<EcpmInfo> multiBiddingEcpm, cacheList;
    std::vector<AdLoadInfo> adLoadInfo;
};

struct RewardShowListener {
    std::function<void()> onAdShow, onAdVideoBarClick, onAdClose, onVideoComplete, onVideoError,
        onSkippedVideo;
    std::function<void(bool verify, int rewardType, const RewardExtraInfo& extraInfo)> onRewardArrived;
};

struct DownloadListener {
    std::function<void()> onIdle, onDownloadActive, onDownloadPaused, onDownloadFailed, onDownloadFinished,
        onInstalled;
};

// Asked before a second viewing: the next count and how to answer.
struct PlayAgainController {
    struct Reply {
        bool allowed = false;
        std::string rewardName, rewardCount;
    };
    std::function<void(int nextPlayAgainCount, std::function<void(const Reply&)> reply)>
        getPlayAgainCondition;
};

class RewardVideoAd {
  public:
    virtual ~RewardVideoAd() = default;
    virtual void SetDownloadListener(DownloadListener listener) = 0;
    virtual void SetShowListener(RewardShowListener listener) = 0;
    virtual void SetAgainShowListener(RewardShowListener listener) = 0;
    virtual void SetPlayAgainController(PlayAgainController controller) = 0;
    // Whom the reward is for: the network signs it into a reward receipt ("" = no receipt).
    virtual void SetRewardUser(const std::string& userId) = 0;
    virtual void ShowRewardVideoAd() = 0;
    virtual MediationReport GetMediationReport() const = 0;
    virtual void Dispose() = 0;
};

struct SplashInteractionListener {
    std::function<void()> onAdClicked, onAdWillShow, onAdDidShow, onAdClose;
};

class SplashAd {
  public:
    virtual ~SplashAd() = default;
    virtual void SetSplashInteractionListener(SplashInteractionListener listener) = 0;
    virtual void ShowSplashAd() = 0;
    virtual MediationReport GetMediationReport() const = 0;
    virtual void Dispose() = 0;
};

struct RewardAdLoadListener {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(std::unique_ptr<RewardVideoAd> ad)> onRewardVideoAdLoad;
    std::function<void()> onRewardVideoCached;
    // The express variants; the game does not use them.
    std::function<void(RewardVideoAd&ad)> onExpressRewardVideoAdLoad, onRewardVideoCachedWithAd;
};

struct SplashAdListener {
    std::function<void(int code, const std::string& message)> onSplashLoadFail;
    std::function<void()> onSplashLoadSuccess;
    std::function<void(std::unique_ptr<SplashAd> ad)> onSplashRenderSuccess;
    std::function<void()> onSplashRenderFail;
};

class AdLoader {
  public:
    virtual ~AdLoader() = default;
    virtual void LoadRewardVideoAd(const RewardSlot& slot, RewardAdLoadListener listener,
                                   bool callbackOnMainThread) = 0;
    virtual void LoadSplashAd(const SplashSlot& slot, SplashAdListener listener, int timeoutMs,
                              bool callbackOnMainThread) = 0;
};

class MediationSdk {
  public:
    virtual ~MediationSdk() = default;
    virtual void Init(const SdkConfig& config) = 0;
    // Calls back once with the outcome.
    virtual void Start(std::function<void(bool success, const std::string& message)> callback) = 0;
    virtual std::unique_ptr<AdLoader> CreateAdNative() = 0;
};

}  // namespace pemmora::mediation
