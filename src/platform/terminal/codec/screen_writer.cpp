#include "platform/terminal/codec/screen_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr uint8_t FOREGROUND_MASK = 0x07;
constexpr uint8_t INTENSITY_BIT = 0x08;
constexpr uint8_t BLINK_BIT = 0x80;
constexpr int BACKGROUND_SHIFT = 4;

constexpr int SGR_FOREGROUND = 30;
constexpr int SGR_BRIGHT_FOREGROUND = 90;
constexpr int SGR_BACKGROUND = 40;
constexpr int SGR_BOLD = 1;
constexpr int SGR_UNDERLINE = 4;
constexpr int SGR_BLINK = 5;
constexpr int SGR_REVERSE = 7;
constexpr int NO_COLOUR = -1;

// DECSCUSR cursor styles; the PC's cursor blinks.
constexpr int CURSOR_BLINKING_BLOCK = 1;
constexpr int CURSOR_BLINKING_UNDERLINE = 3;
constexpr int SCAN_LINE_MASK = 0x1F;

// The monochrome adapter's reading of the colour bits.
constexpr int MONO_BLACK = 0;
constexpr int MONO_UNDERLINE_FOREGROUND = 1;
constexpr int MONO_LIGHT_BACKGROUND = 7;

constexpr uint8_t BLANK = ' ';

int attrOf(const uint8_t* video, size_t cell) { return video[cell * 2 + 1]; }

// The terminal's saved cursor: place, colours and character set (DECSC and
// DECRC).
constexpr const char* SAVE_CURSOR = "\x1b" "7";
constexpr const char* RESTORE_CURSOR = "\x1b" "8";
// SGR with no number: everything back to the terminal's own colours.
constexpr const char* PEN_RESET_SEQUENCE = "\x1b[m";

// A run of cells this short between the pen and the next cell to send may
// take fewer bytes to write again than to step over (stepping over costs at
// least three bytes, and four for two cells or more).
constexpr int MAX_CELLS_REWRITTEN = 4;
// Colour order pays off for a few scattered cells (a cursor that moved);
// a frame that changes more than this many goes row by row without trying
// it, which also keeps the first frame quick to build.
constexpr size_t MAX_CELLS_IN_COLOUR_ORDER = 2 * SCREEN_COLS;
// Nearest-first order weighs every pending cell at every step, so it is
// tried only on frames of a few changes: a cursor step and its status
// fields.
constexpr size_t MAX_CELLS_IN_NEAREST_ORDER = 32;
// Room for a whole screen of plain cells and their colours, so that building
// the first frame does not grow the string again and again.
constexpr size_t FRAME_BYTES_RESERVED = 8192;

// The smallest size that shows the screen (a terminal one row short shows
// all but the title line).
std::string tooSmallNotice() {
    return "Terminal too small: please make it at least " + std::to_string(MIN_TERMINAL_COLS) +
           " x " + std::to_string(MIN_TERMINAL_ROWS) + ".";
}

// PC colour numbers have blue in bit 0 and red in bit 2; terminals the
// other way round.
int ansiColour(int pc_colour) {
    return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2);
}

struct Pen {
    int foreground = NO_COLOUR;  // SGR number, or the terminal's own colours
    int background = NO_COLOUR;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    bool operator==(const Pen&) const = default;
};

// Without colours, as a monochrome adapter shows them: black text on light
// grey is reverse, a blue foreground on black underlines, black on black hides the
// character (drawn blank), the intensity bit is bold.
Pen monoPen(uint8_t attr, const TerminalTraits& traits) {
    int fg = attr & FOREGROUND_MASK;
    int bg = (attr >> BACKGROUND_SHIFT) & FOREGROUND_MASK;
    Pen pen;
    pen.reverse = traits.reverse && fg == MONO_BLACK && bg == MONO_LIGHT_BACKGROUND;
    pen.underline = traits.underline && fg == MONO_UNDERLINE_FOREGROUND && bg == MONO_BLACK;
    pen.bold = traits.bold && (attr & INTENSITY_BIT);
    pen.blink = traits.blink && (attr & BLINK_BIT);
    return pen;
}

