#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "search/block_search.h"
#include "search/pattern_finder.h"
#include "search/seek.h"

namespace {

constexpr int64_t NOT_FOUND = PatternFinder::NOT_FOUND;
// The block size files were once searched in; every answer must be the same
// with it as with today's.
constexpr size_t OLD_BLOCK_SIZE = 10240;

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The plain search every answer is checked against: try each start in turn.
int64_t referenceFind(const std::string& data, int64_t start, int64_t end,
                      const std::string& pattern) {
    if (pattern.empty()) return NOT_FOUND;
    for (int64_t p = start; p >= 0 && p + static_cast<int64_t>(pattern.size()) <= end; ++p)
        if (data.compare(static_cast<size_t>(p), pattern.size(), pattern) == 0) return p;
    return NOT_FOUND;
}

std::string randomText(std::mt19937& rng, size_t n, char alphabet_size) {
    std::string s(n, 'a');
    std::uniform_int_distribution<int> letter(0, alphabet_size - 1);
    for (char& c : s) c = static_cast<char>('a' + letter(rng));
    return s;
}

// Small alphabets give dense candidates and every kind of periodic pattern,
// so both the memchr path and Two-Way (alone and after the switch) are
// checked against the plain search.
TEST(PatternFinder, AgreesWithThePlainSearchOnRandomData) {
    std::mt19937 rng(20240601);
    for (int round = 0; round < 4000; ++round) {
        const char alphabet = static_cast<char>(1 + round % 4);
        const std::string pattern =
            randomText(rng, 1 + static_cast<size_t>(rng() % SEEK_PATTERN_SIZE), alphabet);
        const std::string data = randomText(rng, static_cast<size_t>(rng() % 3000), alphabet);
        const PatternFinder finder(bytesOf(pattern), pattern.size());
        const int64_t expected = referenceFind(data, 0, static_cast<int64_t>(data.size()), pattern);
        ASSERT_EQ(finder.findIn(bytesOf(data), data.size()), expected) << pattern << " in " << data;
        ASSERT_EQ(finder.findByTwoWay(bytesOf(data), data.size()), expected)
            << pattern << " in " << data;
    }
}

TEST(PatternFinder, DenseFirstBytesAndEdges) {
    struct Case {
        const char* name;
        std::string data;
        std::string pattern;
        int64_t expected;
    };
    const std::string run(100000, 'a');
    const Case cases[] = {
        {"the worst case, found at the end", run + "b", "aaaaaaab", 100000 - 7},
        {"the worst case, not found", run, "aaaaaaab", NOT_FOUND},
        {"a periodic pattern in a run", "ab" + run, "aaaa", 2},
        {"a pattern as long as the data", "abc", "abc", 0},
        {"a pattern longer than the data", "ab", "abc", NOT_FOUND},
        {"a match cut off by the end", "xxab", "abc", NOT_FOUND},
        {"an empty pattern", "abc", "", NOT_FOUND},
        {"zero bytes", std::string("\0\0\x01\0", 4), std::string("\0\x01", 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatternFinder finder(bytesOf(c.pattern), c.pattern.size());
        EXPECT_EQ(finder.findIn(bytesOf(c.data), c.data.size()), c.expected);
        EXPECT_EQ(finder.findByTwoWay(bytesOf(c.data), c.data.size()), c.expected);
    }
}

// Data in memory, read as a file would be; reads stop at the data's end or,
// to stand for a failing device, at fail_at.
struct MemoryFile {
    std::string data;
    int64_t fail_at = -1;
    int64_t reads = 0;

    ReadAt reader() {
        return [this](int64_t offset, uint8_t* buffer, size_t n) -> int64_t {
            ++reads;
            int64_t stop = static_cast<int64_t>(data.size());
            if (fail_at >= 0 && fail_at < stop) stop = fail_at;
            if (offset >= stop) return 0;
            const size_t got = std::min(n, static_cast<size_t>(stop - offset));
            std::memcpy(buffer, data.data() + offset, got);
            return static_cast<int64_t>(got);
        };
    }
};

int64_t findWithBlocks(MemoryFile& file, int64_t start, int64_t end, const std::string& pattern,
                       size_t block_size) {
    std::vector<uint8_t> buffer(block_size);
    const PatternFinder finder(bytesOf(pattern), pattern.size());
    return findInBlocks(file.reader(), start, end, finder, buffer);
}

// Where the blocks meet, at the file's end, past it: the same answers with
// the old block size and today's. B is the block size.
TEST(SearchInBlocks, BoundariesAndTheEndOfTheFile) {
    struct Case {
        const char* name;
        int64_t file_size;        // in bytes, B bytes more
        int64_t needle_at;        // where "needle" is stored, B bytes more
        int64_t start;            // B bytes more
        int64_t measured_length;  // -1: the file's size
        int64_t expected;         // B bytes more; NOT_FOUND
    };
    // The six bytes of "needle" straddle the first block's end at -2.
    const Case cases[] = {
        {"across the first block's end", 2000, -2, -10240, -1, -2},
        {"ending on the first block's last byte", 2000, -6, -10240, -1, -6},
        {"starting on the second block's first byte", 2000, -5, -10240, -1, -5},
        {"across the second block's end", 20000, 10240 - 7, -10240, -1, 10240 - 7},
        {"ending on the file's last byte", 1000, 1000 - 6, -10240, -1, 1000 - 6},
        {"would end past the file's end", 1000, 1000 - 3, -10240, -1, NOT_FOUND},
        {"past the length measured (grew since)", 1000, 900, -10240, 900 + 5, NOT_FOUND},
        {"the start on the match skips it", 2000, -2, -2 + 1, -1, NOT_FOUND},
        {"a start at the file's end", 1000, -2, 1000, -1, NOT_FOUND},
        {"a start past the file's end", 1000, -2, 5000, -1, NOT_FOUND},
    };
    for (size_t block_size : {OLD_BLOCK_SIZE, SEARCH_BLOCK_SIZE}) {
        const auto B = static_cast<int64_t>(block_size);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", block size " + std::to_string(block_size));
            MemoryFile file;
            // Without the overlap the search would find this needle a block on.
            file.data.assign(static_cast<size_t>(B + c.file_size), '.');
            const std::string needle = "needle";
            const auto at = static_cast<size_t>(B + c.needle_at);
            const size_t fits = std::min(needle.size(), file.data.size() - at);
            file.data.replace(at, fits, needle, 0, fits);
            const int64_t start = B + c.start;
            const int64_t end = c.measured_length < 0 ? static_cast<int64_t>(file.data.size())
                                                      : B + c.measured_length;
            const int64_t expected = c.expected == NOT_FOUND ? NOT_FOUND : B + c.expected;
            EXPECT_EQ(findWithBlocks(file, start, end, needle, block_size), expected);
            EXPECT_EQ(referenceFind(file.data, start, end, needle), expected);
        }
    }
}

TEST(SearchInBlocks, AgreesWithThePlainSearchForEveryStart) {
    std::mt19937 rng(7);
    MemoryFile file;
    file.data = randomText(rng, 3 * 64 + 17, 2);
    const int64_t size = static_cast<int64_t>(file.data.size());
    for (const std::string pattern : {"a", "ab", "bbab", "abababbbaa"}) {
        for (int64_t start = 0; start <= size; ++start) {
            ASSERT_EQ(findWithBlocks(file, start, size, pattern, 64),
                      referenceFind(file.data, start, size, pattern))
                << pattern << " from " << start;
        }
    }
}

TEST(SearchInBlocks, AShortReadEndsTheSearch) {
    MemoryFile file;
    file.data.assign(3 * OLD_BLOCK_SIZE, '.');
    file.data.replace(2 * OLD_BLOCK_SIZE, 6, "needle");
    file.fail_at = OLD_BLOCK_SIZE + 100;
    EXPECT_EQ(findWithBlocks(file, 0, static_cast<int64_t>(file.data.size()), "needle",
                             OLD_BLOCK_SIZE),
              NOT_FOUND);
    EXPECT_EQ(file.reads, 2);
}

}  // namespace
