/*
 * Shows how many of each booster the player owns, in a popup opened from the map. RegisterTemplate
 * stores a builder that lays out the icons and count labels and ties each label to a Package
 * field. Start then writes the counts from the game data into those labels, so the fields have to
 * be set before it runs.
 */
#include "meta/map/package.h"

#include <string>

#include "board/game_data.h"
#include "engine/components.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/map_scene.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::GameData;

namespace {

// A booster's icon with its count under it.
#define PEMMORA_OWNED(id, icon, x, y)                                                                      \
    {.kind = Kind::Image, .name = id "Icon", .content = icon, .at = {x, y}, .size = {112, 112}}, {         \
        .kind = Kind::Label, .name = id, .parent = id "Icon", .anchor = Anchor::Bottom, .size = {120, 44}, \
        .margin = -40, .fontSize = 34, .skin = Skin::Frame                                                 \
    }

// clang-format off
constexpr Widget kPackageLayout[] = {
    {.kind = Kind::Label, .name = "InGame", .content = "In the level", .at = {0, 292}, .size = {520, 46},
     .fontSize = 30, .skin = Skin::Frame},
    PEMMORA_OWNED("SingleBreaker", "UI/Boosters/single_breaker", -225, 200),
    PEMMORA_OWNED("RowBreaker", "UI/Boosters/row_breaker", -75, 200),
    PEMMORA_OWNED("ColBreaker", "UI/Boosters/column_breaker", 75, 200),
    PEMMORA_OWNED("RainbowBreaker", "UI/Boosters/rainbow_breaker", 225, 200),
    PEMMORA_OWNED("OvenBreaker", "UI/Boosters/oven_breaker", 0, 36),
    {.kind = Kind::Label, .name = "AtStart", .content = "Before the level", .at = {0, -100}, .size = {520, 46},
     .fontSize = 30, .skin = Skin::Frame},
    PEMMORA_OWNED("BeginFiveMoves", "UI/Boosters/begin_five_moves", -150, -205),
    PEMMORA_OWNED("BeginRainbow", "UI/Boosters/begin_rainbow", 0, -205),
    PEMMORA_OWNED("BeginBombBreaker", "UI/Boosters/begin_bomb_breaker", 150, -205),
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on
#undef PEMMORA_OWNED

}  // namespace

// Reads the counts once, when the popup starts; nothing here refreshes them while it stays open.
// Without game data the labels keep what the layout gave them.
void Package::Start() {
    const GameData* data = GameData::instance.get();
    if (!data) return;
    // Pairs each label with its count, so a new booster needs a row here as well as a widget and a
    // field assignment in RegisterTemplate.
    const std::pair<Ref<Text>*, int> counts[] = {
        {&singleBreaker, data->singleBreaker}, {&rowBreaker, data->rowBreaker},
        {&colBreaker, data->columnBreaker},    {&rainbowBreaker, data->rainbowBreaker},
        {&ovenBreaker, data->ovenBreaker},     {&beginFiveMoves, data->beginFiveMoves},
        {&beginRainbow, data->beginRainbow},   {&beginBombBreaker, data->beginBombBreaker},
    };
    // A label that was not found is skipped and the rest are still filled. A count of 3 shows as
    // "x3", and 0 as "x0".
    for (const auto& [label, count] : counts)
        if (Text* text = label->get()) text->text = "x" + std::to_string(count);
}

void Package::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

}  // namespace meta

namespace meta {

// Registered under kPackagePopup, the same path that the map's packagePopup opener is given; the
// two must agree for the button to open this popup.
void Package::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kPackagePopup, {.title = "My Boosters"}, [](PopupBuilder& popup) {
        auto* package = popup.root.AddComponent<Package>();
        // PEMMORA_OWNED gives the label the bare id and the picture the id with "Icon" added, so
        // the lookups below by bare id find the count labels.
        const Layout layout = popup.Add(kPackageLayout);
        package->singleBreaker = layout.Get<Text>("SingleBreaker");
        package->rowBreaker = layout.Get<Text>("RowBreaker");
        package->colBreaker = layout.Get<Text>("ColBreaker");
        package->rainbowBreaker = layout.Get<Text>("RainbowBreaker");
        package->ovenBreaker = layout.Get<Text>("OvenBreaker");
        package->beginFiveMoves = layout.Get<Text>("BeginFiveMoves");
        package->beginRainbow = layout.Get<Text>("BeginRainbow");
        package->beginBombBreaker = layout.Get<Text>("BeginBombBreaker");
    });
}

}  // namespace meta
