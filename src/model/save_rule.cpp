#include "model/save_rule.h"

#include "model/editor_state.h"
#include "model/record_file.h"
#include "tui/keyboard.h"
#include "tui/yes_no.h"

bool offerSave(const char* question) {
    // Without a file there is nothing to save to, and nothing to keep.
    if (!editor.changed || !fileOpen()) return true;
    if (optionSet(OPT_AUTOSAVE)) return saveRecord();
    if (!optionSet(OPT_QUIET)) beep();
    // No leaves the changes in the record buffer until the caller loads
    // another record over them.
    if (!askYesNo(question)) return true;
    return saveRecord();
}
