// Placeholder terminal backend: the program links and runs, but nothing is
// shown yet. The real backend replaces this file.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/dos_files.h"
#include "platform/platform.h"

namespace {
// Keeps the whole machine state in memory: two video buffers, a cursor and the text handed to
// platWriteOut. Screen, key and mouse calls return at once with fixed answers or do nothing, while
// paths and files go through the shared DOS name helpers with the Linux root. Output text gathers
// in held_out and reaches stdout only through platExit.
uint8_t colour_memory[VIDEO_BYTES];
uint8_t mono_memory[VIDEO_BYTES];
uint16_t shape = 0x0607;
int cur_row = 0, cur_col = 0;
std::string held_out;
}  // namespace

int platVideoMode() { return 3; }
uint8_t* platVideoMemory(uint16_t segment) {
    // A segment other than the mono one gets the colour buffer.
    return segment == VIDEO_SEGMENT_MONO ? mono_memory : colour_memory;
}
uint16_t platCursorShape() { return shape; }
void platSetCursorShape(uint16_t s) { shape = s; }
void platCursorPos(int* row, int* col) { *row = cur_row; *col = cur_col; }
void platSetCursorPos(int row, int col) { cur_row = row; cur_col = col; }
void platScrollUp(int, int, int, int, int, uint8_t) {}
void platScrollDown(int, int, int, int, int, uint8_t) {}
void platShowScreen() {}
bool platKeyWaiting() { return false; }
uint16_t platReadKey() { return 0x011B; }
int platMouseReset() { return -1; }
void platMouseShow() {}
void platMouseHide() {}
uint16_t platMouseRead(int* x, int* y) { *x = *y = 0; return 0; }
// POSIX sets CLOCKS_PER_SEC to 1,000,000, so 10,000 ticks make a hundredth: 2,500,000 ticks give
// 250.
uint32_t platHundredths() { return static_cast<uint32_t>(std::clock() / (CLOCKS_PER_SEC / 100)); }
int64_t platCalendarSeconds() { return std::time(nullptr); }
char platCurrentDrive() { return 'C'; }
std::string platCurrentDir(char drive) {
    char buf[4096];
    std::string dos = "\\";
    // For another drive, or when getcwd fails, the root set above stands.
    if (drive == MAPPED_DRIVE && getcwd(buf, sizeof buf)) linuxDirToDos("/", buf, &dos);
    return dos;
}
std::string platProgramPath(const char*) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dos = "C:\\RAVEL";
    // readlink adds no terminator, hence the byte kept free above.
    if (n > 0) { buf[n] = 0; linuxPathToDos("/", buf, &dos); }
    return dos;
}
FILE* platOpenFile(const char* dos_path, const char* mode, std::string* why) {
    return openDosFile("/", dos_path, mode, why);
}
void platWriteOut(const char* text) { held_out += text; }
void platExit(int status) {
    fputs(held_out.c_str(), stdout);
    std::exit(status);
}
void* platAlloc(std::size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void platRelease(void* block) { std::free(block); }
