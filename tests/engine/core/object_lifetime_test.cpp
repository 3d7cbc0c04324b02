// Objects that die while others die, objects that die young, and the engine's lists of
// components staying true through both.
#include <gtest/gtest.h>

#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Logs its calls. On destroy it destroys `alsoDestroy`, makes a child under its own object
// when `makeChild` is set, attaches `attachWhenDying` more Mortals to its own object, and
// tells whether `watched` (when `watching`) still reads as alive.
struct Mortal : Component {
    std::vector<std::string>* log;
    Ref<GameObject> alsoDestroy, watched;
    bool watching = false, makeChild = false;
    int attachWhenDying = 0;
    explicit Mortal(std::vector<std::string>* l) : log(l) {}
    void Start() override { log->push_back(gameObject->name + ":start"); }
    void Update() override { log->push_back(gameObject->name); }
    void OnDestroy() override {
        std::string line = gameObject->name + ":destroy";
        if (watching) line += watched ? " before it" : " after it";
        log->push_back(line);
        if (auto* o = alsoDestroy.get()) engine().Destroy(o);
        if (makeChild) {
            makeChild = false;
            gameObject->AddChild(gameObject->name + " child")->AddComponent<Mortal>(log);
        }
        for (; attachWhenDying > 0; --attachWhenDying) gameObject->AddComponent<Mortal>(log);
    }
};

struct LifetimeTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    Mortal* Make(const std::string& name, GameObject* parent = nullptr) {
        auto* o = parent ? parent->AddChild(name) : engine.CreateObject(name);
        return o->AddComponent<Mortal>(&log);
    }
    // The Update calls of one frame.
    std::vector<std::string> Updates() {
        log.clear();
        engine.Step(0.016f);
        return log;
    }
};

TEST_F(LifetimeTest, DestroyDuringDestroyFreesEachAtOnceAndTheRestKeepUpdating) {
    auto* a = Make("a");
    auto* b = Make("b");
    auto* c = Make("c");
    Make("d");
    engine.Step(0.016f);
    a->alsoDestroy = c->gameObject;
    b->watched = a->gameObject;
    b->watching = true;
    Ref<Mortal> aRef = a, cRef = c;
    engine.Destroy(a->gameObject);
    engine.Destroy(b->gameObject);
    log.clear();
    engine.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "d", "a:destroy", "b:destroy after it", "c:destroy"}))
        << "a is gone before b hears of its own end; c, destroyed by a, goes in the same frame";
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(cRef);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"d"}));
}

// Enough of them to move the object's component list while its components hear of its end.
TEST_F(LifetimeTest, ComponentsAttachedToADyingObjectHearNoDestroyAndGoWithIt) {
    auto* a = Make("a");
    a->gameObject->AddComponent<Mortal>(&log);  // the one after the attaching one still hears
    Make("d");
    engine.Step(0.016f);
    a->attachWhenDying = 8;
    Ref<GameObject> aRef = a->gameObject;
    engine.Destroy(a->gameObject);
    log.clear();
    engine.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a:destroy", "a:destroy"}));
    EXPECT_FALSE(aRef);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"d"}));
}

// Every place in short and odd-length lists: the first, the last, the middle, a list of one.
TEST_F(LifetimeTest, WhicheverComponentDiesTheOthersKeepTheirUpdateOrder) {
    for (int count = 1; count <= 9; ++count) {
        for (int dying = 0; dying < count; ++dying) {
            std::vector<Mortal*> mortals;
            std::vector<std::string> expected;
            for (int k = 0; k < count; ++k) {
                mortals.push_back(Make(std::to_string(k)));
                if (k != dying) expected.push_back(std::to_string(k));
            }
            engine.Step(0.016f);
            engine.Destroy(mortals[dying]->gameObject);
            engine.Step(0.016f);
            EXPECT_EQ(Updates(), expected) << dying << " of " << count;
            for (int k = 0; k < count; ++k)
                if (k != dying) engine.Destroy(mortals[k]->gameObject);
            engine.Step(0.016f);
            EXPECT_EQ(Updates(), std::vector<std::string>{}) << dying << " of " << count;
        }
    }
}

// Enough deaths and births to sweep the engine's list of behaviours several times.
TEST_F(LifetimeTest, PauseReachesTheLivingBehavioursInWakeOrderAfterManyDied) {
    struct Pausing : Component {
        std::vector<std::string>* heard;
        explicit Pausing(std::vector<std::string>* h) : heard(h) {}
        void OnApplicationPause(bool) override { heard->push_back(gameObject->name); }
    };
    std::vector<std::string> heard, living;
    std::vector<Ref<Pausing>> all;
    for (int wave = 0; wave < 6; ++wave) {
        for (int k = 0; k < 50; ++k) {
            const std::string name = std::to_string(wave) + "." + std::to_string(k);
            all.emplace_back(engine.CreateObject(name)->AddComponent<Pausing>(&heard));
        }
        for (std::size_t k = all.size() - 50; k < all.size(); k += 3) engine.Destroy(all[k]->gameObject);
        engine.Step(0.016f);
    }
    for (auto& p : all)
        if (p) living.push_back(p->gameObject->name);
    ASSERT_EQ(living.size(), 6u * 33);
    engine.NotifyPause(true);
    EXPECT_EQ(heard, living);
}

