/*
 * Tests write pictures into the fixture's folder, pass draw commands to Render and check the
 * returned surface with PixelAt and Near. SetUp makes the folder first, then the backend whose
 * asset locator points at it; TearDown drops the backend before deleting the folder. Render
 * presents one command list and captures the result, so the surface shows just those commands over
 * an opaque black background.
 */
#pragma once
// Offscreen frames for the SDL backend tests: a temporary asset folder with small
// pictures, a software-rendered frame and pixel read-back.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/sdl/sdl_render_backend.h"

namespace engine::testing {

// Plain ints print as numbers rather than characters, and their differences can be negative, which
// Near needs.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// gtest finds this operator through the argument's namespace and uses it to print colours when a
// comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// True when each channel is within `tolerance` of the expected one (filtering, rounding).
inline bool Near(Rgba actual, Rgba expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
}

inline Rgba PixelAt(SDL_Surface* rgba32, int x, int y) {
    // Rows are `pitch` bytes apart, which can be more than four times the width. Nothing checks x
    // and y, so they must lie inside the surface.
    const auto* row = static_cast<const Uint8*>(rgba32->pixels) + y * rgba32->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class OffscreenFrame : public ::testing::Test {
  protected:
    static constexpr int kWidth = 100, kHeight = 100;
    static constexpr Color kBackground = {0, 0, 0, 1};

    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("pemmora_sdl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        auto created = SdlRenderBackend::CreateOffscreen(AssetLocator({folder}), kWidth, kHeight);
        // A fatal failure in SetUp makes gtest skip the test body, so tests can use `backend`
        // without a null check.
        ASSERT_TRUE(created.ok()) << created.error();
        backend = std::move(created.value());
    }
    void TearDown() override {
        backend.reset();
        std::filesystem::remove_all(folder);
    }

    // Writes `name`.png of w × h whose pixel (x, y) is colourOf(x, y).
    void WritePng(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& colourOf) {
        // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which the
        // writes to p[0] to p[3] depend on.
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(picture);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SDL_Color c = colourOf(x, y);
                auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        // `name` may include a folder, as in "Pieces/red", and saving does not create it.
        std::filesystem::create_directories((folder / name).parent_path());
        ASSERT_EQ(IMG_SavePNG(picture.get(), (folder / (name + ".png")).c_str()), 0) << IMG_GetError();
    }
    void WriteSolidPng(const std::string& name, SDL_Color colour) {
        WritePng(name, 8, 8, [colour](int, int) { return colour; });
    }
    // Unlike WritePng, this adds no extension and creates no folder.
    void WriteFile(const std::string& relative, const std::string& bytes) {
        std::ofstream(folder / relative, std::ios::binary) << bytes;
    }

    // Presents one frame over the background and returns it.
    SurfacePtr Render(std::vector<DrawCommand> commands) {
        RenderList list;
        list.clearColor = kBackground;
        list.commands = std::move(commands);
        backend->Present(list);
        auto frame = backend->CaptureFrame();
        EXPECT_TRUE(frame.ok()) << frame.error();
        // A failed capture is recorded as a failure and gives null, so check the result before
        // reading pixels.
        return frame.ok() ? std::move(frame.value()) : nullptr;
    }

    std::filesystem::path folder;
    std::unique_ptr<SdlRenderBackend> backend;
};

// Pixels of `frame` inside `area` that differ from the background.
inline int CountDrawn(SDL_Surface* frame, SDL_Rect area, Rgba background = {0, 0, 0, 255}) {
    // The tolerance here is 8, not Near's default 3: against black, a red of 8 still counts as
    // background and 9 counts as drawn.
    int count = 0;
    // Clipping to the frame keeps PixelAt in bounds: an area with x = -5 and w = 20 is scanned
    // from 0 to 14, and one wholly outside gives 0.
    for (int y = std::max(0, area.y); y < std::min(frame->h, area.y + area.h); ++y)
        for (int x = std::max(0, area.x); x < std::min(frame->w, area.x + area.w); ++x)
            if (!Near(PixelAt(frame, x, y), background, 8)) ++count;
    return count;
}

}  // namespace engine::testing
