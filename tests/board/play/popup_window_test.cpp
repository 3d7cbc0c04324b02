// Closing a popup window by name: exactly the window a plain walk of the scene finds (the
// first active object of that name, parents first), whatever names, parents, activity and
// lifetimes did meanwhile.
#include "board/play_seams.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace board::testing {
namespace {

using engine::GameObject;

// The override does not call the base Close, so a closed window keeps its place in the scene and
// one window can be closed many times, each call adding one to the count.
struct CountingWindow : PopupWindow {
    int closed = 0;
    void Close() override { ++closed; }
};

// Gives an object a component that is no window, so that finding a window has to go by type and
// not take whichever component was added first.
struct Bystander : engine::Component {};

// The reference: a depth-first walk over active objects only.
GameObject* FirstActiveNamed(const std::vector<std::unique_ptr<GameObject>>& objects,
                             const std::string& name) {
    // The name is tested before the children, so a parent wins over its descendants, and a match
    // ends the walk even if the object holds no window. Skipping an inactive object skips its
    // whole subtree, which is why activeSelf is enough here.
    for (const auto& o : objects) {
        if (!o->activeSelf()) continue;
        if (o->name == name) return o.get();
        if (GameObject* found = FirstActiveNamed(o->children(), name)) return found;
    }
    return nullptr;
}

// Keeps a reference to each window added, in the order of adding. A reference turns false once its
// window is destroyed, so tests may destroy objects and still go through the list.
class PopupWindowTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::vector<engine::Ref<CountingWindow>> windows;

    CountingWindow* AddWindow(GameObject& object) {
        windows.emplace_back(object.AddComponent<CountingWindow>());
        // The plain pointer is handy for direct checks but dangles once the object is really
        // destroyed; after that only the entry in the list may be asked.
        return windows.back().get();
    }

    // Closes by `name` and checks that the reference's window, and only that one, closed.
    void ExpectClosesAsTheWalkFinds(const std::string& name) {
        GameObject* found = FirstActiveNamed(engine.Roots(), name);
        // Worked out before the closing call. It is null both when no active object has the name
        // and when the first such object has no window, and in both cases no count may change.
        auto* expected = found ? found->GetComponent<PopupWindow>() : nullptr;
        std::vector<int> before;
        // A destroyed window still gets an entry, a zero, so that before[k] and windows[k] keep
        // speaking of the same window.
        for (auto& w : windows) before.push_back(w ? w->closed : 0);
        PopupWindow::CloseNamed(name);
        for (std::size_t k = 0; k < windows.size(); ++k) {
            if (!windows[k]) continue;
            const int wanted = before[k] + (windows[k].get() == expected ? 1 : 0);
            EXPECT_EQ(windows[k]->closed, wanted) << "window " << k << " closing \"" << name << "\"";
        }
    }
};

TEST_F(PopupWindowTest, ClosesTheWindowOfTheFirstActiveObjectOfTheName) {
    GameObject* hidden = engine.CreateObject("Great(Clone)");
    CountingWindow* hiddenWindow = AddWindow(*hidden);
    // The hidden object is the first root of that name, so a search that ignored activity would
    // stop at it.
    hidden->SetActive(false);
    GameObject* holder = engine.CreateObject("Canvas");
    // A child of an earlier root comes before a later root: the walk goes down through Canvas
    // before it reaches the last object, where a level-by-level search would take the last one
    // first.
    GameObject* open = holder->AddChild("Great(Clone)");
    open->AddComponent<Bystander>();
    CountingWindow* openWindow = AddWindow(*open);
    CountingWindow* secondOnOpen = AddWindow(*open);
    CountingWindow* later = AddWindow(*engine.CreateObject("Great(Clone)"));

    PopupWindow::CloseNamed("Great(Clone)");
    EXPECT_EQ(hiddenWindow->closed, 0) << "inactive objects are passed over";
    EXPECT_EQ(openWindow->closed, 1) << "the object's first window";
    EXPECT_EQ(secondOnOpen->closed, 0);
    EXPECT_EQ(later->closed, 0);

    PopupWindow::CloseNamed("Amazing(Clone)");
    // Only the beginning of the real name, so this checks that the whole name is compared.
    PopupWindow::CloseNamed("Great");
    EXPECT_EQ(openWindow->closed + later->closed + hiddenWindow->closed, 1) << "other names close nothing";
}

TEST_F(PopupWindowTest, AnObjectOfTheNameThatIsNoWindowComingFirstClosesNothing) {
    engine.CreateObject("Canvas")->AddChild("Great(Clone)");  // a plain object of that name first
    CountingWindow* window = AddWindow(*engine.CreateObject("Great(Clone)"));
    PopupWindow::CloseNamed("Great(Clone)");
    // The search settles on the first object of the name and does not go on to a later one that
    // has a window.
    EXPECT_EQ(window->closed, 0);
}

