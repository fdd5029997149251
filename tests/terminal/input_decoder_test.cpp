#include "platform/terminal/codec/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace {

std::vector<uint16_t> keysOf(const std::vector<InputEvent>& events) {
    std::vector<uint16_t> keys;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::KEY) keys.push_back(e.key);
    return keys;
}

// Decodes bytes as one read, then lets the Esc wait run out.
std::vector<uint16_t> decode(const std::string& bytes) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed(bytes, &events);
    decoder.timeOut(&events);
    return keysOf(events);
}

struct KeyCase {
    const char* what;
    std::string bytes;
    std::vector<uint16_t> keys;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class DecodesKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKeys, AsTheBiosReportsThem) {
    EXPECT_EQ(decode(GetParam().bytes), GetParam().keys) << GetParam().what;
}

const KeyCase KEY_CASES[] = {
    // Characters with the scan code of their key.
    {"slash, question mark", "/?", {KEY_SLASH, KEY_QUESTION}},
    {"x, X, space, digits", "xX 1!", {KEY_LOWER_X, KEY_UPPER_X, KEY_SPACE, 0x0231, 0x0221}},
    {"Enter, Tab, Backspace (DEL)", "\r\t\x7f", {KEY_ENTER, KEY_TAB, KEY_BACKSPACE}},
    {"line feed is Enter (tmux's keypad Enter)", "\n", {KEY_ENTER}},
    {"Ctrl-T, Ctrl-G, Ctrl-H", "\x14\x07\x08", {KEY_CTRL_T, KEY_CTRL_G, KEY_CTRL_H}},
    {"Ctrl-A, Ctrl-Z, Ctrl-\\", "\x01\x1a\x1c", {0x1E01, 0x2C1A, KEY_CTRL_BACKSLASH}},
    {"Esc alone", "\x1b", {KEY_ESC}},
    {"Esc twice", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
    {"UTF-8 typed: the cell code, no scan code", "é░", {0x0082, 0x00B0}},
    {"UTF-8 outside the character set", "€a", {0x1E61}},
    // Alt by the ESC prefix.
    {"Alt-A, Alt-z", "\x1b" "a\x1bZ", {KEY_ALT_A, KEY_ALT_Z}},
    {"Alt-1, Alt-9, Alt-0", "\x1b" "1\x1b" "9\x1b" "0", {KEY_ALT_1, KEY_ALT_9, KEY_ALT_0}},
    {"Alt-O and Alt-[ end by the wait", "\x1bO", {KEY_ALT_O}},
    {"Alt-[ alone", "\x1b[", {0x1A00}},
    {"Alt-O then Enter", "\x1bO\r", {KEY_ALT_O, KEY_ENTER}},
    {"Alt-Backspace, Alt-Enter", "\x1b\x7f\x1b\r", {KEY_ALT_BACKSPACE, KEY_ALT_ENTER}},
    // Cursor keys, normal and application mode, with Ctrl.
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
    {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
    {"Home, End (xterm)", "\x1b[H\x1b[F\x1bOH\x1bOF", {KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
    {"Home, Ins, Del, End, PgUp, PgDn (vt)", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {KEY_HOME, KEY_INS, KEY_DEL, KEY_END, KEY_PGUP, KEY_PGDN}},
    {"Home, End (rxvt)", "\x1b[7~\x1b[8~", {KEY_HOME, KEY_END}},
    {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {KEY_CTRL_LEFT, KEY_CTRL_RIGHT}},
    {"Ctrl-Home, Ctrl-End", "\x1b[1;5H\x1b[1;5F", {KEY_CTRL_HOME, KEY_CTRL_END}},
    {"Ctrl-End (vt), Ctrl-Left (rxvt)", "\x1b[4;5~\x1bOd", {KEY_CTRL_END, KEY_CTRL_LEFT}},
    {"Shift-Up is Up", "\x1b[1;2A", {KEY_UP}},
    {"Shift-arrows (rxvt)", "\x1b[a\x1b[b\x1b[c\x1b[d", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
    {"Shift-Home, Shift-Del (rxvt) and the next key", "\x1b[7$\x1b[3$q", {KEY_HOME, KEY_DEL, 0x1071}},
    {"Ctrl-Shift-End (rxvt)", "\x1b[8@", {KEY_CTRL_END}},
    {"Shift-Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
    // Function keys in xterm, vt and Linux console forms.
    {"F1-F4 (xterm)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keyF(1), keyF(2), keyF(3), keyF(4)}},
    {"F1-F4 (vt)", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {keyF(1), keyF(2), keyF(3), keyF(4)}},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {keyF(5), keyF(6), keyF(7), keyF(8), keyF(9), keyF(10)}},
    {"F1-F5 (Linux console)", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {keyF(1), keyF(2), keyF(3), keyF(4), keyF(5)}},
    {"Shift-F1, Alt-F10", "\x1b[1;2P\x1b[21;3~", {keyShiftF(1), keyAltF(10)}},
    // Keys told apart by the extended forms: CSI u (tmux, kitty) and
    // xterm's modifyOtherKeys.
    {"Ctrl-Backspace, CSI u", "\x1b[127;5u", {KEY_CTRL_BACKSPACE}},
    {"Ctrl-Backspace, modifyOtherKeys", "\x1b[27;5;127~\x1b[27;5;8~",
     {KEY_CTRL_BACKSPACE, KEY_CTRL_BACKSPACE}},
    {"Ctrl-T, Ctrl-H, Ctrl-M extended", "\x1b[116;5u\x1b[27;5;104~\x1b[109;5u",
     {KEY_CTRL_T, KEY_CTRL_H, 0x320D}},
    {"Esc, Enter, Tab, Backspace (kitty)", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u",
     {KEY_ESC, KEY_ENTER, KEY_TAB, KEY_BACKSPACE}},
    {"Alt-M, Alt-5 extended", "\x1b[109;3u\x1b[27;3;53~", {KEY_ALT_M, 0x7C00}},
    {"Shift-x extended", "\x1b[120;2u", {KEY_UPPER_X}},
    {"keypad digits and signs (kitty), Num Lock on", "\x1b[57399u\x1b[57408;129u\x1b[57409u\x1b[57413u",
     {0x0B30, 0x0A39, 0x342E, 0x0D2B}},
    {"keypad Enter, arrows, Home, Del (kitty)", "\x1b[57414u\x1b[57417u\x1b[57419;5u\x1b[57423u\x1b[57426u",
     {KEY_ENTER, KEY_LEFT, KEY_CTRL_UP, KEY_HOME, KEY_DEL}},
    {"kitty key release ignored", "\x1b[97;1:3u", {}},
    {"Super-a has no key", "\x1b[97;9u", {}},
};

INSTANTIATE_TEST_SUITE_P(Terminals, DecodesKeys, testing::ValuesIn(KEY_CASES));

TEST(InputDecoder, SwallowsUnknownSequencesWhole) {
    const char* junk[] = {
        "\x1b[?1;2c",      // a device attributes reply
        "\x1b[12;40R",     // a cursor position report
        "\x1b[99~",        // an unknown vt key
        "\x1b[I",          // focus in
        "\x1b[1;2;3;4;5;6x",
        "\x1b[?u",         // kitty flags reply
        "\x1bOx",          // unknown keypad key
        "\x1b\x01",        // Alt-Ctrl-A
    };
    for (const char* j : junk)
        EXPECT_EQ(decode(std::string(j) + "q"), std::vector<uint16_t>{0x1071}) << j + 1;
}

// Terminal replies in string form (DCS, OSC, APC, PM, SOS) are dropped up
// to their terminator wherever the reads break them; nothing in them is a
// key, and what follows is typed.
TEST(InputDecoder, SwallowsStringSequencesToTheirTerminator) {
    const struct {
        const char* what;
        std::string bytes;
    } replies[] = {
        {"DCS, a terminfo reply", "\x1bP1+r6b6d6f7573=1b5b4d\x1b\\"},
        {"OSC ended by BEL, a colour reply", "\x1b]11;rgb:0000/0000/0000\x07"},
        {"OSC ended by ESC \\", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
        {"APC, a kitty graphics reply", "\x1b_Gi=1;OK\x1b\\"},
        {"PM", "\x1b^private 12 ab\x1b\\"},
        {"SOS", "\x1bXstart of string\x1b\\"},
        {"an empty DCS", "\x1bP\x1b\\"},
        {"BEL does not end a DCS", "\x1bPab\x07" "cd\x1b\\"},
        {"a string longer than any sequence", "\x1b]52;c;" + std::string(100000, 'A') + "\x07"},
    };
    for (const auto& r : replies) {
        const std::string bytes = r.bytes + "x\x1b[B";
        const std::vector<uint16_t> keys = {KEY_LOWER_X, KEY_DOWN};
        EXPECT_EQ(decode(bytes), keys) << r.what;
        if (bytes.size() > 200) continue;
        for (size_t split = 0; split <= bytes.size(); ++split) {
            InputDecoder decoder;
            std::vector<InputEvent> events;
            decoder.feed(bytes.substr(0, split), &events);
            decoder.feed(bytes.substr(split), &events);
            EXPECT_EQ(keysOf(events), keys) << r.what << ", split at " << split;
            EXPECT_FALSE(decoder.holding()) << r.what << ", split at " << split;
        }
    }
}

// The same two bytes as a string's start are the Alt key when nothing
// follows within the wait, or when another sequence follows at once; a
// string cut off by a pause is dropped and the typing after it is keys.
TEST(InputDecoder, AStringIntroducerAloneIsItsAltKey) {
    EXPECT_EQ(decode("\x1bP"), std::vector<uint16_t>{KEY_ALT_P});
    EXPECT_EQ(decode("\x1b]\x1bP\x1b[A"), (std::vector<uint16_t>{0x1B00, KEY_ALT_P, KEY_UP}));
    EXPECT_EQ(decode("\x1bPabc\x1bq"), std::vector<uint16_t>{KEY_ALT_Q})
        << "an ESC that is no terminator ends the string and is decoded anew";

    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b]11;rgb:00", &events);
    EXPECT_TRUE(decoder.holding());
    decoder.timeOut(&events);
    decoder.feed("ab", &events);
    EXPECT_EQ(keysOf(events), (std::vector<uint16_t>{0x1E61, 0x3062}));
}

// The characters between the start and the end of a bracketed paste are
// keys marked as pasted; its control characters, line ends and sequences
// (Ctrl-Z, Ctrl-C, Enter, an arrow, Alt-Q) are no keys at all, nor are
// the marks themselves.
TEST(InputDecoder, APasteGivesItsCharactersOnly) {
    const std::string bytes = "a\x1b[200~b\x1a\x03\r\n\t\x1b[A\x1bqé \x1b[201~c";
    const std::vector<std::pair<uint16_t, bool>> want = {
        {0x1E61, false}, {0x3062, true}, {0x0082, true}, {KEY_SPACE, true}, {0x2E63, false}};
    for (size_t split = 0; split <= bytes.size(); ++split) {
        InputDecoder decoder;
        std::vector<InputEvent> events;
        decoder.feed(bytes.substr(0, split), &events);
        if (split == 12) {
            EXPECT_TRUE(decoder.pasting());
        }
        decoder.feed(bytes.substr(split), &events);
        std::vector<std::pair<uint16_t, bool>> got;
        for (const InputEvent& e : events) got.emplace_back(e.key, e.pasted);
        EXPECT_EQ(got, want) << "split at " << split;
        EXPECT_FALSE(decoder.pasting());
    }
}

// Pasted junk that ends in the start of a sequence whose bytes may be
// anything (the older mouse report, the console's function keys) or in a
// lone ESC never takes in the paste's end: the paste ends there, nothing of
// the end mark is typed, and the keys after it are keys again.
TEST(InputDecoder, APasteEndsWhateverItsLastBytesBegin) {
    for (const std::string junk : {"\x1b[M", "\x1b[Mx", "\x1b[Mxy", "\x1b[[", "\x1b", "\x1b[1;", "\x1bO"}) {
        const std::string bytes = "\x1b[200~a" + junk + "\x1b[201~\x1bq";
        for (size_t split = 0; split <= bytes.size(); ++split) {
            InputDecoder decoder;
            std::vector<InputEvent> events;
            decoder.feed(bytes.substr(0, split), &events);
            decoder.feed(bytes.substr(split), &events);
            decoder.timeOut(&events);
            EXPECT_EQ(keysOf(events), (std::vector<uint16_t>{0x1E61, KEY_ALT_Q}))
                << testing::PrintToString(junk) << " split at " << split;
            EXPECT_FALSE(decoder.pasting()) << testing::PrintToString(junk) << " split at " << split;
        }
    }
}

TEST(InputDecoder, WaitsForTheRestOfASequenceAcrossReads) {
    const std::string sequences = "\x1b[1;5D" "\x1bOP" "\x1b[21~" "\x1b[127;5u" "é" "\x1b[<0;3;4M";
    for (size_t split = 0; split <= sequences.size(); ++split) {
        InputDecoder decoder;
        std::vector<InputEvent> events;
        decoder.feed(sequences.substr(0, split), &events);
        decoder.feed(sequences.substr(split), &events);
        EXPECT_EQ(keysOf(events),
                  (std::vector<uint16_t>{KEY_CTRL_LEFT, keyF(1), keyF(10), KEY_CTRL_BACKSPACE, 0x82}))
            << "split at " << split;
        EXPECT_EQ(events.size(), 6u);
        EXPECT_FALSE(decoder.holding());
    }
}

// A sequence longer than any key is dropped up to and including its final
// byte, wherever the reads break it; what follows is typed.
TEST(InputDecoder, DropsAnOverLongSequenceWholeWhateverTheSplit) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"CSI with too many parameters", "\x1b[" + std::string(70, '1') + "A"},
        {"CSI with parameters and intermediates", "\x1b[" + std::string(40, ';') + std::string(30, ' ') + "q"},
        {"ESC O with seven digits", "\x1bO1234567A"},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes + "x\x1b[B";
        for (size_t split = 0; split <= bytes.size(); ++split) {
            InputDecoder decoder;
            std::vector<InputEvent> events;
            decoder.feed(bytes.substr(0, split), &events);
            decoder.feed(bytes.substr(split), &events);
            EXPECT_EQ(keysOf(events), (std::vector<uint16_t>{KEY_LOWER_X, KEY_DOWN}))
                << c.what << ", split at " << split;
            EXPECT_FALSE(decoder.holding());
        }
    }
}

TEST(InputDecoder, APauseEndsTheDroppingOfAnOverLongSequence) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b[" + std::string(80, '2'), &events);
    EXPECT_TRUE(decoder.holding()) << "the rest of it is still to come";
    decoder.timeOut(&events);
    decoder.feed("12", &events);
    EXPECT_EQ(keysOf(events), (std::vector<uint16_t>{0x0231, 0x0332}));
}

TEST(InputDecoder, LoneEscIsHeldUntilTheWaitEnds) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.feed("\x1b", &events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.holding());
    decoder.timeOut(&events);
    EXPECT_EQ(keysOf(events), std::vector<uint16_t>{KEY_ESC});
    // An unfinished longer sequence is dropped, not typed.
    events.clear();
    decoder.feed("\x1b[1;5", &events);
    decoder.timeOut(&events);
    EXPECT_TRUE(events.empty());
}

// Bytes as they arrive, each piece at its time; an empty piece only lets the
// clock move on to that time.
struct Arrival {
    int64_t at_ms;
    std::string bytes;
};

std::vector<uint16_t> decodeArrivals(const std::vector<Arrival>& arrivals) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    for (const Arrival& a : arrivals) {
        if (!a.bytes.empty()) decoder.feed(a.bytes, &events, a.at_ms);
        decoder.tick(a.at_ms, &events);
    }
    return keysOf(events);
}

TEST(InputDecoder, TheRestOfASequenceIsAwaitedFromItsLatestPiece) {
    constexpr int64_t WAIT = InputDecoder::SEQUENCE_WAIT_MS;
    std::vector<uint16_t> esc_then_bracket_a = {KEY_ESC};
    for (uint16_t key : decode("[A")) esc_then_bracket_a.push_back(key);
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"a lone ESC is held while the wait lasts", {{0, "\x1b"}, {WAIT - 1, ""}}, {}},
        {"and is Esc once it is over", {{0, "\x1b"}, {WAIT, ""}}, {KEY_ESC}},
        {"the rest within the wait completes the key", {{0, "\x1b"}, {WAIT - 1, "[A"}}, {KEY_UP}},
        {"each piece starts the wait again",
         {{0, "\x1b["}, {WAIT - 5, "1;5"}, {2 * WAIT - 6, ""}, {2 * WAIT - 6, "D"}},
         {KEY_CTRL_LEFT}},
        {"a piece after the wait is a key of its own",
         {{100, "\x1b"}, {100 + WAIT, ""}, {100 + WAIT + 1, "[A"}},
         esc_then_bracket_a},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeArrivals(c.arrivals), c.keys) << c.what;

    InputDecoder decoder;
    std::vector<InputEvent> events;
    EXPECT_EQ(decoder.giveUpAt(), InputDecoder::NEVER);
    decoder.feed("\x1b[", &events, 1000);
    EXPECT_EQ(decoder.giveUpAt(), 1000 + WAIT);
}

