/*
 * Scrolls one fixed rectangle of a made-up text screen and checks what lands where. Each case
 * starts from a fresh screen whose characters tell their row, so a single cell shows which row was
 * copied into it, and the cells just beyond the edges show that the scroll stayed inside.
 */
#include "platform/video_scroll.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Each cell holds its own row number as the character, attribute 07h.
struct Video {
    uint8_t cells[VIDEO_BYTES];
    Video() {
        for (int i = 0; i < VIDEO_BYTES / 2; ++i) {
            cells[i * 2] = uint8_t('A' + i / SCREEN_COLS);
            cells[i * 2 + 1] = 0x07;
        }
    }
    uint8_t ch(int row, int col) const { return cells[(row * SCREEN_COLS + col) * 2]; }
    uint8_t attr(int row, int col) const { return cells[(row * SCREEN_COLS + col) * 2 + 1]; }
};

TEST(ScrollCells, MovesTheRectangleAndBlanksWhatComesIn) {
    struct Case {
        const char* what;
        int lines;
        bool up;
        int row;          // a row inside rows 5 to 18
        char expected;    // its character afterwards; ' ' for a blank
    };
    const Case cases[] = {
        {"up 1: rows move up", 1, true, 5, 'A' + 6},
        {"up 1: last row blank", 1, true, 18, ' '},
        {"down 2: rows move down", 2, false, 18, 'A' + 16},
        {"down 2: first rows blank", 2, false, 6, ' '},
        {"0 lines blanks it all", 0, true, 10, ' '},
        {"more lines than rows blanks it all", 30, false, 5, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Video v;
        // Rows 5 to 18 and columns 15 to 63, both ends included: column 63 must change and 64 must
        // not. Up 1 brings row 6, the letter G, into row 5.
        scrollCells(v.cells, c.lines, 5, 15, 18, 63, 0x1E, c.up);
        EXPECT_EQ(v.ch(c.row, 15), c.expected);
        EXPECT_EQ(v.ch(c.row, 63), c.expected);
        // A moved cell brings its own attribute along; a blanked one takes the fill attribute 1Eh.
        EXPECT_EQ(v.attr(c.row, 40), c.expected == ' ' ? 0x1E : 0x07);
        // Outside the rectangle nothing moves.
        EXPECT_EQ(v.ch(c.row, 14), 'A' + c.row);
        EXPECT_EQ(v.ch(c.row, 64), 'A' + c.row);
        EXPECT_EQ(v.ch(4, 20), 'A' + 4);
        EXPECT_EQ(v.ch(19, 20), 'A' + 19);
    }
}

}  // namespace
