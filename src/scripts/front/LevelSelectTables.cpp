/*
 * Stores the level selects as compile-time tables and searches them row by row. A caller gets its
 * Member from forClass() once, then passes it to entry() and move() with the current selection.
 * Entries and moves are separate arrays joined only by the index, so an entry added to one needs
 * its row in the other, and the moves of its neighbours must lead to it. The pointers handed out
 * lead into static arrays and stay valid for the whole run.
 */
#include "scripts/front/LevelSelectTables.h"

namespace scripts::front {

namespace {

using Kind = LevelSelectTables::Kind;
using Entry = LevelSelectTables::Entry;
using Move = LevelSelectTables::Move;
using Member = LevelSelectTables::Member;
// Both are -1 but belong to different fields: OPEN goes in need, NONE in music.
constexpr int OPEN = -1, NONE = -1;
constexpr int S = LevelSelectTables::STAYS;
constexpr double BACK = 0;  // placed from "Back X", "Back Y"

// The grid's rows: entries 1 to 5 at y 80, 6 to 10 at y 112.
constexpr double COLUMN[] = {96, 136, 176, 216, 256};

// Derives the place from the index: 7 gives column (7 - 1) % 5 = 1, so x 136, and y 112; 5 gives
// column 4, so x 256, and y 80. Meant for 1 to 10 only: 0 would read COLUMN[-1], which a constexpr
// table refuses to compile, and 11 would land on top of 6.
constexpr Entry level(int index, int scene, int need, int music) {
    const int column = (index - 1) % 5;
    return {index, Kind::Level, scene, need, music, COLUMN[column], index <= 5 ? 80.0 : 112.0};
}

// From level 2 on, each level needs the number one below its index, and the world end needs 10.
// Results sits at -1 because the intro takes 0.
constexpr Entry grass[] = {
    {-1, Kind::Results, 81, OPEN, NONE, 256, 48},
    {0, Kind::Intro, 21, OPEN, 607, 176, 48},
    level(1, 4, OPEN, 536), level(2, 16, 1, 536), level(3, 5, 2, 536), level(4, 6, 3, 536), level(5, 8, 4, 536),
    level(6, 9, 5, 536), level(7, 10, 6, 536), level(8, 11, 7, 536), level(9, 18, 8, 536), level(10, 7, 9, 536),
    {11, Kind::WorldEnd, 25, 10, NONE, 184, 144},
    {12, Kind::Secret, 28, 201, 648, 256, 144},
    {13, Kind::Back, 20, OPEN, NONE, BACK, BACK},
};

// The first level needs 101; after it the need is the index plus 9, from 11 for level 2 to 20 for
// the world end. Fire and Golden follow the same pattern with 102 and plus 19, 103 and plus 29.
constexpr Entry water[] = {
    {0, Kind::Results, 82, OPEN, NONE, 256, 48},
    level(1, 29, 101, 655), level(2, 31, 11, 655), level(3, 32, 12, 655), level(4, 39, 13, 655), level(5, 34, 14, 655),
    level(6, 38, 15, 655), level(7, 36, 16, 655), level(8, 37, 17, 655), level(9, 33, 18, 655), level(10, 40, 19, 655),
    {11, Kind::WorldEnd, 42, 20, NONE, 184, 144},
    {12, Kind::Secret, 41, 202, 768, 256, 144},
    {13, Kind::Back, 20, OPEN, NONE, BACK, BACK},
};

constexpr Entry fire[] = {
    {0, Kind::Results, 83, OPEN, NONE, 256, 48},
    level(1, 45, 102, 771), level(2, 47, 21, 771), level(3, 48, 22, 771), level(4, 49, 23, 771), level(5, 50, 24, 771),
    level(6, 51, 25, 771), level(7, 52, 26, 771), level(8, 53, 27, 771), level(9, 54, 28, 771), level(10, 56, 29, 771),
    {11, Kind::WorldEnd, 57, 30, NONE, 184, 144},
    {12, Kind::Secret, 55, 203, 874, 256, 144},
    {13, Kind::Back, 20, OPEN, NONE, BACK, BACK},
};

constexpr Entry golden[] = {
    {0, Kind::Results, 84, OPEN, NONE, 256, 48},
    level(1, 63, 103, 904), level(2, 60, 31, 904), level(3, 61, 32, 904), level(4, 65, 33, 904), level(5, 71, 34, 904),
    level(6, 67, 35, 904), level(7, 68, 36, 904), level(8, 70, 37, 904), level(9, 69, 38, 904), level(10, 64, 39, 904),
    {11, Kind::WorldEnd, 73, 40, NONE, 184, 144},
    {12, Kind::Secret, 72, 204, 990, 256, 144},
    {13, Kind::Back, 20, OPEN, NONE, BACK, BACK},
};

// Sand's levels test the same numbers as Grass's.
constexpr Entry sand[] = {
    {-1, Kind::Results, 104, OPEN, NONE, 256, 48},
    {0, Kind::Intro, 105, OPEN, 607, 176, 48},
    level(1, 98, OPEN, 1191), level(2, 97, 1, 1191), level(3, 93, 2, 1191), level(4, 92, 3, 1191), level(5, 94, 4, 1191),
    level(6, 91, 5, 1191), level(7, 99, 6, 1191), level(8, 101, 7, 1191), level(9, 100, 8, 1191), level(10, 103, 9, 1191),
    {11, Kind::WorldEnd, 107, 10, NONE, 184, 144},
    {12, Kind::Back, 95, OPEN, NONE, BACK, BACK},
};

// from, Right, Left, Up, Down.
constexpr Move grassMoves[] = {
    {-1, 1, 0, S, 5}, {0, -1, -1, S, 3},  {1, 2, 0, 0, 6},   {2, 3, 1, 0, 7},    {3, 4, 2, 0, 8},
    {4, 5, 3, -1, 9}, {5, 6, 4, -1, 10},  {6, 7, 5, 1, 11},  {7, 8, 6, 2, 11},   {8, 9, 7, 3, 11},
    {9, 10, 8, 4, 11}, {10, 11, 9, 5, 12}, {11, 12, 13, 8, 13}, {12, 13, 11, 10, 13}, {13, 11, 12, 6, S},
};

// "Left" on the results entry leaves -1, which the next frame's clamp
// turns back into 0.
constexpr Move oneSlotMoves[] = {
    {0, 1, -1, S, 5}, {1, 2, 0, 0, 6},   {2, 3, 1, 0, 7},    {3, 4, 2, 0, 8},     {4, 5, 3, 0, 9},
    {5, 6, 4, 0, 10}, {6, 7, 5, 1, 11},  {7, 8, 6, 2, 11},   {8, 9, 7, 3, 11},    {9, 10, 8, 4, 11},
    {10, 11, 9, 5, 12}, {11, 12, 13, 8, 13}, {12, 13, 11, 10, 13}, {13, 11, 12, 6, S},
};

// Sand has no secret entry, so Back is 12 and the bottom row has two places: Right and Left both
// swap 11 and 12. Right from 5 goes on to 6, the start of the second row.
constexpr Move sandMoves[] = {
    {-1, 1, 0, S, 5}, {0, -1, -1, S, 3}, {1, 2, 0, 0, 6},  {2, 3, 1, 0, 7},   {3, 4, 2, 0, 8},   {4, 5, 3, -1, 9},
    {5, 6, 4, -1, 10}, {6, 7, 5, 1, 11}, {7, 8, 6, 2, 11}, {8, 9, 7, 3, 11},  {9, 10, 8, 4, 11}, {10, 11, 9, 5, 11},
    {11, 12, 12, 8, 12}, {12, 11, 11, 6, S},
};

// The range must suit the moves used: grassMoves and sandMoves have a row for -1 and go with
// lowest -1, while oneSlotMoves starts at 0.
constexpr Member all[] = {
    {"scripts.Design_645_645_LevelSelectArrowKeys1", "Grass", grass, grassMoves, -1, 13, 20},
    {"scripts.Design_646_646_LevelSelectArrowKeys2", "Water", water, oneSlotMoves, 0, 13, 20},
    {"scripts.Design_647_647_LevelSelectArrowKeys3", "Fire", fire, oneSlotMoves, 0, 13, 20},
    {"scripts.Design_648_648_LevelSelectArrowKeys4", "Golden", golden, oneSlotMoves, 0, 13, 20},
    {"scripts.Design_720_720_LevelSelectArrowKeys5Sand", "Sand", sand, sandMoves, -1, 13, 95},
};

}  // namespace

std::span<const Member> LevelSelectTables::members() { return all; }

// Compares the whole name, namespace included, so a renamed script class needs its row changed too
// or it gets null.
const Member* LevelSelectTables::forClass(std::string_view className) {
    for (const Member& m : all)
        if (m.className == className) return &m;
    return nullptr;
}

// The selection is a double, so only a whole value finds its row: 3.0 matches entry 3, 3.5 gives
// null.
const Entry* LevelSelectTables::entry(const Member& member, double index) {
    for (const Entry& e : member.entries)
        if (e.index == index) return &e;
    return nullptr;
}

const Move* LevelSelectTables::move(const Member& member, double from) {
    for (const Move& m : member.moves)
        if (m.from == from) return &m;
    return nullptr;
}

}  // namespace scripts::front
