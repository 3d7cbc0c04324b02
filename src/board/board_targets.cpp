// Targets, score and the end of the level: counting collected things with their flights to
// the target strip, stars and the saved result, the end-of-level auto-play and the short
// popups around it.
#include "board/board.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "engine/components.h"
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace board {

using engine::Routine;
using engine::Vec3;
using engine::WaitForSeconds;

int* Board::TargetLeft(int order) {
    switch (order) {
        case 1: return &target1Left;
        case 2: return &target2Left;
        case 3: return &target3Left;
        case 4: return &target4Left;
        default: return nullptr;
    }
}

TARGET_TYPE Board::TargetType(int order) const {
    const LevelLoader& d = level();
    const TARGET_TYPE types[] = {d.target1Type, d.target2Type, d.target3Type, d.target4Type};
    return order >= 1 && order <= 4 ? types[order - 1] : TARGET_TYPE::NONE;
}

int Board::TargetColor(int order) const {
    const LevelLoader& d = level();
    const int colors[] = {d.target1Color, d.target2Color, d.target3Color, d.target4Color};
    return order >= 1 && order <= 4 ? colors[order - 1] : 0;
}

Vec3 Board::TargetIconPosition(int order) const {
    if (order >= 1 && order <= 4)
        if (engine::GameObject* icon = targetIcons[static_cast<std::size_t>(order - 1)].get()) return icon->position();
    // No target strip in the scene: fly to the top of the view.
    return {0, engine().camera.position.y + engine().camera.orthographicSize, 0};
}

int Board::CountTarget(TARGET_TYPE type, int color) {
    for (int order = 1; order <= 4; ++order) {
        int* left = TargetLeft(order);
        if (TargetType(order) != type || *left <= 0) continue;
        if ((type == TARGET_TYPE::COOKIE || type == TARGET_TYPE::COLLECTIBLE) && TargetColor(order) != color) continue;
        *left -= 1;
        return order;
    }
    return 0;
}

void Board::FlyToTarget(int order, Vec3 position, const char* flyingName, const std::string& picture,
                        float scale) {
    engine::GameObject* flying = engine().CreateObject(flyingName);
    flying->SetPosition(position);
    flying->localScale = Vec3(scale, scale, 1);
    auto* sprite = flying->AddComponent<engine::SpriteRenderer>(picture);
    sprite->sortingLayer = engine().SortingLayer(kFlightLayer);
    CollectItemAnim(flying, order);
}

namespace {
// What a collected piece other than a cookie counts for, and the picture that flies.
struct CollectedKind {
    TARGET_TYPE target;
    const char* flyingName;
    std::string (*picture)();
};

std::optional<CollectedKind> CollectedAs(ITEM_TYPE type) {
    if (Item::IsGingerbread(type))
        return CollectedKind{TARGET_TYPE::GINGERBREAD, "Flying Gingerbread", Configure::GingerbreadGeneric};
    if (Item::IsMarshmallow(type))
        return CollectedKind{TARGET_TYPE::MARSHMALLOW, "Flying Marshmallow", Configure::Marshmallow};
    if (Item::IsChocolate(type))
        return CollectedKind{TARGET_TYPE::CHOCOLATE, "Flying Chocolate", Configure::Chocolate1};
    if (Item::IsColumnBreaker(type) || Item::IsRowBreaker(type))
        return CollectedKind{TARGET_TYPE::COLUMN_ROW_BREAKER, "Flying Column Row Breaker",
                             Configure::ColumnRowBreaker};
    if (Item::IsBombBreaker(type))
        return CollectedKind{TARGET_TYPE::BOMB_BREAKER, "Flying Bomb Breaker", Configure::GenericBombBreaker};
    if (Item::IsXBreaker(type))
        return CollectedKind{TARGET_TYPE::X_BREAKER, "Flying X Breaker", Configure::GenericXBreaker};
    if (type == ITEM_TYPE::COOKIE_RAINBOW)
        return CollectedKind{TARGET_TYPE::RAINBOW, "Flying Rainbow", Configure::CookieRainbow};
    if (Item::IsRockCandy(type))
        return CollectedKind{TARGET_TYPE::ROCK_CANDY, "Flying Rock Candy", Configure::RockCandyGeneric};
    return std::nullopt;
}
}  // namespace

// The piece's position and picture are taken only when a target counts it.
void Board::CollectItem(Item& item) {
    const ITEM_TYPE type = item.type;
    if (Item::IsCookie(type)) {
        if (const int order = CountTarget(TARGET_TYPE::COOKIE, item.color))
            FlyToTarget(order, item.gameObject->position(), "Flying Cookie", Configure::ItemPath(type), 1);
    } else if (const auto kind = CollectedAs(type)) {
        if (const int order = CountTarget(kind->target, 0))
            FlyToTarget(order, item.gameObject->position(), kind->flyingName, kind->picture(), 1);
    }
}

void Board::CollectWaffle(const Node& node) {
    if (const int order = CountTarget(TARGET_TYPE::WAFFLE, 0))
        FlyToTarget(order, node.gameObject->position() + NodeLocalPosition(node.i, node.j), "Flying Waffle",
                    Configure::Waffle1(), 0.75f);
}

void Board::CollectCage(const Node& node) {
    if (const int order = CountTarget(TARGET_TYPE::CAGE, 0))
        FlyToTarget(order, node.gameObject->position() + NodeLocalPosition(node.i, node.j), "Flying Cage",
                    Configure::Cage1(), 0.75f);
}

bool Board::CollectCollectible() {
    bool collecting = false;
    for (int order = 1; order <= 4; ++order) collecting |= TargetType(order) == TARGET_TYPE::COLLECTIBLE;
    if (!collecting) return false;
    const auto& columns = level().collectibleCollectColumnMarkers;
    const auto& cells = level().collectibleCollectNodeMarkers;
    for (Node* cell : nodes) {
        Item* piece = cell->item.get();
        if (!piece || !piece->IsCollectible()) continue;
        const bool inBox = (cell->i == level().row - 1 && std::find(columns.begin(), columns.end(), cell->j) != columns.end()) ||
                           std::find(cells.begin(), cells.end(), cell->OrderOnBoard()) != cells.end();
        if (!inBox) continue;
        for (int order = 1; order <= 4; ++order) {
            int* left = TargetLeft(order);
            if (TargetType(order) != TARGET_TYPE::COLLECTIBLE || *left <= 0 || TargetColor(order) != piece->color)
                continue;
            *left -= 1;
            FlyToTarget(order, piece->gameObject->position(), "Flying Collectible",
                        Configure::ItemPath(piece->type), 1);
            piece->Destroy(true);
            return true;
        }
    }
    return false;
}

void Board::CollectItemAnim(engine::GameObject* flying, int order) {
    flights.push_back({.flying = flying, .order = order});
    nextFlightEvent = -std::numeric_limits<double>::infinity();
    SetWantsFixedUpdate(true);
}

namespace {
// The u from which a flight's steps look for its landing: short of FlightPath::kEnd by far
// more than the rounding of u, so no earlier step can land.
constexpr double kLandingCheckAt = 0.399;
static_assert(kLandingCheckAt < FlightPath::kEnd);
}  // namespace

// The flights step in the order they started: each draws its middle point from the
// generator and reads the number of flights in the air on its first step. A flight started
// during the walk sets off on the next step. The fixed steps reach the board only while
// flights are in the air. Nothing looks at a flying picture between two fixed steps of one
// frame, so a picture moves on the frame's last fixed step and on its landing only, to
// where the per-step walk leaves it; the other steps before the next landing have nothing
// to do. Only near its landing does a flight divide out where it is on its path.
void Board::FixedUpdate() {
    const double now = engine().time.time;
    const bool lastStepOfFrame = !engine().FixedStepDue();
    if (lastStepOfFrame || now >= nextFlightEvent) StepFlights(now, lastStepOfFrame);
}

// Out of line, so the steps that have nothing to do return before it saves any registers.
[[gnu::noinline]] void Board::StepFlights(double now, bool lastStepOfFrame) {
    const std::size_t count = flights.size();
    bool anyLanded = false;
    double nextLandingCheck = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < count; ++k) {
        Flight& flight = flights[k];
        if (!flight.started) {
            flight.started = true;
            flyingItems += 1;
            engine::GameObject* flying = flight.flying.get();
            const Vec3 start = flying ? flying->position() : Vec3::Zero();
            auto& random = engine().cosmetic;
            const float middleX = start.x + random.Range(-2.f, 2.f);
            const float middleY = start.y + random.Range(-1.f, 0.f);
            flight.path = FlightPath(start, {middleX, middleY, 0}, TargetIconPosition(flight.order));
            flight.divisor = 2.0 + 0.25 * flyingItems;
            flight.began = now;
            flight.landingCheckFrom = now + kLandingCheckAt * flight.divisor;
            nextLandingCheck = std::min(nextLandingCheck, flight.landingCheckFrom);
            continue;
        }
        const bool mayLand = now >= flight.landingCheckFrom;
        const auto u = mayLand || lastStepOfFrame ? static_cast<float>((now - flight.began) / flight.divisor) : 0.f;
        const bool lands = mayLand && u >= FlightPath::kEnd;
        if (lands || lastStepOfFrame)
            if (engine::GameObject* flying = flight.flying.get()) flying->SetPosition(flight.path.At(u));
        if (!lands) {
            nextLandingCheck = std::min(nextLandingCheck, flight.landingCheckFrom);
            continue;
        }
        flight.landed = anyLanded = true;
        // What follows may start flights and move the list.
        const int order = flight.order;
        const engine::Ref<engine::GameObject> landed = flight.flying;
        PlaySound(BoardSound::COLLECT);
        if (UITarget && order >= 1 && order <= 4) UITarget->UpdateTargetAmount(order);
        if (landed) engine().Destroy(landed.get());
        flyingItems -= 1;
    }
    nextFlightEvent = flights.size() > count ? -std::numeric_limits<double>::infinity() : nextLandingCheck;
    if (!anyLanded) return;
    std::erase_if(flights, [](const Flight& flight) { return flight.landed; });
    if (flights.empty()) SetWantsFixedUpdate(false);
}

