/*
 * Finds a pattern in data of any size by running the finder over overlapping blocks, front to
 * back.
 */
#include "search/block_search.h"

#include <algorithm>

int64_t findInBlocks(const ReadAt& read, int64_t start, int64_t end, const PatternFinder& finder,
                     std::span<uint8_t> buffer) {
    const auto pattern_length = static_cast<int64_t>(finder.length());
    const auto block_size = static_cast<int64_t>(buffer.size());
    // A pattern longer than the buffer could never match whole in one block.
    if (pattern_length == 0 || pattern_length > block_size || start < 0) {
        return PatternFinder::NOT_FOUND;
    }
    for (int64_t position = start; end - position >= pattern_length;) {
        const int64_t wanted = std::min(block_size, end - position);
        const int64_t got = read(position, buffer.data(), static_cast<size_t>(wanted));
        if (got <= 0) break;
        const int64_t found = finder.findIn(buffer.data(), static_cast<size_t>(got));
        if (found != PatternFinder::NOT_FOUND) return position + found;
        if (got < wanted) break;
        // With 8-byte blocks and a 3-byte pattern, starts 0 to 5 are done, so the next block
        // begins at 6.
        position += got - (pattern_length - 1);
    }
    return PatternFinder::NOT_FOUND;
}
