/*
 * Checks font lookup and text drawing without stored reference images: text commands are rendered
 * to memory and the drawn pixels inside chosen rectangles are counted. Comparing a rectangle's
 * count with the whole frame's shows whether ink landed anywhere else. The caching tests instead
 * read the text renderer's own counters, where an unchanged rasterised count after a draw means
 * the label was reused. Most tests go through the fixture's frame, while the eviction test builds
 * its own small renderer so that it can choose the cache capacity.
 */
#include <gtest/gtest.h>

#include "engine/sdl/font_finder.h"
#include "engine/sdl/text_renderer.h"
#include "frame_fixture.h"

namespace engine::testing {
namespace {

using TextTest = OffscreenFrame;

constexpr SDL_Rect kWholeFrame{0, 0, 100, 100};

TEST(FontFinder, FindsAFontCoveringChinese) {
    auto font = FindCjkFont();
    ASSERT_TRUE(font.ok()) << font.error();
    EXPECT_TRUE(font->coversCjk) << font->path;
    EXPECT_TRUE(std::filesystem::is_regular_file(font->path));
}

TEST_F(TextTest, ChineseTextDrawsInsideItsBox) {
    for (const char* text : {"你好，世界", "彩钻"}) {
        const RectF box{5, 30, 90, 40};
        auto frame = Render({DrawText{.utf8 = text, .box = box, .pixelSize = 16}});
        ASSERT_TRUE(frame);
        // Equality with the whole-frame count further down proves containment, and the minimum of
        // 40 keeps a blank frame from passing as 0 == 0.
        const int inBox = CountDrawn(frame.get(), {5, 30, 90, 40});
        EXPECT_GT(inBox, 40) << text;
        EXPECT_EQ(CountDrawn(frame.get(), kWholeFrame), inBox) << text << ": pixels outside the box";
    }
}

TEST_F(TextTest, AlignmentPlacesTextInTheBox) {
    struct Case {
        TextAlign align;
        TextVAlign valign;
        SDL_Rect expectedQuadrant;
    };
    const RectF box{0, 0, 100, 100};
    // Two characters at size 14 are roughly 28 pixels wide, so they fit in one 50 pixel quadrant
    // with room to spare. A larger size could cross a midline and fail the equality below even
    // with correct alignment.
    for (const Case& c : {Case{TextAlign::LEFT, TextVAlign::TOP, {0, 0, 50, 50}},
                          Case{TextAlign::RIGHT, TextVAlign::TOP, {50, 0, 50, 50}},
                          Case{TextAlign::LEFT, TextVAlign::BOTTOM, {0, 50, 50, 50}},
                          Case{TextAlign::RIGHT, TextVAlign::BOTTOM, {50, 50, 50, 50}}}) {
        auto frame = Render(
            {DrawText{.utf8 = "彩钻", .box = box, .pixelSize = 14, .align = c.align, .valign = c.valign}});
        ASSERT_TRUE(frame);
        const int total = CountDrawn(frame.get(), kWholeFrame);
        EXPECT_GT(total, 20);
        EXPECT_EQ(CountDrawn(frame.get(), c.expectedQuadrant), total)
            << "align " << int(c.align) << " valign " << int(c.valign);
    }
}

TEST_F(TextTest, CentredTextIsCentred) {
    // No alignment is given, so this also pins the defaults: they must centre the text both ways.
    auto frame = Render({DrawText{.utf8 = "彩钻", .box = {0, 0, 100, 100}, .pixelSize = 20}});
    ASSERT_TRUE(frame);
    const int left = CountDrawn(frame.get(), {0, 0, 50, 100}),
              right = CountDrawn(frame.get(), {50, 0, 50, 100});
    const int top = CountDrawn(frame.get(), {0, 0, 100, 50}),
              bottom = CountDrawn(frame.get(), {0, 50, 100, 50});
    // Ink in all four halves means the text straddles both midlines. It does not demand exact
    // symmetry, which glyph shapes would break.
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_GT(top, 10);
    EXPECT_GT(bottom, 10);
}

TEST_F(TextTest, OutlineDrawsItsColourAroundTheGlyphs) {
    const DrawText plain{.utf8 = "Hi", .box = {0, 0, 100, 100}, .pixelSize = 30, .color = {1, 1, 1, 1}};
    DrawText outlined = plain;
    outlined.outline = {1, 0, 0, 1};
    auto plainFrame = Render({plain});
    auto outlinedFrame = Render({outlined});
    ASSERT_TRUE(plainFrame && outlinedFrame);
    int red = 0;
    // Only the outline can count as red: the white fill has full green and blue, far beyond the
    // tolerance of 30.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Near(PixelAt(outlinedFrame.get(), x, y), {255, 0, 0, 255}, 30)) ++red;
    EXPECT_GT(red, 30);
    EXPECT_GT(CountDrawn(outlinedFrame.get(), kWholeFrame), CountDrawn(plainFrame.get(), kWholeFrame));
}

TEST_F(TextTest, BoldCoversMorePixels) {
    const DrawText regular{.utf8 = "Pemmora", .box = {0, 0, 100, 100}, .pixelSize = 16};
    DrawText bold = regular;
    bold.bold = true;
    auto regularFrame = Render({regular});
    auto boldFrame = Render({bold});
    ASSERT_TRUE(regularFrame && boldFrame);
    EXPECT_GT(CountDrawn(boldFrame.get(), kWholeFrame), CountDrawn(regularFrame.get(), kWholeFrame));
}

TEST_F(TextTest, EmptyOrInvisibleTextDrawsNothing) {
    // Both commands share one frame, so a total of zero clears the empty string and the zero-alpha
    // colour together.
    auto frame = Render({DrawText{.utf8 = "", .box = {0, 0, 100, 100}},
                         DrawText{.utf8 = "彩钻", .box = {0, 0, 100, 100}, .color = {1, 1, 1, 0}}});
    ASSERT_TRUE(frame);
    EXPECT_EQ(CountDrawn(frame.get(), kWholeFrame), 0);
}

TEST_F(TextTest, ClipCutsText) {
    // Five characters at size 18 span about 90 of the 100 pixels when centred, so without the clip
    // they would cross x = 50. The left-half count shows that the clip trims the text and does not
    // drop it.
    auto frame = Render({DrawText{
        .utf8 = "你好，世界", .box = {0, 0, 100, 100}, .pixelSize = 18, .clip = RectF{0, 0, 50, 100}}});
    ASSERT_TRUE(frame);
    EXPECT_GT(CountDrawn(frame.get(), {0, 0, 50, 100}), 10);
    EXPECT_EQ(CountDrawn(frame.get(), {50, 0, 50, 100}), 0);
}

TEST_F(TextTest, RepeatedLabelsAreRasterisedOnce) {
    const DrawText label{.utf8 = "得分 120", .box = {0, 0, 100, 40}, .pixelSize = 16};
    DrawText faded = label;
    faded.color.a = 0.4f;  // alpha is applied at draw time, not baked
    // Six draws over three frames must share one rasterised label. The red one below then raises
    // the same running count to 2, because a change of RGB does need a new label.
    for (int frame = 0; frame < 3; ++frame) Render({label, faded});
    EXPECT_EQ(backend->Text().RasterisedLabels(), 1);

    DrawText recoloured = label;
    recoloured.color = {1, 0, 0, 1};
    Render({recoloured});
    EXPECT_EQ(backend->Text().RasterisedLabels(), 2);
}

TEST(TextRendererCache, EvictsTheLeastRecentlyUsedLabel) {
    // The software renderer draws into this surface without owning it, so the surface is declared
    // first and is destroyed last.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    TextRenderer text(renderer.get(), 2);
    auto draw = [&](const char* utf8) { text.Draw(DrawText{.utf8 = utf8, .box = {0, 0, 64, 64}}); };
    draw("a");
    draw("b");
    draw("a");  // "b" is now the oldest
    draw("c");  // evicts "b"
    EXPECT_EQ(text.CachedLabels(), 2u);
    EXPECT_EQ(text.RasterisedLabels(), 3);
    // "a" has to be asked for before "b". The cache holds "a" and "c" here with "a" the older, so
    // drawing "b" first would evict "a" and spoil this check.
    draw("a");
    EXPECT_EQ(text.RasterisedLabels(), 3) << "a was kept";
    draw("b");
    EXPECT_EQ(text.RasterisedLabels(), 4) << "b was evicted";
}

}  // namespace
}  // namespace engine::testing
