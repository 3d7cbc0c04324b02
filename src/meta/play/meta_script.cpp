/*
 * Adds commands to the script runner that drive the game from a script, and dump sections that
 * report what the screen and the audio are doing. The commands press a booster button, let a bot
 * finish the level or open a popup, and report failure with a message when something they need is
 * absent. The dump helpers only read: they look objects up by name at the time of the dump and
 * return empty or shortened results when those are not in the scene.
 */
#include "meta/play/meta_script.h"

#include <string>

#include <nlohmann/json.hpp>

#include "board/bot.h"
#include "engine/engine.h"
#include "meta/audio/background_music.h"
#include "meta/play/booster_bar.h"
#include "meta/play/ui_target.h"
#include "meta/play/ui_top.h"
#include "meta/ui/popup_opener.h"

namespace meta {

using namespace engine;
using board::BOOSTER_TYPE;
using nlohmann::json;

namespace {

constexpr double kPressTime = 0.2;  // a button acts 0.1 s after the finger goes down

// An unknown name gives no value, which the command turns into its error message.
std::optional<BOOSTER_TYPE> BoosterNamed(const std::string& name) {
    if (name == "single") return BOOSTER_TYPE::SINGLE_BREAKER;
    if (name == "row") return BOOSTER_TYPE::ROW_BREAKER;
    if (name == "column") return BOOSTER_TYPE::COLUMN_BREAKER;
    if (name == "rainbow") return BOOSTER_TYPE::RAINBOW_BREAKER;
    if (name == "oven") return BOOSTER_TYPE::OVEN_BREAKER;
    return std::nullopt;
}

// Null means either that no object has this name or that it lacks the component; callers treat
// both alike.
template <typename T>
T* FindComponent(Engine& engine, const std::string& object) {
    GameObject* found = engine.Find(object);
    return found ? found->GetComponent<T>() : nullptr;
}

std::string TextOf(const Ref<Text>& label) { return label ? label->text : std::string(); }

// Popups are recognised as direct children of the canvas whose name ends in "(Clone)", and the
// suffix stays in the reported name. Objects already marked for destruction can still be among the
// children, so they are skipped to avoid listing a closed popup. Without a canvas the list is
// empty.
json OpenPopups(Engine& engine) {
    json names = json::array();
    GameObject* canvas = engine.Find("Canvas");
    if (!canvas) return names;
    for (const auto& child : canvas->children()) {
        const std::string& name = child->name;
        const std::string suffix = "(Clone)";
        if (!child->IsPendingDestroy() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    return names;
}

// A key is present only if its strip exists in the scene, so a dump from another scene gives an
// empty object.
json Hud(Engine& engine) {
    json hud = json::object();
    if (auto* top = FindComponent<UITop>(engine, "UITop")) {
        hud["level"] = TextOf(top->levelText);
        hud["moves"] = TextOf(top->movesText);
        hud["score"] = TextOf(top->scoreText);
    }
    if (auto* strip = FindComponent<UITarget>(engine, "UITarget")) {
        json targets = json::array();
        // Pointers to the strip's separate fields let the loop treat them as arrays; both lists
        // must stay in slot order and match in length.
        const Ref<Text>* amounts[] = {&strip->target1Amount, &strip->target2Amount, &strip->target3Amount,
                                      &strip->target4Amount};
        const Ref<Image>* ticks[] = {&strip->target1Tick, &strip->target2Tick, &strip->target3Tick,
                                     &strip->target4Tick};
        for (int n = 0; n < UITarget::kSlots; ++n) {
            const Text* amount = amounts[n]->get();
            // The label's parent tells whether the slot is in use. Skipped slots leave no gap:
            // with only slots 1 and 3 shown, the list has two entries, and the second belongs to
            // slot 3.
            if (!amount || !amount->gameObject->parent()->activeSelf()) continue;
            const Image* tick = ticks[n]->get();
            // A visible tick replaces the remaining amount by the word "done".
            targets.push_back(tick && tick->gameObject->activeSelf() ? "done" : amount->text);
        }
        hud["targets"] = targets;
    }
    return hud;
}

// Only the recording backend keeps a log; with any other one the cast gives null and the list is
// empty.
json ClipsPlayed(Engine& engine) {
    json clips = json::array();
    if (auto* recording = dynamic_cast<RecordingAudioBackend*>(&engine.audio()))
        for (const auto& entry : recording->log)
            if (entry.kind == "effect") clips.push_back(entry.path);
    return clips;
}

// The music started so far, in order, and the music channel's volume now.
json MusicPlayed(Engine& engine) {
    json played = json::array();
    if (auto* recording = dynamic_cast<RecordingAudioBackend*>(&engine.audio()))
        for (const auto& entry : recording->log)
            if (entry.kind == "music") played.push_back(entry.path);
    const BackgroundMusic* music = BackgroundMusic::Instance.get();
    // The volume is JSON null when there is no music object, which keeps that case apart from a
    // volume of 0.
    return {{"played", played}, {"volume", music ? json(music->Volume()) : json()}};
}

}  // namespace

// The callbacks hold references to the runner and its engine, so both must outlive the registered
// commands. In each command a[0] is the command's own name, hence a size of 2 for one argument.
void RegisterMetaScriptCommands(ScriptRunner& runner) {
    Engine& engine = runner.engine;
    runner.Register("booster", "booster single|row|column|rainbow|oven", [&runner, &engine](const ScriptRunner::Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a booster name");
        const auto type = BoosterNamed(a[1]);
        if (!type) return Fail("no booster named '" + a[1] + "'");
        auto* bar = FindComponent<BoosterBar>(engine, "BoosterBar");
        AnimatedButton* button = bar ? bar->ButtonOf(*type) : nullptr;
        if (!button || !button->gameObject->activeInHierarchy())
            return Fail("the booster bar shows no '" + a[1] + "' button");
        // The press is sent as pointer events at the button's centre, so it takes the same route
        // as a finger. Success therefore means that the touch was sent, not that the booster
        // reacted: a greyed-out button gives the same result.
        const RectF r = engine.ScreenRect(*button->gameObject);
        const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        engine.PushEvent({PlatformEvent::Kind::POINTER_DOWN, centre, {}});
        engine.PushEvent({PlatformEvent::Kind::POINTER_UP, centre, {}});
        // Waiting past the button's delay lets the click take effect before the script's next
        // command.
        runner.Wait(kPressTime);
        return Ok{};
    });
    runner.Register("bot", "bot [hint|random|goal]", [&engine](const ScriptRunner::Args& a) -> Status {
        if (a.size() > 2) return Fail("takes at most a bot name");
        // With no argument the kind is HINT, so the lookup can fail only when a[1] exists, and the
        // message below may read it.
        const auto kind = a.size() == 2 ? board::BotNamed(a[1]) : board::BotKind::HINT;
        if (!kind) return Fail("no bot named '" + a[1] + "'");
        if (!board::Board::Find()) return Fail("no board in the scene");
        // A bot plays as the level simulator does, without the tutorial's steps in its way.
        if (board::Tutorial* tutorial = board::Tutorial::instance.get(); tutorial && tutorial->help) {
            tutorial->step = 0;
            tutorial->SelfDisactive();
        }
        // The bot takes its seed from the engine's configuration rather than from a fresh random
        // source.
        const auto bot = board::MakeBot(*kind, engine.config.seed);
        // The whole level is played within this one command, and a game that does not reach its
        // end counts as a failure.
        const board::BotResult played = board::PlayToEnd(engine, *bot);
        if (!played.ended) return Fail("the level did not end");
        return Ok{};
    });
    runner.Register("popup", "popup PATH", [&runner, &engine](const ScriptRunner::Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a popup template path");
        // Template and canvas are checked first, so a wrong path or scene is reported before any
        // object is created.
        if (!engine.resources.FindTemplate(a[1])) return Fail("no popup template '" + a[1] + "'");
        if (!engine.Find("Canvas")) return Fail("the scene has no \"Canvas\"");
        // The opener is a component and needs an object to live on; this one exists just for the
        // call and is destroyed right after it.
        GameObject* host = engine.CreateObject("ScriptPopupOpener");
        host->AddComponent<PopupOpener>(a[1])->OpenPopup();
        engine.Destroy(host);
        // One frame runs before the command returns, so a dump that follows sees the scene after
        // that update.
        runner.RunFrames(1);
        return Ok{};
    });
    // Sections are registered as callbacks and so describe the state when they are called, not at
    // registration.
    runner.AddDumpSection("popups", [&engine] { return OpenPopups(engine); });
    runner.AddDumpSection("hud", [&engine] { return Hud(engine); });
    runner.AddDumpSection("audio", [&engine] { return ClipsPlayed(engine); });
    runner.AddDumpSection("music", [&engine] { return MusicPlayed(engine); });
    // Reports 0 as well when the backend does not record, so a 0 alone does not show that a
    // recording was made.
    runner.AddDumpSection("audioDropped", [&engine] {
        auto* recording = dynamic_cast<RecordingAudioBackend*>(&engine.audio());
        return json(recording ? recording->log.dropped() : 0);
    });
}

}  // namespace meta
