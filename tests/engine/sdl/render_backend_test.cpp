/*
 * Draws small command lists through SdlRenderBackend and checks single pixels of the result. Most
 * tests use the offscreen fixture: they write tiny PNG textures, pass commands to Render and
 * sample the returned frame at points chosen just inside and outside the expected shape. The
 * windowed tests instead pick an SDL video driver through the environment, present a list and read
 * it back through a saved screenshot. Those variables belong to the whole process, so each
 * windowed test sets or clears what it depends on before creating its window.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/sdl/sdl_render_backend.h"
#include "frame_fixture.h"
#include "log_lines.h"

namespace engine::testing {
namespace {

// SDL_Color values are for writing textures, Rgba values for comparing with pixels read back.
constexpr SDL_Color kRed = {255, 0, 0, 255};
constexpr SDL_Color kWhite = {255, 255, 255, 255};
constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr Rgba kMagenta = {255, 0, 255, 255};

using RenderBackendTest = OffscreenFrame;

TEST(WindowSizeTest, APhoneShapedWindowShrinksToFitTheDisplayKeepingItsShape) {
    struct Case {
        WindowSize asked, usable, expected;
    };
    // The shrunken sizes come to 92 percent of the usable height, with the width following the
    // asked shape. For 720x1280 on a height of 1040: 1040 * 0.92 = 956.8, rounded to 957, and
    // 956.8 * 720 / 1280 = 538.2, rounded to 538. The first case stays as asked because 960 is
    // below 1080 * 0.92 = 993.6.
    const Case cases[] = {
        {{540, 960}, {1920, 1080}, {540, 960}},     // fits as asked
        {{720, 1280}, {1920, 1040}, {538, 957}},    // too tall for a laptop screen
        {{1080, 2340}, {2560, 1400}, {594, 1288}},  // a 9:21 phone on a desktop
        {{1080, 1920}, {800, 1280}, {662, 1178}},   // a portrait display
        {{540, 960}, {0, 0}, {540, 960}},           // no display size known
    };
    for (const Case& c : cases) {
        const WindowSize got = FitWindow(c.asked, c.usable);
        EXPECT_EQ(got.width, c.expected.width) << c.asked.width << "x" << c.asked.height;
        EXPECT_EQ(got.height, c.expected.height) << c.asked.width << "x" << c.asked.height;
    }
}

TEST_F(RenderBackendTest, SpriteCoversExactlyItsRectangle) {
    WriteSolidPng("Pieces/red", kRed);
    // The rectangle is x, y, width, height with the far edges excluded, so it fills x 10 to 39 and
    // y 20 to 59.
    auto frame = Render({DrawSprite{.texture = "Pieces/red", .dest = {10, 20, 30, 40}}});
    ASSERT_TRUE(frame);
    // The four corner pixels and one inside: a sprite shifted or short by one pixel fails here.
    for (auto [x, y] : {std::pair{10, 20}, {39, 20}, {10, 59}, {39, 59}, {25, 40}})
        EXPECT_TRUE(Near(PixelAt(frame.get(), x, y), {255, 0, 0, 255})) << x << "," << y;
    // Four points lie one pixel beyond each side, which catches a sprite that is one pixel too
    // large.
    for (auto [x, y] : {std::pair{9, 30}, {40, 30}, {20, 19}, {20, 60}, {0, 0}})
        EXPECT_EQ(PixelAt(frame.get(), x, y), kBlack) << x << "," << y;
    EXPECT_EQ(backend->Width(), kWidth);
    EXPECT_EQ(backend->Height(), kHeight);
}

TEST_F(RenderBackendTest, TintMultipliesColourAndAlphaFades) {
    WriteSolidPng("white", kWhite);
    struct Case {
        Color tint;
        Rgba expected;  // over black
    };
    // Half alpha over black gives 255 * 0.5 = 127.5 per lit channel, expected as 128. Comparing
    // with Near keeps the test from depending on how the renderer rounds.
    for (const Case& c : {Case{{0, 1, 0, 1}, {0, 255, 0, 255}}, Case{{1, 1, 1, 0.5f}, {128, 128, 128, 255}},
                          Case{{1, 0, 0, 0.5f}, {128, 0, 0, 255}}, Case{{1, 1, 1, 0}, kBlack}}) {
        auto frame = Render({DrawSprite{.texture = "white", .dest = {0, 0, 50, 50}, .tint = c.tint}});
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Near(PixelAt(frame.get(), 25, 25), c.expected))
            << PixelAt(frame.get(), 25, 25) << " for tint " << c.tint.r << "," << c.tint.g << "," << c.tint.b
            << "," << c.tint.a;
    }
}

TEST_F(RenderBackendTest, UvSelectsPartOfThePicture) {
    // Left half red, right half green.
    WritePng("halves", 16, 16, [](int x, int) {
        return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255};
    });
    // The uv rectangle is a start and a size in fractions of the picture: start at half the width
    // and take half of it. The eight green columns are stretched over 40 pixels, so even x = 2,
    // which would be red with the whole picture, has to be green.
    auto frame = Render({DrawSprite{.texture = "halves", .dest = {0, 0, 40, 40}, .uv = {0.5f, 0, 0.5f, 1}}});
    ASSERT_TRUE(frame);
    for (int x : {2, 20, 37}) EXPECT_TRUE(Near(PixelAt(frame.get(), x, 20), {0, 255, 0, 255})) << x;
}

TEST_F(RenderBackendTest, ClipRectLimitsOnlyItsOwnCommand) {
    WriteSolidPng("red", kRed);
    // The clip is also x, y, width, height, so it lets through x 20 to 49 and y 10 to 29.
    auto frame = Render({
        DrawSprite{.texture = "red", .dest = {0, 0, 100, 50}, .clip = RectF{20, 10, 30, 20}},
        DrawRect{.rect = {0, 60, 100, 40}, .color = {0, 0, 1, 1}},  // no clip: whole width
    });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 25, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 49, 29), {255, 0, 0, 255}));
    // These points all lie within the sprite's 100x50 area, so the clip alone keeps them black.
    for (auto [x, y] : {std::pair{19, 15}, {50, 15}, {25, 9}, {25, 30}, {80, 40}})
        EXPECT_EQ(PixelAt(frame.get(), x, y), kBlack) << x << "," << y;
    // Both points are outside the earlier clip's columns, so a clip left switched on after the
    // sprite would turn them black.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 2, 80), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 97, 80), {0, 0, 255, 255}));
}

TEST_F(RenderBackendTest, RotationByNinetyDegreesSwapsTheBoundingBox) {
    WriteSolidPng("red", kRed);
    // 20 wide, 80 tall, centred at (50, 50); turned it is 80 wide and 20 tall.
    const RectF tall{40, 10, 20, 80};
    // A solid colour looks the same turned either way, so this checks the box for both signs; the
    // direction has its own test below.
    for (float degrees : {90.f, -90.f}) {
        auto frame = Render({DrawSprite{.texture = "red", .dest = tall, .rotation = degrees}});
        ASSERT_TRUE(frame);
        // The turned box spans x 10 to 89 and y 40 to 59. Unturned, the sprite would cover x 40 to
        // 59 and y 10 to 89, so these two points would be black and the next two red.
        EXPECT_TRUE(Near(PixelAt(frame.get(), 15, 50), {255, 0, 0, 255})) << degrees;
        EXPECT_TRUE(Near(PixelAt(frame.get(), 85, 50), {255, 0, 0, 255})) << degrees;
        EXPECT_EQ(PixelAt(frame.get(), 50, 15), kBlack) << degrees;
        EXPECT_EQ(PixelAt(frame.get(), 50, 85), kBlack) << degrees;
    }
}

TEST_F(RenderBackendTest, RotationDirectionIsCounterClockwise) {
    // Top half red, bottom half transparent: turned 90° counter-clockwise the red half
    // faces left.
    WritePng("top", 16, 16, [](int, int y) {
        return y < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 0, 0};
    });
    // A square target keeps its box when turned by 90 degrees, so only the content moves. Red
    // should fill x 30 to 49; a clockwise turn would put it at x 50 to 69 and fail both checks.
    auto frame = Render({DrawSprite{.texture = "top", .dest = {30, 30, 40, 40}, .rotation = 90}});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 35, 50), {255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(frame.get(), 65, 50), kBlack);
}

TEST_F(RenderBackendTest, RectsBlendAndLaterCommandsDrawOnTop) {
    WriteSolidPng("red", kRed);
    auto frame = Render({
        DrawRect{.rect = {0, 0, 50, 50}, .color = {1, 1, 1, 0.5f}},
        DrawSprite{.texture = "red", .dest = {60, 0, 40, 40}},
        DrawRect{.rect = {60, 0, 20, 20}, .color = {0, 0, 1, 1}},
    });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(PixelAt(frame.get(), 25, 25), {128, 128, 128, 255}));
    // This point is inside both the sprite and the later blue rectangle, so it shows the drawing
    // order. The next one is in the sprite alone.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 65, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 90, 30), {255, 0, 0, 255}));
}

TEST_F(RenderBackendTest, MissingOrDamagedPictureDrawsMagentaPlaceholder) {
    WriteFile("broken.png", "not a png at all");
    for (const char* texture : {"Nowhere/none", "broken", "../escape"}) {
        // With this tint a normal sprite would come out almost invisible. Exact magenta shows that
        // the placeholder ignores the tint.
        auto frame =
            Render({DrawSprite{.texture = texture, .dest = {10, 10, 20, 20}, .tint = {0, 0, 0, 0.1f}}});
        ASSERT_TRUE(frame);
        EXPECT_EQ(PixelAt(frame.get(), 20, 20), kMagenta) << texture;
        EXPECT_EQ(PixelAt(frame.get(), 40, 40), kBlack) << texture;
    }
    // One more frame with the same missing picture, so the count of 1 below covers repeated
    // frames.
    Render({DrawSprite{.texture = "Nowhere/none", .dest = {0, 0, 5, 5}}});
    EXPECT_EQ(LogLinesWith("Nowhere/none.png"), 1) << "logged once, not every frame";
    EXPECT_EQ(LogLinesWith("broken.png cannot be read"), 1);
}

TEST_F(RenderBackendTest, ScreenshotWritesTheLastFrameAsPng) {
    // This has to come before the first Render of the test, because it checks the state with no
    // frame to save.
    EXPECT_FALSE(backend->Screenshot((folder / "early.png").string()).ok()) << "nothing presented yet";
    WriteSolidPng("red", kRed);
    Render({DrawSprite{.texture = "red", .dest = {0, 0, 50, 100}}});
    const auto path = folder / "shot.png";
    auto status = backend->Screenshot(path.string());
    ASSERT_TRUE(status.ok()) << status.error();

    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    // IMG_Load chooses a pixel format to suit the file. Converting to RGBA32 fixes the byte order
    // to red, green, blue, alpha before pixels are read.
    SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(shot->w, kWidth);
    EXPECT_EQ(shot->h, kHeight);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 10, 50), {255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(shot.get(), 75, 50), kBlack);

    // The parent folders do not exist, so the write must fail, and the error must name the file.
    auto unwritable = backend->Screenshot((folder / "no" / "such" / "dir.png").string());
    ASSERT_FALSE(unwritable.ok());
    EXPECT_NE(unwritable.error().find("dir.png"), std::string::npos);
}

// SDL video drivers that give a real window with no display server: "dummy" has no GPU
// driver, so the window must fall back to the software renderer; "offscreen" renders with
// OpenGL through Mesa. Mesa leaks at unload, after which LeakSanitizer cannot name it to
// suppress it, so sanitizer builds use the dummy driver only.
#if defined(__SANITIZE_ADDRESS__)  // gcc
#define UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang
#define UNDER_ASAN 1
#endif
#endif
#if defined(UNDER_ASAN)
constexpr const char* kWindowVideoDrivers[] = {"dummy"};
#else
constexpr const char* kWindowVideoDrivers[] = {"dummy", "offscreen"};
#endif

TEST(WindowedRenderBackend, ScreenshotReadsBackTheLastFrame) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pemmora_window_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Copying each name into a std::string makes the comparison with "dummy" below compare text,
    // not pointers.
    for (const std::string videoDriver : kWindowVideoDrivers) {
        // SDL reads this variable when its video system starts, so it must be set before the
        // window is created.
        setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        auto created =
            SdlRenderBackend::CreateWindowed(AssetLocator{}, {.width = 120, .height = 200, .vsync = false});
        // GTEST_SKIP returns from the whole test, not just this pass of the loop.
        if (!created.ok()) GTEST_SKIP() << videoDriver << ": " << created.error();
        SdlRenderBackend& window = *created.value();
        ASSERT_NE(window.Window(), nullptr);
        EXPECT_EQ(window.Width(), 120);
        EXPECT_EQ(window.Height(), 200);
        EXPECT_EQ(window.PixelsPerWindowUnit(), Vec2(1, 1));
        if (videoDriver == "dummy") {
            EXPECT_TRUE(window.IsSoftware());
        }

        RenderList list{.clearColor = {0, 0, 0, 1},
                        .commands = {DrawRect{.rect = {10, 20, 50, 60}, .color = {1, 0, 0, 1}}}};
        // The same list is presented twice, so whichever of the two frames the screenshot reads,
        // the picture is the same.
        window.Present(list);
        window.Present(list);
        const auto path = folder / "window.png";
        auto status = window.Screenshot(path.string());
        ASSERT_TRUE(status.ok()) << status.error();
        SurfacePtr loaded(IMG_Load(path.c_str()));
        ASSERT_TRUE(loaded) << IMG_GetError();
        SurfacePtr shot(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        EXPECT_EQ(shot->w, 120);
        // The rectangle fills x 10 to 59 and y 20 to 79. An upside-down readback would move it to
        // y 120 to 179 and leave this point black.
        EXPECT_TRUE(Near(PixelAt(shot.get(), 30, 50), {255, 0, 0, 255})) << videoDriver;
        EXPECT_EQ(PixelAt(shot.get(), 5, 50), kBlack) << videoDriver;
        EXPECT_EQ(PixelAt(shot.get(), 30, 85), kBlack) << videoDriver;
    }
    std::filesystem::remove_all(folder);
}

// On a machine without a display, SDL would pick a driver that shows nothing.
TEST(WindowedRenderBackend, WithoutADisplayTheWindowIsRefusedNotHidden) {
    // The test above leaves SDL_VIDEODRIVER set, and a driver named there would bypass the choice
    // being tested. The two display variables are cleared to hide a running X11 or Wayland
    // session.
    for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
    auto created =
        SdlRenderBackend::CreateWindowed(AssetLocator{}, {.width = 120, .height = 200, .vsync = false});
    // A window may still open where SDL has another way to show it, and then the test does not
    // apply. Success on offscreen or dummy is the failure looked for, since nobody could see that
    // window.
    if (created.ok()) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver != "offscreen" && driver != "dummy")
            GTEST_SKIP() << "a display without X11 or Wayland: " << driver;
        FAIL() << "a window on SDL's " << driver << " driver, which shows nothing";
    }
    EXPECT_NE(created.error().find("no display for a window"), std::string::npos) << created.error();
}

TEST(RenderBackendCreation, OffscreenRejectsAnEmptyFrame) {
    // One zero side is enough to be refused, even though the height is valid.
    auto created = SdlRenderBackend::CreateOffscreen(AssetLocator{}, 0, 10);
    ASSERT_FALSE(created.ok());
    EXPECT_NE(created.error().find("positive"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
