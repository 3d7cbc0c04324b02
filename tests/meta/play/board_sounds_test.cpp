// Every sound the board asks for plays its clip through the sound manager, gated by the
// sound switch; a real move plays the swap, the crush and the drop.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "meta/audio/sound_settings.h"

namespace meta {
namespace {

using board::BoardSound;
using testing::HudFixture;

// Reads the clips out of the recording audio backend's log, so no real sound is needed.
class BoardSoundsTest : public HudFixture {
  protected:
    // Searches from the newest entry back and skips entries of other kinds. The result is empty
    // when no effect was logged.
    std::string LastEffect() const {
        for (auto it = audio->log.rbegin(); it != audio->log.rend(); ++it)
            if (it->kind == "effect") return it->path;
        return "";
    }
};

TEST_F(BoardSoundsTest, EachBoardSoundPlaysItsClip) {
    // The paths are compared letter for letter, so a renamed clip has to be changed here as well.
    const std::pair<BoardSound, const char*> cases[] = {
        {BoardSound::SWAP, "Sounds/swap"},
        {BoardSound::SWAP_BACK, "Sounds/swapBack"},
        {BoardSound::DROP, "Sounds/drop"},
        {BoardSound::COOKIE_CRUSH, "Sounds/cookieCrush"},
        {BoardSound::GINGERBREAD_EXPLODE, "Sounds/gingerbreadExplode"},
        {BoardSound::ROCK_CANDY_EXPLODE, "Sounds/rockCandyExplode"},
        {BoardSound::MARSHMALLOW_EXPLODE, "Sounds/marshmallowExplode"},
        {BoardSound::CHOCOLATE_EXPLODE, "Sounds/chocolateExplode"},
        {BoardSound::COLLECTIBLE_EXPLODE, "Sounds/collectibleExplode"},
        {BoardSound::BOMB_BREAKER, "Sounds/bomb"},
        {BoardSound::COLUMN_ROW_BREAKER, "Sounds/colRowBreaker"},
        {BoardSound::RAINBOW, "Sounds/rainbow"},
        {BoardSound::COLLECT, "Sounds/collectTarget"},
        {BoardSound::POPUP_TARGET, "Sounds/UIPopupTarget"},
        {BoardSound::POPUP_COMPLETED, "Sounds/UIPopupCompleted"},
        {BoardSound::POPUP_WIN, "Sounds/UIPopupWin"},
        {BoardSound::POPUP_LOSE, "Sounds/UIPopupLose"},
        {BoardSound::POPUP_NO_MATCHES, "Sounds/UIPopupNoMatches"},
        {BoardSound::POPUP_AMAZING, "Sounds/amazing"},
        {BoardSound::POPUP_EXCELLENT, "Sounds/exellent"},
        {BoardSound::POPUP_GREAT, "Sounds/great"},
        {BoardSound::COLUMN_ROW_BREAKER_EXPLODE, "Sounds/colRowBreakerExplode"},
        {BoardSound::BOMB_EXPLODE, "Sounds/bombExplode"},
        {BoardSound::RAINBOW_EXPLODE, "Sounds/rainbowExplode"},
        {BoardSound::WAFFLE_EXPLODE, "Sounds/waffleExplode"},
        {BoardSound::CAGE_EXPLODE, "Sounds/cageExplode"},
        {BoardSound::GINGERBREAD, "Sounds/gingerbread"},
        {BoardSound::BUTTON_CLICK, "Sounds/buttonClick"},
        {BoardSound::SINGLE_BOOSTER, "Sounds/singleBooster"},
        {BoardSound::ROW_BOOSTER, "Sounds/rowBooster"},
        {BoardSound::COLUMN_BOOSTER, "Sounds/columnBooster"},
        {BoardSound::RAINBOW_BOOSTER, "Sounds/rainbowBooster"},
        {BoardSound::OVEN_BOOSTER, "Sounds/ovenBooster"},
    };
    // Stops the test here if there is no instance, since the loop dereferences it.
    ASSERT_NE(board::BoardAudio::instance, nullptr);
    for (const auto& [sound, clip] : cases) {
        SCOPED_TRACE(clip);
        board::BoardAudio::instance->Play(sound);
        // No frame runs between the call and this check, so the clip must reach the audio backend
        // within Play itself.
        EXPECT_EQ(LastEffect(), clip);
    }
}

TEST_F(BoardSoundsTest, SoundsOffSilencesTheBoard) {
    StoreSetting(kSoundOnKey, false);
    // Drops whatever was logged earlier, so that an empty result means this Play was silent.
    audio->log.clear();
    board::BoardAudio::instance->Play(BoardSound::SWAP);
    EXPECT_EQ(LastEffect(), "");
}

TEST_F(BoardSoundsTest, AMovePlaysTheSwapTheCrushAndTheDrop) {
    // Swapping columns 2 and 3 of the first row turns RRGRB into RRRGB, a match of three.
    Level({"RRGRB", "GBOBG", "OGBGO", "BOGOB", "GBOBG"});
    OpenAndWait();
    // The target popup sounds once while the level opens, before any move.
    EXPECT_EQ(CountEffects("Sounds/UIPopupTarget"), 1);
    Swap(0, 2, 0, 3);
    EXPECT_EQ(CountEffects("Sounds/swap"), 1);
    // One swap is one sound, but refilled cells may match again, so the crush, drop and collect
    // sounds have only a lower limit.
    EXPECT_GE(CountEffects("Sounds/cookieCrush"), 1);
    EXPECT_GE(CountEffects("Sounds/drop"), 1);
    EXPECT_GE(CountEffects("Sounds/collectTarget"), 1);
}

}  // namespace
}  // namespace meta
