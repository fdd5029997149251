#include "search/file_search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file_holes.h"
#include "platform/file_map.h"
#include "platform/platform.h"
#include "search/pattern_finder.h"

namespace {

// Reads land on a boundary of this many bytes in memory. The system copies
// a file's cached pages far slower to some places than to others (on some
// processors, to an address a few bytes past a page boundary: three times
// slower); a page boundary is among the fast ones.
constexpr size_t LANDING_ALIGNMENT = 4096;

// A backward search through a file with holes asks where the data lies this
// much at a time, from the end down, since the system only answers forward.
constexpr int64_t BACKWARD_EXTENT_SPAN = int64_t{1} << 30;

// How a piece of the search ended.
// UNMAPPED: the source could not map a piece; the rest is to be read.
enum class Piece { FOUND, NONE, STOPPED, READ_ERROR, DATA_ENDED, UNMAPPED };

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
          mapped_(static_cast<int64_t>(std::max<size_t>(pieces.mapped, 1))),
          read_(std::max<size_t>(pieces.read, 1)),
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
        case Piece::UNMAPPED: break;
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

    // The first match lying whole in [begin, end): mapped piece by piece
    // while the source maps, read from where it stops.
    Piece forwardIn(int64_t begin, int64_t end) {
        forward_ = true;
        if (maps_) {
            const Piece piece = forwardMapped(begin, end);
            if (piece != Piece::UNMAPPED) return piece;
            begin = unmapped_at_;
        }
        return forwardRead(begin, end);
    }

    Piece backwardIn(int64_t begin, int64_t end) {
        forward_ = false;
        if (maps_) {
            const Piece piece = backwardMapped(begin, end);
            if (piece != Piece::UNMAPPED) return piece;
            end = unmapped_at_;
        }
        return backwardRead(begin, end);
    }

    // Each mapped piece covers [k * P, (k + 1) * P) and the pattern's length
    // less one after it, so that a match across its end lies whole in it.
    Piece forwardMapped(int64_t begin, int64_t end) {
        for (int64_t start = begin; end - start >= length_;) {
            if (!goOn(start)) return Piece::STOPPED;
            const int64_t stop = std::min(end, (start / mapped_ + 1) * mapped_ + (length_ - 1));
            int64_t found = PatternFinder::NOT_FOUND;
            const auto find = [&](const uint8_t* bytes, size_t n) {
                found = finder_.findIn(bytes, n);
            };
            if (!source_.scanInPlace(start, static_cast<size_t>(stop - start), find))
                return unmapped(start);
            if (found != PatternFinder::NOT_FOUND) return foundAt(start + found);
            if (stop >= end) break;
            start = stop - (length_ - 1);
        }
        return Piece::NONE;
    }

    Piece backwardMapped(int64_t begin, int64_t end) {
        for (int64_t k = (end - 1) / mapped_;; --k) {
            const int64_t start = std::max(begin, k * mapped_);
            const int64_t stop = std::min(end, (k + 1) * mapped_ + (length_ - 1));
            if (stop - start >= length_) {
                if (!goOn(stop)) return Piece::STOPPED;
                int64_t found = PatternFinder::NOT_FOUND;
                const auto find = [&](const uint8_t* bytes, size_t n) {
                    found = finder_.findLastIn(bytes, n);
                };
                if (!source_.scanInPlace(start, static_cast<size_t>(stop - start), find))
                    return unmapped(stop);
                if (found != PatternFinder::NOT_FOUND) return foundAt(start + found);
            }
            if (start <= begin) break;
        }
        return Piece::NONE;
    }

    // The source did not map the piece: it is read, and so is the rest.
    Piece unmapped(int64_t resume_at) {
        maps_ = false;
        first_piece_ = true;  // the check was asked for this piece already
        unmapped_at_ = resume_at;
        return Piece::UNMAPPED;
    }