// With colours: the intensity bit picks a bright foreground where the
// terminal has them, and bold too, so that white on light grey stands out
// in every palette (and is all there is of it with eight colours).
Pen penFor(uint8_t attr, const TerminalTraits& traits) {
    if (traits.depth == ColourDepth::MONO) return monoPen(attr, traits);
    bool bright = attr & INTENSITY_BIT;
    bool sixteen = traits.depth == ColourDepth::SIXTEEN;
    int base = bright && sixteen ? SGR_BRIGHT_FOREGROUND : SGR_FOREGROUND;
    Pen pen;
    pen.foreground = base + ansiColour(attr & FOREGROUND_MASK);
    pen.background = SGR_BACKGROUND + ansiColour((attr >> BACKGROUND_SHIFT) & FOREGROUND_MASK);
    pen.bold = bright && traits.bold;
    pen.underline = bright && traits.underline && traits.intensity_by_underline;
    pen.blink = traits.blink && (attr & BLINK_BIT);
    return pen;
}

bool hiddenOnMono(uint8_t attr, const TerminalTraits& traits) {
    return traits.depth == ColourDepth::MONO && (attr & FOREGROUND_MASK) == MONO_BLACK &&
           ((attr >> BACKGROUND_SHIFT) & FOREGROUND_MASK) == MONO_BLACK;
}

void appendNumber(std::string* out, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out->append(digits, end);
}

void appendSgr(std::string* out, std::initializer_list<int> numbers) {
    *out += "\x1b[";
    bool first = true;
    for (int n : numbers) {
        if (n < 0) continue;
        if (!first) *out += ';';
        appendNumber(out, n);
        first = false;
    }
    *out += 'm';
}

// The notice's words in lines no wider than cols.
void appendWrapped(std::string_view text, int cols, int rows, std::string* out) {
    int row = 0;
    while (!text.empty() && row < rows) {
        size_t take = std::min(text.size(), static_cast<size_t>(cols));
        if (take < text.size()) {
            size_t space = text.substr(0, take + 1).rfind(' ');
            if (space != std::string_view::npos && space > 0) take = space;
        }
        *out += "\x1b[";
        appendNumber(out, row + 1);
        *out += 'H';
        out->append(text.substr(0, take));
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        ++row;
    }
}

// The SGR numbers of everything the pen has on, after a reset when asked.
void appendPen(const Pen& pen, std::string* out, bool reset_first = false) {
    appendSgr(out, {reset_first ? 0 : -1, pen.foreground, pen.background,
                    pen.bold ? SGR_BOLD : -1, pen.underline ? SGR_UNDERLINE : -1,
                    pen.blink ? SGR_BLINK : -1, pen.reverse ? SGR_REVERSE : -1});
}

// A cursor movement by n (the sequence's default of one left out).
std::string cursorSteps(int n, char direction) {
    std::string out = "\x1b[";
    if (n > 1) appendNumber(&out, n);
    out += direction;
    return out;
}

std::string absoluteMove(int row, int col) {
    std::string out = "\x1b[";
    appendNumber(&out, row + 1);
    if (col > 0) {
        out += ';';
        appendNumber(&out, col + 1);
    }
    out += 'H';
    return out;
}

// Up or down by rows; one row down is a line feed (output processing is
// off, so it keeps the column, and the pen is never on the bottom row
// when it goes one further down, so it never scrolls).
std::string verticalMove(int rows) {
    if (rows == 0) return "";
    if (rows == 1) return "\n";
    return rows > 0 ? cursorSteps(rows, 'B') : cursorSteps(-rows, 'A');
}

// Along the row from column from to column to.
std::string horizontalMove(int from, int to) {
    if (to == from) return "";
    if (to > from) return cursorSteps(to - from, 'C');
    std::string best = cursorSteps(from - to, 'D');
    if (from - to < static_cast<int>(best.size())) best.assign(static_cast<size_t>(from - to), '\b');
    std::string from_start = "\r";
    if (to > 0) from_start += cursorSteps(to, 'C');
    return from_start.size() < best.size() ? from_start : best;
}

}  // namespace

std::string attrSequence(uint8_t attr, const TerminalTraits& traits) {
    std::string out;
    appendPen(penFor(attr, traits), &out, true);
    return out;
}

ScreenWriter::ScreenWriter(const TerminalTraits& traits, const LocaleCharset& charset,
                           const ConsoleFont* font)
    : traits_(traits), glyphs_(glyphTable(charset, traits.line_drawing, font)) {}

void ScreenWriter::forget() {
    shown_valid_ = false;
    notice_shown_ = false;
    pen_ = PenState();
    cursor_style_ = UNKNOWN;
    last_jumps_ = jumps_before_ = {};
}

