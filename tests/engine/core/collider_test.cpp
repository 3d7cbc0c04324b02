#include <gtest/gtest.h>

#include "engine/engine.h"

#include <random>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

// Seeded scenes like a board's, and stranger ones: pieces in cells on boards that may be
// moved, scaled, mirrored or turned, pieces flying at the root, pieces and cells that carry
// colliders themselves, circles among boxes, two colliders on one object, ties of sorting
// order, and colliders switched off, hidden or on their way out.
struct RandomScene {
    std::mt19937 rng;
    Engine engine;
    std::vector<Collider2D*> attached;  // in the order attached

    explicit RandomScene(unsigned seed) : rng(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }

    void Transform(GameObject& o, bool plain) {
        o.localPosition = {Between(-3, 3), Between(-3, 3), 0};
        if (plain) return;
        const Vec3 scales[] = {{1, 1, 1}, {2, 2, 1}, {-1, 1, 1}, {0.5f, 1.5f, 1}, {1, 1, 3}};
        const float turns[] = {0, -0.f, 90, 30};
        o.localScale = scales[Below(5)];
        o.localRotation = turns[Below(4)];
    }
    void AddCollider(GameObject& o) {
        auto* sprite = o.GetComponent<SpriteRenderer>();
        if (!sprite) sprite = o.AddComponent<SpriteRenderer>();
        sprite->sortingLayer = Below(2);
        sprite->sortingOrder = Below(3);
        Collider2D* collider = Below(4) == 0 ? static_cast<Collider2D*>(o.AddComponent<CircleCollider2D>(Between(0.3f, 1)))
                                             : o.AddComponent<BoxCollider2D>(Vec2{Between(0.5f, 2), Between(0.5f, 2)});
        collider->offset = Below(3) == 0 ? Vec2{Between(-0.5f, 0.5f), Between(-0.5f, 0.5f)} : Vec2{0, 0};
        attached.push_back(collider);
    }
    void Build() {
        const int boards = 1 + Below(3);
        std::vector<GameObject*> pieces;
        for (int b = 0; b < boards; ++b) {
            GameObject* board = engine.CreateObject("Board");
            Transform(*board, Below(2) == 0);
            for (int c = 0; c < 6; ++c) {
                GameObject* cell = board->AddChild("Node");
                Transform(*cell, Below(6) != 0);
                if (Below(8) == 0) AddCollider(*cell);
                pieces.push_back(cell->AddChild("Piece"));
                Transform(*pieces.back(), Below(3) != 0);
            }
        }
        // Pieces in flight hang from the root, with no cell or board above them.
        for (int flying = Below(4); flying > 0; --flying) {
            pieces.push_back(engine.CreateObject("Piece"));
            Transform(*pieces.back(), Below(2) == 0);
        }
        // Attached in a mixed order, so one board's pieces follow another's.
        std::shuffle(pieces.begin(), pieces.end(), rng);
        for (GameObject* piece : pieces) {
            AddCollider(*piece);
            if (Below(6) == 0) AddCollider(*piece);
            if (Below(10) == 0) AddCollider(*piece->AddChild("Overlay"));
        }
        for (Collider2D* collider : attached) {
            switch (Below(12)) {
                case 0: collider->enabled = false; break;
                case 1: collider->gameObject->SetActive(false); break;
                case 2: engine.Destroy(collider->gameObject); break;
                default: break;
            }
        }
    }
};

int TreeIndex(const Engine& engine, const GameObject& target) {
    int index = 0, found = -1;
    for (auto& root : engine.Roots())
        root->Walk([&](GameObject& o) {
            if (&o == &target) found = index;
            ++index;
        });
    return found;
}

// The topmost collider under the point by the rule: highest sorting layer, then order,
// then the one drawn last (later in the tree), then the one attached last.
Collider2D* Topmost(const RandomScene& scene, Vec2 point) {
    Collider2D* best = nullptr;
    std::tuple<int, int, int, std::size_t> bestRank;
    for (std::size_t i = 0; i < scene.attached.size(); ++i) {
        Collider2D* c = scene.attached[i];
        const GameObject& o = *c->gameObject;
        if (!c->enabled || !o.activeInHierarchy() || o.IsPendingDestroy() || !c->Contains(point)) continue;
        const auto* sprite = o.GetComponent<SpriteRenderer>();
        const std::tuple rank{sprite->sortingLayer, sprite->sortingOrder, TreeIndex(scene.engine, o), i};
        if (!best || rank > bestRank) best = c, bestRank = rank;
    }
    return best;
}

TEST(ColliderTest, PointQueryFindsTheTopmostColliderInRandomScenes) {
    int hits = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomScene scene(seed);
        scene.Build();
        for (int probe = 0; probe < 40; ++probe) {
            // Near a collider's object, where colliders crowd, or anywhere.
            const Vec2 near = scene.attached[static_cast<std::size_t>(scene.Below(static_cast<int>(scene.attached.size())))]
                                  ->gameObject->position()
                                  .xy();
            const Vec2 point = probe % 2 ? near + Vec2{scene.Between(-0.6f, 0.6f), scene.Between(-0.6f, 0.6f)}
                                         : Vec2{scene.Between(-6, 6), scene.Between(-6, 6)};
            Collider2D* expected = Topmost(scene, point);
            hits += expected != nullptr;
            ASSERT_EQ(scene.engine.OverlapPoint(point), expected) << "seed " << seed << " at " << point.x << "," << point.y;
        }
    }
    EXPECT_GT(hits, 600) << "the scenes should be hit often enough to test the choice";
}

// Pieces of two boards, attached in turn: the query's memo of the board above the cells
// must follow each piece to its own board.
TEST(ColliderTest, PiecesOfTwoBoardsAttachedInTurnAreFoundOnTheirOwnBoard) {
    Engine engine;
    GameObject* left = engine.CreateObject("Left");
    GameObject* right = engine.CreateObject("Right");
    left->localPosition = {-5, 0, 0};
    right->localPosition = {5, 0, 0};
    right->localScale = {2, 2, 1};
    std::vector<Collider2D*> leftPieces, rightPieces;
    for (int i = 0; i < 3; ++i)
        for (auto [board, pieces] : {std::pair{left, &leftPieces}, std::pair{right, &rightPieces}}) {
            GameObject* cell = board->AddChild("Node");
            cell->localPosition = {0, static_cast<float>(i), 0};
            pieces->push_back(cell->AddChild("Piece")->AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f}));
        }
    for (int i = 0; i < 3; ++i) {
        const float y = static_cast<float>(i);
        EXPECT_EQ(engine.OverlapPoint({-5, y}), leftPieces[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(engine.OverlapPoint({5, 2 * y}), rightPieces[static_cast<std::size_t>(i)]) << "scaled board, " << i;
        EXPECT_EQ(engine.OverlapPoint({5.4f, 2 * y}), rightPieces[static_cast<std::size_t>(i)]) << "inside only when scaled";
    }
    right->localRotation = 90;  // the cells' rows now run along -x
    EXPECT_EQ(engine.OverlapPoint({5 - 2 * 2, 0}), rightPieces[2]);
    EXPECT_EQ(engine.OverlapPoint({5, 4}), nullptr);
}

}  // namespace
