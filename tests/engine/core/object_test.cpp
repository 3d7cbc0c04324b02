/*
 * Runs real Engine instances through object creation, templates, scenes, per-frame calls, point
 * queries and input, and checks the results. Small components log the hooks they receive, mostly
 * into a vector the test owns, so one expected log pins both which hooks ran and in what order.
 * Tests that vary a single idea list it as labelled cases and build a new Engine per case, so no
 * objects or registrations carry over. A frame passes when a test calls Step, which is where
 * queued events and deferred destroys take effect. The per-frame tests spend a Step on Start
 * before the frames they measure.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

using namespace engine;

namespace {

// Entries are the object's name plus the hook, so objects sharing one log stay distinguishable as
// long as their names differ.
struct Lifecycle : Component {
    // Borrowed from the test and not owned; components on different objects can share it to get
    // one common order.
    std::vector<std::string>* log;
    explicit Lifecycle(std::vector<std::string>* l) : log(l) {}
    void Awake() override { log->push_back(gameObject->name + ":awake"); }
    void Start() override { log->push_back(gameObject->name + ":start"); }
    void OnDestroy() override { log->push_back(gameObject->name + ":destroy"); }
};

// Covers both halves of a deferred destroy: until the Step, the handle still reads as set and the
// object only reports itself pending; after it, handles to the object and to a component on its
// child both read null.
TEST(ObjectTest, DestroyIsDeferredAndHandlesReadNullAfterwards) {
    Engine engine;
    std::vector<std::string> log;
    auto* object = engine.CreateObject("piece");
    auto* child = object->AddChild("shadow");
    auto* c = child->AddComponent<Lifecycle>(&log);
    Ref<GameObject> ref = object;
    Ref<Lifecycle> componentRef = c;
    engine.Destroy(object);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(object->IsPendingDestroy());
    // The destroy is carried out within this Step, so the raw pointers `object`, `child` and `c`
    // must not be used below it. Only the Ref handles may still be asked.
    engine.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    // Only the child carries a Lifecycle, so this last entry shows that destroying the parent also
    // runs OnDestroy further down the tree.
    EXPECT_EQ(log.back(), "shadow:destroy");
    // A new object in the same slot does not revive the old handle.
    engine.CreateObject("new");
    EXPECT_FALSE(ref);
}

// Instantiate runs the registered build function on a new root, names the root from the last part
// of the path plus "(Clone)", and wakes the components only when the build has returned.
TEST(ObjectTest, InstantiateNamesTheCloneAndAwakesTheWholeTreeAfterBuilding) {
    Engine engine;
    std::vector<std::string> log;
    engine.resources.RegisterTemplate("Prefabs/Popups/LosePopup", [&](GameObject& root) {
        root.AddComponent<Lifecycle>(&log);
        root.AddChild("Button")->AddComponent<Lifecycle>(&log);
        // Last statement of the build, so an Awake logged ahead of it would mean a component woke
        // while its tree was still incomplete.
        log.push_back("built");
    });
    auto* popup = engine.Instantiate("Prefabs/Popups/LosePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "LosePopup(Clone)");
    EXPECT_EQ(engine.Find("LosePopup(Clone)"), popup);
    // Only the root is renamed: "LosePopup" becomes "LosePopup(Clone)", while the child keeps the
    // name "Button" that the build gave it.
    EXPECT_EQ(log, (std::vector<std::string>{"built", "LosePopup(Clone):awake", "Button:awake"}));
    engine.Step(0.016f);
    // The three entries so far, "built" and two awakes, plus one start from each of the two
    // components make five.
    EXPECT_EQ(log.size(), 5u);
    // A path nobody registered gives null rather than an empty object, so callers must check
    // before using the result.
    EXPECT_EQ(engine.Instantiate("Prefabs/Missing"), nullptr);
}

// Logs its waking under its own tag, and "built" marks where the template's build ended.
struct Tagged : Component {
    std::vector<std::string>* log;
    std::string tag;
    // The parameters have the same names as the members. In the initialiser list the name outside
    // the brackets is the member and the one inside is the parameter; in a constructor body, `tag`
    // would mean the parameter, already moved from.
    Tagged(std::vector<std::string>* log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Awake() override { log->push_back(tag); }
};

// What a build attaches wakes once the build is done, object by object in the order each
// object first received a component, each object's components in the order attached; a
// component that woke early does not hold back those attached after it.
TEST(ObjectTest, ABuiltTreeWakesInTheOrderItsObjectsWereGivenComponents) {
    struct Case {
        const char* what;
        // Runs inside the registered template, before "built" is logged; whatever it attaches is
        // what the case observes.
        std::function<void(GameObject& root, std::vector<std::string>* log)> build;
        // The whole log, including "built", so the position of that entry shows which components
        // woke during the build and which after it.
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the root's, then its child's",
         [](GameObject& root, auto* log) {
             root.AddComponent<Tagged>(log, "root 1");
             root.AddComponent<Tagged>(log, "root 2");
             root.AddChild("child")->AddComponent<Tagged>(log, "child");
         },
         {"built", "root 1", "root 2", "child"}},
        {"a child given one first wakes first",
         [](GameObject& root, auto* log) {
             // The child receives a component before the root has one, so it wakes first. The
             // order comes from when components were given, not from the shape of the tree.
             root.AddChild("child")->AddComponent<Tagged>(log, "child");
             root.AddComponent<Tagged>(log, "root");
         },
         {"built", "child", "root"}},
        {"one attached to the root after the child's wakes with the root",
         [](GameObject& root, auto* log) {
             root.AddComponent<Tagged>(log, "root 1");
             root.AddChild("child")->AddComponent<Tagged>(log, "child");
             // Attached after the child's, yet wakes before it: the root already took its place in
             // the order with "root 1", and its components wake together.
             root.AddComponent<Tagged>(log, "root 2");
         },
         {"built", "root 1", "root 2", "child"}},
        {"switched off and on mid-build, the first wakes at once and the next after the build",
         [](GameObject& root, auto* log) {
             root.AddComponent<Tagged>(log, "first");
             // Going off and on again makes the activation wake "first" immediately, ahead of
             // "built". The two attached afterwards must still wait for the end of the build, in
             // their own order.
             root.SetActive(false);
             root.SetActive(true);
             root.AddComponent<Tagged>(log, "second");
             root.AddComponent<Tagged>(log, "third");
         },
         {"first", "built", "second", "third"}},
        {"left inactive, nothing wakes",
         [](GameObject& root, auto* log) {
             root.AddComponent<Tagged>(log, "first");
             // The object is still inactive when the build ends, so neither the component attached
             // before the switch nor the one after it wakes.
             root.SetActive(false);
             root.AddComponent<Tagged>(log, "second");
         },
         {"built"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<std::string> log;
        // The build captures the case and the log by reference, which holds because the template
        // is instantiated within the same turn of the loop.
        engine.resources.RegisterTemplate("Prefabs/Tree", [&](GameObject& root) {
            c.build(root, &log);
            log.push_back("built");
        });
        // Null means no parent, so the position passed here must come back unchanged as the root's
        // localPosition.
        GameObject* tree = engine.Instantiate("Prefabs/Tree", nullptr, {1, 2, 3});
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(tree->localPosition, (Vec3{1, 2, 3})) << c.what;
    }
}

// Logs its waking, then builds the template `spawn` names and logs that it is back.
struct Spawner : Tagged {
    // Path of the template to build on waking; when empty, Awake logs the tag and does nothing
    // more.
    std::string spawn;
    Spawner(std::vector<std::string>* log, std::string tag, std::string spawn)
        : Tagged(log, std::move(tag)), spawn(std::move(spawn)) {}
    // Logs the tag before building and "<tag> back" after it, so whatever the nested build wakes
    // has to appear between the two entries.
    void Awake() override {
        Tagged::Awake();
        if (spawn.empty()) return;
        engine().Instantiate(spawn);
        log->push_back(tag + " back");
    }
};

// A component that builds a template as it wakes finds that template awake when the build
// returns, whether its own template has one object or more, and its own object's other
// components wake after it returns.
TEST(ObjectTest, ATemplateBuiltWhileAnotherWakesIsAwakeWhenItsBuildReturns) {
    // A one-object outer template and one with a child are both tried, since the nested build must
    // finish inside the outer waking in either shape.
    for (bool outerHasChild : {false, true}) {
        Engine engine;
        std::vector<std::string> log;
        engine.resources.RegisterTemplate("Prefabs/Inner", [&](GameObject& root) {
            root.AddComponent<Tagged>(&log, "inner");
            // Adds a third level: the leaf builds "Prefabs/Innermost" as it wakes. That template
            // is registered further down, which works because the path is looked up when the leaf
            // wakes, not when this build is registered.
            root.AddChild("leaf")->AddComponent<Spawner>(&log, "leaf", "Prefabs/Innermost");
        });
        engine.resources.RegisterTemplate("Prefabs/Innermost",
                                          [&](GameObject& root) { root.AddComponent<Tagged>(&log, "innermost"); });
        engine.resources.RegisterTemplate("Prefabs/Outer", [&](GameObject& root) {
            root.AddComponent<Spawner>(&log, "outer", "Prefabs/Inner");
            root.AddComponent<Tagged>(&log, "outer 2");
            if (outerHasChild) root.AddChild("child")->AddComponent<Tagged>(&log, "child");
        });
        engine.Instantiate("Prefabs/Outer");
        // The nesting reads like call and return: "outer" opens, "inner" and "leaf" wake within
        // it, "innermost" wakes within "leaf", then "leaf back" and "outer back" close in reverse
        // order. Only then does "outer 2", on the same object as "outer", get its turn.
        std::vector<std::string> expected = {"outer", "inner", "leaf", "innermost", "leaf back", "outer back",
                                             "outer 2"};
        // The child received its component after the root had its own, so it wakes last.
        if (outerHasChild) expected.push_back("child");
        EXPECT_EQ(log, expected) << outerHasChild;
    }
}

// Each hook logs itself. Kept private: the engine calls it all the same.
class PrivateHooks : public Component {
public:
    explicit PrivateHooks(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;

private:
    // C++ checks access against the static type a call is made through, so a virtual call through
    // Component reaches these overrides although they are private here.
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void OnDisable() override { log->push_back("disable"); }
    void OnDestroy() override { log->push_back("destroy"); }
};
// Overrides nothing itself: its hooks are its base's.
struct InheritedHooks : PrivateHooks {
    using PrivateHooks::PrivateHooks;
};

// Every hook a component's class tree overrides is called, wherever in the tree and however
// it is declared, and a component with none of its own still lives the whole life.
TEST(ObjectTest, HooksAreCalledWhereverTheClassTreeOverridesThem) {
    // The same life is run with the hooks declared on the component's own class and on its base,
    // and both must give the same log.
    for (bool inherited : {false, true}) {
        Engine engine;
        std::vector<std::string> log;
        GameObject* object = engine.CreateObject("object");
        // A bare Component overrides no hooks and so logs nothing; the handle is the only way to
        // see that it was made and later destroyed with its object.
        Ref<Component> plain = object->AddComponent<Component>();
        if (inherited)
            object->AddComponent<InheritedHooks>(&log);
        else
            object->AddComponent<PrivateHooks>(&log);
        object->SetActive(false);
        object->SetActive(true);
        engine.Destroy(object);
        engine.Step(0.016f);
        // Awake comes once, with an enable right behind it; switching off and on adds only
        // "disable" and "enable". The final destroy is not preceded by another "disable".
        EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "disable", "enable", "destroy"})) << inherited;
        EXPECT_FALSE(plain);
    }
}

// Needs more alignment than the heap gives by default, which the pooled blocks keep.
struct alignas(4 * __STDCPP_DEFAULT_NEW_ALIGNMENT__) WideAligned : Component {
    float lanes[16] = {};
};

// Made fresh or where others of its kind were freed, a component aligned beyond the
// heap's default sits at an address it fits.
TEST(ObjectTest, AComponentAlignedBeyondTheHeapsDefaultIsPlacedAligned) {
    Engine engine;
    // An address fits when it is a whole multiple of the type's alignment. Where the heap's
    // default is 16 bytes, that means a multiple of 64.
    const auto aligned = [](const WideAligned* c) {
        return reinterpret_cast<std::uintptr_t>(c) % alignof(WideAligned) == 0;
    };
    // The first round starts from an engine that has held no such component; the second comes
    // after the first round's have been destroyed, so freed blocks can be handed out again.
    for (int round = 0; round < 2; ++round) {
        std::vector<GameObject*> objects;
        // Eight are alive at once so that several addresses are tested. With a 16-byte default, a
        // single block would land on a multiple of 64 by luck one time in four.
        for (int i = 0; i < 8; ++i) {
            objects.push_back(engine.CreateObject("wide"));
            EXPECT_TRUE(aligned(objects.back()->AddComponent<WideAligned>())) << round << " " << i;
        }
        for (GameObject* o : objects) engine.Destroy(o);
        // Destroy only marks the objects. Without this Step the first round's blocks would still
        // be in use when the second round allocates.
        engine.Step(0.016f);
    }
}

// Find searches by name across the engine and skips what is inactive, whereas FindChild follows a
// slash-separated path of names starting below the object it is called on.
TEST(ObjectTest, FindSkipsInactiveObjectsAndChildPathsWork) {
    Engine engine;
    auto* canvas = engine.CreateObject("Canvas");
    auto* top = canvas->AddChild("Top");
    top->AddChild("Moves");
    EXPECT_EQ(canvas->FindChild("Top/Moves"), top->children()[0].get());
    top->SetActive(false);
    // "Moves" was never switched off itself; it is skipped because its parent is off.
    EXPECT_EQ(engine.Find("Moves"), nullptr);
    EXPECT_FALSE(top->children()[0]->activeInHierarchy());
}

// An object counts as active in the hierarchy only while it and every ancestor are switched on.
// The steps change one flag or one parent at a time and check that descendants follow.
TEST(ObjectTest, ActiveInHierarchyFollowsEveryParentThroughActivationAndReparenting) {
    Engine engine;
    auto* popup = engine.CreateObject("Popup");
    auto* panel = popup->AddChild("Panel");
    auto* button = panel->AddChild("Button");
    auto* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    // Created under a parent that is already off, so it has to start out inactive in the hierarchy
    // rather than learn of it at a later switch.
    auto* bornHidden = hidden->AddChild("Label");
    EXPECT_FALSE(bornHidden->activeInHierarchy());

    popup->SetActive(false);
    EXPECT_FALSE(button->activeInHierarchy());
    // Switched off while its own parent is off. This changes nothing visible yet, but must be
    // remembered, so that turning the popup on does not bring the button back.
    panel->SetActive(false);
    popup->SetActive(true);
    EXPECT_FALSE(button->activeInHierarchy()) << "the panel itself is still off";
    panel->SetActive(true);
    EXPECT_TRUE(button->activeInHierarchy());

    // Moving under an inactive parent hides the button without touching its own flag, which is why
    // switching `hidden` on is enough to show it again.
    button->SetParent(hidden);
    EXPECT_FALSE(button->activeInHierarchy());
    hidden->SetActive(true);
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_TRUE(bornHidden->activeInHierarchy());
    hidden->SetActive(false);
    // A null parent makes the button a root, with no ancestor left to hold it off. The label stays
    // under `hidden` and remains inactive.
    button->SetParent(nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_FALSE(bornHidden->activeInHierarchy());
}

// Logs waking, enabling and disabling; `onEnable` runs inside OnEnable, once.
struct Enabling : Lifecycle {
    std::function<void(GameObject&)> onEnable;
    using Lifecycle::Lifecycle;
    void OnEnable() override {
        log->push_back(gameObject->name + ":enable");
        // The callback is taken out of the member before it runs, so enabling this component
        // again, even from inside the callback, does not run it a second time.
        if (auto once = std::exchange(onEnable, nullptr)) once(*gameObject);
    }
    void OnDisable() override { log->push_back(gameObject->name + ":disable"); }
};

// An object switched back on: what woke before hears OnEnable, then what never woke wakes,
// and a component attached meanwhile wakes with it even while a scene is being built.
TEST(ObjectTest, ReactivationEnablesWhatWokeThenWakesWhatNeverDid) {
    struct Case {
        const char* what;
        // `awake` is the component the root already carries, awake and enabled before the case
        // begins; its log is the one the case writes to.
        std::function<void(Engine&, GameObject& root, Enabling& awake)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"everything woke before, as a pooled object's tree",
         [](Engine&, GameObject& root, Enabling&) {
             root.SetActive(false);
             root.SetActive(true);
         },
         {"root:disable", "root:enable"}},
        {"a child switched on while its parent was off wakes when the parent comes back",
         [](Engine&, GameObject& root, Enabling& awake) {
             GameObject* child = root.AddChild("child");
             // Off before its component is attached, so that component has not woken when the root
             // goes off and logs no "disable" then.
             child->SetActive(false);
             child->AddComponent<Enabling>(awake.log);
             root.SetActive(false);
             // The parent is still off, so the child stays inactive in the hierarchy and nothing
             // is logged until the root returns.
             child->SetActive(true);
             root.SetActive(true);
         },
         {"root:disable", "root:enable", "child:awake", "child:enable"}},
        {"a component a child's OnEnable attaches to its parent during a scene build wakes with the tree",
         [](Engine& engine, GameObject& root, Enabling& awake) {
             auto* child = root.AddChild("child")->AddComponent<Enabling>(awake.log);
             root.SetActive(false);
             // Set after the child's first OnEnable has already run, so it fires when the root is
             // switched back on during the scene build.
             child->onEnable = [&](GameObject&) { root.AddComponent<Enabling>(awake.log); };
             engine.RegisterScene("Next", [&](Engine&) {
                 // The switch has to finish everything before it returns: the root and child are
                 // enabled, then the component newly attached to the root wakes and is enabled,
                 // all ahead of "built".
                 root.SetActive(true);
                 awake.log->push_back("built");
             });
             // Keeps the tree through the scene change; otherwise the build would be switching on
             // a root that the load removes.
             engine.DontDestroyOnLoad(&root);
             engine.LoadScene("Next");
             engine.Step(0.016f);
         },
         {"child:awake", "child:enable", "root:disable", "child:disable", "root:enable", "child:enable",
          "root:awake", "root:enable", "built"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<std::string> log;
        GameObject* root = engine.CreateObject("root");
        auto* awake = root->AddComponent<Enabling>(&log);
        // Drops the root's own awake and enable, so the expected lists begin with what the case
        // does.
        log.clear();
        c.act(engine, *root, *awake);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// Position goes from local to world by scaling with the parent and then adding the parent's
// position, and SetPosition runs the same steps backwards. The numbers are exact in binary
// floating point, so equality can be asserted.
TEST(ObjectTest, WorldTransformFollowsParents) {
    Engine engine;
    auto* board = engine.CreateObject("Board");
    board->localPosition = {1, 2, 0};
    board->localScale = {2, 2, 1};
    auto* node = board->AddChild("Node 0");
    node->localPosition = {0.5f, 0.5f, 0};
    // Per axis, parent position plus parent scale times local position: 1 + 2 * 0.5 = 2 and 2 + 2
    // * 0.5 = 3.
    EXPECT_EQ(node->position(), Vec3(2, 3, 0));
    node->SetPosition({0, 0, 0});
    // The inverse: (0 - 1) / 2 = -0.5 and (0 - 2) / 2 = -1.
    EXPECT_EQ(node->localPosition, Vec3(-0.5f, -1, 0));
    // With true as the second argument the world position is kept and the local one is recomputed
    // for the new parent, here none.
    node->SetParent(nullptr, true);
    EXPECT_EQ(node->position(), Vec3(0, 0, 0));
}

// A move between two cells of one board keeps the world position to the bit, whatever the
// board's pose: the result is what SetPosition of the old world position gives.
TEST(ObjectTest, ReparentingBetweenSiblingsKeepsTheWorldPositionExactly) {
    struct Case {
        const char* pose;
        Vec3 scale;
        float rotation;
        bool scaledAbove;  // the board's own parent scales
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, false},
        {"scaled", {0.3f, 0.7f, 1}, 0, false},
        {"rotated", {1, 1, 1}, 30, false},
        {"rotated by -0", {1, 1, 1}, -0.f, false},
        {"scaled above", {1, 1, 1}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        Engine engine;
        auto* stage = engine.CreateObject("Stage");
        // Near a million, neighbouring floats are 1/16 apart, so world x rounds the small local
        // offsets coarsely. A result worked out from the local offsets alone could differ from one
        // that went through the world position.
        stage->localPosition = {1e6f + 0.3f, -7.1f, 0.2f};
        if (c.scaledAbove) stage->localScale = {1.5f, 1.5f, 1};
        auto* board = stage->AddChild("Board");
        board->localPosition = {-3.3f, 123.456f, 0};
        board->localScale = c.scale;
        board->localRotation = c.rotation;
        auto* from = board->AddChild("From");
        auto* to = board->AddChild("To");
        from->localPosition = {0.1f, -0.7f, 0};
        to->localPosition = {2.9f, 0.35f, 0};
        auto* piece = from->AddChild("Piece");
        piece->localPosition = {0.013f, 1.9f, -0.4f};
        // Read before the move, since this is the value the move has to preserve.
        const Vec3 world = piece->position();
        // Serves as the reference: it has the same new parent as the piece will and is placed by
        // SetPosition, so its local position is the expected answer, rounding included.
        auto* probe = to->AddChild("Probe");
        probe->SetPosition(world);

        piece->SetParent(to, true);
        EXPECT_EQ(piece->parent(), to);
        using Bits = std::array<std::uint32_t, 3>;
        // Compares bit patterns because == treats 0 and -0 as equal. The cast compiles only if
        // Vec3 is exactly three 32-bit values and trivially copyable.
        EXPECT_EQ(std::bit_cast<Bits>(piece->localPosition), std::bit_cast<Bits>(probe->localPosition));
    }
}

// Loading a scene removes the objects of the one before and builds the new one; an object marked
// with DontDestroyOnLoad stays. Results are read after the Step that follows each load.
TEST(ObjectTest, ScenesReplaceObjectsExceptSurvivors) {
    Engine engine;
    engine.RegisterScene("Map", [](Engine& e) { e.CreateObject("MapScene"); });
    engine.RegisterScene("Play", [](Engine& e) { e.CreateObject("Board"); });
    auto* music = engine.CreateObject("BackgroundMusic");
    engine.DontDestroyOnLoad(music);
    engine.LoadScene("Map");
    engine.Step(0.016f);
    EXPECT_NE(engine.Find("MapScene"), nullptr);
    engine.LoadScene("Play");
    engine.Step(0.016f);
    EXPECT_EQ(engine.Find("MapScene"), nullptr);
    EXPECT_NE(engine.Find("Board"), nullptr);
    // Compares the pointer and not just the name: the same object must have come through both
    // loads, not a copy of it.
    EXPECT_EQ(engine.Find("BackgroundMusic"), music);
    EXPECT_EQ(engine.ActiveScene(), "Play");
}

// SendMessage finds an object by name and hands the text to whichever of its components registered
// that message. It returns true on delivery, and false both when no such message is registered
// there and when no such object exists.
TEST(ObjectTest, MessagesReachTheNamedObjectsMethod) {
    Engine engine;
    struct Receiver : Component {
        std::string got;
        // Registered while waking, so the handler is in place as soon as AddComponent returns on
        // an active object. It captures `this` and writes into the component itself.
        void Awake() override { RegisterMessage("ReceiveNetworkChange", [this](const std::string& t) { got = t; }); }
    };
    GameObject* target = engine.CreateObject("PlatformControl");
    target->AddComponent<SpriteRenderer>();  // takes no messages: passed over
    auto* r = target->AddComponent<Receiver>();
    EXPECT_TRUE(engine.SendMessage("PlatformControl", "ReceiveNetworkChange", "1"));
    EXPECT_EQ(r->got, "1");
    EXPECT_FALSE(engine.SendMessage("PlatformControl", "Unknown", "x"));
    EXPECT_FALSE(engine.SendMessage("Nobody", "ReceiveNetworkChange", "x"));
}

// Overlapping boxes are ranked first by the sorting order of the sprite on the same object, then
// by place in the tree, where later siblings and children win. Each step changes one of these and
// asks again at the same point.
TEST(ObjectTest, PointQueryPicksTheTopmostOfOverlappingColliders) {
    Engine engine;
    // Makes a sprite and a unit box on one object, left at its default position so that all the
    // boxes cover the origin. A null parent makes it a root.
    const auto piece = [&](GameObject* parent, const char* name, int order) {
        auto* o = parent ? parent->AddChild(name) : engine.CreateObject(name);
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        return o->AddComponent<BoxCollider2D>(Vec2{1, 1});
    };
    auto* board = engine.CreateObject("Board");
    auto* low = piece(board, "low", 0);
    auto* high = piece(board, "high", 5);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), high) << "the higher sorting order";
    high->gameObject->GetComponent<SpriteRenderer>()->sortingOrder = 0;
    EXPECT_EQ(engine.OverlapPoint({0, 0}), high) << "of equals, the later sibling";
    // Its collider was attached before that of `high`, so ranking by attachment would still pick
    // `high`; only the new sibling order explains the change.
    low->gameObject->SetAsLastSibling();
    EXPECT_EQ(engine.OverlapPoint({0, 0}), low) << "tree order, not the order attached";
    auto* nested = piece(high->gameObject, "nested", 0);
    // Moves `high` and its child behind `low` again, leaving only the parent-child rule to choose
    // between `high` and `nested`.
    high->gameObject->SetAsLastSibling();
    EXPECT_EQ(engine.OverlapPoint({0, 0}), nested) << "a child comes after its parent";
    high->gameObject->SetActive(false);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), low) << "inactive parents hide their colliders";
    low->enabled = false;
    EXPECT_EQ(engine.OverlapPoint({0, 0}), nullptr);
    low->enabled = true;
    // The object still exists until the next Step, yet its collider must stop answering at once.
    engine.Destroy(low->gameObject);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), nullptr) << "pending destroy";
    engine.Step(0.016f);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), nullptr);
    auto* root = piece(nullptr, "root", 0);
    EXPECT_EQ(engine.OverlapPoint({0, 0}), root);
}

// Each case places a box under a posed parent and lists world points that must hit and miss. The
// box is the engine's only collider, so a miss has to return null.
TEST(ObjectTest, PointQueryFollowsScaledRotatedAndOffsetParents) {
    struct Case {
        const char* what;
        Vec3 parentPosition, parentScale;
        float parentRotation;
        Vec3 childPosition;
        Vec2 boxSize, boxOffset;
        std::vector<Vec2> inside, outside;
    };
    // In the first case the centre is 1 + 2 * 1 = 3 across and 1 up, and the unit box doubles,
    // covering x 2 to 4 and y 0 to 2: 3.9 is in and 4.1 is out. In the second, a 90 degree turn
    // carries the child's offset (1, 0) to (0, 1), so the centre is (1, 2) and the 2 by 0.5 box
    // covers x 0.75 to 1.25 and y 1 to 3.
    const std::vector<Case> cases = {
        {"scaled", {1, 1, 0}, {2, 2, 1}, 0, {1, 0, 0}, {1, 1}, {0, 0}, {{3.9f, 1.9f}, {2.1f, 0.1f}}, {{4.1f, 1}, {3, 2.1f}}},
        {"rotated a quarter turn: the long side stands up", {1, 1, 0}, {1, 1, 1}, 90, {1, 0, 0}, {2, 0.5f}, {0, 0},
         {{1, 2.9f}, {1.2f, 1.1f}}, {{1.4f, 2}, {2, 1}}},
        {"rotated half way between", {0, 0, 0}, {1, 1, 1}, 45, {0, 0, 0}, {2, 0.2f}, {0, 0},
         {{0.6f, 0.6f}, {-0.6f, -0.6f}}, {{0.9f, 0}, {0.6f, -0.6f}}},
        {"mirrored", {0, 0, 0}, {-1, 1, 1}, 0, {1, 0, 0}, {1, 1}, {0, 0}, {{-1.4f, 0}, {-0.6f, 0.4f}}, {{1, 0}, {-1.6f, 0}}},
        {"offset in the parent's scale", {0, 0, 0}, {2, 2, 1}, 0, {0, 0, 0}, {1, 1}, {0.5f, 0}, {{1.9f, 0}, {0.1f, 0.9f}},
         {{-0.5f, 0}, {2.1f, 0}}},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto* parent = engine.CreateObject("Board");
        parent->localPosition = c.parentPosition;
        parent->localScale = c.parentScale;
        parent->localRotation = c.parentRotation;
        auto* child = parent->AddChild("piece");
        child->localPosition = c.childPosition;
        auto* box = child->AddComponent<BoxCollider2D>(c.boxSize);
        // The offset is in local units and scales with the object: 0.5 under a scale of 2 moves
        // the box by 1, so that case covers x 0 to 2.
        box->offset = c.boxOffset;
        for (Vec2 p : c.inside) EXPECT_EQ(engine.OverlapPoint(p), box) << c.what << " at " << p.x << "," << p.y;
        for (Vec2 p : c.outside) EXPECT_EQ(engine.OverlapPoint(p), nullptr) << c.what << " at " << p.x << "," << p.y;
    }
}

// A box's edge falls exactly where the object's world position and scale put it, to the
// last bit, whatever the tree above it: offsets that round differently in another order
// of addition, a scaled or rotated parent, a very deep tree.
TEST(ObjectTest, PointQueryEdgesSitExactlyWhereTheWorldTransformPutsThem) {
    struct Case {
        const char* what;
        std::vector<Vec3> offsets;  // local positions from the root down to the box
        Vec3 rootScale;
        float rootRotation, boxRotation;
    };
    const std::vector<Case> cases = {
        {"alone", {{0.3f, 0.7f, 0}}, {1, 1, 1}, 0, 0},
        {"offsets that round apart", {{100.1f, -100.1f, 0}, {0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}}, {1, 1, 1}, 0, 0},
        {"under a scaled root", {{3.3f, 1.1f, 0}, {0.7f, 0.3f, 0}, {0.11f, 0.9f, 0}}, {1.3f, 0.7f, 1}, 0, 0},
        {"under a rotated root, turned back level", {{2.5f, 1.5f, 0}, {0.7f, 0.3f, 0}}, {1, 1, 1}, 30, -30},
        {"twenty levels deep", std::vector<Vec3>(20, Vec3{0.1f, 0.3f, 0}), {1, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* object = nullptr;
        // Each offset adds one level below the last, leaving `object` at the deepest. With a
        // single offset, the root and the box's object are the same.
        for (Vec3 offset : c.offsets) {
            object = object ? object->AddChild("level") : engine.CreateObject("root");
            object->localPosition = offset;
        }
        GameObject& root = *engine.Roots().front();
        root.localScale = c.rootScale;
        root.localRotation = c.rootRotation;
        // Set after the root's rotation, so for a single-level tree this value is the one that
        // stays.
        object->localRotation = c.boxRotation;
        auto* box = object->AddComponent<BoxCollider2D>(Vec2{0.5f, 0.25f});
        // The plain comparison below is valid only for a level box. In the rotated case 30 and -30
        // must cancel to exactly 0, and the test stops here if they do not.
        ASSERT_EQ(object->rotation(), 0) << c.what;
        const Vec3 centre = object->position(), scale = object->lossyScale();
        // Half of each side, scaled by the world scale without its sign. The order of operations
        // matters, because the last bit of the result decides which points count as inside.
        const Vec2 half{0.5f * std::abs(scale.x) / 2, 0.25f * std::abs(scale.y) / 2};
        // Edges belong to the box, so a point lying exactly on one counts as inside.
        const auto inside = [&](Vec2 p) { return std::abs(p.x - centre.x) <= half.x && std::abs(p.y - centre.y) <= half.y; };
        // A few representable points on each side of every edge.
        for (float edgeX : {centre.x - half.x, centre.x + half.x}) {
            float x = edgeX;
            // Steps back three floats so that the next loop covers seven neighbours: three below
            // the edge, the edge itself and three above.
            for (int i = 0; i < 3; ++i) x = std::nextafter(x, -1e9f);
            for (int i = 0; i < 7; ++i, x = std::nextafter(x, 1e9f)) {
                // The other coordinate stays at the centre, so only the edge under test can decide
                // the answer.
                const Vec2 p{x, centre.y};
                EXPECT_EQ(box->Contains(p), inside(p)) << c.what << " at x " << x;
            }
        }
        for (float edgeY : {centre.y - half.y, centre.y + half.y}) {
            float y = edgeY;
            for (int i = 0; i < 3; ++i) y = std::nextafter(y, -1e9f);
            for (int i = 0; i < 7; ++i, y = std::nextafter(y, 1e9f)) {
                const Vec2 p{centre.x, y};
                EXPECT_EQ(box->Contains(p), inside(p)) << c.what << " at y " << y;
            }
        }
    }
}

// GetComponent returns the first attached component that is of the asked type or derives from it,
// and null when there is none. The two main objects attach Image and Text in opposite orders, so a
// lookup by base must give a different kind on each.
TEST(ObjectTest, ComponentsAreFoundByTheirOwnTypeOrABase) {
    Engine engine;
    auto* button = engine.CreateObject("Button");
    auto* image = button->AddComponent<Image>();
    auto* label = button->AddComponent<Text>();
    auto* box = button->AddComponent<BoxCollider2D>();
    auto* caption = engine.CreateObject("Caption");
    auto* text = caption->AddComponent<Text>();
    auto* picture = caption->AddComponent<Image>();
    auto* sprite = engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    struct Row {
        const char* what;
        // Both are held as the common base, so results of different component types fit one table
        // and compare as pointers.
        Component* found, *expected;
    };
    // Twice: the second pass asks questions already answered once.
    for (int pass = 0; pass < 2; ++pass) {
        // The lookups run while this list is being built, so it has to be inside the loop; built
        // once outside, the second pass would only compare stored pointers again.
        const std::vector<Row> rows = {
            {"a base: the first that is one", button->GetComponent<Graphic>(), image},
            {"the same base, another first", caption->GetComponent<Graphic>(), text},
            {"an exact type after another", button->GetComponent<Text>(), label},
            {"an exact type first", caption->GetComponent<Text>(), text},
            {"an abstract base", button->GetComponent<Collider2D>(), box},
            {"a base it does not have", sprite->gameObject->GetComponent<Collider2D>(), nullptr},
            {"a sibling type it does not have", button->GetComponent<CircleCollider2D>(), nullptr},
            {"the root of all", caption->GetComponent<Component>(), text},
            {"a type nobody has", caption->GetComponent<Canvas>(), nullptr},
            {"the last", caption->GetComponent<Image>(), picture},
        };
        for (const Row& r : rows) EXPECT_EQ(r.found, r.expected) << r.what << ", pass " << pass;
    }
    std::vector<Graphic*> graphics;
    button->GetComponentsInChildren(graphics);
    // The object itself is included along with any children, in the order attached, and the box is
    // left out because it is not a Graphic.
    EXPECT_EQ(graphics, (std::vector<Graphic*>{image, label}));
}

// A template keeps its address while others are registered, and registering the same path again
// replaces what it builds.
TEST(ObjectTest, TemplatesStayFoundAsMoreAreRegisteredAndCanBeReplaced) {
    Engine engine;
    std::string built;
    engine.resources.RegisterTemplate("Prefabs/Cookies/blue", [&](GameObject&) { built = "first"; });
    engine.resources.RegisterTemplate("Solo", [&](GameObject&) { built = "solo"; });
    const auto* blue = engine.resources.FindTemplate("Prefabs/Cookies/blue");
    ASSERT_NE(blue, nullptr);
    for (int i = 0; i < 500; ++i) engine.resources.RegisterTemplate("Prefabs/Filler/" + std::to_string(i), [](GameObject&) {});
    // Compares addresses: growing the collection by 500 entries must not move a template that a
    // caller already holds.
    EXPECT_EQ(engine.resources.FindTemplate("Prefabs/Cookies/blue"), blue);
    EXPECT_EQ(engine.Instantiate("Prefabs/Cookies/blue")->name, "blue(Clone)");
    EXPECT_EQ(built, "first");
    // A path without a slash is used whole as the clone's name.
    EXPECT_EQ(engine.Instantiate("Solo")->name, "Solo(Clone)");
    EXPECT_EQ(engine.Instantiate("Prefabs/Filler/499")->name, "499(Clone)");
    engine.resources.RegisterTemplate("Prefabs/Cookies/blue", [&](GameObject&) { built = "second"; });
    EXPECT_EQ(engine.Instantiate("Prefabs/Cookies/blue")->name, "blue(Clone)");
    EXPECT_EQ(built, "second");
    // Being the leading part of registered paths does not make a path a template itself.
    EXPECT_EQ(engine.resources.FindTemplate("Prefabs/Cookies"), nullptr);

    // One string object asked again after its text changed finds what the new text names.
    std::string asked = "Solo";
    const auto* solo = engine.resources.FindTemplate(asked);
    // Asks twice with the same string object, so that an answer remembered for it could be reused;
    // the changed text below must not get that old answer.
    EXPECT_EQ(engine.resources.FindTemplate(asked), solo);
    asked = "Prefabs/Filler/7";
    EXPECT_NE(engine.resources.FindTemplate(asked), solo);
    // A separate string with equal text has to find the same template, so the text decides and not
    // the string object.
    EXPECT_EQ(engine.resources.FindTemplate(asked), engine.resources.FindTemplate(std::string("Prefabs/Filler/7")));
    asked = "Prefabs/Missing";
    EXPECT_EQ(engine.resources.FindTemplate(asked), nullptr);
}

// Follows a pointer position from screen pixels to world units, then to the collider under it, and
// finally through queued press and release events.
TEST(ObjectTest, PointerToWorldThroughTheCameraAndPointQuery) {
    Engine engine({.width = 540, .height = 960});
    engine.camera.orthographicSize = 6.4f;
    // Centre of the screen is the camera position; 960 px span 12.8 units.
    EXPECT_EQ(engine.ScreenToWorld({270, 480}), Vec2(0, 0));
    // 960 px over 12.8 units is 75 px per unit, so 75 px to the right is x = 1. Screen y grows
    // downwards, so 150 px less is 2 units up.
    Vec2 w = engine.ScreenToWorld({270 + 75, 480 - 150});
    EXPECT_NEAR(w.x, 1.0f, 1e-4);
    EXPECT_NEAR(w.y, 2.0f, 1e-4);
    auto* piece = engine.CreateObject("piece");
    piece->localPosition = {1, 2, 0};
    auto* collider = piece->AddComponent<BoxCollider2D>(Vec2{0.9f, 0.9f});
    // The 0.9 box around (1, 2) reaches 0.45 to each side, so x runs from 0.55 to 1.45 and the
    // next query at x = 2 misses.
    EXPECT_EQ(engine.OverlapPoint(w), collider);
    EXPECT_EQ(engine.OverlapPoint({2, 2}), nullptr);
    // (345, 330) is the same pixel as 270 + 75, 480 - 150 above, so the pointer's world position
    // must land on the piece.
    engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {345, 330}, {}});
    engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {345, 330}, {}});
    // Both events are already queued, but this frame takes only the press; the release waits for
    // the next Step.
    engine.Step(0.016f);
    EXPECT_TRUE(engine.input.GetMouseButtonDown());
    EXPECT_FALSE(engine.input.GetMouseButtonUp()) << "a press and its release never share a frame";
    EXPECT_EQ(engine.OverlapPoint(engine.PointerWorld()), collider);
    engine.Step(0.016f);
    EXPECT_TRUE(engine.input.GetMouseButtonUp());
}

}  // namespace

namespace {

// Logs its Update and LateUpdate calls; `onUpdate` runs inside Update.
struct Switchable : Component {
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    // Sets the flag directly because the component is not attached yet; once it is live, the tests
    // switch it through SetWantsUpdate.
    Switchable(std::vector<std::string>* l, bool wanted) : log(l) { wantsUpdate = wanted; }
    void Update() override {
        log->push_back(gameObject->name);
        // Runs after the name is logged, so a component that switches itself off here still shows
        // up in that frame's log.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { log->push_back(gameObject->name + ":late"); }
};

// Updates run in the order the components woke, then LateUpdates in the same order. A switch made
// during a walk counts immediately for components the walk has not reached yet.
TEST(ObjectTest, PerFrameCallsSwitchOnAndOffInWakeOrderEvenMidWalk) {
    struct Case {
        const char* what;
        bool aOn, bOn, cOn;
        // Runs inside the Update of `a`, before the walk reaches the other two; null when the case
        // only sets the starting flags.
        std::function<void(Switchable&, Switchable&, Switchable&)> duringA;
        // The first is the frame in which `duringA` runs, the second the one after, which shows
        // that the switch lasts.
        std::vector<std::string> firstFrame, secondFrame;
    };
    // The third case switches `c` on before `b` and still expects "b" first: position comes from
    // waking, not from the order of switching. In the last, `a` turns itself off after logging, so
    // it gets no LateUpdate even in that same frame.
    const std::vector<Case> cases = {
        {"all on", true, true, true, nullptr,
         {"a", "b", "c", "a:late", "b:late", "c:late"}, {"a", "b", "c", "a:late", "b:late", "c:late"}},
        {"off from the start", true, false, true, nullptr,
         {"a", "c", "a:late", "c:late"}, {"a", "c", "a:late", "c:late"}},
        {"a later one switched on mid-walk is called this frame, in its place", true, false, false,
         [](Switchable&, Switchable& b, Switchable& c) { c.SetWantsUpdate(true), b.SetWantsUpdate(true); },
         {"a", "b", "c", "a:late", "b:late", "c:late"}, {"a", "b", "c", "a:late", "b:late", "c:late"}},
        {"a later one switched off mid-walk is not", true, true, true,
         [](Switchable&, Switchable& b, Switchable&) { b.SetWantsUpdate(false); },
         {"a", "c", "a:late", "c:late"}, {"a", "c", "a:late", "c:late"}},
        {"switching itself off ends its calls, the walk goes on", true, true, true,
         [](Switchable& a, Switchable&, Switchable&) { a.SetWantsUpdate(false); },
         {"a", "b", "c", "b:late", "c:late"}, {"b", "c", "b:late", "c:late"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<std::string> log;
        auto* a = engine.CreateObject("a")->AddComponent<Switchable>(&log, c.aOn);
        auto* b = engine.CreateObject("b")->AddComponent<Switchable>(&log, c.bOn);
        auto* third = engine.CreateObject("c")->AddComponent<Switchable>(&log, c.cOn);
        engine.Step(0.016f);  // Start
        log.clear();
        // Armed only after the warm-up frame, so the switch falls in the first measured one.
        if (c.duringA) a->onUpdate = [&] { c.duringA(*a, *b, *third), a->onUpdate = nullptr; };
        engine.Step(0.016f);
        EXPECT_EQ(log, c.firstFrame) << c.what;
        log.clear();
        engine.Step(0.016f);
        EXPECT_EQ(log, c.secondFrame) << c.what;
    }
}

// Start and the per-frame calls reach every type that overrides one of them, itself or
// through a base, from the frame after the one it was made in; a type with none starts as it
// wakes and nothing calls it.
TEST(ObjectTest, StartAndPerFrameCallsReachTheTypesThatOverrideThemAnywhere) {
    // Static because member functions of a local struct cannot use the enclosing function's
    // automatic variables.
    static std::vector<std::string> log;
    struct StartOnly : Component {
        void Start() override { log.push_back(gameObject->name + ":start"); }
    };
    struct InheritsStart : StartOnly {};
    struct UpdateOnly : Component {
        void Update() override { log.push_back(gameObject->name + ":update"); }
    };
    struct InheritsUpdate : UpdateOnly {};
    struct FixedOnly : Component {
        // Asks for FixedUpdate calls in the constructor, so the flag is already set when the
        // component is attached.
        FixedOnly() { wantsFixedUpdate = true; }
        void FixedUpdate() override { log.push_back(gameObject->name + ":fixed"); }
    };
    struct Plain : Component {};
    // Makes them all during its first Update: they join the walks next frame.
    struct Maker : Component {
        void Update() override {
            // Only the first Update gets past this line; later frames find `made` already true and
            // create nothing more.
            if (std::exchange(made, true)) return;
            Engine& e = engine();
            e.CreateObject("s")->AddComponent<StartOnly>();
            e.CreateObject("is")->AddComponent<InheritsStart>();
            e.CreateObject("u")->AddComponent<UpdateOnly>();
            e.CreateObject("iu")->AddComponent<InheritsUpdate>();
            e.CreateObject("f")->AddComponent<FixedOnly>();
            e.CreateObject("p")->AddComponent<Plain>();
        }
        bool made = false;
    };
    // The log is static and would keep its entries if the test ran again in the same process.
    log.clear();
    Engine engine;
    engine.CreateObject("maker")->AddComponent<Maker>();
    engine.Step(0.001f);  // the maker starts and makes them
    EXPECT_EQ(log, (std::vector<std::string>{})) << "nothing made mid-walk runs in that frame";
    // A full fixed step of time, so that FixedUpdate falls due in this frame.
    engine.Step(Time::kFixedDeltaTime);
    // Starts come first, then the fixed call, then the updates, and within each group the order of
    // creation. Nothing is logged for "p".
    EXPECT_EQ(log, (std::vector<std::string>{"s:start", "is:start", "f:fixed", "u:update", "iu:update"}));
}

// Frames skip the LateUpdate walk while no component with its calls on overrides it: the one
// that does is called again as it is switched on (even mid-walk), off, destroyed and replaced.
TEST(ObjectTest, LateUpdateReachesTheFewThatOverrideItAsTheyComeAndGo) {
    struct UpdateOnly : Component {
        std::vector<std::string>* log;
        std::function<void()> onUpdate;
        explicit UpdateOnly(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            log->push_back(gameObject->name);
            // Empties the member before the call, so the callback runs in one frame only.
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    Engine engine;
    std::vector<std::string> log;
    auto* a = engine.CreateObject("a")->AddComponent<UpdateOnly>(&log);
    auto* late = engine.CreateObject("l")->AddComponent<Switchable>(&log, false);
    // Runs one frame and returns a copy of just that frame's log, so each expectation stands
    // alone.
    const auto frame = [&] {
        log.clear();
        engine.Step(0.016f);
        return log;
    };
    using Log = std::vector<std::string>;
    frame();  // Start
    EXPECT_EQ(frame(), (Log{"a"}));
    // `late` woke after `a`, so switching it on from the Update of `a` lets it join this frame's
    // remaining Update walk and the LateUpdate walk behind it.
    a->onUpdate = [&] { late->SetWantsUpdate(true); };
    EXPECT_EQ(frame(), (Log{"a", "l", "l:late"})) << "switched on during the walk before";
    late->SetWantsUpdate(false);
    EXPECT_EQ(frame(), (Log{"a"}));
    late->SetWantsUpdate(true);
    EXPECT_EQ(frame(), (Log{"a", "l", "l:late"}));
    // Only marked for destruction at this point, yet the next frame must already leave out both of
    // its calls.
    engine.Destroy(late->gameObject);
    EXPECT_EQ(frame(), (Log{"a"})) << "destroyed";
    engine.CreateObject("m")->AddComponent<Switchable>(&log, true);
    frame();  // Start
    EXPECT_EQ(frame(), (Log{"a", "m", "m:late"})) << "a new one";
}

}  // namespace

namespace {

// Pause, resume and quit are all handled within one Step, in the order pushed; unlike a pointer
// press and release, they are not spread over frames.
TEST(ApplicationEventsTest, PauseResumeAndQuitReachEveryBehaviour) {
    Engine engine;
    struct Saver : Component {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    auto* saver = engine.CreateObject("LifeBar")->AddComponent<Saver>();
    engine.PushEvent({PlatformEvent::Kind::PAUSE, {}, {}});
    engine.PushEvent({PlatformEvent::Kind::RESUME, {}, {}});
    engine.PushEvent({PlatformEvent::Kind::QUIT, {}, {}});
    engine.Step(0.016f);
    EXPECT_EQ(saver->heard, (std::vector<std::string>{"pause", "resume", "quit"}));
    // Quit also raises a flag on the engine, beyond telling the components.
    EXPECT_TRUE(engine.quitRequested);
}

// Each tap on the toggle must flip `isOn`, report the new value once and show or hide the
// checkmark object to match.
TEST(ToggleTest, TapFlipsAndNotifiesAndShowsItsCheckmark) {
    Engine engine{{.width = 720, .height = 1280}};
    auto* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* o = canvas->AddChild("MusicToggle");
    o->size = {100, 100};
    o->AddComponent<Image>();
    auto* mark = o->AddChild("On");
    auto* toggle = o->AddComponent<Toggle>();
    toggle->checkmark = mark;
    std::vector<bool> changes;
    toggle->onValueChanged.push_back([&](bool on) { changes.push_back(on); });
    for (int i = 0; i < 2; ++i) {
        // (360, 640) is the centre of the 720 by 1280 screen, where the toggle sits.
        engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, {360, 640}, {}});
        engine.PushEvent({PlatformEvent::Kind::POINTER_UP, {360, 640}, {}});
        // Two frames per tap: the first takes the press and the second the release.
        engine.Step(0.016f);
        engine.Step(0.016f);
        EXPECT_EQ(mark->activeSelf(), toggle->isOn);
    }
    // The first reported value is false, so the toggle starts switched on; the second tap brings
    // it back to true.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    toggle->SetIsOn(true);
    EXPECT_EQ(changes.size(), 2u) << "setting the same value notifies nobody";
}

}  // namespace
