#include "meta/play/booster_bar.h"

#include <string>

#include "meta/play/ui_booster_popup.h"
#include "meta/ui/hud_widgets.h"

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

}  // namespace

BoosterBar* BoosterBar::Create(GameObject& canvas, Booster& controller) {
    GameObject* root = canvas.AddChild("BoosterBar");
    root->anchor = {0.5f, 0};
    root->localPosition = {-60, 80};
    root->size = {kSpacing * 5, kButtonSize.y};
    auto* bar = root->AddComponent<BoosterBar>();
    bar->booster = &controller;
    Ref<Booster> target = &controller;
    for (std::size_t k = 0; k < std::size(kSlots); ++k) {
        const Slot& slot = kSlots[k];
        const Vec3 place{(static_cast<float>(k) - 2) * kSpacing, 0};
        AnimatedButton* button = AnimatedButton::Create(*root, slot.name, slot.icon, place, kButtonSize);
        GameObject* object = button->gameObject;
        button->onClick.push_back([target, click = slot.click] {
            if (auto* b = target.get()) (b->*click)();
        });
        Image* marker = AddPicture(*object, "Active", "", {0, 0}, kButtonSize + Vec2{8, 8});
        marker->color = {1, 0.9f, 0.3f, 0.35f};
        marker->gameObject->SetActive(false);
        AddPicture(*object, "AmountBadge", "", {36, -36}, {46, 40})->color = {0.55f, 0.2f, 0.45f, 0.95f};
        Text* amount = AddLabel(*object, "Amount", "0", {36, -36}, 28, {46, 40});
        controller.*slot.button = object;
        controller.*slot.active = marker->gameObject;
        controller.*slot.amount = amount;
        controller.*slot.popup = object->AddComponent<PopupOpener>(UIBoosterPopup::TemplateOf(slot.type));
        bar->buttons[IndexOf(slot.type)] = button;
    }
    return bar;
}

AnimatedButton* BoosterBar::ButtonOf(BOOSTER_TYPE type) const {
    const int value = static_cast<int>(type);
    if (value < 1 || value > Booster::kInGameBoosters) return nullptr;
    return buttons[IndexOf(type)].get();
}

// Greyed out while another booster is armed.
void BoosterBar::LateUpdate() {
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
