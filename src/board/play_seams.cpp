#include "board/play_seams.h"

namespace board {

Tutorial* Tutorial::instance = nullptr;
BoardAudio* BoardAudio::instance = nullptr;
EffectPool* EffectPool::instance = nullptr;
SpecialEffects* SpecialEffects::instance = nullptr;
ObstacleRules* ObstacleRules::instance = nullptr;
BoosterControl* BoosterControl::instance = nullptr;

}  // namespace board