    // The first match lying whole in [begin, end), read piece by piece.
    // After the first, each read starts on a multiple of the piece size (the
    // system copies whole pages fastest), and the last length-less-one bytes
    // of a piece are kept before the next, so that a match across a piece's
    // end is found whole.
    Piece forwardRead(int64_t begin, int64_t end) {
        const auto piece = static_cast<int64_t>(read_);
        const auto reach = static_cast<size_t>(length_ - 1);
        uint8_t* const landing = landingPlace(reach, read_);
        int64_t kept = 0;  // the bytes [position - kept, position) lie before landing
        for (int64_t position = begin; end - (position - kept) >= length_;) {
            if (!goOn(position)) return Piece::STOPPED;
            const int64_t wanted = std::min(end - position, piece - position % piece);
            const int64_t got = source_.readAt(position, landing, static_cast<size_t>(wanted));
            if (got < 0) return Piece::READ_ERROR;
            const int64_t in_buffer = kept + got;
            const int64_t found = finder_.findIn(landing - kept, static_cast<size_t>(in_buffer));
            if (found != PatternFinder::NOT_FOUND) return foundAt(position - kept + found);
            if (got < wanted) return Piece::DATA_ENDED;
            position += got;
            const int64_t keep = std::min(length_ - 1, in_buffer);
            std::memmove(landing - keep, landing - kept + in_buffer - keep,
                         static_cast<size_t>(keep));
            kept = keep;
        }
        return Piece::NONE;
    }

    // The last match lying whole in [begin, end), read piece by piece from
    // the end down: each read ends on a multiple of the piece size (or at
    // end), and the first length-less-one bytes of a piece are kept after
    // the next.
    Piece backwardRead(int64_t begin, int64_t end) {
        const auto piece = static_cast<int64_t>(read_);
        uint8_t* const landing = landingPlace(0, read_ + static_cast<size_t>(length_ - 1));
        int64_t kept = 0;  // the bytes [limit, limit + kept) follow the piece read
        for (int64_t limit = end; limit - begin + kept >= length_ && limit > begin;) {
            if (!goOn(limit)) return Piece::STOPPED;
            const int64_t start = std::max(begin, (limit - 1) / piece * piece);
            const int64_t wanted = limit - start;
            std::memmove(landing + wanted, landing, static_cast<size_t>(kept));
            const int64_t got = source_.readAt(start, landing, static_cast<size_t>(wanted));
            if (got < 0) return Piece::READ_ERROR;
            // A short read: the data now ends inside the piece, and what was
            // kept from above it is gone too.
            const int64_t in_buffer = got < wanted ? got : wanted + kept;
            const int64_t found = finder_.findLastIn(landing, static_cast<size_t>(in_buffer));
            if (found != PatternFinder::NOT_FOUND) return foundAt(start + found);
            kept = std::min(length_ - 1, in_buffer);
            limit = start;
        }
        return Piece::NONE;
    }

    // Room for before bytes and after more, in the buffer: the place between
    // them, on a landing boundary.
    uint8_t* landingPlace(size_t before, size_t after) {
        buffer_.resize(before + LANDING_ALIGNMENT + after);
        const auto address = reinterpret_cast<uintptr_t>(buffer_.data() + before);
        const size_t pad = (LANDING_ALIGNMENT - address % LANDING_ALIGNMENT) % LANDING_ALIGNMENT;
        return buffer_.data() + before + pad;
    }

    Piece foundAt(int64_t offset) {
        found_ = offset;
        return Piece::FOUND;
    }

    SearchSource& source_;
    const PatternFinder finder_;
    const int64_t length_;
    const int64_t from_;
    const int64_t to_;
    const SearchCheck& check_;
    const int64_t mapped_;
    const size_t read_;
    const bool skip_holes_;
    bool first_piece_ = true;
    bool maps_ = true;  // until the source fails to map a piece
    int64_t unmapped_at_ = 0;  // where mapping failed: forward, the piece's
                               // start; backward, its end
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
