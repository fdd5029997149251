#include "model/record_file.h"

#include <cstring>

#include "model/editor_state.h"
#include "model/record_edits.h"
#include "platform/platform.h"

namespace {

constexpr const char* CUT_SHORT = "The file is shorter than when it was opened";

// Whether the save gives a file that was empty when opened its first
// record: once, while the file is still empty or holds only what such a
// save, cut short, left of it. Emptied again by another program after that
// first record, it is not grown again. A device never grows.
bool growsToFirstRecord(int64_t length_now) {
    if (editor.file_length != 0 || editor.first_record_written || editor.record_start != 0 ||
        editor.device)
        return false;
    return length_now == 0 || (editor.partly_saved && length_now < RECORD_SIZE);
}

// How many bytes of the record belong in the file, judged by the file as it
// is now, not as it was measured at open: another program may have cut it
// short since. 0 when the file no longer holds the whole record: writing only
// its first part would drop the user's bytes in the rest while the save
// passed for done.
int64_t bytesToSave(int64_t length_now) {
    if (growsToFirstRecord(length_now)) return RECORD_SIZE;
    bool partial_last = editor.record_no == editor.record_count && editor.last_size != 0;
    int64_t size = partial_last ? editor.last_size : RECORD_SIZE;
    return length_now - editor.record_start >= size ? size : 0;
}

// The bytes a read of the record must bring, by the length measured at
// open: fewer mean the file was cut short since.
int64_t bytesExpected() {
    int64_t left = editor.file_length - editor.record_start;
    if (left <= 0) return 0;
    return left < RECORD_SIZE ? left : RECORD_SIZE;
}

// Whether byte i of the record on disk is as this program left it: as read
// or last saved, or, after a save that stopped part way, as that save wrote
// it. A repeated save must not take its own earlier bytes for another
// program's change.
bool byteAsLeft(int64_t i, uint8_t on_disk) {
    return on_disk == editor.record_as_read[i] ||
           (editor.partly_saved && on_disk == editor.record_partly_saved[i]);
}

// Whether the size bytes the save would cover still hold what was read
// there: another program may have written them since. Only an empty file
// growing to its first record has no bytes to compare. on_disk gets the
// record as the file holds it now, the bytes a save would overwrite.
FileResult compareWithDisk(int64_t size, uint8_t* on_disk) {
    std::memcpy(on_disk, editor.record_as_read, RECORD_SIZE);
    std::string why;
    int64_t got = platReadAt(editor.file, editor.record_start, on_disk, static_cast<size_t>(size), &why);
    if (got < 0) return FileResult::failed(FileFault::WRITE_FAILED, why);
    if (got < size && editor.file_length != 0) return FileResult::failed(FileFault::PAST_END);
    for (int64_t i = 0; i < got; ++i)
        if (!byteAsLeft(i, on_disk[i])) return FileResult::failed(FileFault::CHANGED_ON_DISK);
    // After a save cut short the file holds a mix of the record as read and
    // the part written, which nobody edited: undo goes back to the record
    // as read.
    if (editor.partly_saved) std::memcpy(on_disk, editor.record_as_read, RECORD_SIZE);
    return FileResult::done();
}

}  // namespace

void closeEditedFile() {
    if (editor.file) std::fclose(editor.file);
    editor.file = nullptr;
    editor.read_only = false;
    editor.read_only_why[0] = '\0';
    editor.device = false;
    editor.device_in_use = false;
    editor.device_write_confirmed = false;
    editor.first_record_written = false;
    record_history.fileClosed();
}

FileResult measureFile() {
    int64_t length = 0;
    FileResult result = FileResult::done();
    if (editor.file) {
        PlatFileStatus status = platFileStatus(editor.file);
        if (status.ok)
            length = status.length;
        else
            result = FileResult::failed(FileFault::NOT_MEASURED, status.why);
    }
    editor.file_length = length;
    editor.record_count = length / RECORD_SIZE;
    editor.last_size = static_cast<uint8_t>(length % RECORD_SIZE);
    if (editor.last_size != 0) editor.record_count += 1;
    return result;
}

FileResult loadRecord(int64_t n) {
    if (!editor.file) return FileResult::failed(FileFault::NO_FILE);
    editor.record_start = (n - 1) * RECORD_SIZE;
    std::memset(editor.record, 0, RECORD_SIZE);
    editor.changed = false;
    editor.record_no = n;
    std::string why;
    int64_t got = platReadAt(editor.file, editor.record_start, editor.record, RECORD_SIZE, &why);
    if (got >= 0 && got < bytesExpected()) {
        // What did come is not shown either: the record is not the file's.
        std::memset(editor.record, 0, RECORD_SIZE);
        why = CUT_SHORT;
    }
    editor.record_unread = got < bytesExpected();
    editor.partly_saved = false;
    std::memcpy(editor.record_as_read, editor.record, RECORD_SIZE);
    historyRecordLoaded();
    if (editor.record_unread) return FileResult::failed(FileFault::READ_FAILED, why);
    return FileResult::done();
}

FileResult loadRecordAt(int64_t offset) {
    if (!editor.file) return FileResult::failed(FileFault::NO_FILE);
    editor.cursor_row = static_cast<int16_t>((offset % RECORD_SIZE) / GRID_COLUMNS);
    editor.cursor_col = static_cast<int16_t>(offset % GRID_COLUMNS);
    return loadRecord(offset / RECORD_SIZE + 1);
}

FileResult saveRecord(SaveOver over) {
    if (!editor.file) return FileResult::failed(FileFault::NO_FILE);
    if (editor.read_only) return FileResult::failed(FileFault::READ_ONLY);
    PlatFileStatus status = platFileStatus(editor.file);
    if (!status.ok) return FileResult::failed(FileFault::WRITE_FAILED, status.why);
    // The bytes would go to the file the user opened, now under another
    // name or none, while the name shown holds another file: the save would
    // pass for done, yet that file would never get them.
    if (platNameHoldsOtherFile(editor.opened_name, editor.file))
        return FileResult::failed(FileFault::REPLACED);
    if (status.deleted) return FileResult::failed(FileFault::DELETED);
    // Saving a record that was never read would write its zeros over the
    // bytes that are still in the file.
    if (editor.record_unread) return FileResult::failed(FileFault::UNREAD);
    int64_t size = bytesToSave(status.length);
    if (size == 0) return FileResult::failed(FileFault::PAST_END);
    uint8_t overwritten[RECORD_SIZE];
    FileResult compared = compareWithDisk(size, overwritten);
    if (!compared.ok()) {
        bool may_overwrite = compared.fault == FileFault::CHANGED_ON_DISK &&
                             over == SaveOver::EVEN_IF_CHANGED_ON_DISK;
        if (!may_overwrite) return compared;
    }
    PlatWriteFailure failure;
    if (!platWriteAt(editor.file, editor.record_start, editor.record, static_cast<size_t>(size),
                     &failure)) {
        if (failure.partly_written) {
            editor.partly_saved = true;
            std::memcpy(editor.record_partly_saved, editor.record, RECORD_SIZE);
        }
        return FileResult::failed(
            failure.partly_written ? FileFault::PARTLY_WRITTEN : FileFault::WRITE_FAILED,
            failure.why);
    }
    editor.changed = false;
    editor.partly_saved = false;
    if (editor.file_length == 0) editor.first_record_written = true;
    std::memcpy(editor.record_as_read, editor.record, RECORD_SIZE);
    historyRecordSaved(overwritten);
    return FileResult::done();
}
