/*
 * Exercises a process-wide event bus: listeners pair an owner with one of its methods under a key,
 * and a dispatch calls them in turn, then empties the payload map it passed along. Recorder plays
 * the owner, logging its calls and running an optional hook inside them, which lets tests edit
 * registrations or throw in the middle of a dispatch. Registrations and the error log are static
 * state shared between tests, so they have to be reset around them. The last test covers the
 * payload map alone, without the bus.
 */
#include "services/event/event_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pemmora {
namespace {

// A screen-like owner that records what it was called with.
struct Recorder {
    std::vector<std::string> calls;
    std::string name;
    std::function<void()> during;  // extra work inside the call

    explicit Recorder(std::string n) : name(std::move(n)) {}
    void OnEvent(EventMessageArgs* args) {
        // Logged before the hook runs, so a call whose hook throws is still on record. A dispatch
        // without payload passes null and leaves just the name, as in "a"; with one the entry
        // reads like "s:[UPDATE_PTS_BLAS, 5]".
        calls.push_back(name + (args ? ":" + args->ToString() : ""));
        if (during) during();
    }
    void OnOther(EventMessageArgs*) { calls.push_back(name + ":other"); }
    // Builds a new listener on each call, so removal and duplicate detection must compare owner
    // and method, not the identity of the listener object.
    EventListener Listener() { return EventListener(this, &Recorder::OnEvent); }
};

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventManager::Clear(); }
    void TearDown() override {
        // The recorders are locals of the test body and already destroyed here, so listeners bound
        // to them must go before anything dispatches again.
        EventManager::Clear();
        EventMessageArgs::ErrorLog() = [](const std::string&) {};
    }
};

TEST_F(EventManagerTest, ListenersRunInRegistrationOrderOncePerPair) {
    Recorder first("a"), second("b");
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, first.Listener());
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, second.Listener());
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, first.Listener());  // duplicate: ignored
    // Same owner but another method, so this is not a duplicate and both methods run.
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, EventListener(&first, &Recorder::OnOther));
    // Separate call lists cannot show who ran first; this shared one can.
    std::vector<std::string> order;
    first.during = [&] { order.push_back("a"); };
    second.during = [&] { order.push_back("b"); };

    EventManager::DispatchEvent(EventKey::UPDATE_PTS_BLAS);
    EventManager::DispatchEvent(EventKey::LOGIN_SUCCESS);  // nobody listens

    EXPECT_EQ(first.calls, (std::vector<std::string>{"a", "a:other"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventManagerTest, RemovingTheLastListenerErasesTheKey) {
    Recorder screen("s"), stranger("x");
    EventManager::RemoveEventListener(EventKey::UPDATE_ALIPAY, screen.Listener());  // never used: no-op
    EventManager::AddEventListener(EventKey::UPDATE_ALIPAY, screen.Listener());
    // The method is the same as the registered one but the owner differs, so nothing is removed.
    EventManager::RemoveEventListener(EventKey::UPDATE_ALIPAY, stranger.Listener());  // not there
    EXPECT_TRUE(EventManager::HasListeners(EventKey::UPDATE_ALIPAY));

    EventManager::RemoveEventListener(EventKey::UPDATE_ALIPAY, EventListener(&screen, &Recorder::OnEvent));
    EXPECT_FALSE(EventManager::HasListeners(EventKey::UPDATE_ALIPAY));
    EventManager::DispatchEvent(EventKey::UPDATE_ALIPAY);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(EventManagerTest, PayloadIsEmptiedAfterDispatchButCopiedValuesSurvive) {
    Recorder screen("s");
    int copied = 0;
    EventMessageArgs args;
    args.AddOrReplace("gain", 12);
    // The value is copied out inside the call because the map is already empty once the dispatch
    // returns.
    screen.during = [&] { copied = args.Get<int>("gain"); };
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, screen.Listener());

    EventMessageArgs clone = args.Clone();
    EventManager::DispatchEvent(EventKey::UPDATE_PTS_BLAS, &args);
    EXPECT_EQ(copied, 12);
    EXPECT_FALSE(args.Contains("gain"));
    EXPECT_FALSE(clone.Contains("gain")) << "a clone shares the map";

    // Emptying does not depend on anyone listening, so a caller cannot reuse the payload after a
    // dispatch that reached nobody.
    EventMessageArgs unheard;
    unheard.AddOrReplace("x", 1);
    EventManager::DispatchEvent(EventKey::NONE, &unheard);
    EXPECT_FALSE(unheard.Contains("x"));
}

TEST_F(EventManagerTest, ValueDispatchStoresTheValueUnderTheKeyName) {
    Recorder screen("s");
    EventManager::AddEventListener(EventKey::UPDATE_PTS_BLAS, screen.Listener());
    // This overload takes a bare value and wraps it in a payload itself, with the key's name as
    // the entry name.
    EventManager::DispatchEvent(EventKey::UPDATE_PTS_BLAS, 5);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"s:[UPDATE_PTS_BLAS, 5]"}));
}