std::string ScreenWriter::frame(const uint8_t* video, const CursorView& cursor, TerminalSize size) {
    std::string out;
    out.reserve(FRAME_BYTES_RESERVED);
    if (!(size == size_)) {
        forget();
        size_ = size;
    }
    if (tooSmallForScreen(size)) {
        drawNotice(size, &out);
        return out;
    }
    int rows = std::min(SCREEN_ROWS, size.rows);
    if (!shown_valid_) {
        out += "\x1b[0m\x1b[2J";  // clears what lies beyond the 80 x 25 cells too
        pen_.attr = PEN_RESET;
    }
    drawCells(video, rows, size, &out);
    placeCursor(cursor, rows, &out);
    resetPen(&out);
    endAnchorFrame();
    return out;
}

// Every frame leaves the terminal's pen in its own colours, so that whatever
// ends the program between two frames (even SIGKILL) leaves the shell
// writing in normal colours.
void ScreenWriter::resetPen(std::string* out) {
    if (pen_.attr == PEN_RESET) return;
    *out += PEN_RESET_SEQUENCE;
    pen_.attr = PEN_RESET;
}

// The places this frame jumped to are the ones the next frame looks for.
void ScreenWriter::endAnchorFrame() {
    if (small_frame_) {
        jumps_before_ = last_jumps_;
        last_jumps_ = pen_.jumps;
    }
    pen_.jumps = {};
    pen_.save_pending = false;
}

bool ScreenWriter::Jumps::has(int cell) const {
    return std::find(cells.begin(), cells.begin() + count, cell) != cells.begin() + count;
}

void ScreenWriter::Jumps::add(int cell) {
    if (count < static_cast<int>(cells.size())) cells[static_cast<size_t>(count++)] = cell;
}

void ScreenWriter::drawNotice(TerminalSize size, std::string* out) {
    shown_valid_ = false;
    if (notice_shown_) return;
    setLineDrawing(false, out);
    *out += "\x1b[0m\x1b[2J";
    setCursorVisible(false, out);
    appendWrapped(tooSmallNotice(), std::max(size.cols, 1), std::max(size.rows, 1), out);
    pen_.row = pen_.col = UNKNOWN;
    pen_.attr = PEN_RESET;
    notice_shown_ = true;
}

// The changed cells go out in the order that takes fewer bytes: row by row,
// or one attribute at a time (a cursor that moves leaves two colours
// alternating along a row, which row order pays for with a colour change at
// every step); each from the top row, or from the saved place's row on
// round to the rows above it (from the status fields, then the bytes).
void ScreenWriter::drawCells(const uint8_t* video, int rows, TerminalSize size, std::string* out) {
    if (!shown_valid_) {
        repaintRows(video, rows, size.cols, out);
        return;
    }
    PendingCells pending;
    for (int cell = 0; cell < rows * SCREEN_COLS; ++cell)
        if (std::memcmp(shown_ + cell * 2, video + cell * 2, 2) != 0)
            pending.set(static_cast<size_t>(cell));
    small_frame_ = pending.any() && pending.count() <= MAX_CELLS_IN_COLOUR_ORDER;
    if (!small_frame_) {
        drawPending(video, pending, {CellOrder::ROWS, 0}, size.cols, out);
    } else {
        std::vector<Order> orders = {{CellOrder::ROWS, 0}, {CellOrder::ATTRIBUTES, 0}};
        if (pen_.anchor.row > 0) {
            orders.push_back({CellOrder::ROWS, pen_.anchor.row});
            orders.push_back({CellOrder::ATTRIBUTES, pen_.anchor.row});
        }
        // Nearest first wanders from frame to frame, so it waits for the
        // place to save to be found by the steadier orders.
        const bool anchor_settled = !traits_.save_cursor || pen_.anchor.row != UNKNOWN;
        if (anchor_settled && pending.count() <= MAX_CELLS_IN_NEAREST_ORDER)
            orders.push_back({CellOrder::NEAREST, std::max(pen_.anchor.row, 0)});
        const PenState before = pen_;
        std::string best;
        PenState best_pen = before;
        for (const Order& order : orders) {
            pen_ = before;
            std::string bytes;
            drawPending(video, pending, order, size.cols, &bytes);
            if (best.empty() || bytes.size() < best.size()) {
                best = std::move(bytes);
                best_pen = pen_;
            }
        }
        pen_ = best_pen;
        *out += best;
    }
    std::memcpy(shown_, video, VIDEO_BYTES);
    shown_valid_ = true;
}

