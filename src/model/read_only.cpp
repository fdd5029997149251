/*
 * Turns the editor's device, read_only and device_in_use flags into the words shown for the file:
 * editedKind reduces them to one case, which fileFieldMark maps to a mark.
 */
#include "model/read_only.h"

#include "model/editor_state.h"

namespace {

// What the edited file is, as far as changing it goes.
enum class Kind { WRITABLE_FILE, READ_ONLY_FILE, WRITABLE_DEVICE, READ_ONLY_DEVICE, DEVICE_IN_USE };

Kind editedKind() {
    if (!editor.device) return editor.read_only ? Kind::READ_ONLY_FILE : Kind::WRITABLE_FILE;
    // device_in_use counts only for a device opened read-only, so read_only is tested first.
    if (!editor.read_only) return Kind::WRITABLE_DEVICE;
    return editor.device_in_use ? Kind::DEVICE_IN_USE : Kind::READ_ONLY_DEVICE;
}

}  // namespace

const char* fileFieldMark() {
    if (!editor.file) return "";
    switch (editedKind()) {
    case Kind::WRITABLE_FILE: return "";
    case Kind::READ_ONLY_FILE: return READ_ONLY_MARK;
    case Kind::WRITABLE_DEVICE: return " [Device]";
    case Kind::READ_ONLY_DEVICE: return " [Read-only device]";
    case Kind::DEVICE_IN_USE: return " [Device in use]";
    }
    return "";
}

// A device in use gets the same words as another read-only device.
const char* readOnlyRefusal() { return editor.device ? "Device is read-only" : READ_ONLY_REFUSAL; }
