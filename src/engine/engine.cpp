#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {
// The engine whose frame runs on this thread, or else the one made last on it: engines on
// several threads each answer Get() on their own.
constinit thread_local Engine* current = nullptr;
constexpr std::uint64_t kCosmeticStream = 1;  // Random::StreamSeed's stream of Engine::cosmetic
constexpr float kDragThreshold = 12;  // pixels a press may move before it becomes a scroll
constexpr double kMaxJump = 5.0;      // longest idle jump in FAST mode, seconds
constexpr double kTweenSlack = 1e-5;  // jump a little past a tween's end, so float rounding cannot leave it short

// After a walk over what `list` held (moved out into `walked`), hands the buffer back to
// `list` if nothing was added meanwhile, so a queue filled every frame keeps its memory.
template <typename T>
void ReturnBuffer(std::vector<T>& walked, std::vector<T>& list) {
    if (!list.empty()) return;
    walked.clear();
    list.swap(walked);
}

// Drops the handles of the dead from `list`; the next sweep comes once it has doubled.
void SweepDead(std::vector<Ref<Component>>& list, std::size_t& sweepAt) {
    std::erase_if(list, [](const Ref<Component>& c) { return !c; });
    sweepAt = std::max(2 * list.size(), sweepAt);
}
}  // namespace

bool IsRoutineRunning(RoutineHandle routine) { return Engine::Get().scheduler.IsRunning(routine); }

Engine::Engine(EngineConfig cfg, Backends b)
    : wallClock(cfg.wallClockStart),
      random(cfg.seed),
      cosmetic(Random::StreamSeed(cfg.seed, kCosmeticStream)),
      resources(cfg.assets),
      config(std::move(cfg)),
      backends(std::move(b)) {
    assert(config.frameStep > 0 && config.frameStep <= Time::kMaxDeltaTime);
    if (!backends.render) backends.render = std::make_unique<NullRenderBackend>(config.width, config.height);
    if (!backends.platform) backends.platform = std::make_unique<ScriptedPlatform>();
    if (!backends.audio) backends.audio = std::make_unique<RecordingAudioBackend>();
    drawFrames = config.presentFrames && dynamic_cast<NullRenderBackend*>(backends.render.get()) == nullptr;
    sortingLayers.emplace_back("Default");
    current = this;
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still reach the engine), then routines.
    for (auto& root : roots) root->Walk([](GameObject& o) { o.pendingDestroy = true; });
    roots.clear();
    if (current == this) current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}
bool Engine::Exists() { return current != nullptr; }

// --- objects -----------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, name);
    GameObject* raw = object.get();
    raw->parentObject = parent;
    raw->activeInTree = !parent || parent->activeInTree;  // it is active itself and has no children yet
    (parent ? parent->childObjects : roots).push_back(std::move(object));
    return raw;
}

GameObject* Engine::Instantiate(const std::string& path, GameObject* parent) {
    return BuildTemplate(path, parent, nullptr);
}

GameObject* Engine::Instantiate(const std::string& path, GameObject* parent, Vec3 localPosition) {
    return BuildTemplate(path, parent, &localPosition);
}

// The position, when given, is set once the tree is built and awake.
GameObject* Engine::BuildTemplate(const std::string& path, GameObject* parent, const Vec3* localPosition) {
    const auto* found = resources.FindTemplate(path);
    if (!found) {
        Log("resource not found: template \"{}\"", path);
        return nullptr;
    }
    ++building;
    GameObject* object = CreateObject(found->instanceName, parent);
    found->build(*object);
    FinishBuilding();
    if (localPosition) object->localPosition = *localPosition;
    return object;
}

// Once the outermost build is done, everything it attached wakes, in the order attached.
// A component already awake was woken with its object by an earlier one of the queue.
// What the wakes attach in builds of their own is queued afresh and woken by those builds.
void Engine::FinishBuilding() {
    if (--building > 0) return;
    const auto wake = [this](const Ref<Component>& ref) {
        Component* c = ref.get();
        if (c && !c->awoken && c->gameObject->activeInHierarchy()) AwakeTree(*c->gameObject);
    };
    if (awakeQueue.size() == 1) {  // a one-object template, the usual build: the queue keeps its place
        const Ref<Component> only = awakeQueue.front();
        awakeQueue.clear();
        wake(only);
        return;
    }
    auto queue = std::move(awakeQueue);
    awakeQueue.clear();
    for (auto& ref : queue) wake(ref);
    ReturnBuffer(queue, awakeQueue);
}

