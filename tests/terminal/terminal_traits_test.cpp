#include "platform/terminal/codec/terminal_traits.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalTraits, FromTermAndColorterm) {
    struct Case {
        const char* term;
        const char* colorterm;
        ColourDepth depth;
        bool extended_keys, mouse;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, ColourDepth::SIXTEEN, true, true},
        {"tmux-256color", nullptr, ColourDepth::SIXTEEN, true, true},
        {"screen", nullptr, ColourDepth::SIXTEEN, true, true},
        {"vt100", nullptr, ColourDepth::EIGHT, true, true},
        {"vt100", "truecolor", ColourDepth::SIXTEEN, true, true},
        // The console shows bold as bright, and knows no extended keys.
        {"linux", nullptr, ColourDepth::EIGHT, false, true},
        {"dumb", nullptr, ColourDepth::EIGHT, true, false},
        {nullptr, nullptr, ColourDepth::EIGHT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        TerminalTraits t = traitsFor(c.term, c.colorterm);
        EXPECT_EQ(t.depth, c.depth);
        EXPECT_EQ(t.extended_keys, c.extended_keys);
        EXPECT_EQ(t.mouse, c.mouse);
    }
}

// Some terminals read every CSI ... m as a colour change, private markers
// and all (the keyboard mode sequence CSI > 4 m as underline): the colour
// reset comes after all of them, so the shell gets plain colours back.
TEST(TerminalTraits, LeavingResetsTheColoursLast) {
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        std::string leave = leaveFullScreenSequence(traitsFor(term, nullptr));
        size_t reset = leave.rfind("\x1b[0m");
        ASSERT_NE(reset, std::string::npos);
        EXPECT_EQ(leave.find('m', reset + 4), std::string::npos) << leave.substr(reset + 1);
    }
}

}  // namespace
