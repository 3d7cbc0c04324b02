/*
 * Reads the tutorial's JSON into a sorted list of steps and answers questions about it. Parse
 * checks each entry by itself first, then sorts, and only then checks what concerns several steps,
 * such as duplicates and next buttons, as those checks search the finished list. The first error
 * ends the parse with a message naming the place, so a caller gets a complete list or none. The
 * lookups keep steps shown on the map apart from those shown on the board, and AllowsSwap uses
 * them to limit the player to the swap a step asks for.
 */
#include "board/tutorial_steps.h"

#include "board/item_rules.h"
#include "board/level_loader.h"
#include "engine/json_text.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace board {

namespace {

using Json = nlohmann::json;

constexpr int kMaxLevel = 100'000;
constexpr int kMaxStep = 100;
constexpr int kMaxCell = 64 * 64;  // the largest grid a level file may have

engine::Result<int> NumberIn(const Json& object, const char* key, int min, int max,
                             const std::string& where) {
    // A missing member and one of the wrong type give the same message. A number written as 3.0 is
    // a floating-point value in JSON terms here and is refused as well.
    const auto member = object.find(key);
    if (member == object.end() || !member->is_number_integer())
        return engine::Fail(where + ": \"" + key + "\" must be a whole number");
    // The value is read wide and narrowed only after the range check. 5000000000 would not fit an
    // int, and is refused here instead of turning into another number.
    const auto value = member->get<long long>();
    if (value < min || value > max)
        return engine::Fail(where + ": \"" + key + "\" must lie within " + std::to_string(min) + " … " +
                            std::to_string(max));
    return static_cast<int>(value);
}

// An empty list passes; a caller that needs a certain count, as \"swap\" does, has to check it.
engine::Result<std::vector<int>> CellsIn(const Json& value, const std::string& where) {
    if (!value.is_array()) return engine::Fail(where + " must be a list of cell numbers");
    std::vector<int> cells;
    for (const Json& cell : value) {
        // The type test comes first, so the number is read only from an integer.
        if (!cell.is_number_integer() || cell.get<long long>() < 0 || cell.get<long long>() >= kMaxCell)
            return engine::Fail(where + " must hold cell numbers within 0 … " + std::to_string(kMaxCell - 1));
        cells.push_back(cell.get<int>());
    }
    return cells;
}

// One of the words a member may be, by its meaning; `fallback` when the member is absent.
template <typename T, std::size_t N>
engine::Result<T> WordIn(const Json& object, const char* key, const std::pair<std::string_view, T> (&words)[N],
                         T fallback, const std::string& where) {
    // Absence is no error and gives the fallback, but a member that is present must be one of the
    // words. A NONE value has no word in the tables, so it can only come from leaving the member
    // out.
    const auto member = object.find(key);
    if (member == object.end()) return fallback;
    if (member->is_string())
        for (const auto& [word, meaning] : words)
            if (member->get<std::string>() == word) return meaning;
    std::string list;
    // Joins the words for the message: three of them read \"a\", \"b\" or \"c\", with the \"or\"
    // before the last.
    for (std::size_t k = 0; k < N; ++k)
        list += (k == 0 ? "" : k + 1 == N ? " or " : ", ") + ("\"" + std::string(words[k].first) + "\"");
    return engine::Fail(where + ": \"" + key + "\" must be " + list);
}

// These tables supply both the accepted words and the list in the error message, so a new row
// extends the two together.
constexpr std::pair<std::string_view, TutorialTrigger> kTriggers[] = {
    {"show", TutorialTrigger::SHOW},
    {"next", TutorialTrigger::NEXT_BUTTON},
    {"booster", TutorialTrigger::BOOSTER_BUTTON},
    {"map", TutorialTrigger::MAP},
};
constexpr std::pair<std::string_view, TutorialPointer> kPointers[] = {
    {"arrow", TutorialPointer::ARROW},
    {"arrows", TutorialPointer::TWO_ARROWS},
    {"arrow up", TutorialPointer::ARROW_UP},
    {"hand", TutorialPointer::HAND},
};
constexpr std::pair<std::string_view, TutorialResult> kResults[] = {
    {"match", TutorialResult::MATCH},     {"striped", TutorialResult::STRIPED},
    {"bomb", TutorialResult::BOMB},       {"x", TutorialResult::X_BREAKER},
    {"rainbow", TutorialResult::RAINBOW}, {"combination", TutorialResult::COMBINATION},
};
constexpr std::pair<std::string_view, TutorialPieces> kPieces[] = {
    {"waffle", TutorialPieces::WAFFLE},
    {"cage", TutorialPieces::CAGE},
    {"marshmallow", TutorialPieces::MARSHMALLOW},
    {"collectible", TutorialPieces::COLLECTIBLE},
    {"chocolate", TutorialPieces::CHOCOLATE},
    {"gingerbread", TutorialPieces::GINGERBREAD},
    {"rock candy", TutorialPieces::ROCK_CANDY},
    {"rainbow", TutorialPieces::RAINBOW},
    {"x breaker", TutorialPieces::X_BREAKER},
};

constexpr std::size_t kMaxText = 400, kMaxCaption = 30;  // bytes of UTF-8

// A text member: absent is empty; present, a string of 1 … `maxLength` bytes.
engine::Result<std::string> TextIn(const Json& object, const char* key, std::size_t maxLength,
                                   const std::string& where) {
    const auto member = object.find(key);
    if (member == object.end()) return std::string();
    // An empty text is refused, so an empty field in a step means that the member was absent. The
    // limit counts bytes: a letter such as é takes two.
    if (!member->is_string() || member->get<std::string>().empty() || member->get<std::string>().size() > maxLength)
        return engine::Fail(where + ": \"" + key + "\" must be a text of 1 … " + std::to_string(maxLength) +
                            " bytes");
    return member->get<std::string>();
}

// What the overlay shows and says; the step's board members are read already.
engine::Status OverlayIn(const Json& entry, TutorialStep& step, const std::string& named) {
    const auto pointer = WordIn(entry, "pointer", kPointers, TutorialPointer::NONE, named);
    if (!pointer) return engine::Fail(pointer.error());
    step.pointer = *pointer;
    // This relies on the swap having been read, which is why StepIn calls OverlayIn last.
    if (step.pointer == TutorialPointer::HAND && !step.swap)
        return engine::Fail(named + ": a hand shows a swap, and the step has none");
    // Each row names a member, the field it fills and its limit in bytes.
    for (auto [key, field, limit] : {std::tuple{"text", &step.text, kMaxText},
                                     std::tuple{"next", &step.next, kMaxCaption},
                                     std::tuple{"skip", &step.skip, kMaxCaption}}) {
        auto text = TextIn(entry, key, limit, named);
        if (!text) return engine::Fail(text.error());
        *field = std::move(*text);
    }
    // Can be decided only after the loop, when both captions are known. A step that takes no
    // action could otherwise not be left.
    if (!step.TakesAction() && step.next.empty() && step.skip.empty())
        return engine::Fail(named + ": a step with nothing to swap or press needs a \"next\" or \"skip\" button");
    return engine::Ok{};
}

engine::Result<TutorialStep> StepIn(const Json& entry, const std::string& where) {
    if (!entry.is_object()) return engine::Fail(where + " must be an object");
    TutorialStep step;
    // Level and step number come first, because the messages after them use both to name the step.
    const auto level = NumberIn(entry, "level", 1, kMaxLevel, where);
    if (!level) return engine::Fail(level.error());
    step.level = *level;
    const auto number = NumberIn(entry, "step", 1, kMaxStep, where);
    if (!number) return engine::Fail(number.error());
    step.step = *number;
    // Extends \"…: step entry 3\" to \"…: step entry 3 (level 5, step 1)\", so that the entry can
    // be found by position or by number.
    const std::string named =
        where + " (level " + std::to_string(step.level) + ", step " + std::to_string(step.step) + ")";
    // Must precede the swap, which is refused for a step shown on the map.
    const auto trigger = WordIn(entry, "shownBy", kTriggers, TutorialTrigger::SHOW, named);
    if (!trigger) return engine::Fail(trigger.error());
    step.shownBy = *trigger;
    if (const auto swap = entry.find("swap"); swap != entry.end()) {
        const auto cells = CellsIn(*swap, named + ": \"swap\"");
        if (!cells) return engine::Fail(cells.error());
        if (cells->size() != 2 || (*cells)[0] == (*cells)[1])
            return engine::Fail(named + ": \"swap\" must name two different cells");
        if (step.shownBy == TutorialTrigger::MAP)
            return engine::Fail(named + ": a map step has no board to swap on");
        // The smaller cell is stored first, so [14, 5] and [5, 14] give the same swap and
        // AllowsSwap can compare without regard to direction.
        step.swap = TutorialSwap{std::min((*cells)[0], (*cells)[1]), std::max((*cells)[0], (*cells)[1])};
    }
    const auto makes = WordIn(entry, "makes", kResults, TutorialResult::NONE, named);
    if (!makes) return engine::Fail(makes.error());
    step.makes = *makes;
    // Reads step.swap, so it has to come after the swap member.
    if (step.makes != TutorialResult::NONE && !step.swap)
        return engine::Fail(named + ": \"makes\" tells what the step's swap makes, and it has none");
    const auto highlight = entry.find("highlight");
    const auto element = entry.find("element");
    // Adds up the members present, from 0 to 3. None is allowed: such a step lights nothing.
    const int lit = (highlight != entry.end()) + (element != entry.end()) + entry.contains("shows");
    if (lit > 1) return engine::Fail(named + ": a step lights cells, pieces of a kind or an element, not more");
    if (highlight != entry.end()) {
        auto cells = CellsIn(*highlight, named + ": \"highlight\"");
        if (!cells) return engine::Fail(cells.error());
        step.highlight = std::move(*cells);
    }
    const auto shows = WordIn(entry, "shows", kPieces, TutorialPieces::NONE, named);
    if (!shows) return engine::Fail(shows.error());
    step.shows = *shows;
    if (element != entry.end()) {
        if (!element->is_string() || element->get<std::string>().empty())
            return engine::Fail(named + ": \"element\" must be an object's name");
        step.element = element->get<std::string>();
    }
    // Comes last because its checks look at the swap and at whether the step takes an action.
    if (auto overlay = OverlayIn(entry, step, named); !overlay) return engine::Fail(overlay.error());
    return step;
}

// The order of All(), which is also what makes two entries the same step.
auto KeyOf(const TutorialStep& step) {
    // False sorts before true, so within a level the board steps come before the map steps: (3,
    // false, 1), (3, false, 2), (3, true, 1). The first and the last of these share a number but
    // are different steps.
    return std::tuple(step.level, step.shownBy == TutorialTrigger::MAP, step.step);
}

}  // namespace

