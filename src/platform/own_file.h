// The program's own small files (its settings) on a Linux file system,
// shared by both backends: read only when they really are the user's own
// file, replaced by writing a new file and renaming it over the old name.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_io.h"
#include "platform/platform.h"

// See platReadOwnFile in platform.h; the DOS path is resolved under root.
PlatOwnFileRead readOwnFile(const std::string& root, const char* dos_path, std::size_t max_bytes);

// See platReplaceOwnFile in platform.h. gate may fail the WRITE and FLUSH
// steps of the new file on purpose.
bool replaceOwnFile(const std::string& root, const char* dos_path, const void* bytes,
                    std::size_t n, bool keep_tail, std::string* why, FileStepGate gate);

// See platIsSystemProgramFolder in platform.h, for a Linux folder.
bool isSystemProgramFolder(const std::string& linux_dir);