void Board::AddScore(int points) {
    // A long auto-play's cascade levels can take the score past the largest int: it stays
    // there rather than wrapping round to a negative score that would be saved.
    constexpr int kMaxScore = std::numeric_limits<int>::max();
    score = points > 0 && score > kMaxScore - points ? kMaxScore : score + points;
    if (UITop) {
        UITop->UpdateProgressBar(score);
        UITop->UpdateScoreAmount(score);
    }
    UpdateScoreTargets();
}

void Board::UpdateScoreTargets() {
    // A score target is met by reaching its amount; what is left is the missing score.
    const int amounts[] = {level().target1Amount, level().target2Amount, level().target3Amount,
                           level().target4Amount};
    for (int order = 1; order <= 4; ++order)
        if (TargetType(order) == TARGET_TYPE::SCORE) *TargetLeft(order) = std::max(0, amounts[order - 1] - score);
}

bool Board::IsLevelCompleted() const {
    return target1Left == 0 && target2Left == 0 && target3Left == 0 && target4Left == 0;
}

void Board::SaveLevelInfo() {
    const LevelLoader& d = level();
    star = score < d.score1Star ? 0 : score < d.score2Star ? 1 : score < d.score3Star ? 2 : 3;
    GameData* data = GameData::instance.get();
    if (!data) return;
    data->SaveLevelStatistics(d.level, score, star);
    if (d.level == data->openedLevel && data->openedLevel < configure().maxLevel)
        data->SaveOpendedLevel(data->openedLevel + 1);
    const int bonus[] = {0, configure().bonus1Star, configure().bonus2Star, configure().bonus3Star};
    if (star > 0) data->SavePlayerCoin(data->playerCoin + bonus[star]);
}

