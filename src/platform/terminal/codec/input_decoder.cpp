#include "platform/terminal/codec/input_decoder.h"

#include <cctype>

#include "platform/terminal/codec/cp437.h"
#include "platform/us_keyboard.h"
#include "platform/key_codes.h"

namespace {

constexpr char ESC = 0x1B;
constexpr char DEL = 0x7F;
constexpr char BS = 0x08;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char TAB = 0x09;
constexpr char BEL = 0x07;
// The string sequences (DCS, OSC, APC, PM, SOS): ESC and one of these, then
// any text up to the string terminator ESC \ (an OSC ends at BEL too).
// Terminals send them as replies, never for a key.
constexpr char STRING_INTRODUCERS[] = "P]_^X";
constexpr char OSC_INTRODUCER = ']';
constexpr char STRING_TERMINATOR_END = '\\';
// Longer escape sequences are not keys: they are dropped up to and including
// their final byte (see Parsed::overlong).
constexpr size_t MAX_SEQUENCE_BYTES = 64;
// ESC O takes a modifier of a digit or two before its final letter.
constexpr size_t MAX_SS3_DIGITS = 6;

// Character codes in the CSI u and modifyOtherKeys forms.
constexpr int CODE_TAB = 9;
constexpr int CODE_BS = 8;
constexpr int CODE_ENTER = 13;
constexpr int CODE_ESC = 27;
constexpr int CODE_SPACE = 32;
constexpr int CODE_DEL = 127;
// modifyOtherKeys reports a key as CSI 27 ; modifiers ; code ~.
constexpr int MODIFY_OTHER_KEYS = 27;
constexpr int PASTE_START = 200;
constexpr int PASTE_END = 201;
// Kitty reports a key release with event type 3.
constexpr int EVENT_RELEASE = 3;
// rxvt ends a Shift-modified key with $ (ESC [ 7 $), a byte that in other
// sequences comes before the final one.
constexpr char RXVT_SHIFT_END = '$';

// ---- Modifiers ----

struct Mods {
    bool shift = false, alt = false, ctrl = false;
    bool other = false;  // Super, Hyper or Meta: no BIOS key has them
};

// The modifier parameter of xterm-style sequences: 1 + a bit mask.
Mods modsFrom(int param) {
    constexpr int SHIFT = 1, ALT = 2, CTRL = 4, OTHERS = 8 | 16 | 32;
    int bits = param > 1 ? param - 1 : 0;
    return {(bits & SHIFT) != 0, (bits & ALT) != 0, (bits & CTRL) != 0, (bits & OTHERS) != 0};
}

// ---- Named keys ----

enum Named {
    UP, DOWN, RIGHT, LEFT, HOME, END, INS, DEL_KEY, PGUP, PGDN,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BACKTAB, KEYPAD_ENTER, NAMED_COUNT
};

struct NamedCodes {
    uint16_t plain, shift, ctrl, alt;
};

// The BIOS codes of each named key alone and with Shift, Ctrl or Alt.
constexpr NamedCodes NAMED_CODES[NAMED_COUNT] = {
    {KEY_UP, KEY_UP, KEY_CTRL_UP, KEY_ALT_UP},
    {KEY_DOWN, KEY_DOWN, KEY_CTRL_DOWN, KEY_ALT_DOWN},
    {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_RIGHT, KEY_ALT_RIGHT},
    {KEY_LEFT, KEY_LEFT, KEY_CTRL_LEFT, KEY_ALT_LEFT},
    {KEY_HOME, KEY_HOME, KEY_CTRL_HOME, KEY_ALT_HOME},
    {KEY_END, KEY_END, KEY_CTRL_END, KEY_ALT_END},
    {KEY_INS, KEY_INS, KEY_CTRL_INS, KEY_ALT_INS},
    {KEY_DEL, KEY_DEL, KEY_CTRL_DEL, KEY_ALT_DEL},
    {KEY_PGUP, KEY_PGUP, KEY_CTRL_PGUP, KEY_ALT_PGUP},
    {KEY_PGDN, KEY_PGDN, KEY_CTRL_PGDN, KEY_ALT_PGDN},
    {keyF(1), keyShiftF(1), keyCtrlF(1), keyAltF(1)},
    {keyF(2), keyShiftF(2), keyCtrlF(2), keyAltF(2)},
    {keyF(3), keyShiftF(3), keyCtrlF(3), keyAltF(3)},
    {keyF(4), keyShiftF(4), keyCtrlF(4), keyAltF(4)},
    {keyF(5), keyShiftF(5), keyCtrlF(5), keyAltF(5)},
    {keyF(6), keyShiftF(6), keyCtrlF(6), keyAltF(6)},
    {keyF(7), keyShiftF(7), keyCtrlF(7), keyAltF(7)},
    {keyF(8), keyShiftF(8), keyCtrlF(8), keyAltF(8)},
    {keyF(9), keyShiftF(9), keyCtrlF(9), keyAltF(9)},
    {keyF(10), keyShiftF(10), keyCtrlF(10), keyAltF(10)},
    {KEY_F11, KEY_SHIFT_F11, KEY_CTRL_F11, KEY_ALT_F11},
    {KEY_F12, KEY_SHIFT_F12, KEY_CTRL_F12, KEY_ALT_F12},
    {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB},
    {KEY_ENTER, KEY_ENTER, KEY_CTRL_ENTER, KEY_ALT_ENTER},
};

uint16_t namedKey(Named key, Mods mods) {
    if (mods.other) return 0;
    const NamedCodes& codes = NAMED_CODES[key];
    if (mods.ctrl) return mods.alt ? 0 : codes.ctrl;
    if (mods.alt) return codes.alt;
    return mods.shift ? codes.shift : codes.plain;
}

struct FinalKey {
    char final;
    Named key;
    bool ctrl;  // the form implies Ctrl (rxvt)
};

// CSI [1;mods] final: cursor keys, Home and End, F1-F4 (xterm), Shift-Tab,
// and rxvt's Shift-arrows (a-d; Shift leaves an arrow as it is).
constexpr FinalKey CSI_FINALS[] = {
    {'A', UP, false},    {'B', DOWN, false}, {'C', RIGHT, false}, {'D', LEFT, false},
    {'H', HOME, false},  {'F', END, false},  {'P', F1, false},    {'Q', F2, false},
    {'R', F3, false},    {'S', F4, false},   {'Z', BACKTAB, false},
    {'a', UP, false},    {'b', DOWN, false}, {'c', RIGHT, false}, {'d', LEFT, false},
};

// SS3 final: the same keys in application cursor mode, F1-F4 of vt100
// terminals, the keypad's Enter, and rxvt's Ctrl-arrows.
constexpr FinalKey SS3_FINALS[] = {
    {'A', UP, false},   {'B', DOWN, false},  {'C', RIGHT, false}, {'D', LEFT, false},
    {'H', HOME, false}, {'F', END, false},   {'P', F1, false},    {'Q', F2, false},
    {'R', F3, false},   {'S', F4, false},    {'M', KEYPAD_ENTER, false},
    {'a', UP, true},    {'b', DOWN, true},   {'c', RIGHT, true},  {'d', LEFT, true},
};

struct TildeKey {
    int number;
    Named key;
};

// CSI number [;mods] ~ (and rxvt's ^ for Ctrl, $ for Shift, @ for both).
constexpr TildeKey TILDE_KEYS[] = {
    {1, HOME}, {2, INS},  {3, DEL_KEY}, {4, END},  {5, PGUP}, {6, PGDN}, {7, HOME}, {8, END},
    {11, F1},  {12, F2},  {13, F3},     {14, F4},  {15, F5},  {17, F6},  {18, F7},  {19, F8},
    {20, F9},  {21, F10}, {23, F11},    {24, F12},
};

template <size_t N>
uint16_t finalKey(const FinalKey (&table)[N], char final, Mods mods) {
    for (const FinalKey& entry : table) {
        if (entry.final != final) continue;
        if (entry.ctrl) mods.ctrl = true;
        return namedKey(entry.key, mods);
    }
    return 0;
}

uint16_t tildeKey(int number, Mods mods) {
    for (const TildeKey& entry : TILDE_KEYS)
        if (entry.number == number) return namedKey(entry.key, mods);
    return 0;
}

// ---- Characters ----

// A character byte as typed, without modifiers.
uint16_t plainByte(uint8_t c, ControlH control_h) {
    switch (c) {
    case 0x00: return KEY_CTRL_2;
    case BS: return control_h == ControlH::CTRL_BACKSPACE ? KEY_CTRL_BACKSPACE : KEY_CTRL_H;
    // Ctrl-J, or the keypad's Enter as tmux sends it: the line editor and the
    // dialogs end on Enter, and nothing takes Ctrl-J, so it is Enter.
    case LF: return KEY_ENTER;
    case DEL: return KEY_BACKSPACE;
    case 0x1C: return KEY_CTRL_BACKSLASH;
    case 0x1D: return KEY_CTRL_RIGHT_BRACKET;
    case 0x1E: return KEY_CTRL_6;
    case 0x1F: return KEY_CTRL_MINUS;
    default: return keyForChar(c);
    }
}

// A character outside ASCII: its cell code, if the character set has it.
uint16_t unicodeKey(char32_t ch) {
    int code = cp437FromUnicode(ch);
    return code > 0 ? static_cast<uint16_t>(code) : 0;
}

uint16_t altChar(uint8_t c) {
    if (c == ' ') return KEY_SPACE;
    if (c == '-') return KEY_ALT_MINUS;
    if (c == '=') return KEY_ALT_EQUALS;
    if (uint16_t k = altKeyFor(c)) return k;
    return keyForChar(c) & 0xFF00;  // Alt with punctuation: the scan code alone
}

uint16_t ctrlChar(uint8_t c) {
    if (std::isalpha(c)) {  // the letter's key with its control character
        auto letter = static_cast<uint8_t>(std::tolower(c));
        return static_cast<uint16_t>((keyForChar(letter) & 0xFF00) | (letter & 0x1F));
    }
    switch (c) {
    case '@': case '2': case ' ': return KEY_CTRL_2;
    case '[': return KEY_CTRL_LEFT_BRACKET;
    case '\\': return KEY_CTRL_BACKSLASH;
    case ']': return KEY_CTRL_RIGHT_BRACKET;
    case '^': case '6': return KEY_CTRL_6;
    case '_': case '-': return KEY_CTRL_MINUS;
    default: return 0;
    }
}

uint16_t modifiedChar(int code, Mods mods);

// Kitty's protocol reports each keypad key by a code of its own, from KP_0
// up: the digits and signs, Enter, then the keys of the cursor block. They
// are the same keys as those of the main keyboard, as other terminals send
// them.
constexpr int KITTY_KEYPAD_FIRST = 57399;
constexpr char KEYPAD_CHARS[] = "0123456789./*-+\r=,";
constexpr int KEYPAD_CHAR_COUNT = sizeof KEYPAD_CHARS - 1;
constexpr Named KEYPAD_NAMED[] = {LEFT, RIGHT, UP, DOWN, PGUP, PGDN, HOME, END, INS, DEL_KEY};
constexpr int KEYPAD_NAMED_COUNT = sizeof KEYPAD_NAMED / sizeof KEYPAD_NAMED[0];

bool isKittyKeypad(int code) {
    return code >= KITTY_KEYPAD_FIRST &&
           code < KITTY_KEYPAD_FIRST + KEYPAD_CHAR_COUNT + KEYPAD_NAMED_COUNT;
}

uint16_t kittyKeypadKey(int code, Mods mods) {
    int index = code - KITTY_KEYPAD_FIRST;
    if (index < KEYPAD_CHAR_COUNT) return modifiedChar(KEYPAD_CHARS[index], mods);
    return namedKey(KEYPAD_NAMED[index - KEYPAD_CHAR_COUNT], mods);
}

// A key reported by its character code and modifiers (CSI u, kitty,
// modifyOtherKeys): the only forms that tell Ctrl-Backspace apart.
uint16_t modifiedChar(int code, Mods mods) {
    if (mods.other || code < 0) return 0;
    if (isKittyKeypad(code)) return kittyKeypadKey(code, mods);
    switch (code) {
    case CODE_ESC: return mods.alt ? KEY_ALT_ESC : KEY_ESC;
    case CODE_ENTER: return namedKey(KEYPAD_ENTER, mods);
    case CODE_TAB:
        if (mods.ctrl) return KEY_CTRL_TAB;
        if (mods.alt) return KEY_ALT_TAB;
        return mods.shift ? KEY_SHIFT_TAB : KEY_TAB;
    case CODE_BS:
    case CODE_DEL:
        if (mods.ctrl) return KEY_CTRL_BACKSPACE;
        return mods.alt ? KEY_ALT_BACKSPACE : KEY_BACKSPACE;
    case CODE_SPACE: return KEY_SPACE;
    default: break;
    }
    if (code > CODE_SPACE && code < CODE_DEL) {
        auto c = static_cast<uint8_t>(code);
        if (mods.ctrl) return mods.alt ? 0 : ctrlChar(c);
        if (mods.alt) return altChar(c);
        if (mods.shift && std::islower(c)) c = static_cast<uint8_t>(std::toupper(c));
        return keyForChar(c);
    }
    if (code > CODE_DEL && !mods.ctrl && !mods.alt) return unicodeKey(static_cast<char32_t>(code));
    return 0;
}

// ---- Sequence parsing ----

struct Parsed {
    bool complete = false;  // false: the bytes so far begin a longer sequence
    size_t length = 0;      // bytes used
    bool has_event = false;
    InputEvent event;
    // The bytes used begin a sequence longer than any key; the rest of it, up
    // to and including its final byte, is dropped as it comes. The bound is
    // counted from the sequence's start, so where the terminal's reads break
    // makes no difference.
    bool overlong = false;
    // The bytes used introduce a string sequence: what follows, up to its
    // terminator, is dropped as it comes (0 for none).
    char string_kind = 0;
    // The bytes used start or end a paste (CSI 200 ~, CSI 201 ~).
    enum PasteMark { NO_MARK, PASTE_BEGINS, PASTE_ENDS };
    PasteMark paste = NO_MARK;
    // The key is a character (printable ASCII or beyond), as a paste may hold.
    bool character = false;
};

Parsed needMore() { return {}; }
Parsed swallow(size_t length) { return {true, length, false, {}}; }
Parsed overlong(size_t length) { return {true, length, false, {}, true}; }
Parsed stringStart(char kind) {
    Parsed p = swallow(2);
    p.string_kind = kind;
    return p;
}
Parsed pasteMark(size_t length, Parsed::PasteMark mark) {
    Parsed p = swallow(length);
    p.paste = mark;
    return p;
}
Parsed keyOf(size_t length, uint16_t key) {
    Parsed p{true, length, key != 0, {}};
    p.event.key = key;
    return p;
}
Parsed characterOf(size_t length, uint16_t key) {
    Parsed p = keyOf(length, key);
    p.character = true;
    return p;
}
Parsed mouseOf(size_t length, MouseReport report) {
    Parsed p{true, length, true, {}};
    p.event.kind = InputEvent::MOUSE;
    p.event.mouse = report;
    return p;
}

// The numeric fields of a parameter string: ';' between fields, ':' between
// the parts of one field; -1 where a number is missing.
struct Params {
    std::vector<std::vector<int>> fields;

