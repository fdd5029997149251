// Access to the records of the edited file: measuring it after it was
// opened, loading one record into the record buffer and saving it in place.
#pragma once

#include <cstdint>

// Close the edited file if one is open; afterwards no file is open.
void closeEditedFile();
void measureFile();
void loadRecord(int32_t n);
void saveRecord();
