/*
 * Builds the scrolling level map and runs it while it is shown. BuildMapScene stacks the pictures,
 * adds a button per level, and fills the references that MapScene's methods work through. A place
 * on the map takes three forms: a height on the unscaled map, the content position CentreOn makes
 * of it, and the scroll view's offset that SetContentY writes. The conversions share canvasHeight
 * and mapScale, so FitToScreen has to run before them; Start and Update both call it first. The
 * click handlers open popups or start the scroll back to the current level.
 */
#include "meta/map/map_scene.h"

#include <algorithm>
#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/life.h"
#include "meta/map/ui_level.h"
#include "meta/map/ui_shop_popup_map.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/widgets.h"
#include "services/player_info.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

// Exactly one level number can be CURRENT. With openedLevel 5, level 4 is OPENED, 5 is CURRENT and
// 6 is LOCKED.
MAP_LEVEL_STATUS StatusOf(int level, int openedLevel) {
    if (level == openedLevel) return MAP_LEVEL_STATUS::CURRENT;
    return level < openedLevel ? MAP_LEVEL_STATUS::OPENED : MAP_LEVEL_STATUS::LOCKED;
}

// Looks the controller up by object name, so the root that BuildMapScene creates must keep the
// name kMapController.
MapScene* MapScene::Find() {
    GameObject* object = engine::Find(kMapController);
    return object ? object->GetComponent<MapScene>() : nullptr;
}

void MapScene::Start() {
    if (auto* button = btnAdObj.get()) button->SetActive(pemmora::PlayerInfo::IsOpenAd);
    // Sets canvasHeight and mapScale, which CentreOn needs for the opening position below. Before
    // this call canvasHeight is 0, and a level would be placed at the screen's bottom edge instead
    // of its centre.
    FitToScreen();
    UpdateCoinAmountLabel();
    // An autoPopup outside 1 to maxLevel, including the 0 that OpenLevelPopup leaves behind, opens
    // nothing.
    const Configure* settings = Configure::instance.get();
    if (settings && settings->autoPopup >= 1 && settings->autoPopup <= settings->maxLevel)
        StartRoutine(OpenLevelPopup());

    // Without game data the map counts as having one opened level with no stars, so the label
    // reads "0/3". With 12 opened levels the total shown is 36, three per opened level.
    const GameData* data = GameData::instance.get();
    const int opened = data ? data->openedLevel : 1;
    int stars = 0;
    for (int level = 1; level <= opened; ++level) stars += data ? data->GetLevelStar(level) : 0;
    if (auto* label = starText.get()) label->text = std::to_string(stars) + "/" + std::to_string(opened * 3);

    // Centred on the current level, or on the one the player comes back from.
    const board::LevelLoader* loader = board::LevelLoader::instance.get();
    // The current level is the default. The loader's level replaces it only if it has a child in
    // the container: child 0 is a placeholder, so the level number is the index itself, and a size
    // of maxLevel + 1 admits the last level.
    Vec3 target = TargetPosition();
    const GameObject* container = levels.get();
    if (loader && loader->level > 0 && container &&
        loader->level < static_cast<int>(container->children().size()))
        target = container->children()[static_cast<std::size_t>(loader->level)]->localPosition;
    SetContentY(CentreOn(target.y));
}

// Refits each frame, so a changed window shape is picked up without an event, and then decides
// from the fresh sizes whether the back-to-level button shows. The scale is reset while the button
// is to show, and SetActive is called only when the state changes.
void MapScene::Update() {
    FitToScreen();
    GameObject* button = foundTarget.get();
    if (!button) return;
    const bool hidden = FoundTargetHidden(CentreOn(TargetPosition().y), ContentY());
    if (!hidden) button->localScale = Vec3::One();
    if (button->activeSelf() == hidden) button->SetActive(!hidden);
}