// Waffle and cage belong to the cell and come as flags; the other kinds are told by the piece's
// type.
bool CellShows(TutorialPieces kind, ITEM_TYPE piece, bool waffle, bool cage) {
    switch (kind) {
        case TutorialPieces::NONE: return false;
        case TutorialPieces::WAFFLE: return waffle;
        case TutorialPieces::CAGE: return cage;
        case TutorialPieces::MARSHMALLOW: return ItemRules::IsMarshmallow(piece);
        case TutorialPieces::COLLECTIBLE: return ItemRules::IsCollectible(piece);
        case TutorialPieces::CHOCOLATE: return ItemRules::IsChocolate(piece);
        case TutorialPieces::GINGERBREAD:
            // A cell may also hold the random type, which is accepted beside the gingerbreads the
            // rule recognises.
            return ItemRules::IsGingerbread(piece) || piece == ITEM_TYPE::GINGERBREAD_RANDOM;
        case TutorialPieces::ROCK_CANDY: return ItemRules::IsRockCandy(piece) || piece == ITEM_TYPE::ROCK_CANDY_RANDOM;
        case TutorialPieces::RAINBOW: return piece == ITEM_TYPE::COOKIE_RAINBOW;
        case TutorialPieces::X_BREAKER: return ItemRules::IsXBreaker(piece);
    }
    return false;
}

