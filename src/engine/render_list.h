#pragma once
// What the engine hands a render backend each frame: draw commands in back-to-front
// order, in screen pixels (origin top-left, y down).
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };
enum class TextVAlign { TOP, MIDDLE, BOTTOM };

struct DrawSprite {
    std::string texture;              // resource path of the picture ("Prefabs/Cookies/blue")
    RectF dest;                       // unrotated destination rectangle
    float rotation = 0;               // degrees, counter-clockwise on screen, about the centre
    Color tint = Color::White();      // multiplies the picture; alpha fades it
    RectF uv{0, 0, 1, 1};             // part of the picture to draw (fill amount, frames)
    std::optional<RectF> clip;        // scissor rectangle (scroll views)
};

struct DrawText {
    std::string utf8;
    RectF box;                        // layout box; text is aligned within it and may overflow
    float pixelSize = 24;             // font size in screen pixels
    Color color = Color::White();
    TextAlign align = TextAlign::CENTER;
    TextVAlign valign = TextVAlign::MIDDLE;
    bool bold = false;
    Color outline = Color::Clear();   // drawn around the glyphs when alpha > 0
    std::optional<RectF> clip;
};

struct DrawRect {
    RectF rect;
    Color color;
    std::optional<RectF> clip;
};

using DrawCommand = std::variant<DrawSprite, DrawText, DrawRect>;

struct RenderList {
    Color clearColor = {0.1f, 0.1f, 0.15f, 1};
    std::vector<DrawCommand> commands;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Present(const RenderList& list) = 0;
    // Writes the last presented frame as a PNG file.
    virtual Status Screenshot(const std::string& pngPath) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Logic-only backend: draws nothing; keeps the last list so tests can look at it.
class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : width(width), height(height) {}
    void Present(const RenderList& list) override { last = list; }
    Status Screenshot(const std::string&) override { return Fail("the logic-only backend has no pixels"); }
    int Width() const override { return width; }
    int Height() const override { return height; }
    const RenderList& LastFrame() const { return last; }
    // As a window being resized: the next frames lay out for the new size.
    void Resize(int newWidth, int newHeight) { width = newWidth, height = newHeight; }

  private:
    int width, height;
    RenderList last;
};

}  // namespace engine
