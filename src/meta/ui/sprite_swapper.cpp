/*
 * Flips the swap state and shows the picture that belongs to it.
 */
#include "meta/ui/sprite_swapper.h"

namespace meta {

void SpriteSwapper::SwapSprite() {
    m_swapped = !m_swapped;
    if (auto* image = m_image.get()) image->sprite = m_swapped ? enabledSprite : disabledSprite;
}

}  // namespace meta
