#include "meta/play/booster_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meta/play/ui_booster_popup.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::BOOSTER_TYPE;
using board::Booster;

namespace {

constexpr Vec2 kButtonSize{104, 104};
constexpr float kSpacing = 118;

// The bar's order, left to right, and each button's look and controller wiring.
struct Slot {
    BOOSTER_TYPE type;
    const char* name;
    const char* icon;
    void (Booster::*click)();
    Ref<GameObject> Booster::*button;
    Ref<GameObject> Booster::*active;
    Ref<Text> Booster::*amount;
    Ref<board::PopupOpener> Booster::*popup;
};

const Slot kSlots[] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, "SingleBooster", "UI/Boosters/single_breaker", &Booster::SingleBoosterClick,
     &Booster::singleBooster, &Booster::singleActive, &Booster::singleAmount, &Booster::singleBoosterPopup},
    {BOOSTER_TYPE::ROW_BREAKER, "RowBooster", "UI/Boosters/row_breaker", &Booster::RowBoosterClick,
     &Booster::rowBooster, &Booster::rowActive, &Booster::rowAmount, &Booster::rowBoosterPopup},
    {BOOSTER_TYPE::COLUMN_BREAKER, "ColumnBooster", "UI/Boosters/column_breaker", &Booster::ColumnBoosterClick,
     &Booster::columnBooster, &Booster::columnActive, &Booster::columnAmount, &Booster::columnBoosterPopup},
    {BOOSTER_TYPE::RAINBOW_BREAKER, "RainbowBooster", "UI/Boosters/rainbow_breaker", &Booster::RainbowBoosterClick,
     &Booster::rainbowBooster, &Booster::rainbowActive, &Booster::rainbowAmount, &Booster::rainbowBoosterPopup},
    {BOOSTER_TYPE::OVEN_BREAKER, "OvenBooster", "UI/Boosters/oven_breaker", &Booster::OvenBoosterClick,
     &Booster::ovenBooster, &Booster::ovenActive, &Booster::ovenAmount, &Booster::ovenBoosterPopup},
};

std::size_t IndexOf(BOOSTER_TYPE type) { return static_cast<std::size_t>(static_cast<int>(type) - 1); }

// What each button shows over its picture: the armed marker (hidden until armed) and the count.
// clang-format off
constexpr Widget kButtonOverlay[] = {
    {.kind = Kind::Image, .name = "Active", .size = kButtonSize + Vec2{8, 8}, .color = Color{1, 0.9f, 0.3f, 0.35f}},
    {.kind = Kind::Image, .name = "AmountBadge", .at = {36, -36}, .size = {46, 40},
     .color = Color{0.55f, 0.2f, 0.45f, 0.95f}},
    {.kind = Kind::Label, .name = "Amount", .content = "0", .at = {36, -36}, .size = {46, 40}, .fontSize = 28},
};
// clang-format on

}  // namespace

BoosterBar* BoosterBar::Create(GameObject& canvas, Booster& controller) {
    // The bar along the bottom edge, left of the settings button; a button per slot.
    std::vector<Widget> widgets = {{.name = "BoosterBar",
                                    .anchor = Anchor::Bottom,
                                    .size = {kSpacing * static_cast<float>(std::size(kSlots)), kButtonSize.y},
                                    .margin = 28}};
    for (std::size_t k = 0; k < std::size(kSlots); ++k)
        widgets.push_back({.kind = Kind::IconButton, .name = kSlots[k].name, .parent = "BoosterBar",
                           .content = kSlots[k].icon, .at = {(static_cast<float>(k) - 2) * kSpacing, 0},
                           .size = kButtonSize});
    const Layout layout = BuildLayout(canvas, widgets);
    auto* bar = layout.Find("BoosterBar")->AddComponent<BoosterBar>();
    bar->booster = &controller;
    for (const Slot& slot : kSlots) {
        GameObject* object = layout.Find(slot.name);
        layout.OnClick(slot.name, controller, slot.click);
        const Layout overlay = BuildLayout(*object, kButtonOverlay);
        overlay.Find("Active")->SetActive(false);
        controller.*slot.button = object;
        controller.*slot.active = overlay.Find("Active");
        controller.*slot.amount = overlay.Get<Text>("Amount");
        controller.*slot.popup = object->AddComponent<PopupOpener>(UIBoosterPopup::TemplateOf(slot.type));
        bar->buttons[IndexOf(slot.type)] = object->GetComponent<AnimatedButton>();
    }
    return bar;
}

AnimatedButton* BoosterBar::ButtonOf(BOOSTER_TYPE type) const {
    const int value = static_cast<int>(type);
    if (value < 1 || value > Booster::kInGameBoosters) return nullptr;
    return buttons[IndexOf(type)].get();
}

void BoosterBar::FitBeside() {
    GameObject* root = gameObject;
    const float unit = engine().CanvasScale();
    const float screenWidth = engine().ScreenSize().x / unit;
    const float right = beside ? engine().ScreenRect(*beside).x / unit - kGap : screenWidth - kSideMargin;
    const float room = right - kSideMargin;
    const float scale = std::clamp(room / root->size.x, 0.f, 1.f);
    root->localScale = {scale, scale, 1};
    root->localPosition.x = (kSideMargin + right) / 2 - screenWidth / 2;
}

// Greyed out while another booster is armed.
void BoosterBar::LateUpdate() {
    FitBeside();
    const Booster* controller = booster.get();
    if (!controller) return;
    for (const Slot& slot : kSlots) {
        AnimatedButton* button = ButtonOf(slot.type);
        if (!button) continue;
        const bool interactable = controller->Interactable(slot.type);
        button->interactable = interactable;
        if (auto* image = button->gameObject->GetComponent<Image>()) image->color = interactable ? Color::White() : kGreyedOut;
    }
}

}  // namespace meta
