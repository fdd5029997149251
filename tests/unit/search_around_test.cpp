// The search round the end of the file, forward and backward from every
// place, against a plain search that tries each start in turn; matches
// across piece ends and at both ends of the data; a stop and a failing read
// on either way; the progress of both ways told as one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/memory_source.h"
#include "search/file_search.h"
#include "search/search_around.h"
#include "search/search_pattern.h"

namespace {

SearchPattern patternOf(const std::string& text) {
    return SearchPattern(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Every start of the pattern in data[0, end), in order.
std::vector<int64_t> plainMatches(const std::string& data, int64_t end, const std::string& text) {
    std::vector<int64_t> starts;
    for (int64_t p = 0; p + static_cast<int64_t>(text.size()) <= end; ++p)
        if (data.compare(static_cast<size_t>(p), text.size(), text) == 0) starts.push_back(p);
    return starts;
}

// What the search round the end must give: forward the first match at or
// after start, else the first of all; backward the last before start, else
// the last of all.
AroundResult expected(const std::vector<int64_t>& matches, SeekDirection direction, int64_t start) {
    if (matches.empty()) return {SearchOutcome::NOT_FOUND, -1, false};
    if (direction == SeekDirection::FORWARD) {
        for (int64_t m : matches)
            if (m >= start) return {SearchOutcome::FOUND, m, false};
        return {SearchOutcome::FOUND, matches.front(), true};
    }
    for (auto m = matches.rbegin(); m != matches.rend(); ++m)
        if (*m < start) return {SearchOutcome::FOUND, *m, false};
    return {SearchOutcome::FOUND, matches.back(), true};
}

struct AroundCase {
    const char* what;
    std::string data;
    std::string pattern;
};

// "abcab" at both ends, one across the end of the 8-byte pieces, one that
// overlaps another, and files with one match or none.
const AroundCase CASES[] = {
    {"both ends and across pieces", "abcab....abcab..ab" "cab.abcab", "abcab"},
    {"overlapping", "aaaaXaaaaaXaaaa", "aaXa"},
    {"a single match", "..........needle..", "needle"},
    {"a single match at the start", "needle..........", "needle"},
    {"a single match at the end", "..........needle", "needle"},
    {"none", "................", "needle"},
    {"the pattern is the file", "needle", "needle"},
    {"longer than the file", "need", "needle"},
};

TEST(SearchAround, FromEveryPlaceAgreesWithAPlainSearch) {
    const SearchPieces pieces{8};
    for (const AroundCase& c : CASES) {
        MemorySource source;
        source.data = c.data;
        const auto end = static_cast<int64_t>(c.data.size());
        const std::vector<int64_t> matches = plainMatches(c.data, end, c.pattern);
        for (SeekDirection direction : {SeekDirection::FORWARD, SeekDirection::BACKWARD}) {
            for (int64_t start = 0; start <= end; ++start) {
                const AroundResult got = searchAround(source, patternOf(c.pattern), direction,
                                                      start, end, nullptr, pieces);
                const AroundResult want = expected(matches, direction, start);
                const std::string where =
                    std::string(c.what) +
                    (direction == SeekDirection::FORWARD ? " forward" : " backward") + " from " +
                    std::to_string(start);
                EXPECT_EQ(got.outcome, want.outcome) << where;
                EXPECT_EQ(got.offset, want.offset) << where;
                EXPECT_EQ(got.wrapped, want.wrapped) << where;
            }
        }
    }
}

// The end the search is given is where the data stops for it, though the
// source holds more.
TEST(SearchAround, NoMatchPastTheEndIsFound) {
    MemorySource source;
    source.data = "....needle..needle";
    const AroundResult r =
        searchAround(source, patternOf("needle"), SeekDirection::FORWARD, 7, 17,
                     nullptr, SearchPieces{4});
    EXPECT_EQ(r.offset, 4);
    EXPECT_TRUE(r.wrapped);
}

// A stop or a failing read on either way ends the search with that
// outcome; one on the first way never goes round.
TEST(SearchAround, AStopOrAReadErrorOnEitherWayEndsIt) {
    const std::string data(4000, '.');
    for (SeekDirection direction : {SeekDirection::FORWARD, SeekDirection::BACKWARD}) {
        for (int64_t stop_after : {0, 6}) {
            MemorySource source;
            source.data = data;
            int checks = 0;
            const SearchCheck check = [&](const SearchProgress&) {
                return ++checks > stop_after ? SearchStep::STOP : SearchStep::CONTINUE;
            };
            const AroundResult r = searchAround(source, patternOf("needle"), direction, 2000,
                                                4000, check, SearchPieces{100});
            EXPECT_EQ(r.outcome, SearchOutcome::STOPPED) << stop_after;
            EXPECT_FALSE(r.wrapped);
        }
        MemorySource failing;
        failing.data = data;
        failing.fail_at = direction == SeekDirection::FORWARD ? 1000 : 3000;  // on the way round
        const AroundResult r =
            searchAround(failing, patternOf("needle"), direction, 2000, 4000, nullptr,
                         SearchPieces{100});
        EXPECT_EQ(r.outcome, SearchOutcome::READ_ERROR);
    }
}

// The check sees one search: the bytes done rise from the first way into
// the second, of one total for both.
TEST(SearchAround, TheProgressOfBothWaysIsOne) {
    for (SeekDirection direction : {SeekDirection::FORWARD, SeekDirection::BACKWARD}) {
        MemorySource source;
        source.data = std::string(10000, '.');
        std::vector<SearchProgress> seen;
        const SearchCheck check = [&](const SearchProgress& p) {
            seen.push_back(p);
            return SearchStep::CONTINUE;
        };
        searchAround(source, patternOf("needle"), direction, 3000, 10000, check, SearchPieces{500});
        ASSERT_GT(seen.size(), 10u);
        bool saw_second_way = false;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].total, 10000 + 5);  // and the pattern's length less one
            if (i > 0) {
                EXPECT_GE(seen[i].done, seen[i - 1].done);
            }
            const bool in_first = direction == SeekDirection::FORWARD ? seen[i].position >= 3000
                                                                    : seen[i].position < 3005;
            saw_second_way = saw_second_way || !in_first;
        }
        EXPECT_TRUE(saw_second_way);
        EXPECT_LE(seen.back().done, seen.back().total);
    }
}

}  // namespace
