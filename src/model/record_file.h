// Access to the records of the edited file: measuring it after it was
// opened, loading one record into the record buffer and saving it in place.
// Each returns what happened and shows nothing: the caller reports it
// (app/file_report.h).
#pragma once

#include <cstdint>

#include "model/file_result.h"

// Close the edited file if one is open; afterwards no file is open.
void closeEditedFile();

// Take the open file's length and count its records. On failure the file
// counts as empty and the result says why.
FileResult measureFile();

// Load record n into the record buffer. A record that cannot be read, or
// that comes shorter than the length measured for it, is marked unread: its
// zeros are shown but never saved over the file.
FileResult loadRecord(int64_t n);

// Load the record that holds the byte at offset and put the cursor on that
// byte; nothing moves while no file is open.
FileResult loadRecordAt(int64_t offset);

// Whether a save may write over bytes that another program changed on disk
// since the record was read.
enum class SaveOver { UNLESS_CHANGED_ON_DISK, EVEN_IF_CHANGED_ON_DISK };

// Write the record back over the bytes it was read from. On any failure the
// record stays marked changed and nothing is written past the end of the
// file as it is now. PARTLY_WRITTEN says that some bytes may be in the file;
// CHANGED_ON_DISK that nothing was written because the file no longer holds
// what was read there.
FileResult saveRecord(SaveOver over = SaveOver::UNLESS_CHANGED_ON_DISK);
