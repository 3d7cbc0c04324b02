#pragma once
// Stretches a world sprite (a background) to cover the camera's view exactly, distorting
// it when the aspect ratios differ. Runs once, when the object starts.
#include "engine/object.h"

namespace meta {

class ScaleToScreenSize : public engine::Component {
  public:
    ScaleToScreenSize() { wantsUpdate = false; }
    void Start() override;
};

}  // namespace meta
