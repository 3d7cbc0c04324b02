/*
 * Turns a style and a fill function into a registered popup template. When the template is built,
 * the builder's constructor makes the root with its frame, animator and Popup, then adds the
 * ribbon if the style has a title. Only after that does the fill function add the popup's own
 * widgets.
 */
#include "meta/ui/popup_builder.h"

#include "engine/components.h"
#include "engine/resources.h"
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

void RegisterPopupTemplate(Resources& resources, const std::string& path, PopupStyle style,
                           std::function<void(PopupBuilder&)> fill) {
    // The lambda owns the style and the fill function, since it can run after this call has
    // returned. The builder lives for one build only, so a widget's callback must not keep a
    // reference to it.
    resources.RegisterTemplate(path, [style = std::move(style), fill = std::move(fill)](GameObject& root) {
        PopupBuilder builder(root, style);
        if (fill) fill(builder);
    });
}

}  // namespace meta
