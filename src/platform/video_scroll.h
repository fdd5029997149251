// Scrolling a rectangle of video memory, as the BIOS does it; shared by both
// backends.
#pragma once

#include <cstdint>

// Moves rows top..bottom, columns left..right (inclusive) of the 80 x 25
// cells up (or down) by lines; the rows that come in are blanks in attr.
// lines 0, or more than the height, blanks the whole rectangle.
void scrollCells(uint8_t* video, int lines, int top, int left, int bottom, int right, uint8_t attr,
                 bool up);
