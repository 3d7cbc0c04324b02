/*
 * Equips the board's object with the piece rules; Obstacles looks for its Board there on waking,
 * so the caller adds the Board first.
 */
#include "board/play_rules.h"

#include "board/booster.h"
#include "board/effect_visuals.h"
#include "board/obstacles.h"
#include "board/special_piece_effects.h"
#include "engine/engine.h"

namespace board {

void AddPlayRules(engine::GameObject& boardObject) {
    boardObject.AddComponent<EffectVisuals>();
    boardObject.AddComponent<SpecialPieceEffects>();
    boardObject.AddComponent<Obstacles>();
    boardObject.engine().CreateObject("Booster")->AddComponent<Booster>();
}

}  // namespace board
