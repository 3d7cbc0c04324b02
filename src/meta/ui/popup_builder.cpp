#include "meta/ui/popup_builder.h"

#include "engine/resources.h"
#include "meta/audio/audio_manager.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;

namespace {

Popup& MakePopupRoot(GameObject& root, const PopupStyle& style) {
    root.size = style.size;
    root.AddComponent<Image>(style.frame);
    Popup::AddOpenCloseStates(*root.AddComponent<Animator>());
    auto* popup = root.AddComponent<Popup>();
    popup->backgroundColor = style.backgroundColor;
    return *popup;
}

}  // namespace

PopupBuilder::PopupBuilder(GameObject& root, const PopupStyle& style)
    : root(root), popup(MakePopupRoot(root, style)) {
    if (style.title.empty()) return;
    // The ribbon sticks out above the frame's top edge, its title a little higher still.
    // clang-format off
    const Widget ribbon[] = {
        {.kind = Kind::Image, .name = "Ribbon", .content = style.ribbon, .anchor = Anchor::Top,
         .size = {500, 110}, .margin = -22},
        {.kind = Kind::Label, .name = "Title", .content = style.title, .anchor = Anchor::Top,
         .size = {460, 110}, .margin = -30, .fontSize = 44},
    };
    // clang-format on
    title = Add(ribbon).Get<Text>("Title");
}

Text* PopupBuilder::AddText(const std::string& name, const std::string& text, Vec3 position, float fontSize,
                            Vec2 size) {
    GameObject* object = root.AddChild(name);
    object->localPosition = position;
    object->size = size;
    return object->AddComponent<Text>(text, fontSize);
}

Image* PopupBuilder::AddImage(const std::string& name, const std::string& sprite, Vec3 position, Vec2 size) {
    return AddPicture(root, name, sprite, position, size);
}

AnimatedButton* PopupBuilder::AddButton(const std::string& name, const std::string& caption,
                                        const std::string& colour, Vec3 position,
                                        std::function<void()> action, Vec2 size) {
    AnimatedButton* button =
        AnimatedButton::Create(root, name, "UI/Buttons/button_" + colour, position, size);
    button->onClick.push_back(PlayButtonClick);
    if (action) button->onClick.push_back(std::move(action));
    if (!caption.empty()) {
        GameObject* label = button->gameObject->AddChild("Text");
        label->size = {size.x - 30, size.y};
        auto* text = label->AddComponent<Text>(caption, 40);
        text->bold = true;
        text->outline = {0, 0, 0, 0.4f};
    }
    return button;
}

AnimatedButton* PopupBuilder::AddCloseButton() {
    const Widget close[] = {
        {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6}};
    return Add(close).Get<AnimatedButton>("CloseButton");
}

void RegisterPopupTemplate(Resources& resources, const std::string& path, PopupStyle style,
                           std::function<void(PopupBuilder&)> fill) {
    resources.RegisterTemplate(path, [style = std::move(style), fill = std::move(fill)](GameObject& root) {
        PopupBuilder builder(root, style);
        if (fill) fill(builder);
    });
}

}  // namespace meta
