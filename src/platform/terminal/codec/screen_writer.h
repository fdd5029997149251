// The 80 x 25 cells of video memory to terminal output.
//
// The writer keeps a copy of what the terminal shows and sends only the
// cells that changed since the last frame, moving the cursor and changing
// colours only where needed. Every cell goes out as a printable glyph of its
// code (see cell_glyphs.h), so no byte of the cells can reach the terminal
// as a control character. Only what the terminal's traits allow is sent.
#pragma once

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
    enum class CellOrder { ROWS, ATTRIBUTES };
    // What the terminal's pen is known to be: where it stands and what it
    // writes with.
    struct PenState {
        int row, col, attr, cursor_visible, line_drawing;
    };
    PenState penState() const;
    void restorePen(const PenState& pen);

    void drawNotice(TerminalSize size, std::string* out);
    void drawCells(const uint8_t* video, int rows, TerminalSize size, std::string* out);
    void drawPending(const uint8_t* video, PendingCells pending, CellOrder order, int cols,
                     std::string* out);
    void approach(const uint8_t* video, int row, int col, PendingCells* pending, int cols,
                  std::string* out);
    void writeCell(const uint8_t* video, int row, int col, int cols, std::string* out);
    const CellGlyph& prepareFor(const uint8_t* video, int row, int col, std::string* out);
    void placeCursor(const CursorView& cursor, int rows, std::string* out);
    void moveTo(int row, int col, std::string* out);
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
    static constexpr int UNKNOWN = -1;
    static constexpr int PEN_RESET = -2;  // pen_attr_: the terminal's own colours (SGR 0)
    int pen_row_ = UNKNOWN, pen_col_ = UNKNOWN;
    int pen_attr_ = UNKNOWN;
    int cursor_visible_ = UNKNOWN;  // 0 or 1 once sent
    int cursor_style_ = UNKNOWN;    // the DECSCUSR number last sent
    int line_drawing_ = UNKNOWN;    // 0 or 1 once switched
};

// The escape sequence that sets a cell attribute from scratch: foreground,
// background, bold for intensity, blink; without colours the monochrome
// adapter's reverse, underline and bold.
std::string attrSequence(uint8_t attr, const TerminalTraits& traits);
