// A search that goes round the end of the file: forward from a place to the
// end and then from the start back up to that place, or backward from a
// place to the start and then from the end back down to it. So the whole
// file is looked at once, and only a file with no match at all has none.
#pragma once

#include <cstdint>

#include "search/file_search.h"
#include "search/search_pattern.h"

enum class SeekDirection { FORWARD, BACKWARD };

struct AroundResult {
    SearchOutcome outcome;
    int64_t offset;  // the match's first byte when FOUND, otherwise -1
    bool wrapped;    // the match lies on the far side of the file's end
};

// Searches the bytes [0, end) for the match nearest to start in the
// direction given: forward, the first match starting at or after start,
// else the first from the file's start; backward, the last match starting
// before start, else the last from the file's end. A match across the place
// the search began is found on the way round. The check sees the progress
// of both ways as one: the bytes done of every byte to be looked at.
AroundResult searchAround(SearchSource& source, const SearchPattern& pattern,
                          SeekDirection direction, int64_t start, int64_t end,
                          const SearchCheck& check = nullptr, const SearchPieces& pieces = {});
