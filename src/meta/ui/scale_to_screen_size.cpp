/*
 * Fits a sprite to the camera's view by measuring it at local scale 1 and dividing the view's
 * world size by the result.
 */
#include "meta/ui/scale_to_screen_size.h"

#include "engine/engine.h"

namespace meta {

using namespace engine;

void ScaleToScreenSize::Start() {
    auto* renderer = gameObject->GetComponent<SpriteRenderer>();
    if (!renderer) return;
    // Reset first, so that lossyScale below carries only the parents' scale, which the final
    // division cancels out.
    gameObject->localScale = Vec3::One();
    Vec2 natural = renderer->size.x > 0 ? renderer->size
                                        : engine().resources.SpriteSize(renderer->sprite) *
                                              (1 / SpriteRenderer::kPixelsPerUnit);
    Vec3 worldScale = gameObject->lossyScale();
    float width = natural.x * worldScale.x, height = natural.y * worldScale.y;
    Vec2 screen = engine().ScreenSize();
    if (width <= 0 || height <= 0 || screen.y <= 0) return;  // no picture to fit
    float worldHeight = 2 * engine().camera.orthographicSize;
    // With an orthographicSize of 5 on a 1080 × 1920 screen: height 10, width 10 / 1920 * 1080 =
    // 5.625.
    float worldWidth = worldHeight / screen.y * screen.x;
    gameObject->localScale.x = worldWidth / width;
    gameObject->localScale.y = worldHeight / height;
}

}  // namespace meta
