// The top strip: what it shows at the start, how the score and the bar follow the board,
// the star marks and cake stages, and the moves label.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "meta/play/ui_top.h"

namespace meta {
namespace {

using namespace engine;
using testing::HudFixture;

using testing::kOneMatch;

class TopStripTest : public HudFixture {
  protected:
    UITop* Top() { return Get<UITop>("UITop"); }
};

TEST_F(TopStripTest, StartShowsLevelMovesScoreAndTheFirstCake) {
    struct Case {
        bool fiveMoves;
        const char* moves;
    };
    // The extra moves are added to the level's own: 20 + 5 = 25. The scene is opened anew for each
    // case, with the setting in place before Open, because the label is read straight after it.
    for (const Case& c : {Case{false, "20"}, Case{true, "25"}}) {
        SCOPED_TRACE(c.fiveMoves);
        AnyLevel();
        settings.beginFiveMoves = c.fiveMoves;
        Open();
        UITop* top = Top();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(board->UITop.get(), top);
        EXPECT_EQ(top->levelText->text, "Level 5");
        EXPECT_EQ(top->movesText->text, c.moves);
        EXPECT_EQ(top->scoreText->text, "0");
        EXPECT_FLOAT_EQ(top->progess->fillAmount, 0);
        EXPECT_EQ(top->cake->sprite, "Cakes/cake_2_1");
        EXPECT_EQ(top->star1, 1000);
        EXPECT_EQ(top->star3, 3000);
    }
}

TEST_F(TopStripTest, ProgressBarFillsBandByBandAndGreetsTheBandItLandsIn) {
    struct Case {
        int score;
        float fill;
        bool greeting1, greeting2, greeting3;
        const char* cake;
    };
    // The first band fills 0.4 of the bar and the next two 0.3 each, so 1500 gives 0.4 + 0.5 × 0.3
    // = 0.55, and past 3000 the bar stays full. Only the greeting of the band landed in is set: a
    // jump straight to 2000 sets the second and leaves the first unset.
    const Case cases[] = {
        {0, 0, false, false, false, "Cakes/cake_2_1"},
        {500, 0.2f, false, false, false, "Cakes/cake_2_1"},
        {999, 0.3996f, false, false, false, "Cakes/cake_2_1"},
        {1000, 0.4f, true, false, false, "Cakes/cake_2_2"},
        {1500, 0.55f, true, false, false, "Cakes/cake_2_2"},
        {2000, 0.7f, false, true, false, "Cakes/cake_2_3"},
        {2999, 0.9997f, false, true, false, "Cakes/cake_2_3"},
        {3000, 1.0f, false, false, true, "Cakes/cake_2_4"},
        {9000, 1.0f, false, false, true, "Cakes/cake_2_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // A fresh scene for each row makes every score a single jump from an empty bar, so no
        // greeting or cake is left over from the row before.
        AnyLevel();
        Open();
        UITop* top = Top();
        top->UpdateProgressBar(c.score);
        // The bar moves over `duration` seconds; the extra tenth lets it finish before the fill is
        // read.
        Run(top->duration + 0.1);
        EXPECT_NEAR(top->progess->fillAmount, c.fill, 1e-4);
        EXPECT_EQ(top->greeting1, c.greeting1);
        EXPECT_EQ(top->greeting2, c.greeting2);
        EXPECT_EQ(top->greeting3, c.greeting3);
        EXPECT_EQ(top->cake->sprite, c.cake);
    }
}

TEST_F(TopStripTest, AStarMarkTurnsGoldAfterTheAnimationAndIsCelebratedOnce) {
    AnyLevel();
    Open();
    UITop* top = Top();
    top->UpdateProgressBar(1200);
    // Halfway through, the mark must still have its plain picture. The next run brings the total
    // to one and a half durations, past the end of the animation.
    Run(top->duration * 0.5);
    EXPECT_EQ(top->progressStar1->sprite, UITop::kStarMarkSprite) << "turns gold only after the animation";
    Run(top->duration);
    EXPECT_EQ(top->progressStar1->sprite, board::Configure::ProgressGoldStar());
    EXPECT_EQ(top->progressStar2->sprite, UITop::kStarMarkSprite);

    // Later scores in the same band celebrate nothing more.
    top->progressStar1->sprite = UITop::kStarMarkSprite;
    // Both pictures are overwritten by hand, so that a second celebration would show by replacing
    // them. 1800 is still below the second mark at 2000.
    top->cake->sprite = "marker";
    top->UpdateProgressBar(1800);
    Run(top->duration * 2);
    EXPECT_EQ(top->progressStar1->sprite, UITop::kStarMarkSprite);
    EXPECT_EQ(top->cake->sprite, "marker");
}

// Two stars reached close together: the cake swells a little and settles at its own size,
// never growing out of the strip or shrinking away.
TEST_F(TopStripTest, TheCakeStaysInsideTheStripThroughQuickCelebrations) {
    AnyLevel();
    Open();
    UITop* top = Top();
    GameObject* cake = top->cake->gameObject;
    const RectF strip = engine.ScreenRect(*engine.Find("UITop"));
    top->UpdateProgressBar(1200);
    // Both extremes start from 1, the cake's own scale, and take in every frame, so a brief swell
    // or dip between the checks cannot slip by.
    float smallest = 1, largest = 1;
    for (int frame = 0; frame < 240; ++frame) {
        // 2200 passes the second mark only 40 frames after 1200 passed the first, which brings the
        // two celebrations close together.
        if (frame == 40) top->UpdateProgressBar(2200);
        Frame();
        smallest = std::min(smallest, cake->localScale.x);
        largest = std::max(largest, cake->localScale.x);
        const RectF r = engine.ScreenRect(*cake);
        // The cake is held to the strip's screen rectangle, taken before the scores change, with
        // one pixel of slack at the top and the bottom.
        ASSERT_GE(r.y, strip.y - 1) << "frame " << frame;
        ASSERT_LE(r.y + r.h, strip.y + strip.h + 1) << "frame " << frame;
    }
    EXPECT_GT(smallest, 0.8f);
    EXPECT_LT(largest, 1.25f);
    Run(3);
    // The comparison is exact: the scale has to come back to 1 itself, or small leftovers could
    // add up over many celebrations.
    EXPECT_EQ(cake->localScale.x, 1);
}

TEST_F(TopStripTest, ScoreCountsUpFromTheLastShownValue) {
    AnyLevel();
    Open();
    UITop* top = Top();
    top->UpdateScoreAmount(1000);
    Run(top->duration / 2);
    const int halfway = std::stoi(top->scoreText->text);
    // An even count would show about 500 here; the wide bounds leave room for frame steps.
    EXPECT_GT(halfway, 300);
    EXPECT_LT(halfway, 700);
    Run(top->duration);
    EXPECT_EQ(top->scoreText->text, "1000");
    // `start` has moved up to the score just reached, so the next count sets out from there. One
    // frame towards 1600 must show at least 1000 and less than 1100; a count begun again from 0
    // would fall below that.
    EXPECT_EQ(top->start, 1000);
    top->UpdateScoreAmount(1600);
    Frame();
    const int next = std::stoi(top->scoreText->text);
    EXPECT_GE(next, 1000);
    EXPECT_LT(next, 1100);
}

TEST_F(TopStripTest, MovesLabelNeverGoesBelowZeroAndFiveMoreMovesSetsFive) {
    AnyLevel();
    // With a single move left, the first call reaches 0 and the second has nothing to take. Both
    // the label and the `moves` field must stay at 0, whichever flag is passed.
    levelData.moves = 1;
    Open();
    UITop* top = Top();
    top->DecreaseMoves(false);
    EXPECT_EQ(top->movesText->text, "0");
    top->DecreaseMoves(true);
    EXPECT_EQ(top->movesText->text, "0");
    EXPECT_EQ(top->moves, 0);
    top->Set5Moves();
    EXPECT_EQ(top->movesText->text, "5");
    EXPECT_TRUE(top->movesText->gameObject->FindChild("Moves Ring(Clone)")) << "the ring plays on the label";
}

TEST_F(TopStripTest, MovesDisplayLiesAboveTheBoardInTheWorld) {
    AnyLevel();
    Open();
    const Vec3 moves = Top()->MovesWorldPosition();
    EXPECT_GT(moves.y, engine.camera.orthographicSize * 0.7f);
    EXPECT_GT(moves.x, 0) << "the moves sit on the right of the strip";
}

TEST_F(TopStripTest, ASwapOnTheBoardShowsOneMoveLessAndTheScore) {
    Level(kOneMatch);
    OpenAndWait();
    Swap(0, 2, 0, 3);
    EXPECT_EQ(Top()->movesText->text, "19");
    // The moves label is read right after the swap, but the score counts up over time and needs
    // this second to reach the board's value.
    Run(1);
    ASSERT_GE(board->score, 180);
    EXPECT_EQ(Top()->scoreText->text, std::to_string(board->score));
    // This formula holds only within the first band, up to 1000 points, where the bar fills to
    // 0.4: a score of 180 gives 0.072. A level that scores more from this swap would need the
    // later bands' share.
    EXPECT_NEAR(Top()->progess->fillAmount, static_cast<float>(board->score) / 1000 * 0.4f, 1e-4);
}

}  // namespace
}  // namespace meta
