#pragma once
// Checks of a screen's layout at the shapes phones come in, from 3:4 to 9:21: whatever a
// finger can press lies inside the screen, a safe margin from its edges, and no two overlap;
// every picture and label shown lies inside the screen, none cut at an edge (backdrops that
// cover the whole screen aside). What scrolls (the map's level buttons) is left out: it is
// meant to pass under the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/debug_control.h"
#include "services/player_info.h"

namespace meta::testing {

struct Shape {
    const char* name;
    int width, height;
};

inline const auto kPhoneShapes =
    ::testing::Values(Shape{"3:4", 768, 1024}, Shape{"9:16", 720, 1280}, Shape{"9:21", 1080, 2340});

inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& shape) {
    return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
}

constexpr float kSafeMargin = 4;  // reference units

struct Pressable {
    std::string name;
    const engine::GameObject* object;
    engine::RectF rect;
};

// Every active object under `root` for which `keep` holds, with its screen rectangle;
// nothing inside a scroll view.
inline std::vector<Pressable> ObjectsUnder(const engine::Engine& engine, const engine::GameObject& root,
                                           const std::function<bool(const engine::GameObject&)>& keep) {
    std::vector<Pressable> found;
    std::vector<const engine::GameObject*> open{&root};
    while (!open.empty()) {
        const engine::GameObject* o = open.back();
        open.pop_back();
        if (!o->activeInHierarchy() || o->IsPendingDestroy()) continue;
        if (o->GetComponent<engine::ScrollView>()) continue;
        if (keep(*o)) found.push_back({o->name, o, engine.ScreenRect(*o)});
        for (const auto& child : o->children()) open.push_back(child.get());
    }
    return found;
}

// What takes a press.
inline std::vector<Pressable> PressablesUnder(const engine::Engine& engine, const engine::GameObject& root) {
    return ObjectsUnder(engine, root, [](const engine::GameObject& o) {
        for (const auto& c : o.components())
            if (c->enabled && c->HandlesPointer()) return true;
        return false;
    });
}

// The pictures and labels that show.
inline std::vector<Pressable> VisiblesUnder(const engine::Engine& engine, const engine::GameObject& root) {
    return ObjectsUnder(engine, root, [](const engine::GameObject& o) {
        const auto* graphic = o.GetComponent<engine::Graphic>();
        if (!graphic || !graphic->enabled || graphic->color.a <= 0) return false;
        const auto* text = dynamic_cast<const engine::Text*>(graphic);
        return !text || !text->text.empty();
    });
}

// The on-screen log switched on by the backend, for as long as it lives: its button lies
// over every screen.
class LogShown {
  public:
    explicit LogShown(engine::Engine& engine) {
        pemmora::PlayerInfo::IsOpenLog = true;
        pemmora::DebugControl::Create(engine, "DebugControl");
    }
    ~LogShown() { pemmora::PlayerInfo::IsOpenLog = false; }
    LogShown(const LogShown&) = delete;
    LogShown& operator=(const LogShown&) = delete;

    // What a finger can press on the screen under `root`, and the log's button over it.
    static std::vector<Pressable> With(const engine::Engine& engine, const engine::GameObject& root) {
        std::vector<Pressable> found = PressablesUnder(engine, root);
        const auto log = PressablesUnder(engine, *engine.Find("LogoCanvas"));
        found.insert(found.end(), log.begin(), log.end());
        return found;
    }
};

inline bool Contains(const engine::GameObject* outer, const engine::GameObject* inner) {
    for (const engine::GameObject* o = inner; o; o = o->parent())
        if (o == outer) return true;
    return false;
}

// Failures: pressables off the screen's safe area, and pairs that overlap.
inline void ExpectLaidOut(const engine::Engine& engine, const std::vector<Pressable>& pressables,
                          const std::string& screen) {
    const engine::Vec2 size = engine.ScreenSize();
    const float margin = kSafeMargin * engine.CanvasScale();
    const std::string where =
        screen + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    for (const Pressable& p : pressables) {
        const engine::RectF& r = p.rect;
        EXPECT_TRUE(r.x >= margin - 0.5f && r.y >= margin - 0.5f && r.x + r.w <= size.x - margin + 0.5f &&
                    r.y + r.h <= size.y - margin + 0.5f)
            << where << ": " << p.name << " (" << r.x << ", " << r.y << ", " << r.w << " × " << r.h
            << ") is not inside the screen";
    }
    for (std::size_t a = 0; a < pressables.size(); ++a)
        for (std::size_t b = a + 1; b < pressables.size(); ++b) {
            const Pressable &p = pressables[a], &q = pressables[b];
            if (Contains(p.object, q.object) || Contains(q.object, p.object)) continue;
            const float w = std::min(p.rect.x + p.rect.w, q.rect.x + q.rect.w) - std::max(p.rect.x, q.rect.x);
            const float h = std::min(p.rect.y + p.rect.h, q.rect.y + q.rect.h) - std::max(p.rect.y, q.rect.y);
            EXPECT_FALSE(w > 0.5f && h > 0.5f) << where << ": " << p.name << " and " << q.name << " overlap";
        }
}

// Failures: pictures and labels that reach past an edge of the screen, unless they cover it
// whole (a backdrop, the dimming behind a popup).
inline void ExpectShownInside(const engine::Engine& engine, const std::vector<Pressable>& visibles,
                              const std::string& screen) {
    const engine::Vec2 size = engine.ScreenSize();
    const std::string where =
        screen + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    for (const Pressable& v : visibles) {
        const engine::RectF& r = v.rect;
        const bool backdrop =
            r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= size.x - 0.5f && r.y + r.h >= size.y - 0.5f;
        EXPECT_TRUE(backdrop || (r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= size.x + 0.5f &&
                                 r.y + r.h <= size.y + 0.5f))
            << where << ": " << v.name << " (" << r.x << ", " << r.y << ", " << r.w << " × " << r.h
            << ") is cut at the screen's edge";
    }
}

// Both checks on everything under `root`.
inline void ExpectScreenLaidOut(const engine::Engine& engine, const engine::GameObject& root,
                                const std::string& screen) {
    ExpectLaidOut(engine, PressablesUnder(engine, root), screen);
    ExpectShownInside(engine, VisiblesUnder(engine, root), screen);
}

// Opens each popup template on the scene's canvas, lets it open and show what it reveals
// (`run` advances the game; the win popup's button comes 4 s in), and checks it as above.
inline void ExpectPopupsLaidOut(engine::Engine& engine, const std::vector<std::string>& paths,
                                const std::function<void(double)>& run) {
    for (const std::string& path : paths) {
        engine::GameObject* opened = engine.Instantiate(path, engine.Find("Canvas"));
        ASSERT_NE(opened, nullptr) << path;
        run(5);
        ExpectScreenLaidOut(engine, *opened, path);
        engine.Destroy(opened);
        run(0);
    }
}

}  // namespace meta::testing
