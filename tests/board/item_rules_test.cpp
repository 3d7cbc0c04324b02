/*
 * Pins the static tables the board rules rest on: enumerator values and names, the kind and colour
 * of a piece, conversions within a cookie family, level file words and resource paths. The wider
 * checks walk the integers up to kItemTypeCount and cast them to ITEM_TYPE, so a new enumerator is
 * covered without editing a list. Expected kinds are restated as number ranges, which makes the
 * order of the enumerators part of the contract. No state is shared, so the tests can run in any
 * order.
 */
#include "board/item_rules.h"
#include "board/configure.h"
#include "board/level_vocabulary.h"
#include "board/piece_types.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace board {
namespace {

using T = ITEM_TYPE;

TEST(PieceTypes, EnumeratorValuesFollowTheCatalogue) {
    // Values at the edges of the families fix the layout. Six colours take four values each from 3
    // on, so COOKIE_6 is 3 + 5 * 4 = 23 and its last member is 26. An enumerator inserted in
    // between shifts all that follow and fails here.
    EXPECT_EQ(static_cast<int>(T::COOKIE_1), 3);
    EXPECT_EQ(static_cast<int>(T::COOKIE_1_BOMB_BREAKER), 6);
    EXPECT_EQ(static_cast<int>(T::COOKIE_6), 23);
    EXPECT_EQ(static_cast<int>(T::COOKIE_6_BOMB_BREAKER), 26);
    EXPECT_EQ(static_cast<int>(T::GINGERBREAD_6), 34);
    EXPECT_EQ(static_cast<int>(T::CHOCOLATE_6_LAYER), 40);
    EXPECT_EQ(static_cast<int>(T::ROCK_CANDY_6), 47);
    EXPECT_EQ(static_cast<int>(T::COOKIE_6_X_BREAKER), 53);
    EXPECT_EQ(static_cast<int>(T::COLLECTIBLE_20), 73);
    EXPECT_EQ(static_cast<int>(BOOSTER_TYPE::COLUMN_BREAKER), 2);
    EXPECT_EQ(static_cast<int>(BOOSTER_TYPE::ROW_BREAKER), 3);
    // NONE is 6 and not 0, so a zero-initialised BREAKER_EFFECT does not mean "no effect".
    EXPECT_EQ(static_cast<int>(BREAKER_EFFECT::NONE), 6);
}

TEST(PieceTypes, NamesRoundTripForEveryValue) {
    for (int v = 0; v < kItemTypeCount; ++v) {
        const auto name = ToString(static_cast<T>(v));
        // ASSERT ends the test at the first nameless value, because looking up an empty name would
        // tell nothing.
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(FromString<T>(name), static_cast<T>(v));
    }
    // The loop would accept any set of distinct names, so the exact spellings, RAMDOM and DARD
    // included, are held by literals.
    EXPECT_EQ(ToString(T::COOKIE_RAMDOM), "COOKIE_RAMDOM");
    EXPECT_EQ(ToString(T::COOKIE_3_X_BREAKER), "COOKIE_3_X_BREAKER");
    EXPECT_EQ(ToString(TILE_TYPE::DARD_TILE), "DARD_TILE");
    EXPECT_EQ(ToString(GAME_STATE::DESTROYING_ITEMS), "DESTROYING_ITEMS");
    // 74 is one past COLLECTIBLE_20 and -1 lies below the first value; both must give an empty
    // name.
    EXPECT_EQ(ToString(static_cast<T>(74)), "");
    EXPECT_EQ(ToString(static_cast<TARGET_TYPE>(-1)), "");
    EXPECT_EQ(FromString<TARGET_TYPE>("ROCK_CANDY"), TARGET_TYPE::ROCK_CANDY);
    // Lookup is case-sensitive, and a miss is reported as a result that tests false.
    EXPECT_FALSE(FromString<TARGET_TYPE>("rock_candy"));
}

// Kind table: every value's classification, checked against an independent description.
TEST(ItemRules, KindTableHoldsForEveryValue) {
    for (int v = 0; v < kItemTypeCount; ++v) {
        const auto t = static_cast<T>(v);
        const bool block = v >= 3 && v <= 26;
        // Within 3 to 26 the cookie comes first in each block of four: 23 gives (23 - 3) % 4 = 0,
        // a cookie, while 26 gives 3, a breaker.
        const bool cookie = block && (v - 3) % 4 == 0;
        const bool xBreaker = v >= 48 && v <= 53;
        // The X breakers have a range of their own after the rock candies, so the block arithmetic
        // misses them and they are added here.
        const bool breaker = (block && !cookie) || xBreaker;
        const bool gingerbread = v >= 29 && v <= 34;
        const bool chocolate = v >= 35 && v <= 40;
        const bool rockCandy = v >= 42 && v <= 47;
        // No upper bound is needed, as the loop stops at kItemTypeCount.
        const bool collectible = v >= 54;
        SCOPED_TRACE(ToString(t));
        EXPECT_EQ(ItemRules::IsCookie(t), cookie);
        EXPECT_EQ(ItemRules::IsBreaker(t), breaker);
        EXPECT_EQ(ItemRules::IsXBreaker(t), xBreaker);
        EXPECT_EQ(ItemRules::IsGingerbread(t), gingerbread);
        EXPECT_EQ(ItemRules::IsChocolate(t), chocolate);
        EXPECT_EQ(ItemRules::IsRockCandy(t), rockCandy);
        EXPECT_EQ(ItemRules::IsCollectible(t), collectible);
        EXPECT_EQ(ItemRules::IsMarshmallow(t), v == 27);
        EXPECT_EQ(ItemRules::Matchable(t), cookie || breaker || gingerbread);
        // These four can be neither moved nor destroyed; 28 and 41 sit directly before the
        // gingerbread and rock candy ranges.
        const bool placeholder = v == 0 || v == 1 || v == 28 || v == 41;
        EXPECT_EQ(ItemRules::Movable(t), !placeholder && !chocolate && !rockCandy);
        // Destroyable is not the same as movable: chocolate can be destroyed but not moved, and a
        // collectible the other way round.
        EXPECT_EQ(ItemRules::Destroyable(t), !placeholder && !collectible);
        // The one-read traits the scans use say the same.
        const std::uint8_t traits = ItemRules::Traits(t);
        EXPECT_EQ((traits & ItemRules::kMatchable) != 0, cookie || breaker || gingerbread);
        EXPECT_EQ((traits & ItemRules::kMovableType) != 0, !placeholder && !chocolate && !rockCandy);
        EXPECT_EQ((traits & ItemRules::kRainbow) != 0, v == 2);
        EXPECT_EQ((traits & ItemRules::kBreaker) != 0, breaker);
    }
}

TEST(ItemRules, ValuesOutsideTheEnumerationHaveNoTraits) {
    // kItemTypeCount is the first invalid value, so an off-by-one in the range check shows up
    // here.
    for (const int v : {-1, kItemTypeCount, kItemTypeCount + 1, 255, 1 << 20})
        EXPECT_EQ(ItemRules::Traits(static_cast<T>(v)), 0) << v;
}

TEST(ItemRules, ColourOfEachKind) {
    EXPECT_EQ(ItemRules::ColorOf(T::COOKIE_4_ROW_BREAKER), 4);
    EXPECT_EQ(ItemRules::ColorOf(T::COOKIE_6_X_BREAKER), 6);
    EXPECT_EQ(ItemRules::ColorOf(T::GINGERBREAD_2), 2);
    EXPECT_EQ(ItemRules::ColorOf(T::ROCK_CANDY_5), 5);
    // For a collectible the result is its own number, so callers can get more than the six cookie
    // colours.
    EXPECT_EQ(ItemRules::ColorOf(T::COLLECTIBLE_12), 12);
    // 0 means no colour. The digit in CHOCOLATE_3_LAYER is not one.
    EXPECT_EQ(ItemRules::ColorOf(T::COOKIE_RAINBOW), 0);
    EXPECT_EQ(ItemRules::ColorOf(T::CHOCOLATE_3_LAYER), 0);
    EXPECT_EQ(ItemRules::ColorOf(T::MARSHMALLOW), 0);
}

TEST(ItemRules, FamilyConversions) {
    // The vector picks the direction: movement along x gives the row breaker, along y the column
    // breaker even when negative, and equal parts fall to the column breaker.
    EXPECT_EQ(ItemRules::GetColRowBreaker(T::COOKIE_3, {0.96f, 0, 0}), T::COOKIE_3_ROW_BREAKER);
    EXPECT_EQ(ItemRules::GetColRowBreaker(T::COOKIE_3, {0, -0.96f, 0}), T::COOKIE_3_COLUMN_BREAKER);
    EXPECT_EQ(ItemRules::GetColRowBreaker(T::COOKIE_3, {0.5f, 0.5f, 0}), T::COOKIE_3_COLUMN_BREAKER);
    EXPECT_EQ(ItemRules::GetBombBreaker(T::COOKIE_5_X_BREAKER), T::COOKIE_5_BOMB_BREAKER);
    EXPECT_EQ(ItemRules::GetCookie(T::COOKIE_2_ROW_BREAKER), T::COOKIE_2);
    EXPECT_EQ(ItemRules::GetXBreaker(T::COOKIE_1_COLUMN_BREAKER), T::COOKIE_1_X_BREAKER);
    EXPECT_EQ(ItemRules::GetColumnBreaker(T::COOKIE_6_BOMB_BREAKER), T::COOKIE_6_COLUMN_BREAKER);
    // Gingerbread and rock candy have a colour yet belong to no cookie family, so a conversion
    // that went by colour alone would fail here.
    for (const T outside : {T::GINGERBREAD_2, T::COOKIE_RAINBOW, T::COLLECTIBLE_3, T::ROCK_CANDY_1,
                            T::MARSHMALLOW, T::COOKIE_RAMDOM, T::NONE}) {
        SCOPED_TRACE(ToString(outside));
        EXPECT_EQ(ItemRules::GetCookie(outside), T::NONE);
        EXPECT_EQ(ItemRules::GetXBreaker(outside), T::NONE);
        EXPECT_EQ(ItemRules::GetRowBreaker(outside), T::NONE);
    }
}

TEST(LevelVocabulary, EveryPieceWordDecodesToItsType) {
    const auto words = LevelVocabulary::AllWords();
    // Four tile words, three waffles, one cage and 73 pieces, which is each item type except NONE.
    EXPECT_EQ(words.size(), 4u + 3u + 1u + 73u);
    // Starts at 1 because NONE is the answer for a word that names no piece.
    for (int v = 1; v < kItemTypeCount; ++v) {
        const auto t = static_cast<T>(v);
        EXPECT_EQ(LevelVocabulary::ItemTypeOf(LevelVocabulary::WordOf(t)), t) << ToString(t);
    }
    EXPECT_EQ(LevelVocabulary::ItemTypeOf("orange_x_breaker"), T::COOKIE_3_X_BREAKER);
    EXPECT_EQ(LevelVocabulary::ItemTypeOf("red_gingerbread"), T::GINGERBREAD_5);
    EXPECT_EQ(LevelVocabulary::ItemTypeOf("random_item"), T::COOKIE_RAMDOM);
    EXPECT_EQ(LevelVocabulary::ItemTypeOf("collectible_20"), T::COLLECTIBLE_20);
    EXPECT_EQ(LevelVocabulary::ItemTypeOf("light_tile"), T::NONE);  // another layer's word
    EXPECT_EQ(LevelVocabulary::TileTypeOf("dark_tile"), TILE_TYPE::DARD_TILE);
    EXPECT_EQ(LevelVocabulary::WaffleTypeOf("waffle_3"), WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(LevelVocabulary::CageTypeOf("cage_2"), CAGE_TYPE::NONE);
}

TEST(ConfigureResources, PathsOfPiecesAndEffects) {
    EXPECT_EQ(Configure::ItemPath(T::COOKIE_4_ROW_BREAKER), Configure::Cookie4RowBreaker());
    // The accessor and the lookup could share one wrong string, so the literal is checked as well.
    EXPECT_EQ(Configure::ItemPath(T::COOKIE_4_ROW_BREAKER), "Prefabs/Cookies/purple_row_breaker");
    EXPECT_EQ(Configure::ItemPath(T::COOKIE_1_X_BREAKER), "Prefabs/Cookies/blue_x_breaker");
    EXPECT_EQ(Configure::ItemPath(T::GINGERBREAD_6), Configure::Gingerbread6());
    EXPECT_EQ(Configure::ItemPath(T::CHOCOLATE_5_LAYER), "Prefabs/Items/chocolate_5");
    EXPECT_EQ(Configure::ItemPath(T::COLLECTIBLE_17), "Prefabs/Items/collectible_17");
    EXPECT_EQ(Configure::ItemPath(T::COOKIE_RAINBOW), "Prefabs/Cookies/rainbow");
    // Placeholders have no prefab of their own and give an empty path.
    for (const T none : {T::NONE, T::COOKIE_RAMDOM, T::GINGERBREAD_RANDOM, T::ROCK_CANDY_RANDOM}) {
        EXPECT_EQ(Configure::ItemPath(none), "") << ToString(none);
    }
    EXPECT_EQ(Configure::YellowCookieExplosion(), "Effects/Cookie Explosion (Yellow)");
    EXPECT_EQ(Configure::BreakerExplosion2(), "Effects/Explosion (Green)");
    EXPECT_EQ(Configure::BigColumnBreakerAnimation3(), "StripeAnim/BigStripeAnim3");
    EXPECT_EQ(Configure::Level7Step2(), "Prefabs/PlayScene/Help/Level7Step2");
    EXPECT_EQ(Configure::Cake("3"), "Cakes/3");
}

}  // namespace
}  // namespace board
