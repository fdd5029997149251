// Access to the records of the edited file: measuring it after it was
// opened, loading one record into the record buffer and saving it in place.
#pragma once

#include <cstdint>

// Close the edited file if one is open; afterwards no file is open.
void closeEditedFile();
void measureFile();
void loadRecord(int64_t n);
// Load the record that holds the byte at offset and put the cursor on that
// byte; nothing moves while no file is open.
void loadRecordAt(int64_t offset);
// Write the record back over the bytes it was read from. False, with the
// record still marked changed and the user told why, when nothing or not all
// of it reached the file, or when it would land past the end of the file.
bool saveRecord();