struct MouseCase {
    const char* what;
    std::string bytes;
    MouseReport::Action action;
    uint16_t button;
    int row, col;
};

TEST(InputDecoder, DecodesMouseReports) {
    const MouseCase cases[] = {
        {"SGR left press", "\x1b[<0;11;6M", MouseReport::PRESS, 1, 5, 10},
        {"SGR left release", "\x1b[<0;11;6m", MouseReport::RELEASE, 1, 5, 10},
        {"SGR right press", "\x1b[<2;1;1M", MouseReport::PRESS, 2, 0, 0},
        {"SGR middle press", "\x1b[<1;80;25M", MouseReport::PRESS, 4, 24, 79},
        {"SGR drag with left", "\x1b[<32;12;6M", MouseReport::MOTION, 0, 5, 11},
        {"SGR press with Ctrl", "\x1b[<16;3;3M", MouseReport::PRESS, 1, 2, 2},
        {"X10 left press", std::string("\x1b[M") + char(32) + char(33 + 10) + char(33 + 5),
         MouseReport::PRESS, 1, 5, 10},
        {"X10 release", std::string("\x1b[M") + char(35) + char(33) + char(33),
         MouseReport::RELEASE, 0, 0, 0},
    };
    for (const MouseCase& c : cases) {
        InputDecoder decoder;
        std::vector<InputEvent> events;
        decoder.feed(c.bytes, &events);
        ASSERT_EQ(events.size(), 1u) << c.what;
        ASSERT_EQ(events[0].kind, InputEvent::MOUSE) << c.what;
        const MouseReport& m = events[0].mouse;
        EXPECT_EQ(m.action, c.action) << c.what;
        EXPECT_EQ(m.button, c.button) << c.what;
        EXPECT_EQ(m.row, c.row) << c.what;
        EXPECT_EQ(m.col, c.col) << c.what;
    }
}

