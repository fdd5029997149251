#include "model/read_only.h"

#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int REFUSAL_SECONDS = 3;
constexpr const char* REFUSAL = "File is read-only";

}  // namespace

bool refusedAsReadOnly() {
    if (!editor.file || !editor.read_only) return false;
    if (!optionSet(OPT_QUIET)) beep();
    showMsg(MsgMode::TIMED, REFUSAL_SECONDS, "", REFUSAL);
    return true;
}
