/*
 * Builds the row of booster buttons from one table and keeps its look in step with the booster
 * controller. Create makes the widgets, routes clicks to the controller and hands it the objects
 * it needs, so the controller can show, hide and count without knowing the bar. From then on
 * LateUpdate polls the board and the controller each frame, refitting the bar and updating prompt,
 * padlocks and tint. The table's order sets the positions on screen, while the arrays of buttons
 * and locks are indexed by booster type.
 */
#include "meta/play/booster_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine/engine.h"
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
    // Pointers to members of Booster let one loop wire every slot; each row must name the members
    // that belong to its own type, since nothing checks that they match.
    void (Booster::*click)();
    Ref<GameObject> Booster::*button;
    Ref<GameObject> Booster::*active;
    Ref<Text> Booster::*amount;
    Ref<board::PopupOpener> Booster::*popup;
};

// A row's name is also its object's name, which Create uses to find the button and attach the
// click, so names must be unique. A new row also needs a type within 1 to kInGameBoosters, the
// range the bar's arrays cover.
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

// Valid only for types from 1 to kInGameBoosters: 1 maps to 0, but a value of 0 would wrap to a
// huge index. ButtonOf checks the range before calling it.
std::size_t IndexOf(BOOSTER_TYPE type) { return static_cast<std::size_t>(static_cast<int>(type) - 1); }

// What each button shows over its picture: the glowing ring while armed and the count on
// a rounded badge at its corner.
// clang-format off
constexpr Widget kButtonOverlay[] = {
    {.kind = Kind::Image, .name = "Active", .content = "UI/Boosters/armed_ring", .size = {136, 136}},
    {.kind = Kind::Image, .name = "AmountBadge", .content = "UI/Boosters/badge", .at = {36, -38}, .size = {52, 40}},
    {.kind = Kind::Label, .name = "Amount", .content = "0", .at = {36, -36}, .size = {46, 36}, .fontSize = 26},
};
// A slot whose booster comes on a later level: the padlock and that level.
constexpr Widget kLockedSlot[] = {
    {.kind = Kind::Image, .name = "Locked", .content = "UI/Boosters/locked_slot", .size = kButtonSize},
    {.kind = Kind::Label, .name = "UnlockLevel", .parent = "Locked", .anchor = Anchor::Bottom, .size = {110, 34},
     .margin = -6, .fontSize = 24},
};
// Shown above the bar while a booster is armed.
constexpr Widget kPrompt[] = {
    {.kind = Kind::Label, .name = "TapPrompt", .content = "Tap a piece", .anchor = Anchor::Top, .size = {400, 50},
     .margin = -58, .fontSize = 36, .color = Color{1, 0.93f, 0.55f, 1}},
};
// clang-format on

}  // namespace

// The bar and its buttons are built first, because the prompt, padlocks and overlays are then
// attached to the objects that layout returns.
BoosterBar* BoosterBar::Create(GameObject& canvas, Booster& controller) {
    // The bar along the bottom edge, left of the settings button; a button per slot.
    std::vector<Widget> widgets = {{.name = "BoosterBar",
                                    .anchor = Anchor::Bottom,
                                    .size = {kSpacing * static_cast<float>(std::size(kSlots)), kButtonSize.y},
                                    .margin = 28}};
    // Offsets are taken from the middle slot, so the five buttons sit at x = -236, -118, 0, 118
    // and 236. The 2 is the middle index of five and has to change with the number of slots.
    for (std::size_t k = 0; k < std::size(kSlots); ++k)
        widgets.push_back({.kind = Kind::IconButton, .name = kSlots[k].name, .parent = "BoosterBar",
                           .content = kSlots[k].icon, .at = {(static_cast<float>(k) - 2) * kSpacing, 0},
                           .size = kButtonSize});
    const Layout layout = BuildLayout(canvas, widgets);
    auto* bar = layout.Find("BoosterBar")->AddComponent<BoosterBar>();
    // As a child of the bar the prompt moves and shrinks with it.
    bar->prompt = BuildLayout(*layout.Find("BoosterBar"), kPrompt).Find("TapPrompt");
    bar->booster = &controller;
    for (const Slot& slot : kSlots) {
        GameObject* object = layout.Find(slot.name);
        layout.OnClick(slot.name, controller, slot.click);
        // The padlock is a child of the bar, not of the button: it shows just when the button is
        // inactive, and as the button's child it would be hidden along with it.
        const Layout locked = BuildLayout(*layout.Find("BoosterBar"), kLockedSlot);
        GameObject* lock = locked.Find("Locked");
        // Both share the bar as parent, so copying the local position puts the padlock exactly
        // where the button is.
        lock->localPosition = object->localPosition;
        locked.Get<Text>("UnlockLevel")->text = "Lv " + std::to_string(Booster::UnlockLevel(slot.type));
        bar->locks[IndexOf(slot.type)] = lock;
        // The ring and badge, by contrast, are children of the button and disappear with it.
        const Layout overlay = BuildLayout(*object, kButtonOverlay);
        overlay.Find("Active")->SetActive(false);
        // From here on the controller holds this slot's button, armed marker, count label and
        // popup opener.
        controller.*slot.button = object;
        controller.*slot.active = overlay.Find("Active");
        controller.*slot.amount = overlay.Get<Text>("Amount");
        controller.*slot.popup = object->AddComponent<PopupOpener>(UIBoosterPopup::TemplateOf(slot.type));
        bar->buttons[IndexOf(slot.type)] = object->GetComponent<AnimatedButton>();
    }
    return bar;
}

// The lower bound also keeps IndexOf from wrapping, so a type outside the bar gives null instead
// of a bad index.
AnimatedButton* BoosterBar::ButtonOf(BOOSTER_TYPE type) const {
    const int value = static_cast<int>(type);
    if (value < 1 || value > Booster::kInGameBoosters) return nullptr;
    return buttons[IndexOf(type)].get();
}

// Pixels are divided by the canvas scale so that everything is in reference units. On a screen 720
// wide with the neighbour starting at 610, right is 598 and the room 582; the 590 wide bar scales
// to about 0.99 and its centre goes to (16 + 598) / 2 - 360 = -53. With no neighbour the bar is
// centred on the screen. It is not enlarged past its size, and negative room gives scale 0.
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

// Greyed out while another booster is armed; a slot not unlocked yet shows its padlock; the
// prompt shows while a booster waits for its piece.
void BoosterBar::LateUpdate() {
    FitBeside();
    const board::Board* board = board::Board::Find();
    if (GameObject* shown = prompt.get()) shown->SetActive(board && board->booster != BOOSTER_TYPE::NONE);
    const Booster* controller = booster.get();
    // Without a controller the fit and the prompt are still updated; only the slots are left as
    // they are.
    if (!controller) return;
    for (const Slot& slot : kSlots) {
        AnimatedButton* button = ButtonOf(slot.type);
        if (!button) continue;
        if (GameObject* lock = locks[IndexOf(slot.type)].get())
            lock->SetActive(!button->gameObject->activeSelf());
        // Asked anew every frame, so the tint and the button's reaction follow the controller
        // without any notification.
        const bool interactable = controller->Interactable(slot.type);
        button->interactable = interactable;
        if (auto* image = button->gameObject->GetComponent<Image>()) image->color = interactable ? Color::White() : kGreyedOut;
    }
}

}  // namespace meta
