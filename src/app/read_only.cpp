/*
 * Tells the user when the open file is read-only and returns true; otherwise false.
 */
#include "app/read_only.h"

#include "app/editor_state.h"
#include "app/file_report.h"

bool refusedAsReadOnly() {
    if (!editor.file || !editor.read_only) return false;
    reportFileResult(FileResult::failed(FileFault::READ_ONLY));
    return true;
}
