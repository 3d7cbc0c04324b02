#pragma once
// The board's effect objects: bursts, flashes and explosions handed out by the engine's
// effect pool, and the stripes that sweep along a cleared line in front of the board.
#include "board/play_seams.h"
#include "engine/object.h"

#include <string>

namespace engine {
class Engine;
}

namespace board {

class EffectVisuals : public engine::Component, public EffectPool {
  public:
    static constexpr float kStripeDepth = -12;  // in front of the board's pieces
    static constexpr float kStripeSeconds = 1;  // a stripe's life

    EffectVisuals() { wantsUpdate = false; }
    void Awake() override;
    // The static instance goes with its object, also when a whole engine shuts down.
    ~EffectVisuals() override;

    // A pooled effect at the world position, started from its first frame.
    void Play(const std::string& resource, engine::Vec3 worldPosition) override;
    // A stripe object at the world position, turned by `degrees`, removed after a second.
    void Stripe(const std::string& resource, engine::Vec3 worldPosition, float degrees);
};

// "Effects/Cookie Explosion (<colour word>)", the burst of a plain piece of `color`; a shared
// text built once per colour, because every destroyed piece asks for it.
const std::string& CookieExplosion(int color);

// Templates of every effect resource: its picture and its frames ("<path>.json" gives
// {"frames": N, "fps": F}; a missing or broken description leaves a still picture).
void RegisterEffectTemplates(engine::Engine& engine);

}  // namespace board
