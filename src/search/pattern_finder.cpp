#include "search/pattern_finder.h"

#include <algorithm>
#include <cstring>

#include "search/byte_filter.h"

namespace {

// Once the filter passes more than one start in this many, comparing at
// every candidate costs more than Two-Way does.
constexpr size_t MIN_BYTES_PER_CANDIDATE = 16;
// Candidates tried before their density is judged, so that a few close
// together near the start of a buffer do not decide it.
constexpr size_t CANDIDATES_BEFORE_JUDGING = 64;

// How common a byte is in the files people search (zeros of padding, the
// 0xFF of erased flash, text), higher for more common: the filter tests the
// rarest byte of the pattern, so that it passes as few starts as it can.
int commonness(uint8_t byte) {
    static constexpr const char* COMMON_TEXT = " etaoinsrhldcumfpgwybvkxjqz";
    if (byte == 0x00) return 300;
    if (byte == 0xFF) return 250;
    if (const char* at = std::strchr(COMMON_TEXT, byte); at != nullptr && byte != 0)
        return 240 - static_cast<int>(at - COMMON_TEXT) * 4;
    if (byte == '\n' || byte == '\r' || byte == '\t') return 200;
    if (byte >= '0' && byte <= '9') return 150;
    if (byte >= 'A' && byte <= 'Z') return 100;
    if (byte >= 0x20 && byte < 0x7F) return 90;
    if (byte < 0x20) return 80;
    return 60;
}

// A caseless letter passes the filter in either case.
int commonnessAt(const SearchPattern& pattern, size_t i) {
    const uint8_t value = pattern.value(i);
    if (pattern.mask(i) == SearchPattern::FIXED_MASK) return commonness(value);
    return commonness(value) + commonness(static_cast<uint8_t>(value | ~pattern.mask(i)));
}

SearchPattern reversedOf(const SearchPattern& pattern) {
    SearchPattern reversed;
    reversed.setCaseless(pattern.caseless());
    for (size_t i = pattern.length(); i-- > 0;) {
        // The mask of a fixed byte comes back from the caseless flag.
        if (pattern.isAnyByte(i))
            reversed.addAnyByte();
        else
            reversed.addByte(pattern.value(i));
    }
    return reversed;
}

// The lexically greatest suffix of the pattern's values (under the reversed
// order when reversed): it starts after index start, and period is its
// period.
struct Suffix {
    ptrdiff_t start;
    ptrdiff_t period;
};

Suffix maximalSuffix(const uint8_t* x, ptrdiff_t m, bool reversed) {
    ptrdiff_t start = -1;  // the best suffix so far begins after this index
    ptrdiff_t j = 0;       // the candidate suffix begins after this index
    ptrdiff_t k = 1;       // how far the two are being compared
    ptrdiff_t period = 1;
    while (j + k < m) {
        const uint8_t a = x[j + k];
        const uint8_t b = x[start + k];
        if (a == b) {
            if (k == period) {
                j += period;
                k = 1;
            } else {
                ++k;
            }
        } else if ((a < b) != reversed) {
            // The candidate is smaller: skip past what was compared.
            j += k;
            k = 1;
            period = j - start;
        } else {
            // The candidate is greater: it becomes the best suffix.
            start = j;
            j = start + 1;
            k = period = 1;
        }
    }
    return {start, period};
}

// The values stand for the bytes' classes (a caseless letter's value is its
// capital), so Two-Way over them finds caseless matches too.
PatternFinder::TwoWayPlan planTwoWay(const SearchPattern& pattern) {
    PatternFinder::TwoWayPlan plan;
    const uint8_t* x = pattern.values();
    const auto m = static_cast<ptrdiff_t>(pattern.length());
    if (m == 0) return plan;
    const Suffix forward = maximalSuffix(x, m, false);
    const Suffix backward = maximalSuffix(x, m, true);
    const Suffix critical = forward.start > backward.start ? forward : backward;
    plan.critical = critical.start;
    plan.periodic = std::memcmp(x, x + critical.period, static_cast<size_t>(plan.critical + 1)) == 0;
    if (plan.periodic)
        plan.period = static_cast<size_t>(critical.period);
    else
        plan.period = static_cast<size_t>(std::max(plan.critical + 1, m - plan.critical - 1) + 1);
    return plan;
}

// Two-Way from start from of a text of n bytes, read through text(i). Each
// window compares the right part of the pattern left to right, then the
// left part right to left. A mismatch in the right part shifts past it; a
// whole match of the right part shifts by the period, and in a periodic
// pattern the part that the shift keeps in place is not compared again.
template <typename TextAt>
int64_t twoWay(const SearchPattern& pattern, const PatternFinder::TwoWayPlan& plan, TextAt text,
               size_t size, size_t from) {
    const auto m = static_cast<ptrdiff_t>(pattern.length());
    const auto n = static_cast<ptrdiff_t>(size);
    const ptrdiff_t critical = plan.critical;
    const auto period = static_cast<ptrdiff_t>(plan.period);
    ptrdiff_t memory = -1;  // pattern[0, memory] is known to match here
    for (auto j = static_cast<ptrdiff_t>(from); j <= n - m;) {
        ptrdiff_t i = std::max(critical, memory) + 1;
        while (i < m && pattern.matchesByte(static_cast<size_t>(i), text(i + j))) ++i;
        if (i < m) {
            j += i - critical;
            memory = -1;
            continue;
        }
        i = critical;
        while (i > memory && pattern.matchesByte(static_cast<size_t>(i), text(i + j))) --i;
        if (i <= memory) return j;
        j += period;
        if (plan.periodic) memory = m - period - 1;
    }
    return PatternFinder::NOT_FOUND;
}

// Counts the candidates the filter passed, to tell when they come so densely
// that Two-Way should take over.
struct Density {
    size_t candidates = 0;
    bool tooDense(size_t scanned) const {
        return candidates >= CANDIDATES_BEFORE_JUDGING &&
               candidates * MIN_BYTES_PER_CANDIDATE > scanned;
    }
};

}  // namespace

