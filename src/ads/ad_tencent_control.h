#pragma once
// The second ad network, whose SDK lives in the maker's Java plug-in: four commands through
// the platform bridge and one kind of answer, a small JSON text with a result code and the
// shown ad's eCPM. At most one request is pending; each answer ends it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/result.h"
#include "engine/singleton.h"

namespace pemmora {

class AdTencentControl : public engine::Component {
  public:
    // The eCPM of the watched ad and the plug-in's signed reward receipt ("" when none).
    using CompleteCallback = std::function<void(int adEcpm, const std::string& adReceipt)>;

    enum class TencentAdCode : std::int32_t {
        INIT = 0,
        REWARD_SUCCESS_CLOSE = 1,
        REWARD_ERROR_AD = 2,
        REWARD_INVALID = 3,
        REWARD_UNFINISHED = 4,
        SPLASH_ERROR_AD = 5,
        SPLASH_SUCCESS_CLOSE = 6,
        SPLASH_ERROR_PERMISSIONS = 7,
    };

    struct TencentIdInfo {
        std::string appId, splashPosId, rewardPosId;
    };

    struct TencentAdInfo {
        int adCode = 0;
        int adEcpm = 0;
        std::string adErrorMsg;
        std::string adReceipt;  // ours: the plug-in's signed reward receipt, when it gave one
    };

    AdTencentControl() { wantsUpdate = false; }

    static inline engine::Singleton<AdTencentControl> Instance;
    bool isInit = false;
    CompleteCallback OnAdCompleteEvent;
    std::function<void()> OnLoadFailedEvent;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void ShowTencentRewardAd(CompleteCallback complet, std::function<void()> fail);
    void ShowTencentSplashAd(CompleteCallback complet, std::function<void()> fail);
    void ReceiveTencentAdInfo(const std::string& adInfo);

    // The start text: {"appId":…,"splashPosId":…,"rewardPosId":…} without white space.
    static std::string IdInfoJson(const TencentIdInfo& info);

  private:
    bool ReadyToShow();
    void ClearCallBacks();
};

// Reads the plug-in's answer. JSON null gives no record; a text that is not a JSON object,
// or a member of the wrong type, is an error. Missing members keep their defaults.
engine::Result<std::optional<AdTencentControl::TencentAdInfo>> ParseTencentAdInfo(const std::string& text);

}  // namespace pemmora
