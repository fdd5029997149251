/*
 * Checks the yes or no question: which keys give which answer, what the box looks like while it
 * waits, and that screen and cursor are as before once it returns. The keys are queued ahead of
 * askYesNo, as it does not return until it has an answer. Pictures of the open box come from
 * snapshots queued between the keys, because the box is gone by the time the call is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "platform/us_keyboard.h"
#include "tui/cursor.h"
#include "platform/key_codes.h"
#include "tui/yes_no.h"
#include "unit/tui_fixture.h"

namespace {

// The cast keeps characters above 127 from turning negative where char is signed.
KeyCode K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

// 39 characters: the box spans columns 18 to 62, the answer sits at 60.
const char* const PROMPT = "Record may be altered. Save it? Really?";

using YesNo = TuiTest;

TEST_F(YesNo, Answers) {
    struct Case {
        std::vector<KeyCode> keys;
        bool yes;
    } cases[] = {
        {{K('y'), KEY_ENTER}, true},
        {{K('Y'), KEY_ENTER}, true},
        {{K('y'), KEY_UP}, true},  // the ending key is not examined
        {{KEY_ENTER}, false},
        {{K('n'), KEY_ENTER}, false},
        {{KEY_ESC}, false},
        {{K('y'), KEY_ESC}, false},  // Esc puts the "N" back
        {{keyF(1)}, false},
        // An emptied field or another letter asks again.
        {{KEY_BACKSPACE, KEY_ENTER, K('y'), KEY_ENTER}, true},
        {{KEY_HOME, KEY_ENTER, KEY_ENTER}, false},
        {{K('x'), KEY_ENTER, K('q'), KEY_ENTER, K('y'), KEY_ENTER}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " answer " << c.yes);
        script::reset("/");
        initScreen();
        paintPattern();
        // Hidden on entry, so that the check at the end can tell whether the question hid the
        // cursor again after the editing.
        hideCursor();
        const std::vector<uint8_t> before = screenNow();
        for (KeyCode k : c.keys) script::key(k);
        EXPECT_EQ(askYesNo(PROMPT), c.yes);
        // Shows how often the question was asked: had it taken the first Enter after an emptied
        // field as an answer, keys would be left over.
        EXPECT_EQ(script::scriptLeft(), 0u);
        EXPECT_EQ(screenNow(), before);
        EXPECT_NE(script::cursorShape() & CURSOR_HIDDEN_BIT, 0);
    }
}

TEST_F(YesNo, BoxPromptAndAnswerField) {
    // Each snapshot is taken when the script reaches it. The first shows the box before any key,
    // the second after x and Enter were turned down; in both the field holds "N", and the last
    // Enter accepts it.
    script::snap("asked");
    script::key(K('x'));
    script::key(KEY_ENTER);
    script::snap("asked again");
    script::key(KEY_ENTER);
    EXPECT_FALSE(askYesNo(PROMPT));

    const auto& snaps = script::snapshots();
    ASSERT_EQ(snaps.size(), 2u);
    for (const script::Snapshot& s : snaps) {
        SCOPED_TRACE(s.label);
        const Screen screen = screenOf(s.video);
        EXPECT_TRUE(showsPicture(screen, 9, 18, {
            "╔═══════════════════════════════════════════╗",
            "║                                           ║",
            "║ Record may be altered. Save it? Really? N ║",
            "║                                           ║",
            "╚═══════════════════════════════════════════╝",
        }));
        // The box in Box, the answer field in Box Entry.
        EXPECT_TRUE(showsColours(screen, 9, 18, {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbebb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        }, {{'b', 0x70}, {'e', 0x07}}));
        EXPECT_EQ(screen.ch(10, 17), 0);  // nothing beside the box
        EXPECT_EQ(screen.ch(10, 63), 0);
    }
}

// The prompt has 78 characters. A border and a blank at each side, a blank before the answer and
// the answer itself take 6 of the 80 columns, which leaves 74, so "TAIL" is cut off.
TEST_F(YesNo, TooLongAPromptIsCutToKeepTheBoxOnScreen) {
    const std::string prompt = std::string(74, 'p') + "TAIL";
    script::key(K('y'));
    script::snap("typed");
    script::key(KEY_ENTER);
    EXPECT_TRUE(askYesNo(prompt.c_str()));
    // 74 of the prompt's characters, then the answer, across the whole width.
    const std::string p74(74, 'p');
    // Taken between y and Enter, so the field shows the typed letter as a capital.
    EXPECT_TRUE(showsPicture(screenOf(script::snapshots().back().video), 9, 0, {
        "╔══════════════════════════════════════════════════════════════════════════════╗",
        "║                                                                              ║",
        "║ " + p74 + " Y ║",
        "║                                                                              ║",
        "╚══════════════════════════════════════════════════════════════════════════════╝",
    }));
}

}  // namespace
