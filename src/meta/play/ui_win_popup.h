#pragma once
// The win popup: the level's score, cake and coin bonus, the earned stars revealed one by
// one with their sounds and bursts, then the continue button, which leads on to the next
// level. Opening it gives back the life the level took.
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class UIWinPopup : public engine::Component {
  public:
    static constexpr engine::Vec2 kStarBurstSize{300, 300};

    engine::Ref<engine::Text> levelText, scoreText, bonusText, buttonText;
    engine::Ref<engine::Text> cheerText;  // the word that celebrates, by the stars won
    engine::Ref<engine::Image> cake, star1, star2, star3;

    UIWinPopup() { wantsUpdate = false; }
    void Start() override;
    engine::Routine ShowStars(int stars);
    // The next level's popup opens by itself once the level list shows.
    void MapAutoPopup();
    // On to the level list, once: a press while the scene is already changing does nothing.
    void ContinueButtonClick();

    static void RegisterTemplate(engine::Resources& resources);

  private:
    void RevealStar(engine::Image* star, int number);
};

}  // namespace meta
