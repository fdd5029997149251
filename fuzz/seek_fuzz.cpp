// Seek's parser and the search core: the typed text becomes the pattern the
// prompt describes (hex values, ?? for any byte, or text, caseless when
// asked), then some of its bytes may become wildcards and its letters
// caseless, and the
// search forward and backward through data in small pieces, read or
// scanned in place (or mapped up to a point and read after it), with holes
// told or not, finds exactly what a plain search of the range finds, across
// piece ends and at both ends of the data, and so does the search round the
// end of the data from a place, either way; the pattern finder's ways agree
// with it too. On data that fails to read from a point, or ends early, and
// with a check that stops the search, a match it reports is still the one a
// plain search finds, and "not found" is only said where there is none.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "harness/memory_source.h"
#include "model/editor_state.h"
#include "model/typed_number.h"
#include "search/file_search.h"
#include "search/pattern_finder.h"
#include "search/search_around.h"
#include "search/search_pattern.h"
#include "search/seek.h"

namespace {

constexpr int64_t NOT_FOUND = PatternFinder::NOT_FOUND;
// Small pieces, so that most matches meet a piece end somewhere.
constexpr size_t MAX_PIECE = 300;

uint8_t lowerAscii(uint8_t b) { return (b >= 'A' && b <= 'Z') ? static_cast<uint8_t>(b + 32) : b; }

// The plain search: each start in turn, each byte compared by its own rule.
struct Plain {
    std::vector<uint8_t> bytes;
    std::vector<bool> any;
    bool caseless;

    bool matchesAt(const std::string& data, int64_t at) const {
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (any[i]) continue;
            const auto b = static_cast<uint8_t>(data[static_cast<size_t>(at) + i]);
            if (caseless ? lowerAscii(b) != lowerAscii(bytes[i]) : b != bytes[i]) return false;
        }
        return true;
    }
    int64_t find(const std::string& data, int64_t from, int64_t to, bool last) const {
        const auto m = static_cast<int64_t>(bytes.size());
        if (m == 0) return NOT_FOUND;
        to = std::min<int64_t>(to, static_cast<int64_t>(data.size()));
        int64_t found = NOT_FOUND;
        for (int64_t p = std::max<int64_t>(from, 0); p + m <= to; ++p) {
            if (!matchesAt(data, p)) continue;
            if (!last) return p;
            found = p;
        }
        return found;
    }
};

// What Seek's prompt says a typed text asks for: after a leading lowercase
// x, hex values parted by blanks or commas, each the low byte of its value
// as the number reader reads it, ?? any byte, always exact; otherwise the
// text after its leading white space, caseless when any case is checked.
struct SeekExpected {
    std::vector<int> bytes;  // -1: any byte
    bool caseless;
};

SeekExpected expectedSeek(const char* seek_field, bool any_case) {
    const std::string typed(seek_field);
    SeekExpected want{{}, false};
    if (!typed.empty() && typed[0] == 'x') {
        std::string token;
        const auto endToken = [&] {
            if (token.empty() || want.bytes.size() >= SEEK_PATTERN_SIZE) return;
            for (char& c : token) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            const int32_t value =
                readTypedNumber(token.c_str(), 16, LeadingBlanks::END_THE_NUMBER).saturated;
            want.bytes.push_back(token == "??" ? -1 : value & 0xFF);
            token.clear();
        };
        for (size_t i = 1; i < typed.size(); ++i) {
            if (typed[i] == ' ' || typed[i] == ',')
                endToken();
            else
                token += typed[i];
        }
        endToken();
        return want;
    }
    size_t start = 0;
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (start < typed.size() && blank(typed[start])) ++start;
    for (size_t i = start; i < typed.size(); ++i) want.bytes.push_back(static_cast<uint8_t>(typed[i]));
    want.caseless = any_case;
    return want;
}

