#pragma once
// The play scene's top strip: level, moves left, score, and the progress bar filling
// towards the three star thresholds while the cake grows in four stages. Each star mark
// turns gold once, when the score first reaches its band.
#include "board/play_seams.h"
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class UITop : public board::TopStrip {
  public:
    static constexpr const char* kStarMarkSprite = "UI/Map/star_grey";
    static constexpr float kStarFills[3] = {0.4f, 0.7f, 1.0f};  // how full the bar is at each star
    static constexpr engine::Vec2 kMovesRingSize{124, 124};     // inside the top strip
    static constexpr int kKeepPlayingMoves = 5;  // what Set5Moves shows and the lose popup grants

    engine::Ref<engine::Text> levelText, scoreText, movesText;
    engine::Ref<engine::Image> progess, cake, progressStar1, progressStar2, progressStar3;
    float progress = 0;
    float progress1 = kStarFills[0], progress2 = kStarFills[1], progress3 = kStarFills[2];
    int star1 = 0, star2 = 0, star3 = 0;
    bool greeting1 = false, greeting2 = false, greeting3 = false;
    float duration = 0.5f;
    int start = 0;
    int moves = 0;

    // The strip and its widgets at the top of `canvas`.
    static UITop* Create(engine::GameObject& canvas);

    void Awake() override;
    void Start() override;

    void UpdateScoreAmount(int score) override;
    void UpdateProgressBar(int score) override;
    void DecreaseMoves(bool effect) override;
    void Set5Moves();
    engine::Vec3 MovesWorldPosition() const override;

  private:
    engine::Routine StartUpdateScore(int target);
    engine::Routine StartUpdateProgress(float target);
    engine::Routine CelebrateStar(engine::Ref<engine::Image> mark);
    void Greet(bool& greeting, int cakeStage, engine::Image* mark);
    void ShowCake(int stage);
    void PlayMovesRing();
    void ShowMoves();

    int cakeNumber = 0;
};

}  // namespace meta
