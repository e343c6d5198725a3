// The note table and the note-length rules, on their own.
#include <gtest/gtest.h>

#include "keyboard.h"
#include "wheezle_tables.h"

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

TEST(KeyFrequency, RisesAlongTheGridFromMiddleCToTheB) {
    // The grid in reading order, top left to bottom right: each key higher
    // than the one before, from middle C to the B three octaves up, and each
    // the pitch the drivers of the real program listen for.
    unsigned int before = 0;
    for (const tables::Key &key : tables::kKeys) {
        const unsigned int hertz = KeyFrequency(key.id);
        EXPECT_GT(hertz, before) << "row " << key.row + 1 << " column " << key.column + 1 << " (" << key.id << ")";
        EXPECT_EQ(hertz, key.hertz) << key.id;
        before = hertz;
    }
    EXPECT_EQ(KeyFrequency(tables::kKeys[0].id), 262u);
    EXPECT_EQ(KeyFrequency(tables::kKeys[tables::kRows * tables::kColumns - 1].id), 1974u);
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
