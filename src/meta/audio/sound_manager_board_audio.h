#pragma once
// The board's sounds played by the run's sound manager.
#include "board/play_seams.h"

namespace meta {

class SoundManagerBoardAudio : public board::BoardAudio {
  public:
    void Play(board::BoardSound sound) override;
    // Makes the board's sounds play through the sound manager.
    static void Install();
};

}  // namespace meta
