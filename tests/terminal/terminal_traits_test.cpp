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

}  // namespace
