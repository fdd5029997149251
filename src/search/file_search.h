// Searching a file for a pattern, forward or backward, between two offsets.
//
// The caller gives the range the match must lie in whole and a check that
// is asked between pieces of the work how far the search has got; the check
// answers whether to go on. No keyboard is read here: a caller that wants
// Esc to end a search, or a progress message, does it in the check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "search/search_pattern.h"

// How far a search has got, for a progress message: the offset reached
// (rising forward, falling backward) and the bytes of the range done so far
// of the range's whole size.
struct SearchProgress {
    int64_t position;
    int64_t done;
    int64_t total;
};

enum class SearchStep { CONTINUE, STOP };

// Asked before each piece of the search but the first (every 32 MiB of a
// mapped file, every 128 KiB read, and at each run of data of a file with
// holes). nullptr never stops.
using SearchCheck = std::function<SearchStep(const SearchProgress&)>;

enum class SearchOutcome {
    FOUND,      // offset holds the match's first byte
    NOT_FOUND,  // the whole range was searched
    STOPPED,    // the check answered STOP
    READ_ERROR  // the file could not be read; what was read held no match
};

struct SearchResult {
    SearchOutcome outcome;
    int64_t offset;  // the match's offset when FOUND, otherwise -1
};

// Where the bytes come from. The file's own source (FileSearchSource) maps
// the file where the system allows it and skips the holes its file system
// tells of; tests give data of their own.
class SearchSource {
public:
    virtual ~SearchSource() = default;
    // Read up to n bytes at offset: the count, fewer only at the end of the
    // data; -1 on error.
    virtual int64_t readAt(int64_t offset, uint8_t* buffer, size_t n) = 0;
    // Call scan on the bytes [offset, offset + n) in place, without copying
    // them, and return true; false when they cannot be had that way (the
    // search then reads them). A source that cannot map returns false.
    using Scan = std::function<void(const uint8_t* bytes, size_t n)>;
    virtual bool scanInPlace(int64_t offset, size_t n, const Scan& scan) {
        (void)offset, (void)n, (void)scan;
        return false;
    }
    // The first offset at or after offset, before end, that may hold a
    // non-zero byte: end when only zeros (holes) lie between. A source that
    // cannot tell returns offset.
    virtual int64_t nextData(int64_t offset, int64_t end) {
        (void)end;
        return offset;
    }
    // The first offset after offset, up to end, where a hole begins (end
    // when none does): the bytes [offset, nextHole) may be non-zero.
    virtual int64_t nextHole(int64_t offset, int64_t end) {
        (void)offset;
        return end;
    }
};

// How much a search looks at in one go: pieces of a mapped file, and the
// blocks it reads where it cannot map. Tests make them small so that
// matches fall across their ends.
struct SearchPieces {
    // Large enough that a read costs little more than copying its bytes,
    // small enough to stay in the processor's cache while it is searched.
    static constexpr size_t READ_BYTES = 128 * 1024;
    // Mapped pieces start on multiples of their size, which keeps them on
    // the boundaries of the page cache's large pages.
    static constexpr size_t MAPPED_BYTES = 32 * 1024 * 1024;
    size_t read = READ_BYTES;
    size_t mapped = MAPPED_BYTES;
};

// The first match that starts at or after from and ends at or before to.
SearchResult searchForward(SearchSource& source, const SearchPattern& pattern, int64_t from,
                           int64_t to, const SearchCheck& check = nullptr,
                           const SearchPieces& pieces = {});

// The last match that starts at or after from and ends at or before to: the
// match nearest to to. For "the last match starting before p" in a file of
// n bytes, pass to = min(n, p + pattern.length() - 1).
SearchResult searchBackward(SearchSource& source, const SearchPattern& pattern, int64_t from,
                            int64_t to, const SearchCheck& check = nullptr,
                            const SearchPieces& pieces = {});

// The source for an open file.
class FileSearchSource : public SearchSource {
public:
    explicit FileSearchSource(FILE* file) : file_(file) {}
    int64_t readAt(int64_t offset, uint8_t* buffer, size_t n) override;
    bool scanInPlace(int64_t offset, size_t n, const Scan& scan) override;
    int64_t nextData(int64_t offset, int64_t end) override;
    int64_t nextHole(int64_t offset, int64_t end) override;

private:
    FILE* file_;
};