TEST_F(LifetimeTest, AChildMadeWhileItsParentDiesGoesWithIt) {
    auto* parent = Make("p");
    parent->makeChild = true;
    Make("q");
    engine.Step(0.016f);
    engine.Destroy(parent->gameObject);
    log.clear();
    engine.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"q", "p:destroy", "p child:destroy"}));
    EXPECT_EQ(engine.Find("p child"), nullptr);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"q"}));
}

TEST_F(LifetimeTest, ParentsAndChildrenDestroyedInTheSameFrameInEitherOrder) {
    for (bool childFirst : {true, false}) {
        log.clear();
        auto* parent = Make("parent");
        auto* child = Make("child", parent->gameObject);
        auto* other = Make("other");
        engine.Step(0.016f);
        Ref<Mortal> childRef = child;
        engine.Destroy(childFirst ? child->gameObject : parent->gameObject);
        engine.Destroy(childFirst ? parent->gameObject : child->gameObject);
        log.clear();
        engine.Step(0.016f);
        const auto destroyed = std::count_if(log.begin(), log.end(), [](auto& l) { return l.ends_with(":destroy"); });
        EXPECT_EQ(destroyed, 2) << "child first: " << childFirst;
        EXPECT_FALSE(childRef);
        EXPECT_EQ(Updates(), (std::vector<std::string>{"other"})) << "child first: " << childFirst;
        engine.Destroy(other->gameObject);
        engine.Step(0.016f);
    }
}

TEST_F(LifetimeTest, AnObjectDestroyedInTheFrameItWasMadeNeverStarts) {
    // Makes an object in its Update and destroys it in its LateUpdate, once armed.
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool armed = false;
        Ref<GameObject> made;
        explicit Spawner(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            if (armed) made = engine().CreateObject("flash")->AddComponent<Mortal>(log)->gameObject;
        }
        void LateUpdate() override {
            if (armed) engine().Destroy(made.get()), armed = false;
        }
    };
    auto* spawner = engine.CreateObject("spawner")->AddComponent<Spawner>(&log);
    Make("steady");
    engine.Step(0.016f);
    spawner->armed = true;
    EXPECT_EQ(Updates(), (std::vector<std::string>{"steady", "flash:destroy"}));
    EXPECT_FALSE(spawner->made);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"steady"}));
}

TEST_F(LifetimeTest, DestroyedCollidersLeaveThePointQuery) {
    std::vector<Ref<BoxCollider2D>> boxes;
    for (int i = 0; i < 4; ++i) {
        auto* o = engine.CreateObject("box " + std::to_string(i));
        if (i == 1) o->SetActive(false);  // its collider is listed but never wakes
        o->AddComponent<SpriteRenderer>()->sortingOrder = i;
        boxes.emplace_back(o->AddComponent<BoxCollider2D>(Vec2{1, 1}));
    }
    engine.Destroy(boxes[3]->gameObject);
    engine.Destroy(boxes[1]->gameObject);
    engine.Step(0.016f);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), boxes[2].get());
    engine.Destroy(boxes[2]->gameObject);
    engine.Step(0.016f);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), boxes[0].get());
}

// A Mortal that wakes with its per-frame calls on or off and can switch them as it dies.
struct Switching : Mortal {
    std::optional<bool> whenDying;
    Switching(std::vector<std::string>* l, bool wanted) : Mortal(l) { wantsUpdate = wanted; }
    void OnDestroy() override {
        Mortal::OnDestroy();
        if (whenDying) SetWantsUpdate(*whenDying);
    }
};

// However a dying component's calls were switched, it leaves the frame's walk before it is
// freed, and the walk keeps its order for those that come later.
TEST_F(LifetimeTest, ComponentsLeaveTheFrameWalkWhenTheyDieHoweverTheirCallsWereSwitched) {
    struct Case {
        const char* what;
        bool wokeWanting;
        std::optional<bool> switchedBefore, switchedWhenDying;
    };
    const Case cases[] = {
        {"woke with calls on", true, {}, {}},
        {"woke with calls off", false, {}, {}},
        {"switched off before", true, false, {}},
        {"switched on after waking", false, true, {}},
        {"switched off while dying", true, {}, false},
        {"switched on while dying", false, {}, true},
        {"switched on, then off while dying", false, true, false},
    };
    for (const Case& c : cases) {
        Mortal* first = Make("first");
        auto* dying = engine.CreateObject("dying")->AddComponent<Switching>(&log, c.wokeWanting);
        Mortal* last = Make("last");
        engine.Step(0.016f);
        if (c.switchedBefore) dying->SetWantsUpdate(*c.switchedBefore);
        dying->whenDying = c.switchedWhenDying;
        engine.Destroy(dying->gameObject);
        engine.Step(0.016f);
        EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "last"})) << c.what;
        Mortal* late = Make("late");
        engine.Step(0.016f);
        EXPECT_EQ(Updates(), (std::vector<std::string>{"first", "last", "late"})) << c.what;
        for (Mortal* m : {first, last, late}) engine.Destroy(m->gameObject);
        engine.Step(0.016f);
    }
}

