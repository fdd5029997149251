#include "search/pattern_finder.h"

#include <algorithm>
#include <cstring>

namespace {

// Once the pattern's first byte turns up more often than once in this many
// bytes, comparing at every candidate costs more than Two-Way does.
constexpr size_t MIN_BYTES_PER_CANDIDATE = 16;
// Candidates tried before their density is judged, so that a few close
// together near the start of a buffer do not decide it.
constexpr size_t CANDIDATES_BEFORE_JUDGING = 64;

// The lexically greatest suffix of x (under the reversed byte order when
// reversed): it starts after index start, and period is its period.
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

}  // namespace

PatternFinder::PatternFinder(const uint8_t* pattern, size_t length)
    : pattern_(pattern), length_(length) {
    if (length_ == 0) return;
    const auto m = static_cast<ptrdiff_t>(length_);
    const Suffix forward = maximalSuffix(pattern_, m, false);
    const Suffix backward = maximalSuffix(pattern_, m, true);
    const Suffix critical = forward.start > backward.start ? forward : backward;
    critical_ = critical.start;
    periodic_ = std::memcmp(pattern_, pattern_ + critical.period,
                            static_cast<size_t>(critical_ + 1)) == 0;
    if (periodic_)
        period_ = static_cast<size_t>(critical.period);
    else
        period_ = static_cast<size_t>(std::max(critical_ + 1, m - critical_ - 1) + 1);
}

int64_t PatternFinder::findIn(const uint8_t* data, size_t size) const {
    if (length_ == 0 || size < length_) return NOT_FOUND;
    const uint8_t first = pattern_[0];
    const uint8_t* last_start = data + (size - length_);
    size_t candidates = 0;
    for (const uint8_t* p = data; p <= last_start; ++p) {
        p = static_cast<const uint8_t*>(
            std::memchr(p, first, static_cast<size_t>(last_start - p) + 1));
        if (p == nullptr) return NOT_FOUND;
        if (std::memcmp(p + 1, pattern_ + 1, length_ - 1) == 0) return p - data;
        const auto scanned = static_cast<size_t>(p - data) + 1;
        if (++candidates >= CANDIDATES_BEFORE_JUDGING &&
            candidates * MIN_BYTES_PER_CANDIDATE > scanned)
            return twoWayFrom(data, size, scanned);
    }
    return NOT_FOUND;
}

int64_t PatternFinder::findByTwoWay(const uint8_t* data, size_t size) const {
    if (length_ == 0 || size < length_) return NOT_FOUND;
    return twoWayFrom(data, size, 0);
}

int64_t PatternFinder::twoWayFrom(const uint8_t* data, size_t size, size_t from) const {
    return periodic_ ? twoWayPeriodic(data, size, from) : twoWayAperiodic(data, size, from);
}

// Each window compares the right part of the pattern left to right, then the
// left part right to left. A mismatch in the right part shifts past it; a
// whole match of the right part shifts by the period, and the part of the
// pattern that the shift keeps in place is not compared again.
int64_t PatternFinder::twoWayPeriodic(const uint8_t* data, size_t size, size_t from) const {
    const auto m = static_cast<ptrdiff_t>(length_);
    const auto n = static_cast<ptrdiff_t>(size);
    const auto period = static_cast<ptrdiff_t>(period_);
    ptrdiff_t memory = -1;  // pattern[0, memory] is known to match here
    for (auto j = static_cast<ptrdiff_t>(from); j <= n - m;) {
        ptrdiff_t i = std::max(critical_, memory) + 1;
        while (i < m && pattern_[i] == data[i + j]) ++i;
        if (i < m) {
            j += i - critical_;
            memory = -1;
            continue;
        }
        i = critical_;
        while (i > memory && pattern_[i] == data[i + j]) --i;
        if (i <= memory) return j;
        j += period;
        memory = m - period - 1;
    }
    return NOT_FOUND;
}

int64_t PatternFinder::twoWayAperiodic(const uint8_t* data, size_t size, size_t from) const {
    const auto m = static_cast<ptrdiff_t>(length_);
    const auto n = static_cast<ptrdiff_t>(size);
    const auto shift = static_cast<ptrdiff_t>(period_);
    for (auto j = static_cast<ptrdiff_t>(from); j <= n - m;) {
        ptrdiff_t i = critical_ + 1;
        while (i < m && pattern_[i] == data[i + j]) ++i;
        if (i < m) {
            j += i - critical_;
            continue;
        }
        i = critical_;
        while (i >= 0 && pattern_[i] == data[i + j]) --i;
        if (i < 0) return j;
        j += shift;
    }
    return NOT_FOUND;
}
