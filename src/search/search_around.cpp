#include "search/search_around.h"

#include <algorithm>

namespace {

// The range a match must lie in whole, [from, to), for one way of the
// search.
struct Range {
    int64_t from;
    int64_t to;
    int64_t size() const { return std::max<int64_t>(to - from, 0); }
};

// The check of one way, told how much of the whole search lies before it.
SearchCheck checkOfLeg(const SearchCheck& check, int64_t done_before, int64_t total) {
    if (!check) return nullptr;
    return [&check, done_before, total](const SearchProgress& p) {
        return check({p.position, done_before + p.done, total});
    };
}

}  // namespace

AroundResult searchAround(SearchSource& source, const SearchPattern& pattern,
                          SeekDirection direction, int64_t start, int64_t end,
                          const SearchCheck& check, const SearchPieces& pieces) {
    const int64_t reach = static_cast<int64_t>(pattern.length()) - 1;
    start = std::clamp<int64_t>(start, 0, end);
    // Forward: matches starting at start or later, then those starting
    // before it. Backward: those starting before start, then the others.
    const Range after{start, end};
    const Range before{0, std::min(end, start + reach)};
    const bool forward = direction == SeekDirection::FORWARD;
    const Range first = forward ? after : before;
    const Range second = forward ? before : after;
    const int64_t total = first.size() + second.size();

    const auto searchIn = [&](const Range& range, int64_t done_before) {
        const SearchCheck leg_check = checkOfLeg(check, done_before, total);
        return forward ? searchForward(source, pattern, range.from, range.to, leg_check, pieces)
                       : searchBackward(source, pattern, range.from, range.to, leg_check, pieces);
    };
    const SearchResult near = searchIn(first, 0);
    if (near.outcome != SearchOutcome::NOT_FOUND) return {near.outcome, near.offset, false};
    const SearchResult far = searchIn(second, first.size());
    return {far.outcome, far.offset, far.outcome == SearchOutcome::FOUND};
}
