// The search core: the pattern finder in a buffer, and the search of a
// source piece by piece, forward and backward, with holes, stops and
// failing reads. Every answer is checked against a plain search that tries
// each start in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harness/memory_source.h"
#include "platform/cpu_features.h"
#include "search/file_search.h"
#include "search/pattern_finder.h"
#include "search/search_pattern.h"

namespace {

constexpr int64_t NOT_FOUND = PatternFinder::NOT_FOUND;
constexpr size_t LONGEST_PATTERN = 33;

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A pattern written as text: '?' is any byte; caseless compares letters
// without regard to case.
struct Written {
    std::string text;
    bool caseless = false;
    bool wildcards = false;
};

SearchPattern patternOf(const Written& w) {
    SearchPattern pattern;
    pattern.setCaseless(w.caseless);
    for (char c : w.text) {
        if (w.wildcards && c == '?')
            pattern.addAnyByte();
        else
            pattern.addByte(static_cast<uint8_t>(c));
    }
    return pattern;
}

bool sameByte(char a, char b, bool caseless) {
    if (!caseless) return a == b;
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(a) == lower(b);
}

bool matchesAt(const std::string& data, int64_t at, const Written& w) {
    for (size_t i = 0; i < w.text.size(); ++i) {
        if (w.wildcards && w.text[i] == '?') continue;
        if (!sameByte(data[static_cast<size_t>(at) + i], w.text[i], w.caseless)) return false;
    }
    return true;
}

// The plain search: the first (or last) match lying whole in [from, to).
int64_t referenceFind(const std::string& data, int64_t from, int64_t to, const Written& w,
                      bool last = false) {
    const auto m = static_cast<int64_t>(w.text.size());
    if (m == 0) return NOT_FOUND;
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, static_cast<int64_t>(data.size()));
    int64_t found = NOT_FOUND;
    for (int64_t p = from; p + m <= to; ++p) {
        if (!matchesAt(data, p, w)) continue;
        if (!last) return p;
        found = p;
    }
    return found;
}

std::string randomText(std::mt19937& rng, size_t n, int alphabet_size, bool mixed_case = false) {
    std::string s(n, 'a');
    std::uniform_int_distribution<int> letter(0, alphabet_size - 1);
    for (char& c : s) {
        c = static_cast<char>('a' + letter(rng));
        if (mixed_case && rng() % 2) c = static_cast<char>(std::toupper(c));
    }
    return s;
}

// The wide scan runs exactly where the compiler's own check allows it: the
// C library's answer, which the scan's choice takes, is the same.
TEST(PatternFinder, TheWideScanIsChosenWhereTheProcessorHasIt) {
#if defined(__x86_64__)
    EXPECT_EQ(platHasAvx2(), __builtin_cpu_supports("avx2") != 0);
#else
    EXPECT_FALSE(platHasAvx2());
#endif
}

// Small alphabets give dense candidates and every kind of periodic pattern,
// so the filter, Two-Way alone and the switch between them are all checked,
// in both directions, with wildcards and caseless letters.
TEST(PatternFinder, AgreesWithThePlainSearchOnRandomData) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 6000; ++round) {
        const int alphabet = 1 + round % 4;
        Written w;
        w.caseless = round % 3 == 1;
        w.wildcards = round % 5 == 2;
        w.text = randomText(rng, 1 + rng() % LONGEST_PATTERN, alphabet, w.caseless);
        if (w.wildcards) w.text[rng() % w.text.size()] = '?';
        const std::string data = randomText(rng, rng() % 3000, alphabet, w.caseless);
        const PatternFinder finder(patternOf(w));
        const auto size = static_cast<int64_t>(data.size());
        const int64_t first = referenceFind(data, 0, size, w);
        const int64_t last = referenceFind(data, 0, size, w, true);
        SCOPED_TRACE(w.text + " in " + data);
        ASSERT_EQ(finder.findIn(bytesOf(data), data.size()), first);
        ASSERT_EQ(finder.findLastIn(bytesOf(data), data.size()), last);
        if (!w.wildcards) {
            ASSERT_EQ(finder.findByTwoWay(bytesOf(data), data.size()), first);
            ASSERT_EQ(finder.findLastByTwoWay(bytesOf(data), data.size()), last);
        }
    }
}

