/*
 * Keeps pop-up windows as two heap images: the screen cells under the window and the cells of the
 * window itself. openWind allocates both, sets colour, style and title, then saves what is
 * underneath and draws; hideWind puts the saved cells back and freeWind releases the memory. There
 * is no list of open windows, so overlapping ones must be hidden in the reverse order of showing,
 * or an older image overwrites newer cells.
 */
#include "tui/window.h"

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "tui/cursor.h"
#include "tui/pc_glyphs.h"

namespace {

constexpr Attr DEFAULT_WINDOW_ATTR = ATTR_NORMAL;

// The line characters of one box style.
struct BoxChars {
    uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

// Indexed by style number, so the order must match BOX_SINGLE (0) to BOX_DOUBLE (3).
constexpr BoxChars BOX_CHARS[] = {
    {BOX_HORIZONTAL, BOX_VERTICAL, BOX_TOP_LEFT, BOX_TOP_RIGHT, BOX_BOTTOM_LEFT,
     BOX_BOTTOM_RIGHT},
    {BOX_HORIZONTAL, BOX_DOUBLE_VERTICAL, BOX_SINGLE_DOUBLE_TOP_LEFT, BOX_SINGLE_DOUBLE_TOP_RIGHT,
     BOX_SINGLE_DOUBLE_BOTTOM_LEFT, BOX_SINGLE_DOUBLE_BOTTOM_RIGHT},
    {BOX_DOUBLE_HORIZONTAL, BOX_VERTICAL, BOX_DOUBLE_SINGLE_TOP_LEFT, BOX_DOUBLE_SINGLE_TOP_RIGHT,
     BOX_DOUBLE_SINGLE_BOTTOM_LEFT, BOX_DOUBLE_SINGLE_BOTTOM_RIGHT},
    {BOX_DOUBLE_HORIZONTAL, BOX_DOUBLE_VERTICAL, BOX_DOUBLE_TOP_LEFT, BOX_DOUBLE_TOP_RIGHT,
     BOX_DOUBLE_BOTTOM_LEFT, BOX_DOUBLE_BOTTOM_RIGHT},
};

// Any style number that is not one of the four draws the single-line box.
const BoxChars& boxChars(int style) {
    if (style < BOX_SINGLE || style > BOX_DOUBLE) style = BOX_SINGLE;
    return BOX_CHARS[style];
}

// Heap memory for a window; running out ends the program, naming what failed.
void* allocOrDie(std::size_t bytes, const char* what) {
    void* block = platAlloc(bytes);
    // memoryAllocError does not return, so the memset below gets a real block and callers need no
    // null check.
    if (!block) memoryAllocError(what);
    std::memset(block, 0, bytes);
    return block;
}

// Copy the rectangle the window covers into image, row by row.
void saveCells(const Window* W, uint16_t* image) {
    // Both borders are included, which makes the number of cells written equal to W->cells, the
    // size of the image buffers. restoreCells reads them back in the same order.
    for (int row = W->top; row <= W->bottom; ++row)
        for (int col = W->left; col <= W->right; ++col)
            *image++ = packCell(cellChar(row, col), cellAttr(row, col));
}

// Write image back onto the rectangle the window covers.
void restoreCells(const Window* W, const uint16_t* image) {
    for (int row = W->top; row <= W->bottom; ++row) {
        for (int col = W->left; col <= W->right; ++col) {
            uint8_t ch;
            Attr attr;
            unpackCell(*image++, &ch, &attr);
            putCell(row, col, ch, attr);
        }
    }
}

// The interior comes from the shared fill row, so a window opened over a
// shaded backdrop is shaded inside too; the attribute is the window's own.
void drawBox(const Window* W) {
    const BoxChars& box = boxChars(W->style);
    const Attr attr = static_cast<Attr>(W->attr);
    const int width = W->right - W->left;
    // The fill leaves out the right column and bottom row, which the border covers. A window one
    // column wide gives width 0, and putText would take that as a request to measure the fill row,
    // which has no NUL.
    if (width > 0)
        for (int row = W->top; row < W->bottom; ++row) putText(row, W->left, width, fillRow(), attr);
    for (int col = W->left; col < W->right; ++col) {
        putCell(W->top, col, box.horizontal, attr);
        putCell(W->bottom, col, box.horizontal, attr);
    }
    for (int row = W->top; row < W->bottom; ++row) {
        putCell(row, W->left, box.vertical, attr);
        putCell(row, W->right, box.vertical, attr);
    }
    // The corners go last because the edge loops above have already put line characters in three
    // of them.
    putCell(W->top, W->left, box.top_left, attr);
    putCell(W->top, W->right, box.top_right, attr);
    putCell(W->bottom, W->left, box.bottom_left, attr);
    putCell(W->bottom, W->right, box.bottom_right, attr);
}

}  // namespace

[[noreturn]] void memoryAllocError(const char* what) {
    // Clearing comes first so that the message stands alone at the top left of the screen.
    clrScreen();
    showCursor();
    setCursor(0, 0);
    std::string line = "Memory allocation Error: ";
    line += what;
    line += "\n";
    platWriteOut(line.c_str());
    platExit(0);
}

Window* setWind(int top, int left, int bottom, int right) {
    Window* W = static_cast<Window*>(allocOrDie(sizeof(Window), "setWind"));
    W->top = static_cast<int16_t>(top);
    W->left = static_cast<int16_t>(left);
    W->bottom = static_cast<int16_t>(bottom);
    W->right = static_cast<int16_t>(right);
    // Borders count: rows 9 to 13 and columns 10 to 20 give 5 * 11 = 55 cells, so 110 bytes for
    // each image.
    W->cells = static_cast<int16_t>((bottom - top + 1) * (right - left + 1));
    const std::size_t image_bytes = static_cast<std::size_t>(W->cells) * sizeof(uint16_t);
    W->img_ptr = static_cast<uint16_t*>(allocOrDie(image_bytes, "W->img_ptr"));
    W->win_ptr = static_cast<uint16_t*>(allocOrDie(image_bytes, "setWect"));
    W->style = BOX_SINGLE;
    W->attr = DEFAULT_WINDOW_ATTR;
    W->shown = false;
    W->has_title = false;
    W->title_len = 0;
    W->title_col = 0;
    W->title = nullptr;
    return W;
}

// Keeps its own copy of the title, so the caller's string need not outlive the call. Example: a
// title of 6 characters on columns 10 to 30 gets title_col (20 - 6) / 2 + 1 = 8, which is screen
// column 18.
void setTitle(Window* W, const char* title) {
    const std::size_t len = std::strlen(title);
    W->title = static_cast<char*>(allocOrDie(len + 1, "setTitle"));
    std::memcpy(W->title, title, len + 1);
    W->title_len = static_cast<int16_t>(len);
    // Truncating division: a title longer than the window starts at or left
    // of the left border.
    W->title_col = static_cast<int16_t>(((W->right - W->left) - W->title_len) / 2 + 1);
    W->has_title = true;
}

void showWind(Window* W) {
    // Must run before drawBox, or the image would hold the window instead of what it covers.
    saveCells(W, W->img_ptr);
    drawBox(W);
    saveCells(W, W->win_ptr);
    W->shown = true;
    if (W->has_title && W->title_len > 0)
        putText(W->top, W->left + W->title_col, W->title_len, W->title, static_cast<Attr>(W->attr));
}

void hideWind(Window* W) {
    // A second hide does nothing, so an old image cannot overwrite what was drawn since the first
    // one.
    if (!W->shown) return;
    // Takes the window as it looks now, with the title and any text written since showWind saved
    // it.
    saveCells(W, W->win_ptr);
    restoreCells(W, W->img_ptr);
    W->shown = false;
}

// Does not touch the screen: a window still shown must be hidden first, while its image exists.
void freeWind(Window* W) {
    if (!W) return;
    platRelease(W->title);
    platRelease(W->img_ptr);
    platRelease(W->win_ptr);
    platRelease(W);
}

Window* openWind(int top, int left, int bottom, int right, Attr attr, int style, const char* title) {
    Window* W = setWind(top, left, bottom, right);
    W->attr = attr;
    W->style = static_cast<int16_t>(style);
    setTitle(W, title);
    // Comes last because drawing uses the attribute, style and title set above.
    showWind(W);
    return W;
}