// Every cell, row by row from each row's first column: what the pending
// cells would give in row order, without looking for a way to each.
void ScreenWriter::repaintRows(const uint8_t* video, int rows, int cols, std::string* out) {
    small_frame_ = false;
    setCursorVisible(false, out);
    for (int row = 0; row < rows; ++row) {
        moveTo(row, 0, out);
        for (int col = 0; col < SCREEN_COLS; ++col) writeCell(video, row, col, cols, out);
    }
    std::memcpy(shown_, video, VIDEO_BYTES);
    shown_valid_ = true;
}

void ScreenWriter::drawPending(const uint8_t* video, PendingCells pending, Order order,
                               int cols, std::string* out) {
    const size_t first = static_cast<size_t>(order.first_row * SCREEN_COLS);
    auto nth = [&pending, first](size_t i) { return (first + i) % pending.size(); };
    auto draw = [&](size_t cell) {
        const int row = static_cast<int>(cell) / SCREEN_COLS;
        const int col = static_cast<int>(cell) % SCREEN_COLS;
        setCursorVisible(false, out);  // no flicker of the cursor across the drawing
        approach(video, row, col, &pending, cols, out);
        writeCell(video, row, col, cols, out);
        pending.reset(cell);
    };
    while (pending.any()) {
        // By attribute, the pen's own attribute goes first, then each in
        // the order it first appears.
        int attr = UNKNOWN;
        if (order.cells != CellOrder::ROWS) {
            for (size_t i = 0; i < pending.size(); ++i)
                if (pending.test(nth(i)) && (attr == UNKNOWN || attrOf(video, nth(i)) == pen_.attr))
                    attr = attrOf(video, nth(i));
        }
        if (order.cells == CellOrder::NEAREST) {
            for (size_t cell = nearestPending(video, pending, attr, cols); cell < pending.size();
                 cell = nearestPending(video, pending, attr, cols))
                draw(cell);
            continue;
        }
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending.test(nth(i)) && (attr == UNKNOWN || attrOf(video, nth(i)) == attr)) draw(nth(i));
    }
}

// The pending cell in attr the pen reaches in the fewest bytes, colour
// change included (pending.size() when none is left): a cursor step's old
// and new cells in both panes then go out in two short hops and one long
// one, where row order takes two long ones.
size_t ScreenWriter::nearestPending(const uint8_t* video, const PendingCells& pending, int attr,
                                    int cols) {
    const PenState start = pen_;
    size_t nearest = pending.size();
    size_t fewest = SIZE_MAX;
    int nearest_rows_away = 0;
    for (size_t cell = 0; cell < pending.size(); ++cell) {
        if (!pending.test(cell) || attrOf(video, cell) != attr) continue;
        const int row = static_cast<int>(cell) / SCREEN_COLS;
        PendingCells scratch = pending;
        std::string trial;
        approach(video, row, static_cast<int>(cell) % SCREEN_COLS, &scratch, cols, &trial);
        pen_ = start;
        // Of two as near, the one on the nearer row: the far one may be
        // reached from a cell still to come for less.
        const int rows_away = std::abs(row - start.row);
        if (trial.size() < fewest || (trial.size() == fewest && rows_away < nearest_rows_away)) {
            fewest = trial.size();
            nearest = cell;
            nearest_rows_away = rows_away;
        }
    }
    return nearest;
}

