// The note table and the note-length rules, on their own.
#include <gtest/gtest.h>

#include "keyboard.h"

int duration = 250;  // the program defines it beside its window procedures

namespace {

struct KeyCase {
    unsigned int wParam;
    unsigned int hertz;
};

TEST(KeyFrequency, AnswersKeysAndOnlyKeys) {
    const KeyCase cases[] = {
        {0, 0},
        {100, 0},
        {101, 262},
        {106, 440},
        {124, 1974},
        {125, 0},
        {888, 0},
        {0xFFFFFFFF, 0},
        // a notification code in the high word makes it no click
        {0x00010065, 0},
        {0x80000065, 0},
    };
    for (const KeyCase &c : cases) EXPECT_EQ(KeyFrequency(c.wParam), c.hertz) << "wParam " << c.wParam;
}

TEST(KeyFrequency, TableRisesAlongTheGridInItsOwnOrder) {
    // Identifiers of the grid's cells, row by row.
    const unsigned int grid[6][4] = {
        {101, 105, 109, 113}, {102, 106, 110, 114}, {103, 107, 111, 115},
        {104, 108, 112, 116}, {117, 119, 121, 123}, {118, 120, 122, 124},
    };
    const unsigned int hertz[6][4] = {
        {262, 293, 329, 348}, {391, 440, 465, 493},     {522, 586, 657, 696},
        {780, 880, 932, 988}, {1045, 1173, 1314, 1392}, {1561, 1760, 1864, 1974},
    };
    for (int row = 0; row < 6; row++)
        for (int column = 0; column < 4; column++)
            EXPECT_EQ(KeyFrequency(grid[row][column]), hertz[row][column])
                << "row " << row + 1 << " column " << column + 1;
}

enum : unsigned short {
    LineLeft,
    LineRight,
    PageLeft,
    PageRight,
    ThumbPosition,
    ThumbTrack,
    Leftmost,
    Rightmost,
    EndScroll
};

struct ScrollCase {
    int before;
    unsigned short code;
    unsigned short position;
    int after;
    int moves;
};

TEST(AdjustDuration, StepsBoundsThumbsAndEnds) {
    const ScrollCase cases[] = {
        // small steps, unaligned, bounded on the side they move towards
        {250, LineLeft, 0, 245, 1},
        {50, LineLeft, 0, 50, 1},
        {52, LineLeft, 0, 50, 1},
        {55, LineLeft, 0, 50, 1},
        {56, LineLeft, 0, 51, 1},
        {498, LineRight, 0, 500, 1},
        {500, LineRight, 0, 500, 1},
        {20, LineRight, 0, 25, 1},
        {600, LineLeft, 0, 595, 1},
        // the high word plays no part outside the thumb codes
        {250, LineRight, 0xFFFF, 255, 1},
        // large steps
        {480, PageRight, 0, 500, 1},
        {449, PageRight, 0, 499, 1},
        {100, PageLeft, 0, 50, 1},
        {0, PageLeft, 0, 50, 1},
        {99, PageLeft, 0, 50, 1},
        {600, PageRight, 0, 500, 1},
        // thumb positions are stored as delivered, unsigned
        {250, ThumbTrack, 137, 137, 1},
        {250, ThumbPosition, 20, 20, 1},
        {250, ThumbPosition, 0x8000, 32768, 1},
        {250, ThumbTrack, 0xFFFF, 65535, 1},
        // the ends
        {137, Leftmost, 400, 50, 1},
        {137, Rightmost, 0, 500, 1},
        {600, Leftmost, 0, 50, 1},
        {20, Rightmost, 0, 500, 1},
        // ignored codes
        {137, EndScroll, 300, 137, 0},
        {137, 9, 300, 137, 0},
        {137, 0xFFFF, 300, 137, 0},
    };
    for (const ScrollCase &c : cases) {
        duration = c.before;
        EXPECT_EQ(AdjustDuration(c.code, c.position) != 0, c.moves != 0) << "code " << c.code << " from " << c.before;
        EXPECT_EQ(duration, c.after) << "code " << c.code << " from " << c.before;
    }
}

}  // namespace
