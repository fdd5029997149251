#include "model/save_rule.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/editor_state.h"
#include "model/record_file.h"
#include "platform/platform.h"
#include "tui/fitted_name.h"
#include "tui/keyboard.h"
#include "tui/yes_no.h"

namespace {

// The longest question the yes/no box shows whole.
constexpr std::size_t QUESTION_CELLS = 74;

// "Write record N to device /dev/sdb1?", the name as the system spells it
// and cut at its start when the question would not fit.
std::string deviceQuestion() {
    std::string name = platLinuxName(editor.file);
    if (name.empty()) name = platSystemPath(editor.file_name);
    char head[64];
    std::snprintf(head, sizeof head, "Write record %" PRId64 " to device ", editor.record_no);
    const std::size_t room = QUESTION_CELLS - std::strlen(head) - 1;
    return head + fittedName(name, room) + "?";
}

// Writing to the wrong disk loses it, so the first write to a device after
// it was opened is asked once more, naming the device; No writes nothing.
// AutoSave asks nothing: it was chosen to save without questions.
bool deviceWriteAllowed() {
    if (!editor.device || editor.read_only || editor.device_write_confirmed) return true;
    if (optionSet(OPT_AUTOSAVE)) return true;
    if (!optionSet(OPT_QUIET)) beep();
    if (!askYesNo(deviceQuestion().c_str())) return false;
    editor.device_write_confirmed = true;
    return true;
}

}  // namespace

bool saveRecordAsked() { return deviceWriteAllowed() && saveRecord(); }

bool offerSave(const char* question) {
    // Without a file there is nothing to save to, and nothing to keep.
    if (!editor.changed || !fileOpen()) return true;
    if (optionSet(OPT_AUTOSAVE)) return saveRecord();
    if (!optionSet(OPT_QUIET)) beep();
    // No leaves the changes in the record buffer until the caller loads
    // another record over them.
    if (!askYesNo(question)) return true;
    return saveRecordAsked();
}
