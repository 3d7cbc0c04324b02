#pragma once
// Builds popup templates from code: the root with its `Popup`, open/close states and frame
// picture, an optional title ribbon, and the popup's own widgets from a layout table placed
// on the frame. Every popup of the game (win, lose, settings, shop, level…) is made through it:
//
//   constexpr engine::Widget kLose[] = {
//       {.kind = Kind::Label, .name = "Message", .content = "Out of moves", .at = {0, 80}, .skin =
//       Skin::Frame},
//       {.kind = Kind::Button, .name = "Replay", .content = "Replay", .at = {0, -250}, .size = {300, 100},
//        .skin = "green"},
//       {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = engine::Anchor::TopRight, .margin = 6},
//   };
//   RegisterPopupTemplate(engine.resources, "Prefabs/PlayScene/LosePopup", {.title = "Level failed"},
//                         [](PopupBuilder& popup) {
//       engine::Layout layout = popup.Add(kLose);
//       layout.OnClick("Replay", [] { /* … */ });
//   });
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "engine/fwd.h"
#include "engine/layout.h"
#include "engine/math.h"

namespace meta {

class Popup;

struct PopupStyle {
    static constexpr const char* kLargeFrame = "UI/Popup/frame_large";  // 650 × 850 units
    static constexpr const char* kSmallFrame = "UI/Popup/frame_small";
    static constexpr engine::Vec2 kSmallSize{600, 450};
    static constexpr const char* kBlueRibbon = "UI/Popup/ribbon_blue";

    std::string frame = kLargeFrame;
    engine::Vec2 size{650, 850};
    std::string title;                             // empty: no ribbon
    std::string ribbon = "UI/Popup/ribbon_red";    // or kBlueRibbon
    engine::Color backgroundColor{0, 0, 0, 0.6f};  // the dimming layer behind the popup

    // The small frame under a blue ribbon: the board's announcements and the buy popups.
    static PopupStyle SmallBlue(std::string title) {
        return {.frame = kSmallFrame, .size = kSmallSize, .title = std::move(title), .ribbon = kBlueRibbon};
    }
};

class PopupBuilder {
  public:
    PopupBuilder(engine::GameObject& root, const PopupStyle& style);

    engine::GameObject& root;
    Popup& popup;
    engine::Text* title = nullptr;

    // Builds a table's widgets on the popup's frame.
    engine::Layout Add(std::span<const engine::Widget> widgets) { return engine::BuildLayout(root, widgets); }
};

// Registers a popup template built by `fill`; Instantiate / PopupOpener open it.
void RegisterPopupTemplate(engine::Resources& resources, const std::string& path, PopupStyle style,
                           std::function<void(PopupBuilder&)> fill);

}  // namespace meta
