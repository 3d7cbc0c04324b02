#include "services/splash_scene.h"

#include <fmt/format.h>

#include "services/debug_control.h"
#include "services/platform/platform_control.h"
#include "services/web/web_control.h"

namespace pemmora {

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kBackground{0.98f, 0.80f, 0.62f, 1};
constexpr Color kCream{1.0f, 0.95f, 0.85f, 1};

engine::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, engine::Vec3 at,
                       float fontSize, Color color) {
    auto* object = parent->AddChild(name);
    object->localPosition = at;
    object->size = {660, fontSize * 1.6f};
    auto* label = object->AddComponent<engine::Text>(text, fontSize);
    label->color = color;
    return label;
}

void BuildSplashScene(engine::Engine& engine, const SplashSceneOptions& options) {
    engine.camera.background = kBackground;
    auto* root = engine.CreateObject("SplashScene");
    root->AddComponent<AppSetting>()->adSelect = options.adSelect;
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();

    auto* panel = canvas->AddChild("Panel");
    panel->size = {620, 760};
    panel->AddComponent<engine::Image>()->color = {0.55f, 0.27f, 0.18f, 0.92f};
    auto* title = AddLabel(panel, "Title", "Pemmora", {0, 240, 0}, 110, kCream);
    title->bold = true;
    title->outline = {0.3f, 0.12f, 0.05f, 1};
    AddLabel(panel, "Tagline", "交换饼干，三个连成一线！", {0, 110, 0}, 44, {1, 0.85f, 0.4f, 1});

    auto* start = panel->AddChild("StartButton");
    start->localPosition = {0, -140, 0};
    start->size = {380, 120};
    start->AddComponent<engine::Image>("UI/Buttons/button_green");
    if (!engine.resources.HasSprite("UI/Buttons/button_green"))
        start->GetComponent<engine::Image>()->sprite.clear();
    AddLabel(start, "Text", "开始游戏", {0, 0, 0}, 50, Color::White())->bold = true;

    auto* scene = root->AddComponent<SplashScene>(options.leave);
    scene->version = options.version;
    scene->textStatus = AddLabel(panel, "Status", "", {0, -300, 0}, 32, kCream);
    scene->textVersion = AddLabel(canvas, "Version", "", {0, -560, 0}, 30, {0.45f, 0.25f, 0.15f, 1});
    engine::Ref<SplashScene> target = scene;
    start->AddComponent<engine::Button>()->AddListener([target] {
        if (auto* s = target.get()) s->TouchStartClick();
    });
}

}  // namespace

void SplashScene::Awake() {
    if (auto* label = textVersion.get()) label->text = fmt::format("Version:{0}", version);
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, {this, &SplashScene::OnSwitchAdLogSucs});
    EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, {this, &SplashScene::OnLoginSuccess});
}

void SplashScene::Start() {
    SetStatus("正在连接网络…");
    engine::Ref<SplashScene> self = this;
    if (auto* platform = PlatformControl::Instance.get())
        platform->RegisterNetworkChange([self](bool) {
            if (auto* scene = self.get()) scene->OnNetworkUp();
        });
}

void SplashScene::OnDestroy() {
    EventManager::RemoveEventListener(EventKey::SWITCH_AD_LOG_SUCCESS,
                                      {this, &SplashScene::OnSwitchAdLogSucs});
    EventManager::RemoveEventListener(EventKey::LOGIN_SUCCESS, {this, &SplashScene::OnLoginSuccess});
}

void SplashScene::SetStatus(const char* text) {
    if (auto* label = textStatus.get()) label->text = text;
}

// The first report of the network runs this once.
void SplashScene::OnNetworkUp() {
    SetStatus("正在获取配置…");
    if (PlatformControl::CurrentPlatformType() == PlatformType::EDITOR) {
        if (auto* web = WebControl::Instance.get()) web->RequestSwitchAdLog();
    } else if (auto* platform = PlatformControl::Instance.get()) {
        platform->UCInit();
    }
}

void SplashScene::OnSwitchAdLogSucs(EventMessageArgs*) {
    isGetSwitchAd = true;
    SetStatus("点击开始");
    if (auto* platform = PlatformControl::Instance.get()) platform->InitAdShowSplashAd();
}

void SplashScene::TouchStartClick() {
    auto* platform = PlatformControl::Instance.get();
    if (!platform || leaving) return;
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
    if (leaving) return;
    leaving = true;
    if (leave.transition) leave.transition(leave.scene, leave.duration, leave.color);
}

void RegisterSplashScene(engine::Engine& engine, SplashSceneOptions options) {
    engine.RegisterScene(kSplashScene, [options](engine::Engine& e) { BuildSplashScene(e, options); });
}

}  // namespace pemmora
