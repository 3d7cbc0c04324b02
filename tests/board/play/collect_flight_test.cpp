// The flights of collected pieces to their target icons: when they set off, how long they
// take with others in the air, where they land and what they leave behind.
#include "play_fixture.h"

#include <algorithm>
#include <functional>

namespace board::testing {
namespace {

class CollectFlightTest : public PlayFixture {
protected:
    // A piece's picture in the air, watched frame by frame.
    struct Watched {
        engine::Ref<engine::GameObject> picture;
        engine::Vec3 lastSeen;  // the picture's world position on the last frame it was there
        double collected = 0;
        double landed = -1;  // game time of the first frame without the picture
    };

    void SetUp() override {
        PlayFixture::SetUp();
        settings.showHint = false;
        // Blue (1) counts for target 1, red (5) for target 2; no runs on the board.
        Level({"BRG", "RGB", "GBR"}, {1, 2, 5});
        levelData.target1Amount = 10;
        levelData.target1Color = 1;
        levelData.target2Type = TARGET_TYPE::COOKIE;
        levelData.target2Amount = 10;
        levelData.target2Color = 5;
        OpenAndWait();
        for (std::size_t k = 0; k < 2; ++k) {
            engine::GameObject* icon = engine.CreateObject("Target Icon");
            icon->localPosition = kIcons[k];
            board->targetIcons[k] = icon;
        }
    }

    // Collects the piece at (i, j) and returns its picture, watched from now on.
    Watched& Collect(int i, int j) {
        board->CollectItem(*At(i, j));
        engine::GameObject* picture = engine.Roots().back().get();
        EXPECT_EQ(picture->name, "Flying Cookie");
        watched.push_back({picture, picture->position(), engine.time.time});
        return watched.back();
    }

    void StepFrame() {
        engine.Step(1.0f / 60);
        for (Watched& w : watched) {
            if (w.picture) w.lastSeen = w.picture->position();
            else if (w.landed < 0) w.landed = engine.time.time;
        }
    }

