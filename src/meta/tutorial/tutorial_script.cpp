/*
 * Gives the script runner a function that describes the tutorial as JSON, read from the Help
 * object when it is called.
 */
#include "meta/tutorial/tutorial_script.h"

#include <nlohmann/json.hpp>

#include "meta/tutorial/help.h"

namespace meta {

using nlohmann::json;

namespace {

json TutorialState() {
    const Help* help = Help::instance.get();
    // Without a Help object the whole section is null.
    if (!help) return nullptr;
    const int level = Help::Level();
    json state = {{"level", level}, {"help", help->help}, {"step", help->step}, {"onMap", help->onMap}};
    const engine::GameObject* overlay = help->current.get();
    state["overlay"] = help->Shown() && overlay ? json(overlay->name) : json();
    // No step is looked up on the map, so the allowed swap is null there.
    const board::TutorialStep* guided = help->onMap ? nullptr : help->Steps().Find(level, help->step);
    state["allowedSwap"] =
        guided && guided->swap ? json::array({guided->swap->firstCell, guided->swap->secondCell}) : json();
    return state;
}

}  // namespace

void RegisterTutorialScriptCommands(engine::ScriptRunner& runner) {
    runner.AddDumpSection("tutorial", TutorialState);
}

}  // namespace meta
