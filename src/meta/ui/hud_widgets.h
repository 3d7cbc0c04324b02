#pragma once
// Small helpers shared by the interface (popups and the play scene): text on a frame, word wrapping,
// the world position of a canvas object, and effects shown on the canvas.
#include <string>

#include "engine/fwd.h"
#include "engine/math.h"

namespace meta {

// Text on a popup's light frame.
inline constexpr engine::Color kPopupTextColor{0.45f, 0.24f, 0.12f, 1};
engine::Text* OnFrame(engine::Text* text);

// Breaks a text at spaces into lines of at most `width` characters (labels do not wrap
// by themselves); a longer word keeps its own line.
std::string WrapWords(const std::string& text, std::size_t width);

// Where a canvas object shows on the screen, as a point of the world (z = 0).
engine::Vec3 CanvasToWorld(const engine::GameObject& canvasObject);

// An effect template made for the world, shown instead on the canvas under `parent`: it
// gets an image of its picture (its frame animation drives both).
void ShowOnCanvas(engine::GameObject& effect, engine::GameObject& parent, engine::Vec2 size);

// A pooled effect played once at the centre of `parent`.
void PlayCanvasEffect(const std::string& path, engine::GameObject& parent, engine::Vec2 size);

}  // namespace meta
