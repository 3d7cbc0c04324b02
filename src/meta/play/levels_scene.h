#pragma once
// The scene "Levels", where a level is chosen and every level returns to: buttons for the
// opened levels with their stars and a play button for the chosen one. Coming back from a
// level, the level the popups asked for (`autoPopup`: the next one, or the same to replay)
// is the chosen one.
#include "engine/engine.h"

namespace meta {

class LevelsScene : public engine::Component {
  public:
    static constexpr int kColumns = 5;
    static constexpr int kShownLevels = 30;  // the most recent opened levels
    static constexpr float kTransitionTime = 1.0f;

    int current = 0;  // the level the play button starts
    engine::Ref<engine::Text> playText;

    LevelsScene() { wantsUpdate = false; }
    void Awake() override;
    void Choose(int level);
    void PlayButtonClick();

    // The first and last level the grid shows.
    static int FirstShownLevel(int openedLevel);
};

void RegisterLevelsScene(engine::Engine& engine);

}  // namespace meta
