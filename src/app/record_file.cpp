/*
 * Moves one 256-byte record at a time between the open file and the shared editor state.
 * measureFile comes first, since saveRecord sizes the last record from its results; loadRecord
 * then sets the position saveRecord writes back to. With no file open, loading and saving do
 * nothing.
 */
#include "app/record_file.h"

#include <cstdio>
#include <cstring>

#include "app/editor_state.h"
#include "platform/platform.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int SAVE_FAILED_SECONDS = 3;

// A save that did not reach the file must not pass for one: the record stays
// marked as changed and the user is told.
void reportFailedSave() {
    if (!optionSet(OPT_QUIET)) beep();
    char text[FILE_NAME_MAX + 64];
    std::snprintf(text, sizeof text, "Unable to save record %ld;to %s",
                  static_cast<long>(editor.record_no), editor.file_name);
    showMsg(MSG_TIMED, SAVE_FAILED_SECONDS, " [ Error ] ", text);
}

}  // namespace

void closeEditedFile() {
    if (editor.file) std::fclose(editor.file);
    editor.file = nullptr;
}

void measureFile() {
    int32_t length = 0;
    if (editor.file) {
        PlatFileStatus status = platFileStatus(editor.file);
        if (status.ok) length = static_cast<int32_t>(status.length);
    }
    editor.file_length = length;
    // 600 bytes give 2 full records and 88 left over, so 3 records; last_size 0 means the last one
    // is full.
    editor.record_count = length / RECORD_SIZE;
    editor.last_size = static_cast<uint8_t>(length % RECORD_SIZE);
    if (editor.last_size != 0) editor.record_count += 1;
}

void loadRecord(int32_t n) {
    if (!editor.file) return;
    editor.record_start = (n - 1) * RECORD_SIZE;
    // Bytes the read does not fill stay zero, as does the whole buffer for record 0, whose start
    // is -256.
    std::memset(editor.record, 0, RECORD_SIZE);
    if (editor.record_start >= 0)
        (void)platReadAt(editor.file, editor.record_start, editor.record, RECORD_SIZE);
    editor.changed = 0;
    editor.record_no = n;
}

void saveRecord() {
    if (!editor.file) return;
    // Writing a short last record whole would lengthen the file with padding zeros.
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
