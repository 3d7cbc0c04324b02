/*
 * Zooms and moves the camera each frame so that the board with its plate fits the free band
 * between the strip above and the bar below, then sizes the background to the resulting view.
 * Create builds the background and the plate as children of one object, and LateUpdate works on
 * both from then on. The camera and plate stay untouched while no level with positive columns and
 * rows is loaded. The background is handled last because it depends on the camera size and
 * position set just before.
 */
#include "meta/play/board_view.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "engine/engine.h"

namespace meta {

using namespace engine;

namespace {

constexpr int kLevelsPerBackground = 20, kBackgrounds = 5;
constexpr int kBackgroundOrder = -1000, kPlateOrder = -500;  // behind the tiles

// The board's cells and frame, world units, and their centre.
struct BoardArea {
    Vec2 size, centre;
};

// The frame's border counts on both sides, so each dimension grows by 2 * 0.3 = 0.6 world units
// over the cells.
BoardArea AreaOf(const board::LevelLoader& level) {
    const float cell = board::Board::kNodeSize;
    const Vec2 size{level.column * cell + 2 * BoardView::kFrame, level.row * cell + 2 * BoardView::kFrame};
    return {size, {0, -1.0f}};  // the grid is laid out around (0, -1)
}

}  // namespace

// Levels 1 to 20 give block 0 and level 21 gives block 1. From level 81 on the clamp holds block
// 4, so a picture past the last is not asked for.
std::string BoardView::BackgroundOf(int level) {
    const int block = std::clamp((level - 1) / kLevelsPerBackground, 0, kBackgrounds - 1);
    return "Backgrounds/play_" + std::to_string(block);
}

// `top` and `bottom` are left for the caller to set; without them the band reaches the screen's
// edges.
BoardView* BoardView::Create(Engine& engine, int level) {
    GameObject* object = engine.CreateObject("BoardView");
    auto* view = object->AddComponent<BoardView>();
    GameObject* picture = object->AddChild("Background");
    auto* sprite = picture->AddComponent<SpriteRenderer>(BackgroundOf(level));
    sprite->sortingOrder = kBackgroundOrder;
    view->background = sprite;
    GameObject* frame = object->AddChild("BoardPlate");
    auto* plate = frame->AddComponent<SpriteRenderer>("Backgrounds/board_plate");
    plate->sortingOrder = kPlateOrder;
    plate->enabled = false;  // until the board's size is known
    view->plate = plate;
    return view;
}

void BoardView::LateUpdate() {
    const board::LevelLoader* level = board::LevelLoader::instance.get();
    Camera& camera = engine().camera;
    const Vec2 screen = engine().ScreenSize();
    if (level && level->column > 0 && level->row > 0 && screen.x > 0 && screen.y > 0) {
        const float unit = engine().CanvasScale();  // pixels a reference unit
        // Screen y grows downwards here: the strip's lower edge is y + h, while the bar's upper
        // edge is plain y.
        float bandTop = 0, bandBottom = screen.y;
        if (GameObject* strip = top.get()) {
            const RectF r = engine().ScreenRect(*strip);
            bandTop = r.y + r.h;
        }
        if (GameObject* bar = bottom.get()) bandBottom = engine().ScreenRect(*bar).y;
        bandTop += kBandMargin * unit;
        bandBottom -= kBandMargin * unit;
        const float bandWidth = screen.x - 2 * kSideMargin * unit;
        const BoardArea area = AreaOf(*level);
        const Vec2 framed = area.size + Vec2{2 * kPlateMargin, 2 * kPlateMargin};  // the plate's
        // An orthographic size is half the view's height, hence the factor 2 here and in the
        // reverse conversion below.
        const float designed = screen.y / (2 * board::kPlayCameraSize);
        // The tightest of the three limits wins. If the designed scale is 100 pixels a unit, the
        // width allows 90 and the height 80, the result is 80, and a 1280 pixel screen gets an
        // orthographic size of 8. The inner maximum covers strips that leave no band, and the
        // outer one keeps the divisions by ppu away from zero.
        const float ppu = std::max(
            1.f, std::min({designed, bandWidth / framed.x, std::max(1.f, bandBottom - bandTop) / framed.y}));
        camera.orthographicSize = screen.y / (2 * ppu);
        if (SpriteRenderer* frame = plate.get()) {
            frame->enabled = true;
            frame->size = framed;
            frame->gameObject->SetPosition({area.centre.x, area.centre.y, 0});
        }
        // The board's centre at the band's middle.
        camera.position = {area.centre.x, area.centre.y + ((bandTop + bandBottom) / 2 - screen.y / 2) / ppu};
    }
    // The background covers the view, keeping its picture's shape.
    if (SpriteRenderer* sprite = background.get()) {
        const float viewHeight = 2 * camera.orthographicSize,
                    viewWidth = viewHeight * screen.x / std::max(1.f, screen.y);
        const float aspect = pictureSize.x / pictureSize.y;
        // The longer side relative to the picture decides. A view 9 wide and 12 high has ratio
        // 0.75, above the picture's 0.5625, so the width is matched and the height becomes 16,
        // overlapping the view above and below.
        sprite->size = viewWidth / viewHeight > aspect ? Vec2{viewWidth, viewWidth / aspect}
                                                       : Vec2{viewHeight * aspect, viewHeight};
        sprite->gameObject->SetPosition({camera.position.x, camera.position.y, 0});
    }
}

}  // namespace meta
