/*
 * Runs a button's actions a short while after it is pressed: Press triggers the animation and
 * starts a routine that waits, then calls each bound action. AddTo and Create build such a button
 * on an object in code.
 */
#include "meta/ui/animated_button.h"

#include <cmath>
#include <numbers>

#include "engine/routine.h"

namespace meta {

using namespace engine;

void AnimatedButton::Start() {
    m_animator = gameObject->GetComponent<Animator>();
}

// The engine delivers only the primary button's (or the finger's) presses.
void AnimatedButton::OnPointerDown(const PointerEvent&) {
    // Only the pointer's path asks `interactable`; a direct call to Press does not.
    if (interactable) Press();
}

void AnimatedButton::Press() {
    if (!isActiveAndEnabled()) return;
    // The animator is found in Start; without one the actions still run.
    if (auto* animator = m_animator.get()) animator->SetTrigger("Pressed");
    StartRoutine(InvokeAfterDelay());
}

Routine AnimatedButton::InvokeAfterDelay() {
    co_await WaitForSeconds(kActionDelay);
    InvokeOnClickAction();
}

void AnimatedButton::InvokeOnClickAction() {
    auto actions = onClick;  // an action may close the popup that owns this button
    for (auto& action : actions)
        if (action) action();
}

AnimatedButton* AnimatedButton::AddTo(GameObject& object, const std::string& sprite) {
    object.AddComponent<Image>(sprite);
    AddPressedState(*object.AddComponent<Animator>());
    return object.AddComponent<AnimatedButton>();
}

AnimatedButton* AnimatedButton::Create(GameObject& parent, const std::string& name, const std::string& sprite,
                                       Vec3 position, Vec2 size) {
    GameObject* object = parent.AddChild(name);
    object->localPosition = position;
    object->size = size;
    return AddTo(*object, sprite);
}

void AnimatedButton::AddPressedState(Animator& animator) {
    Vec3 base = animator.gameObject->localScale;
    animator.AddState("Pressed", {.duration = 0.2f, .loop = false, .apply = [base](GameObject& o, float t) {
                                      // Worked from the captured scale, not the current one, so
                                      // repeated presses never shrink it further. The factor is 1
                                      // at t = 0, 0.9 at 0.5 and 1 again at 1.
                                      float squash = 1 - 0.1f * std::sin(t * std::numbers::pi_v<float>);
                                      o.localScale = {base.x * squash, base.y * squash, base.z};
                                  }});
}

}  // namespace meta
