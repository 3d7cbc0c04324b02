#pragma once
// The sound manager: one object for the whole run that plays every effect as a one-shot on
// the effect channel, gated by the "sound_on" switch. Effects that can fire many times in
// one move (crushes, explosions, drops, broken obstacles) play at most once per `delay`.
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace meta {

class AudioManager : public engine::Component {
  public:
    static inline engine::Singleton<AudioManager> instance;

    // Makes the run's sound manager object if there is none yet; the existing one otherwise.
    static AudioManager* CreateInstance(engine::Engine& engine);

    engine::AudioBackend* efxSource = nullptr;

    // Clips by resource path; each is "Sounds/" followed by the clip's name.
    std::string swap = "Sounds/swap";
    std::string swapBack = "Sounds/swapBack";
    std::string cookieCrush = "Sounds/cookieCrush";
    std::string bomb = "Sounds/bomb";
    std::string bombExplode = "Sounds/bombExplode";
    std::string colRowBreaker = "Sounds/colRowBreaker";
    std::string colRowBreakerExplode = "Sounds/colRowBreakerExplode";
    std::string rainbow = "Sounds/rainbow";
    std::string rainbowExplode = "Sounds/rainbowExplode";
    std::string drop = "Sounds/drop";
    std::string coinPay = "Sounds/coinPay";
    std::string coinAdd = "Sounds/coinAdd";
    std::string UIPopupLevelSkipped = "Sounds/UIPopupLevelSkipped";
    std::string waffleExplode = "Sounds/waffleExplode";
    std::string collectTarget = "Sounds/collectTarget";
    std::string cageExplode = "Sounds/cageExplode";
    std::string gingerbreadExplode = "Sounds/gingerbreadExplode";
    std::string gingerbread = "Sounds/gingerbread";
    std::string marshmallowExplode = "Sounds/marshmallowExplode";
    std::string collectibleExplode = "Sounds/collectibleExplode";
    std::string chocolateExplode = "Sounds/chocolateExplode";
    std::string rockCandyExplode = "Sounds/rockCandyExplode";
    std::string amazing = "Sounds/amazing";
    std::string exellent = "Sounds/exellent";
    std::string great = "Sounds/great";
    std::string star1 = "Sounds/star1";
    std::string star2 = "Sounds/star2";
    std::string star3 = "Sounds/star3";
    std::string buttonClick = "Sounds/buttonClick";
    std::string UIPopupTarget = "Sounds/UIPopupTarget";
    std::string UIPopupCompleted = "Sounds/UIPopupCompleted";
    std::string UIPopupWin = "Sounds/UIPopupWin";
    std::string UIPopupLose = "Sounds/UIPopupLose";
    std::string UIPopupNoMatches = "Sounds/UIPopupNoMatches";
    std::string singleBooster = "Sounds/singleBooster";
    std::string rowBooster = "Sounds/rowBooster";
    std::string columnBooster = "Sounds/columnBooster";
    std::string rainbowBooster = "Sounds/rainbowBooster";
    std::string ovenBooster = "Sounds/ovenBooster";

    // Set while a rate-limited effect waits out its `delay`.
    bool playingCookieCrush = false;
    bool playingBomb = false;
    bool playingBombExplode = false;
    bool playingColRowBreaker = false;
    bool playingColRowBreakerExplode = false;
    bool playingRainbow = false;
    bool playingRainbowExplode = false;
    bool playingDrop = false;
    bool playingWaffleExplode = false;
    bool playingCageExplode = false;
    bool playingMarshmallowExplode = false;
    bool playingChocolateExplode = false;
    bool playingRockCandyExplode = false;

    float delay = 0.3f;

    void Awake() override;

    // Plays the clip once at full volume when it is set and sounds are on.
    void PlaySingleSound(const std::string& clip);

    void SwapAudio() { PlaySingleSound(swap); }
    void SwapBackAudio() { PlaySingleSound(swapBack); }
    void CookieCrushAudio() { PlayLimited(cookieCrush, playingCookieCrush); }
    void BombBreakerAudio() { PlayLimited(bomb, playingBomb); }
    void BombExplodeAudio() { PlayLimited(bombExplode, playingBombExplode); }
    void ColRowBreakerAudio() { PlayLimited(colRowBreaker, playingColRowBreaker); }
    void ColRowBreakerExplodeAudio() { PlayLimited(colRowBreakerExplode, playingColRowBreakerExplode); }
    void RainbowAudio() { PlayLimited(rainbow, playingRainbow); }
    void RainbowExplodeAudio() { PlayLimited(rainbowExplode, playingRainbowExplode); }
    void DropAudio() { PlayLimited(drop, playingDrop); }
    void WaffleExplodeAudio() { PlayLimited(waffleExplode, playingWaffleExplode); }
    void CageExplodeAudio() { PlayLimited(cageExplode, playingCageExplode); }
    void MarshmallowExplodeAudio() { PlayLimited(marshmallowExplode, playingMarshmallowExplode); }
    void ChocolateExplodeAudio() { PlayLimited(chocolateExplode, playingChocolateExplode); }
    void RockCandyExplodeAudio() { PlayLimited(rockCandyExplode, playingRockCandyExplode); }
    void CollectTargetAudio() { PlaySingleSound(collectTarget); }
    void GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
    void GingerbreadAudio() { PlaySingleSound(gingerbread); }
    void CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
    void ButtonClickAudio() { PlaySingleSound(buttonClick); }
    void PopupTargetAudio() { PlaySingleSound(UIPopupTarget); }
    void PopupCompletedAudio() { PlaySingleSound(UIPopupCompleted); }
    void PopupWinAudio() { PlaySingleSound(UIPopupWin); }
    void PopupLoseAudio() { PlaySingleSound(UIPopupLose); }
    void PopupNoMatchesAudio() { PlaySingleSound(UIPopupNoMatches); }
    void PopupLevelSkippedAudio() { PlaySingleSound(UIPopupLevelSkipped); }
    void CoinPayAudio() { PlaySingleSound(coinPay); }
    void CoinAddAudio() { PlaySingleSound(coinAdd); }
    void SingleBoosterAudio() { PlaySingleSound(singleBooster); }
    void RowBoosterAudio() { PlaySingleSound(rowBooster); }
    void ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
    void RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
    void OvenBoosterAudio() { PlaySingleSound(ovenBooster); }
    void amazingAudio() { PlaySingleSound(amazing); }
    void exellentAudio() { PlaySingleSound(exellent); }
    void greatAudio() { PlaySingleSound(great); }
    void Star1Audio() { PlaySingleSound(star1); }
    void Star2Audio() { PlaySingleSound(star2); }
    void Star3Audio() { PlaySingleSound(star3); }

  private:
    // Plays the clip unless its guard is set; the guard clears `delay` seconds later, and
    // requests in between are dropped.
    void PlayLimited(const std::string& clip, bool& guard);
    engine::Routine ResetGuard(bool& guard);
};

// The click sound every button handler binds; nothing when there is no sound manager.
void PlayButtonClick();

}  // namespace meta