TEST(PatternFinder, DenseCandidatesAndEdges) {
    struct Case {
        const char* name;
        std::string data;
        Written pattern;
        int64_t first;
        int64_t last;
    };
    const std::string run(100000, 'a');
    const Case cases[] = {
        {"the worst case, found at the end", run + "b", {"aaaaaaab"}, 100000 - 7, 100000 - 7},
        {"the worst case backward, found at the start", "b" + run, {"baaaaaaa"}, 0, 0},
        {"the worst case, not found", run, {"aaaaaaab"}, NOT_FOUND, NOT_FOUND},
        {"a periodic pattern in a run", "ab" + run, {"aaaa"}, 2, 100000 + 2 - 4},
        {"a pattern as long as the data", "abc", {"abc"}, 0, 0},
        {"a pattern longer than the data", "ab", {"abc"}, NOT_FOUND, NOT_FOUND},
        {"a match cut off by the end", "xxab", {"abc"}, NOT_FOUND, NOT_FOUND},
        {"an empty pattern", "abc", {""}, NOT_FOUND, NOT_FOUND},
        {"zero bytes", std::string("\0\0\x01\0", 4), {std::string("\0\x01", 2)}, 1, 1},
        {"only wildcards", "abcd", {"??", false, true}, 0, 2},
        {"a wildcard first", "xaybzb", {"?b", false, true}, 2, 4},
        {"caseless letters", "..Needle..NEEDLE.", {"needle", true}, 2, 10},
        {"caseless leaves other bytes exact", "[x{x", {"{X", true}, 2, 2},
        {"case kept when not caseless", "Needle needle", {"needle"}, 7, 7},
        {"a caseless run", run + "B", {"aaaaaaab", true}, 100000 - 7, 100000 - 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatternFinder finder(patternOf(c.pattern));
        EXPECT_EQ(finder.findIn(bytesOf(c.data), c.data.size()), c.first);
        EXPECT_EQ(finder.findLastIn(bytesOf(c.data), c.data.size()), c.last);
    }
}

SearchPieces smallPieces(size_t n) { return {n, n}; }

// Where the pieces meet, at the data's end, past it, in both directions,
// read and mapped. B is the piece size; "needle" is stored once.
TEST(SearchSource, PieceEndsAndTheEndOfTheData) {
    struct Case {
        const char* name;
        int64_t size;       // in bytes, B more
        int64_t needle_at;  // B more
        int64_t from;       // B more
        int64_t to;         // B more; -1: the data's size
        int64_t expected;   // B more; NOT_FOUND
    };
    const Case cases[] = {
        {"across the first piece's end", 2000, -2, -1000, -1, -2},
        {"ending on the first piece's last byte", 2000, -6, -1000, -1, -6},
        {"starting on the second piece's first byte", 2000, -5, -1000, -1, -5},
        {"ending on the data's last byte", 1000, 1000 - 6, -1000, -1, 1000 - 6},
        {"would end past the data's end", 1000, 1000 - 3, -1000, -1, NOT_FOUND},
        {"past the range's end", 1000, 900, -1000, 900 + 5, NOT_FOUND},
        {"ending on the range's end", 1000, 900, -1000, 900 + 6, 900},
        {"starting on the range's start", 2000, -2, -2, -1, -2},
        {"starting before the range's start", 2000, -2, -2 + 1, -1, NOT_FOUND},
        {"an empty range", 1000, -2, 1000, -1, NOT_FOUND},
        {"a range past the data's end", 1000, -2, 5000, 6000, NOT_FOUND},
    };
    constexpr int64_t B = 1024;
    for (bool maps : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (maps ? ", mapped" : ", read"));
            MemorySource source;
            source.maps = maps;
            source.data.assign(static_cast<size_t>(B + c.size), '.');
            const auto at = static_cast<size_t>(B + c.needle_at);
            source.data.replace(at, std::min<size_t>(6, source.data.size() - at), "needle", 0,
                                std::min<size_t>(6, source.data.size() - at));
            const int64_t from = B + c.from;
            const int64_t to = c.to < 0 ? static_cast<int64_t>(source.data.size()) : B + c.to;
            const int64_t expected = c.expected == NOT_FOUND ? NOT_FOUND : B + c.expected;
            const SearchPattern needle(bytesOf("needle"), 6);
            const SearchPieces pieces = smallPieces(B);
            EXPECT_EQ(searchForward(source, needle, from, to, nullptr, pieces).offset, expected);
            EXPECT_EQ(searchBackward(source, needle, from, to, nullptr, pieces).offset, expected);
            EXPECT_EQ(referenceFind(source.data, from, to, {"needle"}), expected);
        }
    }
}

