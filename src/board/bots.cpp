// The three bots behind Bot: the hint follower, the random player and the goal-directed one.
#include "board/board_view.h"
#include "board/bot.h"
#include "board/item.h"
#include "board/level_loader.h"

#include <algorithm>

namespace board {
namespace {

constexpr std::string_view kNames[] = {"hint", "random", "goal"};

// Plays the board's hint; after a bounce, any swap of two movable neighbours.
class HintBot : public Bot {
  public:
    explicit HintBot(std::uint64_t seed) : random(seed) {}

    HintMove Choose(Board& board) override {
        // Search on the side, with draws and a colour order of the bot's own: the board's own
        // hint (and its shake) and its draws stay as they were. The order starts from the
        // level's colours as listed, whatever the board's own searches made of that list.
        if (colors.empty()) {
            colors = LevelLoader::instance->usingColors;
            std::sort(colors.begin(), colors.end());
        }
        // Without a move the board reshuffles by itself once its hint check gets a look in;
        // swapping on meanwhile would starve that check. A look that finds nothing leaves the
        // draws as they were: whether the bot looks before the board's own check does depends
        // on how time is stepped.
        const engine::Random drawsBefore = random;
        const std::vector<int> colorsBefore = colors;
        HintMove move;
        std::vector<engine::Ref<Item>> items;
        if (!board.FindHintFor(random, colors, {items, move})) {
            random = drawsBefore;
            colors = colorsBefore;
            return {};
        }
        return bounced ? AnySwap(board) : move;
    }
    void Played(bool taken) override { bounced = !taken; }

  private:
    HintMove AnySwap(const Board& board) {
        std::vector<HintMove> swaps;
        for (Node* cell : board.nodes) {
            if (!cell->item || !cell->item->Movable()) continue;
            for (Node* other : {cell->RightNeighbor(), cell->BottomNeighbor()})
                if (other && other->item && other->item->Movable()) swaps.push_back({cell->item, other});
        }
        if (swaps.empty()) return {};
        return swaps[static_cast<std::size_t>(random.Range(0, static_cast<int>(swaps.size())))];
    }

    engine::Random random;
    std::vector<int> colors;  // the level's colours in the order the bot's last search left them
    bool bounced = false;
};

// Shared by the bots that choose among the swaps the board takes: a swap that bounced all the
// same (the view and the board disagreed) is not tried again on the unchanged board.
class ViewBot : public Bot {
  public:
    explicit ViewBot(std::uint64_t seed) : random(seed) {}

    HintMove Choose(Board& board) override {
        const BoardView view(board);
        candidates.clear();
        for (const ViewSwap& swap : view.LegalSwaps())
            if (std::find(bounced.begin(), bounced.end(), swap) == bounced.end()) candidates.push_back(swap);
        if (candidates.empty()) return {};
        last = Pick(view);
        return view.ToMove(board, last);
    }
    void Played(bool taken) override {
        if (taken)
            bounced.clear();
        else
            bounced.push_back({std::min(last.from, last.to), std::max(last.from, last.to)});
    }

  protected:
    // One of `candidates` (not empty), possibly turned round: which piece is dragged decides
    // which one becomes the special and where a combination is centred.
    virtual ViewSwap Pick(const BoardView& view) = 0;

    engine::Random random;
    std::vector<ViewSwap> candidates;

  private:
    std::vector<ViewSwap> bounced;  // as LegalSwaps lists them
    ViewSwap last;
};

class RandomBot : public ViewBot {
  public:
    using ViewBot::ViewBot;

  protected:
    ViewSwap Pick(const BoardView&) override {
        return candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    }
};

// Scores every swap, both ways round, by what its first wave does for the open targets,
// and plays the best; ties are drawn at random.
class GoalBot : public ViewBot {
  public:
    using ViewBot::ViewBot;

  protected:
    ViewSwap Pick(const BoardView& view) override {
        best.clear();
        double bestValue = -1;
        for (const ViewSwap& pair : candidates) {
            for (const ViewSwap swap : {pair, ViewSwap{pair.to, pair.from}}) {
                const double value = Value(view, view.Outcome(swap));
                if (value > bestValue + kTie) {
                    bestValue = value;
                    best.clear();
                }
                if (value > bestValue - kTie) best.push_back(swap);
            }
        }
        return best[static_cast<std::size_t>(random.Range(0, static_cast<int>(best.size())))];
    }

  private:
    static constexpr double kTie = 1e-9;

    // What one unit of a target is worth: plain cookies come by the dozen, the rest are few
    // and each one a step.
    static double UnitValue(TARGET_TYPE type) {
        switch (type) {
            case TARGET_TYPE::COOKIE:
                return 1;
            case TARGET_TYPE::GINGERBREAD:
                return 4;
            case TARGET_TYPE::COLLECTIBLE:
                return 12;
            case TARGET_TYPE::COLUMN_ROW_BREAKER:
            case TARGET_TYPE::BOMB_BREAKER:
            case TARGET_TYPE::X_BREAKER:
            case TARGET_TYPE::RAINBOW:
                return 5;
            default:
                return 2.5;
        }
    }

    static double Value(const BoardView& view, const SwapOutcome& outcome) {
        double value = 0;
        bool collectibles = false, specials = false;
        for (std::size_t n = 0; n < view.targets.size(); ++n) {
            const BoardView::Target& target = view.targets[n];
            value += outcome.progress[n] * UnitValue(target.type);
            if (target.left <= 0) continue;
            collectibles |= target.type == TARGET_TYPE::COLLECTIBLE;
            specials |= target.type >= TARGET_TYPE::COLUMN_ROW_BREAKER && target.type != TARGET_TYPE::CAGE &&
                        target.type != TARGET_TYPE::GINGERBREAD && target.type != TARGET_TYPE::CHOCOLATE &&
                        target.type != TARGET_TYPE::ROCK_CANDY;
        }
        // A special made now is worth a few pieces later, more when a target asks for them.
        value +=
            (specials ? 4.0 : 1.5) * outcome.specialsMade + (specials ? 6.0 : 3.0) * outcome.rainbowsMade;
        if (collectibles) value += 3.0 * outcome.collectibleFall;
        // Otherwise equal swaps: more pieces, and lower on the board, where the refill cascades.
        value += 0.05 * outcome.destroyed + 0.02 * outcome.lowestRow;
        return value;
    }

    std::vector<ViewSwap> best;
};

}  // namespace

std::optional<BotKind> BotNamed(std::string_view name) {
    for (std::size_t k = 0; k < std::size(kNames); ++k)
        if (kNames[k] == name) return static_cast<BotKind>(k);
    return std::nullopt;
}

std::string_view NameOf(BotKind kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed) {
    switch (kind) {
        case BotKind::RANDOM:
            return std::make_unique<RandomBot>(seed);
        case BotKind::GOAL:
            return std::make_unique<GoalBot>(seed);
        case BotKind::HINT:
            break;
    }
    return std::make_unique<HintBot>(seed);
}

}  // namespace board
