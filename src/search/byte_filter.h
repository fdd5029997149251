// The pattern finder's first pass: which starts in a buffer have the right
// bytes at two of the pattern's positions. It tests 64 starts at a time
// with the processor's vector instructions (AVX2 where the processor has
// them), so that on ordinary data it runs at the speed memory is read.
#pragma once

#include <cstddef>
#include <cstdint>

// One byte tested at each start: data[start + at] & mask == value.
struct FilterByte {
    size_t at;
    uint8_t value;
    uint8_t mask;
    bool passes(const uint8_t* start) const { return (start[at] & mask) == value; }
};

struct FilterPair {
    FilterByte first;
    FilterByte second;
    // Whether both masks are FFh, so that no mask need be applied.
    bool exact() const { return first.mask == 0xFF && second.mask == 0xFF; }
    bool passes(const uint8_t* start) const { return first.passes(start) && second.passes(start); }
};

// Up to 64 starts that passed: bit i of bits stands for start base + i.
struct FilterHits {
    size_t base;
    uint64_t bits;
};

constexpr size_t FILTER_CHUNK = 64;

// The first chunk of starts in [begin, end) with a start that passes:
// base is begin + a multiple of 64, and bits holds no start at or past
// end. bits is 0 when none passed (base is then end). Every byte
// data[start + at] of the starts before end must be readable.
FilterHits firstHits(const uint8_t* data, size_t begin, size_t end, const FilterPair& pair);

// The same from the other end: the chunk nearest to end, whose base is end
// less a multiple of 64 (or begin), with no start below begin in bits.
FilterHits lastHits(const uint8_t* data, size_t begin, size_t end, const FilterPair& pair);