// Brings the pen to (row, col) the shortest way: by a cursor move, or by
// writing the few cells before it on the row again, from where the pen
// stands or from the saved place; counting the colour changes each way
// needs before the cell itself. Cells written on the way are sent.
void ScreenWriter::approach(const uint8_t* video, int row, int col, PendingCells* pending,
                            int cols, std::string* out) {
    if (row == pen_.row && col == pen_.col) {  // the next cell of a run: nothing shorter
        prepareFor(video, row, col, out);
        return;
    }
    const PenState start = pen_;
    std::string best;
    moveTo(row, col, &best, video[(row * SCREEN_COLS + col) * 2 + 1]);
    prepareFor(video, row, col, &best);
    PenState best_pen = pen_;
    int rewritten_from = col;  // the first cell written again, if any

    auto tryRewrite = [&](const char* lead, int from) {
        if (from == UNKNOWN || col - from <= 0 || col - from > MAX_CELLS_REWRITTEN) return;
        std::string rewrite = lead;
        pen_.col = from;
        for (int c = from; c < col; ++c) writeCell(video, row, c, cols, &rewrite);
        prepareFor(video, row, col, &rewrite);
        if (rewrite.size() < best.size()) {
            best = rewrite;
            best_pen = pen_;
            rewritten_from = from;
        }
    };
    pen_ = start;
    if (row == pen_.row) tryRewrite("", pen_.col);
    pen_ = start;
    if (row == pen_.anchor.row) {
        backToAnchor();
        tryRewrite(RESTORE_CURSOR, pen_.anchor.col);
    }
    pen_ = best_pen;
    *out += best;
    for (int c = rewritten_from; c < col; ++c) pending->reset(static_cast<size_t>(row * SCREEN_COLS + c));
}

// Sets the attribute and character set the cell at (row, col) is written
// in, and gives the glyph it is written as.
const CellGlyph& ScreenWriter::prepareFor(const uint8_t* video, int row, int col,
                                          std::string* out) {
    const int at = (row * SCREEN_COLS + col) * 2;
    const uint8_t attr = video[at + 1];
    const CellGlyph& glyph = glyphs_[hiddenOnMono(attr, traits_) ? BLANK : video[at]];
    setAttr(attr, out);
    setLineDrawing(glyph.line_drawing, out);
    return glyph;
}

// Writes the cell at (row, col) where the pen stands.
void ScreenWriter::writeCell(const uint8_t* video, int row, int col, int cols, std::string* out) {
    const CellGlyph& glyph = prepareFor(video, row, col, out);
    saveAnchorIfWanted(out);
    *out += glyph.bytes;
    ++pen_.col;
    // At the right edge the terminal's cursor waits to wrap; where it then
    // stands is not certain.
    if (pen_.col >= cols) pen_.row = pen_.col = UNKNOWN;
}

void ScreenWriter::placeCursor(const CursorView& cursor, int rows, std::string* out) {
    bool visible = !(cursor.shape & CURSOR_HIDDEN_BIT) && cursor.row >= 0 && cursor.row < rows &&
                   cursor.col >= 0 && cursor.col < SCREEN_COLS;
    if (!visible) {
        setCursorVisible(false, out);
        return;
    }
    int start_line = (cursor.shape >> 8) & SCAN_LINE_MASK;
    int style = start_line == 0 ? CURSOR_BLINKING_BLOCK : CURSOR_BLINKING_UNDERLINE;
    moveTo(cursor.row, cursor.col, out);
    if (style != cursor_style_) setCursorStyle(style, out);
    setCursorVisible(true, out);
}

// The cursor's shape by DECSCUSR, or by the entry's very visible and
// normal cursor (the console's block and underline). Those show the cursor
// too, so its visibility is known again only once it is set.
void ScreenWriter::setCursorStyle(int style, std::string* out) {
    if (traits_.cursor_shape) {
        *out += "\x1b[";
        appendNumber(out, style);
        *out += " q";
    } else if (!traits_.block_cursor.empty()) {
        *out += style == CURSOR_BLINKING_BLOCK ? traits_.block_cursor : traits_.normal_cursor;
        pen_.cursor_visible = UNKNOWN;
    } else {
        return;
    }
    cursor_style_ = style;
}

// The pen goes to (row, col) the shortest known way: by its absolute
// position; from where it stands, up or down and then along the row (back
// by backspaces or from the row's start by a carriage return where those
// are shorter); or back to the saved place and on from there, which also
// brings the colours saved with it: counted against the colour change the
// cell to be written there needs either way.
void ScreenWriter::moveTo(int row, int col, std::string* out, int wanted_attr) {
    pen_.save_pending = false;
    if (row == pen_.row && col == pen_.col) return;
    auto colourBytes = [&](int from) {
        return wanted_attr == NO_ATTR ? 0 : attrChangeBytes(from, wanted_attr);
    };
    std::string best = absoluteMove(row, col);
    bool absolute = true;
    if (pen_.row != UNKNOWN && pen_.col != UNKNOWN) {
        std::string relative = relativeMove(pen_.row, pen_.col, row, col);
        if (relative.size() < best.size()) {
            best = relative;
            absolute = false;
        }
    }
    if (pen_.anchor.row != UNKNOWN) {
        std::string back = RESTORE_CURSOR + relativeMove(pen_.anchor.row, pen_.anchor.col, row, col);
        if (back.size() + colourBytes(pen_.anchor.attr) < best.size() + colourBytes(pen_.attr)) {
            *out += back;
            backToAnchor();
            pen_.row = row;
            pen_.col = col;
            return;
        }
    }
    *out += best;
    pen_.row = row;
    pen_.col = col;
    if (!absolute || !small_frame_ || !traits_.save_cursor) return;
    // A place the last two frames jumped to as well is a field that
    // changes with every step, worth saving (the cursor's cells recur in
    // two frames at most: where it went, then where it left).
    const int cell = row * SCREEN_COLS + col;
    pen_.save_pending = last_jumps_.has(cell) && jumps_before_.has(cell);
    pen_.jumps.add(cell);
}