engine::Result<TutorialSteps> TutorialSteps::Parse(std::string_view text, const std::string& fileName) {
    auto parsed = engine::ParseJson(text);
    if (!parsed) return engine::Fail(fileName + ": " + parsed.error());
    // The member is searched only in an object. For anything else the end serves as a filler, and
    // the test below rejects the text before looking at it.
    const auto list = parsed->is_object() ? parsed->find("steps") : parsed->end();
    if (!parsed->is_object() || list == parsed->end() || !list->is_array())
        return engine::Fail(fileName + ": expected an object with a list \"steps\"");
    TutorialSteps result;
    for (std::size_t k = 0; k < list->size(); ++k) {
        // Entries are counted from 1 in messages, so index 0 is step entry 1.
        auto step = StepIn((*list)[k], fileName + ": step entry " + std::to_string(k + 1));
        if (!step) return engine::Fail(step.error());
        result.steps.push_back(std::move(*step));
    }
    std::stable_sort(result.steps.begin(), result.steps.end(),
                     [](const TutorialStep& a, const TutorialStep& b) { return KeyOf(a) < KeyOf(b); });
    // After the sort equal keys stand next to each other, so comparing neighbours finds every
    // duplicate.
    const auto twin = std::adjacent_find(result.steps.begin(), result.steps.end(),
                                         [](const auto& a, const auto& b) { return KeyOf(a) == KeyOf(b); });
    if (twin != result.steps.end())
        return engine::Fail(fileName + ": level " + std::to_string(twin->level) + " has step " +
                            std::to_string(twin->step) + " twice");
    // A next button brings up the step after it, and only a next button does.
    for (const TutorialStep& step : result.steps) {
        const std::string named =
            fileName + ": level " + std::to_string(step.level) + ", step " + std::to_string(step.step);
        // Map steps take no part in the chain of next buttons, and Find does not return them
        // either.
        if (step.shownBy == TutorialTrigger::MAP) continue;
        const TutorialStep* following = result.Find(step.level, step.step + 1);
        // With a next button on step 2, step 3 must exist on the same level and be shown by
        // \"next\". A step 3 with another trigger does not count.
        const bool nextLeads = following && following->shownBy == TutorialTrigger::NEXT_BUTTON;
        if (!step.next.empty() && !nextLeads)
            return engine::Fail(named + ": its next button leads nowhere (no step " + std::to_string(step.step + 1) +
                                " shown by \"next\")");
        // Step numbers start at 1, so for step 1 this looks for step 0 and finds nothing: the
        // first step of a level cannot be shown by \"next\".
        const TutorialStep* before = result.Find(step.level, step.step - 1);
        if (step.shownBy == TutorialTrigger::NEXT_BUTTON && (!before || before->next.empty()))
            return engine::Fail(named + ": shown by \"next\", but step " + std::to_string(step.step - 1) +
                                " has no next button");
    }
    return result;
}

