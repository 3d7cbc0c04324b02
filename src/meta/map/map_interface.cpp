/*
 * Plugs the map into the engine and opens it to scripts. RegisterMapInterface registers the scene
 * and the popup templates and creates the object that keeps lives stored between scenes.
 * RegisterMapScriptCommands adds commands that show the map, scroll it and move the daily rewards'
 * clock, plus a dump section. That section reads labels and active flags from the live objects, so
 * it reports what is on screen along with the underlying coin and reward values.
 */
#include "meta/map/map_interface.h"

#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "board/game_data.h"
#include "engine/engine.h"
#include "engine/script_runner.h"
#include "meta/map/daily_rewards_popup.h"
#include "meta/map/fortune_wheel_manager.h"
#include "meta/map/life.h"
#include "meta/map/map_scene.h"
#include "meta/map/package.h"
#include "meta/map/ui_level.h"
#include "meta/map/ui_level_popup.h"
#include "meta/ui/popup_opener.h"

namespace meta {

using namespace engine;
using nlohmann::json;

namespace {

constexpr double kMapTimeout = 10;  // game seconds for the map to show

// The names end up in the dump, so scripts that read it depend on their spelling. A value outside
// the three cases gives an empty string.
const char* StatusName(MAP_LEVEL_STATUS status) {
    switch (status) {
        case MAP_LEVEL_STATUS::LOCKED:
            return "LOCKED";
        case MAP_LEVEL_STATUS::CURRENT:
            return "CURRENT";
        case MAP_LEVEL_STATUS::OPENED:
            return "OPENED";
    }
    return "";
}

// Null both when the popup is closed and when it lacks the component, so callers need a single
// test.
template <typename T>
T* OpenPopupComponent(const char* templatePath) {
    GameObject* popup = FindOpenPopup(templatePath);
    return popup ? popup->GetComponent<T>() : nullptr;
}

std::string TextOf(const Ref<Text>& label) {
    return label ? label->text : std::string();
}

// Lists the level buttons in the order of the container's children and skips children without a
// UILevel. Without a container the list is empty.
json Levels(const MapScene& map) {
    json levels = json::array();
    const GameObject* container = map.levels.get();
    if (!container) return levels;
    for (const auto& child : container->children()) {
        const auto* button = child->GetComponent<UILevel>();
        if (!button) continue;
        int stars = 0;
        // A star counts when it is active and carries the gold sprite. With three active stars,
        // two of them gold, the level reports 2.
        for (const Ref<Image>* star : {&button->star1, &button->star2, &button->star3})
            if (const Image* image = star->get();
                image && image->gameObject->activeSelf() && image->sprite == button->starGoldSprite)
                ++stars;
        levels.push_back(
            {{"level", button->level}, {"status", StatusName(button->status)}, {"stars", stars}});
    }
    return levels;
}

// A part that is not present leaves its key out altogether, so a missing "spin" means the wheel is
// closed, whereas an empty text means a label with nothing to show.
json MapSection() {
    json section = json::object();
    if (const auto* data = board::GameData::instance.get()) section["coins"] = data->playerCoin;
    if (const Life* bar = Life::Find())
        section["lives"] = {{"lifeText", TextOf(bar->lifeText)}, {"timerText", TextOf(bar->timerText)}};
    if (const MapScene* map = MapScene::Find()) {
        section["coinText"] = TextOf(map->coinText);
        section["starText"] = TextOf(map->starText);
        section["contentY"] = map->ContentY();
        section["foundTarget"] = map->foundTarget && map->foundTarget->activeSelf();
        section["levels"] = Levels(*map);
    }
    if (const auto* daily = OpenPopupComponent<DailyRewardsInterface>(kDailyRewardsPopup)) {
        // The popup can be open without rewards behind it, and both reward numbers then read 0.
        const auto* rewards = DailyRewardsClock::Instance();
        section["daily"] = {
            {"availableReward", rewards ? rewards->availableReward : 0},
            {"lastReward", rewards ? rewards->lastReward : 0},
            {"claimShown", daily->btnClaim && daily->btnClaim->activeSelf()},
            {"timeDue", TextOf(daily->txtTimeDue)},
            {"reward", daily->panelReward && daily->panelReward->activeSelf() ? TextOf(daily->txtReward)
                                                                              : std::string()}};
    }
    // Hiding the change beside the balance leaves its text in the label, so "delta" is filled only
    // while that label is active. Otherwise an old "-25" would look like a new one.
    if (const auto* wheel = OpenPopupComponent<FortuneWheelManager>(kLuckySpinPopup)) {
        const auto shown = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
        section["spin"] = {{"spinning", wheel->_isStarted},
                           {"rotation", wheel->Rotation()},
                           {"freeTurnShown", shown(wheel->FreeTurnButton)},
                           {"paidTurnShown", shown(wheel->PaidTurnButton)},
                           {"timer", TextOf(wheel->NextFreeTurnTimerText)},
                           {"coins", TextOf(wheel->CurrentCoinsText)},
                           {"delta", wheel->DeltaCoinsText && wheel->DeltaCoinsText->gameObject->activeSelf()
                                         ? TextOf(wheel->DeltaCoinsText)
                                         : std::string()}};
    }
    return section;
}

// The first argument is the command's own name, so a size of 2 means one word after it. The word
// is checked before the stores, and a wrong one fails without creating the rewards.
Status Daily(const ScriptRunner::Args& a) {
    if (a.size() != 2 || (a[1] != "reset" && a[1] != "day" && a[1] != "hour"))
        return Fail("expects reset, day or hour");
    if (!DailyRewardsClock::Instance()) return Fail("the daily rewards need the player's stores");
    // Through the open popup, which redraws; otherwise on the rewards alone.
    if (auto* popup = OpenPopupComponent<DailyRewardsInterface>(kDailyRewardsPopup)) {
        if (a[1] == "reset") popup->OnResetClick();
        if (a[1] == "day") popup->OnAdvanceDayClick();
        if (a[1] == "hour") popup->OnAdvanceHourClick();
        return Ok{};
    }
    // With no popup to do it, the rewards are checked again by hand after the change, so the
    // claimable day matches the moved clock. A day is 24 * 3600 = 86400 seconds.
    auto* rewards = DailyRewardsClock::Instance();
    if (a[1] == "reset") rewards->Reset();
    if (a[1] == "day") rewards->AdvanceClock(24 * 3600.0);
    if (a[1] == "hour") rewards->AdvanceClock(3600.0);
    rewards->CheckRewards();
    return Ok{};
}

}  // namespace

// Call it once per engine, since each call creates another LifeKeeper object, and each of those
// would load and save the lives.
void RegisterMapInterface(Engine& engine) {
    MapScene::RegisterScene(engine);
    UILevelPopup::RegisterTemplate(engine.resources);
    LifePopup::RegisterTemplate(engine.resources);
    DailyRewardsInterface::RegisterTemplates(engine.resources);
    FortuneWheelManager::RegisterTemplate(engine.resources);
    Package::RegisterTemplate(engine.resources);
    GameObject* keeper = engine.CreateObject("LifeKeeper");
    // Loading a scene would otherwise destroy the keeper, and pausing or quitting would no longer
    // save the lives.
    engine.DontDestroyOnLoad(keeper);
    keeper->AddComponent<LifeKeeper>();
}

// The handlers run long after this function has returned. Capturing the local reference engine is
// still sound, because it refers to the runner's engine and not to a local object; the runner must
// outlive its handlers.
void RegisterMapScriptCommands(ScriptRunner& runner) {
    Engine& engine = runner.engine;
    runner.Register("map", "map", [&runner, &engine](const ScriptRunner::Args& a) -> Status {
        if (a.size() != 1) return Fail("takes no arguments");
        // The scene is not taken as ready on return: frames run until a MapScene can be found, and
        // a timeout comes back as the command's failure.
        engine.LoadScene(kMapScene);
        auto shown =
            runner.RunFramesUntil([] { return MapScene::Find() != nullptr; }, kMapTimeout, "the map");
        if (!shown) return shown;
        runner.RunFrames(1);  // its buttons start
        return Ok{};
    });
    runner.Register("scroll", "scroll DY", [&runner](const ScriptRunner::Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a distance in reference units");
        float dy = 0;
        // The whole word must be a number, so "12px" is refused because parsing stops before its
        // end. from_chars also accepts "inf" and "nan", which the finite test turns away before
        // they can reach the scroll position.
        const auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), dy);
        if (ec != std::errc() || end != a[1].data() + a[1].size() || !std::isfinite(dy))
            return Fail("'" + a[1] + "' is not a number");
        MapScene* map = MapScene::Find();
        if (!map) return Fail("the map is not shown");
        // The distance is subtracted, so at a position of 100 "scroll 30" asks for 70 and a
        // negative distance raises it.
        map->SetContentY(map->ContentY() - dy);
        runner.RunFrames(1);
        return Ok{};
    });
    runner.Register("daily", "daily reset|day|hour", [](const ScriptRunner::Args& a) { return Daily(a); });
    // The section is built anew for each dump, so it shows the state at that moment.
    runner.AddDumpSection("map", [] { return MapSection(); });
}

}  // namespace meta
