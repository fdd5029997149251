// The code page 437 characters the program draws with, named once: the box
// lines of frames and windows, the shades and blocks, the option marks.
#pragma once

#include <cstdint>

// Single lines.
constexpr uint8_t BOX_HORIZONTAL = 0xC4;
constexpr uint8_t BOX_VERTICAL = 0xB3;
constexpr uint8_t BOX_TOP_LEFT = 0xDA;
constexpr uint8_t BOX_TOP_RIGHT = 0xBF;
constexpr uint8_t BOX_BOTTOM_LEFT = 0xC0;
constexpr uint8_t BOX_BOTTOM_RIGHT = 0xD9;
// Double lines.
constexpr uint8_t BOX_DOUBLE_HORIZONTAL = 0xCD;
constexpr uint8_t BOX_DOUBLE_VERTICAL = 0xBA;
constexpr uint8_t BOX_DOUBLE_TOP_LEFT = 0xC9;
constexpr uint8_t BOX_DOUBLE_TOP_RIGHT = 0xBB;
constexpr uint8_t BOX_DOUBLE_BOTTOM_LEFT = 0xC8;
constexpr uint8_t BOX_DOUBLE_BOTTOM_RIGHT = 0xBC;
// Corners where single horizontal lines meet double vertical ones ...
constexpr uint8_t BOX_SINGLE_DOUBLE_TOP_LEFT = 0xD6;
constexpr uint8_t BOX_SINGLE_DOUBLE_TOP_RIGHT = 0xB7;
constexpr uint8_t BOX_SINGLE_DOUBLE_BOTTOM_LEFT = 0xD3;
constexpr uint8_t BOX_SINGLE_DOUBLE_BOTTOM_RIGHT = 0xBD;
// ... and double horizontal lines single vertical ones.
constexpr uint8_t BOX_DOUBLE_SINGLE_TOP_LEFT = 0xD5;
constexpr uint8_t BOX_DOUBLE_SINGLE_TOP_RIGHT = 0xB8;
constexpr uint8_t BOX_DOUBLE_SINGLE_BOTTOM_LEFT = 0xD4;
constexpr uint8_t BOX_DOUBLE_SINGLE_BOTTOM_RIGHT = 0xBE;
// A double vertical line joining a single horizontal one from below and
// from above.
constexpr uint8_t BOX_DOUBLE_DOWN_SINGLE = 0xD2;
constexpr uint8_t BOX_DOUBLE_UP_SINGLE = 0xD0;

constexpr uint8_t LIGHT_SHADE = 0xB0;
constexpr uint8_t FULL_BLOCK = 0xDB;
constexpr uint8_t CHECK_MARK = 0xFB;  // the square root sign
constexpr uint8_t RADIO_MARK = 0xFE;  // a small square
