// Searching data that is read piece by piece at offsets, such as a file,
// with a buffer of fixed size whatever the size of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "search/pattern_finder.h"

// Reads up to n bytes at offset into buffer: the count read, fewer only at
// the end of the data; -1 on error.
using ReadAt = std::function<int64_t(int64_t offset, uint8_t* buffer, size_t n)>;

// The offset of the first occurrence of the pattern that starts at or after
// start and ends at or before end, or PatternFinder::NOT_FOUND. The data is
// read into the buffer a block at a time; consecutive blocks overlap by the
// pattern's length less one, so that a match across the end of a block lies
// whole in the next. A read that comes back short ends the search as the end
// of the data does.
int64_t findInBlocks(const ReadAt& read, int64_t start, int64_t end, const PatternFinder& finder,
                     std::span<uint8_t> buffer);
