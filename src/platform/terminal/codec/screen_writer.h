// The 80 x 25 cells of video memory to terminal output.
//
// The writer keeps a copy of what the terminal shows and sends only the
// cells that changed since the last frame, moving the cursor and changing
// colours only where needed. Where the terminal can save its cursor
// (ESC 7), the writer keeps one place saved with its colours, a field that
// changes with every step of the cursor, and comes back to it by ESC 8:
// two bytes instead of an absolute move and a colour change.
//
// Every cell goes out as a printable glyph of its code (see
// cell_glyphs.h), so no byte of the cells can reach the terminal as a
// control character. Only what the terminal's traits allow is sent.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/codec/cell_glyphs.h"
#include "platform/terminal/codec/terminal_traits.h"

struct TerminalSize {
    int rows = SCREEN_ROWS;
    int cols = SCREEN_COLS;
    bool operator==(const TerminalSize&) const = default;
};

// A terminal one row short shows all but the bottom row (the title line);
// a smaller one shows a notice instead of the screen.
constexpr int MIN_TERMINAL_ROWS = SCREEN_ROWS - 1;
constexpr int MIN_TERMINAL_COLS = SCREEN_COLS;

inline bool tooSmallForScreen(TerminalSize size) {
    return size.cols < MIN_TERMINAL_COLS || size.rows < MIN_TERMINAL_ROWS;
}

// The text cursor as the program set it.
struct CursorView {
    int row = 0;
    int col = 0;
    uint16_t shape = 0;  // start scan line high, end line low; CURSOR_HIDDEN_BIT hides
};

class ScreenWriter {
public:
    // font: the Linux console's, when known (see glyphTable).
    explicit ScreenWriter(const TerminalTraits& traits = TerminalTraits(),
                          const LocaleCharset& charset = LocaleCharset(),
                          const ConsoleFont* font = nullptr);

    // The bytes that bring the terminal from the last frame to this one:
    // video is VIDEO_BYTES of character and attribute pairs. Nothing when
    // nothing changed.
    std::string frame(const uint8_t* video, const CursorView& cursor, TerminalSize size);

    // The terminal's content is no longer known (it was resized, or the
    // program was suspended): the next frame repaints everything.
    void forget();

private:
    // The cells of this frame still to be sent.
    using PendingCells = std::bitset<SCREEN_ROWS * SCREEN_COLS>;
    // ROWS: row by row; ATTRIBUTES: one attribute at a time, each row by
    // row; NEAREST: one attribute at a time, each next the cell the pen
    // reaches in the fewest bytes.
    enum class CellOrder { ROWS, ATTRIBUTES, NEAREST };
    struct Order {
        CellOrder cells;
        int first_row;  // the rows above it come last
    };
    static constexpr int UNKNOWN = -1;
    static constexpr int PEN_RESET = -2;  // pen_.attr: the terminal's own colours (SGR 0)
    static constexpr int NO_ATTR = -3;
    // The place ESC 7 saved, with the attribute and character set it was
    // saved in; row is UNKNOWN while none is.
    struct Anchor {
        int row, col, attr, line_drawing;
    };
    // The cells absolute moves went to in a frame (the first few).
    struct Jumps {
        std::array<int, 4> cells{};
        int count = 0;
        bool has(int cell) const;
        void add(int cell);
    };
    // What the terminal's pen is known to be: where it stands, what it
    // writes with, the place it saved; a frame's trial orders start again
    // from a copy.
    struct PenState {
        int row = UNKNOWN, col = UNKNOWN;
        int attr = UNKNOWN;
        int cursor_visible = UNKNOWN;  // 0 or 1 once sent
        int line_drawing = UNKNOWN;    // 0 or 1 once switched
        Anchor anchor{UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
        Jumps jumps;                   // this frame's
        bool save_pending = false;     // an absolute move went to the place to save
    };

    void drawNotice(TerminalSize size, std::string* out);
    void drawCells(const uint8_t* video, int rows, TerminalSize size, std::string* out);
    void repaintRows(const uint8_t* video, int rows, int cols, std::string* out);
    void drawPending(const uint8_t* video, PendingCells pending, Order order, int cols,
                     std::string* out);
    size_t nearestPending(const uint8_t* video, const PendingCells& pending, int attr, int cols);
    void approach(const uint8_t* video, int row, int col, PendingCells* pending, int cols,
                  std::string* out);
    void writeCell(const uint8_t* video, int row, int col, int cols, std::string* out);
    const CellGlyph& prepareFor(const uint8_t* video, int row, int col, std::string* out);
    void placeCursor(const CursorView& cursor, int rows, std::string* out);
    // wanted_attr: the attribute of the cell to be written there, counted
    // in the choice of a way that changes the colours; NO_ATTR for none.
    void moveTo(int row, int col, std::string* out, int wanted_attr = NO_ATTR);
    void backToAnchor();
    std::string relativeMove(int from_row, int from_col, int row, int col) const;
    size_t attrChangeBytes(int from, int to);
    void saveAnchorIfWanted(std::string* out);
    void endAnchorFrame();
    void setAttr(uint8_t attr, std::string* out);
    void resetPen(std::string* out);
    void setCursorVisible(bool visible, std::string* out);
    void setCursorStyle(int style, std::string* out);
    void setLineDrawing(bool on, std::string* out);

    TerminalTraits traits_;
    GlyphTable glyphs_;
    uint8_t shown_[VIDEO_BYTES] = {};
    bool shown_valid_ = false;
    bool notice_shown_ = false;
    TerminalSize size_;
    PenState pen_;
    int cursor_style_ = UNKNOWN;    // the DECSCUSR number last sent
    bool small_frame_ = false;     // this frame changes few cells: worth saving a place in
    // Those of the last two frames that changed cells.
    Jumps last_jumps_, jumps_before_;
};

// The escape sequence that sets a cell attribute from scratch: foreground,
// background, bold for intensity, blink; without colours the monochrome
// adapter's reverse, underline and bold.
std::string attrSequence(uint8_t attr, const TerminalTraits& traits);
