/*
 * Plays a terminal's part in memory: output bytes go in, and a grid of cells, a cursor and a pen
 * show what a screen would hold. apply() splits the bytes into shifts, escape sequences and
 * characters; sequence() moves the cursor, clears the grid or passes colours to sgr(), and put()
 * stamps a character with the current pen. What the model does not accept is recorded in errors_
 * instead of being ignored, so output that strays from the accepted set can be noticed. Cursor,
 * pen and character sets last from one apply() to the next, but an unfinished sequence does not.
 */
#include "model_terminal.h"

#include <cstdio>

#include "platform/terminal/codec/cp437.h"

namespace {

// An omitted parameter is -1, so that it differs from a written 0: "5;;7" gives {5, -1, 7} and an
// empty string gives {-1}. There is always at least one element.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out(1, -1);
    for (char c : params) {
        if (c == ';') {
            out.push_back(-1);
        } else {
            int& v = out.back();
            v = (v < 0 ? 0 : v * 10) + (c - '0');
        }
    }
    return out;
}

// The default serves both for a parameter left empty and for one past the end of the list; a
// written 0 is kept.
int numberOr(const std::vector<int>& n, size_t i, int absent) {
    return i < n.size() && n[i] >= 0 ? n[i] : absent;
}

std::string hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// The VT100 line-drawing set (as xterm, tmux and the Linux console draw it)
// for the letters the writer may use.
char32_t lineDrawing(char32_t ch) {
    switch (ch) {
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'a': return U'▒';
    case '0': return U'█';
    default: return ch;
    }
}

constexpr char SHIFT_OUT = 0x0E;
constexpr char SHIFT_IN = 0x0F;

}  // namespace

ModelTerminal::ModelTerminal(int rows, int cols, ModelEncoding encoding)
    : rows_(rows), cols_(cols), encoding_(encoding), cells_(static_cast<size_t>(rows * cols)) {}

// Expects the ESC at bytes[0]. False means that nothing was changed, and the caller goes on to try
// the other escape forms.
bool ModelTerminal::designate(std::string_view bytes) {
    if (bytes.size() < 3 || (bytes[1] != '(' && bytes[1] != ')')) return false;
    if (bytes[2] != '0' && bytes[2] != 'B') return false;
    graphics_[bytes[1] == '(' ? 0 : 1] = bytes[2] == '0';
    return true;
}

std::string ModelTerminal::rowText(int row) const {
    std::string out;
    for (int col = 0; col < cols_; ++col) appendUtf8(&out, at(row, col).ch);
    return out;
}

// Each call must hold whole sequences and whole characters, since no leftover bytes are kept for
// the next one.
void ModelTerminal::apply(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        // A shift only picks which of the two designated sets is in use; it holds until the other
        // shift arrives.
        if (b == SHIFT_OUT || b == SHIFT_IN) {
            shifted_ = b == SHIFT_OUT ? 1 : 0;
            ++i;
            continue;
        }
        // The two- and three-byte escapes must be tried before the test for '[' below, which
        // reports every other ESC as an error.
        if (b == 0x1B && designate(bytes.substr(i))) {
            i += 3;
            continue;
        }
        if (b == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
            saveOrRestore(bytes[i + 1] == '7');
            i += 2;
            continue;
        }
        if (b == 0x1B) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
                errors_.push_back("ESC not followed by [");
                // Only the ESC is skipped, so the bytes after it are read as ordinary text.
                ++i;
                continue;
            }
            size_t j = i + 2;
            while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' ||
                                        bytes[j] == '?'))
                ++j;
            size_t params_end = j;
            char intermediate = 0;
            if (j < bytes.size() && bytes[j] == ' ') intermediate = bytes[j++];
            if (j >= bytes.size()) {
                errors_.push_back("unfinished sequence");
                return;
            }
            sequence(bytes.substr(i + 2, params_end - i - 2), intermediate, bytes[j]);
            i = j + 1;
            continue;
        }
        // One UTF-8 character, or one byte of ISO 8859-1.
        size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (encoding_ == ModelEncoding::LATIN1) length = 1;
        if (length == 0 || i + length > bytes.size()) {
            errors_.push_back("bad UTF-8 byte " + hex(b));
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 1Fh for two bytes, 0Fh for three, 07h
        // for four. For C3 A9, C3h gives 3, and 3 << 6 | 29h is E9h, é.
        char32_t ch = length == 1 ? b : b & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) ch = (ch << 6) | (bytes[i + k] & 0x3F);
        i += length;
        if (graphics_[shifted_] && ch < 0x80) ch = lineDrawing(ch);
        if (ch == '\b') {
            if (col_ > 0) --col_;
            continue;
        }
        if (ch == '\r') {
            col_ = 0;
            continue;
        }
        if (ch == '\n') {
            // A line feed keeps the column. On the bottom row the cursor stays put, as the model
            // never scrolls.
            if (row_ + 1 >= rows_) errors_.push_back("line feed on the bottom row scrolls");
            else ++row_;
            continue;
        }
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
            errors_.push_back("control character " + hex(ch));
            continue;
        }
        put(ch);
    }
}

