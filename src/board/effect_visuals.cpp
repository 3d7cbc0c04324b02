#include "board/effect_visuals.h"

#include "board/configure.h"
#include "board/item_rules.h"
#include "engine/components.h"
#include "engine/engine.h"

#include <nlohmann/json.hpp>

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
    for (int color = 1; color <= Configure::maxCookies; ++color) {
        const std::string word(ItemRules::EffectColorWord(color));
        const std::string number = std::to_string(color);
        paths.push_back(CookieExplosion(color));
        paths.push_back("Effects/Explosion (" + word + ")");
        paths.push_back("Effects/Striped (" + word + ")");
        paths.push_back("StripeAnim/StripeAnim" + number);
        paths.push_back("StripeAnim/BigStripeAnim" + number);
    }
    return paths;
}

struct Frames {
    int count = 0;
    float fps = 0;
};

Frames ReadFrames(const engine::Resources& resources, const std::string& path) {
    auto text = resources.LoadText(path);
    if (!text) return {};
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return {};
    const auto frames = json.find("frames");
    const auto fps = json.find("fps");
    if (frames == json.end() || fps == json.end() || !frames->is_number_integer() || !fps->is_number())
        return {};
    const Frames read{frames->get<int>(), fps->get<float>()};
    return read.count > 0 && read.fps > 0 ? read : Frames{};
}

// Looping effects (stripes, the oven marker) live until their owner removes them.
bool Loops(const std::string& path) {
    return path.rfind("StripeAnim/", 0) == 0 || path == Configure::BoosterActive();
}

// Index 0 stands for every colour without a word, as the name built on the spot would. Shared
// texts, so that the effect pool finds them by address.
const auto kCookieExplosions = [] {
    std::array<engine::SharedPath, Configure::maxCookies + 1> paths;
    for (int c = 0; c <= Configure::maxCookies; ++c)
        paths[static_cast<std::size_t>(c)] =
            "Effects/Cookie Explosion (" + std::string(ItemRules::EffectColorWord(c)) + ")";
    return paths;
}();

}  // namespace

const std::string& CookieExplosion(int color) {
    const bool named = color >= 1 && color <= Configure::maxCookies;
    return kCookieExplosions[named ? static_cast<std::size_t>(color) : 0];
}

void RegisterEffectTemplates(engine::Engine& engine) {
    const int layer = engine.SortingLayer("Effect");
    for (const std::string& path : EffectPaths()) {
        const Frames frames = ReadFrames(engine.resources, path);
        engine.resources.RegisterTemplate(path, [path, frames, layer](GameObject& root) {
            root.AddComponent<engine::SpriteRenderer>(path)->sortingLayer = layer;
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
    if (EffectPool::instance == this) EffectPool::instance = nullptr;
}

void EffectVisuals::Play(const std::string& resource, engine::Vec3 worldPosition) {
    GameObject* effect = engine().effects.GetNextObject(resource, true);
    if (!effect) return;
    effect->SetPosition(worldPosition);
    float seconds = kFallbackSeconds;
    if (auto* animation = effect->GetComponent<engine::SpriteAnimation>()) {
        animation->Restart();
        seconds = static_cast<float>(animation->frames) / animation->fps;
    }
    // The animation hides itself after its last frame; the timer covers a still picture.
    engine().effects.HideAfter(effect, seconds);
}

void EffectVisuals::Stripe(const std::string& resource, engine::Vec3 worldPosition, float degrees) {
    GameObject* stripe = engine().Instantiate(resource);
    if (!stripe) return;
    stripe->SetPosition({worldPosition.x, worldPosition.y, kStripeDepth});
    stripe->localRotation = degrees;
    engine().Destroy(stripe, kStripeSeconds);
}

}  // namespace board
