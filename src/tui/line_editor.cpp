#include "tui/line_editor.h"

#include <cstdint>
#include <cstring>

#include "tui/ascii_text.h"
#include "tui/cursor.h"
#include "tui/keyboard.h"

namespace {

constexpr int ESC_COPY_MAX = 80;  // the widest field the editor keeps a copy of
constexpr uint8_t FIRST_TYPED = 0x20;
constexpr uint8_t LAST_TYPED_FIRST_KEY = 0x7E;  // the tilde only as the first key
constexpr uint8_t LAST_TYPED_LATER = 0x7D;
constexpr int INSERT_SHAPE_START = 0;  // a block on an 8-line character cell
constexpr int INSERT_SHAPE_END = 7;

bool isBlank(char c) { return c == ' '; }

bool isEndingKey(KeyCode key) {
    if (key >= KEY_F1 && key <= KEY_F10 && keyChar(key) == 0) return true;
    switch (key) {
    case KEY_ENTER:
    case KEY_TAB:
    case KEY_UP:
    case KEY_UP_GREY:
    case KEY_DOWN:
    case KEY_DOWN_GREY:
        return true;
    default:
        return false;
    }
}

// One editing session: the caller's buffer, the field on screen and the
// cursor in the text.
struct Field {
    char* buf;
    int row, col, maxlen;
    CaseMode mode;
    Attr attr;
    int p;
    bool insert;

    int length() const { return static_cast<int>(std::strlen(buf)); }

    // The first maxlen bytes, NULs showing as blanks.
    void redraw() const { putText(row, col, maxlen, buf, attr); }
    void placeCursor() const { setCursor(row, col + p); }

    void clearAll() {
        std::memset(buf, 0, static_cast<std::size_t>(maxlen) + 1);
        p = 0;
    }

    // Remove the character at p; the rest moves left and the last place of
    // the field becomes NUL. There is nothing to remove on the terminator.
    void removeAtCursor() {
        if (p >= maxlen) return;
        std::memmove(buf + p, buf + p + 1, static_cast<std::size_t>(maxlen - 1 - p));
        buf[maxlen - 1] = '\0';
    }

    void convertExistingText() {
        const int len = length();
        if (mode == CaseMode::UPPER) {
            for (int i = 0; i < len; ++i) buf[i] = upperAscii(buf[i]);
        } else if (mode == CaseMode::LOWER || mode == CaseMode::CAPITALISED) {
            for (int i = 0; i < len; ++i) buf[i] = lowerAscii(buf[i]);
            if (mode == CaseMode::CAPITALISED) buf[0] = upperAscii(buf[0]);
        }
    }

    // Ctrl-Left: to the start of the word left of the cursor. The scans
    // never go below 0, and a stop at 0 stays there even on a blank.
    void wordLeft() {
        if (p == 0) return;
        --p;
        while (p > 0 && isBlank(buf[p])) --p;
        while (p > 0 && !isBlank(buf[p])) --p;
        if (p > 0) ++p;
    }

    // Ctrl-Right: past the rest of this word (or, from a blank, the next
    // word) and the blanks after it.
    void wordRight() {
        if (buf[p] == '\0') return;
        ++p;
        while (buf[p] != '\0' && !isBlank(buf[p])) ++p;
        while (isBlank(buf[p])) ++p;
    }

    // Ctrl-T: the rest of the word under the cursor and the blanks after it.
    void deleteWord() {
        while (buf[p] != '\0' && !isBlank(buf[p])) removeAtCursor();
        while (isBlank(buf[p])) removeAtCursor();
    }

    void backspace() {
        if (p == 0) {
            beep();
            return;
        }
        std::memmove(buf + p - 1, buf + p, static_cast<std::size_t>(maxlen - p + 1));
        --p;
        redraw();
    }

    void toggleInsert() {
        insert = !insert;
        if (insert) {
            saveShape();
            setShape(INSERT_SHAPE_START, INSERT_SHAPE_END);
        } else {
            restoreShape();
        }
    }

