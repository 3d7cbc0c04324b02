/*
 * Builds toasts and confirm dialogs as child objects of one persistent canvas and can read them
 * back or confirm them. Get finds or creates that canvas, and the Show calls hang new panels under
 * it. The current toast is tracked by a reference and removed by its own fade tween, while alerts
 * are recognised by their object name and stack up until confirmed. A destroyed object can stay
 * among the children for a while, so the query methods skip those pending destruction.
 */
#include "services/platform/notice_canvas.h"

#include <algorithm>

#include "engine/engine.h"

namespace pemmora {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kObjectName = "NoticeCanvas";
constexpr const char* kToastPlate = "UI/Popup/toast";  // a rounded plate; a solid one where it is missing
constexpr Color kDialogText{0.15f, 0.15f, 0.15f, 1};

GameObject* AddLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                     Vec3 at, Vec2 size, Color color) {
    auto* label = parent->AddChild(name);
    label->localPosition = at;
    label->size = size;
    auto* t = label->AddComponent<engine::Text>(text, fontSize);
    t->color = color;
    return label;
}

GameObject* AddPanel(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, Color color) {
    auto* panel = parent->AddChild(name);
    panel->localPosition = at;
    panel->size = size;
    panel->AddComponent<engine::Image>()->color = color;
    return panel;
}

}  // namespace

// Looks the object up by name instead of caching a pointer, so the result belongs to the engine
// passed in. Lookup and creation share kObjectName, which is why a second call finds the first
// canvas rather than stacking another.
NoticeCanvas& NoticeCanvas::Get(engine::Engine& engine) {
    if (auto* existing = engine.Find(kObjectName))
        if (auto* notices = existing->GetComponent<NoticeCanvas>()) return *notices;
    auto* object = engine.CreateObject(kObjectName);
    object->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto* notices = object->AddComponent<NoticeCanvas>();
    engine.DontDestroyOnLoad(object);
    return *notices;
}

void NoticeCanvas::ShowToast(const std::string& text, bool isLong, bool isCenter) {
    if (auto* old = toast.get()) engine::Destroy(old);
    // Wide enough for its text (UTF-8 bytes: a CJK character counts three and is about as
    // wide as two Latin ones), within the screen.
    const float width = std::clamp(120.0f + 12.0f * static_cast<float>(text.size()), 360.0f, 640.0f);
    // For example, 24 bytes of text give 120 + 12 * 24 = 408 units; up to 20 bytes stay at the 360
    // minimum, and from 44 bytes on the width is capped at 640.
    auto* panel =
        AddPanel(gameObject, "Toast", {0, isCenter ? 0.0f : 160.0f, 0}, {width, 84}, Color::White());
    // With the anchor on the bottom edge, the 160 above becomes a height over that edge instead of
    // an offset from the centre.
    if (!isCenter) panel->anchor = {0.5f, 0};
    auto* image = panel->GetComponent<engine::Image>();
    image->raycastTarget = false;  // it only shows: taps reach the buttons under it
    if (engine::Engine::Get().resources.HasSprite(kToastPlate))
        image->sprite = kToastPlate;
    else
        image->color = {0.23f, 0.1f, 0.32f, 0.94f};
    auto* label = AddLabel(panel, "Text", text, 34, {0, 2, 0}, {width - 40, 70}, Color::White());
    toast = panel;
    auto* caption = label->GetComponent<engine::Text>();
    caption->bold = true;
    caption->outline = {0.15f, 0.05f, 0.2f, 0.8f};
    // Kept so that the fade scales the plate's own opacity: the fallback plate starts at 0.94, and
    // halfway through the fade it is at 0.47 while the caption is at 0.5.
    const float plateAlpha = image->color.a;
    float shown = isLong ? kLongSeconds : kShortSeconds;
    // The fade is part of the shown time: a short toast stays solid for 1.5 s and fades for 0.5 s,
    // a long one for 3 s and 0.5 s.
    engine::Tweens().ValueTo(panel, 1, 0,
                             [image, caption, plateAlpha](float alpha) {
                                 image->color.a = plateAlpha * alpha;
                                 caption->color.a = alpha;
                             },
                             {.time = kFadeSeconds, .delay = shown - kFadeSeconds, .onComplete = [panel] {
                                  engine::Destroy(panel);
                              }});
}

void NoticeCanvas::ShowAlert(const std::string& title, const std::string& message,
                             std::function<void()> onConfirm) {
    // A dimmed full-screen backdrop takes the taps meant for the game underneath.
    auto* dialog = AddPanel(gameObject, "AlertDialog", {0, 0, 0}, {4000, 4000}, {0, 0, 0, 0.5f});
    // The newest alert goes on top, the order ConfirmTopAlert relies on when it searches from the
    // back.
    dialog->SetAsLastSibling();
    auto* box = AddPanel(dialog, "Box", {0, 0, 0}, {600, 380}, Color::White());
    AddLabel(box, "Title", title, 36, {0, 140, 0}, {560, 60}, kDialogText)
        ->GetComponent<engine::Text>()
        ->bold = true;
    AddLabel(box, "Message", message, 30, {0, 30, 0}, {560, 140}, kDialogText);
    auto* confirm = AddPanel(box, "ConfirmButton", {0, -120, 0}, {240, 84}, {0.2f, 0.55f, 0.95f, 1});
    AddLabel(confirm, "Text", "确定", 32, {0, 0, 0}, {240, 84}, Color::White());
    engine::Ref<GameObject> self = dialog;
    confirm->AddComponent<engine::Button>()->AddListener([self, onConfirm = std::move(onConfirm)] {
        // A second press before the dialog is really gone must not run onConfirm again.
        if (!self || self->IsPendingDestroy()) return;
        // Destroyed before the callback runs, so an alert opened by onConfirm is already the
        // topmost open one. An empty onConfirm just closes the dialog.
        engine::Destroy(self.get());
        if (onConfirm) onConfirm();
    });
}

std::string NoticeCanvas::ToastText() const {
    auto* panel = toast.get();
    // The reference can still lead to a panel whose fade has ended but which is not yet removed;
    // that counts as no toast.
    if (!panel || panel->IsPendingDestroy()) return "";
    return panel->FindChild("Text")->GetComponent<engine::Text>()->text;
}

// Messages come in sibling order, so the topmost alert is last.
std::vector<std::string> NoticeCanvas::AlertMessages() const {
    std::vector<std::string> messages;
    for (auto& child : gameObject->children())
        if (child->name == "AlertDialog" && !child->IsPendingDestroy())
            messages.push_back(child->FindChild("Box/Message")->GetComponent<engine::Text>()->text);
    return messages;
}

bool NoticeCanvas::ConfirmTopAlert() {
    auto& children = gameObject->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->name == "AlertDialog" && !(*it)->IsPendingDestroy()) {
            (*it)->FindChild("Box/ConfirmButton")->GetComponent<engine::Button>()->Press();
            // Leaves the loop at once, because the press runs the callback, which may add children
            // and invalidate the iterator.
            return true;
        }
    return false;
}

}  // namespace pemmora