// Keeps the same point of the map at the screen's centre when the canvas changes. That point is
// worked out from the old height and scale, so it has to be read before contentHeight,
// canvasHeight or mapScale is overwritten.
void MapScene::FitToScreen() {
    ScrollView* view = scrollView.get();
    const Vec2 canvas = engine().ScreenSize() * (1 / engine().CanvasScale());
    // A canvas 900 units wide gives 900 / 720 = 1.25; one of 720 or less gives 1, so the map is
    // never shrunk.
    const float scale = std::max(1.f, canvas.x / kPictureWidth);
    if (!view || (canvas.y == canvasHeight && scale == mapScale)) return;
    // The map's height at the screen's centre, as the last frame laid it out (the view's
    // offset counts down from the content's top).
    const bool shown = canvasHeight > 0;
    // Dividing by the old scale turns the result into an unscaled height, the form CentreOn takes.
    // With contentHeight 13200, offset 11000, canvasHeight 1280 and scale 1, the centre is at
    // 13200 - 11000 - 640 = 1560.
    const float centre = (view->contentHeight - view->offset - canvasHeight * 0.5f) / mapScale;
    // contentHeight already includes the old scale, so only the ratio is applied: going from 1 to
    // 1.25 turns 13200 into 16500, and going back restores it. Multiplying by the new scale alone
    // would compound with every resize.
    view->contentHeight *= scale / mapScale;
    for (const Ref<GameObject>* group : {&pictures, &levels})
        if (GameObject* object = group->get()) object->localScale = {scale, scale, 1};
    canvasHeight = canvas.y;
    mapScale = scale;
    // On the first fit there is no earlier view to keep, and Start chooses the position itself.
    if (shown) SetContentY(CentreOn(centre));
}

// Tests whether the current level stands clear of the screen's edges. For a level at height 3000
// with canvasHeight 1280 and scale 1, centre is 640 - 3000 = -2360, and the button hides for y
// between -2800 and -1970. At those ends the level stands 200 units above the screen's bottom and
// 250 below its top.
bool MapScene::FoundTargetHidden(float centre, float y) const {
    const float half = canvasHeight * 0.5f;
    return centre - half + kBandBelow < y && y < centre + half - kBandAbove;
}

// Searches by button status rather than by openedLevel, and returns the unscaled position, since
// the scale sits on the container and not on its children. The placeholder child has no UILevel
// and is passed over.
Vec3 MapScene::TargetPosition() const {
    if (const GameObject* container = levels.get())
        for (const auto& child : container->children())
            if (const auto* button = child->GetComponent<UILevel>();
                button && button->status == MAP_LEVEL_STATUS::CURRENT)
                return child->localPosition;
    return Vec3::Zero();
}

// The offset grows downwards from the content's top and equals MaxOffset at the bottom.
// Subtracting MaxOffset therefore gives 0 at the bottom and negative values further up;
// SetContentY does the reverse.
float MapScene::ContentY() const {
    const ScrollView* view = scrollView.get();
    return view ? view->offset - view->MaxOffset() : 0;
}

void MapScene::SetContentY(float y) {
    if (ScrollView* view = scrollView.get()) view->SetOffset(y + view->MaxOffset());
}

Routine MapScene::ScrollContent(Vec3 target) {
    // Low levels cannot be centred: level 1 at height 280 on a 1280-unit canvas gives 640 - 280 =
    // 360, which becomes 0, the map's bottom. The same happens when no level is current and the
    // height is 0.
    if (target.y > 0) target.y = 0;
    const float from = ContentY();
    const float step = Time::kFixedDeltaTime;
    for (float t = step;; t += step) {
        // Always interpolates from the starting position, so rounding does not build up from step
        // to step. The clamp keeps the last step, where t passes 1, from overshooting the target.
        SetContentY(Lerp(from, target.y, std::clamp(t, 0.f, 1.f)));
        co_await FixedStep();
        if (t > 1) break;
    }
    SetContentY(target.y);
}

Routine MapScene::OpenLevelPopup() {
    co_await WaitForSeconds(kAutoPopupDelay);
    Configure* settings = Configure::instance.get();
    board::LevelLoader* loader = board::LevelLoader::instance.get();
    // Both are fetched after the wait, not before it, and if either is gone the request in
    // autoPopup stays as it was.
    if (!settings || !loader) co_return;
    loader->level = settings->autoPopup;
    // Cleared before the level is loaded, so a request is used up even if loading fails and the
    // next visit to the map does not repeat it.
    settings->autoPopup = 0;
    if (!LoadChosenLevel(*loader)) co_return;
    if (auto* opener = levelPopup.get()) opener->OpenPopupIfClosed();
    co_await WaitForSeconds(kHelpDelay);
    ShowTutorialOnMap();
}

void MapScene::FoundTargetButtonClick() {
    ButtonClickAudio();
    // Ends a scroll still under way from an earlier click; otherwise two routines would write the
    // content position in turn.
    StopRoutine(scrolling);
    scrolling = StartRoutine(ScrollContent({0, CentreOn(TargetPosition().y), 0}));
}

void MapScene::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

void MapScene::UpdateCoinAmountLabel() {
    if (auto* label = coinText.get())
        label->text = std::to_string(GameData::instance ? GameData::instance->playerCoin : 0);
}