void checkSeekPattern(const SearchPattern& got, const SeekExpected& want) {
    FUZZ_CHECK(got.length() == want.bytes.size());
    FUZZ_CHECK(seek_length == want.bytes.size());
    for (size_t i = 0; i < want.bytes.size(); ++i) {
        FUZZ_CHECK(got.isAnyByte(i) == (want.bytes[i] < 0));
        FUZZ_CHECK(seek_pattern[i] == (want.bytes[i] < 0 ? 0 : want.bytes[i]));
        if (want.bytes[i] < 0) continue;
        const auto v = static_cast<uint8_t>(want.bytes[i]);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            const bool same = want.caseless ? lowerAscii(byte) == lowerAscii(v) : byte == v;
            FUZZ_CHECK(got.matchesByte(i, byte) == same);
        }
    }
}

// The same search on a source that maps only below a point, fails to read
// from a point or ends early there, and asked to stop at a check: what it
// finds is what the plain search finds in the data it can reach; it says
// "not found" only where that has no match, and stops only when asked.
void checkFailingSource(const MemorySource& whole, const SearchPattern& pattern, const Plain& plain,
                        int64_t from, int64_t to, const SearchPieces& pieces, int64_t maps_below,
                        int failing, int64_t failing_at, int stop_at_check) {
    MemorySource source = whole;
    source.maps_below = maps_below;
    std::string reachable = source.data;
    if (failing == 1) source.fail_at = failing_at;
    if (failing == 2) {
        // Cut short: only what is read in place of a mapping would still see
        // the bytes after the cut, so the cut source is only read.
        source.cut_at = failing_at;
        source.maps = false;
        reachable = reachable.substr(0, static_cast<size_t>(std::min<int64_t>(
                                            failing_at, static_cast<int64_t>(reachable.size()))));
    }
    for (const bool last : {false, true}) {
        int checks = 0;
        const SearchCheck check = [&](const SearchProgress& p) {
            FUZZ_CHECK(p.done >= 0 && p.done <= p.total);
            ++checks;
            return stop_at_check != 0 && checks >= stop_at_check ? SearchStep::STOP
                                                                 : SearchStep::CONTINUE;
        };
        const SearchResult got = last ? searchBackward(source, pattern, from, to, check, pieces)
                                      : searchForward(source, pattern, from, to, check, pieces);
        const int64_t want = plain.find(reachable, from, to, last);
        switch (got.outcome) {
        case SearchOutcome::FOUND: FUZZ_CHECK(got.offset == want); break;
        case SearchOutcome::NOT_FOUND: FUZZ_CHECK(want == NOT_FOUND); break;
        case SearchOutcome::STOPPED: FUZZ_CHECK(stop_at_check != 0 && checks >= stop_at_check); break;
        case SearchOutcome::READ_ERROR: FUZZ_CHECK(failing == 1); break;
        }
    }
}

}  // namespace

