#pragma once
// Puts the piece rules into a play scene: the effects of special pieces, the obstacles and
// the effect objects on the board's object, and the booster controller beside it.
namespace engine {
class GameObject;
}

namespace board {

void AddPlayRules(engine::GameObject& boardObject);

}  // namespace board
