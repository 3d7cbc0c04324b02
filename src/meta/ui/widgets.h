#pragma once
// The game's widget kinds and looks for layout tables (engine/layout.h): labels in the
// game's text looks, the animated buttons with their click sound, the close button of a
// popup, and the music and sound switches.
#include <string_view>

#include "engine/layout.h"

namespace meta {

// Looks named in a table's `skin`. A captioned button's skin is its colour instead: green,
// blue, orange, red, purple or yellow (the picture "UI/Buttons/button_<colour>").
namespace Skin {
inline constexpr std::string_view Frame = "frame";  // a label on a popup's light frame: brown
inline constexpr std::string_view Word = "word";    // the big encouragement words: gold, brown outline
}  // namespace Skin

struct Kind {
    static constexpr engine::WidgetKind Image = engine::Kind::Image;
    // Bold text, white with a dark outline (the HUD, ribbons) unless the skin says otherwise.
    static void Label(engine::GameObject& object, const engine::Widget& widget);
    // A captioned button (content: the caption, 40 units by default): plays the click sound,
    // then what is bound to it.
    static void Button(engine::GameObject& object, const engine::Widget& widget);
    // A picture (content) that presses like a button; silent, for screens that play their own sound.
    static void IconButton(engine::GameObject& object, const engine::Widget& widget);
    // The round close button of the popup it is in (60 × 60): the click sound, then the popup closes.
    static void CloseButton(engine::GameObject& object, const engine::Widget& widget);
    // The music and sound switches (80 × 80), bound to their settings.
    static void MusicSwitch(engine::GameObject& object, const engine::Widget& widget);
    static void SoundSwitch(engine::GameObject& object, const engine::Widget& widget);
};

}  // namespace meta