// Every start and every end of a small text with many matches, pieces
// shorter than some patterns, read, or mapped with holes told.
TEST(SearchSource, AgreesWithThePlainSearchForEveryRange) {
    std::mt19937 rng(7);
    MemorySource source;
    source.data = randomText(rng, 3 * 64 + 17, 2);
    // Runs of zeros, some longer than the patterns, some not.
    source.data.replace(40, 30, 30, '\0');
    source.data.replace(120, 3, 3, '\0');
    const auto size = static_cast<int64_t>(source.data.size());
    const Written patterns[] = {{"a"}, {"ab"}, {"bbab"}, {"abababbbaa"}, {"B?A", true, true},
                                {std::string("b\0\0", 3)}, {std::string("\0\0", 2)}};
    for (size_t hole_min : {size_t{0}, size_t{8}}) {
        source.hole_min = hole_min;
        source.maps = hole_min != 0;
        for (const Written& w : patterns) {
            const SearchPattern pattern = patternOf(w);
            for (int64_t from = 0; from <= size; from += 3) {
                for (int64_t to = from; to <= size; to += 5) {
                    SCOPED_TRACE(w.text + " in [" + std::to_string(from) + ", " +
                                 std::to_string(to) + "), holes of " + std::to_string(hole_min));
                    ASSERT_EQ(searchForward(source, pattern, from, to, nullptr, smallPieces(7)).offset,
                              referenceFind(source.data, from, to, w));
                    ASSERT_EQ(
                        searchBackward(source, pattern, from, to, nullptr, smallPieces(7)).offset,
                        referenceFind(source.data, from, to, w, true));
                }
            }
        }
    }
}