// The input: the typed text (up to its terminator), a mask of wildcard
// positions, the caseless flag, the range, the piece size, how the source
// behaves, then the data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider provider(bytes, size);
    std::memset(seek_text, 0, SEEK_TEXT_SIZE);
    const std::string typed = provider.ConsumeRandomLengthString(SEEK_TEXT_SIZE - 1);
    std::memcpy(seek_text, typed.data(), std::min(typed.size(), size_t{SEEK_TEXT_SIZE - 1}));
    const auto wildcards = provider.ConsumeIntegral<uint64_t>();
    const bool caseless = provider.ConsumeBool();
    last_search.any_case = caseless;
    const SeekExpected expected = expectedSeek(seek_text, caseless);
    checkSeekPattern(buildSeekPattern(), expected);
    FUZZ_CHECK(seek_length < SEEK_PATTERN_SIZE);

    Plain plain{{seek_pattern, seek_pattern + seek_length}, {}, caseless};
    SearchPattern pattern;
    pattern.setCaseless(caseless);
    for (size_t i = 0; i < seek_length; ++i) {
        plain.any.push_back((wildcards >> (i % 64) & 1) != 0);
        if (plain.any.back())
            pattern.addAnyByte();
        else
            pattern.addByte(seek_pattern[i]);
    }

    const auto from = provider.ConsumeIntegralInRange<int64_t>(0, 2 * MAX_PIECE);
    const auto measured = provider.ConsumeIntegralInRange<int64_t>(0, 4 * MAX_PIECE);
    const auto piece = provider.ConsumeIntegralInRange<size_t>(1, MAX_PIECE);
    MemorySource source;
    source.maps = provider.ConsumeBool();
    source.hole_min = provider.ConsumeIntegralInRange<size_t>(0, 40);
    const auto mapped_piece = provider.ConsumeIntegralInRange<size_t>(1, MAX_PIECE);
    const auto maps_below = provider.ConsumeIntegralInRange<int64_t>(0, 4 * MAX_PIECE);
    const auto failing = provider.ConsumeIntegralInRange<int>(0, 3);
    const auto failing_at = provider.ConsumeIntegralInRange<int64_t>(0, 4 * MAX_PIECE);
    const auto stop_at_check = provider.ConsumeIntegralInRange<int>(0, 8);
    source.data = provider.ConsumeRemainingBytesAsString();
    const int64_t to = std::min<int64_t>(measured, static_cast<int64_t>(source.data.size()));
    const SearchPieces pieces{piece, piece};

    checkFailingSource(source, pattern, plain, from, to, {piece, mapped_piece}, maps_below, failing,
                       failing_at, stop_at_check);

    const SearchResult forward = searchForward(source, pattern, from, to, nullptr, pieces);
    FUZZ_CHECK(forward.offset == plain.find(source.data, from, to, false));
    FUZZ_CHECK(forward.offset == NOT_FOUND || forward.offset + seek_length <= to);
    const SearchResult backward = searchBackward(source, pattern, from, to, nullptr, pieces);
    FUZZ_CHECK(backward.offset == plain.find(source.data, from, to, true));

    // Round the end: forward the first match from the start place, else the
    // first before it; backward the last before it, else the last after it.
    const int64_t place = std::min(from, to);
    const int64_t before_end = std::min<int64_t>(to, place + seek_length - 1);
    const int64_t ahead = plain.find(source.data, place, to, false);
    const int64_t behind = plain.find(source.data, 0, before_end, true);
    const AroundResult round_forward =
        searchAround(source, pattern, SeekDirection::FORWARD, from, to, nullptr, pieces);
    const int64_t forward_expected =
        ahead != NOT_FOUND ? ahead : plain.find(source.data, 0, before_end, false);
    FUZZ_CHECK(round_forward.offset == forward_expected);
    FUZZ_CHECK(round_forward.wrapped == (ahead == NOT_FOUND && forward_expected != NOT_FOUND));
    const AroundResult round_backward =
        searchAround(source, pattern, SeekDirection::BACKWARD, from, to, nullptr, pieces);
    const int64_t backward_expected =
        behind != NOT_FOUND ? behind : plain.find(source.data, place, to, true);
    FUZZ_CHECK(round_backward.offset == backward_expected);
    FUZZ_CHECK(round_backward.wrapped == (behind == NOT_FOUND && backward_expected != NOT_FOUND));

    const PatternFinder finder(pattern);
    const auto* whole = reinterpret_cast<const uint8_t*>(source.data.data());
    const auto all = static_cast<int64_t>(source.data.size());
    const int64_t first = plain.find(source.data, 0, all, false);
    const int64_t last = plain.find(source.data, 0, all, true);
    FUZZ_CHECK(finder.findIn(whole, source.data.size()) == first);
    FUZZ_CHECK(finder.findLastIn(whole, source.data.size()) == last);
    if (std::find(plain.any.begin(), plain.any.end(), true) == plain.any.end()) {
        FUZZ_CHECK(finder.findByTwoWay(whole, source.data.size()) == first);
        FUZZ_CHECK(finder.findLastByTwoWay(whole, source.data.size()) == last);
    }
    return 0;
}
