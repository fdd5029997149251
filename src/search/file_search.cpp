#include "search/file_search.h"

#include <algorithm>
#include <vector>

#include "platform/file_map.h"
#include "platform/platform.h"
#include "search/pattern_finder.h"

namespace {

// A backward search through a file with holes asks where the data lies this
// much at a time, from the end down, since the system only answers forward.
constexpr int64_t BACKWARD_EXTENT_SPAN = int64_t{1} << 30;

// How a piece of the search ended.
// RETRY: the source could not map the piece; it is to be read instead, in
// pieces of the reading size.
enum class Piece { FOUND, NONE, STOPPED, READ_ERROR, DATA_ENDED, RETRY };

// A run of the file that may hold non-zero bytes.
struct Extent {
    int64_t begin;
    int64_t end;
};

// Whether every match holds a byte that cannot be zero, so that no match
// lies whole in a hole.
bool needsNonZeroByte(const SearchPattern& pattern) {
    for (size_t i = 0; i < pattern.length(); ++i)
        if (!pattern.isAnyByte(i) && !pattern.matchesByte(i, 0)) return true;
    return false;
}

class Search {
public:
    Search(SearchSource& source, const SearchPattern& pattern, int64_t from, int64_t to,
           const SearchCheck& check, const SearchPieces& pieces)
        : source_(source), finder_(pattern), length_(static_cast<int64_t>(pattern.length())),
          from_(std::max<int64_t>(from, 0)), to_(to), check_(check),
          mapped_(std::max(pieces.mapped, pattern.length())),
          read_(std::max(pieces.read, pattern.length())),
          skip_holes_(needsNonZeroByte(pattern)) {}

    bool hasRoom() const { return length_ > 0 && to_ - from_ >= length_; }

    SearchResult forward() {
        if (!hasRoom()) return {SearchOutcome::NOT_FOUND, -1};
        if (!skip_holes_) return resultOf(forwardIn(from_, to_));
        // Every match holds a non-zero byte, so it overlaps a run of data:
        // each run is searched with the pattern's length less one on either
        // side, which holds every match that reaches into it.
        const int64_t reach = length_ - 1;
        int64_t first_start = from_;  // the starts before it are ruled out
        for (int64_t look = from_;;) {
            const Extent data = nextExtent(look, to_);
            if (data.begin >= to_) break;
            const int64_t begin = std::max(first_start, data.begin - reach);
            const int64_t end = std::min(to_, data.end + reach);
            const Piece piece = forwardIn(begin, end);
            if (piece != Piece::NONE) return resultOf(piece);
            first_start = std::max(first_start, end - reach);
            look = data.end;
        }
        return {SearchOutcome::NOT_FOUND, -1};
    }

    SearchResult backward() {
        if (!hasRoom()) return {SearchOutcome::NOT_FOUND, -1};
        if (!skip_holes_) return resultOf(backwardIn(from_, to_));
        const int64_t reach = length_ - 1;
        int64_t last_end = to_;  // the matches ending after it are ruled out
        for (int64_t span_end = to_; span_end > from_;) {
            const int64_t span_begin = std::max(from_, span_end - BACKWARD_EXTENT_SPAN);
            const std::vector<Extent> runs = extentsIn(span_begin, span_end);
            for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                const int64_t begin = std::max(from_, run->begin - reach);
                const int64_t end = std::min(last_end, run->end + reach);
                const Piece piece = backwardIn(begin, end);
                if (piece != Piece::NONE) return resultOf(piece);
                last_end = std::min(last_end, begin + reach);
            }
            span_end = span_begin;
        }
        return {SearchOutcome::NOT_FOUND, -1};
    }

private:
    SearchResult resultOf(Piece piece) const {
        switch (piece) {
        case Piece::FOUND: return {SearchOutcome::FOUND, found_};
        case Piece::STOPPED: return {SearchOutcome::STOPPED, -1};
        case Piece::READ_ERROR: return {SearchOutcome::READ_ERROR, -1};
        case Piece::NONE:
        case Piece::DATA_ENDED:
        case Piece::RETRY: break;
        }
        return {SearchOutcome::NOT_FOUND, -1};
    }

    Extent nextExtent(int64_t offset, int64_t end) {
        const int64_t begin = source_.nextData(offset, end);
        if (begin >= end) return {end, end};
        return {begin, std::max(begin + 1, source_.nextHole(begin, end))};
    }

    std::vector<Extent> extentsIn(int64_t begin, int64_t end) {
        std::vector<Extent> runs;
        for (int64_t look = begin; look < end;) {
            const Extent run = nextExtent(look, end);
            if (run.begin >= end) break;
            runs.push_back(run);
            look = run.end;
        }
        return runs;
    }

