/*
 * Shows a level's targets, both as the live strip of the play scene and as a separate centred row
 * that can be placed under another object. For the strip, Create builds the slots, Awake registers
 * the component and its landing points with the board, and Start fills in the slots from the
 * level, hides the unused ones and centres the others. From then on LateUpdate keeps the landing
 * points on the icons, while UpdateTargetAmount counts a target down in its label. AddTargetRow
 * shares only the choice of icons with the strip: it reads its numbers from the level or the
 * board, not from the labels.
 */
#include "meta/play/ui_target.h"

#include <charconv>
#include <vector>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::TARGET_TYPE;

namespace {
// The distance between slot centres as well as their width. The table places four slots at -240,
// -80, 80 and 240, and CentreShownSlots uses the same step when fewer are shown.
constexpr float kSlotWidth = 160;

// clang-format off
// Below the top strip, four slots side by side; Start centres those a level uses.
constexpr Widget kTargetStrip[] = {
    {.kind = Kind::Image, .name = "UITarget", .content = "UI/HUD/target_strip", .anchor = Anchor::StretchTop,
     .at = {0, -150}, .size = {0, 100}},
    {.name = "Target1", .parent = "UITarget", .at = {-1.5f * kSlotWidth, 0}, .size = {kSlotWidth, 100}},
    {.name = "Target2", .parent = "UITarget", .at = {-0.5f * kSlotWidth, 0}, .size = {kSlotWidth, 100}},
    {.name = "Target3", .parent = "UITarget", .at = {0.5f * kSlotWidth, 0}, .size = {kSlotWidth, 100}},
    {.name = "Target4", .parent = "UITarget", .at = {1.5f * kSlotWidth, 0}, .size = {kSlotWidth, 100}},
};

// Built once inside each of the four slots, so the names repeat from slot to slot and must be
// looked up in that slot's own layout. Amount and Tick share the position x = 40: one has to be
// hidden while the other shows.
constexpr Widget kTargetSlot[] = {
    {.kind = Kind::Image, .name = "Icon", .at = {-30, 0}, .size = {72, 72}},
    {.kind = Kind::Label, .name = "Amount", .content = "0", .at = {40, 0}, .size = {80, 60}, .fontSize = 40},
    {.kind = Kind::Image, .name = "Tick", .content = "UI/Icons/tick", .at = {40, 0}, .size = {52, 52}},
};
// clang-format on

std::string CookieIcon(int color) {
    // Colours run from 1 to 6. Any other value gives an empty path, which IconOf passes on as "no
    // icon".
    switch (color) {
        case 1: return Configure::Cookie1();
        case 2: return Configure::Cookie2();
        case 3: return Configure::Cookie3();
        case 4: return Configure::Cookie4();
        case 5: return Configure::Cookie5();
        case 6: return Configure::Cookie6();
        default: return {};
    }
}

std::string CollectibleIcon(int number) {
    // The range check comes before the cast, which counts on the collectible enumerators being
    // consecutive: number 1 gives COLLECTIBLE_1 itself and number 20 the one 19 places after it.
    if (number < 1 || number > 20) return {};
    return Configure::ItemPath(static_cast<board::ITEM_TYPE>(static_cast<int>(board::ITEM_TYPE::COLLECTIBLE_1) + number - 1));
}
}  // namespace

// The colour matters just for COOKIE, where it picks the cookie, and for COLLECTIBLE, where it is
// the item's number; the other types ignore it. NONE and SCORE have no case and end in the default
// with an empty path. The scale is applied by Start alone; AddTargetRow takes the path and draws
// its icons at one size.
UITarget::Icon UITarget::IconOf(TARGET_TYPE type, int color) {
    switch (type) {
        case TARGET_TYPE::COOKIE: return {CookieIcon(color), 1};
        case TARGET_TYPE::MARSHMALLOW: return {Configure::Marshmallow(), 1};
        case TARGET_TYPE::WAFFLE: return {Configure::Waffle1(), 1};
        case TARGET_TYPE::COLLECTIBLE: return {CollectibleIcon(color), 1};
        case TARGET_TYPE::COLUMN_ROW_BREAKER: return {Configure::ColumnRowBreaker(), 1};
        case TARGET_TYPE::BOMB_BREAKER: return {Configure::GenericBombBreaker(), 1};
        case TARGET_TYPE::X_BREAKER: return {Configure::GenericXBreaker(), 1};
        case TARGET_TYPE::CAGE: return {Configure::Cage1(), 0.75f};
        case TARGET_TYPE::RAINBOW: return {Configure::CookieRainbow(), 1};
        case TARGET_TYPE::GINGERBREAD: return {Configure::GingerbreadGeneric(), 1};
        case TARGET_TYPE::CHOCOLATE: return {Configure::Chocolate1(), 1};
        case TARGET_TYPE::ROCK_CANDY: return {Configure::RockCandyGeneric(), 0};
        default: return {};
    }
}

