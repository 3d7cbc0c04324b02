#include "board/tutorial_steps.h"

#include "board/level_loader.h"
#include "engine/json_text.h"

#include <algorithm>
#include <tuple>

namespace board {

namespace {

using Json = nlohmann::json;

constexpr int kMaxLevel = 100'000;
constexpr int kMaxStep = 100;
constexpr int kMaxCell = 64 * 64;  // the largest grid a level file may have

engine::Result<int> NumberIn(const Json& object, const char* key, int min, int max,
                             const std::string& where) {
    const auto member = object.find(key);
    if (member == object.end() || !member->is_number_integer())
        return engine::Fail(where + ": \"" + key + "\" must be a whole number");
    const auto value = member->get<long long>();
    if (value < min || value > max)
        return engine::Fail(where + ": \"" + key + "\" must lie within " + std::to_string(min) + " … " +
                            std::to_string(max));
    return static_cast<int>(value);
}

engine::Result<std::vector<int>> CellsIn(const Json& value, const std::string& where) {
    if (!value.is_array()) return engine::Fail(where + " must be a list of cell numbers");
    std::vector<int> cells;
    for (const Json& cell : value) {
        if (!cell.is_number_integer() || cell.get<long long>() < 0 || cell.get<long long>() >= kMaxCell)
            return engine::Fail(where + " must hold cell numbers within 0 … " + std::to_string(kMaxCell - 1));
        cells.push_back(cell.get<int>());
    }
    return cells;
}

engine::Result<TutorialTrigger> TriggerIn(const Json& object, const std::string& where) {
    const auto member = object.find("shownBy");
    if (member == object.end()) return TutorialTrigger::SHOW;
    static constexpr std::pair<std::string_view, TutorialTrigger> kWords[] = {
        {"show", TutorialTrigger::SHOW},
        {"next", TutorialTrigger::NEXT_BUTTON},
        {"booster", TutorialTrigger::BOOSTER_BUTTON},
        {"map", TutorialTrigger::MAP},
    };
    if (member->is_string())
        for (const auto& [word, trigger] : kWords)
            if (member->get<std::string>() == word) return trigger;
    return engine::Fail(where + ": \"shownBy\" must be \"show\", \"next\", \"booster\" or \"map\"");
}

engine::Result<TutorialStep> StepIn(const Json& entry, const std::string& where) {
    if (!entry.is_object()) return engine::Fail(where + " must be an object");
    TutorialStep step;
    const auto level = NumberIn(entry, "level", 1, kMaxLevel, where);
    if (!level) return engine::Fail(level.error());
    step.level = *level;
    const auto number = NumberIn(entry, "step", 1, kMaxStep, where);
    if (!number) return engine::Fail(number.error());
    step.step = *number;
    const std::string named =
        where + " (level " + std::to_string(step.level) + ", step " + std::to_string(step.step) + ")";
    const auto trigger = TriggerIn(entry, named);
    if (!trigger) return engine::Fail(trigger.error());
    step.shownBy = *trigger;
    if (const auto swap = entry.find("swap"); swap != entry.end()) {
        const auto cells = CellsIn(*swap, named + ": \"swap\"");
        if (!cells) return engine::Fail(cells.error());
        if (cells->size() != 2 || (*cells)[0] == (*cells)[1])
            return engine::Fail(named + ": \"swap\" must name two different cells");
        if (step.shownBy == TutorialTrigger::MAP)
            return engine::Fail(named + ": a map step has no board to swap on");
        step.swap = TutorialSwap{std::min((*cells)[0], (*cells)[1]), std::max((*cells)[0], (*cells)[1])};
    }
    const auto highlight = entry.find("highlight");
    const auto element = entry.find("element");
    if (highlight != entry.end() && element != entry.end())
        return engine::Fail(named + ": a step highlights cells or an element, not both");
    if (highlight != entry.end()) {
        auto cells = CellsIn(*highlight, named + ": \"highlight\"");
        if (!cells) return engine::Fail(cells.error());
        step.highlight = std::move(*cells);
    }
    if (element != entry.end()) {
        if (!element->is_string() || element->get<std::string>().empty())
            return engine::Fail(named + ": \"element\" must be an object's name");
        step.element = element->get<std::string>();
    }
    return step;
}

// The order of All(), which is also what makes two entries the same step.
auto KeyOf(const TutorialStep& step) {
    return std::tuple(step.level, step.shownBy == TutorialTrigger::MAP, step.step);
}

}  // namespace

engine::Result<TutorialSteps> TutorialSteps::Parse(std::string_view text, const std::string& fileName) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail(fileName + ": " + parsed.error());
    const auto list = parsed->is_object() ? parsed->find("steps") : parsed->end();
    if (!parsed->is_object() || list == parsed->end() || !list->is_array())
        return engine::Fail(fileName + ": expected an object with a list \"steps\"");
    TutorialSteps result;
    for (std::size_t k = 0; k < list->size(); ++k) {
        auto step = StepIn((*list)[k], fileName + ": step entry " + std::to_string(k + 1));
        if (!step) return engine::Fail(step.error());
        result.steps.push_back(std::move(*step));
    }
    std::stable_sort(result.steps.begin(), result.steps.end(),
                     [](const TutorialStep& a, const TutorialStep& b) { return KeyOf(a) < KeyOf(b); });
    const auto twin = std::adjacent_find(result.steps.begin(), result.steps.end(),
                                         [](const auto& a, const auto& b) { return KeyOf(a) == KeyOf(b); });
    if (twin != result.steps.end())
        return engine::Fail(fileName + ": level " + std::to_string(twin->level) + " has step " +
                            std::to_string(twin->step) + " twice");
    return result;
}

engine::Result<TutorialSteps> TutorialSteps::Load() {
    const std::string path = "Tutorial/steps";
    auto text = LevelLoader::ReadText(path);
    if (!text) return engine::Fail(path + ": " + text.error());
    return Parse(*text, path + ".json");
}

std::vector<TutorialStep> TutorialSteps::OfLevel(int level) const {
    std::vector<TutorialStep> found;
    for (const TutorialStep& step : steps)
        if (step.level == level && step.shownBy != TutorialTrigger::MAP) found.push_back(step);
    return found;
}

bool TutorialSteps::AllowsSwap(int level, int step, int fromCell, int toCell) const {
    for (const TutorialStep& shown : steps) {
        if (shown.level != level || shown.step != step || shown.shownBy == TutorialTrigger::MAP) continue;
        const TutorialSwap asked{std::min(fromCell, toCell), std::max(fromCell, toCell)};
        return !shown.swap || *shown.swap == asked;
    }
    return true;
}

}  // namespace board
