/*
 * Builds the opening screen as a tree of objects: a canvas holds a panel, and the panel holds the
 * labels and the cookie. Registration hands the builder to the engine under the scene's name.
 * After building, two engine tweens move the cookie and a routine rewrites the loading text.
 */
#include "app/start_scene.h"

#include <string>

namespace app {

namespace {

using namespace engine;

// Rewrites the loading line with a growing row of dots, twice a second.
class LoadingDots : public Component {
public:
    void Start() override { StartRoutine(Animate()); }

private:
    Routine Animate() {
        // The routine needs a Text on its own object, so this component belongs on something
        // AddLabel made.
        auto* label = gameObject->GetComponent<Text>();
        // step goes 0, 1, 2, 3 and back to 0, since (3 + 1) % 4 is 0, so the line shows none to
        // three dots. The loop has no exit of its own.
        for (int step = 0;; step = (step + 1) % 4) {
            label->text = "正在加载" + std::string(step, '.');
            co_await WaitForSeconds(0.5);
        }
    }
};

GameObject* AddLabel(GameObject* parent, const std::string& name, const std::string& text, float y, float size,
                     Color color) {
    auto* o = parent->AddChild(name);
    o->localPosition = {0, y, 0};
    // The box height follows the font size: the title's 110 gives 176.
    o->size = {680, size * 1.6f};
    auto* label = o->AddComponent<Text>(text, size);
    label->color = color;
    return o;
}

void BuildStartScene(Engine& engine) {
    engine.camera.background = {0.98f, 0.80f, 0.62f, 1};
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();

    auto* panel = canvas->AddChild("Panel");
    panel->size = {620, 760};
    panel->AddComponent<Image>()->color = {0.55f, 0.27f, 0.18f, 0.92f};

    constexpr Color kCream{1.0f, 0.95f, 0.85f, 1};
    auto* title = AddLabel(panel, "Title", "Pemmora", 250, 110, kCream);
    title->GetComponent<Text>()->bold = true;
    title->GetComponent<Text>()->outline = {0.3f, 0.12f, 0.05f, 1};
    AddLabel(panel, "Version", std::string("version ") + PEMMORA_VERSION, 150, 34, kCream);
    AddLabel(panel, "Tagline", "交换饼干，三个连成一线！", 80, 44, {1, 0.85f, 0.4f, 1});

    // The cookie bobs and wobbles forever: a ping-pong move and a looping rotation.
    auto* cookie = panel->AddChild("Cookie");
    cookie->localPosition = {0, -90, 0};
    cookie->size = {180, 180};
    auto* picture = cookie->AddComponent<Image>("Prefabs/Cookies/red");
    if (!engine.resources.HasSprite(picture->sprite)) {
        picture->sprite.clear();  // no art baked: a plain red square still shows the motion
        picture->color = {0.9f, 0.2f, 0.25f, 1};
    }
    // The target is in the panel's coordinates, like localPosition, so the cookie travels 50 units
    // between y -90 and -40, 0.8 seconds each way.
    engine.tweens.MoveTo(cookie, {0, -40, 0},
                         {.time = 0.8f, .ease = Ease::IN_OUT_SINE, .loop = LoopType::PING_PONG, .isLocal = true});
    engine.tweens.ScaleTo(cookie, {1.12f, 1.12f, 1},
                          {.time = 0.4f, .ease = Ease::IN_OUT_SINE, .loop = LoopType::PING_PONG});

    auto* loading = AddLabel(panel, "Loading", "正在加载", -280, 40, kCream);
    loading->AddComponent<LoadingDots>();
}

}  // namespace

void RegisterStartScene(Engine& engine) { engine.RegisterScene(kStartScene, BuildStartScene); }

}  // namespace app
