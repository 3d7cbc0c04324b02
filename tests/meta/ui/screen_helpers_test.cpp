/*
 * Checks three screen components by putting them on objects and reading back the sprite, the scale
 * or the texture path they leave behind. The swapper tests act through direct calls alone, while
 * the scaling and texture tests step an engine before they read the final result. Tests whose
 * outcome depends on the screen size build their own Engine from a parameter; the others share the
 * fixture's engine. The texture tests also write real files to a temporary folder, which the
 * engine's asset locator then searches.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../meta_fixture.h"
#include "meta/ui/resource_manager.h"
#include "meta/ui/scale_to_screen_size.h"
#include "meta/ui/sprite_swapper.h"

namespace meta {
namespace {

using namespace engine;

using ScreenHelpersTest = testing::MetaFixture;

// The first constructor argument is the picture for the enabled state, the second the one for the
// disabled state. The flag starts false, so one swap gives true with music_off and the next gives
// false with music_on.
TEST_F(ScreenHelpersTest, SpriteSwapperShowsEnabledFirstAndTwoSwapsRestoreTheFlag) {
    GameObject* object = canvas->AddChild("MusicButton");
    auto* image = object->AddComponent<Image>("UI/Buttons/music_on");
    auto* swapper = object->AddComponent<SpriteSwapper>("UI/Buttons/music_off", "UI/Buttons/music_on");
    EXPECT_FALSE(swapper->IsEnabled());
    EXPECT_EQ(image->sprite, "UI/Buttons/music_on") << "before any swap the layout's picture shows";
    swapper->SwapSprite();
    EXPECT_TRUE(swapper->IsEnabled());
    EXPECT_EQ(image->sprite, "UI/Buttons/music_off");
    swapper->SwapSprite();
    EXPECT_FALSE(swapper->IsEnabled());
    EXPECT_EQ(image->sprite, "UI/Buttons/music_on");
}

TEST_F(ScreenHelpersTest, SpriteSwapperWithoutAnImageOnlyKeepsItsFlag) {
    auto* swapper = engine.CreateObject("Bare")->AddComponent<SpriteSwapper>("a", "b");
    swapper->SwapSprite();
    EXPECT_TRUE(swapper->IsEnabled());
}

struct StretchCase {
    int width, height;
    Vec2 spriteSize;  // world units
    Vec3 parentScale;
};

class ScaleToScreenSizeTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(ScaleToScreenSizeTest, CoversTheCameraViewExactly) {
    auto [w, h, spriteSize, parentScale] = GetParam();
    Engine engine({.width = w, .height = h});
    GameObject* parent = engine.CreateObject("Scene");
    // The parent's scale multiplies into the world scale, so the component has to divide it out.
    // For a 4 by 4 sprite under {2, 0.5, 1}, local y must be viewHeight / (4 * 0.5) and local x
    // viewHeight * 540 / 960 / (4 * 2).
    parent->localScale = parentScale;
    GameObject* background = parent->AddChild("Background");
    // A starting scale other than one shows that the old value is replaced and not multiplied in.
    background->localScale = {3, 3, 7};
    auto* sprite = background->AddComponent<SpriteRenderer>("Backgrounds/map");
    sprite->size = spriteSize;
    background->AddComponent<ScaleToScreenSize>();
    engine.Step(1.0f / 60);
    Vec3 world = background->lossyScale();
    float viewHeight = 2 * engine.camera.orthographicSize;
    EXPECT_NEAR(spriteSize.y * world.y, viewHeight, 1e-4);
    EXPECT_NEAR(spriteSize.x * world.x, viewHeight * w / h, 1e-4);
    EXPECT_EQ(background->localScale.z, 1) << "z is reset, not stretched";
}

// The first sprite has the screen's own 9:16 shape, the second screen is taller and needs
// different factors for x and y, and the third adds a parent with an uneven scale.
INSTANTIATE_TEST_SUITE_P(Screens, ScaleToScreenSizeTest,
                         ::testing::Values(StretchCase{720, 1280, {7.2f, 12.8f}, {1, 1, 1}},
                                           StretchCase{1080, 2400, {7.2f, 12.8f}, {1, 1, 1}},
                                           StretchCase{540, 960, {4, 4}, {2, 0.5f, 1}}));

// There are two ways to have nothing to measure: no renderer at all, and a renderer whose picture
// cannot be found. Both must leave the scale exactly as it was.
TEST_F(ScreenHelpersTest, ScaleToScreenSizeLeavesObjectsWithoutAPictureAlone) {
    GameObject* empty = engine.CreateObject("NoSprite");
    empty->localScale = {2, 2, 2};
    empty->AddComponent<ScaleToScreenSize>();
    GameObject* missing = engine.CreateObject("MissingPicture");
    missing->AddComponent<SpriteRenderer>("Backgrounds/none");
    missing->AddComponent<ScaleToScreenSize>();
    Frame();
    EXPECT_EQ(empty->localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(missing->localScale, Vec3::One()) << "no bounds: no division by zero";
}

// --- low-resolution texture replacement --------------------------------------------

void WritePicture(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                      'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 32};
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // an engine looks for the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
}

struct ReplacementCase {
    int height;
    const char* expectedSource;
};

class ResourceManagerTest : public ::testing::TestWithParam<ReplacementCase> {
  protected:
    ResourceManagerTest() {
        // The same names go into both folders, so the path a test gets back tells which folder was
        // chosen.
        for (const char* folder : {"", "360p/"}) {
            WritePicture(dir.Path() / (std::string(folder) + "Textures/map.png"));
            WritePicture(dir.Path() / (std::string(folder) + "Textures/coins.png"));
            std::ofstream(dir.Path() / (std::string(folder) + "Textures/broken.png")) << "not a picture";
        }
    }
    // Constructed before the constructor body fills it, and still alive while a test's own Engine
    // reads from it.
    engine::testing::TempDir dir;
};

TEST_P(ResourceManagerTest, ReplacesOneTexturePerFrameFromTheFolderForTheScreen) {
    auto [height, expectedSource] = GetParam();
    Engine engine({.width = 400, .height = height, .assets = AssetLocator({dir.Path()})});
    engine.CreateObject("ResourceManager")
        ->AddComponent<ResourceManager>(std::vector<MyTexture>{{"Textures/map", "Map/map_1"},
                                                               {"Textures/missing", "Map/map_2"},
                                                               {"Textures/broken", "Map/map_3"},
                                                               {"Textures/coins", "UI/coins"}});
    const std::string prefix = expectedSource;
    EXPECT_EQ(engine.resources.TexturePath("Map/map_1"), prefix + "Textures/map") << "the first at once";
    // TexturePath returns the id itself as long as no replacement is set, which is also how the
    // skipped entries show below.
    EXPECT_EQ(engine.resources.TexturePath("UI/coins"), "UI/coins") << "the rest wait their turn";
    // The first entry was handled when the component was added, which leaves three. Four steps are
    // enough even if a skipped entry costs a frame of its own.
    for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(engine.resources.TexturePath("Map/map_2"), "Map/map_2") << "missing: skipped";
    EXPECT_EQ(engine.resources.TexturePath("Map/map_3"), "Map/map_3") << "not a picture: skipped";
    EXPECT_EQ(engine.resources.TexturePath("UI/coins"), prefix + "Textures/coins");
}

// 640 and 699 must pick the 360p folder and 720 the root one, so the switch lies above 699 and at
// 720 at the latest.
INSTANTIATE_TEST_SUITE_P(Screens, ResourceManagerTest,
                         ::testing::Values(ReplacementCase{640, "360p/"}, ReplacementCase{699, "360p/"},
                                           ReplacementCase{720, ""}));

}  // namespace
}  // namespace meta
