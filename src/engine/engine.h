#pragma once
// One engine instance: the scene tree, the clock, routines, tweens, input, camera,
// resources and the backends that draw, play sound and talk to the operating system.
// Game code reaches the running engine through Engine::Get(): everything of one engine
// happens on one thread, and engines on other threads have their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/components.h"
#include "engine/effect_pool.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/render_list.h"
#include "engine/resources.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/wall_clock.h"

namespace engine {

class KeyValueStore;

struct EngineConfig {
    int width = 540;
    int height = 960;
    ClockMode clock = ClockMode::STEPPED;
    // In FAST mode, when nothing but tweens and fixed-step routines moves (no animation,
    // input or frame-bound routine), a frame jumps straight to the next due timed wait or the next start or end
    // of a tween, whichever comes first, instead of stepping 1/60 s; tweens then take the
    // state they have at that time.
    bool jumpWhenIdle = false;
    // Game seconds per frame when the clock is not the wall clock's (STEPPED and FAST), and
    // of Advance(); at most Time::kMaxDeltaTime.
    float frameStep = Time::kFastFrame;
    std::uint64_t seed = 0;  // of every random stream of the run
    AssetLocator assets;
    // Draw every frame. Offscreen runs turn it off: nobody sees those frames, and a
    // screenshot draws the frame it captures itself.
    bool presentFrames = true;
    // The calendar instant (UTC ticks) the wall clock starts at.
    std::int64_t wallClockStart = WallClock::kDefaultStart;
};

struct Backends {
    std::unique_ptr<RenderBackend> render;
    std::unique_ptr<PlatformBackend> platform;
    std::unique_ptr<AudioBackend> audio;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    // Missing backends are replaced by the logic-only ones.
    explicit Engine(EngineConfig config = {}, Backends backends = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    // --- objects ---
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Builds the template registered under `path`; the instance is named after the
    // path's last part with "(Clone)" appended. Null, with a log line, if there is none.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& path, GameObject* parent, Vec3 localPosition);
    // Takes effect at the end of the frame (or after `delay` seconds).
    void Destroy(GameObject* object, float delay = 0);
    // The first active object with this name, searching every scene root depth-first.
    GameObject* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    void DontDestroyOnLoad(GameObject* object);

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Replaces the current scene at the end of this frame; surviving objects stay.
    void LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return activeScene; }
    // Runs after every scene's own builder, in the order added: what every scene has.
    void AddSceneHook(SceneBuilder hook) { sceneHooks.push_back(std::move(hook)); }
    bool HasScene(const std::string& name) const { return scenes.count(name) > 0; }
    std::vector<std::string> SceneNames() const;  // in alphabetical order

    // --- frame loop ---
    void Frame();                 // one frame, its length from the clock mode
    void Step(float deltaTime);   // one frame of exactly this length
    void Advance(double seconds);  // frames of config.frameStep until this much game time passed
    // Whether the frame's time holds one more fixed step; inside a fixed step, whether
    // another one follows before the frame's updates.
    bool FixedStepDue() const { return fixedAccumulator >= Time::kFixedDeltaTime - 1e-7; }
    bool quitRequested = false;
    void Quit() { quitRequested = true; }

    // --- queries ---
    Vec2 ScreenSize() const;
    Vec2 PointerWorld() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // What a finger at this screen point would press on the canvases: the pointer handler
    // of the topmost object drawn there, or null.
    Component* HitTest(Vec2 screen) const;
    // The topmost active collider whose shape contains the world point.
    Collider2D* OverlapPoint(Vec2 world) const;
    // Screen rectangle (pixels) of an object under a canvas.
    RectF ScreenRect(const GameObject& object) const;
    float CanvasScale() const;
    // The number of a named sorting layer; a name asked for the first time gets the next one.
    int SortingLayer(std::string_view name);
    // World sprites of this layer are drawn over the scene's interface (its canvases of
    // sorting order 0 and below) rather than under it: pictures flying onto an interface
    // element land on top of it. Canvases ordered higher (fades, notices) still cover them.
    void DrawOverInterface(std::string_view layer);
    bool DrawnOverInterface(int layer) const;

    // Delivers a text message to every component of the named object that registered
    // the method (the platform bridge's way back in). False if nobody took it.
    bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

    // Input as a platform would deliver it (scripts and tests).
    void PushEvent(PlatformEvent event);

    // Application life: pause/resume when the window is minimised or loses focus, quit
    // when it is closed; behaviours hear of it (the game saves then).
    void NotifyPause(bool paused);
    void NotifyQuit();

    RenderList BuildRenderList() const;

    Time time;
    // The calendar clock of lives, rewards and the spin; moves on with every frame.
    WallClock wallClock;
    Input input;
    Camera camera;
    // The run's streams, seeded from config.seed. What the game decides draws from `random`;
    // what only changes the look (the paths of effects) from `cosmetic`, so that an effect
    // that runs longer or shorter, or more often, never changes a decision.
    Random random;
    Random cosmetic;
    Resources resources;
    Scheduler scheduler{time};
    TweenSystem tweens;
    EffectPool effects{*this};
    EngineConfig config;

