/*
 * Translates the board's sound requests into calls on the run's sound manager, so the board code
 * needs to know only the BoardAudio interface. Install points the board at one shared adapter, and
 * Play then looks up the manager afresh on each request. The manager decides whether a clip is
 * heard, by the sound switch and by its guards against repeats.
 */
#include "meta/audio/sound_manager_board_audio.h"

#include "meta/audio/audio_manager.h"

namespace meta {

using board::BoardSound;

// The adapter holds no state, so one for the process serves every thread that installs it.
void SoundManagerBoardAudio::Install() {
    // Built on the first call and kept until the process ends, so the pointer handed to the board
    // stays valid and repeated installs set the same address.
    static SoundManagerBoardAudio audio;
    board::BoardAudio::instance = &audio;
}

void SoundManagerBoardAudio::Play(BoardSound sound) {
    AudioManager* audio = AudioManager::instance.get();
    // Without a manager the request is dropped and not queued.
    if (!audio) return;
    // There is no default case: a value not listed here falls out of the switch and plays nothing.
    // A new BoardSound needs its own line.
    switch (sound) {
        case BoardSound::SWAP: return audio->SwapAudio();
        case BoardSound::SWAP_BACK: return audio->SwapBackAudio();
        // Drops go through a guard: with the default delay of 0.3 s, a second one 0.1 s after the
        // first is not heard, while two swaps 0.1 s apart both play.
        case BoardSound::DROP: return audio->DropAudio();
        case BoardSound::COOKIE_CRUSH: return audio->CookieCrushAudio();
        case BoardSound::GINGERBREAD_EXPLODE: return audio->GingerbreadExplodeAudio();
        case BoardSound::ROCK_CANDY_EXPLODE: return audio->RockCandyExplodeAudio();
        case BoardSound::MARSHMALLOW_EXPLODE: return audio->MarshmallowExplodeAudio();
        case BoardSound::CHOCOLATE_EXPLODE: return audio->ChocolateExplodeAudio();
        case BoardSound::COLLECTIBLE_EXPLODE: return audio->CollectibleExplodeAudio();
        case BoardSound::BOMB_BREAKER: return audio->BombBreakerAudio();
        case BoardSound::COLUMN_ROW_BREAKER: return audio->ColRowBreakerAudio();
        case BoardSound::RAINBOW: return audio->RainbowAudio();
        case BoardSound::COLLECT: return audio->CollectTargetAudio();
        case BoardSound::POPUP_TARGET: return audio->PopupTargetAudio();
        case BoardSound::POPUP_COMPLETED: return audio->PopupCompletedAudio();
        case BoardSound::POPUP_WIN: return audio->PopupWinAudio();
        case BoardSound::POPUP_LOSE: return audio->PopupLoseAudio();
        case BoardSound::POPUP_NO_MATCHES: return audio->PopupNoMatchesAudio();
        case BoardSound::POPUP_AMAZING: return audio->amazingAudio();
        case BoardSound::POPUP_EXCELLENT: return audio->exellentAudio();
        case BoardSound::POPUP_GREAT: return audio->greatAudio();
        case BoardSound::COLUMN_ROW_BREAKER_EXPLODE: return audio->ColRowBreakerExplodeAudio();
        case BoardSound::BOMB_EXPLODE: return audio->BombExplodeAudio();
        case BoardSound::RAINBOW_EXPLODE: return audio->RainbowExplodeAudio();
        case BoardSound::WAFFLE_EXPLODE: return audio->WaffleExplodeAudio();
        case BoardSound::CAGE_EXPLODE: return audio->CageExplodeAudio();
        case BoardSound::GINGERBREAD: return audio->GingerbreadAudio();
        case BoardSound::BUTTON_CLICK: return audio->ButtonClickAudio();
        case BoardSound::SINGLE_BOOSTER: return audio->SingleBoosterAudio();
        case BoardSound::ROW_BOOSTER: return audio->RowBoosterAudio();
        case BoardSound::COLUMN_BOOSTER: return audio->ColumnBoosterAudio();
        case BoardSound::RAINBOW_BOOSTER: return audio->RainbowBoosterAudio();
        case BoardSound::OVEN_BOOSTER: return audio->OvenBoosterAudio();
    }
}

}  // namespace meta
