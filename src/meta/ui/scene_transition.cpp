/*
 * Starts the fade to the configured scene with the component's values.
 */
#include "meta/ui/scene_transition.h"

#include "meta/ui/transition.h"

namespace meta {

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
}

}  // namespace meta
