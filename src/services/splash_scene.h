#pragma once
// The boot scene "SplashScene": waits for the network, asks the backend for the ad and log
// switches (directly on desktop, after the plug-in's login SDK is ready on Android), starts
// the ad networks, and when the player touches start logs in and fades to the game. No step
// times out; a failed step leaves the start control ready to be pressed again.
#include <functional>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "services/event/event_manager.h"
#include "services/web/ad_config.h"

namespace pemmora {

inline constexpr const char* kSplashScene = "SplashScene";

// Copies the layout's choice of splash-ad network into AdConfig when created.
class AppSetting : public engine::Component {
  public:
    AppSetting() { wantsUpdate = false; }
    AdSelect adSelect = AdSelect::CSJ;
    void Awake() override { AdConfig::adSelect = adSelect; }
};

class SplashScene : public engine::Component {
  public:
    // Where the boot scene leads and how it fades there (the app's transition).
    struct Leave {
        std::string scene;
        float duration = 1.0f;
        engine::Color color = engine::Color::Black();
        std::function<void(const std::string& scene, float duration, engine::Color color)> transition;
    };

    explicit SplashScene(Leave leave) : leave(std::move(leave)) { wantsUpdate = false; }

    engine::Ref<engine::Text> textVersion;
    engine::Ref<engine::Text> textStatus;  // what the boot waits for
    bool isGetSwitchAd = false;
    std::string version;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void TouchStartClick();
    void OnSwitchAdLogSucs(EventMessageArgs* args);
    void OnLoginSuccess(EventMessageArgs* args);
    // The login succeeded and the fade to the game has begun.
    bool Leaving() const { return leaving; }

  private:
    void OnNetworkUp();
    void SetStatus(const char* text);
    Leave leave;
    bool leaving = false;
};

struct SplashSceneOptions {
    std::string version;  // the application's version name
    SplashScene::Leave leave;
    AdSelect adSelect = AdSelect::CSJ;
};

void RegisterSplashScene(engine::Engine& engine, SplashSceneOptions options);

}  // namespace pemmora
