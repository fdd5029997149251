// Seek: find a text, or hex byte values typed after a leading lowercase x,
// in the file on disk from the byte after the cursor, and move there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/editor_state.h"

void seek();

// Build seek_pattern and seek_length from seek_text: hex values after a
// leading lowercase x (which also upper-cases them in seek_text), otherwise
// the text without its leading white space.
void buildSeekPattern();

// Offset of the first occurrence of pattern in the first block_length bytes
// of block, or -1.
int32_t findBytes(const uint8_t* block, uint16_t block_length, const uint8_t* pattern,
                  uint16_t pattern_length);

// Remove the white space at the start of text in place; returns text.
char* trimLeading(char* text);
