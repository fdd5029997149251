#include "model/save_rule.h"

#include "model/editor_state.h"
#include "model/record_file.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/yes_no.h"

namespace {

// The longest question the yes/no box shows whole.
constexpr size_t QUESTION_MAX = 74;

void warnSound() {
    if (!optionSet(OPT_QUIET)) beep();
}

}  // namespace

std::string changedOnDiskQuestion() {
    const std::string rest = " changed on disk since record " + std::to_string(editor.record_no) +
                             " was read. Save over it?";
    const size_t room = rest.size() < QUESTION_MAX ? QUESTION_MAX - rest.size() : 0;
    return fittedName(editor.file_name, room) + rest;
}

FileResult saveRecordAsked() {
    FileResult saved = saveRecord();
    if (saved.fault != FileFault::CHANGED_ON_DISK) return saved;
    warnSound();
    if (!askYesNo(changedOnDiskQuestion().c_str())) return saved;
    return saveRecord(SaveOver::EVEN_IF_CHANGED_ON_DISK);
}

FileResult offerSave(const char* question) {
    // Without a file there is nothing to save to, and nothing to keep.
    if (!editor.changed || !fileOpen()) return FileResult::done();
    if (optionSet(OPT_AUTOSAVE)) return saveRecordAsked();
    warnSound();
    // No leaves the changes in the record buffer until the caller loads
    // another record over them.
    if (!askYesNo(question)) return FileResult::done();
    return saveRecordAsked();
}
