// Positioned reads and writes on an open file, shared by both backends.
// Each write goes through three steps that a backend may fail on purpose
// (the scripted backend does, for tests of what a failed save leaves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

// OPEN and EXAMINE are failed only by the scripted backend, around the
// opening of a file and the taking of its length.
enum class FileStep { SEEK, WRITE, FLUSH, OPEN, EXAMINE };

// Asked before each step; false makes the step fail as if the system had
// refused it. nullptr lets every step run.
using FileStepGate = bool (*)(FileStep);

PlatFileStatus fileStatus(FILE* f);
bool deviceInUse(FILE* f);
int64_t fileReadAt(FILE* f, int64_t offset, void* buf, size_t n, FileStepGate gate,
                   std::string* why);
bool fileWriteAt(FILE* f, int64_t offset, const void* buf, size_t n, FileStepGate gate,
                 PlatWriteFailure* failure);
