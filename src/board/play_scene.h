#pragma once
// The play scene: the templates of every cell, tile, border and piece resource, and the
// scene "Play" with its camera, the "Board" and the interface "Canvas".
#include "engine/fwd.h"

#include <functional>

namespace board {

inline constexpr const char* kPlayScene = "Play";
// Half the visible height: a 9-column board (8.64 units) fits the portrait 9:16 view with
// about half a cell of margin on each side.
inline constexpr float kPlayCameraSize = 8.6f;
// The sorting layer of pictures flying to the target strip: drawn over the interface.
inline constexpr const char* kFlightLayer = "On Top UI";

// Adds the interface around the board (strips, popups, the booster bar) while the scene is
// built, after the board and before anything starts.
using PlaySceneDecorator = std::function<void(engine::Engine&)>;

// Registers the board's templates (idempotent) and the scene.
void RegisterBoardTemplates(engine::Engine& engine);
void RegisterPlayScene(engine::Engine& engine, PlaySceneDecorator decorate = {});

}  // namespace board