    static constexpr engine::Vec3 kIcons[2] = {{3, 5, 0}, {-3, 4, 0}};
    std::vector<Watched> watched;
};

// Each kind of piece counts for its own kind of target and sends its picture from where it
// was; only cookies (and collectibles, counted elsewhere) are matched by colour.
TEST_F(CollectFlightTest, APieceCountsForTheTargetOfItsKindAndSendsItsPicture) {
    struct Case {
        ITEM_TYPE piece;
        TARGET_TYPE target;
        int targetColor;
        const char* flyingName;  // null: the target does not count the piece
        std::string picture;
    };
    const Case cases[] = {
        {ITEM_TYPE::COOKIE_3, TARGET_TYPE::COOKIE, 3, "Flying Cookie",
         Configure::ItemPath(ITEM_TYPE::COOKIE_3)},
        {ITEM_TYPE::COOKIE_3, TARGET_TYPE::COOKIE, 4, nullptr, ""},
        {ITEM_TYPE::COOKIE_3, TARGET_TYPE::MARSHMALLOW, 3, nullptr, ""},
        {ITEM_TYPE::GINGERBREAD_2, TARGET_TYPE::GINGERBREAD, 6, "Flying Gingerbread",
         Configure::GingerbreadGeneric()},
        {ITEM_TYPE::MARSHMALLOW, TARGET_TYPE::MARSHMALLOW, 2, "Flying Marshmallow", Configure::Marshmallow()},
        {ITEM_TYPE::CHOCOLATE_2_LAYER, TARGET_TYPE::CHOCOLATE, 0, "Flying Chocolate",
         Configure::Chocolate1()},
        {ITEM_TYPE::COOKIE_4_COLUMN_BREAKER, TARGET_TYPE::COLUMN_ROW_BREAKER, 1, "Flying Column Row Breaker",
         Configure::ColumnRowBreaker()},
        {ITEM_TYPE::COOKIE_2_ROW_BREAKER, TARGET_TYPE::COLUMN_ROW_BREAKER, 0, "Flying Column Row Breaker",
         Configure::ColumnRowBreaker()},
        {ITEM_TYPE::COOKIE_2_ROW_BREAKER, TARGET_TYPE::BOMB_BREAKER, 0, nullptr, ""},
        {ITEM_TYPE::COOKIE_5_BOMB_BREAKER, TARGET_TYPE::BOMB_BREAKER, 0, "Flying Bomb Breaker",
         Configure::GenericBombBreaker()},
        {ITEM_TYPE::COOKIE_6_X_BREAKER, TARGET_TYPE::X_BREAKER, 0, "Flying X Breaker",
         Configure::GenericXBreaker()},
        {ITEM_TYPE::COOKIE_RAINBOW, TARGET_TYPE::RAINBOW, 0, "Flying Rainbow", Configure::CookieRainbow()},
        {ITEM_TYPE::ROCK_CANDY_4, TARGET_TYPE::ROCK_CANDY, 0, "Flying Rock Candy",
         Configure::RockCandyGeneric()},
        {ITEM_TYPE::COLLECTIBLE_1, TARGET_TYPE::COLLECTIBLE, 0, nullptr, ""},
    };
    Item& piece = *At(1, 2);
    const ITEM_TYPE typeBefore = piece.type;
    const int colorBefore = piece.color;
    const engine::Vec3 at = piece.gameObject->position();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "piece " << static_cast<int>(c.piece) << ", target "
                                          << static_cast<int>(c.target) << " of colour " << c.targetColor);
        // Target 3 waits for the case's kind; targets 1 and 2 want blue and red cookies.
        levelData.target3Type = c.target;
        levelData.target3Color = c.targetColor;
        board->target3Left = 2;
        const int otherTargets = board->target1Left + board->target2Left;
        const std::size_t rootsBefore = engine.Roots().size();
        piece.type = c.piece;
        piece.color = ItemRules::ColorOf(c.piece);
        board->CollectItem(piece);
        EXPECT_EQ(board->target1Left + board->target2Left, otherTargets);
        if (!c.flyingName) {
            EXPECT_EQ(board->target3Left, 2);
            EXPECT_EQ(engine.Roots().size(), rootsBefore);
            continue;
        }
        EXPECT_EQ(board->target3Left, 1);
        ASSERT_EQ(engine.Roots().size(), rootsBefore + 1);
        const engine::GameObject& flying = *engine.Roots().back();
        EXPECT_EQ(flying.name, c.flyingName);
        EXPECT_EQ(flying.position(), at);
        EXPECT_EQ(flying.localScale, engine::Vec3::One());
        const auto* picture = flying.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sprite, c.picture);
        EXPECT_EQ(picture->sortingLayer, engine.SortingLayer("On Top UI"));
    }
    piece.type = typeBefore;
    piece.color = colorBefore;
}

// The first target still waiting takes the piece: one that has all it needs passes it on.
TEST_F(CollectFlightTest, ATargetWithNothingLeftPassesThePieceToTheNext) {
    levelData.target3Type = TARGET_TYPE::COOKIE;
    levelData.target3Color = 1;
    board->target3Left = 4;
    board->target1Left = 1;
    board->CollectItem(*At(0, 0));  // blue
    board->CollectItem(*At(1, 2));  // blue
    EXPECT_EQ(board->target1Left, 0);
    EXPECT_EQ(board->target3Left, 3);
    EXPECT_EQ(board->target2Left, 10);
    const auto& roots = engine.Roots();
    EXPECT_EQ(
        std::count_if(roots.begin(), roots.end(), [](const auto& o) { return o->name == "Flying Cookie"; }),
        2);
}

TEST_F(CollectFlightTest, AFlightSetsOffOnTheNextFixedStepAndLandsOnItsTargetsIcon) {
    Collect(0, 0);
    Collect(0, 1);
    EXPECT_EQ(board->target1Left, 9);
    EXPECT_EQ(board->target2Left, 9);
    EXPECT_EQ(board->flyingItems, 0);
    const double stepBefore = engine.time.fixedTime;
    while (engine.time.fixedTime == stepBefore) StepFrame();
    EXPECT_EQ(board->flyingItems, 2);
    while (board->flyingItems > 0 && engine.time.time < 5) StepFrame();
    StepFrame();
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_GE(watched[k].landed, 0) << "flight " << k;
        EXPECT_NEAR(watched[k].lastSeen.x, kIcons[k].x, 0.1) << "flight " << k;
        EXPECT_NEAR(watched[k].lastSeen.y, kIcons[k].y, 0.1) << "flight " << k;
    }
    EXPECT_EQ(board->flyingItems, 0);
    EXPECT_TRUE(board->IsStill());
}