std::vector<Item*> Board::GetRandomItems(int number) {
    std::vector<Item*> cookies;
    for (Node* cell : nodes)
        if (Item* piece = cell->item.get(); piece && piece->IsCookie()) cookies.push_back(piece);
    std::vector<Item*> chosen;
    while (static_cast<int>(chosen.size()) < number && !cookies.empty()) {
        const int k = engine().random.Range(0, static_cast<int>(cookies.size()));
        chosen.push_back(cookies[static_cast<std::size_t>(k)]);
        cookies.erase(cookies.begin() + k);
    }
    return chosen;
}

std::vector<Item*> Board::GetAllSpecialItems() const {
    std::vector<Item*> specials;
    for (Node* cell : nodes)
        if (Item* piece = cell->item.get();
            piece && (piece->type == ITEM_TYPE::COOKIE_RAINBOW || Item::IsBreaker(piece->type)))
            specials.push_back(piece);
    return specials;
}

Routine Board::PreWinAutoPlay() {
    autoPlaying = true;
    HideHint();
    dropTime = 1;
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitForSeconds(0.5);
    if (completedPopup) completedPopup->OpenPopup();
    PlaySound(BoardSound::POPUP_COMPLETED);
    co_await WaitForSeconds(1.0);
    ClosePopup("CompletedPopup(Clone)");
    co_await WaitForSeconds(0.5);

    state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
    std::vector<engine::Ref<Item>> chosen;
    for (Item* cookie : GetRandomItems(moveLeft)) chosen.emplace_back(cookie);
    for (engine::Ref<Item>& cookie : chosen) {
        if (!cookie) continue;
        cookie->SetRandomNextType();
        cookie->nextSound = false;
        moveLeft -= 1;
        if (UITop) UITop->DecreaseMoves(true);
        const Vec3 start = UITop ? UITop->MovesWorldPosition() : TargetIconPosition(0);
        engine::GameObject* goldStar = engine().Instantiate(Configure::StarGold());
        if (goldStar) goldStar->SetPosition(start);
        const double began = engine().time.time;
        while (true) {
            const float t = engine::Clamp01(static_cast<float>((engine().time.time - began) / 0.2));
            if (goldStar && cookie) {
                const Vec3 end = cookie->gameObject->position();
                goldStar->SetPosition(start + (end - start) * t +
                                      Vec3(1, 1, 0) * std::sin(t * std::numbers::pi_v<float>));
            }
            if (t >= 1) break;
            co_await engine::NextFrame();
        }
        if (goldStar) engine().Destroy(goldStar);
        if (cookie) cookie->Destroy(false);
        co_await WaitForSeconds(0.1);
    }
    co_await WaitForSeconds(0.5);

    // A special piece that cannot go off (a cage that never breaks) must not hold the win up.
    const std::size_t maxPicks = 4 * nodes.size() + 4;
    std::size_t picks = 0;
    for (auto specials = GetAllSpecialItems(); !specials.empty() && picks < maxPicks;
         specials = GetAllSpecialItems()) {
        while (!specials.empty() && picks++ < maxPicks) {
            Item* special = specials[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(specials.size())))];
            if (special->type == ITEM_TYPE::COOKIE_RAINBOW && SpecialEffects::instance)
                SpecialEffects::instance->DestroyItemsSameColor(level().RandomColor(engine().random.engine()), *special);
            special->Destroy(false);
            // What the piece set off (sweeps, the cycles they end with) runs to its end before
            // the next pick: a pick made while they run would race them, and which came first
            // would depend on how time is stepped.
            while (true) {
                co_await WaitCounter(destroyingItems);
                Drop();
                co_await WaitCounter(droppingItems);
                if (IsStill()) break;
                co_await WaitForSeconds(kPollInterval);
            }
            specials = GetAllSpecialItems();
            // Pieces already going off are not picked again.
            std::erase_if(specials, [](Item* piece) { return piece->destroying; });
        }
        co_await DestroyMatches();
    }
    // Cycles and sweeps the specials set off may still be scoring: the result waits for them.
    while (!IsStill()) {
        co_await WaitCounter(destroyingItems);
        co_await WaitCounter(droppingItems);
        if (!IsStill()) co_await WaitForSeconds(kPollInterval);
    }
    co_await WaitForSeconds(0.5);
    SaveLevelInfo();
    OpenWinPopup();
}