// DECSC and DECRC: place, pen and character sets.
void ModelTerminal::saveOrRestore(bool save) {
    if (save) {
        // The saved state survives a restore, so one save can serve several restores.
        saved_ = Saved{row_, col_, pen_, {graphics_[0], graphics_[1]}, shifted_};
        return;
    }
    if (!saved_) {
        errors_.push_back("cursor restored without a save");
        return;
    }
    row_ = saved_->row;
    col_ = saved_->col;
    pen_ = saved_->pen;
    graphics_[0] = saved_->graphics[0];
    graphics_[1] = saved_->graphics[1];
    shifted_ = saved_->shifted;
}

void ModelTerminal::put(char32_t ch) {
    // Cursor moves to the right and absolute positions are not limited to the grid, so
    // overshooting is reported only when a character is written there.
    if (row_ >= rows_ || col_ >= cols_) {
        errors_.push_back("character outside the terminal");
        return;
    }
    ModelCell& cell = cells_[row_ * cols_ + col_];
    cell = pen_;
    cell.ch = ch;
    if (col_ < cols_ - 1) ++col_;  // line wrap is off: the last column is overwritten
}

void ModelTerminal::sequence(std::string_view params, char intermediate, char final) {
    std::string name = std::string(params) + (intermediate ? " " : "") + final;
    std::vector<int> n = numbers(params);
    if (intermediate == ' ' && final == 'q') {
        cursor_style_ = numberOr(n, 0, 0);
    } else if (intermediate) {
        errors_.push_back("unexpected sequence " + name);
    } else if (params == "?25" && (final == 'h' || final == 'l')) {
        cursor_visible_ = final == 'h';
    } else if (params.size() > 1 && params[0] == '?' && final == 'c') {
        // The '?' is cut off first because numbers() would take it for a digit; n, parsed with it,
        // is of no use here.
        console_cursor_ = numberOr(numbers(params.substr(1)), 0, 0);  // the Linux console's cursor type
    } else if (!params.empty() && params[0] == '?') {
        errors_.push_back("unexpected mode " + name);
    } else if (final == 'H') {
        row_ = numberOr(n, 0, 1) - 1;
        col_ = numberOr(n, 1, 1) - 1;
    } else if (final == 'C') {
        col_ += numberOr(n, 0, 1);
    } else if (final == 'D') {
        col_ = std::max(0, col_ - numberOr(n, 0, 1));
    } else if (final == 'A') {
        row_ = std::max(0, row_ - numberOr(n, 0, 1));
    } else if (final == 'B') {
        row_ = std::min(rows_ - 1, row_ + numberOr(n, 0, 1));
    } else if (final == 'm') {
        sgr(params);
    } else if (final == 'J' && params == "2") {
        // Cleared cells take the pen's background but none of its other attributes, and the cursor
        // does not move.
        for (ModelCell& cell : cells_) {
            cell = ModelCell();
            cell.bg = pen_.bg;
        }
    } else {
        errors_.push_back("unexpected sequence " + name);
    }
}

// Parameters act from left to right on the pen alone; cells already written keep their look.
// "0;1;37;44" resets, then sets bold, foreground 37 and background 44, the colours being stored as
// their SGR codes.
void ModelTerminal::sgr(std::string_view params) {
    for (int v : numbers(params)) {
        // An omitted parameter arrives as -1 and resets like 0, so a bare "m" clears the pen.
        if (v <= 0) {
            pen_ = ModelCell();
        } else if (v == 1) {
            pen_.bold = true;
        } else if (v == 4) {
            pen_.underline = true;
        } else if (v == 5) {
            pen_.blink = true;
        } else if (v == 7) {
            pen_.reverse = true;
        } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
            pen_.fg = v;
        } else if (v >= 40 && v <= 47) {
            pen_.bg = v;
        } else {
            errors_.push_back("unexpected colour " + std::to_string(v));
        }
    }
}
