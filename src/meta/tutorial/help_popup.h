#pragma once
// One tutorial step's overlay, built from its description: the mask darkening all but what
// the step lights, the frame round it, Pip's speech panel with the text and the buttons
// "NextButton" and "SkipButton", and the arrows (which bob) or the hand (which drags the
// swap). The mask is "HelpMask": pressing it, or a button, keeps the finger from the board
// (the settings' touchIsSwallowed). Laid out again whenever what it lights moves on the
// screen, and kept out of sight while a popup is open over the scene.
#include <functional>
#include <string>

#include "board/tutorial_steps.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "meta/tutorial/overlay_plan.h"

namespace meta {

class HelpPopup : public engine::Component {
  public:
    engine::Ref<engine::GameObject> arrow;  // the first arrow; none on a step without one
    board::TutorialStep step;               // the step it shows

    void Start() override;
    void LateUpdate() override;

    void NextButtonDown();
    void NextButtonUp();
    void SkipButtonDown();
    void SkipButtonUp();
    void MaskDown();
    void MaskUp();

    // The overlay of `step` as a template under `path`.
    static void RegisterTemplate(engine::Resources& resources, const std::string& path,
                                 const board::TutorialStep& step);

  private:
    bool Covered() const;
    void Build();
    void Bob();
    engine::Routine DragHand(engine::Vec3 from, engine::Vec3 to);

    engine::Ref<engine::GameObject> content;
    OverlayInput shownFor;  // what the layout was made for
};

}  // namespace meta