    // A character typed after the first key. In insert mode a full field
    // takes it over the character under the cursor; one cell right of a
    // full field it only beeps.
    void type(char c) {
        if (insert && length() < maxlen) {
            std::memmove(buf + p + 1, buf + p, static_cast<std::size_t>(maxlen - 1 - p));
            redraw();
        }
        if (p == maxlen) {
            beep();
            return;
        }
        putCell(row, col + p, static_cast<uint8_t>(c), attr);
        buf[p++] = c;
    }
};

// The first key decides whether the text is kept for editing or typed over.
// Returns false when the key ends editing at once. Its rules differ from the
// later keys' on purpose: Home and PgUp empty the field, Right, End, PgDn,
// Ins and Del only start editing, a tilde may be typed, and capitalised mode
// does not lower the key.
bool firstKey(Field& f, KeyCode key) {
    if (key == KEY_ESC || isEndingKey(key)) return false;
    switch (key) {
    case KEY_HOME:
    case KEY_PGUP:
        f.clearAll();
        break;
    case KEY_LEFT:
    case KEY_LEFT_GREY:
        if (f.p > 0) --f.p;
        break;
    case KEY_CTRL_LEFT: {
        int j = f.p - 1;
        while (j >= 0 && !isBlank(f.buf[j])) --j;
        f.p = j + 1;
        break;
    }
    case KEY_RIGHT:
    case KEY_RIGHT_GREY:
    case KEY_END:
    case KEY_PGDN:
    case KEY_INS:
    case KEY_DEL:
        break;
    case KEY_BACKSPACE:
    case KEY_CTRL_H:
        if (f.p > 0) f.buf[--f.p] = '\0';
        break;
    default: {
        char c = static_cast<char>(keyChar(key));
        if (f.mode == CaseMode::UPPER) c = upperAscii(c);
        if (f.mode == CaseMode::LOWER) c = lowerAscii(c);
        const auto code = static_cast<uint8_t>(c);
        // A key that types nothing leaves the field as drawn at the start.
        if (code < FIRST_TYPED || code > LAST_TYPED_FIRST_KEY) return true;
        f.clearAll();
        f.buf[0] = c;
        f.p = 1;
        break;
    }
    }
    f.redraw();
    f.placeCursor();
    return true;
}

// A key after the first. Returns false when it ends editing.
bool laterKey(Field& f, KeyCode key, const char* esc_copy) {
    if (isEndingKey(key)) return false;
    switch (key) {
    case KEY_ESC:
        std::memcpy(f.buf, esc_copy,
                    static_cast<std::size_t>(f.maxlen < ESC_COPY_MAX ? f.maxlen : ESC_COPY_MAX));
        return false;
    case KEY_LEFT:
    case KEY_LEFT_GREY:
        if (f.p > 0) --f.p;
        break;
    case KEY_RIGHT:
    case KEY_RIGHT_GREY:
        if (f.buf[f.p] != '\0') ++f.p;
        break;
    case KEY_HOME:
        f.p = 0;
        break;
    case KEY_END:
        f.p = f.length();
        break;
    case KEY_CTRL_LEFT:
        f.wordLeft();
        break;
    case KEY_CTRL_RIGHT:
        f.wordRight();
        break;
    case KEY_BACKSPACE:
    case KEY_CTRL_H:
        f.backspace();
        break;
    case KEY_DEL:
    case KEY_CTRL_G:
        f.removeAtCursor();
        f.redraw();
        break;
    case KEY_CTRL_T:
        f.deleteWord();
        f.redraw();
        break;
    case KEY_CTRL_END:
        std::memset(f.buf + f.p, 0, static_cast<std::size_t>(f.maxlen - f.p));
        f.redraw();
        break;
    case KEY_CTRL_BACKSPACE:
        f.clearAll();
        f.redraw();
        break;
    case KEY_INS:
        f.toggleInsert();
        break;
    default: {
        char c = static_cast<char>(keyChar(key));
        if (f.mode == CaseMode::UPPER) c = upperAscii(c);
        if (f.mode == CaseMode::LOWER || f.mode == CaseMode::CAPITALISED) c = lowerAscii(c);
        const auto code = static_cast<uint8_t>(c);
        if (code >= FIRST_TYPED && code <= LAST_TYPED_LATER) f.type(c);
        break;
    }
    }
    f.placeCursor();
    return true;
}

// One edit of the field. A fresh edit lets the first key type over the
// text; an edit that goes on from an earlier one (the caller acted on the
// key that ended it and edits again) treats every key as a later one.
enum class Start { FRESH, GOING_ON };

KeyCode editField(char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr, Start start) {
    const uint16_t entry_shape = getShape();
    saveCursorPos();
    showCursor();

    Field f{buf, row, col, maxlen, mode, attr, 0, false};
    buf[maxlen] = '\0';
    f.convertExistingText();
    char esc_copy[ESC_COPY_MAX + 1] = {};
    std::memcpy(esc_copy, buf,
                static_cast<std::size_t>(maxlen < ESC_COPY_MAX ? maxlen : ESC_COPY_MAX));

    setAttr(row, col, maxlen, attr);
    f.p = f.length();
    if (f.p > 0) putText(row, col, f.p, buf, attr);
    f.placeCursor();

    KeyCode key = KEY_NONE;
    if (start == Start::GOING_ON || firstKey(f, key = waitKey())) {
        for (;;) {
            if (f.mode == CaseMode::CAPITALISED) {
                buf[0] = upperAscii(buf[0]);
                f.redraw();
            }
            key = waitKey();
            if (!laterKey(f, key, esc_copy)) break;
        }
    }

    // The shape from before the call, whatever insert mode did, so a cursor
    // hidden before is hidden again.
    setShapeWord(entry_shape);
    restoreCursorPos();
    return key;
}

}  // namespace

KeyCode editLine(char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr) {
    return editField(buf, row, col, maxlen, mode, attr, Start::FRESH);
}

KeyCode editLineOn(char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr) {
    return editField(buf, row, col, maxlen, mode, attr, Start::GOING_ON);
}

KeyCode windEdit(Window* W, char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr) {
    return editLine(buf, W->top + row, W->left + col, maxlen, mode, attr);
}

KeyCode windEditOn(Window* W, char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr) {
    return editLineOn(buf, W->top + row, W->left + col, maxlen, mode, attr);
}
