/*
 * Keeps the numbers and pictures of the top strip in step with the game. Create builds the
 * widgets, Awake registers the strip with the board, and Start loads the moves, star thresholds
 * and cake from the level. Score updates then start short routines that run over several frames:
 * one counts the score label up, another moves the bar, and a third celebrates a star. These
 * routines share `duration`, and they look up their widgets again after waiting, since a widget
 * can be gone by then. The moves counter changes at once, without a routine.
 */
#include "meta/play/ui_top.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::Configure;

namespace {
// The width is used twice, for the fill picture and in MarkAt, so that the marks stay on the ends
// of their bands. Measured from the bar's centre, 0.4 gives -31.2, 0.7 gives 62.4 and 1.0 gives
// 156, the right edge.
constexpr Vec2 kFillSize{312, 22};
// Small enough that the cake stays inside the strip at the punch's widest.
constexpr Vec3 kCakePunch{0.2f, 0.2f, 0};
// Stop finds the running punch by this name, so the tween must be started under the same one.
constexpr const char* kCakePunchTween = "CakePunch";
constexpr float kCakePunchTime = 2.0f;

// The star marks sit on the bar where their band ends.
constexpr float MarkAt(float fill) { return kFillSize.x * (fill - 0.5f); }

// clang-format off
constexpr Widget kTopStrip[] = {
    {.kind = Kind::Image, .name = "UITop", .content = "UI/HUD/top_strip", .anchor = Anchor::StretchTop,
     .size = {0, 150}},
    {.kind = Kind::Image, .name = "Cake", .parent = "UITop", .anchor = Anchor::Left, .size = {116, 116},
     .margin = 24},
    {.kind = Kind::Label, .name = "LevelText", .parent = "UITop", .at = {-55, 38}, .size = {240, 50},
     .fontSize = 34},
    {.kind = Kind::Label, .name = "ScoreText", .parent = "UITop", .content = "0", .at = {-55, 0}, .size = {240, 40},
     .fontSize = 30},
    {.kind = Kind::Image, .name = "ProgressBar", .parent = "UITop", .content = "UI/HUD/progress_frame",
     .at = {-50, -40}, .size = {320, 30}},
    {.kind = Kind::Image, .name = "Fill", .parent = "ProgressBar", .content = "UI/HUD/progress_fill",
     .size = kFillSize},
    {.kind = Kind::Image, .name = "ProgressStar1", .parent = "ProgressBar", .content = UITop::kStarMarkSprite,
     .at = {MarkAt(UITop::kStarFills[0]), 0}, .size = {40, 40}},
    {.kind = Kind::Image, .name = "ProgressStar2", .parent = "ProgressBar", .content = UITop::kStarMarkSprite,
     .at = {MarkAt(UITop::kStarFills[1]), 0}, .size = {40, 40}},
    {.kind = Kind::Image, .name = "ProgressStar3", .parent = "ProgressBar", .content = UITop::kStarMarkSprite,
     .at = {MarkAt(UITop::kStarFills[2]), 0}, .size = {40, 40}},
    {.kind = Kind::Label, .name = "MovesCaption", .parent = "UITop", .content = "Moves", .anchor = Anchor::Right,
     .at = {0, 40}, .size = {200, 40}, .margin = 20, .fontSize = 28},
    {.kind = Kind::Label, .name = "MovesText", .parent = "UITop", .anchor = Anchor::Right, .at = {0, -12},
     .size = {200, 80}, .margin = 20, .fontSize = 64},
};
// clang-format on
}  // namespace

// Attaches the component to the strip's object and links its fields to the widgets by the names in
// kTopStrip.
UITop* UITop::Create(GameObject& canvas) {
    const Layout layout = BuildLayout(canvas, kTopStrip);
    auto* top = layout.Find("UITop")->AddComponent<UITop>();
    top->cake = layout.Get<Image>("Cake");
    top->levelText = layout.Get<Text>("LevelText");
    top->scoreText = layout.Get<Text>("ScoreText");
    top->progess = layout.Get<Image>("Fill");
    // Filling along the width is what makes fillAmount agree with the star marks, which MarkAt
    // spreads over the same direction.
    top->progess->fill = Image::Fill::HORIZONTAL;
    top->progess->fillAmount = 0;
    top->progressStar1 = layout.Get<Image>("ProgressStar1");
    top->progressStar2 = layout.Get<Image>("ProgressStar2");
    top->progressStar3 = layout.Get<Image>("ProgressStar3");
    top->movesText = layout.Get<Text>("MovesText");
    return top;
}

// Registers the strip so that the board can send it score and move updates. With no board it is
// left unregistered.
void UITop::Awake() {
    if (board::Board* board = board::Board::Find()) board->UITop = this;
}

// Needs both the level and the settings; if either is missing, the strip keeps the look of its
// layout and the fields their defaults.
void UITop::Start() {
    const board::LevelLoader* level = board::LevelLoader::instance.get();
    const Configure* settings = Configure::instance.get();
    if (!level || !settings) return;
    if (auto* label = levelText.get()) label->text = "Level " + std::to_string(level->level);
    if (auto* label = scoreText.get()) label->text = "0";
    moves = level->moves;
    // The extra moves are added to the level's own: 20 moves with plusMoves at 5 start at 25. The
    // flag is read here and left as it is.
    if (settings->beginFiveMoves) moves += settings->plusMoves;
    ShowMoves();
    star1 = level->score1Star;
    star2 = level->score2Star;
    star3 = level->score3Star;
    if (auto* bar = progess.get()) bar->fillAmount = 0;
    cakeNumber = level->cake;
    ShowCake(1);
}