namespace {
// Opens the popup unless it, or a popup that stands in its way, is open.
void OpenUnlessOpen(const Ref<PopupOpener>& opener, const char* blocking = nullptr) {
    // A missing opener is ignored. `blocking` names a different popup whose being open also
    // prevents this one; null means there is none.
    PopupOpener* popup = opener.get();
    if (!popup || (blocking && IsPopupOpen(blocking))) return;
    popup->OpenPopupIfClosed();
}
}  // namespace

void MapScene::CoinButtonClick() {
    OpenUnlessOpen(shopPopup);
}
// The points screen of the reward economy.
void MapScene::AdButtonClick() {
    // This screen has no PopupOpener on the map, so the check for an open copy is made here by
    // name.
    if (!IsPopupOpen(kShopPopupMap)) OpenShopPopupMap(engine());
}
void MapScene::LifeButtonClick() {
    // Does nothing while the coin shop is open, so the two popups do not stack.
    OpenUnlessOpen(lifePopup, kShopPopup);
}
void MapScene::DailyRewardsButtonClick() {
    OpenUnlessOpen(dailyRewardsPopup);
}
void MapScene::LuckySpinButtonClick() {
    OpenUnlessOpen(luckySpinPopup);
}
void MapScene::PackageButtonClick() {
    OpenUnlessOpen(packagePopup);
}

}  // namespace meta

