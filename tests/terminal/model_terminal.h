// A small model of a terminal for tests: it applies exactly the escape
// sequences the screen writer may send (cursor position and forward moves,
// colours and attributes, clear, cursor visibility and shape, the Linux
// console's cursor type, the VT100
// line-drawing set) and records anything else — any other control character
// or sequence — as an error. It reads text as UTF-8, or as ISO 8859-1 as a
// terminal in an eight-bit locale does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ModelCell {
    char32_t ch = U' ';
    int fg = 39;  // SGR colour numbers; 39 and 49 are the terminal's defaults
    int bg = 49;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
};

enum class ModelEncoding { UTF8, LATIN1 };

class ModelTerminal {
public:
    ModelTerminal(int rows, int cols, ModelEncoding encoding = ModelEncoding::UTF8);

    void apply(std::string_view bytes);

    const ModelCell& at(int row, int col) const { return cells_[row * cols_ + col]; }
    // The characters of one row as UTF-8.
    std::string rowText(int row) const;

    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    bool cursorVisible() const { return cursor_visible_; }
    int cursorStyle() const { return cursor_style_; }
    // The Linux console's cursor type (ESC [ ? n c): 0 its normal one.
    int consoleCursor() const { return console_cursor_; }
    // What the next character would be written with.
    const ModelCell& pen() const { return pen_; }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void sequence(std::string_view params, char intermediate, char final);
    void sgr(std::string_view params);
    void put(char32_t ch);
    // ESC ( or ESC ) and the set's letter; false when it is not one.
    bool designate(std::string_view bytes);
    void saveOrRestore(bool save);

    int rows_, cols_;
    ModelEncoding encoding_;
    bool graphics_[2] = {false, false};  // G0, G1 hold the line-drawing set
    int shifted_ = 0;                    // the set in use: 0 (SI) or 1 (SO)
    std::vector<ModelCell> cells_;
    ModelCell pen_;
    int row_ = 0, col_ = 0;
    bool cursor_visible_ = true;
    int cursor_style_ = 0;
    int console_cursor_ = 0;
    std::vector<std::string> errors_;
    struct Saved {
        int row, col;
        ModelCell pen;
        bool graphics[2];
        int shifted;
    };
    std::optional<Saved> saved_;
};
