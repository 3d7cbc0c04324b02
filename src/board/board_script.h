#pragma once
// QA script commands of the play scene: open a level by number or from a file, swap and
// tap cells through the real pointer path, wait for the board to settle, and the "board"
// section of the dump (state, counters, targets and every cell).
#include "engine/result.h"
#include "engine/script_runner.h"

#include <filesystem>

namespace board {

// Adds `level N`, `level-file PATH`, `swap ROW COL DIR`, `tap ROW COL`, `wait-still` and
// the dump section "board".
void RegisterBoardScriptCommands(engine::ScriptRunner& runner);

// Opens the play scene on level `number` as the map does, and runs frames until the
// board exists. The command line's --level uses it too.
engine::Status OpenLevel(engine::ScriptRunner& runner, int number);
// The same with the level file at `file`, played as the test level.
engine::Status OpenLevelFile(engine::ScriptRunner& runner, const std::filesystem::path& file);

}  // namespace board