// A flight lasts 0.4 units of path at 2 s + 0.25 s per flight in the air, itself included,
// counted when it sets off.
TEST_F(CollectFlightTest, AFlightTakesLongerTheMoreFlightsAreInTheAir) {
    struct Case {
        const char* name;
        double secondAfter;  // seconds between the two collections
        double firstTakes, secondTakes;
    };
    for (const Case& c : {Case{"together", 0, 0.9, 1.0}, Case{"while the first flies", 0.5, 0.9, 1.0},
                          Case{"after the first landed", 1.2, 0.9, 0.9}}) {
        watched.clear();
        Collect(0, 0);
        const double start = engine.time.time;
        while (engine.time.time < start + c.secondAfter - 1e-9) StepFrame();
        Collect(2, 2);
        while ((watched[0].landed < 0 || watched[1].landed < 0) && engine.time.time < start + 5) StepFrame();
        // Setting off and landing each wait for a fixed step; a landing shows a frame late.
        const double slack = 2 * 0.02 + 1.0 / 60;
        for (std::size_t k = 0; k < 2; ++k) {
            const double takes = watched[k].landed - watched[k].collected;
            const double expected = k == 0 ? c.firstTakes : c.secondTakes;
            EXPECT_GE(takes, expected - 1e-6) << c.name << ", flight " << k;
            EXPECT_LE(takes, expected + slack) << c.name << ", flight " << k;
        }
        EXPECT_EQ(board->flyingItems, 0) << c.name;
    }
}

// After every frame a picture stands where its path puts it at the frame's last fixed
// step, bit for bit, whether the frame held one fixed step, several or none.
TEST_F(CollectFlightTest, APictureEndsEachFrameOnItsPathAtTheFramesLastFixedStep) {
    engine::Random draws = engine.cosmetic;  // the flight draws its middle point next
    Watched& flight = Collect(0, 0);
    const engine::Vec3 start = flight.lastSeen;
    const float middleX = start.x + draws.Range(-2.f, 2.f);
    const float middleY = start.y + draws.Range(-1.f, 0.f);
    const FlightPath path(start, {middleX, middleY, 0}, kIcons[0]);
    const double stepBefore = engine.time.fixedTime;
    while (engine.time.fixedTime == stepBefore) StepFrame();  // frames shorter than a step
    const double began = engine.time.fixedTime;
    const double divisor = 2.25;  // the only flight in the air

    const float frames[] = {0.02f, 0.06f, 0.01f, 0.05f, 0.08f, 0.005f, 0.04f};
    int framesSeen = 0, framesOfSeveralSteps = 0;
    for (std::size_t k = 0; engine.time.time < began + 2; ++k) {
        const double stepsBefore = engine.time.fixedTime;
        engine.Step(frames[k % std::size(frames)]);
        if (!flight.picture) break;
        const engine::Vec3 expected = path.At(static_cast<float>((engine.time.fixedTime - began) / divisor));
        const engine::Vec3 seen = flight.picture->position();
        EXPECT_EQ(seen.x, expected.x) << "frame " << k;
        EXPECT_EQ(seen.y, expected.y) << "frame " << k;
        framesSeen += 1;
        framesOfSeveralSteps += engine.time.fixedTime > stepsBefore + 0.03;
    }
    EXPECT_FALSE(flight.picture) << "the flight landed";
    EXPECT_GT(framesSeen, 20);
    EXPECT_GT(framesOfSeveralSteps, 5);
}

// The game time of every fixed step and of every landing a target strip hears of.
class FlightLog : public TargetStrip {
public:
    FlightLog() { wantsFixedUpdate = true; }
    void FixedUpdate() override { steps.push_back(engine().time.time); }
    void UpdateTargetAmount(int order) override {
        landings.push_back({order, engine().time.time});
        if (onLanding) onLanding();
    }

    // The time of the first step from `began` at which a flight of `divisor` has reached
    // the end of its path, u = (time - began) / divisor as a float; -1 when none has.
    double FirstStepAtEnd(double began, double divisor) const {
        const auto end = std::find_if(steps.begin(), steps.end(), [&](double time) {
            return time >= began && static_cast<float>((time - began) / divisor) >= FlightPath::kEnd;
        });
        return end == steps.end() ? -1 : *end;
    }