void UITop::ShowMoves() {
    if (auto* label = movesText.get()) label->text = std::to_string(moves);
}

// Builds the picture's name from the cake and its stage: cake 3 at stage 2 is "cake_3_2". Start
// must have set cakeNumber before this is called.
void UITop::ShowCake(int stage) {
    if (auto* picture = cake.get())
        picture->sprite = Configure::Cake("cake_" + std::to_string(cakeNumber) + "_" + std::to_string(stage));
}

void UITop::UpdateScoreAmount(int score) { StartRoutine(StartUpdateScore(score)); }

// Counts in a straight line from `start` to the target: from 100 to 300 in 0.5 seconds, the label
// reads 200 after 0.25. `start` moves on only when a count finishes, with the exact target written
// last so that rounding leaves no trace.
Routine UITop::StartUpdateScore(int target) {
    float timer = 0;
    while (true) {
        timer += engine().time.deltaTime;
        auto* label = scoreText.get();
        if (timer >= duration) {
            start = target;
            if (label) label->text = std::to_string(target);
            co_return;
        }
        const float shown = static_cast<float>(start) + Clamp01(timer / duration) * static_cast<float>(target - start);
        if (label) label->text = std::to_string(static_cast<int>(shown));
        co_await NextFrame();
    }
}

// The bar fills piecewise: each band between two thresholds covers its own stretch.
void UITop::UpdateProgressBar(int score) {
    // The share of a band that the value has covered. An empty or reversed band counts as full,
    // which also avoids a division by zero.
    const auto fraction = [](int from, int to, int value) {
        return to > from ? static_cast<float>(value - from) / static_cast<float>(to - from) : 1.0f;
    };
    // With thresholds of 1000 and 2000, a score of 500 gives 0.5 * 0.4 = 0.2, and 1500 gives 0.4 +
    // 0.5 * 0.3 = 0.55. A score equal to a threshold already belongs to the next band.
    if (score < star1) {
        progress = fraction(0, star1, score) * progress1;
    } else if (score < star2) {
        progress = progress1 + fraction(star1, star2, score) * (progress2 - progress1);
        Greet(greeting1, 2, progressStar1.get());
    } else if (score < star3) {
        progress = progress2 + fraction(star2, star3, score) * (progress3 - progress2);
        Greet(greeting2, 3, progressStar2.get());
    } else {
        progress = progress3;
        Greet(greeting3, 4, progressStar3.get());
    }
    // `progress` takes the new value at once; the visible bar catches up in the routine.
    StartRoutine(StartUpdateProgress(progress));
}

// The flag is passed by reference and set first, so later scores in the same band return at the
// top. The cake stage is one above the star's number because stage 1 is the cake at the start.
void UITop::Greet(bool& greeting, int cakeStage, Image* mark) {
    if (greeting) return;
    greeting = true;
    ShowCake(cakeStage);
    StartRoutine(CelebrateStar(mark));
}

// Takes a Ref instead of a plain pointer because the mark is used after a wait, when it may no
// longer exist.
Routine UITop::CelebrateStar(Ref<Image> mark) {
    // A punch still under way ends at the cake's own size first: a new one would otherwise
    // start, and settle, from the smaller size it had reached.
    if (auto* picture = cake.get()) {
        Tweens().Stop(picture->gameObject, kCakePunchTween);
        picture->gameObject->localScale = Vec3::One();
        Tweens().PunchScale(picture->gameObject, kCakePunch,
                            {.time = kCakePunchTime, .name = kCakePunchTween});
    }
    // The wait equals the time the bar takes to move, so the mark turns gold as the bar arrives.
    co_await WaitForSeconds(duration);
    if (auto* image = mark.get()) image->sprite = Configure::ProgressGoldStar();
}

// Starts from the fill now on screen, not from the last target, so a new score arriving in
// mid-move continues without a jump.
Routine UITop::StartUpdateProgress(float target) {
    auto* bar = progess.get();
    if (!bar) co_return;
    Ref<Image> fill = bar;
    const float from = bar->fillAmount;
    float timer = 0;
    while (timer < duration) {
        timer += engine().time.deltaTime;
        // The cap stops the last frame from overshooting: a timer of 0.51 against 0.5 still counts
        // as 1. The line after the loop sets the exact target, also when `duration` is 0 and the
        // loop never runs.
        if (auto* image = fill.get()) image->fillAmount = from + std::min(timer / duration, 1.0f) * (target - from);
        co_await NextFrame();
    }
    if (auto* image = fill.get()) image->fillAmount = target;
}

void UITop::PlayMovesRing() {
    if (auto* label = movesText.get()) PlayCanvasEffect(Configure::RingExplosion(), *label->gameObject, kMovesRingSize);
}

// The ring depends on `effect` alone and plays even with no moves left; the counter stops at 0.
void UITop::DecreaseMoves(bool effect) {
    if (effect) PlayMovesRing();
    if (moves >= 1) {
        moves -= 1;
        ShowMoves();
    }
}

// Replaces the count instead of adding to it, whatever was left before.
void UITop::Set5Moves() {
    PlayMovesRing();
    moves = kKeepPlayingMoves;
    ShowMoves();
}

// Gives the label's place in world space for effects outside the canvas, or the origin when there
// is no label.
Vec3 UITop::MovesWorldPosition() const {
    auto* label = movesText.get();
    return label ? CanvasToWorld(*label->gameObject) : Vec3::Zero();
}

}  // namespace meta