// The wheel pages: away from the user is PgUp, towards is PgDn, in both
// encodings; with a modifier held, or sideways, it is nothing.
TEST(InputDecoder, TheWheelIsPgUpAndPgDn) {
    std::string x10_down = std::string("\x1b[M") + char(32 + 65) + char(33) + char(33);
    std::string ignored = "\x1b[<80;5;5M\x1b[<66;5;5M\x1b[<67;5;5M";
    EXPECT_EQ(decode("\x1b[<64;5;5M\x1b[<65;5;5M" + x10_down + ignored + "q"),
              (std::vector<uint16_t>{KEY_PGUP, KEY_PGDN, KEY_PGDN, 0x1071}));
}

// A lone 08h is Ctrl-H, unless the terminal is known to send it only for
// Ctrl-Backspace (xterm with its extended keys on).
TEST(InputDecoder, ControlHByTheTerminalsForm) {
    for (ControlH form : {ControlH::CTRL_H, ControlH::CTRL_BACKSPACE}) {
        InputDecoder decoder(form);
        std::vector<InputEvent> events;
        decoder.feed("\x08\x7f\x1b[27;5;104~\x1b[127;5u", &events);
        uint16_t lone = form == ControlH::CTRL_H ? KEY_CTRL_H : KEY_CTRL_BACKSPACE;
        EXPECT_EQ(keysOf(events),
                  (std::vector<uint16_t>{lone, KEY_BACKSPACE, KEY_CTRL_H, KEY_CTRL_BACKSPACE}));
    }
}

