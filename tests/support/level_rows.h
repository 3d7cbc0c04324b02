#pragma once
// A level drawn as rows of letters, for the tests and benchmarks that play on a board: one
// letter a cell, one target of 500 red cookies, 20 moves, stars at 1000, 2000 and 3000.
//
//   B G O P R Y  plain cookies of colours 1 … 6     .  a random cookie
//   -  an empty cell     #  no cell     _  a cell pieces fall through
//   c  chocolate     *  rainbow     h  row breaker     v  column breaker     m  marshmallow
#include <string>
#include <vector>

#include "board/item_rules.h"
#include "board/level_loader.h"

namespace board::testing {

// `colors` are the colours new pieces get, equally likely.
inline LevelLoader LevelFromRows(const std::vector<std::string>& rows,
                                 const std::vector<int>& colors = {1, 2, 3, 4}) {
    LevelLoader level;
    level.level = 5;
    level.row = static_cast<int>(rows.size());
    level.column = static_cast<int>(rows.front().size());
    level.moves = 20;
    level.target1Type = TARGET_TYPE::COOKIE;
    level.target1Amount = 500;
    level.target1Color = 5;
    level.score1Star = 1000;
    level.score2Star = 2000;
    level.score3Star = 3000;
    level.usingColors = colors;
    for (int c : colors) {
        level.usingCookies.push_back(ItemRules::CookieOfColor(c));
        level.cookieWeight.push_back(10);
    }
    for (const std::string& row : rows) {
        for (char letter : row) {
            TILE_TYPE tile = TILE_TYPE::LIGHT_TILE;
            ITEM_TYPE item = ITEM_TYPE::NONE;
            switch (letter) {
                case '.':
                    item = ITEM_TYPE::COOKIE_RAMDOM;
                    break;
                case '-':
                    break;
                case '#':
                    tile = TILE_TYPE::NONE;
                    break;
                case '_':
                    tile = TILE_TYPE::PASS_THROUGH;
                    break;
                case 'c':
                    item = ITEM_TYPE::CHOCOLATE_1_LAYER;
                    break;
                case '*':
                    item = ITEM_TYPE::COOKIE_RAINBOW;
                    break;
                case 'h':
                    item = ITEM_TYPE::COOKIE_1_ROW_BREAKER;
                    break;
                case 'v':
                    item = ITEM_TYPE::COOKIE_1_COLUMN_BREAKER;
                    break;
                case 'm':
                    item = ITEM_TYPE::MARSHMALLOW;
                    break;
                default:
                    item = ItemRules::CookieOfColor(static_cast<int>(std::string("BGOPRY").find(letter)) + 1);
            }
            level.tileLayerData.push_back(tile);
            level.itemLayerData.push_back(item);
            level.waffleLayerData.push_back(WAFFLE_TYPE::NONE);
            level.cageLayerData.push_back(CAGE_TYPE::NONE);
        }
    }
    return level;
}

}  // namespace board::testing
