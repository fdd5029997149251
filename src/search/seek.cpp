#include "search/seek.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "model/save_rule.h"
#include "model/typed_number.h"
#include "screen/file_report.h"
#include "platform/platform.h"
#include "search/file_search.h"
#include "search/pattern_finder.h"
#include "search/search_pattern.h"
#include "tui/ascii_text.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/prompt_box.h"


namespace {

constexpr int MAX_FIND_LENGTH = 32000;
constexpr int SEEK_TEXT_MAX = SEEK_TEXT_SIZE - 1;
constexpr int NOT_FOUND_SECONDS = 3;
constexpr char HEX_MARK = 'x';
// A search that has run this long (hundredths) looks at the keyboard between
// blocks, so that Esc can end a search through a disk image of many
// gigabytes; a short search never reads a key.
constexpr uint32_t STOPPABLE_AFTER = 100;
constexpr int STOPPED_SECONDS = 3;

// Ask for the text; false when the prompt was not ended with Enter.
bool askSeekText() {
    PromptBox box(5, 14, 17, 65);
    box.label(2, 2, "Search for hex values with x as first character.");
    box.label(3, 2, "Eg: x02 ba 0f dd  <= finds hex sequence");
    box.label(4, 2, "Eg: banana        <= finds ascii sequence");
    box.label(6, 2, "To find an ascii string starting with an x");
    box.label(7, 2, "Leave an empty space before the x");
    box.label(8, 2, "Eg:  xylophone    <= finds ascii sequence");
    box.label(10, 2, "String:");
    return box.edit(seek_text, 10, 10, SEEK_TEXT_MAX, CaseMode::AS_TYPED) == KEY_ENTER;
}

// A token as a signed 32-bit hex number; its low 8 bits are the byte.
int32_t hexTokenValue(const char* token) {
    return readTypedNumber(token, 16, LeadingBlanks::END_THE_NUMBER).saturated;
}

void buildHexPattern() {
    seek_length = 0;
    upperAsciiInPlace(seek_text + 1);
    char work[SEEK_TEXT_SIZE];
    std::memcpy(work, seek_text + 1, SEEK_TEXT_SIZE - 1);
    work[SEEK_TEXT_SIZE - 1] = '\0';
    for (char* token = std::strtok(work, " ,"); token && seek_length < SEEK_PATTERN_SIZE;
         token = std::strtok(nullptr, " ,"))
        seek_pattern[seek_length++] = static_cast<uint8_t>(hexTokenValue(token) & 0xFF);
}

void buildTextPattern() {
    char copy[SEEK_PATTERN_SIZE];
    std::memcpy(copy, seek_text, SEEK_TEXT_SIZE);
    copy[SEEK_PATTERN_SIZE - 1] = '\0';
    trimLeading(copy);
    seek_length = static_cast<uint16_t>(std::strlen(copy));
    std::memcpy(seek_pattern, copy, SEEK_PATTERN_SIZE);
}

int64_t startOffset() {
    if (editor.record_start == 0 && editor.cursor_row == 0 && editor.cursor_col == 0) return 0;
    return cursorFilePos() + 1;
}

// True once the search has run for a while and Esc was pressed. Other keys
// typed meanwhile are dropped: while "Searching ..." holds the screen they
// have nothing to act on.
bool userStopsSearch(uint32_t started) {
    if (platHundredths() - started < STOPPABLE_AFTER) return false;
    while (KeyCode key = pollKey())
        if (key == KEY_ESC) return true;
    return false;
}


// The length of the file as it is now: the search goes no further, so a
// file that grows while it is searched cannot move a match past what was
// measured.
int64_t currentFileLength() {
    const PlatFileStatus status = platFileStatus(editor.file);
    return status.ok ? status.length : 0;
}

// Where the search ends: the file as it is now, and no further than the file
// as it was opened, so that a match never lands past the last record shown
// (another program may have appended to it since). An empty file's one
// record counts whole: its first save fills it.
int64_t searchEnd() {
    const int64_t opened = editor.file_length > 0 ? editor.file_length : RECORD_SIZE;
    return std::min(currentFileLength(), opened);
}

// The file offset of the first match from start, or -1; *stopped tells
// whether the user ended the search first. A file that cannot be read
// further ends the search as its end does.
int64_t searchFile(int64_t start, bool* stopped) {
    const SearchPattern pattern(seek_pattern, seek_length);
    const uint32_t started = platHundredths();
    const SearchCheck check = [started](const SearchProgress&) {
        return userStopsSearch(started) ? SearchStep::STOP : SearchStep::CONTINUE;
    };
    FileSearchSource source(editor.file);
    const SearchResult result = searchForward(source, pattern, start, searchEnd(), check);
    *stopped = result.outcome == SearchOutcome::STOPPED;
    return result.outcome == SearchOutcome::FOUND ? result.offset : -1;
}

void reportNotFound() {
    if (!optionSet(OPT_QUIET)) beep();
    char text[SEEK_TEXT_SIZE + 16];
    std::snprintf(text, sizeof text, "[%s] Not found", seek_text);
    showMsg(MsgMode::TIMED, NOT_FOUND_SECONDS, "", text);
}

// Esc ended the search: nothing moves, and no warning sound, since the user
// asked for it.
void reportStopped() {
    char text[SEEK_TEXT_SIZE + 24];
    std::snprintf(text, sizeof text, "[%s] Search stopped", seek_text);
    showMsg(MsgMode::TIMED, STOPPED_SECONDS, "", text);
}

}  // namespace

char* trimLeading(char* text) {
    size_t skip = 0;
    while (isAsciiBlank(text[skip])) ++skip;
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

int32_t findBytes(const uint8_t* blk, uint16_t block_length, const uint8_t* pattern,
                  uint16_t pattern_length) {
    if (block_length > MAX_FIND_LENGTH || pattern_length > MAX_FIND_LENGTH) return -1;
    return static_cast<int32_t>(PatternFinder(pattern, pattern_length).findIn(blk, block_length));
}

void buildSeekPattern() {
    if (seek_text[0] == HEX_MARK)
        buildHexPattern();
    else
        buildTextPattern();
}

void seek() {
    if (!editor.file) return;
    if (!askSeekText()) return;
    if (!reportFileResult(offerSave(ASK_SAVE_CURRENT))) return;
    buildSeekPattern();

    // An empty pattern has nothing to find.
    if (seek_length == 0) {
        reportNotFound();
        return;
    }
    showMsg(MsgMode::HELD, 0, "", "Searching ...");
    presentFrame();
    bool stopped = false;
    const int64_t found = searchFile(startOffset(), &stopped);
    showMsg(MsgMode::TIMED, 0, "", "");

    if (stopped) {
        reportStopped();
        return;
    }
    if (found == -1) {
        reportNotFound();
        return;
    }
    reportFileResult(loadRecordAt(found));
}