    int get(size_t field, size_t part, int absent) const {
        if (field >= fields.size() || part >= fields[field].size()) return absent;
        int v = fields[field][part];
        return v < 0 ? absent : v;
    }
};

Params parseParams(std::string_view text) {
    Params params;
    params.fields.emplace_back(1, -1);
    constexpr int NUMBER_LIMIT = 1 << 24;
    for (char c : text) {
        std::vector<int>& field = params.fields.back();
        if (c == ';') {
            params.fields.emplace_back(1, -1);
        } else if (c == ':') {
            field.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = field.back();
            v = v < 0 ? c - '0' : v * 10 + (c - '0');
            if (v > NUMBER_LIMIT) v = NUMBER_LIMIT;
        }
    }
    return params;
}

// Mouse button bits of xterm's report: 0 left, 1 middle, 2 right, 3 none.
uint16_t mouseButton(int code) {
    constexpr uint16_t BUTTONS[4] = {1, 4, 2, 0};
    return BUTTONS[code & 3];
}

constexpr int MOUSE_MOTION = 32;
constexpr int MOUSE_WHEEL = 64;
constexpr int MOUSE_EXTRA_BUTTONS = 128;

// The wheel pages as PgUp and PgDn do: away from the user (button 4) is up.
// Buttons 6 and 7 scroll sideways, which pages nothing.
constexpr int WHEEL_BUTTON_BITS = 3;
constexpr int WHEEL_UP = 0;
constexpr int WHEEL_DOWN = 1;
constexpr int WHEEL_MODIFIER_BITS = 4 | 8 | 16;

Parsed wheelKey(size_t length, int code, bool release) {
    int button = code & WHEEL_BUTTON_BITS;
    if (release || (code & (MOUSE_MOTION | WHEEL_MODIFIER_BITS)) || button > WHEEL_DOWN)
        return swallow(length);
    return keyOf(length, button == WHEEL_UP ? KEY_PGUP : KEY_PGDN);
}

// One mouse report: the button code and the 1-based cell.
Parsed mouseReport(size_t length, int code, int x, int y, bool release) {
    if (code >= 0 && (code & (MOUSE_WHEEL | MOUSE_EXTRA_BUTTONS)) == MOUSE_WHEEL)
        return wheelKey(length, code, release);
    if (code < 0 || (code & (MOUSE_WHEEL | MOUSE_EXTRA_BUTTONS)) || x < 1 || y < 1)
        return swallow(length);
    MouseReport report;
    report.col = x - 1;
    report.row = y - 1;
    if (code & MOUSE_MOTION) {
        report.action = MouseReport::MOTION;
    } else {
        report.button = mouseButton(code);
        report.action = release || report.button == 0 ? MouseReport::RELEASE : MouseReport::PRESS;
    }
    return mouseOf(length, report);
}

// ESC [ M and three bytes: button + 32, column + 32, row + 32.
Parsed parseX10Mouse(std::string_view s) {
    constexpr size_t LENGTH = 6;
    constexpr int OFFSET = 32;
    if (s.size() < LENGTH) return needMore();
    auto value = [&](size_t i) { return static_cast<uint8_t>(s[i]) - OFFSET; };
    return mouseReport(LENGTH, value(3), value(4), value(5), false);
}

Parsed dispatchCsi(size_t length, std::string_view params, char final) {
    if (!params.empty() && params[0] == '<') {
        if (final != 'M' && final != 'm') return swallow(length);
        Params p = parseParams(params.substr(1));
        return mouseReport(length, p.get(0, 0, -1), p.get(1, 0, -1), p.get(2, 0, -1), final == 'm');
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return swallow(length);  // replies
    Params p = parseParams(params);
    if (final == '~' || final == '^' || final == RXVT_SHIFT_END || final == '@') {
        int number = p.get(0, 0, -1);
        if (final == '~' && number == MODIFY_OTHER_KEYS && p.fields.size() >= 3)
            return keyOf(length, modifiedChar(p.get(2, 0, -1), modsFrom(p.get(1, 0, 1))));
        if (number == PASTE_START) return pasteMark(length, Parsed::PASTE_BEGINS);
        if (number == PASTE_END) return pasteMark(length, Parsed::PASTE_ENDS);
        Mods mods = modsFrom(p.get(1, 0, 1));
        if (final == '^' || final == '@') mods.ctrl = true;
        if (final == RXVT_SHIFT_END || final == '@') mods.shift = true;
        return keyOf(length, tildeKey(number, mods));
    }
    if (final == 'u') {
        if (p.get(1, 1, 1) == EVENT_RELEASE) return swallow(length);
        return keyOf(length, modifiedChar(p.get(0, 0, -1), modsFrom(p.get(1, 0, 1))));
    }
    return keyOf(length, finalKey(CSI_FINALS, final, modsFrom(p.get(1, 0, 1))));
}

bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }
bool isParam(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// s begins with ESC [.
Parsed parseCsi(std::string_view s) {
    if (s.size() < 3) return needMore();
    if (s[2] == '[') {  // Linux console: ESC [ [ A .. E are F1 .. F5
        if (s.size() < 4) return needMore();
        if (s[3] >= 'A' && s[3] <= 'E') return keyOf(4, namedKey(Named(F1 + (s[3] - 'A')), {}));
        return swallow(4);
    }
    if (s[2] == 'M') return parseX10Mouse(s);
    if (!isParam(s[2]) && !isIntermediate(s[2]) && !isFinal(s[2]))
        return keyOf(2, altChar('['));  // Alt-[ followed by something else
    size_t i = 2;
    while (i < s.size() && isParam(s[i]))
        if (++i >= MAX_SEQUENCE_BYTES) return overlong(i);
    size_t params_end = i;
    std::string_view params = s.substr(2, params_end - 2);
    if (i < s.size() && s[i] == RXVT_SHIFT_END && isNumber(params))
        return dispatchCsi(i + 1, params, RXVT_SHIFT_END);
    while (i < s.size() && isIntermediate(s[i]))
        if (++i >= MAX_SEQUENCE_BYTES) return overlong(i);
    if (i >= s.size()) return needMore();
    if (!isFinal(s[i])) return swallow(i);  // broken off: drop it, decode what follows
    if (i != params_end) return swallow(i + 1);
    return dispatchCsi(i + 1, params, s[i]);
}

// s begins with ESC O.
Parsed parseSs3(std::string_view s) {
    constexpr size_t DIGITS_START = 2;
    size_t i = DIGITS_START;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')  // old xterm: ESC O 5 A
        if (++i - DIGITS_START > MAX_SS3_DIGITS) return overlong(i);
    if (i >= s.size()) return needMore();
    if (!isFinal(s[i])) return i == 2 ? keyOf(2, altChar('O')) : swallow(i);
    int mods = i > 2 ? parseParams(s.substr(2, i - 2)).get(0, 0, 1) : 1;
    return keyOf(i + 1, finalKey(SS3_FINALS, s[i], modsFrom(mods)));
}

bool isStringIntroducer(uint8_t c) {
    return c != 0 && std::string_view(STRING_INTRODUCERS).find(static_cast<char>(c)) !=
                         std::string_view::npos;
}

// s begins with ESC and a string introducer. Alone (the wait for more runs
// out) or followed straight by another sequence, it is the Alt key that
// sends the same two bytes (Alt-Shift-P, Alt-]); followed by the terminator,
// an empty string.
Parsed parseStringStart(std::string_view s) {
    if (s.size() < 3) return needMore();
    if (s[2] != ESC) return stringStart(s[1]);
    if (s.size() < 4) return needMore();
    if (s[3] == STRING_TERMINATOR_END) return swallow(4);
    return keyOf(2, altChar(static_cast<uint8_t>(s[1])));
}

// s begins with ESC and holds at least one more byte.
Parsed parseEscape(std::string_view s) {
    auto next = static_cast<uint8_t>(s[1]);
    if (isStringIntroducer(next)) return parseStringStart(s);
    switch (next) {
    case '[': return parseCsi(s);
    case 'O': return parseSs3(s);
    case ESC: return keyOf(1, KEY_ESC);  // Esc, and the next ESC starts anew
    case DEL:
    case BS: return keyOf(2, KEY_ALT_BACKSPACE);
    case CR: return keyOf(2, KEY_ALT_ENTER);
    case TAB: return keyOf(2, KEY_ALT_TAB);
    default: break;
    }
    if (next >= 0x20 && next < 0x7F) return keyOf(2, altChar(next));
    if (next >= 0x80) return swallow(1);  // Alt with a non-ASCII character: the character
    return swallow(2);                    // Alt with a control character
}

// A UTF-8 character: its length from the lead byte, then its value.
Parsed parseUtf8(std::string_view s) {
    auto lead = static_cast<uint8_t>(s[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return swallow(1);
    char32_t ch = lead & (0x3F >> (length - 1));
    for (size_t i = 1; i < length; ++i) {
        if (i >= s.size()) return needMore();
        auto b = static_cast<uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return swallow(i);
        ch = (ch << 6) | (b & 0x3F);
    }
    return characterOf(length, unicodeKey(ch));
}

// One byte of an eight-bit character set: its character's cell code.
Parsed eightBitChar(uint8_t byte, const EightBitCodes& codes) { return characterOf(1, codes[byte]); }

Parsed parseOne(std::string_view s, ControlH control_h, const std::optional<EightBitCodes>& eight_bit) {
    auto first = static_cast<uint8_t>(s[0]);
    if (first == ESC) return s.size() < 2 ? needMore() : parseEscape(s);
    if (first >= 0x80) return eight_bit ? eightBitChar(first, *eight_bit) : parseUtf8(s);
    if (first >= ' ' && first < DEL) return characterOf(1, plainByte(first, control_h));
    return keyOf(1, plainByte(first, control_h));
}

// Inside a paste no sequence runs on across an ESC: the older mouse report
// and the console's function keys take the next bytes whatever they are,
// and would take in the ESC that begins the paste's end, which would leave
// every key after it taken for pasted text. A sequence cut short by an ESC
// is dropped, and the ESC decoded anew.
Parsed parsePasted(std::string_view s, ControlH control_h, const std::optional<EightBitCodes>& eight_bit) {
    const size_t next_esc = s.find(ESC, 1);
    if (next_esc == std::string_view::npos) return parseOne(s, control_h, eight_bit);
    Parsed p = parseOne(s.substr(0, next_esc), control_h, eight_bit);
    return p.complete ? p : swallow(next_esc);
}

}  // namespace

bool changedByHeldModifiers(uint16_t key) {
    if (key == KEY_TAB) return true;
    for (const NamedCodes& codes : NAMED_CODES)
        if (codes.plain == key && key != KEY_SHIFT_TAB) return true;
    return false;
}

uint16_t withHeldModifiers(uint16_t key, HeldModifiers held) {
    const Mods mods{held.shift, held.alt, held.ctrl, false};
    if (key == KEY_TAB) return modifiedChar(CODE_TAB, mods);
    for (int named = 0; named < NAMED_COUNT; ++named)
        if (NAMED_CODES[named].plain == key && key != KEY_SHIFT_TAB) {
            const uint16_t modified = namedKey(Named(named), mods);
            return modified != 0 ? modified : key;
        }
    return key;
}

void InputDecoder::feed(std::string_view bytes, std::vector<InputEvent>* out, int64_t now_ms) {
    held_.append(bytes);
    held_at_ = now_ms;
    decodeHeld(out);
}

void InputDecoder::tick(int64_t now_ms, std::vector<InputEvent>* out) {
    if (now_ms >= giveUpAt()) timeOut(out);
}

void InputDecoder::decodeHeld(std::vector<InputEvent>* out) {
    size_t used = 0;
    while (used < held_.size()) {
        if (dropping_) {
            used += dropRest(std::string_view(held_).substr(used));
            continue;
        }
        if (string_kind_ != 0) {
            size_t dropped = dropString(std::string_view(held_).substr(used));
            if (dropped == 0 && string_kind_ != 0) break;  // an ESC that may begin its end
            used += dropped;
            continue;
        }
        const std::string_view rest = std::string_view(held_).substr(used);
        Parsed p = pasting_ ? parsePasted(rest, control_h_, eight_bit_)
                            : parseOne(rest, control_h_, eight_bit_);
        if (!p.complete) break;
        // A paste is text: its characters are keys, marked as pasted; its
        // line ends, tabs, control characters and sequences are dropped,
        // so that nothing pasted can act as a command key.
        if (p.has_event && (!pasting_ || p.character)) {
            p.event.pasted = pasting_;
            out->push_back(p.event);
        }
        used += p.length;
        dropping_ = p.overlong;
        string_kind_ = p.string_kind;
        if (p.paste != Parsed::NO_MARK) pasting_ = p.paste == Parsed::PASTE_BEGINS;
    }
    held_.erase(0, used);
}

// The text of a string sequence, up to and including its terminator; the
// count of bytes dropped. Nothing of it is kept, so a string of any length
// takes no memory. An ESC that is not the terminator's ends the string
// unread and is decoded anew, as terminals do; one at the end of the bytes
// is held until the next byte tells which it is.
size_t InputDecoder::dropString(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == BEL && string_kind_ == OSC_INTRODUCER) {
            string_kind_ = 0;
            return i + 1;
        }
        if (bytes[i] != ESC) continue;
        if (i + 1 >= bytes.size()) return i;
        string_kind_ = 0;
        return bytes[i + 1] == STRING_TERMINATOR_END ? i + 2 : i;
    }
    return bytes.size();
}

// The rest of an over-long sequence: parameter and intermediate bytes, then
// its final byte. Anything else ends it unread, as it ends a sequence broken
// off, and is decoded anew.
size_t InputDecoder::dropRest(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && (isParam(bytes[i]) || isIntermediate(bytes[i]))) ++i;
    if (i < bytes.size()) {
        dropping_ = false;
        if (isFinal(bytes[i])) ++i;
    }
    return i;
}

void InputDecoder::timeOut(std::vector<InputEvent>* out) {
    // A pause: what comes next is typed anew. An ESC held inside a string
    // belonged to it.
    const bool in_string = string_kind_ != 0;
    dropping_ = false;
    string_kind_ = 0;
    if (held_.empty()) return;
    if (in_string) {
        held_.clear();
        return;
    }
    uint16_t key = 0;
    if (held_.size() == 1 && held_[0] == ESC) key = KEY_ESC;
    if (held_.size() == 2 && held_[0] == ESC) key = altChar(static_cast<uint8_t>(held_[1]));
    if (key != 0) out->push_back({InputEvent::KEY, key, {}});
    held_.clear();
}
