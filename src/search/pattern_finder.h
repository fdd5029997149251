// Finding a short byte pattern in a buffer: fast on ordinary data and
// linear in the length of the buffer whatever the data.
//
// The fast path looks for the pattern's first byte with memchr and compares
// the rest only there. That runs at memory speed while the first byte is
// rare, but costs up to the pattern's length per byte when it is everywhere
// (a pattern "aaab" in a run of "a"). When candidates come that densely the
// finder switches to the Two-Way algorithm, which never looks at a byte
// more than twice.
#pragma once

#include <cstddef>
#include <cstdint>

class PatternFinder {
public:
    static constexpr int64_t NOT_FOUND = -1;

    // The pattern is not copied: it must outlive the finder. An empty
    // pattern is found nowhere.
    PatternFinder(const uint8_t* pattern, size_t length);

    size_t length() const { return length_; }

    // The offset of the first occurrence that lies whole in data[0, size),
    // or NOT_FOUND. No byte past data + size is read.
    int64_t findIn(const uint8_t* data, size_t size) const;

    // The same answer by Two-Way alone, whatever the data.
    int64_t findByTwoWay(const uint8_t* data, size_t size) const;

private:
    int64_t twoWayFrom(const uint8_t* data, size_t size, size_t from) const;
    int64_t twoWayPeriodic(const uint8_t* data, size_t size, size_t from) const;
    int64_t twoWayAperiodic(const uint8_t* data, size_t size, size_t from) const;

    const uint8_t* pattern_;
    size_t length_;
    // The critical factorisation: the pattern splits after index critical_
    // (-1 when the left part is empty), and period_ is the period the search
    // shifts by once the right part matched.
    ptrdiff_t critical_ = -1;
    size_t period_ = 1;
    // Whether the left part recurs one period on: the search then remembers
    // how much of the pattern the last shift kept matched.
    bool periodic_ = false;
};
