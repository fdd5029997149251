// Seek's parser and search: the typed text becomes a pattern, and the search
// through data read in blocks finds exactly what a plain search from the
// start offset finds, across block ends and at the end of the data; the
// pattern finder's two ways agree with it too.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "model/editor_state.h"
#include "search/block_search.h"
#include "search/pattern_finder.h"
#include "search/seek.h"

namespace {

constexpr int64_t NOT_FOUND = PatternFinder::NOT_FOUND;
// Small blocks, so that most matches meet a block end somewhere.
constexpr size_t MAX_BLOCK = 300;

int64_t plainFind(const std::string& data, int64_t start, int64_t end, const uint8_t* pattern,
                  size_t length) {
    if (length == 0) return NOT_FOUND;
    for (int64_t p = std::max<int64_t>(start, 0); p + static_cast<int64_t>(length) <= end; ++p)
        if (std::memcmp(data.data() + p, pattern, length) == 0) return p;
    return NOT_FOUND;
}

}  // namespace

// The input: the typed text (up to its terminator), the start, the length
// the search measured, the block size, then the data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider provider(bytes, size);
    std::memset(seek_text, 0, SEEK_TEXT_SIZE);
    const std::string typed = provider.ConsumeRandomLengthString(SEEK_TEXT_SIZE - 1);
    std::memcpy(seek_text, typed.data(), std::min(typed.size(), size_t{SEEK_TEXT_SIZE - 1}));
    buildSeekPattern();
    FUZZ_CHECK(seek_length < SEEK_PATTERN_SIZE);

    const auto start = provider.ConsumeIntegralInRange<int64_t>(0, 2 * MAX_BLOCK);
    const auto measured = provider.ConsumeIntegralInRange<int64_t>(0, 4 * MAX_BLOCK);
    const auto block_size = provider.ConsumeIntegralInRange<size_t>(1, MAX_BLOCK);
    const std::string data = provider.ConsumeRemainingBytesAsString();
    const int64_t end = std::min<int64_t>(measured, static_cast<int64_t>(data.size()));

    const PatternFinder finder(seek_pattern, seek_length);
    const int64_t expected = plainFind(data, start, end, seek_pattern, seek_length);
    std::vector<uint8_t> block(block_size);
    const ReadAt read = [&data](int64_t offset, uint8_t* buffer, size_t n) -> int64_t {
        if (offset >= static_cast<int64_t>(data.size())) return 0;
        const size_t got = std::min(n, data.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, data.data() + offset, got);
        return static_cast<int64_t>(got);
    };
    const int64_t found = findInBlocks(read, start, end, finder, block);
    // A block shorter than the pattern cannot hold it: nothing is found.
    FUZZ_CHECK(found == (block_size < seek_length ? NOT_FOUND : expected));
    FUZZ_CHECK(found == NOT_FOUND || found + static_cast<int64_t>(seek_length) <= end);

    const auto* whole = reinterpret_cast<const uint8_t*>(data.data());
    const int64_t first = plainFind(data, 0, static_cast<int64_t>(data.size()), seek_pattern,
                                    seek_length);
    FUZZ_CHECK(finder.findIn(whole, data.size()) == first);
    FUZZ_CHECK(finder.findByTwoWay(whole, data.size()) == first);
    return 0;
}