Routine Board::Plus5MovesPopup() {
    Configure::instance->beginFiveMoves = false;
    if (plus5MovesPopup) plus5MovesPopup->OpenPopup();
    co_await WaitForSeconds(1.0);
    ClosePopup("Plus5MovesPopup(Clone)");
}

void Board::ShowInspiringPopup() {
    const int k = engine().cosmetic.Range(0, 3);
    const engine::Ref<PopupOpener> openers[] = {amazingPopup, excellentPopup, greatPopup};
    const BoardSound sounds[] = {BoardSound::POPUP_AMAZING, BoardSound::POPUP_EXCELLENT, BoardSound::POPUP_GREAT};
    StartRoutine(InspiringPopup(openers[k], k));
    PlaySound(sounds[k]);
}

Routine Board::InspiringPopup(engine::Ref<PopupOpener> opener, int encouraging) {
    if (showingInspiringPopup) {
        co_await engine::NextFrame();
    } else {
        showingInspiringPopup = true;
    }
    if (opener) opener->OpenPopup();
    co_await WaitForSeconds(1.0);
    const char* names[] = {"AmazingPopup(Clone)", "ExcellentPopup(Clone)", "GreatPopup(Clone)"};
    ClosePopup(names[encouraging]);
    co_await WaitForSeconds(1.0);
    showingInspiringPopup = false;
}

}  // namespace board
