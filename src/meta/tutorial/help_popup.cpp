#include "meta/tutorial/help_popup.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "board/board.h"
#include "board/configure.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "meta/audio/audio_manager.h"
#include "meta/tutorial/help.h"
#include "meta/tutorial/overlay_scene.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/popup.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;

namespace {

constexpr Color kShade{0.04f, 0.02f, 0.1f, 0.68f};
constexpr Color kFrameColour{1, 0.86f, 0.35f, 1};
constexpr float kPanelArtWidth = 600, kCapHeight = 32;  // reference units of the slices' art
constexpr float kSliceOverlap = 2;  // pixels the middle slice reaches under the others: no seam
constexpr float kCaptionSize = 34;
constexpr float kBobTime = 1.5f;
constexpr float kHandRest = 0.35f, kHandDrag = 0.8f, kHandHold = 0.45f;  // seconds
// The levels whose arrows bob towards what they point at.
constexpr int kBobbingLevels[] = {1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 18, 20, 23, 25};

void Swallow(bool held) {
    if (auto* settings = board::Configure::instance.get()) settings->touchIsSwallowed = held;
}

// The finger going down and coming up on a button or the mask, wherever it is let go.
class HelpTouch : public Component {
  public:
    std::function<void()> down, up;
    bool pressed = false;

    HelpTouch() { wantsUpdate = false; }
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override {
        pressed = true;
        if (auto* animator = gameObject->GetComponent<Animator>()) {
            animator->SetTrigger("Pressed");
            PlayButtonClick();
        }
        if (down) down();
    }
    void OnPointerUp(const PointerEvent&) override {
        if (!std::exchange(pressed, false)) return;
        if (up) up();
    }
    // Taken away under the finger (laid out again, or its level ended): the board may
    // have touches again.
    void OnDestroy() override {
        if (pressed) Swallow(false);
    }
};

// A captioned button in the game's green look; what a press does is bound to its HelpTouch.
void HelpButton(GameObject& object, const Widget& widget) {
    object.AddComponent<Image>("UI/Buttons/button_green");
    AnimatedButton::AddPressedState(*object.AddComponent<Animator>());
    GameObject* caption = object.AddChild("Text");
    caption->size = widget.size;
    auto* text = caption->AddComponent<Text>(std::string(widget.content), kCaptionSize);
    text->bold = true;
    text->outline = {0, 0, 0, 0.4f};
}

// Rectangles of the screen as widgets of a table, placed from the middle of their parent.
class Table {
  public:
    Table(Vec2 screen, float unit) : screen{0, 0, screen.x, screen.y}, unit(unit) {}

    Widget& Add(Widget widget, const RectF& rect, const RectF* parent = nullptr) {
        const RectF& in = parent ? *parent : screen;
        widget.name = Keep(widget.name);
        widget.parent = Keep(widget.parent);
        widget.content = Keep(widget.content);
        widget.at = {(rect.x + rect.w / 2 - (in.x + in.w / 2)) / unit,
                     ((in.y + in.h / 2) - (rect.y + rect.h / 2)) / unit};
        widget.size = {rect.w / unit, rect.h / unit};
        return rows.emplace_back(widget);
    }
    std::string_view Keep(std::string_view text) { return text.empty() ? text : texts.emplace_back(text); }

    RectF screen;
    float unit;
    std::vector<Widget> rows;

  private:
    std::deque<std::string> texts;  // what the rows' names and contents point at
};

// The board waits for a swap with no booster armed.
bool NothingArmed() {
    const board::Board* board = board::Board::Find();
    return board && board->state == board::GAME_STATE::WAITING_USER_SWAP && !board->lockSwap &&
           board->booster == board::BOOSTER_TYPE::NONE;
}

}  // namespace

void HelpPopup::RegisterTemplate(Resources& resources, const std::string& path,
                                 const board::TutorialStep& step) {
    resources.RegisterTemplate(path, [step](GameObject& root) {
        PlaceWidget(root, {.anchor = Anchor::Stretch});
        root.AddComponent<HelpPopup>()->step = step;
    });
}

void HelpPopup::Start() {
    Build();
}

// A popup is open on the scene's canvas other than the one that holds what the step lights
// (the map's level popup holds its begin boosters): a booster's shop, the settings, a
// reshuffle, an encouragement.
bool HelpPopup::Covered() const {
    const GameObject* canvas = engine().Find("Canvas");
    if (!canvas) return false;
    const GameObject* lit =
        step.element.empty() ? nullptr : engine().Find(step.element.substr(0, step.element.find('+')));
    for (const auto& child : canvas->children()) {
        const Popup* popup = child->GetComponent<Popup>();
        if (!popup || popup->Closing() || !child->activeSelf() || child->IsPendingDestroy()) continue;
        bool holdsLit = false;
        for (const GameObject* up = lit; up && !holdsLit; up = up->parent()) holdsLit = up == child.get();
        if (!holdsLit) return true;
    }
    return false;
}

