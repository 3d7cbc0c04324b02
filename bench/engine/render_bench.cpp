// One frame of 1,000 sprites (a few distinct 64 × 64 pictures, some turned, tinted and
// clipped, as on a busy board) through the software renderer offscreen at 720 × 1280.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/sdl/sdl_render_backend.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280, kSprites = 1000, kPictures = 6, kPictureSize = 64;

// A folder of small pictures, removed when the benchmark ends.
class PictureFolder {
  public:
    PictureFolder()
        : path(std::filesystem::temp_directory_path() /
               ("pemmora_render_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path / "Pieces");
        for (int i = 0; i < kPictures; ++i) Write("Pieces/p" + std::to_string(i), i);
    }
    ~PictureFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;

  private:
    // A disc of one colour on a transparent square, so blending does real work.
    void Write(const std::string& name, int hue) const {
        engine::SurfacePtr picture(
            SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize, 32, SDL_PIXELFORMAT_RGBA32));
        const float r = kPictureSize / 2.f;
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x) {
                auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                const bool inside = dx * dx + dy * dy < r * r;
                p[0] = static_cast<Uint8>(40 * hue), p[1] = static_cast<Uint8>(255 - 40 * hue), p[2] = 128;
                p[3] = inside ? 255 : 0;
            }
        IMG_SavePNG(picture.get(), (path / (name + ".png")).c_str());
    }
};

engine::RenderList BusyFrame() {
    engine::RenderList list;
    for (int i = 0; i < kSprites; ++i) {
        const float x = static_cast<float>((i * 37) % (kWidth - 80));
        const float y = static_cast<float>((i * 91) % (kHeight - 80));
        engine::DrawSprite sprite{.texture = "Pieces/p" + std::to_string(i % kPictures),
                                  .dest = {x, y, 72, 72}};
        if (i % 10 == 0) sprite.rotation = static_cast<float>(i % 360);
        if (i % 4 == 0) sprite.tint = {1, 0.8f, 0.8f, 0.7f};
        if (i % 25 == 0) sprite.clip = engine::RectF{0, 200, kWidth, 800};
        list.commands.push_back(std::move(sprite));
    }
    return list;
}

void BM_SoftwareFrameOf1000Sprites(benchmark::State& state) {
    PictureFolder pictures;
    auto backend =
        engine::SdlRenderBackend::CreateOffscreen(engine::AssetLocator({pictures.path}), kWidth, kHeight);
    if (!backend) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    const engine::RenderList frame = BusyFrame();
    (*backend)->Present(frame);  // loads the pictures outside the timed loop
    for (auto _ : state) (*backend)->Present(frame);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SoftwareFrameOf1000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