    // Whether the caller lets the next piece go ahead.
    bool goOn(int64_t position) {
        if (first_piece_) {
            first_piece_ = false;
            return true;
        }
        if (!check_) return true;
        const int64_t done = std::clamp<int64_t>(
            forward_ ? position - from_ : to_ - position, 0, to_ - from_);
        return check_({position, done, to_ - from_}) == SearchStep::CONTINUE;
    }

    // The first match lying whole in [begin, end), piece by piece; each
    // piece overlaps the last by the pattern's length less one, so that a
    // match across a piece's end lies whole in the next.
    Piece forwardIn(int64_t begin, int64_t end) {
        forward_ = true;
        for (int64_t position = begin; end - position >= length_;) {
            if (!goOn(position)) return Piece::STOPPED;
            int64_t n = 0;
            const Piece piece = lookAt(position, end - position, /*last=*/false, &n);
            if (piece == Piece::RETRY) continue;
            if (piece != Piece::NONE) return piece;
            if (position + n >= end) break;
            position += n - (length_ - 1);
        }
        return Piece::NONE;
    }

    // The last match lying whole in [begin, end), piece by piece from the
    // end down.
    Piece backwardIn(int64_t begin, int64_t end) {
        forward_ = false;
        for (int64_t limit = end; limit - begin >= length_;) {
            if (!goOn(limit)) return Piece::STOPPED;
            const int64_t wanted = std::min<int64_t>(limit - begin, pieceSize());
            const int64_t position = limit - wanted;
            int64_t n = 0;
            const Piece piece = lookAt(position, wanted, /*last=*/true, &n);
            if (piece == Piece::RETRY) continue;
            // Bytes missing from a short read lie past the data's end: the
            // search goes on below them.
            if (piece == Piece::FOUND || piece == Piece::STOPPED || piece == Piece::READ_ERROR)
                return piece;
            if (position == begin) break;
            limit = position + (length_ - 1);
        }
        return Piece::NONE;
    }

    int64_t pieceSize() const {
        return static_cast<int64_t>(mapping_failed_ ? read_ : mapped_);
    }

    // Search up to wanted bytes at position, in place where the source can,
    // read otherwise; *n is how many were looked at.
    Piece lookAt(int64_t position, int64_t wanted, bool last, int64_t* n) {
        const int64_t size = std::min(wanted, pieceSize());
        int64_t found = PatternFinder::NOT_FOUND;
        const auto find = [&](const uint8_t* bytes, size_t count) {
            found = last ? finder_.findLastIn(bytes, count) : finder_.findIn(bytes, count);
        };
        if (!mapping_failed_) {
            if (source_.scanInPlace(position, static_cast<size_t>(size), find)) {
                *n = size;
                return foundAt(position, found);
            }
            // A source that cannot map one piece is read from then on.
            mapping_failed_ = true;
            first_piece_ = true;
            return Piece::RETRY;
        }
        buffer_.resize(read_);
        const int64_t got = source_.readAt(position, buffer_.data(), static_cast<size_t>(size));
        if (got < 0) return Piece::READ_ERROR;
        find(buffer_.data(), static_cast<size_t>(got));
        *n = got;
        if (found != PatternFinder::NOT_FOUND) return foundAt(position, found);
        return got < size && !last ? Piece::DATA_ENDED : Piece::NONE;
    }

    Piece foundAt(int64_t position, int64_t found) {
        if (found == PatternFinder::NOT_FOUND) return Piece::NONE;
        found_ = position + found;
        return Piece::FOUND;
    }

    SearchSource& source_;
    const PatternFinder finder_;
    const int64_t length_;
    const int64_t from_;
    const int64_t to_;
    const SearchCheck& check_;
    const size_t mapped_;
    const size_t read_;
    const bool skip_holes_;
    bool mapping_failed_ = false;
    bool first_piece_ = true;
    bool forward_ = true;
    int64_t found_ = -1;
    std::vector<uint8_t> buffer_;
};

}  // namespace

SearchResult searchForward(SearchSource& source, const SearchPattern& pattern, int64_t from,
                           int64_t to, const SearchCheck& check, const SearchPieces& pieces) {
    return Search(source, pattern, from, to, check, pieces).forward();
}

SearchResult searchBackward(SearchSource& source, const SearchPattern& pattern, int64_t from,
                            int64_t to, const SearchCheck& check, const SearchPieces& pieces) {
    return Search(source, pattern, from, to, check, pieces).backward();
}

int64_t FileSearchSource::readAt(int64_t offset, uint8_t* buffer, size_t n) {
    return platReadAt(file_, offset, buffer, n);
}

bool FileSearchSource::scanInPlace(int64_t offset, size_t n, const Scan& scan) {
    return platScanMapped(file_, offset, n, scan);
}

int64_t FileSearchSource::nextData(int64_t offset, int64_t end) {
    return platNextData(file_, offset, end);
}

int64_t FileSearchSource::nextHole(int64_t offset, int64_t end) {
    return platNextHole(file_, offset, end);
}
