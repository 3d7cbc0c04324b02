/*
 * Builds the boot screen from a widget table and drives the boot from callbacks, with no per-frame
 * update. The first network report leads to the switch request, its success event sets
 * isGetSwitchAd and opens the start button, a tap requests the login, and the login event sets
 * leaving and starts the transition. Each step only fires a request and returns; the next one runs
 * when the matching event or callback arrives. On the desktop platform the requests go straight to
 * WebControl, on others through PlatformControl.
 */
#include "services/splash_scene.h"

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/layout.h"
#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/web/web_control.h"

namespace pemmora {

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kBackground{0.85f, 0.4f, 0.25f, 1};  // behind the picture, while it loads
constexpr Color kBrown{0.42f, 0.2f, 0.1f, 1};
constexpr Color kCream{1.0f, 0.95f, 0.85f, 1};

using engine::Anchor;
using Kind = engine::Kind;

// The boot screen: an illustrated background, the game's name on a frame with a row of
// cookies, the start button, the status line and the version at the bottom edge.
// clang-format off
constexpr engine::Widget kSplash[] = {
    {.kind = Kind::Image, .name = "Background", .content = "Backgrounds/boot", .anchor = Anchor::Stretch},
    {.kind = Kind::Image, .name = "Panel", .content = "UI/Popup/frame_large", .at = {0, 40}, .size = {620, 700}},
    {.kind = Kind::Text, .name = "Title", .parent = "Panel", .content = "Pemmora", .anchor = Anchor::Top,
     .size = {580, 150}, .margin = 50, .fontSize = 110, .color = kCream},
    {.kind = Kind::Text, .name = "Tagline", .parent = "Panel", .content = "交换饼干，三个连成一线！",
     .anchor = Anchor::Top, .size = {560, 60}, .margin = 200, .fontSize = 40, .color = kBrown},
    {.name = "Cookies", .parent = "Panel", .at = {0, 20}, .size = {500, 100}},
    {.kind = Kind::Image, .name = "Cookie1", .parent = "Cookies", .content = "Prefabs/Cookies/red", .at = {-180, 0}, .size = {90, 90}},
    {.kind = Kind::Image, .name = "Cookie2", .parent = "Cookies", .content = "Prefabs/Cookies/yellow", .at = {-60, 10}, .size = {90, 90}},
    {.kind = Kind::Image, .name = "Cookie3", .parent = "Cookies", .content = "Prefabs/Cookies/green", .at = {60, 10}, .size = {90, 90}},
    {.kind = Kind::Image, .name = "Cookie4", .parent = "Cookies", .content = "Prefabs/Cookies/blue", .at = {180, 0}, .size = {90, 90}},
    {.kind = Kind::Button, .name = "StartButton", .parent = "Panel", .content = "UI/Buttons/button_green",
     .anchor = Anchor::Bottom, .size = {380, 120}, .margin = 150},
    {.kind = Kind::Text, .name = "Text", .parent = "StartButton", .content = "开始游戏", .at = {0, 4},
     .size = {340, 100}, .fontSize = 50},
    {.kind = Kind::Text, .name = "Status", .parent = "Panel", .anchor = Anchor::Bottom, .size = {560, 60},
     .margin = 70, .fontSize = 32, .color = kBrown},
    {.kind = Kind::Text, .name = "Version", .anchor = Anchor::Bottom, .size = {400, 50}, .margin = 30,
     .fontSize = 28, .color = kCream},
};
// clang-format on

void BuildSplashScene(engine::Engine& engine, const SplashSceneOptions& options) {
    engine.camera.background = kBackground;
    auto* root = engine.CreateObject("SplashScene");
    // AppSetting::Awake copies this value into AdConfig, so it has to be assigned before Awake
    // runs.
    root->AddComponent<AppSetting>()->adSelect = options.adSelect;
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    const engine::Layout layout = engine::BuildLayout(*canvas, kSplash);
    // Widgets are looked up by the names in kSplash, so a rename there must be repeated here.
    // "Text" is the caption inside StartButton, not the status line.
    for (const char* word : {"Title", "Text"}) {
        auto* label = layout.Get<engine::Text>(word);
        label->bold = true;
        label->outline = {0.3f, 0.12f, 0.05f, 1};
    }
    layout.Get<engine::Text>("Version")->outline = {0.3f, 0.12f, 0.05f, 0.6f};

    // These fields must be filled before Awake and Start, which already read the labels and the
    // version. The click is bound last because it needs the finished component as its target.
    auto* scene = root->AddComponent<SplashScene>(options.leave);
    scene->version = options.version;
    scene->textStatus = layout.Get<engine::Text>("Status");
    scene->textVersion = layout.Get<engine::Text>("Version");
    layout.OnClick("StartButton", *scene, &SplashScene::TouchStartClick);
}

}  // namespace