PatternFinder::PatternFinder(const uint8_t* bytes, size_t length)
    : PatternFinder(SearchPattern(bytes, length)) {}

PatternFinder::PatternFinder(const SearchPattern& pattern)
    : pattern_(pattern), reversed_(reversedOf(pattern)) {
    const size_t m = pattern_.length();
    int rarest = 0;
    for (size_t i = 0; i < m; ++i) {
        if (pattern_.isAnyByte(i)) continue;
        const int score = commonnessAt(pattern_, i);
        if (!has_anchor_ || score < rarest) {
            rare_ = i;
            rarest = score;
        }
        has_anchor_ = true;
    }
    // The second byte: the rarest of those that differ from the first, so
    // that a run of the first byte alone does not pass; any other fixed byte
    // when all are the same.
    other_ = rare_;
    int best = 0;
    bool found_other = false;
    for (size_t i = 0; i < m; ++i) {
        if (i == rare_ || pattern_.isAnyByte(i)) continue;
        const bool differs = pattern_.value(i) != pattern_.value(rare_);
        const int score = commonnessAt(pattern_, i) - (differs ? 1000 : 0);
        if (!found_other || score < best) {
            other_ = i;
            best = score;
            found_other = true;
        }
    }
    two_way_ = m > 0 && has_anchor_ && [&] {
        for (size_t i = 0; i < m; ++i)
            if (pattern_.isAnyByte(i)) return false;
        return true;
    }();
    if (two_way_) {
        forward_plan_ = planTwoWay(pattern_);
        backward_plan_ = planTwoWay(reversed_);
    }
}

FilterPair PatternFinder::filterPair() const {
    return {{rare_, pattern_.value(rare_), pattern_.mask(rare_)},
            {other_, pattern_.value(other_), pattern_.mask(other_)}};
}

int64_t PatternFinder::findIn(const uint8_t* data, size_t size) const {
    const size_t m = pattern_.length();
    if (m == 0 || size < m) return NOT_FOUND;
    if (!has_anchor_) return 0;
    const FilterPair pair = filterPair();
    const size_t starts = size - m + 1;
    Density density;
    for (size_t untried = 0; untried < starts;) {
        const FilterHits hits = firstHits(data, untried, starts, pair);
        for (uint64_t bits = hits.bits; bits != 0; bits &= bits - 1) {
            const size_t candidate = hits.base + static_cast<size_t>(__builtin_ctzll(bits));
            if (pattern_.matchesAt(data + candidate)) return static_cast<int64_t>(candidate);
            ++density.candidates;
        }
        if (hits.bits == 0) break;
        untried = hits.base + FILTER_CHUNK;
        if (two_way_ && density.tooDense(untried)) return twoWayForwardFrom(data, size, untried);
    }
    return NOT_FOUND;
}

int64_t PatternFinder::findLastIn(const uint8_t* data, size_t size) const {
    const size_t m = pattern_.length();
    if (m == 0 || size < m) return NOT_FOUND;
    const size_t starts = size - m + 1;
    if (!has_anchor_) return static_cast<int64_t>(starts - 1);
    const FilterPair pair = filterPair();
    Density density;
    for (size_t untried = starts; untried > 0;) {  // the starts [0, untried) are left
        const FilterHits hits = lastHits(data, 0, untried, pair);
        for (uint64_t bits = hits.bits; bits != 0;) {
            const unsigned lane = 63u - static_cast<unsigned>(__builtin_clzll(bits));
            const size_t candidate = hits.base + lane;
            if (pattern_.matchesAt(data + candidate)) return static_cast<int64_t>(candidate);
            bits &= ~(uint64_t{1} << lane);
            ++density.candidates;
        }
        if (hits.bits == 0) break;
        untried = hits.base;
        if (two_way_ && density.tooDense(starts - untried))
            return twoWayBackwardFrom(data, size, starts - untried);
    }
    return NOT_FOUND;
}

int64_t PatternFinder::findByTwoWay(const uint8_t* data, size_t size) const {
    if (!two_way_ || size < pattern_.length()) return NOT_FOUND;
    return twoWayForwardFrom(data, size, 0);
}

int64_t PatternFinder::findLastByTwoWay(const uint8_t* data, size_t size) const {
    if (!two_way_ || size < pattern_.length()) return NOT_FOUND;
    return twoWayBackwardFrom(data, size, 0);
}

int64_t PatternFinder::twoWayForwardFrom(const uint8_t* data, size_t size, size_t from) const {
    return twoWay(pattern_, forward_plan_, [data](ptrdiff_t i) { return data[i]; }, size, from);
}

// Two-Way over the reversed pattern and the text read from its end: the
// first match there is the last one here. from counts the starts already
// tried from the end.
int64_t PatternFinder::twoWayBackwardFrom(const uint8_t* data, size_t size, size_t from) const {
    const uint8_t* last = data + size - 1;
    const int64_t found =
        twoWay(reversed_, backward_plan_, [last](ptrdiff_t i) { return *(last - i); }, size, from);
    if (found == NOT_FOUND) return NOT_FOUND;
    return static_cast<int64_t>(size - pattern_.length()) - found;
}
