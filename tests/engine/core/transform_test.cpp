#include <gtest/gtest.h>

#include "engine/engine.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

using namespace engine;

namespace {

Vec3 Turn(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

std::vector<const GameObject*> RootFirst(const GameObject& o) {
    std::vector<const GameObject*> chain;
    for (const GameObject* p = &o; p; p = p->parent()) chain.insert(chain.begin(), p);
    return chain;
}

// The world position by its definition: the root's position, then each level's offset in
// its parent's world scale and rotation, added from the root down, with no shortcut for
// parents that neither scale nor rotate.
Vec3 DefinedPosition(const GameObject& o) {
    const auto chain = RootFirst(o);
    Vec3 world = chain.front()->localPosition;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const GameObject& parent = *chain[i - 1];
        const Vec3 scale = parent.lossyScale(), local = chain[i]->localPosition;
        world = world + Turn({local.x * scale.x, local.y * scale.y, local.z}, parent.rotation());
    }
    return world;
}

// The local position that puts `o` at `world`, undoing the parent's world transform.
Vec3 DefinedLocalFor(const GameObject& o, Vec3 world) {
    const GameObject* parent = o.parent();
    if (!parent) return world;
    const Vec3 rel = Turn(world - DefinedPosition(*parent), -parent->rotation());
    const Vec3 scale = parent->lossyScale();
    return {scale.x != 0 ? rel.x / scale.x : 0, scale.y != 0 ? rel.y / scale.y : 0, rel.z};
}

bool SameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Seeded random trees whose levels mostly keep scale 1 and rotation 0, as boards do, with
// now and then a scaled, mirrored, flattened or turned one, and offsets that round apart
// when added in another order.
struct RandomTree {
    std::mt19937 rng;
    explicit RandomTree(unsigned seed) : rng(seed) {}

    float Pick(std::initializer_list<float> values) {
        std::uniform_int_distribution<std::size_t> index(0, values.size() - 1);
        return values.begin()[index(rng)];
    }
    Vec3 Offset() {
        std::uniform_real_distribution<float> f(-50, 50);
        return {Pick({0.f, 0.3f, -100.1f, 1e-7f}) + f(rng), f(rng), Pick({0.f, -0.5f, 7.25f})};
    }
    void Shape(GameObject& o) {
        o.localPosition = Offset();
        const bool plain = std::uniform_int_distribution<int>(0, 3)(rng) != 0;
        o.localScale = plain ? Vec3::One()
                             : Vec3{Pick({1.f, 2.f, 0.7f, -1.f, 0.f, 1.3f}), Pick({1.f, 0.5f, -1.f, 3.1f}), Pick({1.f, 2.f})};
        o.localRotation = plain ? Pick({0.f, -0.f}) : Pick({0.f, 90.f, 30.f, -45.f, 12.5f});
    }
    // A chain of `depth` objects under a fresh root; returns the deepest.
    GameObject* Build(Engine& engine, int depth) {
        GameObject* o = engine.CreateObject("root");
        Shape(*o);
        for (int level = 1; level < depth; ++level) {
            o = o->AddChild("level");
            Shape(*o);
        }
        return o;
    }
};

// Mostly shallow, as scenes are; now and then deeper than any shortcut reaches.
int Depth(int round) { return round % 40 == 0 ? 24 : 1 + round % 7; }

TEST(TransformTest, WorldPositionMatchesItsDefinitionBitForBit) {
    RandomTree tree(7);
    Engine engine;
    for (int round = 0; round < 400; ++round) {
        const int depth = Depth(round);
        GameObject* leaf = tree.Build(engine, depth);
        for (const GameObject* o = leaf; o; o = o->parent())
            ASSERT_TRUE(SameBits(o->position(), DefinedPosition(*o))) << "round " << round << ", depth " << depth;
    }
}

TEST(TransformTest, SetPositionMatchesItsDefinitionBitForBit) {
    RandomTree tree(11);
    Engine engine;
    for (int round = 0; round < 400; ++round) {
        GameObject* leaf = tree.Build(engine, Depth(round));
        const Vec3 target = tree.Offset();
        const Vec3 expected = DefinedLocalFor(*leaf, target);
        leaf->SetPosition(target);
        ASSERT_TRUE(SameBits(leaf->localPosition, expected)) << "round " << round;
    }
}

TEST(TransformTest, PlainTreesAddOffsetsFromTheRootDown) {
    Engine engine;
    // Added from the leaf up, these would round to another float.
    GameObject* o = engine.CreateObject("root");
    o->localPosition = {1e8f, 0, 0};
    for (float x : {-1e8f, 3.f, 0.25f}) {
        o = o->AddChild("level");
        o->localPosition = {x, 0, 0};
    }
    EXPECT_EQ(o->position().x, ((1e8f + -1e8f) + 3.f) + 0.25f);
    o->SetPosition({10, 2, 1});
    EXPECT_EQ(o->localPosition, Vec3(10 - 3.f, 2, 1));
}

TEST(TransformTest, SetPositionUnderAFlattenedParentKeepsTheOtherAxis) {
    Engine engine;
    auto* parent = engine.CreateObject("flat");
    parent->localScale = {0, 2, 1};
    auto* child = parent->AddChild("child");
    child->SetPosition({5, 4, 0});
    EXPECT_EQ(child->localPosition, Vec3(0, 2, 0));
}

}  // namespace