namespace meta {

namespace {

constexpr Color kSky{0.62f, 0.82f, 0.55f, 1};
// Levels stand about 125.8 units apart in height, so buttons 100 units high leave a gap between
// neighbours.
constexpr Vec2 kLevelButtonSize{100, 100};

// clang-format off
constexpr Widget kMapScreen[] = {
    {.kind = Kind::Image, .name = "Scroll View", .anchor = Anchor::Stretch, .color = Color::Clear()},
    {.name = "Content", .parent = "Scroll View"},
    {.name = "Pictures", .parent = "Content", .anchor = Anchor::Bottom},
    {.name = "Levels", .parent = "Content", .anchor = Anchor::Bottom},
    {.kind = Kind::Image, .name = UILevel::kMarker, .parent = "Content", .content = "UI/Map/person",
     .size = {60, 85}},

    {.kind = Kind::Image, .name = "TopBar", .content = "UI/Map/top_bar", .anchor = Anchor::StretchTop,
     .size = {0, 115}},
    {.name = Life::kObjectName, .parent = "TopBar", .anchor = Anchor::Left, .at = {0, 8}, .size = {196, 64},
     .margin = 22},
    {.kind = Kind::Image, .name = "LifePill", .parent = Life::kObjectName, .content = "UI/Map/counter",
     .anchor = Anchor::Right, .size = {164, 54}},
    {.kind = Kind::Label, .name = "TimerText", .parent = "LifePill", .at = {18, 0}, .size = {120, 46},
     .fontSize = 28},
    {.kind = Kind::IconButton, .name = "LifeButton", .parent = Life::kObjectName, .content = "UI/Icons/heart",
     .anchor = Anchor::Left, .size = {78, 78}, .margin = -8},
    {.kind = Kind::Label, .name = "LifeText", .parent = "LifeButton", .at = {0, 3}, .size = {70, 50},
     .fontSize = 32},
    {.name = "Stars", .parent = "TopBar", .at = {0, 8}, .size = {168, 64}},
    {.kind = Kind::Image, .name = "StarPill", .parent = "Stars", .content = "UI/Map/counter",
     .anchor = Anchor::Right, .size = {140, 54}},
    {.kind = Kind::Label, .name = "StarText", .parent = "StarPill", .at = {14, 0}, .size = {110, 46},
     .fontSize = 28},
    {.kind = Kind::Image, .name = "StarIcon", .parent = "Stars", .content = "UI/Map/star_gold",
     .anchor = Anchor::Left, .size = {62, 62}},
    {.name = "Coins", .parent = "TopBar", .anchor = Anchor::Right, .at = {0, 8}, .size = {196, 64},
     .margin = 22},
    {.kind = Kind::Image, .name = "CoinPill", .parent = "Coins", .content = "UI/Map/counter",
     .anchor = Anchor::Left, .size = {168, 54}, .margin = 14},
    {.kind = Kind::Label, .name = "CoinText", .parent = "CoinPill", .at = {-4, 0}, .size = {104, 46},
     .fontSize = 28},
    {.kind = Kind::Image, .name = "CoinIcon", .parent = "Coins", .content = "UI/Icons/coin",
     .anchor = Anchor::Left, .size = {62, 62}, .margin = -6},
    {.kind = Kind::IconButton, .name = "CoinButton", .parent = "Coins", .content = "UI/Icons/add",
     .anchor = Anchor::Right, .size = {50, 50}, .margin = -6},

    {.kind = Kind::IconButton, .name = "DailyRewardsButton", .content = "UI/Map/button_daily",
     .anchor = Anchor::TopLeft, .at = {0, -118}, .size = {100, 100}, .margin = 18},
    {.kind = Kind::Label, .name = "DailyCaption", .parent = "DailyRewardsButton", .content = "Daily",
     .anchor = Anchor::Bottom, .size = {124, 34}, .margin = -24, .fontSize = 26},
    {.kind = Kind::IconButton, .name = "LuckySpinButton", .content = "UI/Map/button_spin",
     .anchor = Anchor::TopLeft, .at = {0, -262}, .size = {100, 100}, .margin = 18},
    {.kind = Kind::Label, .name = "SpinCaption", .parent = "LuckySpinButton", .content = "Spin",
     .anchor = Anchor::Bottom, .size = {124, 34}, .margin = -24, .fontSize = 26},
    {.kind = Kind::IconButton, .name = "PackageButton", .content = "UI/Map/button_package",
     .anchor = Anchor::TopRight, .at = {0, -118}, .size = {100, 100}, .margin = 18},
    {.kind = Kind::Label, .name = "PackageCaption", .parent = "PackageButton", .content = "Boosters",
     .anchor = Anchor::Bottom, .size = {124, 34}, .margin = -24, .fontSize = 26},
    {.kind = Kind::IconButton, .name = "AdButton", .content = "UI/Map/button_points",
     .anchor = Anchor::TopRight, .at = {0, -262}, .size = {100, 100}, .margin = 18},
    {.kind = Kind::Label, .name = "AdCaption", .parent = "AdButton", .content = "Points",
     .anchor = Anchor::Bottom, .size = {124, 34}, .margin = -24, .fontSize = 26},
    {.kind = Kind::IconButton, .name = "FoundTargetButton", .content = "UI/Map/button_found",
     .anchor = Anchor::BottomRight, .at = {0, 24}, .size = {100, 100}, .margin = 18},
};

// One level button: its number on the background and the three stars under it.
constexpr Widget kLevelButton[] = {
    {.kind = Kind::Label, .name = "Number", .at = {0, 5}, .size = {90, 56}, .fontSize = 40},
    {.kind = Kind::Image, .name = "Star1", .content = "UI/Map/star_grey", .at = {-31, -44}, .size = {32, 32}},
    {.kind = Kind::Image, .name = "Star2", .content = "UI/Map/star_grey", .at = {0, -51}, .size = {34, 34}},
    {.kind = Kind::Image, .name = "Star3", .content = "UI/Map/star_grey", .at = {31, -44}, .size = {32, 32}},
};
// clang-format on

int Pictures(int maxLevel) {
    // Rounds up so that a partly filled picture is still drawn: 100 levels need (100 + 9) / 10 =
    // 10 pictures, 101 need 11. The minimum of 1 covers a maxLevel of 0.
    return std::max(1, (maxLevel + MapScene::kLevelsPerPicture - 1) / MapScene::kLevelsPerPicture);
}

// Appends the button as the next child of `levels`, so calls must come in level order, right after
// the placeholder, for child n to be level n. All the buttons share one popup opener.
void AddLevelButton(GameObject& levels, int level, PopupOpener& levelPopup) {
    GameObject* object = levels.AddChild("Level " + std::to_string(level));
    object->localPosition = MapScene::LevelPosition(level);
    object->size = kLevelButtonSize;
    auto* background = object->AddComponent<Image>("UI/Map/level_opened");
    auto* animator = object->AddComponent<Animator>();
    AnimatedButton::AddPressedState(*animator);
    auto* button = object->AddComponent<UILevel>();
    const Layout layout = BuildLayout(*object, kLevelButton);
    button->background = background;
    button->button = animator;
    button->number = layout.Get<Text>("Number");
    button->star1 = layout.Get<Image>("Star1");
    button->star2 = layout.Get<Image>("Star2");
    button->star3 = layout.Get<Image>("Star3");
    button->levelPopup = &levelPopup;
}

void BuildMapScene(Engine& engine) {
    engine.camera.background = kSky;
    GameObject* root = engine.CreateObject(kMapController);
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const Layout layout = BuildLayout(*canvas, kMapScreen);

    // Falls back to 100 levels when there are no settings.
    const int maxLevel = Configure::instance ? Configure::instance->maxLevel : 100;
    const int pictures = Pictures(maxLevel);
    GameObject* content = layout.Find("Content");
    for (int k = 0; k < pictures; ++k) {
        GameObject* picture = layout.Find("Pictures")->AddChild("Map " + std::to_string(k));
        // The remainder keeps the file number between 0 and 9 however long the map is. The picture
        // takes no touches, leaving drags to the image of the scroll view.
        picture->AddComponent<Image>("Map/background_" + std::to_string(k % map_road::kPictures))
            ->raycastTarget = false;
        PlaceWidget(*picture, {.anchor = Anchor::Bottom,
                               .at = {0, static_cast<float>(k) * MapScene::kPictureHeight},
                               .size = {MapScene::kPictureWidth, MapScene::kPictureHeight}});
    }
    // The road's end, in the room above the last picture.
    GameObject* end = layout.Find("Pictures")->AddChild("Map top");
    end->AddComponent<Image>("Map/top")->raycastTarget = false;
    PlaceWidget(*end, {.anchor = Anchor::Bottom,
                       .at = {0, static_cast<float>(pictures) * MapScene::kPictureHeight},
                       .size = {MapScene::kPictureWidth, MapScene::kTopRoom}});
    auto* view = layout.Find("Scroll View")->AddComponent<ScrollView>();
    layout.Get<Image>("Scroll View")->raycastTarget = true;  // a drag anywhere on the map scrolls it
    view->content = content;
    // The height at scale 1, for example 10 * 1280 + 400 = 13200. FitToScreen multiplies it once
    // the canvas is known, so no scale belongs here.
    view->contentHeight = static_cast<float>(pictures) * MapScene::kPictureHeight + MapScene::kTopRoom;

    // Made after the level buttons, so it starts after them: their statuses say where the
    // current level is.
    auto* map = root->AddComponent<MapScene>();
    // The popups, opened under the canvas.
    const auto opener = [root](const char* path) { return root->AddComponent<PopupOpener>(path); };
    // Must be set before the level buttons are made, because the loop below dereferences it to
    // hand it to each of them.
    map->levelPopup = opener(kLevelPopup);
    map->shopPopup = opener(kShopPopup);
    map->lifePopup = opener(kLifePopup);
    map->dailyRewardsPopup = opener(kDailyRewardsPopup);
    map->luckySpinPopup = opener(kLuckySpinPopup);
    map->packagePopup = opener(kPackagePopup);

    GameObject* levels = layout.Find("Levels");
    levels->AddChild("No level")->SetActive(false);  // child 0: the levels count from 1
    for (int level = 1; level <= maxLevel; ++level) AddLevelButton(*levels, level, *map->levelPopup);

    map->coinText = layout.Get<Text>("CoinText");
    map->starText = layout.Get<Text>("StarText");
    map->foundTarget = layout.Find("FoundTargetButton");
    map->levels = levels;
    map->scrollContent = content;
    map->pictures = layout.Find("Pictures");
    map->scrollView = view;
    map->btnAdObj = layout.Find("AdButton");
    auto* life = layout.Find(Life::kObjectName)->AddComponent<Life>();
    life->lifeText = layout.Get<Text>("LifeText");
    life->timerText = layout.Get<Text>("TimerText");

    // The names must match the widgets in kMapScreen; a new button needs an entry in both tables.
    const std::pair<const char*, void (MapScene::*)()> buttons[] = {
        {"CoinButton", &MapScene::CoinButtonClick},
        {"AdButton", &MapScene::AdButtonClick},
        {"LifeButton", &MapScene::LifeButtonClick},
        {"DailyRewardsButton", &MapScene::DailyRewardsButtonClick},
        {"LuckySpinButton", &MapScene::LuckySpinButtonClick},
        {"PackageButton", &MapScene::PackageButtonClick},
        {"FoundTargetButton", &MapScene::FoundTargetButtonClick},
    };
    for (const auto& [name, handler] : buttons) {
        // FoundTargetButtonClick plays the click sound itself, so adding it here too would play it
        // twice. The other handlers rely on this line for their sound.
        if (handler != &MapScene::FoundTargetButtonClick)
            layout.OnClick(name, *map, &MapScene::ButtonClickAudio);
        layout.OnClick(name, *map, handler);
    }
}

}  // namespace

// The height is found first because the road's x depends on it. Level 1 is at height 280, where
// the sine is almost 1, so its x is about 215, near the road's widest swing.
Vec3 MapScene::LevelPosition(int level) {
    const float height = map_road::LevelHeight(level);
    return {static_cast<float>(map_road::RoadX(height)), height, 0};
}

void MapScene::RegisterScene(Engine& engine) {
    engine.RegisterScene(kMapScene, BuildMapScene);
}

}  // namespace meta
