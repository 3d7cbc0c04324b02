#pragma once
// Draws the engine's render lists with SDL2: either in a window (accelerated renderer,
// software if no accelerated driver) or offscreen into a surface with the software
// renderer, which needs no display at all (headless screenshots, tests, benchmarks).
#include <memory>
#include <string>

#include "engine/asset_locator.h"
#include "engine/render_list.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/text_renderer.h"
#include "engine/sdl/texture_cache.h"

namespace engine {

struct WindowOptions {
    int width = 720;  // window size in screen units (portrait), shrunk to fit the display
    int height = 1280;
    bool resizable = true;
    bool vsync = true;  // off for fast modes
    std::string title = "Pemmora";
};

// The window size to open: the one asked for, or scaled down with its shape kept until it
// fits in `usable` (the display less its panels) with a little room to spare.
struct WindowSize {
    int width, height;
};
WindowSize FitWindow(WindowSize asked, WindowSize usable);

class SdlRenderBackend final : public RenderBackend {
  public:
    static Result<std::unique_ptr<SdlRenderBackend>> CreateWindowed(AssetLocator assets,
                                                                    const WindowOptions& options);
    static Result<std::unique_ptr<SdlRenderBackend>> CreateOffscreen(AssetLocator assets, int width,
                                                                     int height);
    ~SdlRenderBackend() override;

    void Present(const RenderList& list) override;
    Status Screenshot(const std::string& pngPath) override;
    // Renderer pixels (on high-DPI screens larger than the window size).
    int Width() const override;
    int Height() const override;

    // A copy of the last presented frame in RGBA32.
    Result<SurfacePtr> CaptureFrame();
    // Renderer pixels per window unit, to turn pointer positions into screen pixels.
    Vec2 PixelsPerWindowUnit() const;
    SDL_Window* Window() const { return window.get(); }  // null offscreen
    bool IsSoftware() const { return software; }
    TextRenderer& Text() { return *text; }

  private:
    SdlRenderBackend(std::unique_ptr<SdlSubsystem> video, WindowPtr window, SurfacePtr target,
                     RendererPtr renderer, AssetLocator assets);

    void Draw(const RenderList& list);
    void DrawSpriteCommand(const DrawSprite& sprite);
    void DrawRectCommand(const DrawRect& rect);
    void SetClip(const std::optional<RectF>& clip);

    std::unique_ptr<SdlSubsystem> video;  // null offscreen: no video driver is needed
    WindowPtr window;
    SurfacePtr target;  // the offscreen frame
    RendererPtr renderer;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextRenderer> text;
    bool software = false;
    bool presented = false;
    RenderList lastFrame;  // windowed: redrawn to read back for screenshots
};

}  // namespace engine