// Awakes every not yet awoken component of an active object (and its active children).
void Engine::AwakeTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (std::size_t i = 0; i < object.componentList.size(); ++i) {
        Component* c = object.componentList[i].get();
        if (c->awoken) continue;
        c->awoken = true;
        c->wakeOrder = ++wakeCount;
        if (c->wantsUpdate) {
            if (behaviours.size() >= sweepBehavioursAt) SweepDead(behaviours, sweepBehavioursAt);
            behaviours.emplace_back(c);
            updating.push_back(c), c->inUpdating = true;
            lateUpdating += (c->hooks & detail::kLateUpdateHook) != 0;
        }
        if (c->wantsFixedUpdate) fixedBehaviours.push_back(c), c->inFixedBehaviours = true;
        // One with no Start and no per-frame calls (a picture, a collider) has nothing to
        // start, and nothing tells when it did.
        if (c->hooks & detail::kStartedHooks)
            pendingStart.push_back(Ref<Component>(c));  // made here: the append then stays inline
        else
            c->started = true;
        if (c->hooks & detail::kAwakeHook) c->Awake();
        if (c->enabled && (c->hooks & detail::kOnEnableHook)) c->OnEnable();
    }
    for (std::size_t i = 0; i < object.childObjects.size(); ++i)
        if (object.childObjects[i]->activeSelf()) AwakeTree(*object.childObjects[i]);
}

// What woke before hears OnEnable first, then what never woke wakes. A pooled object
// coming back has nothing left to wake: the second walk is made only when something
// asleep was seen or a component was attached meanwhile.
void Engine::Activated(GameObject& object) {
    bool asleep = false;
    const std::uint64_t attachedBefore = attachCount;
    object.Walk([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.componentList.size(); ++i) {
            Component* c = o.componentList[i].get();
            if (!c->awoken)
                asleep = true;
            else if (c->enabled && (c->hooks & detail::kOnEnableHook))
                c->OnEnable();
        }
    });
    if (asleep || attachCount != attachedBefore) AwakeTree(object);
}

// Deactivation ends the routines of everything that went inactive.
void Engine::Deactivated(GameObject& object) {
    object.Walk([this](GameObject& o) {
        for (auto& c : o.componentList) {
            if (!c->awoken) continue;
            if (!c->ownedRoutines.empty()) scheduler.StopOwned(*c);
            if (c->enabled && (c->hooks & detail::kOnDisableHook)) c->OnDisable();
        }
    });
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->pendingDestroy) return;
    if (delay > 0) {
        delayedDestroy.push_back({time.time + delay, object});
        return;
    }
    object->Walk([](GameObject& o) { o.pendingDestroy = true; });
    destroyQueue.emplace_back(object);
}

std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(GameObject& object) {
    return object.parentObject ? object.parentObject->childObjects : roots;
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto& siblings = SiblingsOf(object);
    // From the back: what goes is most often what came last (effects, new pieces).
    auto it = std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& p) { return p.get() == &object; });
    assert(it != siblings.rend());
    auto owned = std::move(*it);
    siblings.erase(std::next(it).base());
    return owned;
}

void Engine::DestroyNow(GameObject& object) {
    object.Walk([&](GameObject& o) {
        tweens.StopAll(&o);
        // What an OnDestroy attaches to its own object is not visited: the count is fixed first.
        const std::size_t count = o.componentList.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *o.componentList[i];
            c.dying = true;
            if (!c.ownedRoutines.empty()) scheduler.StopOwned(c);
            if (c.awoken && (c.hooks & detail::kOnDestroyHook)) c.OnDestroy();
        }
    });
    // Every component of the tree leaves the engine's lists before it is freed below,
    // including any an OnDestroy attached after its object was visited.
    object.Walk([&](GameObject& o) {
        for (auto& c : o.componentList)  // most are in no list: pictures, plain data
            if (c->collider || c->inFixedBehaviours || c->inUpdating) Unlist(*c);
    });
    auto owned = Detach(object);
    owned.reset();
}