TEST_F(EventManagerTest, ChangesDuringADispatch) {
    Recorder first("a"), second("b"), late("late");
    // The first listener removes the second and registers a new one.
    first.during = [&] {
        EventManager::RemoveEventListener(EventKey::LOGIN_SUCCESS, second.Listener());
        EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, late.Listener());
    };
    EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, first.Listener());
    EventManager::AddEventListener(EventKey::LOGIN_SUCCESS, second.Listener());

    // Rules out both simple loops: walking a copy taken at the start would still call b, and
    // walking the live list would reach late. Removals count at once, additions from the next
    // dispatch on.
    EventManager::DispatchEvent(EventKey::LOGIN_SUCCESS);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty()) << "removed during the dispatch: its owner may be gone";
    EXPECT_TRUE(late.calls.empty()) << "added during the dispatch: only later dispatches reach it";

    // With the hook off, the second dispatch runs over a list that stays put: a, then late.
    first.during = nullptr;
    EventManager::DispatchEvent(EventKey::LOGIN_SUCCESS);
    EXPECT_EQ(late.calls.size(), 1u);
}

TEST_F(EventManagerTest, ThrowingListenerStopsTheDispatchAndKeepsThePayload) {
    Recorder thrower("t"), after("after");
    thrower.during = [] { throw std::runtime_error("listener failed"); };
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, thrower.Listener());
    EventManager::AddEventListener(EventKey::SWITCH_AD_LOG_SUCCESS, after.Listener());
    EventMessageArgs args;
    args.AddOrReplace("k", std::string("v"));

    // The exception reaches the dispatching caller, later listeners are skipped and so is the
    // emptying step, which leaves "k" in the map.
    EXPECT_THROW(EventManager::DispatchEvent(EventKey::SWITCH_AD_LOG_SUCCESS, &args), std::runtime_error);
    EXPECT_TRUE(after.calls.empty());
    EXPECT_TRUE(args.Contains("k"));
}

TEST(EventMessageArgsTest, TypedReadsAndConversionErrors) {
    std::vector<std::string> logged;
    EventMessageArgs::ErrorLog() = [&](const std::string& line) { logged.push_back(line); };
    EventMessageArgs args;
    args.AddOrReplace("text", std::string("12"));
    // Index assignment and AddOrReplace write to the same entry, so the 4 below overwrites this 3.
    args["count"] = 3;
    args.AddOrReplace("count", 4);
    args.AddOrReplace("none", nullptr);

    EXPECT_EQ(args.Get<int>("count"), 4);
    // A missing name gives the type's zero value silently, while a stored value of another type
    // gives zero plus one log line. The text "12" is not parsed into a number.
    EXPECT_EQ(args.Get<int>("missing"), 0);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(args.Get<int>("text"), 0);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(args.Get<const char*>("none"), nullptr);
    EXPECT_EQ(args.Get("missing"), nullptr);
    // Entries come out sorted by name, not in the order text, count, none in which they were
    // added.
    EXPECT_EQ(args.ToString(), "[count, 4],[none, null],[text, 12]");

    args.Remove("text");
    args.Remove("absent");
    EXPECT_FALSE(args.Contains("text"));
    // The logger above captures a local by reference, so it must be replaced before that vector
    // goes out of scope. This test does not use the fixture, whose TearDown would do it.
    EventMessageArgs::ErrorLog() = [](const std::string&) {};
}

}  // namespace
}  // namespace pemmora
