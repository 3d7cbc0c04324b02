#pragma once
// The points screen "ShopPopupMap": both balances, one rewarded-ad button per network, the
// exchange choices and the payee inputs. Watching an ad reports its eCPM to the backend, which
// credits points; points exchange for money, which is withdrawn whole to the payee.
#include <string>
#include <vector>

#include "ads/mediation_sdk.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "services/event/event_manager.h"

namespace meta {

inline constexpr const char* kShopPopupMap = "Prefabs/MapScene/ShopPopupMap";

class UIShopPopupMap : public engine::Component {
  public:
    static constexpr int kTransId = 13;  // the eCPM report's transaction kind, always 13

    struct TogValue {
        engine::Ref<engine::Toggle> toggle;
        int excValue = 0;  // points this choice exchanges
    };

    UIShopPopupMap() { wantsUpdate = false; }

    engine::Ref<engine::GameObject> topBar;
    engine::Ref<engine::Text> textPoints, textMoney;
    engine::Ref<engine::InputField> inputAcount, inputName;
    std::vector<TogValue> togValueAry;

    void Start() override;
    void OnDestroy() override;

    void OnUpdatePointBalance(pemmora::EventMessageArgs* args);
    void OnUpdateAliPay(pemmora::EventMessageArgs* args);
    void ButtonClickExcPoint();
    void ButtonClickTakeMoney();
    void ButtonAdCsjClick();
    void ButtonAdTencentClick();

    void OnCsjAdCompletet(const pemmora::mediation::RewardExtraInfo* extraInfo);
    void OnTencentAdCompletet(int ecpmValue, const std::string& adReceipt);
    void OnEditorAdComplete(const pemmora::mediation::RewardExtraInfo* extraInfo);
    void OnAdFailed() {}
    void OnAdSkip() {}
};

// The screen's template (amounts of its exchange choices from the settings) and whether
// the game may offer it (ads switched on).
void RegisterShopPopupMap(engine::Resources& resources, std::vector<int> exchangeChoices);
// Opens the screen under the scene's "Canvas" unless it is open; null when it cannot.
engine::GameObject* OpenShopPopupMap(engine::Engine& engine);

// `points`: opens the points screen.
void RegisterPointsScriptCommands(engine::ScriptRunner& runner);

}  // namespace meta