void HelpPopup::LateUpdate() {
    // Out of the way while a popup is open over the scene, and back when it has gone.
    const bool covered = Covered();
    if (GameObject* shown = content.get(); shown && shown->activeSelf() == covered)
        shown->SetActive(!covered);
    // A booster's second step with the booster not taken (its shop closed without a purchase)
    // would ask for a tap that does nothing: the tutorial ends, as the next swap would end it.
    if (!covered && step.shownBy == board::TutorialTrigger::BOOSTER_BUTTON && NothingArmed()) {
        if (Help* help = Help::instance.get()) help->BoosterNotTaken();
        return;
    }
    if (!covered && !(ReadOverlayScene(engine(), step) == shownFor)) Build();
}

void HelpPopup::Build() {
    Engine& e = engine();
    StopAllRoutines();
    if (GameObject* old = content.get()) {
        old->SetActive(false);
        e.Destroy(old);
    }
    shownFor = ReadOverlayScene(e, step);
    const OverlayPlan plan = PlanOverlay(shownFor);
    Table table(shownFor.screen, shownFor.unit);
    table.Add({.name = "Content"}, table.screen);

    // The mask: its largest piece takes the name and the touches, the others lie in it. On a
    // step the player only reads, a clear sheet over everything takes every touch.
    std::vector<RectF> pieces = plan.mask;
    std::sort(pieces.begin(), pieces.end(),
              [](const RectF& a, const RectF& b) { return a.w * a.h > b.w * b.h; });
    const bool readOnly = !step.TakesAction();
    const RectF maskRect = pieces.empty() ? table.screen : pieces.front();
    table.Add({.kind = Kind::Image,
               .name = "HelpMask",
               .parent = "Content",
               .color = pieces.empty() ? Color::Clear() : kShade},
              maskRect);
    for (std::size_t k = 1; k < pieces.size(); ++k)
        table.Add({.kind = Kind::Image,
                   .name = "MaskPiece" + std::to_string(k),
                   .parent = "HelpMask",
                   .color = kShade},
                  pieces[k], &maskRect);
    if (readOnly)
        table.Add({.kind = Kind::Image, .name = "TouchSheet", .parent = "HelpMask", .color = Color::Clear()},
                  table.screen, &maskRect);
    for (std::size_t k = 0; k < plan.frame.size(); ++k)
        table.Add({.kind = Kind::Image,
                   .name = "Frame" + std::to_string(k + 1),
                   .parent = "Content",
                   .color = kFrameColour},
                  plan.frame[k]);
    for (std::size_t k = 0; k < plan.corners.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        table.Add({.kind = Kind::Image,
                   .name = "CornerShade" + n,
                   .parent = "Content",
                   .content = "UI/Tutorial/frame_corner_shade",
                   .color = kShade},
                  plan.corners[k].at);
        table.Add({.kind = Kind::Image,
                   .name = "Corner" + n,
                   .parent = "Content",
                   .content = "UI/Tutorial/frame_corner",
                   .color = kFrameColour},
                  plan.corners[k].at);
    }
    for (std::size_t k = 0; k < plan.arrows.size(); ++k)
        table.Add({.kind = Kind::Image,
                   .name = k == 0 ? "Arrow" : "Arrow" + std::to_string(k + 1),
                   .parent = "Content",
                   .content = "UI/Tutorial/arrow"},
                  plan.arrows[k]);
    if (plan.hand)
        table.Add({.kind = Kind::Image,
                   .name = "Hand",
                   .parent = "Content",
                   .content = "UI/Tutorial/hand",
                   .color = Color{1, 1, 1, 0.92f}},
                  *plan.hand);
    if (plan.panel) {
        const RectF& panel = *plan.panel;
        const float cap = kCapHeight * (panel.w / shownFor.unit) / kPanelArtWidth * shownFor.unit;
        table.Add({.name = "Panel", .parent = "Content"}, panel);
        table.Add(
            {.kind = Kind::Image, .name = "PanelTop", .parent = "Panel", .content = "UI/Tutorial/panel_top"},
            {panel.x, panel.y, panel.w, cap}, &panel);
        table.Add({.kind = Kind::Image,
                   .name = "PanelMiddle",
                   .parent = "Panel",
                   .content = "UI/Tutorial/panel_middle"},
                  {panel.x, panel.y + cap - kSliceOverlap, panel.w, panel.h - 2 * cap + 2 * kSliceOverlap},
                  &panel);
        table.Add({.kind = Kind::Image,
                   .name = "PanelBottom",
                   .parent = "Panel",
                   .content = "UI/Tutorial/panel_bottom"},
                  {panel.x, panel.y + panel.h - cap, panel.w, cap}, &panel);
        table.Add({.kind = Kind::Image, .name = "Guide", .parent = "Panel", .content = "UI/Tutorial/guide"},
                  plan.guide, &panel);
        table.Add({.kind = Kind::Label,
                   .name = "HelpText",
                   .parent = "Panel",
                   .content = plan.text,
                   .fontSize = plan.fontSize,
                   .skin = Skin::Frame},
                  plan.textBox, &panel);
        if (plan.skip)
            table.Add({.kind = HelpButton, .name = "SkipButton", .parent = "Panel", .content = step.skip},
                      *plan.skip, &panel);
        if (plan.next)
            table.Add({.kind = HelpButton, .name = "NextButton", .parent = "Panel", .content = step.next},
                      *plan.next, &panel);
    }
    const Layout layout = BuildLayout(*gameObject, table.rows);
    content = layout.Find("Content");

    const auto bind = [&layout, self = Ref<HelpPopup>(this)](const char* name, void (HelpPopup::*down)(),
                                                             void (HelpPopup::*up)()) {
        GameObject* object = layout.Find(name);
        if (!object) return;
        auto* touch = object->AddComponent<HelpTouch>();
        touch->down = [self, down] {
            if (HelpPopup* popup = self.get()) (popup->*down)();
        };
        touch->up = [self, up] {
            if (HelpPopup* popup = self.get()) (popup->*up)();
        };
    };
    // The mask's pieces and the panel take the finger (the panel as part of the mask); the
    // frame, the arrows and the hand let it through to whatever lies under them.
    for (const Widget& row : table.rows)
        if (row.name == "HelpMask" || row.name.starts_with("MaskPiece") || row.name == "TouchSheet" ||
            row.name.starts_with("Panel"))
            if (auto* image = layout.Get<Image>(row.name)) image->raycastTarget = true;
    bind("HelpMask", &HelpPopup::MaskDown, &HelpPopup::MaskUp);
    bind("Panel", &HelpPopup::MaskDown, &HelpPopup::MaskUp);
    bind("NextButton", &HelpPopup::NextButtonDown, &HelpPopup::NextButtonUp);
    bind("SkipButton", &HelpPopup::SkipButtonDown, &HelpPopup::SkipButtonUp);

    for (std::size_t k = 0; k < plan.corners.size(); ++k)
        for (const char* part : {"CornerShade", "Corner"})
            if (GameObject* corner = layout.Find(part + std::to_string(k + 1)))
                corner->localRotation = plan.corners[k].rotation;
    arrow = layout.Find("Arrow");
    if (plan.arrowsUp)
        for (std::size_t k = 0; k < plan.arrows.size(); ++k)
            if (GameObject* shown = layout.Find(k == 0 ? "Arrow" : "Arrow" + std::to_string(k + 1)))
                shown->localRotation = 180;
    Bob();
    if (GameObject* hand = layout.Find("Hand")) {
        const Vec3 from = hand->localPosition;
        StartRoutine(
            DragHand(from, from + Vec3{plan.handTravel.x, -plan.handTravel.y, 0} * (1 / shownFor.unit)));
    }
}