// Can be called without a strip, since it reads the level loader and the board directly. Nothing
// is added to the parent until at least one target is known to be shown, so a null result leaves
// the parent unchanged.
GameObject* UITarget::AddTargetRow(GameObject& parent, Vec2 at, bool remaining) {
    const board::LevelLoader* level = board::LevelLoader::instance.get();
    if (!level) return nullptr;
    const board::Board* board = board::Board::Find();
    const TARGET_TYPE types[] = {level->target1Type, level->target2Type, level->target3Type,
                                 level->target4Type};
    const int colors[] = {level->target1Color, level->target2Color, level->target3Color, level->target4Color};
    const int amounts[] = {level->target1Amount, level->target2Amount, level->target3Amount,
                           level->target4Amount};
    // With no board the remaining counts are all 0, so a call with `remaining` set then finds
    // nothing to show and returns null.
    const int left[] = {board ? board->target1Left : 0, board ? board->target2Left : 0,
                        board ? board->target3Left : 0, board ? board->target4Left : 0};
    struct Shown {
        std::string icon;
        int amount;
    };
    // The targets are collected before anything is built, because the row's width and each item's
    // place depend on how many there are.
    std::vector<Shown> shown;
    for (std::size_t k = 0; k < std::size(types); ++k) {
        const Icon icon = IconOf(types[k], colors[k]);
        const int amount = remaining ? left[k] : amounts[k];
        // A met target has nothing left and drops out here when `remaining` is set; the others
        // close up without a gap.
        if (icon.path.empty() || amount <= 0) continue;
        shown.push_back({icon.path, amount});
    }
    if (shown.empty()) return nullptr;
    constexpr float kItem = 170, kIcon = 84;
    GameObject* row = parent.AddChild("Targets");
    row->localPosition = {at.x, at.y, 0};
    row->size = {kItem * static_cast<float>(shown.size()), kIcon};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // Places the items evenly around 0: three stand at -170, 0 and 170, two at -85 and 85. The
        // casts to float keep the half step, which integer division would lose for an even count.
        const float x = (static_cast<float>(k) - (static_cast<float>(shown.size()) - 1) / 2) * kItem;
        const Widget item[] = {
            {.kind = Kind::Image,
             .name = "Icon",
             .content = shown[k].icon,
             .at = {x - 36, 0},
             .size = {kIcon, kIcon}},
            {.kind = Kind::Label,
             .name = "Amount",
             .content = "",
             .at = {x + 44, 0},
             .size = {80, 60},
             .fontSize = 40,
             .skin = Skin::Frame},
        };
        // Each pass builds one item as a layout of its own, so "Icon" and "Amount" refer to the
        // pair just made and not to those of earlier passes.
        const Layout built = BuildLayout(*row, item);
        built.Get<Text>("Amount")->text = std::to_string(shown[k].amount);
        // Renamed after the lookups, which still need the plain names. The number is the place in
        // the row, not the level's target number: if target 1 is left out, target 2 becomes
        // "Icon1".
        built.Find("Icon")->name = "Icon" + std::to_string(k + 1);
        built.Find("Amount")->name = "Amount" + std::to_string(k + 1);
    }
    return row;
}

// Builds the strip first and then a slot layout inside each of its four holders. The component is
// attached to the strip's own object, so it shares that object's lifetime.
UITarget* UITarget::Create(GameObject& canvas) {
    const Layout strip = BuildLayout(canvas, kTargetStrip);
    auto* targets = strip.Find("UITarget")->AddComponent<UITarget>();
    Ref<Image>* icons[] = {&targets->target1, &targets->target2, &targets->target3, &targets->target4};
    Ref<Text>* amounts[] = {&targets->target1Amount, &targets->target2Amount, &targets->target3Amount,
                            &targets->target4Amount};
    Ref<Image>* ticks[] = {&targets->target1Tick, &targets->target2Tick, &targets->target3Tick,
                           &targets->target4Tick};
    // The pointer tables above let one loop fill the separately named fields: n = 2 builds into
    // "Target3" and sets target3, target3Amount and target3Tick. Their order must match the slot
    // numbers.
    for (int n = 0; n < kSlots; ++n) {
        const Layout slot = BuildLayout(*strip.Find("Target" + std::to_string(n + 1)), kTargetSlot);
        *icons[n] = slot.Get<Image>("Icon");
        *amounts[n] = slot.Get<Text>("Amount");
        *ticks[n] = slot.Get<Image>("Tick");
    }
    return targets;
}

// The landings are objects of their own because the icons have canvas positions while the board
// needs world points. Without a board none are created, and LateUpdate then finds nothing to move.
void UITarget::Awake() {
    board::Board* board = board::Board::Find();
    if (!board) return;
    board->UITarget = this;
    for (int n = 0; n < kSlots; ++n) {
        GameObject* landing = engine().CreateObject("Target " + std::to_string(n + 1) + " Landing");
        landings[static_cast<std::size_t>(n)] = landing;
        board->targetIcons[static_cast<std::size_t>(n)] = landing;
    }
}

