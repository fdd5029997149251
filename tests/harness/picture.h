// Screens as pictures: the expected cells of a region written as rows of
// UTF-8 text, each character the code page 437 glyph the cell shows (a
// blank stands for 00h and 20h alike), so that a test reads like the screen
// it checks. Where colour matters, a map of the same shape names each cell's
// attribute with a letter from a legend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "harness/scenario.h"

using Picture = std::vector<std::string>;
using AttrLegend = std::map<char, uint8_t>;

// A glyph (one UTF-8 character) count times over, for long runs in a row.
std::string repeated(const std::string& glyph, int count);

// The cells a picture covers across: the glyphs of its first row.
int pictureWidth(const Picture& picture);

// The screen the in-process scripted machine shows now, and a screen held
// in 4000 bytes of video memory (a snapshot's).
Screen shownScreen();
Screen screenOf(const std::vector<uint8_t>& video);

// The region at (top, left), as tall as the picture and as wide as its
// rows, holds the picture. On a mismatch the message shows both.
testing::AssertionResult showsPicture(const Screen& screen, int top, int left,
                                      const Picture& picture);

// The attributes of the region at (top, left) are those the letters of the
// map name in the legend; a blank in the map leaves its cell unchecked.
testing::AssertionResult showsColours(const Screen& screen, int top, int left,
                                      const Picture& map, const AttrLegend& legend);
