/*
 * Checks a scene change that raises a cover over the old scene, loads the new one behind it and
 * fades the cover away. LoadLevel starts it; the tests then advance time and watch the cover's
 * alpha, the objects in the scene and m_canvas, which turns null when the transition has ended.
 * Each fade takes half the given duration, so checks are placed around those two points. The
 * fixture registers templates and scenes for its own engine; a test that builds another engine
 * decides itself what that one knows.
 */
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "meta/audio/background_music.h"
#include "meta/audio/sound_settings.h"
#include "meta/ui/scene_transition.h"
#include "meta/ui/transition.h"

namespace meta {
namespace {

using namespace engine;

class TransitionTest : public testing::MetaFixture {
  protected:
    TransitionTest() {
        Transition::RegisterTemplates(engine.resources);
        // Each scene makes one object with its own name, so finding MapScene or Board tells which
        // scene is loaded.
        engine.RegisterScene("Map", [](Engine& e) { e.CreateObject("MapScene"); });
        engine.RegisterScene("Play", [](Engine& e) { e.CreateObject("Board"); });
        engine.LoadScene("Map");
        Frame();
    }

    // Returns -1 when the layer is absent, so a missing cover is not mistaken for a transparent
    // one with alpha 0.
    float CoverAlpha() const {
        GameObject* layer = Find("Background Layer");
        return layer ? layer->GetComponent<Image>()->color.a : -1;
    }
    float PictureAlpha() const {
        GameObject* picture = Find("Loading Image(Clone)");
        return picture ? picture->GetComponent<Image>()->color.a : -1;
    }
};

TEST_F(TransitionTest, FadesOutLoadsAndFadesBackInHalfTheDurationEach) {
    Transition::LoadLevel("Play", 1.0f, Color::Black());
    GameObject* canvasObject = Transition::m_canvas.get();
    ASSERT_NE(canvasObject, nullptr);
    EXPECT_EQ(canvasObject->name, "TransitionCanvas");
    std::vector<std::string> order;
    for (auto& child : canvasObject->children()) order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Background Layer", "Loading Image(Clone)", "Transition"}));

    // Here -1 means not seen yet. A moment that never comes keeps it and makes the checks after
    // the loop fail.
    double start = engine.time.time, covered = -1, loaded = -1, cleared = -1;
    float lastAlpha = 0;
    bool risingThenFalling = true;
    while (engine.time.time - start < 1.3 && Transition::m_canvas) {
        Frame();
        float alpha = CoverAlpha();
        if (covered < 0 && alpha >= 1) covered = engine.time.time - start;
        if (loaded < 0 && Find("Board")) loaded = engine.time.time - start;
        // Until the cover is full, alpha may not drop. The frame that sets covered is not
        // compared, nor are frames between full cover and the load.
        if (covered < 0) risingThenFalling &= alpha >= lastAlpha;
        // After the load alpha may not rise; a frame in which the layer is already gone reads -1
        // and is left out.
        if (loaded >= 0 && alpha >= 0) risingThenFalling &= alpha <= lastAlpha;
        // Without a picture the alpha is compared with itself and passes.
        EXPECT_EQ(PictureAlpha() < 0 ? alpha : PictureAlpha(), alpha) << "the picture fades with the colour";
        if (alpha >= 0) lastAlpha = alpha;
        // Needs an exact 0 while the layer still exists, so the fade must reach 0 in a visible
        // frame before the canvas goes.
        if (cleared < 0 && loaded >= 0 && alpha == 0) cleared = engine.time.time - start;
    }
    EXPECT_TRUE(risingThenFalling);
    EXPECT_NEAR(covered, 0.5, 0.02) << "fully covered after half the duration";
    EXPECT_GT(loaded, covered) << "the scene loads behind full cover";
    EXPECT_EQ(Find("MapScene"), nullptr);
    EXPECT_NEAR(cleared - loaded, 0.5, 0.04) << "transparent half the duration after the load";
    EXPECT_FALSE(Transition::m_canvas) << "the canvas goes when the fade is done";
    EXPECT_EQ(Find("Transition"), nullptr);
    EXPECT_EQ(engine.ActiveScene(), "Play");
}

// The music goes quiet with the picture and the next scene's music fades in after the load.
TEST_F(TransitionTest, TheMusicFadesOutWithThePicture) {
    StoreSetting(kMusicOnKey, true);
    BackgroundMusic::AddToEveryScene(engine);
    // Map was first loaded before music was added to the scenes, so it is loaded again to get
    // some.
    engine.LoadScene("Map");
    Run(1.2);
    ASSERT_EQ(BackgroundMusic::Instance->Volume(), 1);
    Transition::LoadLevel("Play", 2.0f, Color::Black());
    Run(0.5);
    EXPECT_NEAR(BackgroundMusic::Instance->Volume(), 0.5f, 0.05f);
    // This makes 1.2 s in all, about 0.2 s after the load at 1 s, so Instance is the new scene's
    // music and has only begun to rise.
    Run(0.7);
    ASSERT_TRUE(Find("Board"));
    ASSERT_TRUE(BackgroundMusic::Instance);
    EXPECT_LT(BackgroundMusic::Instance->Volume(), 0.3f) << "the play scene's music, fading in";
    Run(1.2);
    EXPECT_EQ(BackgroundMusic::Instance->Volume(), 1);
}

TEST_F(TransitionTest, AlphaStaysWithinRangeWhenAFrameOvershoots) {
    Transition::LoadLevel("Play", 0.2f, {1, 1, 1, 1});
    for (int i = 0; i < 8 && Transition::m_canvas; ++i) {
        // Each half lasts 0.1 s, so a step of 0.35 s runs well past its end, and alpha would leave
        // the range if it were not clamped.
        engine.Step(0.35f);
        if (float a = CoverAlpha(); a >= 0) {
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 1);
        }
        if (float a = PictureAlpha(); a >= 0) {
            EXPECT_LE(a, 1);
        }
    }
    EXPECT_FALSE(Transition::m_canvas);
    EXPECT_EQ(engine.ActiveScene(), "Play");
}

TEST_F(TransitionTest, CoversTheWholeOfATallScreen) {
    Engine tall({.width = 1080, .height = 2400});
    Transition::RegisterTemplates(tall.resources);
    tall.RegisterScene("Play", [](Engine&) {});
    // LoadLevel takes no engine; its layer is looked up in tall, the engine built last, and not in
    // the fixture's.
    Transition::LoadLevel("Play", 1, Color::Black());
    RectF cover = tall.ScreenRect(*tall.Find("Background Layer"));
    EXPECT_LE(cover.y, 0);
    EXPECT_GE(cover.y + cover.h, 2400);
    EXPECT_LE(cover.x, 0);
}

TEST_F(TransitionTest, SceneTransitionDefaultsToOneSecondOfBlack) {
    auto* transition = engine.CreateObject("PlayButton")->AddComponent<SceneTransition>();
    EXPECT_EQ(transition->scene, "<Insert scene name>");
    EXPECT_EQ(transition->color, Color::Black());
    transition->scene = "Play";
    transition->PerformTransition();
    // The load is due at 0.5 s: at 0.45 s the old scene is still there, at 0.65 s the new one is,
    // and at 1.25 s the canvas is gone.
    Run(0.45);
    EXPECT_NE(Find("MapScene"), nullptr);
    Run(0.2);
    EXPECT_NE(Find("Board"), nullptr);
    Run(0.6);
    EXPECT_FALSE(Transition::m_canvas);
}

TEST_F(TransitionTest, UnknownSceneOrMissingPictureStillEndsTheFade) {
    Engine bare({.width = 720, .height = 1280});  // no loading picture registered
    // Nowhere is not registered in this engine, so there is no scene to load, but the fade must
    // still finish within the second advanced below.
    Transition::LoadLevel("Nowhere", 0.5f, Color::Black());
    EXPECT_EQ(bare.Find("Loading Image(Clone)"), nullptr);
    bare.Advance(1);
    EXPECT_FALSE(Transition::m_canvas);
}

}  // namespace
}  // namespace meta
