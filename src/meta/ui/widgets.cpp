/*
 * Builders that dress an object for one entry of a layout table. Each gets the object and its
 * entry and adds the text or animated button that the kind stands for. Order matters inside them:
 * the look goes on first and the entry's own colour last, so a colour given in the table wins.
 * Where a builder adds the click sound, it does so before any listener of its own.
 */
#include "meta/ui/widgets.h"

#include <string>

#include "meta/audio/audio_manager.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"
#include "meta/ui/setting_switch_button.h"

namespace meta {

using namespace engine;

namespace {

constexpr float kLabelFontSize = 36;
constexpr float kCaptionFontSize = 40;
constexpr Vec2 kCloseSize{60, 60};
constexpr float kCaptionInset = 30;  // a caption leaves this much of its button's width free

void Tint(Graphic& graphic, const Widget& widget) {
    if (widget.color) graphic.color = *widget.color;
}

// A skin other than the two named ones, the empty one included, takes the last case, so a misspelt
// skin shows as an ordinary label.
void Look(engine::Text& text, std::string_view skin) {
    text.bold = true;
    if (skin == Skin::Frame) {
        OnFrame(&text);
    } else if (skin == Skin::Word) {
        text.color = {1, 0.85f, 0.2f, 1};
        text.outline = {0.45f, 0.15f, 0.05f, 1};
    } else {
        text.outline = {0, 0, 0, 0.5f};
    }
}

}  // namespace

void Kind::Label(GameObject& object, const Widget& widget) {
    auto* text = object.AddComponent<engine::Text>(std::string(widget.content),
                                                   widget.fontSize > 0 ? widget.fontSize : kLabelFontSize);
    Look(*text, widget.skin);
    Tint(*text, widget);
}

void Kind::Button(GameObject& object, const Widget& widget) {
    AnimatedButton* button = AnimatedButton::AddTo(object, "UI/Buttons/button_" + std::string(widget.skin));
    button->onClick.push_back(PlayButtonClick);
    Tint(*object.GetComponent<engine::Image>(), widget);
    if (widget.content.empty()) return;
    GameObject* caption = object.AddChild("Text");
    // On a button 200 units wide the caption gets 170.
    caption->size = {widget.size.x - kCaptionInset, widget.size.y};
    auto* text = caption->AddComponent<engine::Text>(
        std::string(widget.content), widget.fontSize > 0 ? widget.fontSize : kCaptionFontSize);
    text->bold = true;
    text->outline = {0, 0, 0, 0.4f};
}

void Kind::IconButton(GameObject& object, const Widget& widget) {
    AnimatedButton::AddTo(object, std::string(widget.content));
    Tint(*object.GetComponent<engine::Image>(), widget);
}

void Kind::CloseButton(GameObject& object, const Widget&) {
    object.size = kCloseSize;
    AnimatedButton* button = AnimatedButton::AddTo(object, "UI/Buttons/close");
    button->onClick.push_back(PlayButtonClick);
    // The listener stays on the button after this call, so it keeps a Ref and looks for the popup
    // at the click; outside a popup nothing is closed.
    Ref<GameObject> self = &object;
    button->onClick.push_back([self] {
        GameObject* closing = self.get();
        if (auto* popup = closing ? closing->GetComponentInParent<Popup>() : nullptr) popup->Close();
    });
}

void Kind::MusicSwitch(GameObject& object, const Widget&) {
    MusicButton::AddTo(object);
}
void Kind::SoundSwitch(GameObject& object, const Widget&) {
    SoundButton::AddTo(object);
}

}  // namespace meta