// Endlessly one world unit down over 1.5 s, then from the top again: towards what it points
// at. On level 25's second step the arrow after it, at the second piece, does the same.
void HelpPopup::Bob() {
    GameObject* first = arrow.get();
    if (!first || std::find(std::begin(kBobbingLevels), std::end(kBobbingLevels), Help::Level()) ==
                      std::end(kBobbingLevels))
        return;
    std::vector<GameObject*> arrows{first};
    const Help* help = Help::instance.get();
    if (Help::Level() == 25 && help && help->step == 2) {
        const auto& siblings = first->parent()->children();
        const auto at = static_cast<std::size_t>(first->GetSiblingIndex()) + 1;
        if (at < siblings.size()) arrows.push_back(siblings[at].get());
    }
    const float down = shownFor.worldUnit / shownFor.unit;  // in the canvas's reference units
    for (GameObject* bobbing : arrows)
        engine().tweens.MoveTo(bobbing, bobbing->localPosition - Vec3{0, down, 0},
                               {.time = kBobTime, .loop = LoopType::LOOP, .isLocal = true});
}

// The hand drags the piece onto its neighbour, lets go, and starts again.
Routine HelpPopup::DragHand(Vec3 from, Vec3 to) {
    const Ref<GameObject> hand = content ? content->FindChild("Hand") : nullptr;
    while (GameObject* shown = hand.get()) {
        shown->localPosition = from;
        co_await WaitForSeconds(kHandRest);
        if (!hand) co_return;
        engine().tweens.MoveTo(hand.get(), to,
                               {.time = kHandDrag, .ease = Ease::IN_OUT_SINE, .isLocal = true});
        co_await WaitForSeconds(kHandDrag + kHandHold);
    }
}

void HelpPopup::NextButtonDown() {
    Swallow(true);
}
void HelpPopup::SkipButtonDown() {
    Swallow(true);
}
void HelpPopup::MaskDown() {
    Swallow(true);
}
void HelpPopup::MaskUp() {
    Swallow(false);
}

void HelpPopup::NextButtonUp() {
    Swallow(false);
    if (Help* help = Help::instance.get()) help->ShowNextStep(*gameObject);
}

void HelpPopup::SkipButtonUp() {
    Swallow(false);
    if (Help* help = Help::instance.get()) {
        help->step = 0;
        help->SelfDisactive();
    }
}

}  // namespace meta