namespace {
// Where `c` is, or would go, in `list`: each of the engine's component lists is kept in the
// order of one of the components' counters, `Order`.
template <auto Order, typename T>
auto PlaceOf(std::vector<T*>& list, const Component& c) {
    return std::lower_bound(list.begin(), list.end(), c.*Order,
                            [](const Component* e, std::uint64_t o) { return e->*Order < o; });
}

template <auto Order, typename T>
void EraseFrom(std::vector<T*>& list, const Component& c) {
    const auto at = PlaceOf<Order>(list, c);
    if (at != list.end() && *at == &c) list.erase(at);
}
}  // namespace

void Engine::Unlist(Component& c) {
    if (c.collider) EraseFrom<&Component::attachOrder>(colliders, c);
    if (!c.awoken) return;
    // The other lists hold awoken components only, in wake order. Behaviours need not leave
    // theirs: it holds handles, which read null once they die.
    if (c.inFixedBehaviours) EraseFrom<&Component::wakeOrder>(fixedBehaviours, c);
    if (c.inUpdating) SetUpdating(c, false);
}

// Called twice a frame and mostly with nothing queued: kept small enough to inline, the
// work itself is out of line.
void Engine::FlushDestroyed() {
    while (!destroyQueue.empty()) DestroyQueued();
}

// Destroys what the queue holds; what their OnDestroy queues waits for the next pass.
void Engine::DestroyQueued() {
    auto queue = std::move(destroyQueue);
    destroyQueue.clear();
    for (auto& ref : queue)
        if (auto* o = ref.get()) DestroyNow(*o);
    ReturnBuffer(queue, destroyQueue);
}

namespace {
GameObject* FindActive(const GameObject& o, const std::string& name) {
    if (!o.activeSelf()) return nullptr;
    if (o.name == name) return const_cast<GameObject*>(&o);
    for (auto& child : o.children())
        if (GameObject* found = FindActive(*child, name)) return found;
    return nullptr;
}
}  // namespace

GameObject* Engine::Find(const std::string& name) const {
    for (auto& root : roots)
        if (GameObject* found = FindActive(*root, name)) return found;
    return nullptr;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parentObject) object->SetParent(nullptr, true);
    object->surviveSceneLoad = true;
}

// --- scenes ------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes[name] = std::move(builder); }

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes) names.push_back(name);
    return names;
}

void Engine::LoadScene(const std::string& name) {
    if (!scenes.count(name)) {
        Log("scene not found: \"{}\"", name);
        return;
    }
    pendingScene = name;
}

void Engine::SwitchScene() {
    assert(!pendingScene.empty());
    std::string name = std::exchange(pendingScene, {});
    std::vector<GameObject*> leaving;
    for (auto& root : roots)
        if (!root->surviveSceneLoad) leaving.push_back(root.get());
    for (auto* o : leaving) Destroy(o);
    FlushDestroyed();
    activeScene = name;
    ++building;
    scenes[name](*this);
    for (const SceneBuilder& hook : sceneHooks) hook(*this);
    FinishBuilding();
}

// --- frame loop --------------------------------------------------------------------

void Engine::AddFrameHook(std::function<void()> hook) { frameHooks.push_back(std::move(hook)); }

inline bool Engine::Idle() const {
    return !busy && !scheduler.HasFrameWaiters() && eventQueue.empty() &&
           !input.pointerHeld && pendingScene.empty();
}

void Engine::Frame() {
    float dt = config.frameStep;
    if (config.clock == ClockMode::REAL_TIME) {
        double now = backends.platform->Now();
        const double real = lastWallClock < 0 ? Time::kFastFrame : now - lastWallClock;
        dt = static_cast<float>(std::min(real, 0.1));
        lastWallClock = now;
        // A stalled frame counts for the game as a short one; the calendar takes it in full.
        wallClock.Advance(real - dt);
    } else if (config.clock == ClockMode::FAST && config.jumpWhenIdle && Idle()) {
        // A wait due within one frame leaves nothing to jump over, whatever the tweens do.
        const double untilDue = scheduler.NextDueTime() - time.time;
        if (untilDue > config.frameStep) {
            const double jump = std::min(untilDue, tweens.NextEventIn() + kTweenSlack);
            if (std::isfinite(jump))
                dt = static_cast<float>(std::clamp(jump, double(config.frameStep), kMaxJump));
        }
    }
    Step(dt);
    backends.platform->WaitForNextFrame();
}

