// Finding a short pattern (fixed bytes, wildcards, caseless letters) in a
// buffer, first or last occurrence: fast on ordinary data and linear in the
// length of the buffer whatever the data.
//
// The fast path is a filter on two of the pattern's bytes, its rarest fixed
// byte and a second one, tested at 64 starts at a time; only where both
// agree is the whole pattern compared. On random data that leaves one
// candidate in tens of thousands of bytes, and a pattern like "aaaaaaab" in
// a run of "a" leaves none, since the filter looks at the "b". When
// candidates still come densely (a pattern of one repeated byte in a run of
// it) the finder switches to the Two-Way algorithm, which never looks at a
// byte more than twice. Patterns with wildcards keep the filter: their cost
// per byte is bounded by their length, which is short.
#pragma once

#include <cstddef>
#include <cstdint>

#include "search/byte_filter.h"
#include "search/search_pattern.h"

class PatternFinder {
public:
    static constexpr int64_t NOT_FOUND = -1;

    // The pattern is copied. An empty pattern is found nowhere.
    explicit PatternFinder(const SearchPattern& pattern);
    PatternFinder(const uint8_t* bytes, size_t length);

    size_t length() const { return pattern_.length(); }
    const SearchPattern& pattern() const { return pattern_; }

    // The offset of the first (or last) occurrence that lies whole in
    // data[0, size), or NOT_FOUND. No byte outside it is read.
    int64_t findIn(const uint8_t* data, size_t size) const;
    int64_t findLastIn(const uint8_t* data, size_t size) const;

    // The same answers by Two-Way alone, whatever the data; only for
    // patterns without wildcards.
    int64_t findByTwoWay(const uint8_t* data, size_t size) const;
    int64_t findLastByTwoWay(const uint8_t* data, size_t size) const;

    // The critical factorisation of a pattern read in one direction: it
    // splits after index critical (-1 when the left part is empty), and
    // period is the shift once the right part matched. periodic tells
    // whether the left part recurs one period on.
    struct TwoWayPlan {
        ptrdiff_t critical = -1;
        size_t period = 1;
        bool periodic = false;
    };

private:
    FilterPair filterPair() const;
    int64_t twoWayForwardFrom(const uint8_t* data, size_t size, size_t from) const;
    int64_t twoWayBackwardFrom(const uint8_t* data, size_t size, size_t from) const;

    SearchPattern pattern_;
    SearchPattern reversed_;
    // The two positions the filter tests; the same when only one byte is
    // fixed; has_anchor is false when every byte is a wildcard.
    size_t rare_ = 0;
    size_t other_ = 0;
    bool has_anchor_ = false;
    bool two_way_ = false;  // whether Two-Way may take over (no wildcard)
    TwoWayPlan forward_plan_;
    TwoWayPlan backward_plan_;
};
