#pragma once
// Switches an image between two pictures, for on/off buttons. The first swap always shows
// `enabledSprite`; before any swap the image shows whatever it was given.
#include <string>

#include "engine/components.h"
#include "engine/object.h"

namespace meta {

class SpriteSwapper : public engine::Component {
  public:
    SpriteSwapper(std::string enabledSprite = {}, std::string disabledSprite = {})
        : enabledSprite(std::move(enabledSprite)), disabledSprite(std::move(disabledSprite)) {
        wantsUpdate = false;
    }

    std::string enabledSprite, disabledSprite;
    engine::Ref<engine::Image> m_image;

    void Awake() override { m_image = gameObject->GetComponent<engine::Image>(); }
    void SwapSprite();
    bool IsEnabled() const { return m_swapped; }

  private:
    bool m_swapped = false;
};

}  // namespace meta
