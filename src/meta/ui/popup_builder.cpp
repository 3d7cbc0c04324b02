#include "meta/ui/popup_builder.h"

#include "meta/audio/audio_manager.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"

namespace meta {

using namespace engine;

namespace {
constexpr Vec2 kRibbonSize{500, 110};
constexpr Vec2 kCloseSize{60, 60};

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
    Vec3 top{0, style.size.y / 2 - kRibbonSize.y * 0.3f};
    AddImage("Ribbon", style.ribbon, top, kRibbonSize);
    title = AddLabel(root, "Title", style.title, top + Vec3{0, 8}, 44, {kRibbonSize.x - 40, kRibbonSize.y});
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
    return AddCloseButton({root.size.x / 2 - kCloseSize.x * 0.6f, root.size.y / 2 - kCloseSize.y * 0.6f});
}

AnimatedButton* PopupBuilder::AddCloseButton(Vec3 position) {
    AnimatedButton* button =
        AnimatedButton::Create(root, "CloseButton", "UI/Buttons/close", position, kCloseSize);
    Ref<Popup> target = &popup;
    button->onClick.push_back(PlayButtonClick);
    button->onClick.push_back([target] {
        if (auto* p = target.get()) p->Close();
    });
    return button;
}

void RegisterPopupTemplate(Resources& resources, const std::string& path, PopupStyle style,
                           std::function<void(PopupBuilder&)> fill) {
    resources.RegisterTemplate(path, [style = std::move(style), fill = std::move(fill)](GameObject& root) {
        PopupBuilder builder(root, style);
        if (fill) fill(builder);
    });
}

}  // namespace meta