void Engine::Step(float deltaTime) { RunFrame(deltaTime * time.timeScale, deltaTime); }

void Engine::Advance(double seconds) {
    double target = time.unscaledTime + seconds;
    while (time.unscaledTime < target - 1e-9)
        Step(static_cast<float>(std::min<double>(config.frameStep, target - time.unscaledTime)));
}

void Engine::RunFrame(float deltaTime, float unscaledDeltaTime) {
    Engine* previous = current;
    current = this;
    busy = false;
    waitingOnWorld = false;
    time.deltaTime = deltaTime;
    time.unscaledDeltaTime = unscaledDeltaTime;
    time.time += deltaTime;
    time.unscaledTime += unscaledDeltaTime;
    wallClock.Advance(unscaledDeltaTime);
    ++time.frameCount;

    for (std::size_t i = 0; i < frameHooks.size(); ++i) frameHooks[i]();
    ProcessEvents();

    // Most frames have nothing to destroy later or start; those skip the walks.
    if (!delayedDestroy.empty()) DestroyDelayed();
    if (!pendingStart.empty()) StartPending();

    // Inside a fixed step the clock reads the step's own time and length, so fixed-step
    // code advances by exactly one step each time, however many steps a frame holds.
    fixedAccumulator += deltaTime;
    const double frameTime = time.time;
    while (FixedStepDue()) {
        fixedAccumulator -= Time::kFixedDeltaTime;
        time.fixedTime += Time::kFixedDeltaTime;
        time.time = time.fixedTime;
        time.deltaTime = Time::kFixedDeltaTime;
        Walk(fixedBehaviours, fixedWalkNext, [](Component& c) { c.FixedUpdate(); });
        scheduler.ResumeFixedStep();
    }
    time.time = frameTime;
    time.deltaTime = deltaTime;

    Walk(updating, walkNext, [](Component& c) { c.Update(); });
    scheduler.ResumeFrame();
    tweens.Update(deltaTime, unscaledDeltaTime);
    effects.Update(time.time);
    if (lateUpdating > 0) Walk(updating, walkNext, [](Component& c) { c.LateUpdate(); });
    FlushDestroyed();
    if (!pendingScene.empty()) SwitchScene();

    if (drawFrames) backends.render->Present(BuildRenderList());
    scheduler.ResumeEndOfFrame();
    FlushDestroyed();
    current = previous ? previous : this;
}

void Engine::DestroyDelayed() {
    for (auto& d : delayedDestroy)
        if (d.due <= time.time) Destroy(d.object.get()), d.object.Reset();
    std::erase_if(delayedDestroy, [](const Delayed& d) { return !d.object; });
}

void Engine::StartPending() {
    auto starting = std::move(pendingStart);
    pendingStart.clear();
    for (auto& ref : starting) {
        Component* c = ref.get();
        if (!c || c->started) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart.push_back(ref);  // starts when it is first active
            continue;
        }
        c->started = true;
        c->Start();
    }
    ReturnBuffer(starting, pendingStart);
}

// Components that wake during the walk are not started yet: they join next frame. `next`
// is kept where SwitchInWalk can see it, so the list may change under the walk.
template <typename Call>
void Engine::Walk(std::vector<Component*>& list, std::size_t& next, Call call) {
    for (next = 0; next < list.size();) {
        Component* c = list[next++];
        if (c->started && c->isActiveAndEnabled() && !c->gameObject->pendingDestroy) call(*c);
    }
    next = 0;
}

// Keeps `list` in wake order; a walk under way at `walkNext` goes on with the component
// after the one it called last.
void Engine::SwitchInWalk(std::vector<Component*>& list, std::size_t& walkNext, Component& component, bool on) {
    const auto at = PlaceOf<&Component::wakeOrder>(list, component);
    const auto index = static_cast<std::size_t>(at - list.begin());
    if (on) {
        list.insert(at, &component);
        if (index < walkNext) ++walkNext;
    } else if (at != list.end() && *at == &component) {
        list.erase(at);
        if (index < walkNext) --walkNext;
    }
}

