#include "tui/yes_no.h"

#include <cstring>

#include "platform/platform.h"
#include "tui/line_editor.h"
#include "tui/prompt_box.h"

namespace {

constexpr int QUESTION_TOP = 9;
constexpr int QUESTION_BOTTOM = 13;
constexpr int PROMPT_ROW = 2;  // window-relative
constexpr int PROMPT_COL = 2;
// Border, blank, prompt, blank, answer, blank, border.
constexpr int BOX_EXTRA = 6;
// The longest prompt that keeps the box on the 80-column screen; a longer
// one is cut to it.
constexpr int PROMPT_MAX = SCREEN_COLS - BOX_EXTRA;
constexpr int ANSWER_LEN = 1;

}  // namespace

bool askYesNo(const char* prompt) {
    const int full_len = static_cast<int>(std::strlen(prompt));
    const int len = full_len < PROMPT_MAX ? full_len : PROMPT_MAX;
    const int left = (SCREEN_COLS - (len + BOX_EXTRA - 1)) / 2;
    PromptBox box(QUESTION_TOP, left, QUESTION_BOTTOM, left + len + BOX_EXTRA - 1);
    if (len > 0) box.label(PROMPT_ROW, PROMPT_COL, prompt, len);

    // Anything but Y or N (an emptied field, another letter) asks again.
    for (;;) {
        char answer[ANSWER_LEN + 1] = {'N', '\0'};
        box.edit(answer, PROMPT_ROW, PROMPT_COL + len + 1, ANSWER_LEN, CaseMode::UPPER);
        if (answer[0] == 'Y' || answer[0] == 'N') return answer[0] == 'Y';
    }
}
