#include "commands/open_prompt.h"

#include <string>

#include "model/editor_state.h"
#include "model/file_path.h"
#include "model/record_file.h"
#include "screen/save_rule.h"
#include "screen/file_report.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "tui/message_box.h"
#include "tui/prompt_box.h"

namespace {

// The prompt window, centred: 3 inner lines of 49 columns.
constexpr int PROMPT_TOP = 9, PROMPT_LEFT = 14, PROMPT_BOTTOM = 13, PROMPT_RIGHT = 64;
constexpr const char* PROMPT_LABEL = "File:";
constexpr int PROMPT_ROW = 2;
constexpr int PROMPT_LABEL_COL = 2;
constexpr int PROMPT_FIELD_COL = 8;
constexpr int NAME_MAX = 41;
constexpr int OPEN_FAILED_SECONDS = 3;

// Open the typed name in place of the current file. The current file is
// closed first, so a name that cannot be opened leaves no file open.
void openTypedName(const char* name) {
    editor.changed = false;
    closeEditedFile();
    std::string shown_name;
    FileResult opened = openForEditing(name, &shown_name);
    if (opened.fault != FileFault::OPEN_FAILED) {
        reportFileResult(opened);
        return;
    }
    warnSound();
    showMsgLines(MsgMode::TIMED, OPEN_FAILED_SECONDS, "", openFailureLines(shown_name, opened));
    editor.file_name[0] = '\0';
}

}  // namespace

void openFilePrompt() {
    // The offer comes before the prompt, whatever is answered there. A save
    // that fails keeps the file open with its changed record: no prompt.
    if (fileOpen() && !reportFileResult(offerSave(ASK_SAVE_RECORD))) return;

    char name[NAME_MAX + 1] = {};
    PromptBox box(PROMPT_TOP, PROMPT_LEFT, PROMPT_BOTTOM, PROMPT_RIGHT);
    box.label(PROMPT_ROW, PROMPT_LABEL_COL, PROMPT_LABEL);
    // Opened with the prompt still up, so that a refusal shows over it.
    if (box.edit(name, PROMPT_ROW, PROMPT_FIELD_COL, NAME_MAX, CaseMode::UPPER) == KEY_ENTER)
        openTypedName(name);
}
