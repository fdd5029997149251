#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/us_keyboard.h"
#include "tui/cursor.h"
#include "platform/key_codes.h"
#include "tui/yes_no.h"
#include "unit/tui_fixture.h"

namespace {

KeyCode K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

// 39 characters: the box spans columns 18 to 62, the answer sits at 60.
const char* const PROMPT = "Record may be altered. Save it? Really?";

using YesNo = TuiTest;

TEST_F(YesNo, Answers) {
    struct Case {
        std::vector<KeyCode> keys;
        int16_t answer;
    } cases[] = {
        {{K('y'), KEY_ENTER}, 1},
        {{K('Y'), KEY_ENTER}, 1},
        {{K('y'), KEY_UP}, 1},  // the ending key is not examined
        {{KEY_ENTER}, 0},
        {{K('n'), KEY_ENTER}, 0},
        {{KEY_ESC}, 0},
        {{K('y'), KEY_ESC}, 0},  // Esc puts the "N" back
        {{keyF(1)}, 0},
        // An emptied field or another letter asks again.
        {{KEY_BACKSPACE, KEY_ENTER, K('y'), KEY_ENTER}, 1},
        {{KEY_HOME, KEY_ENTER, KEY_ENTER}, 0},
        {{K('x'), KEY_ENTER, K('q'), KEY_ENTER, K('y'), KEY_ENTER}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " answer " << c.answer);
        script::reset("/");
        initScreen();
        paintPattern();
        hideCursor();
        const std::vector<uint8_t> before = screenNow();
        for (KeyCode k : c.keys) script::key(k);
        EXPECT_EQ(askYesNo(PROMPT), c.answer);
        EXPECT_EQ(script::scriptLeft(), 0u);
        EXPECT_EQ(screenNow(), before);
        EXPECT_NE(script::cursorShape() & CURSOR_HIDDEN_BIT, 0);
    }
}

TEST_F(YesNo, BoxPromptAndAnswerField) {
    script::snap("asked");
    script::key(K('x'));
    script::key(KEY_ENTER);
    script::snap("asked again");
    script::key(KEY_ENTER);
    EXPECT_EQ(askYesNo(PROMPT), 0);

    const auto& snaps = script::snapshots();
    ASSERT_EQ(snaps.size(), 2u);
    for (const script::Snapshot& s : snaps) {
        SCOPED_TRACE(s.label);
        auto ch = [&](int r, int c) { return s.video[r * 160 + c * 2]; };
        auto at = [&](int r, int c) { return s.video[r * 160 + c * 2 + 1]; };
        EXPECT_EQ(ch(9, 18), 0xC9);
        EXPECT_EQ(ch(13, 62), 0xBC);
        EXPECT_EQ(ch(10, 17), 0);
        EXPECT_EQ(ch(10, 63), 0);
        std::string prompt;
        for (int c = 20; c < 59; ++c) prompt += static_cast<char>(ch(11, c));
        EXPECT_EQ(prompt, PROMPT);
        EXPECT_EQ(at(11, 20), 0x70);
        EXPECT_EQ(ch(11, 59), BLANK);
        EXPECT_EQ(ch(11, 60), 'N');
        EXPECT_EQ(at(11, 60), 0x07);  // Box Entry
        EXPECT_EQ(ch(11, 61), BLANK);
        EXPECT_EQ(at(11, 61), 0x70);
    }
}

TEST_F(YesNo, TooLongAPromptIsCutToKeepTheBoxOnScreen) {
    const std::string prompt = std::string(74, 'p') + "TAIL";
    script::key(K('y'));
    script::snap("typed");
    script::key(KEY_ENTER);
    EXPECT_EQ(askYesNo(prompt.c_str()), 1);
    const script::Snapshot& s = script::snapshots().back();
    auto ch = [&](int r, int c) { return s.video[r * 160 + c * 2]; };
    EXPECT_EQ(ch(9, 0), 0xC9);
    EXPECT_EQ(ch(9, 79), 0xBB);
    EXPECT_EQ(ch(11, 2), 'p');
    EXPECT_EQ(ch(11, 75), 'p');
    EXPECT_EQ(ch(11, 76), BLANK);
    EXPECT_EQ(ch(11, 77), 'Y');
    EXPECT_EQ(ch(11, 79), 0xBA);
}

}  // namespace
