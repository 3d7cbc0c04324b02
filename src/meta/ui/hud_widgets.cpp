/*
 * Helpers for text and effects on the canvas. To play an effect, PlayCanvasEffect takes an object
 * from the engine's pool, ShowOnCanvas fits it under its parent and restarts its animation, and
 * the pool is then told when to hide it.
 */
#include "meta/ui/hud_widgets.h"

#include "engine/engine.h"

namespace meta {

using namespace engine;

namespace {
constexpr float kStillEffectSeconds = 0.5f;  // an effect without frames shows this long
}

Text* OnFrame(Text* text) {
    text->color = kPopupTextColor;
    text->bold = true;
    text->outline = Color::Clear();
    return text;
}

std::string WrapWords(const std::string& text, std::size_t width) {
    const auto length = [](const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;  // code points, not bytes
        return n;
    };
    std::string wrapped, line, word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11, so the
        // line breaks. A word longer than the width is kept whole on a line of its own.
        if (!line.empty() && length(line) + 1 + length(word) > width) {
            wrapped += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        // Line breaks in the text count as spaces, and runs of either collapse to one.
        if (c == ' ' || c == '\n') flushWord();
        else word += c;
    }
    flushWord();
    return wrapped + line;
}

Vec3 CanvasToWorld(const GameObject& canvasObject) {
    Engine& engine = canvasObject.engine();
    const RectF rect = engine.ScreenRect(canvasObject);
    const Vec2 world = engine.ScreenToWorld({rect.x + rect.w / 2, rect.y + rect.h / 2});
    return {world.x, world.y, 0};
}

void ShowOnCanvas(GameObject& effect, GameObject& parent, Vec2 size) {
    effect.SetParent(&parent, false);
    effect.localPosition = Vec3::Zero();
    effect.localScale = Vec3::One();
    effect.size = size;
    auto* image = effect.GetComponent<Image>();
    // An effect shown before already has its picture. A new one must not catch taps meant for the
    // interface under it.
    if (!image) {
        const auto* sprite = effect.GetComponent<SpriteRenderer>();
        image = effect.AddComponent<Image>(sprite ? sprite->sprite : std::string());
        image->raycastTarget = false;
    }
    if (auto* animation = effect.GetComponent<SpriteAnimation>()) animation->Restart();
}

void PlayCanvasEffect(const std::string& path, GameObject& parent, Vec2 size) {
    Engine& engine = parent.engine();
    GameObject* effect = engine.effects.GetNextObject(path, true);
    if (!effect) return;
    ShowOnCanvas(*effect, parent, size);
    const auto* animation = effect->GetComponent<SpriteAnimation>();
    // One pass through the frames: 12 at 24 a second show for 0.5 s.
    engine.effects.HideAfter(effect, animation ? static_cast<float>(animation->frames) / animation->fps
                                               : kStillEffectSeconds);
}

}  // namespace meta
