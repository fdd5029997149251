#include "model/record_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "platform/platform.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int SAVE_FAILED_SECONDS = 3;

// Why a save did not happen; each reason has its own second line.
enum class SaveRefusal { WRITE_FAILED, PAST_END, DELETED, UNREAD };

// "Unable to <verb> record N" over a second line that names the file,
// fitted to the room the words around it leave.
void reportRecordError(const char* verb, const char* before, const char* after) {
    if (!optionSet(OPT_QUIET)) beep();
    int name_cells = MSG_MAX_WIDTH - static_cast<int>(std::strlen(before) + std::strlen(after));
    char text[MSG_MAX_WIDTH + 64];
    std::snprintf(text, sizeof text, "Unable to %s record %" PRId64 ";%s%s%s", verb,
                  editor.record_no, before, fittedName(editor.file_name, name_cells).c_str(),
                  after);
    showMsg(MsgMode::TIMED, SAVE_FAILED_SECONDS, " [ Error ] ", text);
}

// A save that did not reach the file must not pass for one: the record stays
// marked as changed and the user is told.
void reportFailedSave(SaveRefusal why) {
    switch (why) {
    case SaveRefusal::WRITE_FAILED: reportRecordError("save", "to ", ""); break;
    case SaveRefusal::PAST_END: reportRecordError("save", "past the end of ", ""); break;
    case SaveRefusal::DELETED: reportRecordError("save", "", " was deleted"); break;
    case SaveRefusal::UNREAD: reportRecordError("save", "", " could not be read"); break;
    }
}

// How many bytes of the record belong in the file, judged by the file as it
// is now, not as it was measured at open: another program may have cut it
// short since. 0 when the file no longer holds the whole record: writing only
// its first part would drop the user's bytes in the rest while the save
// passed for done. Only an empty file takes a record beyond its end, its
// first one.
int64_t bytesToSave(int64_t length_now) {
    if (length_now == 0 && editor.record_start == 0) return RECORD_SIZE;
    bool partial_last = editor.record_no == editor.record_count && editor.last_size != 0;
    int64_t size = partial_last ? editor.last_size : RECORD_SIZE;
    return length_now - editor.record_start >= size ? size : 0;
}

// A record that could not be read is shown as zeros; the user must know
// that these are not the file's bytes.
void reportFailedRead() { reportRecordError("read", "from ", ""); }

}  // namespace

void closeEditedFile() {
    if (editor.file) std::fclose(editor.file);
    editor.file = nullptr;
    editor.read_only = false;
    record_history.forgetFile();
}

void measureFile() {
    int64_t length = 0;
    if (editor.file) {
        PlatFileStatus status = platFileStatus(editor.file);
        if (status.ok) length = status.length;
    }
    editor.file_length = length;
    editor.record_count = length / RECORD_SIZE;
    editor.last_size = static_cast<uint8_t>(length % RECORD_SIZE);
    if (editor.last_size != 0) editor.record_count += 1;
}

void loadRecord(int64_t n) {
    if (!editor.file) return;
    editor.record_start = (n - 1) * RECORD_SIZE;
    std::memset(editor.record, 0, RECORD_SIZE);
    editor.record_unread =
        editor.record_start >= 0 &&
        platReadAt(editor.file, editor.record_start, editor.record, RECORD_SIZE) < 0;
    editor.changed = false;
    editor.record_no = n;
    historyRecordLoaded();
    if (editor.record_unread) reportFailedRead();
}

void loadRecordAt(int64_t offset) {
    if (!editor.file) return;
    editor.cursor_row = static_cast<int16_t>((offset % RECORD_SIZE) / GRID_COLUMNS);
    editor.cursor_col = static_cast<int16_t>(offset % GRID_COLUMNS);
    loadRecord(offset / RECORD_SIZE + 1);
}

bool saveRecord() {
    if (!editor.file || refusedAsReadOnly()) return false;
    PlatFileStatus status = platFileStatus(editor.file);
    if (!status.ok) {
        reportFailedSave(SaveRefusal::WRITE_FAILED);
        return false;
    }
    if (status.deleted) {
        reportFailedSave(SaveRefusal::DELETED);
        return false;
    }
    // Saving a record that was never read would write its zeros over the
    // bytes that are still in the file.
    if (editor.record_unread) {
        reportFailedSave(SaveRefusal::UNREAD);
        return false;
    }
    int64_t size = bytesToSave(status.length);
    if (size == 0) {
        reportFailedSave(SaveRefusal::PAST_END);
        return false;
    }
    if (!platWriteAt(editor.file, editor.record_start, editor.record, static_cast<size_t>(size))) {
        reportFailedSave(SaveRefusal::WRITE_FAILED);
        return false;
    }
    editor.changed = false;
    historyRecordSaved();
    return true;
}