// Listens from Awake, before Start sets off the requests, so that neither success event can arrive
// unheard. With version "1.2.0" the label reads "Version:1.2.0".
void SplashScene::Awake() {
    if (auto* label = textVersion.get()) label->text = fmt::format("Version:{0}", version);
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &SplashScene::OnSwitchAdLogSucs});
    EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, {this, &SplashScene::OnLoginSuccess});
}

void SplashScene::Start() {
    SetStatus("正在连接网络…");
    // PlatformControl survives scene loads and may keep the callback longer than this scene lives.
    // The callback therefore holds a Ref instead of a bare this, and does nothing once get()
    // returns null.
    engine::Ref<SplashScene> self = this;
    if (auto* platform = PlatformControl::Instance.get())
        platform->RegisterNetworkChange([self](bool) {
            if (auto* scene = self.get()) scene->OnNetworkUp();
        });
}

// Removes exactly the object and method pairs added in Awake. A pair left behind would let a later
// event call into a destroyed scene, so a listener added there needs its counterpart here.
void SplashScene::OnDestroy() {
    EventManager::RemoveEventListener(EventKey::SWITCH_AD_LOG_SUCCESS,
                                      {this, &SplashScene::OnSwitchAdLogSucs});
    EventManager::RemoveEventListener(EventKey::LOGIN_SUCCESS, {this, &SplashScene::OnLoginSuccess});
}

// Does nothing when the label is unset or already gone, so the event handlers can call it without
// checking.
void SplashScene::SetStatus(const char* text) {
    if (auto* label = textStatus.get()) label->text = text;
}

// The first report of the network runs this once.
void SplashScene::OnNetworkUp() {
    SetStatus("正在获取配置…");
    // The desktop platform has no login SDK to prepare, so the switches are requested at once.
    // Elsewhere UCInit comes first, and this scene just waits for SWITCH_AD_LOG_SUCCESS in both
    // cases.
    if (PlatformControl::CurrentPlatformType() == PlatformType::EDITOR) {
        if (auto* web = WebControl::Instance.get()) web->RequestSwitchAdLog();
    } else if (auto* platform = PlatformControl::Instance.get()) {
        platform->UCInit();
    }
}

void SplashScene::OnSwitchAdLogSucs(EventMessageArgs*) {
    // Opens the gate that TouchStartClick checks. It is set before the ads are started, so the
    // start button already works whatever InitAdShowSplashAd does.
    isGetSwitchAd = true;
    SetStatus("点击开始");
    if (auto* platform = PlatformControl::Instance.get()) platform->InitAdShowSplashAd();
}

void SplashScene::TouchStartClick() {
    auto* platform = PlatformControl::Instance.get();
    // leaving turns true only on a successful login, so after a failed one the button still works
    // and a new tap sends a new request. Once the fade has begun, taps are ignored.
    if (!platform || leaving) return;
    // A tap before the switches have arrived only shows the alert; it neither repeats the switch
    // request nor queues a login for later.
    if (!isGetSwitchAd) {
        platform->ShowAlertDialogPositive("提示", "获取Switch失败请重启App或检查网络");
        return;
    }
    if (PlatformControl::CurrentPlatformType() == PlatformType::EDITOR) {
        if (auto* web = WebControl::Instance.get()) web->RequestLogin();
    } else {
        platform->UCLogin();
    }
}

void SplashScene::OnLoginSuccess(EventMessageArgs*) {
    ShowLogoInfo("登录成功");
    // A repeated LOGIN_SUCCESS shows the message again but must not start a second transition.
    if (leaving) return;
    leaving = true;
    // An empty transition is allowed: the scene then stays where it is, with leaving set. Calling
    // an empty std::function would throw.
    if (leave.transition) leave.transition(leave.scene, leave.duration, leave.color);
}

// The lambda keeps its own copy of the options, because the scene is built later, after the
// caller's object may be gone.
void RegisterSplashScene(engine::Engine& engine, SplashSceneOptions options) {
    engine.RegisterScene(kSplashScene, [options](engine::Engine& e) { BuildSplashScene(e, options); });
}

}  // namespace pemmora
