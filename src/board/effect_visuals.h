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

// The effects drawn in a piece's colour: "Effects/Cookie Explosion (<colour word>)" (the burst
// of a plain piece), "Effects/Explosion (<word>)", "Effects/Striped (<word>)",
// "StripeAnim/StripeAnim<colour number>" and "StripeAnim/BigStripeAnim<number>".
enum class ColourEffect { COOKIE_EXPLOSION, BREAKER_EXPLOSION, STRIPED, STRIPE, BIG_STRIPE };
inline constexpr int kColourEffectKinds = static_cast<int>(ColourEffect::BIG_STRIPE) + 1;

// The path of `effect` in `color`, as a shared text built once per colour, because every
// destroyed piece asks for one. A colour without a word leaves the word out.
const std::string& ColourEffectPath(ColourEffect effect, int color);
inline const std::string& CookieExplosion(int color) {
    return ColourEffectPath(ColourEffect::COOKIE_EXPLOSION, color);
}

// Templates of every effect resource: its picture and its frames (a missing or broken
// description leaves a still picture).
void RegisterEffectTemplates(engine::Engine& engine);

}  // namespace board