// Where ESC 8 leaves the pen: at the saved place, in its colours and
// character set.
void ScreenWriter::backToAnchor() {
    pen_.row = pen_.anchor.row;
    pen_.col = pen_.anchor.col;
    pen_.attr = pen_.anchor.attr;
    pen_.line_drawing = pen_.anchor.line_drawing;
}

std::string ScreenWriter::relativeMove(int from_row, int from_col, int row, int col) const {
    return verticalMove(row - from_row) + horizontalMove(from_col, col);
}

// The bytes setAttr would send to go from one attribute to the other.
size_t ScreenWriter::attrChangeBytes(int from, int to) {
    const int pen = pen_.attr;
    pen_.attr = from;
    std::string change;
    setAttr(static_cast<uint8_t>(to), &change);
    pen_.attr = pen;
    return change.size();
}

// A cell that absolute moves reached in three frames of few changes running
// becomes the saved place, with the colours and character set it is
// written in (never the line-drawing set: a saved place is where text
// fields change).
void ScreenWriter::saveAnchorIfWanted(std::string* out) {
    if (!pen_.save_pending) return;
    pen_.save_pending = false;
    if (pen_.line_drawing == 1) return;
    *out += SAVE_CURSOR;
    pen_.anchor = {pen_.row, pen_.col, pen_.attr, pen_.line_drawing};
}

void ScreenWriter::setAttr(uint8_t attr, std::string* out) {
    if (pen_.attr == attr) return;
    Pen want = penFor(attr, traits_);
    if (pen_.attr == UNKNOWN) {
        *out += attrSequence(attr, traits_);
        pen_.attr = attr;
        return;
    }
    if (pen_.attr == PEN_RESET) {  // all off already: only what is on
        pen_.attr = attr;
        if (!(want == Pen())) appendPen(want, out);
        return;
    }
    Pen have = penFor(static_cast<uint8_t>(pen_.attr), traits_);
    pen_.attr = attr;
    if (want == have) return;
    auto turnedOff = [](bool had, bool wants) { return had && !wants; };
    if (turnedOff(have.bold, want.bold) || turnedOff(have.blink, want.blink) ||
        turnedOff(have.underline, want.underline) || turnedOff(have.reverse, want.reverse)) {
        *out += attrSequence(attr, traits_);  // only a reset turns these off
        return;
    }
    auto turnedOn = [](bool had, bool wants, int sgr) { return wants && !had ? sgr : -1; };
    appendSgr(out, {want.foreground != have.foreground ? want.foreground : -1,
                    want.background != have.background ? want.background : -1,
                    turnedOn(have.bold, want.bold, SGR_BOLD),
                    turnedOn(have.underline, want.underline, SGR_UNDERLINE),
                    turnedOn(have.blink, want.blink, SGR_BLINK),
                    turnedOn(have.reverse, want.reverse, SGR_REVERSE)});
}

void ScreenWriter::setLineDrawing(bool on, std::string* out) {
    int want = on ? 1 : 0;
    if (pen_.line_drawing == want || !traits_.line_drawing.available()) return;
    *out += on ? traits_.line_drawing.on : traits_.line_drawing.off;
    pen_.line_drawing = want;
}

void ScreenWriter::setCursorVisible(bool visible, std::string* out) {
    if (!traits_.cursor_visibility) return;
    int want = visible ? 1 : 0;
    if (pen_.cursor_visible == want) return;
    *out += visible ? "\x1b[?25h" : "\x1b[?25l";
    pen_.cursor_visible = want;
}
