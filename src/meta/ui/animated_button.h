#pragma once
// Every interface button: a press plays the animator's "Pressed" state and runs the bound
// actions (`onClick`) 0.1 s after the finger goes down, whether or not it is lifted. The
// button plays no sound itself; handlers bind the click sound as one more action. It is an
// engine button, so layouts bind its clicks like any other.
#include <string>

#include "engine/components.h"
#include "engine/fwd.h"

namespace meta {

class AnimatedButton : public engine::Button {
  public:
    static constexpr float kActionDelay = 0.1f;

    engine::Ref<engine::Animator> m_animator;

    void Start() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerClick(const engine::PointerEvent&) override {}  // it acted on the press
    void Press();
    void InvokeOnClickAction();

    // Makes `object` a button: its picture (which also takes the taps), an animator with
    // the "Pressed" state and the button itself.
    static AnimatedButton* AddTo(engine::GameObject& object, const std::string& sprite);
    // A button object under `parent`, made by AddTo.
    static AnimatedButton* Create(engine::GameObject& parent, const std::string& name,
                                  const std::string& sprite, engine::Vec3 position,
                                  engine::Vec2 size = {0, 0});
    // The "Pressed" state: a short squash to 90 % and back, around the object's scale now.
    static void AddPressedState(engine::Animator& animator);

  private:
    engine::Routine InvokeAfterDelay();
};

}  // namespace meta