void Engine::SetUpdating(Component& component, bool on) {
    if (component.inUpdating == on) return;
    component.inUpdating = on;
    if (component.hooks & detail::kLateUpdateHook) lateUpdating = on ? lateUpdating + 1 : lateUpdating - 1;
    SwitchInWalk(updating, walkNext, component, on);
}

void Engine::SetFixedUpdating(Component& component, bool on) {
    SwitchInWalk(fixedBehaviours, fixedWalkNext, component, on);
    component.inFixedBehaviours = on;
}

// --- input -------------------------------------------------------------------------

void Engine::PushEvent(PlatformEvent event) { eventQueue.push_back(std::move(event)); }

// Most frames have no events: the handling is out of line, so these frames save no registers.
void Engine::ProcessEvents() {
    input.pointerDown = input.pointerUp = input.backPressed = false;
    backends.platform->PollEvents(eventQueue);
    if (!eventQueue.empty()) HandleEvents();
}

[[gnu::noinline]] void Engine::HandleEvents() {
    // One press or release per frame, so a frame always sees a down before its up.
    std::size_t used = 0;
    bool pointerChanged = false;
    for (; used < eventQueue.size(); ++used) {
        auto& e = eventQueue[used];
        using K = PlatformEvent::Kind;
        if ((e.kind == K::POINTER_DOWN || e.kind == K::POINTER_UP) && pointerChanged) break;
        switch (e.kind) {
            case K::POINTER_DOWN:
                input.pointerDown = input.pointerHeld = true;
                input.pointerScreen = e.position;
                pointerChanged = true;
                DispatchPointer(e);
                break;
            case K::POINTER_UP:
                input.pointerUp = true;
                input.pointerHeld = false;
                input.pointerScreen = e.position;
                pointerChanged = true;
                DispatchPointer(e);
                break;
            case K::POINTER_MOVE:
                input.pointerScreen = e.position;
                DispatchPointer(e);
                break;
            case K::BACK: input.backPressed = true; break;
            case K::TEXT_INPUT:
                if (auto* f = focusedField.get()) f->Insert(e.text);
                break;
            case K::TEXT_EDITING:
                if (auto* f = focusedField.get()) f->composition = e.text, f->Refresh();
                break;
            case K::BACKSPACE:
                if (auto* f = focusedField.get()) f->Backspace();
                break;
            case K::SUBMIT: Focus(nullptr); break;
            case K::PAUSE: NotifyPause(true); break;
            case K::RESUME: NotifyPause(false); break;
            case K::QUIT: NotifyQuit(); break;
        }
    }
    eventQueue.erase(eventQueue.begin(), eventQueue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Engine::DispatchPointer(const PlatformEvent& e) {
    using K = PlatformEvent::Kind;
    PointerEvent pe{e.position, e.position - lastPointer};
    if (e.kind == K::POINTER_DOWN) {
        pe.delta = {0, 0};
        pressPosition = e.position;
        Component* target = HitTest(e.position);
        if (focusedField && (!target || target != focusedField.get())) Focus(nullptr);
        pointerTarget = target;
        if (target) target->OnPointerDown(pe);
    } else if (e.kind == K::POINTER_MOVE) {
        if (input.pointerHeld) {
            Component* target = pointerTarget.get();
            // A press that travels inside a scroll view turns into scrolling.
            if (target && !dynamic_cast<ScrollView*>(target) && (e.position - pressPosition).Length() > kDragThreshold) {
                if (auto* scroll = target->gameObject->GetComponentInParent<ScrollView>()) {
                    target->OnPointerUp(pe);
                    pointerTarget = scroll;
                    scroll->OnPointerDown(pe);
                    target = scroll;
                }
            }
            if (target) target->OnDrag(pe);
        }
    } else if (e.kind == K::POINTER_UP) {
        if (Component* target = pointerTarget.get()) {
            target->OnPointerUp(pe);
            Component* over = HitTest(e.position);
            if (over == target && pointerTarget) target->OnPointerClick(pe);
        }
        pointerTarget.Reset();
    }
    lastPointer = e.position;
}

void Engine::Focus(InputField* field) {
    if (focusedField.get() == field) return;
    if (auto* old = focusedField.get()) {
        old->focused = false;
        old->composition.clear();
        old->Refresh();
        for (auto& f : old->onEndEdit) f(old->text);
        backends.platform->StopTextInput();
    }
    focusedField = field;
    if (field) {
        field->focused = true;
        field->Refresh();
        backends.platform->StartTextInput(ScreenRect(*field->gameObject));
    }
}

void Engine::NotifyPause(bool paused) {
    for (auto& ref : std::vector<Ref<Component>>(behaviours))
        if (Component* c = ref.get(); c && c->awoken) c->OnApplicationPause(paused);
}

void Engine::NotifyQuit() {
    for (auto& ref : std::vector<Ref<Component>>(behaviours))
        if (Component* c = ref.get(); c && c->awoken) c->OnApplicationQuit();
    quitRequested = true;
}

bool Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    GameObject* object = Find(objectName);
    if (!object) {
        Log("message {} for missing object \"{}\" dropped", method, objectName);
        return false;
    }
    bool taken = false;
    for (std::size_t i = 0; i < object->componentList.size(); ++i)
        taken |= object->componentList[i]->ReceiveMessage(method, text);
    if (!taken) Log("object \"{}\" has no method {}", objectName, method);
    return taken;
}

// --- queries -----------------------------------------------------------------------

Vec2 Engine::ScreenSize() const {
    return {static_cast<float>(backends.render->Width()), static_cast<float>(backends.render->Height())};
}
Vec2 Engine::ScreenToWorld(Vec2 screen) const {
    auto s = ScreenSize();
    return camera.ScreenToWorld(screen, s.x, s.y);
}
Vec2 Engine::WorldToScreen(Vec3 world) const {
    auto s = ScreenSize();
    return camera.WorldToScreen(world.xy(), s.x, s.y);
}
Vec2 Engine::PointerWorld() const { return ScreenToWorld(input.pointerScreen); }
float Engine::CanvasScale() const {
    auto s = ScreenSize();
    return Canvas::ScaleFactor(s.x, s.y);
}

int Engine::SortingLayer(std::string_view name) {
    auto known = std::find(sortingLayers.begin(), sortingLayers.end(), name);
    if (known == sortingLayers.end()) known = sortingLayers.emplace(known, name);
    return static_cast<int>(known - sortingLayers.begin());
}

void Engine::DrawOverInterface(std::string_view layer) {
    const int number = SortingLayer(layer);
    if (!DrawnOverInterface(number)) overInterfaceLayers.push_back(number);
}

bool Engine::DrawnOverInterface(int layer) const {
    return std::find(overInterfaceLayers.begin(), overInterfaceLayers.end(), layer) !=
           overInterfaceLayers.end();
}

namespace {
// True when `a` comes after `b` in a depth-first walk of the tree, parents first.
bool ComesAfterInTree(const GameObject& a, const GameObject& b) {
    std::vector<const GameObject*> pathA, pathB;  // root first
    for (const GameObject* o = &a; o; o = o->parent()) pathA.insert(pathA.begin(), o);
    for (const GameObject* o = &b; o; o = o->parent()) pathB.insert(pathB.begin(), o);
    std::size_t depth = 0;
    while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth]) ++depth;
    if (depth == pathA.size() || depth == pathB.size()) return pathA.size() > pathB.size();  // a descendant comes later
    return pathA[depth]->GetSiblingIndex() > pathB[depth]->GetSiblingIndex();
}
}  // namespace

Collider2D* Engine::OverlapPoint(Vec2 world) const {
    // The highest sorting layer and order wins; of equals, the one drawn last (later in
    // the tree, or attached later to the same object).
    Collider2D* best = nullptr;
    std::pair<int, int> bestKey;
    Collider2D::PointQuery query(world, colliders);
    while (Collider2D* col = query.NextHit()) {
        GameObject& o = *col->gameObject;
        auto* sprite = o.GetComponent<SpriteRenderer>();
        std::pair<int, int> key = sprite ? std::pair{sprite->sortingLayer, sprite->sortingOrder} : std::pair{0, 0};
        if (best && (key < bestKey || (key == bestKey && best->gameObject != &o && ComesAfterInTree(*best->gameObject, o))))
            continue;
        best = col, bestKey = key;
    }
    return best;
}

}  // namespace engine
