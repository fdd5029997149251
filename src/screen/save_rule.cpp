#include "screen/save_rule.h"

#include <string>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "platform/platform.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/yes_no.h"

namespace {

// The longest question the yes/no box shows whole.
constexpr size_t QUESTION_MAX = 74;

// "Write record N to device /dev/sdb1?", the name as the system spells it
// and cut at its start when the question would not fit.
std::string deviceQuestion() {
    std::string name = platLinuxName(editor.file);
    if (name.empty()) name = platSystemPath(editor.file_name);
    const std::string head = "Write record " + std::to_string(editor.record_no) + " to device ";
    const size_t room = QUESTION_MAX - head.size() - 1;
    return head + fittedName(name, room) + "?";
}

// Writing to the wrong disk loses it, so the first write to a device after
// it was opened is asked once more, naming the device; No writes nothing.
// AutoSave asks nothing: it was chosen to save without questions.
bool deviceWriteAllowed() {
    if (!editor.device || editor.read_only || editor.device_write_confirmed) return true;
    if (optionSet(OPT_AUTOSAVE)) return true;
    warnSound();
    if (!askYesNo(deviceQuestion().c_str())) return false;
    editor.device_write_confirmed = true;
    return true;
}

}  // namespace

std::string changedOnDiskQuestion() {
    const std::string rest = " changed on disk since record " + std::to_string(editor.record_no) +
                             " was read. Save over it?";
    const size_t room = rest.size() < QUESTION_MAX ? QUESTION_MAX - rest.size() : 0;
    return fittedName(editor.file_name, room) + rest;
}

FileResult saveRecordAsked() {
    if (!deviceWriteAllowed()) return FileResult::failed(FileFault::NOT_ALLOWED);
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