TEST_F(PopupWindowTest, AWindowRenamedOrUnderAnInactiveParentIsFoundByWhatItIsNow) {
    GameObject* parent = engine.CreateObject("Canvas");
    GameObject* object = parent->AddChild("Great(Clone)");
    CountingWindow* window = AddWindow(*object);
    // The name is a plain field, so nothing is called when it changes; a lookup that remembered
    // names from creation would still answer to the old one.
    object->name = "Amazing(Clone)";
    PopupWindow::CloseNamed("Great(Clone)");
    EXPECT_EQ(window->closed, 0);
    PopupWindow::CloseNamed("Amazing(Clone)");
    EXPECT_EQ(window->closed, 1);
    // The window's object stays active in itself; only its parent is switched off, and the count
    // has to stay at 1.
    parent->SetActive(false);
    PopupWindow::CloseNamed("Amazing(Clone)");
    EXPECT_EQ(window->closed, 1);
}

TEST_F(PopupWindowTest, AWindowDestroyedIsNoLongerClosedAndPendingDestroyStillIs) {
    GameObject* object = engine.CreateObject("Great(Clone)");
    CountingWindow* window = AddWindow(*object);
    // Destroy only marks the object. The removal happens in the Step below, so the window can
    // still be read and closed in between.
    engine.Destroy(object);
    PopupWindow::CloseNamed("Great(Clone)");
    EXPECT_EQ(window->closed, 1) << "until the end of the frame the object is still there";
    engine.Step(1.0f / 60);
    // Asked through the stored reference, because the pointer in window is no longer valid here.
    ASSERT_FALSE(windows.back());
    ExpectClosesAsTheWalkFinds("Great(Clone)");
}

// Seeded scenes changed at random between closings: renames, moves, reorders, activity
// switches, new windows and destroys.
TEST_F(PopupWindowTest, ClosesWhatThePlainWalkFindsInSeededScenes) {
    // With 24 objects and three names, at least eight objects share a name, so which of them comes
    // first really matters.
    const std::string names[] = {"Amazing(Clone)", "Great(Clone)", "Board"};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        // Gives 0 to count - 1. The count must be at least 1, since 0 - 1 wraps round to a huge
        // bound; callers test for an empty list first.
        const auto pick = [&random](std::size_t count) {
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
        std::vector<engine::Ref<GameObject>> objects;
        // Collected anew for each use, as destroyed objects drop out. Objects marked for
        // destruction are still listed until the next Step, so later changes may hit them too.
        const auto live = [&objects] {
            std::vector<GameObject*> alive;
            for (auto& o : objects)
                if (o) alive.push_back(o.get());
            return alive;
        };
        for (int k = 0; k < 24; ++k) {
            auto alive = live();
            // The first object has no candidates and becomes a root; later ones become roots one
            // time in four.
            GameObject* parent = alive.empty() || pick(4) == 0 ? nullptr : alive[pick(alive.size())];
            GameObject* o = engine.CreateObject(names[pick(3)], parent);
            objects.emplace_back(o);
            if (pick(3) == 0) o->AddComponent<Bystander>();
            if (pick(2) == 0) AddWindow(*o);
            if (pick(5) == 0) o->SetActive(false);
        }
        for (int change = 0; change < 40; ++change) {
            auto alive = live();
            if (alive.empty()) break;
            GameObject* o = alive[pick(alive.size())];
            switch (pick(6)) {
                case 0: o->name = names[pick(3)]; break;
                case 1: o->SetActive(!o->activeSelf()); break;
                case 2: {
                    GameObject* parent = alive[pick(alive.size())];
                    bool cycle = false;
                    // Climbs from the chosen parent to its root, the parent itself included. If A
                    // holds B and A is to go under B, the climb meets A, so A is moved to the root
                    // instead of into its own subtree.
                    for (GameObject* p = parent; p; p = p->parent()) cycle |= p == o;
                    o->SetParent(cycle || pick(4) == 0 ? nullptr : parent);
                    break;
                }
                case 3: o->SetSiblingIndex(static_cast<int>(pick(4))); break;
                case 4: AddWindow(*o); break;
                default:
                    engine.Destroy(o);
                    // Stepping only half the time lets the closings below run both with objects
                    // still waiting to go and with objects already gone.
                    if (pick(2) == 0) engine.Step(1.0f / 60);
            }
            for (const std::string& name : names) ExpectClosesAsTheWalkFinds(name);
        }
        // All seeds share the fixture's engine, so the scene is emptied before the next one. The
        // pointers hold throughout the loop because the objects go only in the Step after it.
        for (GameObject* o : live()) engine.Destroy(o);
        engine.Step(1.0f / 60);
        windows.clear();
    }
}

}  // namespace
}  // namespace board::testing