// A component of a chosen size, so that objects of neighbouring sizes are made and destroyed.
template <std::size_t bytes>
struct Payload : Component {
    std::array<unsigned char, bytes> data{};
};
using Part = std::pair<Ref<Component>, std::size_t>;  // a component and its size
template <std::size_t bytes>
Part AddPayload(GameObject& o) {
    return {o.AddComponent<Payload<bytes>>(), sizeof(Payload<bytes>)};
}

// The memory of destroyed objects is handed to new ones: no two live objects may share a byte.
TEST_F(LifetimeTest, ObjectsMadeWhereOthersDiedOverlapNothingAndOldHandlesStayNull) {
    struct Made {
        Ref<GameObject> object;
        std::vector<Part> parts;
    };
    const auto make = [](GameObject& o) {
        // 3000 bytes is beyond the sizes kept for reuse.
        return Made{&o, {AddPayload<8>(o), AddPayload<24>(o), AddPayload<40>(o), AddPayload<3000>(o)}};
    };
    std::vector<Made> alive, dead;
    for (int round = 0; round < 6; ++round) {
        while (alive.size() < 16) alive.push_back(make(*engine.CreateObject("made")));
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> extents;  // first and past-the-end byte
        const auto add = [&](const void* at, std::size_t size) {
            const auto first = reinterpret_cast<std::uintptr_t>(at);
            extents.emplace_back(first, first + size);
        };
        for (const Made& m : alive) {
            add(m.object.get(), sizeof(GameObject));
            for (const auto& [part, size] : m.parts) add(part.get(), size);
        }
        std::sort(extents.begin(), extents.end());
        for (std::size_t i = 1; i < extents.size(); ++i) EXPECT_LE(extents[i - 1].second, extents[i].first);

        // Every third goes, a different third each round.
        std::vector<Made> kept;
        for (std::size_t i = 0; i < alive.size(); ++i) {
            if ((i + static_cast<std::size_t>(round)) % 3 == 0) {
                engine.Destroy(alive[i].object.get());
                dead.push_back(alive[i]);
            } else {
                kept.push_back(alive[i]);
            }
        }
        alive = std::move(kept);
        engine.Step(0.016f);
        for (const Made& m : dead) {
            EXPECT_FALSE(m.object);
            for (const auto& [part, size] : m.parts) EXPECT_FALSE(part);
        }
    }
}

// Engines on several threads at once, each making, waiting on and destroying its own objects:
// handles, routines and Engine::Get() answer for the thread's own engine. A second wave of
// threads takes over the tables the first left.
TEST(EnginesOnThreadsTest, EachKeepsItsOwnObjectsHandlesAndRoutines) {
    struct Ticker : Component {
        int* ticks;
        explicit Ticker(int* t) : ticks(t) {}
        void Start() override { StartRoutine(Tick()); }
        Routine Tick() {
            while (true) {
                co_await WaitForSeconds(0.05);
                *ticks += &Engine::Get() == &engine();
            }
        }
    };
    Engine mainEngine;
    Ref<GameObject> mainObject = mainEngine.CreateObject("main");
    const auto play = [](int& ticks, int& wrong) {
        Engine engine;
        std::vector<Ref<GameObject>> alive, dead;
        for (int round = 0; round < 40; ++round) {
            while (alive.size() < 30) {
                GameObject* object = engine.CreateObject("ticking");
                object->AddComponent<Ticker>(&ticks);
                alive.emplace_back(object);
            }
            engine.Advance(0.2);
            // Every third goes, a different third each round.
            std::vector<Ref<GameObject>> kept;
            for (std::size_t i = 0; i < alive.size(); ++i) {
                if ((i + static_cast<std::size_t>(round)) % 3 == 0) {
                    engine.Destroy(alive[i].get());
                    dead.push_back(alive[i]);
                } else {
                    kept.push_back(alive[i]);
                }
            }
            alive = std::move(kept);
            engine.Step(0.016f);
            wrong +=
                static_cast<int>(std::count_if(dead.begin(), dead.end(), [](auto& o) { return bool(o); }));
            wrong += static_cast<int>(std::count_if(alive.begin(), alive.end(), [](auto& o) { return !o; }));
        }
    };
    for (int wave = 0; wave < 2; ++wave) {
        std::array<int, 4> ticks{}, wrong{};
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < ticks.size(); ++t)
            threads.emplace_back(play, std::ref(ticks[t]), std::ref(wrong[t]));
        for (auto& thread : threads) thread.join();
        for (std::size_t t = 0; t < ticks.size(); ++t) {
            EXPECT_EQ(wrong[t], 0) << "wave " << wave << ", thread " << t;
            // Each of the 40 rounds advances 0.2 s: four ticks of each of at least 20 objects.
            EXPECT_GE(ticks[t], 40 * 4 * 20) << "wave " << wave << ", thread " << t;
        }
    }
    EXPECT_TRUE(mainObject);
    EXPECT_EQ(&Engine::Get(), &mainEngine);
}

}  // namespace
