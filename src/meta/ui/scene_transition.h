#pragma once
// Placed in a layout: the scene a button leads to and how the fade looks.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace meta {

class SceneTransition : public engine::Component {
  public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    engine::Color color = engine::Color::Black();

    SceneTransition() { wantsUpdate = false; }
    void PerformTransition();
};

}  // namespace meta
