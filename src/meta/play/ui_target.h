#pragma once
// The play scene's target strip: up to four level targets, each an icon with its remaining
// count, which a tick replaces once the count is reached. The count lives only in the label;
// the board's flights land on the icons and lower it.
#include <array>
#include <string>

#include "board/piece_types.h"
#include "board/play_seams.h"
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class UITarget : public board::TargetStrip {
  public:
    static constexpr int kSlots = 4;

    engine::Ref<engine::Image> target1, target2, target3, target4;
    engine::Ref<engine::Text> target1Amount, target2Amount, target3Amount, target4Amount;
    engine::Ref<engine::Image> target1Tick, target2Tick, target3Tick, target4Tick;

    // The strip under the top strip of `canvas`.
    static UITarget* Create(engine::GameObject& canvas);

    // The icon of a target and its scale on the strip; an empty path for a target without
    // an icon (an unknown type, a colour out of range).
    struct Icon {
        std::string path;
        float scale = 1;  // 0: keep the layout's scale
    };
    static Icon IconOf(board::TARGET_TYPE type, int color);

    // A centred row of the level's targets under `parent` (an object "Targets" at `at`):
    // each target's icon with its amount beside it. `remaining`: what the board still
    // needs, leaving out the targets met; otherwise the level's amounts. Null with no
    // target to show.
    static engine::GameObject* AddTargetRow(engine::GameObject& parent, engine::Vec2 at, bool remaining);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void UpdateTargetAmount(int order) override;

  private:
    struct Slot {
        engine::Image* icon;
        engine::Text* amount;
        engine::Image* tick;
    };
    Slot SlotOf(int order) const;
    void CentreShownSlots();

    // World points under the icons, where the board's flights go.
    std::array<engine::Ref<engine::GameObject>, kSlots> landings;
};

}  // namespace meta
