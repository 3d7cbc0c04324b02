/*
 * Registers the templates that the board's objects are built from, and the play scene itself.
 * RegisterPlayScene registers the templates at once, but the scene only as a function that sets up
 * camera, canvas and board when it is called. Picture templates are keyed by the path of their
 * sprite, and each holds a function that fits out a root object with its components. The same path
 * therefore both finds the template and names the picture it shows.
 */
#include "board/play_scene.h"

#include "board/board.h"
#include "board/configure.h"
#include "board/effect_visuals.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/tile.h"
#include "board/layers/waffle.h"
#include "board/node.h"
#include "board/play_rules.h"
#include "engine/engine.h"

namespace board {
namespace {

using engine::Engine;
using engine::GameObject;
using engine::SpriteRenderer;

// Drawing order of the board's layers.
constexpr int kTileOrder = -20, kBorderOrder = -19, kWaffleOrder = -10, kItemOrder = 0, kCageOrder = 10;
constexpr engine::Color kPlayBackground{0.16f, 0.12f, 0.28f, 1};
constexpr float kPieceHitSize = 0.9f;  // the square a finger must touch, world units

void Sprite(GameObject& root, engine::SharedPath path, int order) {
    root.AddComponent<SpriteRenderer>(path)->sortingOrder = order;
}

// The sprite goes on before the behaviour, so the behaviour can find it on its object. Only
// picture and order are set here; the type of a tile, waffle or cage is left alone.
template <typename Behaviour>
void Register(Engine& engine, const std::string& path, int order) {
    engine.resources.RegisterTemplate(path, [path = engine::SharedPath(path), order](GameObject& root) {
        Sprite(root, path, order);
        root.AddComponent<Behaviour>();
    });
}

void RegisterPicture(Engine& engine, const std::string& path, int order) {
    engine.resources.RegisterTemplate(
        path, [path = engine::SharedPath(path), order](GameObject& root) { Sprite(root, path, order); });
}

// A border's name joins the side, the shape of its first end and the shape of its second, as in
// "top_" + "left_bevel_" + "right_corner". Three shapes at each end give 9 pictures per side and
// 36 in all.
void RegisterBorders(Engine& engine) {
    struct Side {
        std::string folder, first, bevel1, straight1, corner1, bevel2, straight2, corner2;
    };
    const Side sides[] = {
        {Configure::TileBorderTop(), "top_", "left_bevel_", "top_", "left_corner_", "right_bevel", "top", "right_corner"},
        {Configure::TileBorderBottom(), "bottom_", "left_bevel_", "bottom_", "left_corner_", "right_bevel", "bottom",
         "right_corner"},
        {Configure::TileBorderLeft(), "left_", "top_bevel_", "left_", "top_corner_", "bottom_bevel", "left",
         "bottom_corner"},
        {Configure::TileBorderRight(), "right_", "top_bevel_", "right_", "top_corner_", "bottom_bevel", "right",
         "bottom_corner"},
    };
    for (const Side& side : sides)
        for (const auto& second : {side.bevel1, side.straight1, side.corner1})
            for (const auto& third : {side.bevel2, side.straight2, side.corner2})
                RegisterPicture(engine, side.folder + side.first + second + third, kBorderOrder);
}

void BuildPlayScene(Engine& engine) {
    engine.camera.position = {0, 0};
    engine.camera.orthographicSize = kPlayCameraSize;
    engine.camera.background = kPlayBackground;
    engine.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    GameObject* board = engine.CreateObject("Board");
    // The Board has to come before the rules, since Obstacles looks it up on this object.
    board->AddComponent<Board>();
    AddPlayRules(*board);
}

}  // namespace

void RegisterBoardTemplates(Engine& engine) {
    // The cell template is registered first and marks the whole set as done, so a second call
    // changes nothing.
    if (engine.resources.FindTemplate(Configure::NodePrefab())) return;
    // A cell and its mask are places, not pictures: they draw nothing themselves; the masks
    // together are the area in which pieces show.
    engine.resources.RegisterTemplate(Configure::NodePrefab(), [](GameObject& root) { root.AddComponent<Node>(); });
    Register<Tile>(engine, Configure::LightTile(), kTileOrder);
    Register<Tile>(engine, Configure::DarkTile(), kTileOrder);
    Register<Tile>(engine, Configure::NoneTile(), kTileOrder);
    RegisterBorders(engine);
    // Covers the values 0 to 73, so kItemTypeCount must stay one above the last enumerator, or the
    // types beyond it get no template. Types without a path are skipped.
    for (int value = 0; value < kItemTypeCount; ++value) {
        const std::string& path = Configure::ItemPath(static_cast<ITEM_TYPE>(value));
        if (path.empty()) continue;
        engine.resources.RegisterTemplate(path, [path = engine::SharedPath(path)](GameObject& root) {
            Sprite(root, path, kItemOrder);
            // Seen only over the board's cells: falling in from above, dropping through a gap
            // or into a collecting box below.
            root.GetComponent<SpriteRenderer>()->maskInteraction =
                SpriteRenderer::MaskInteraction::VISIBLE_INSIDE_MASK;
            // The collider gives the piece a touch area of its own, independent of the size of its
            // picture.
            root.AddComponent<engine::BoxCollider2D>(engine::Vec2{kPieceHitSize, kPieceHitSize});
            root.AddComponent<Item>();
        });
    }
    // These are bare pictures without Item or collider, so they can be shown as icons but do not
    // act as pieces.
    for (const auto& icon : {Configure::GingerbreadGeneric(), Configure::RockCandyGeneric(),
                             Configure::ColumnRowBreaker(), Configure::GenericBombBreaker(),
                             Configure::GenericXBreaker(), Configure::StarGold()})
        RegisterPicture(engine, icon, kItemOrder);
    Register<Waffle>(engine, Configure::Waffle1(), kWaffleOrder);
    Register<Waffle>(engine, Configure::Waffle2(), kWaffleOrder);
    Register<Waffle>(engine, Configure::Waffle3(), kWaffleOrder);
    Register<Cage>(engine, Configure::Cage1(), kCageOrder);
    // Pieces are drawn only inside such masks, so a place without one hides a piece passing over
    // it.
    engine.resources.RegisterTemplate(Configure::Mask(), [](GameObject& root) {
        root.AddComponent<engine::SpriteMask>(engine::Vec2{Board::kNodeSize, Board::kNodeSize});
    });
    RegisterPicture(engine, Configure::CollectibleBox(), kWaffleOrder);
    RegisterEffectTemplates(engine);
}

// `decorate` may be empty. It is kept inside the scene function and runs after the scene is built,
// so it finds the board and its rules in place.
void RegisterPlayScene(Engine& engine, PlaySceneDecorator decorate) {
    RegisterBoardTemplates(engine);
    engine.DrawOverInterface(kFlightLayer);
    engine.RegisterScene(kPlayScene, [decorate = std::move(decorate)](Engine& scene) {
        BuildPlayScene(scene);
        if (decorate) decorate(scene);
    });
}

}  // namespace board
