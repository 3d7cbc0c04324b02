// Shared objects: bound for a block and put back after, held weakly when they are engine
// objects, and bound per thread so engines side by side each reach their own.
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/singleton.h"

using namespace engine;

namespace {

// A plain struct and not a Component: its binding ends with the scope object that Bind returns,
// not with the instance's destruction.
struct Settings {
    static inline Singleton<Settings> instance;
    int moves = 0;
};

struct Controller : Component {
    static inline Singleton<Controller> Instance;
};

// Needs no definition, since it serves as a template argument that sets one Singleton of Settings
// apart from another.
struct OtherKey;

// Binds `inner` and leaves early, as a failed assertion leaves a test.
void BindAndLeaveEarly(Settings& inner, bool leave) {
    const auto bound = Settings::instance.Bind(inner);
    if (leave) return;
    ADD_FAILURE() << "not reached";
}

TEST(SingletonTest, AScopeBindsForItsBlockAndPutsBackWhatWasBound) {
    Settings outer{.moves = 1}, inner{.moves = 2};
    EXPECT_FALSE(Settings::instance);
    {
        const auto first = Settings::instance.Bind(outer);
        EXPECT_EQ(Settings::instance->moves, 1);
        {
            const auto second = Settings::instance.Bind(inner);
            EXPECT_EQ(Settings::instance.get(), &inner);
            // Unbind returns a scope as well. Scopes end in reverse order, so closing this block
            // puts back inner and then outer, which the next check sees.
            const auto none = Settings::instance.Unbind();
            EXPECT_FALSE(Settings::instance);
        }
        EXPECT_EQ(Settings::instance.get(), &outer);
        BindAndLeaveEarly(inner, true);
        EXPECT_EQ(Settings::instance.get(), &outer) << "leaving a block early still puts it back";
    }
    EXPECT_FALSE(Settings::instance);
}

TEST(SingletonTest, AnEngineObjectReadsUnboundOnceDestroyed) {
    Engine engine;
    auto* first = engine.CreateObject("First")->AddComponent<Controller>();
    Controller::Instance = first;
    EXPECT_TRUE(Controller::Instance == first);
    {
        auto* second = engine.CreateObject("Second")->AddComponent<Controller>();
        const auto bound = Controller::Instance.Bind(*second);
        // Destroys the object that the scope is due to put back. The binding to second is
        // unaffected, and when the scope ends there is nothing live to restore.
        engine.Destroy(first->gameObject);
        engine.Step(0.016f);
        EXPECT_EQ(Controller::Instance.get(), second);
    }
    EXPECT_FALSE(Controller::Instance) << "the one put back was destroyed meanwhile";
    auto* third = engine.CreateObject("Third")->AddComponent<Controller>();
    Controller::Instance = third;
    engine.Destroy(third->gameObject);
    engine.Step(0.016f);
    EXPECT_FALSE(Controller::Instance);
}

TEST(SingletonTest, EachThreadReachesItsOwn) {
    Settings ours{.moves = 1};
    const auto bound = Settings::instance.Bind(ours);
    int seen[2] = {-1, -1};
    bool startedUnbound[2] = {false, false};
    std::thread workers[2];
    for (int k = 0; k < 2; ++k)
        workers[k] = std::thread([k, &seen, &startedUnbound] {
            // Read before this thread binds anything: the binding made on the main thread must not
            // show here.
            startedUnbound[k] = !Settings::instance;
            Settings own{.moves = 10 + k};
            const auto mine = Settings::instance.Bind(own);
            // Gives the other worker a chance to bind between this thread's Bind and its read,
            // where storage shared by both could show the wrong number.
            std::this_thread::yield();
            seen[k] = Settings::instance->moves;
        });
    // The workers write to separate elements without a lock; joining them first is what orders
    // those writes before the reads below.
    for (auto& worker : workers) worker.join();
    EXPECT_TRUE(startedUnbound[0] && startedUnbound[1]);
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[1], 11);
    EXPECT_EQ(Settings::instance.get(), &ours);
}

TEST(SingletonTest, TwoSharedObjectsOfOneTypeAreKeptApart) {
    Singleton<Settings, OtherKey> other;
    Settings a, b;
    const auto first = Settings::instance.Bind(a);
    const auto second = other.Bind(b);
    EXPECT_EQ(Settings::instance.get(), &a);
    EXPECT_EQ(other.get(), &b);
}

}  // namespace