TEST(SearchSource, HolesAreSkippedUnlessThePatternCanLieInOne) {
    MemorySource source;
    source.data = "ab" + std::string(100000, '\0') + "cd" + std::string(10, '\0') + "ef" +
                  std::string(100000, '\0') + "gh";
    source.hole_min = 8;
    const auto size = static_cast<int64_t>(source.data.size());
    struct Case {
        const char* name;
        std::string pattern;
        int64_t first;
        int64_t last;
        bool skips;
    };
    const Case cases[] = {
        {"a match ending where a hole begins", std::string("b\0", 2), 1, 1, true},
        {"a match beginning before a hole and ending after it",
         "d" + std::string(10, '\0') + "e", 100003, 100003, true},
        {"a match starting where a hole ends", "gh", size - 2, size - 2, true},
        {"zeros found in the holes", std::string(4, '\0'), 2, size - 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchPattern pattern(bytesOf(c.pattern), c.pattern.size());
        source.zeros_looked_at = 0;
        EXPECT_EQ(searchForward(source, pattern, 0, size).offset, c.first);
        EXPECT_EQ(searchBackward(source, pattern, 0, size).offset, c.last);
        if (c.skips) {
            EXPECT_LT(source.zeros_looked_at, int64_t{1000});
        }
    }
}

TEST(SearchSource, ShortAndFailingReads) {
    MemorySource source;
    source.data.assign(3000, '.');
    source.data.replace(2000, 6, "needle");
    source.data.replace(100, 6, "needle");
    const SearchPattern needle(bytesOf("needle"), 6);
    const int64_t size = 3000;

    // Data cut short while searched ends a forward search as its end does.
    source.cut_at = 1100;
    EXPECT_EQ(searchForward(source, needle, 200, size, nullptr, smallPieces(1000)).outcome,
              SearchOutcome::NOT_FOUND);
    EXPECT_EQ(source.reads, 2);
    // Backward, what lies below the cut is still searched.
    EXPECT_EQ(searchBackward(source, needle, 0, size, nullptr, smallPieces(1000)).offset, 100);
    source.cut_at = -1;

    source.fail_at = 1500;
    const SearchResult failed = searchForward(source, needle, 200, size, nullptr, smallPieces(1000));
    EXPECT_EQ(failed.outcome, SearchOutcome::READ_ERROR);
    EXPECT_EQ(failed.offset, -1);
    // A match read before the failing part is still found.
    EXPECT_EQ(searchForward(source, needle, 0, size, nullptr, smallPieces(1000)).offset, 100);
}

// A source that stops mapping partway (a file cut short while mapped) is
// read from that piece on, forward and backward.
TEST(SearchSource, MappingThatFailsPartwayGoesOnByReading) {
    MemorySource source;
    source.data.assign(10000, '.');
    source.data.replace(1000, 6, "needle");
    source.data.replace(9000, 6, "needle");
    source.maps = true;
    source.maps_below = 5000;
    const SearchPattern needle(bytesOf("needle"), 6);
    EXPECT_EQ(searchForward(source, needle, 2000, 10000, nullptr, smallPieces(1000)).offset, 9000);
    EXPECT_GT(source.reads, 0);
    source.reads = 0;
    EXPECT_EQ(searchBackward(source, needle, 0, 8000, nullptr, smallPieces(1000)).offset, 1000);
    EXPECT_GT(source.reads, 0);
}

TEST(SearchSource, TheCheckSeesProgressAndCanStop) {
    MemorySource source;
    source.data.assign(10000, '.');
    source.data.replace(9000, 6, "needle");
    const SearchPattern needle(bytesOf("needle"), 6);
    std::vector<SearchProgress> seen;
    const SearchCheck watch = [&seen](const SearchProgress& p) {
        seen.push_back(p);
        return SearchStep::CONTINUE;
    };
    EXPECT_EQ(searchForward(source, needle, 1000, 10000, watch, smallPieces(1000)).offset, 9000);
    // Not asked before the first piece; then once per piece, as far as the
    // piece that holds the match.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0].position, 2000);
    EXPECT_EQ(seen[0].done, 1000);
    EXPECT_EQ(seen[0].total, 9000);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].position, seen[i - 1].position);

    seen.clear();
    EXPECT_EQ(searchBackward(source, needle, 0, 5000, watch, smallPieces(1000)).offset, NOT_FOUND);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].position, 4000);
    EXPECT_EQ(seen[0].done, 1000);
    EXPECT_EQ(seen.back().total, 5000);

    int asked = 0;
    const SearchCheck stop_second = [&asked](const SearchProgress&) {
        return ++asked == 2 ? SearchStep::STOP : SearchStep::CONTINUE;
    };
    const SearchResult stopped =
        searchForward(source, needle, 0, 10000, stop_second, smallPieces(1000));
    EXPECT_EQ(stopped.outcome, SearchOutcome::STOPPED);
    EXPECT_EQ(stopped.offset, -1);
}

}  // namespace
