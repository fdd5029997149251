// What the text typed at the Jump prompt asks for: a record by its number,
// as it always was, or a byte of the file by its offset.
//
//   12      record 12: blanks, one sign, digits up to the first other
//           character; no digits give 0
//   x1F0    the byte at offset 1F0h (hex, as Seek writes bytes; 0x1F0 too)
//   @496    the byte at offset 496 (decimal)
//   +x10    10h bytes after the cursor; -x10 before it
//   +@16    16 bytes after the cursor; -@16 before it
//
// An offset takes its digits up to the first other character, as a record
// number does; a marker without digits asks for nothing.
#pragma once

#include <cstdint>

struct JumpTarget {
    enum class Kind {
        RECORD,        // value is a record number from 1 to the last
        BYTE,          // value is the offset of a byte of the file
        OUT_OF_RANGE,  // no record or byte of the file
    };
    Kind kind;
    int64_t value;
};

// cursor is the file offset of the byte under the cursor, from which a
// relative offset counts.
JumpTarget jumpTarget(const char* text, int64_t cursor, int64_t file_length, int64_t record_count);
