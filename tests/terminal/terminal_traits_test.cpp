#include "platform/terminal/codec/terminal_traits.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/terminal/terminfo.h"

namespace {

// Traits from the real terminfo database (ncurses-base holds these entries).
TerminalTraits traitsOf(const char* term, const char* colorterm = nullptr,
                        const char* no_color = nullptr) {
    std::optional<TerminalCapabilities> caps = readTerminfo(term);
    return traitsFor(caps ? &*caps : nullptr, term, colorterm, no_color);
}

TEST(TerminalTraits, FromTheTerminfoEntry) {
    struct Case {
        const char* term;
        const char* colorterm;
        ColourDepth depth;
        bool extended_keys, mouse, alternate_screen, cursor_visibility;
        ControlH control_h;
    };
    constexpr ControlH H = ControlH::CTRL_H, BS = ControlH::CTRL_BACKSPACE;
    const Case cases[] = {
        {"xterm-256color", nullptr, ColourDepth::SIXTEEN, true, true, true, true, BS},
        // Eight colours in the entry, but xterm shows SGR 90-97.
        {"xterm", nullptr, ColourDepth::SIXTEEN, true, true, true, true, BS},
        {"tmux-256color", nullptr, ColourDepth::SIXTEEN, true, true, true, true, H},
        {"screen", nullptr, ColourDepth::SIXTEEN, true, true, true, true, H},
        // No colours, no alternate screen, no cursor hiding, no mouse.
        {"vt100", nullptr, ColourDepth::MONO, false, false, false, false, H},
        {"vt100", "truecolor", ColourDepth::MONO, false, false, false, false, H},
        // The console shows bold as bright, and knows no extended keys.
        // Its Backspace sends 7Fh: a lone 08h is Ctrl with Backspace or H.
        {"linux", nullptr, ColourDepth::EIGHT, false, true, false, true, BS},
        {"linux", "truecolor", ColourDepth::EIGHT, false, true, false, true, BS},
        // No entry, or no TERM: the xterm-compatible set.
        {"no-such-terminal-here", nullptr, ColourDepth::SIXTEEN, true, true, true, true, H},
        {nullptr, nullptr, ColourDepth::SIXTEEN, true, true, true, true, H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        TerminalTraits t = traitsOf(c.term, c.colorterm);
        EXPECT_EQ(t.refusal, "");
        EXPECT_EQ(t.depth, c.depth);
        EXPECT_EQ(t.extended_keys, c.extended_keys);
        EXPECT_EQ(t.mouse, c.mouse);
        EXPECT_EQ(t.alternate_screen, c.alternate_screen);
        EXPECT_EQ(t.cursor_visibility, c.cursor_visibility);
        EXPECT_EQ(t.control_h, c.control_h);
        EXPECT_TRUE(t.line_drawing.available());
        EXPECT_EQ(t.line_drawing.byteFor('l'), 'l');  // the top left corner
    }
}

// The writer comes back to a saved place by ESC 8 only where the entry
// saves and restores the cursor by ESC 7 and ESC 8 (ansi has neither).
TEST(TerminalTraits, SavesTheCursorWhereTheEntrySaysSo) {
    struct Case {
        const char* term;
        bool save_cursor;
    };
    const Case cases[] = {{"xterm-256color", true}, {"tmux-256color", true}, {"screen", true},
                          {"vt100", true},          {"linux", true},         {"ansi", false},
                          {"no-such-terminal-here", true}};
    for (const Case& c : cases) EXPECT_EQ(traitsOf(c.term).save_cursor, c.save_cursor) << c.term;
}

// NO_COLOR set and not empty draws black and white on any terminal, as
// one without colours does; empty, it asks for nothing.
TEST(TerminalTraits, NoColorAsksForBlackAndWhite) {
    const struct {
        const char* term;
        const char* no_color;
        ColourDepth depth;
    } cases[] = {
        {"xterm-256color", "1", ColourDepth::MONO},
        {"linux", "yes", ColourDepth::MONO},
        {nullptr, "1", ColourDepth::MONO},
        {"xterm-256color", "", ColourDepth::SIXTEEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term ? c.term : "(unset)") + " NO_COLOR=" + c.no_color);
        TerminalTraits t = traitsOf(c.term, "truecolor", c.no_color);
        EXPECT_EQ(t.depth, c.depth);
        EXPECT_TRUE(t.bold && t.reverse) << "the attributes that stand in for colours";
    }
}

// A terminal that cannot place its cursor is refused, by name, and a name
// from the environment reaches the message only as printable ASCII.
TEST(TerminalTraits, ATerminalWithoutCursorAddressingIsRefused) {
    TerminalTraits dumb = traitsOf("dumb");
    EXPECT_EQ(dumb.refusal,
              "TERM=dumb: this terminal cannot place its cursor, which a full-screen editor needs.");
    TerminalCapabilities none;
    TerminalTraits odd = traitsFor(&none, "a\x1b[2Jb\x9b", nullptr);
    EXPECT_EQ(odd.refusal.find('\x1b'), std::string::npos);
    EXPECT_EQ(odd.refusal.find('\x9b'), std::string::npos);
    EXPECT_NE(odd.refusal.find("TERM=a?[2Jb?:"), std::string::npos) << odd.refusal;
}

// Only what the terminal has is asked of it: vt100 gets no alternate
// screen, no cursor or mouse modes, no extended keys.
TEST(TerminalTraits, TheFullScreenSequencesFollowTheEntry) {
    TerminalTraits vt100 = traitsOf("vt100");
    std::string enter = enterFullScreenSequence(vt100);
    std::string leave = leaveFullScreenSequence(vt100);
    for (const char* absent : {"?1049", "?25", "?1000", ">4", " q", "?2004"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(enter.find(absent), std::string::npos);
        EXPECT_EQ(leave.find(absent), std::string::npos);
    }
    EXPECT_NE(enter.find("\x1b(B\x1b)0"), std::string::npos);  // G1 ready for line drawing
    // Leaving clears what the editor showed, before the alternate screen
    // (where there is one) gives the shell's own screen back as it was.
    EXPECT_NE(leave.find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_NE(leaveFullScreenSequence(traitsOf("linux")).find("\x1b[2J"), std::string::npos);
    const std::string xterm_leave = leaveFullScreenSequence(traitsOf("xterm-256color"));
    EXPECT_LT(xterm_leave.find("\x1b[2J"), xterm_leave.find("\x1b[?1049l"));
    EXPECT_NE(leave.find('\x0f'), std::string::npos);           // and switched off at the end
    EXPECT_NE(enterFullScreenSequence(traitsOf("xterm-256color")).find("\x1b[?1049h"),
              std::string::npos);
    // Pastes come marked, so that they are told apart from typing.
    for (const char* term : {"xterm-256color", "tmux-256color", "screen"}) {
        SCOPED_TRACE(term);
        EXPECT_NE(enterFullScreenSequence(traitsOf(term)).find("\x1b[?2004h"), std::string::npos);
        EXPECT_NE(leaveFullScreenSequence(traitsOf(term)).find("\x1b[?2004l"), std::string::npos);
    }
}

// Some terminals read every CSI ... m as a colour change, private markers
// and all (the keyboard mode sequence CSI > 4 m as underline): the colour
// reset comes after all of them, so the shell gets plain colours back.
TEST(TerminalTraits, LeavingResetsTheColoursLast) {
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        std::string leave = leaveFullScreenSequence(traitsOf(term));
        size_t reset = leave.rfind("\x1b[0m");
        ASSERT_NE(reset, std::string::npos);
        EXPECT_EQ(leave.find('m', reset + 4), std::string::npos) << leave.substr(reset + 1);
    }
}

}  // namespace
