#include "app/record_file.h"

#include <cstdio>
#include <cstring>

#include "app/editor_state.h"
#include "app/read_only.h"
#include "platform/platform.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int SAVE_FAILED_SECONDS = 3;
// The longest line of a message box: the screen less the box's border and a
// blank on each side. The name follows "to " on its own line.
constexpr int SAVE_FAILED_CELLS = SCREEN_COLS - 4;

// A save that did not reach the file must not pass for one: the record stays
// marked as changed and the user is told.
void reportFailedSave() {
    if (!optionSet(OPT_QUIET)) beep();
    char text[SAVE_FAILED_CELLS + 64];
    std::snprintf(text, sizeof text, "Unable to save record %ld;to %s", static_cast<long>(editor.record_no),
                  fittedName(editor.file_name, SAVE_FAILED_CELLS - 3).c_str());
    showMsg(MSG_TIMED, SAVE_FAILED_SECONDS, " [ Error ] ", text);
}

}  // namespace

void closeEditedFile() {
    if (editor.file) std::fclose(editor.file);
    editor.file = nullptr;
    editor.read_only = false;
}

void measureFile() {
    int32_t length = 0;
    if (editor.file) {
        PlatFileStatus status = platFileStatus(editor.file);
        if (status.ok) length = static_cast<int32_t>(status.length);
    }
    editor.file_length = length;
    editor.record_count = length / RECORD_SIZE;
    editor.last_size = static_cast<uint8_t>(length % RECORD_SIZE);
    if (editor.last_size != 0) editor.record_count += 1;
}

void loadRecord(int32_t n) {
    if (!editor.file) return;
    editor.record_start = (n - 1) * RECORD_SIZE;
    std::memset(editor.record, 0, RECORD_SIZE);
    if (editor.record_start >= 0)
        (void)platReadAt(editor.file, editor.record_start, editor.record, RECORD_SIZE);
    editor.changed = 0;
    editor.record_no = n;
}

void saveRecord() {
    if (!editor.file || refusedAsReadOnly()) return;
    bool partial_last = editor.record_no == editor.record_count && editor.last_size != 0;
    size_t size = partial_last ? editor.last_size : RECORD_SIZE;
    bool ok = editor.record_start >= 0 &&
              platWriteAt(editor.file, editor.record_start, editor.record, size);
    if (!ok) {
        reportFailedSave();
        return;
    }
    editor.changed = 0;
}