// The Linux console sends a cursor key alike with and without Ctrl; the
// modifier state read as it arrives makes it the key the user pressed.
TEST(HeldModifiers, MakeTheConsolesKeysTheModifiedOnes) {
    const HeldModifiers CTRL{false, true, false}, SHIFT{true, false, false}, ALT{false, false, true},
        NONE{};
    const struct {
        uint16_t key;
        HeldModifiers held;
        uint16_t expected;
    } cases[] = {
        {KEY_HOME, CTRL, KEY_CTRL_HOME},  {KEY_END, CTRL, KEY_CTRL_END},
        {KEY_LEFT, CTRL, KEY_CTRL_LEFT},  {KEY_PGDN, CTRL, KEY_CTRL_PGDN},
        {KEY_UP, SHIFT, KEY_UP},          {KEY_TAB, SHIFT, KEY_SHIFT_TAB},
        {keyF(2), CTRL, keyCtrlF(2)},     {keyF(5), SHIFT, keyShiftF(5)},
        {KEY_DEL, ALT, KEY_ALT_DEL},      {KEY_ENTER, CTRL, KEY_CTRL_ENTER},
        {KEY_HOME, NONE, KEY_HOME},       {KEY_HOME, {false, true, true}, KEY_HOME},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(changedByHeldModifiers(c.key)) << std::hex << c.key;
        EXPECT_EQ(withHeldModifiers(c.key, c.held), c.expected) << std::hex << c.key;
    }
    // Characters come as the console sends them: Ctrl and Alt are in them.
    for (uint16_t key : {KEY_LOWER_X, KEY_CTRL_H, KEY_BACKSPACE, KEY_ESC, KEY_ALT_X})
        EXPECT_FALSE(changedByHeldModifiers(key)) << std::hex << key;
}

}  // namespace