    RenderBackend& render() { return *backends.render; }
    PlatformBackend& platform() { return *backends.platform; }
    AudioBackend& audio() { return *backends.audio; }

    // The player's persistent settings (engine/io/key_value_store.h), opened and owned by
    // the app; null when the run has none (tests that do not need it).
    KeyValueStore* store = nullptr;

    // Called at the start of every frame (HTTP completions, bridge messages).
    void AddFrameHook(std::function<void()> hook);
    // Marks this frame as having motion the idle jump must not skip (animations).
    void MarkBusy() { busy = true; }
    // Marks this frame as waiting on the world outside (an HTTP answer), which takes real time
    // however fast the frames run: a script's `wait` then lasts as long in real time.
    void MarkWaitingOnWorld() { waitingOnWorld = true; }
    bool WaitingOnWorld() const { return waitingOnWorld; }

    // Focus of text input, set by input fields.
    void Focus(InputField* field);
    InputField* Focused() const { return focusedField.get(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Canvas;

    void RunFrame(float deltaTime, float unscaledDeltaTime);
    void DestroyDelayed();  // the delayed destroys now due
    void StartPending();    // Start for the components woken since the last frame
    void SwitchInWalk(std::vector<Component*>& list, std::size_t& walkNext, Component& component, bool on);
    void SetUpdating(Component& component, bool updating);
    void SetFixedUpdating(Component& component, bool updating);
    template <typename Call>
    void Walk(std::vector<Component*>& list, std::size_t& next, Call call);
    void ProcessEvents();
    void HandleEvents();  // those queued, as many as this frame takes
    void DispatchPointer(const PlatformEvent& event);
    GameObject* BuildTemplate(const std::string& path, GameObject* parent, const Vec3* localPosition);
    void RegisterComponent(Component& component);
    void AwakeTree(GameObject& object);
    void Activated(GameObject& object);
    void Deactivated(GameObject& object);
    void FlushDestroyed();
    void DestroyQueued();
    void DestroyNow(GameObject& object);
    void Unlist(Component& component);  // takes it out of the engine's lists, before it is freed
    void FinishBuilding();
    void SwitchScene();
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
    bool Idle() const;

    Backends backends;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Game behaviours in the order they woke, for pause and quit. The dead are swept out as
    // the list grows rather than one by one as they die.
    std::vector<Ref<Component>> behaviours;
    std::size_t sweepBehavioursAt = 64;      // size at which the next sweep is made
    std::vector<Component*> updating;        // those whose per-frame calls are on, same order
    std::size_t walkNext = 0;                // next index of `updating` in a walk
    // How many of `updating` override LateUpdate: with none, that walk would call nothing.
    std::size_t lateUpdating = 0;
    std::uint64_t wakeCount = 0;
    std::vector<Component*> fixedBehaviours; // those whose FixedUpdate is on, same order
    std::size_t fixedWalkNext = 0;           // next index of `fixedBehaviours` in a fixed step
    std::vector<Collider2D*> colliders;      // every collider of the tree, in the order attached
    std::vector<const Canvas*> canvases;     // those awake, in no order: HitTest walks the roots
    std::uint64_t attachCount = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyQueue;
    struct Delayed {
        double due;
        Ref<GameObject> object;
    };
    std::vector<Delayed> delayedDestroy;
    std::map<std::string, SceneBuilder> scenes;
    std::vector<SceneBuilder> sceneHooks;
    std::string activeScene, pendingScene;
    std::vector<std::string> sortingLayers;  // layer names by number; few, so a scan finds one
    std::vector<int> overInterfaceLayers;
    std::vector<PlatformEvent> eventQueue;
    Ref<Component> pointerTarget;
    Vec2 lastPointer;
    Ref<InputField> focusedField;
    int building = 0;  // >0 while a template or scene is built: Awake waits for the whole tree
    std::vector<Ref<Component>> awakeQueue;
    std::vector<std::function<void()>> frameHooks;
    Vec2 pressPosition;
    bool drawFrames = true;
    bool busy = false;
    bool waitingOnWorld = false;
    double fixedAccumulator = 0;
    double lastWallClock = -1;
};

// Inline: every component attached passes here, mostly while a template is built. One
// attached right after a component of its object that is still asleep is not queued:
// whatever wakes that one wakes the whole object, this one included.
inline void Engine::RegisterComponent(Component& component) {
    component.attachOrder = ++attachCount;
    if (component.collider) colliders.push_back(static_cast<Collider2D*>(&component));
    if (building == 0) {
        if (component.gameObject->activeInHierarchy()) AwakeTree(*component.gameObject);
        return;
    }
    if (!awakeQueue.empty()) {
        const Component* last = awakeQueue.back().get();
        if (last && !last->awoken && last->gameObject == component.gameObject) return;
    }
    awakeQueue.emplace_back(&component);
}

// Shorthands for game code.
inline GameObject* Find(const std::string& name) { return Engine::Get().Find(name); }
inline void Destroy(GameObject* object, float delay = 0) { Engine::Get().Destroy(object, delay); }
inline Time& GameTime() { return Engine::Get().time; }
inline TweenSystem& Tweens() { return Engine::Get().tweens; }

}  // namespace engine
