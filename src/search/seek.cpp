#include "search/seek.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "screen/save_rule.h"
#include "model/typed_number.h"
#include "platform/platform.h"
#include "screen/file_report.h"
#include "screen/record_view.h"
#include "search/file_search.h"
#include "search/search_around.h"
#include "search/search_pattern.h"
#include "tui/ascii_text.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/pc_glyphs.h"
#include "tui/prompt_box.h"

namespace {

constexpr int SEEK_TEXT_MAX = SEEK_TEXT_SIZE - 1;
constexpr int MESSAGE_SECONDS = 3;
constexpr char HEX_MARK = 'x';
// A hex token that matches any byte.
constexpr const char* ANY_BYTE_TOKEN = "??";
// A search that has run this long (hundredths) shows how far it has got and
// looks at the keyboard between pieces, so that Esc can end a search through
// a disk image of many gigabytes; a short search never reads a key.
constexpr uint32_t PROGRESS_AFTER = 100;
// The progress is shown again this often (hundredths) while the search runs.
constexpr uint32_t PROGRESS_EVERY = 25;

// The prompt: its window, the field and the line of settings under it.
constexpr int PROMPT_TOP = 5, PROMPT_LEFT = 14, PROMPT_BOTTOM = 17, PROMPT_RIGHT = 65;
constexpr int FIELD_ROW = 10, FIELD_COL = 10;
constexpr int SETTINGS_ROW = 11, LABEL_COL = 2;

// The line under the field: the any-case box, toggled by Tab, and the
// direction Enter searches in, chosen by Up and Down.
void showSettings(PromptBox& box, SeekDirection direction) {
    char line[64];
    std::snprintf(line, sizeof line, "Tab: any case [%c]   Up/Down: search %-8s",
                  last_search.any_case ? static_cast<char>(CHECK_MARK) : ' ',
                  direction == SeekDirection::FORWARD ? "forward" : "backward");
    box.label(SETTINGS_ROW, LABEL_COL, line);
}

// Ask for the text and the direction; false when the prompt was not ended
// with Enter. Tab, Up and Down change a setting and the editing goes on.
// Esc leaves everything as it was before the prompt: the line editor gives
// back only what the field held when the editing last went on, after the
// last Tab, Up or Down, so the text and the any-case box are put back here.
bool askSeekText(SeekDirection* direction) {
    char text_before[SEEK_TEXT_SIZE];
    std::memcpy(text_before, seek_text, SEEK_TEXT_SIZE);
    const bool any_case_before = last_search.any_case;
    PromptBox box(PROMPT_TOP, PROMPT_LEFT, PROMPT_BOTTOM, PROMPT_RIGHT);
    box.label(2, LABEL_COL, "Search for hex values with x as first character.");
    box.label(3, LABEL_COL, "Eg: x02 ba 0f dd  <= finds hex sequence");
    box.label(4, LABEL_COL, "Eg: banana        <= finds ascii sequence");
    box.label(6, LABEL_COL, "To find an ascii string starting with an x");
    box.label(7, LABEL_COL, "Leave an empty space before the x");
    box.label(8, LABEL_COL, "Eg:  xylophone    <= finds ascii sequence");
    box.label(FIELD_ROW, LABEL_COL, "String:");
    showSettings(box, *direction);
    KeyCode key = box.edit(seek_text, FIELD_ROW, FIELD_COL, SEEK_TEXT_MAX, CaseMode::AS_TYPED);
    for (;;) {
        if (key == KEY_TAB) {
            last_search.any_case = !last_search.any_case;
        } else if (key == KEY_UP || key == KEY_UP_GREY) {
            *direction = SeekDirection::BACKWARD;
        } else if (key == KEY_DOWN || key == KEY_DOWN_GREY) {
            *direction = SeekDirection::FORWARD;
        } else {
            if (key == KEY_ESC) {
                std::memcpy(seek_text, text_before, SEEK_TEXT_SIZE);
                last_search.any_case = any_case_before;
            }
            return key == KEY_ENTER;
        }
        showSettings(box, *direction);
        key = box.editOn(seek_text, FIELD_ROW, FIELD_COL, SEEK_TEXT_MAX, CaseMode::AS_TYPED);
    }
}

// A token as a signed 32-bit hex number; its low 8 bits are the byte.
int32_t hexTokenValue(const char* token) {
    return readTypedNumber(token, 16, LeadingBlanks::END_THE_NUMBER).saturated;
}

// The bytes after the x; a ?? token is any byte (00h in seek_pattern).
SearchPattern hexPattern(char* text) {
    SearchPattern pattern;
    seek_length = 0;
    upperAsciiInPlace(text + 1);
    char work[SEEK_TEXT_SIZE];
    std::memcpy(work, text + 1, SEEK_TEXT_SIZE - 1);
    work[SEEK_TEXT_SIZE - 1] = '\0';
    for (char* token = std::strtok(work, " ,"); token && seek_length < SEEK_PATTERN_SIZE;
         token = std::strtok(nullptr, " ,")) {
        if (std::strcmp(token, ANY_BYTE_TOKEN) == 0) {
            pattern.addAnyByte();
            seek_pattern[seek_length++] = 0;
        } else {
            const auto byte = static_cast<uint8_t>(hexTokenValue(token) & 0xFF);
            pattern.addByte(byte);
            seek_pattern[seek_length++] = byte;
        }
    }
    return pattern;
}

SearchPattern textPattern(const char* text, bool any_case) {
    char copy[SEEK_PATTERN_SIZE];
    std::memcpy(copy, text, SEEK_TEXT_SIZE);
    copy[SEEK_PATTERN_SIZE - 1] = '\0';
    trimLeading(copy);
    seek_length = static_cast<uint16_t>(std::strlen(copy));
    std::memcpy(seek_pattern, copy, SEEK_PATTERN_SIZE);
    return SearchPattern(seek_pattern, seek_length, any_case);
}

// The pattern a typed text asks for: hex values after a leading lowercase x
// (upper-cased in the text), otherwise the text without its leading blanks,
// found without regard to case when any_case is set.
SearchPattern patternOf(char* text, bool any_case) {
    return text[0] == HEX_MARK ? hexPattern(text) : textPattern(text, any_case);
}

// Alt-S searches from the file's first byte when the cursor stands on it,
// so that a match there is found; otherwise from the byte after the cursor.
int64_t promptStart() {
    if (editor.record_start == 0 && editor.cursor_row == 0 && editor.cursor_col == 0) return 0;
    return cursorFilePos() + 1;
}

// Forward from the byte after the cursor; backward the search takes the
// matches that start before the cursor.
int64_t startFor(SeekDirection direction) {
    return direction == SeekDirection::FORWARD ? cursorFilePos() + 1 : cursorFilePos();
}

bool escPressed() {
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

int digitsOf(int64_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// "Searching ... 42.5%, at byte 123456789" as a held message, its width
// that of the longest such line for the file, so that the box keeps its
// size. Tenths of a percent, so that the figure moves on a disk of
// terabytes too.
void showProgress(const SearchProgress& p, int64_t end) {
    constexpr int64_t PER_MILLE = 1000;
    const int64_t done = p.total > 0 ? std::min(p.done, p.total) * PER_MILLE / p.total : PER_MILLE;
    char line[MSG_MAX_WIDTH + 1];
    std::snprintf(line, sizeof line, "Searching ... %3" PRId64 ".%" PRId64 "%%, at byte %-*" PRId64,
                  done / 10, done % 10, digitsOf(end), p.position);
    showMsg(MsgMode::TIMED, 0, "", "");
    showMsg(MsgMode::HELD, 0, "", line);
}

// Between pieces of a search that has run for a second: Esc ends it, and
// the progress is shown a few times a second.
class ProgressWatch {
public:
    explicit ProgressWatch(int64_t end) : end_(end), started_(platHundredths()) {}

    SearchStep operator()(const SearchProgress& p) {
        const uint32_t now = platHundredths();
        if (now - started_ < PROGRESS_AFTER) return SearchStep::CONTINUE;
        if (escPressed()) return SearchStep::STOP;
        if (!shown_ || now - shown_at_ >= PROGRESS_EVERY) {
            showProgress(p, end_);
            shown_ = true;
            shown_at_ = now;
        }
        return SearchStep::CONTINUE;
    }

private:
    int64_t end_;
    uint32_t started_;
    bool shown_ = false;
    uint32_t shown_at_ = 0;
};

// "[text] what", whole whatever the text's length.
void report(const char* text, const char* what, bool sound) {
    if (sound) warnSound();
    const std::string line = "[" + std::string(text) + "] " + what;
    showMsg(MsgMode::TIMED, MESSAGE_SECONDS, "", line.c_str());
}

// Search the file for text from start in the direction given, round the
// end, and move to the match. text is what the messages name.
void searchFor(char* text, bool any_case, SeekDirection direction, int64_t start) {
    const SearchPattern pattern = patternOf(text, any_case);
    // An empty pattern has nothing to find.
    if (pattern.empty()) {
        report(text, "Not found", true);
        return;
    }
    showMsg(MsgMode::HELD, 0, "", "Searching ...");
    const int64_t end = searchEnd();
    ProgressWatch watch(end);
    FileSearchSource source(editor.file);
    const AroundResult result =
        searchAround(source, pattern, direction, start, end, std::ref(watch));
    showMsg(MsgMode::TIMED, 0, "", "");

    switch (result.outcome) {
    case SearchOutcome::STOPPED:
        // No warning sound: the user asked for it.
        report(text, "Search stopped", false);
        return;
    case SearchOutcome::NOT_FOUND:
        report(text, "Not found", true);
        return;
    case SearchOutcome::READ_ERROR:
        report(text, "Not found: the file could not be read", true);
        return;
    case SearchOutcome::FOUND:
        break;
    }
    if (!reportFileResult(loadRecordAt(result.offset))) return;
    if (result.wrapped) {
        // The record is shown under the message that says how it was found.
        drawRecord();
        report(text, "found after wrapping", false);
    }
}

// Remember the search for F3 and Shift-F3.
void rememberSearch() {
    last_search.made = true;
    std::memcpy(last_search.text, seek_text, SEEK_TEXT_SIZE);
    last_search.text_any_case = last_search.any_case;
}

void seekWithPrompt(SeekDirection direction) {
    if (!editor.file) return;
    if (!askSeekText(&direction)) return;
    if (!reportFileResult(offerSave(ASK_SAVE_CURRENT))) return;
    const int64_t start = direction == SeekDirection::FORWARD ? promptStart() : startFor(direction);
    searchFor(seek_text, last_search.any_case, direction, start);
    rememberSearch();
}

// F3 and Shift-F3: the last search again without the prompt, which asks
// when there is none yet.
void seekAgain(SeekDirection direction) {
    if (!editor.file) return;
    if (!last_search.made) {
        seekWithPrompt(direction);
        return;
    }
    if (!reportFileResult(offerSave(ASK_SAVE_CURRENT))) return;
    searchFor(last_search.text, last_search.text_any_case, direction, startFor(direction));
}

}  // namespace

char* trimLeading(char* text) {
    size_t skip = 0;
    while (isAsciiBlank(text[skip])) ++skip;
    std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

SearchPattern buildSeekPattern() { return patternOf(seek_text, last_search.any_case); }

void seek() { seekWithPrompt(SeekDirection::FORWARD); }
void seekNext() { seekAgain(SeekDirection::FORWARD); }
void seekPrevious() { seekAgain(SeekDirection::BACKWARD); }
