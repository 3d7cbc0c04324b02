/*
 * Passes the component's scene, duration and colour to Transition::LoadLevel.
 */
#include "meta/scene_transition.h"

#include "meta/transition.h"

namespace meta {

void SceneTransition::PerformTransition() {
    Transition::LoadLevel(scene, duration, color);
}

}  // namespace meta
