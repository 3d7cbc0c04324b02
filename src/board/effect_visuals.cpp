/*
 * Shows the board's effects and prepares the templates they are made from. RegisterEffectTemplates
 * reads each listed effect's description once and keeps the frames in a builder that gives the
 * object its sprite and, if there are frames, an animation. Play takes an object from the engine's
 * pool, restarts that animation and sets a timer to hide the object, while Stripe instantiates an
 * object of its own and has it destroyed. The coloured paths come from one table, so registration
 * and playing agree on the names.
 */
#include "board/effect_visuals.h"

#include "board/configure.h"
#include "board/effect_frames.h"
#include "board/item_rules.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"

#include <array>
#include <vector>

namespace board {
namespace {

using engine::GameObject;

constexpr float kFallbackSeconds = 1;  // how long a still effect shows

std::vector<std::string> EffectPaths() {
    std::vector<std::string> paths = {Configure::RainbowExplosion(),   Configure::MarshmallowExplosion(),
                                      Configure::ChocolateExplosion(), Configure::RingExplosion(),
                                      Configure::BoosterActive(),      Configure::StarExplode()};
    // Colours start at 1 here although the path table also has an entry for 0, so this list asks
    // for no templates under the wordless names.
    for (int color = 1; color <= Configure::maxCookies; ++color)
        for (int kind = 0; kind < kColourEffectKinds; ++kind)
            paths.push_back(ColourEffectPath(static_cast<ColourEffect>(kind), color));
    return paths;
}

// A missing description leaves a still picture; a broken one too, with a line saying why.
EffectFrames ReadFrames(const engine::Resources& resources, const std::string& path) {
    auto text = resources.LoadText(path);
    if (!text) return {};
    auto frames = ParseEffectFrames(*text);
    if (!frames) {
        engine::Log("effect {}: {}; shown still", path, frames.error());
        return {};
    }
    return *frames;
}

// Looping effects (stripes, the oven marker) live until their owner removes them.
bool Loops(const std::string& path) {
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test covering both the STRIPE and the BIG_STRIPE paths.
    return path.rfind("StripeAnim/", 0) == 0 || path == Configure::BoosterActive();
}

// The name of `effect` in `color`, built on the spot.
std::string BuildColourEffectPath(ColourEffect effect, int color) {
    const std::string word(ItemRules::EffectColorWord(color));
    switch (effect) {
        case ColourEffect::COOKIE_EXPLOSION:
            return "Effects/Cookie Explosion (" + word + ")";
        case ColourEffect::BREAKER_EXPLOSION:
            return "Effects/Explosion (" + word + ")";
        case ColourEffect::STRIPED:
            return "Effects/Striped (" + word + ")";
        case ColourEffect::STRIPE:
            return "StripeAnim/StripeAnim" + std::to_string(color);
        case ColourEffect::BIG_STRIPE:
            return "StripeAnim/BigStripeAnim" + std::to_string(color);
    }
    return {};
}

// Per kind, colours 0 … maxCookies.
using ColourEffectTable =
    std::array<std::array<engine::SharedPath, Configure::maxCookies + 1>, kColourEffectKinds>;
// Filled during static initialization, so ColourEffectPath must not be called from another source
// file's static initializer, which might run first.
const ColourEffectTable kColourEffects = [] {
    ColourEffectTable table;
    for (int kind = 0; kind < kColourEffectKinds; ++kind)
        for (int color = 0; color <= Configure::maxCookies; ++color)
            table[static_cast<std::size_t>(kind)][static_cast<std::size_t>(color)] =
                BuildColourEffectPath(static_cast<ColourEffect>(kind), color);
    return table;
}();

}  // namespace

const std::string& ColourEffectPath(ColourEffect effect, int color) {
    const auto& row = kColourEffects[static_cast<std::size_t>(effect)];
    if (color >= 0 && color <= Configure::maxCookies) return row[static_cast<std::size_t>(color)];
    // Any other colour has no word, as colour 0; only the stripes show its number.
    if (effect != ColourEffect::STRIPE && effect != ColourEffect::BIG_STRIPE) return row[0];
    return engine::SharedPath(BuildColourEffectPath(effect, color)).str();
}

void RegisterEffectTemplates(engine::Engine& engine) {
    const int layer = engine.SortingLayer("Effect");
    for (const std::string& path : EffectPaths()) {
        const EffectFrames frames = ReadFrames(engine.resources, path);
        // The builder captures copies of the path, frames and layer, so it outlives this loop, and
        // making an object does not read the description again.
        engine.resources.RegisterTemplate(path, [path, frames, layer](GameObject& root) {
            root.AddComponent<engine::SpriteRenderer>(path)->sortingLayer = layer;
            // Play recognises a still picture by the missing animation component and then uses
            // kFallbackSeconds. Leaving here also keeps the default fps of 0 out of the division
            // in Play.
            if (frames.count == 0) return;
            auto* animation = root.AddComponent<engine::SpriteAnimation>();
            animation->path = path;
            animation->frames = frames.count;
            animation->fps = frames.fps;
            animation->loop = Loops(path);
        });
    }
}

void EffectVisuals::Awake() {
    EffectPool::instance = this;
}

EffectVisuals::~EffectVisuals() {
    // A later EffectVisuals may have taken over the instance in its Awake; destroying this one
    // must not clear that newer pointer.
    if (EffectPool::instance == this) EffectPool::instance = nullptr;
}

void EffectVisuals::Play(const std::string& resource, engine::Vec3 worldPosition) {
    GameObject* effect = engine().effects.GetNextObject(resource, true);
    if (!effect) return;
    effect->SetPosition(worldPosition);
    float seconds = kFallbackSeconds;
    if (auto* animation = effect->GetComponent<engine::SpriteAnimation>()) {
        animation->Restart();
        // The length of one pass: 12 frames at 24 fps give 0.5 seconds. The same figure is used
        // for a looping effect, so one started through here is hidden after a single pass.
        seconds = static_cast<float>(animation->frames) / animation->fps;
    }
    // The animation hides itself after its last frame; the timer covers a still picture.
    engine().effects.HideAfter(effect, seconds);
}

void EffectVisuals::Stripe(const std::string& resource, engine::Vec3 worldPosition, float degrees) {
    GameObject* stripe = engine().Instantiate(resource);
    if (!stripe) return;
    // Only x and y come from the caller; z is replaced so that the stripe lies at its fixed depth
    // whatever the depth of the given position.
    stripe->SetPosition({worldPosition.x, worldPosition.y, kStripeDepth});
    stripe->localRotation = degrees;
    engine().Destroy(stripe, kStripeSeconds);
}

}  // namespace board