// Orders run from 1 to 4; any other gives three null pointers. A single pointer can be null as
// well when its reference is empty, so callers test the parts they use.
UITarget::Slot UITarget::SlotOf(int order) const {
    switch (order) {
        case 1: return {target1.get(), target1Amount.get(), target1Tick.get()};
        case 2: return {target2.get(), target2Amount.get(), target2Tick.get()};
        case 3: return {target3.get(), target3Amount.get(), target3Tick.get()};
        case 4: return {target4.get(), target4Amount.get(), target4Tick.get()};
        default: return {nullptr, nullptr, nullptr};
    }
}

// Fills the slots once from the level. With no level loader the strip stays as the layout built
// it.
void UITarget::Start() {
    const board::LevelLoader* level = board::LevelLoader::instance.get();
    if (!level) return;
    const TARGET_TYPE types[] = {level->target1Type, level->target2Type, level->target3Type, level->target4Type};
    const int amounts[] = {level->target1Amount, level->target2Amount, level->target3Amount, level->target4Amount};
    const int colors[] = {level->target1Color, level->target2Color, level->target3Color, level->target4Color};
    for (int n = 1; n <= kSlots; ++n) {
        const Slot slot = SlotOf(n);
        if (!slot.icon || !slot.amount || !slot.tick) continue;
        const auto k = static_cast<std::size_t>(n - 1);
        const Icon icon = IconOf(types[k], colors[k]);
        // A cookie or collectible target counts even when its colour has no picture: COOKIE with
        // colour 9 gets an empty path but keeps its slot and its number. NONE, SCORE and other
        // types without an icon lose their slot.
        const bool counted = types[k] != TARGET_TYPE::NONE && types[k] != TARGET_TYPE::SCORE &&
                             (icon.path.size() || types[k] == TARGET_TYPE::COOKIE || types[k] == TARGET_TYPE::COLLECTIBLE);
        GameObject* slotObject = slot.icon->gameObject->parent();
        if (!counted) {
            // The whole slot is switched off, not just the icon, because CentreShownSlots decides
            // by the slot's own active flag.
            slotObject->SetActive(false);
            continue;
        }
        slotObject->SetActive(true);
        slot.icon->gameObject->SetActive(true);
        slot.amount->gameObject->SetActive(true);
        slot.tick->gameObject->SetActive(false);
        // A missing picture keeps the layout's icon; the count still shows.
        if (!icon.path.empty() && engine().resources.HasSprite(icon.path)) slot.icon->sprite = icon.path;
        slot.amount->text = std::to_string(amounts[k]);
        // A scale of 0, as for ROCK_CANDY, must not be applied, or the icon would shrink to
        // nothing.
        if (icon.scale > 0) slot.icon->gameObject->localScale = {icon.scale, icon.scale, 0};
    }
    // The order matters: the loop has settled which slots are active, centring moves them, and the
    // direct LateUpdate call then puts the landings under the final positions without waiting for
    // the end of the frame.
    CentreShownSlots();
    LateUpdate();
}

// The shown slots sit side by side in the middle of the strip.
void UITarget::CentreShownSlots() {
    std::vector<GameObject*> shown;
    for (int n = 1; n <= kSlots; ++n)
        if (Image* icon = SlotOf(n).icon; icon && icon->gameObject->parent()->activeSelf())
            shown.push_back(icon->gameObject->parent());
    // One slot goes to 0, two go to -80 and 80, three to -160, 0 and 160. Only x changes; the
    // height from the layout stays.
    for (std::size_t k = 0; k < shown.size(); ++k)
        shown[k]->localPosition.x = (static_cast<float>(k) - (static_cast<float>(shown.size()) - 1) / 2) * kSlotWidth;
}

// Converts the icons' canvas positions again each frame, so the landings follow when the strip or
// the view moves. Hidden slots are not skipped: their landings move along too.
void UITarget::LateUpdate() {
    for (int n = 1; n <= kSlots; ++n) {
        GameObject* landing = landings[static_cast<std::size_t>(n - 1)].get();
        const Image* icon = SlotOf(n).icon;
        if (landing && icon) landing->SetPosition(CanvasToWorld(*icon->gameObject));
    }
}

// Lowers the count by one per call by parsing the label, so the text must stay a bare number. "3"
// becomes "2"; "1" becomes "0", and the label then gives way to the tick. Further calls keep the
// tick. Text that is not a number leaves `left` at 0 and is treated as reached.
void UITarget::UpdateTargetAmount(int order) {
    const Slot slot = SlotOf(order);
    if (!slot.amount) return;
    int left = 0;
    const std::string& text = slot.amount->text;
    std::from_chars(text.data(), text.data() + text.size(), left);
    slot.amount->text = std::to_string(left - 1);
    if (left <= 1) {
        slot.amount->gameObject->SetActive(false);
        if (slot.tick) slot.tick->gameObject->SetActive(true);
    }
}

}  // namespace meta
