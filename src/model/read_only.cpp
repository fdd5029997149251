#include "model/read_only.h"

#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int REFUSAL_SECONDS = 3;

// What the edited file is, as far as changing it goes.
enum class Kind { WRITABLE_FILE, READ_ONLY_FILE, WRITABLE_DEVICE, READ_ONLY_DEVICE, DEVICE_IN_USE };

Kind editedKind() {
    if (!editor.device) return editor.read_only ? Kind::READ_ONLY_FILE : Kind::WRITABLE_FILE;
    if (!editor.read_only) return Kind::WRITABLE_DEVICE;
    return editor.device_in_use ? Kind::DEVICE_IN_USE : Kind::READ_ONLY_DEVICE;
}

const char* refusal() {
    switch (editedKind()) {
    case Kind::READ_ONLY_DEVICE: return "Device is read-only";
    case Kind::DEVICE_IN_USE: return "Device is in use: read-only";
    default: return "File is read-only";
    }
}

}  // namespace

bool refusedAsReadOnly() {
    if (!editor.file || !editor.read_only) return false;
    if (!optionSet(OPT_QUIET)) beep();
    showMsg(MsgMode::TIMED, REFUSAL_SECONDS, "", refusal());
    return true;
}

const char* fileFieldMark() {
    if (!editor.file) return "";
    switch (editedKind()) {
    case Kind::WRITABLE_FILE: return "";
    case Kind::READ_ONLY_FILE: return " [Read-only]";
    case Kind::WRITABLE_DEVICE: return " [Device]";
    case Kind::READ_ONLY_DEVICE: return " [Read-only device]";
    case Kind::DEVICE_IN_USE: return " [Device in use]";
    }
    return "";
}
