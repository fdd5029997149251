// Shared set-up for the text-mode UI tests that run in-process: a fresh
// scripted machine, and a screen painted with a pattern in which every cell
// differs from its neighbours, so that a restore which misses or shifts a
// cell shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/scripted/scripted.h"
#include "tui/screen_cells.h"

class TuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset("/");
        resetProgramGlobals();
        colours = DEFAULT_COLOURS;
        initScreen();
    }

    static void paintPattern() {
        for (int row = 0; row < SCREEN_ROWS; ++row)
            for (int col = 0; col < SCREEN_COLS; ++col)
                putCell(row, col, static_cast<uint8_t>('!' + (row * 3 + col) % 90),
                        static_cast<Attr>((row * 16 + col) & 0xFF));
    }

    static std::vector<uint8_t> screenNow() {
        const uint8_t* v = script::shownVideo();
        return std::vector<uint8_t>(v, v + VIDEO_BYTES);
    }

    static std::string textAt(int row, int col, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(cellChar(row, col + i));
        return s;
    }
};