    struct Landing {
        int order;
        double time;
    };
    std::vector<double> steps;
    std::vector<Landing> landings;
    std::function<void()> onLanding;
};

// Frames of one or several fixed steps.
constexpr float kUnevenFrames[] = {0.1f, 1.0f / 60, 0.07f, 0.013f, 0.05f, 0.11f, 0.03f};

// A flight lands on the first fixed step at which its u, (time - set off) / divisor as a
// float, has reached the end of its path: not a step earlier, and not held back to the
// last step of a frame of several.
TEST_F(CollectFlightTest, AFlightLandsOnTheFirstFixedStepAtTheEndOfItsPath) {
    auto* log = engine.CreateObject("Flight Log")->AddComponent<FlightLog>();
    board->UITarget = log;
    std::size_t frame = 0;
    const auto stepFor = [&](double seconds) {
        const double until = engine.time.time + seconds;
        while (engine.time.time < until && log->landings.size() < 2)
            engine.Step(kUnevenFrames[frame++ % std::size(kUnevenFrames)]);
    };
    struct Collected {
        int order;
        std::size_t stepsBefore;  // the flight sets off on the next fixed step
        double divisor;           // two flights in the air for the second
    };
    std::vector<Collected> collected;
    Collect(0, 0);  // blue, for target 1
    collected.push_back({1, log->steps.size(), 2.25});
    stepFor(0.3);
    Collect(2, 2);  // red, for target 2
    collected.push_back({2, log->steps.size(), 2.5});
    stepFor(5);
    ASSERT_EQ(log->landings.size(), 2u);
    for (const Collected& c : collected) {
        SCOPED_TRACE(::testing::Message() << "target " << c.order);
        ASSERT_LT(c.stepsBefore, log->steps.size());
        const double landing = log->FirstStepAtEnd(log->steps[c.stepsBefore], c.divisor);
        ASSERT_GE(landing, 0);
        const auto heard = std::find_if(log->landings.begin(), log->landings.end(),
                                        [&](const FlightLog::Landing& l) { return l.order == c.order; });
        ASSERT_NE(heard, log->landings.end());
        EXPECT_EQ(heard->time, landing);
    }
    EXPECT_EQ(board->flyingItems, 0);
}

// A piece collected as a flight lands, in the middle of the flights' walk, sets off on the
// next fixed step, alone in the air, and lands on the first step at the end of its path.
TEST_F(CollectFlightTest, AFlightCollectedAsAnotherLandsSetsOffOnTheNextFixedStep) {
    auto* log = engine.CreateObject("Flight Log")->AddComponent<FlightLog>();
    board->UITarget = log;
    log->onLanding = [&] {
        if (log->landings.size() == 1) board->CollectItem(*At(1, 2));  // blue, for target 1
    };
    Collect(0, 0);
    const std::size_t stepsBefore = log->steps.size();
    for (std::size_t frame = 0; log->landings.size() < 2 && engine.time.time < 5; ++frame)
        engine.Step(kUnevenFrames[frame % std::size(kUnevenFrames)]);
    ASSERT_EQ(log->landings.size(), 2u);
    ASSERT_LT(stepsBefore, log->steps.size());
    EXPECT_EQ(log->landings[0].time, log->FirstStepAtEnd(log->steps[stepsBefore], 2.25));
    const auto setOff = std::upper_bound(log->steps.begin(), log->steps.end(), log->landings[0].time);
    ASSERT_NE(setOff, log->steps.end());
    EXPECT_EQ(log->landings[1].time, log->FirstStepAtEnd(*setOff, 2.25));
    EXPECT_EQ(board->flyingItems, 0);
}

TEST_F(CollectFlightTest, AFlightWhosePictureIsRemovedStillLands) {
    Watched& flight = Collect(0, 0);
    while (board->flyingItems == 0 && engine.time.time < flight.collected + 1) StepFrame();
    ASSERT_EQ(board->flyingItems, 1);
    engine.Destroy(flight.picture.get());
    engine.Step(1.0f / 60);
    const double removed = engine.time.time;
    while (board->flyingItems > 0 && engine.time.time < removed + 5) StepFrame();
    EXPECT_EQ(board->flyingItems, 0);
    EXPECT_NEAR(engine.time.time - removed, 0.9, 0.05);
    EXPECT_TRUE(board->IsStill());
}

}  // namespace
}  // namespace board::testing