engine::Result<TutorialSteps> TutorialSteps::Load() {
    const std::string path = "Tutorial/steps";
    auto text = LevelLoader::ReadText(path);
    if (!text) return engine::Fail(path + ": " + text.error());
    // The ending is added only to the name used in messages; the text itself is read by the path
    // without it.
    return Parse(*text, path + ".json");
}

// Returns copies, which stay valid apart from this object. They come in ascending step order
// because Parse sorted the list.
std::vector<TutorialStep> TutorialSteps::OfLevel(int level) const {
    std::vector<TutorialStep> found;
    for (const TutorialStep& step : steps)
        if (step.level == level && step.shownBy != TutorialTrigger::MAP) found.push_back(step);
    return found;
}

// The pointer leads into the list and holds only while the list is alive and unchanged. Null means
// that the level has no such board step.
const TutorialStep* TutorialSteps::Find(int level, int step) const {
    for (const TutorialStep& shown : steps)
        if (shown.level == level && shown.step == step && shown.shownBy != TutorialTrigger::MAP) return &shown;
    return nullptr;
}

const TutorialStep* TutorialSteps::FindOnMap(int level) const {
    // A level may have several map steps; the sorted list makes this the one with the lowest
    // number.
    for (const TutorialStep& shown : steps)
        if (shown.level == level && shown.shownBy == TutorialTrigger::MAP) return &shown;
    return nullptr;
}

bool TutorialSteps::AllowsSwap(int level, int step, int fromCell, int toCell) const {
    const TutorialStep* shown = Find(level, step);
    // Ordered like the stored swap. If the step asks for cells 5 and 14, a drag from 14 to 5 is
    // allowed and one from 5 to 6 is not.
    const TutorialSwap asked{std::min(fromCell, toCell), std::max(fromCell, toCell)};
    // Swaps are limited only while a board step with a swap is found; an unknown step or one
    // without a swap allows every move.
    return !shown || !shown->swap || *shown->swap == asked;
}

}  // namespace board
