#include "colours/colour_dialog.h"

#include "model/editor_state.h"
#include "tui/keyboard.h"
#include "tui/pc_glyphs.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

namespace {

// The dialog draws itself in fixed attributes, so that it stays readable
// whatever colours are being chosen.
constexpr Attr DIALOG_ATTR = ATTR_REVERSE;
constexpr Attr BAR_ATTR = 0x07;     // light grey on black: the selection bar

// ---- The choice list --------------------------------------------------------

// Each colour has two choices: its foreground (even entry) and its
// background (odd entry), so entry i edits colour byte i / 2.
constexpr int CHOICE_COUNT = 2 * COLOUR_ROLES;
constexpr int LAST_CHOICE = CHOICE_COUNT - 1;
constexpr int CHOICE_WIDTH = 20;

constexpr const char* CHOICE_NAMES[CHOICE_COUNT] = {
    " Normal Text FG",     " Normal Text BG",     " Hilight Text FG",    " Hilight Text BG",
    " Edit Block FG",      " Edit Block BG",      " Edit Cursor FG",     " Edit Cursor BG",
    " Non-Edit Cursor FG", " Non-Edit Cursor BG", " Box FG",             " Box BG",
    " Box Entry FG",       " Box Entry BG",
};

constexpr int ITEMS_TOP = 3, ITEMS_LEFT = 2, ITEMS_BOTTOM = 20, ITEMS_RIGHT = 23;
constexpr int ITEMS_FIRST_ROW = 2;  // window row of entry 0
constexpr int ITEMS_BLANK_ROWS[] = {1, 16};
constexpr int ITEMS_FOOTER_ROW = ITEMS_BOTTOM - ITEMS_TOP;
constexpr char ITEMS_FOOTER[] = "[ \x1B \x1A = Change ]";  // left and right arrows

bool isBackground(int choice) { return choice % 2 == 1; }
int colourOf(int choice) { return choice / 2; }
int choiceRow(int choice) { return ITEMS_FIRST_ROW + choice; }

void drawChoiceList(Window* items) {
    for (int choice = 0; choice < CHOICE_COUNT; ++choice)
        windPrintf(items, choiceRow(choice), 1, DIALOG_ATTR, "%-*.*s", CHOICE_WIDTH, CHOICE_WIDTH,
                   CHOICE_NAMES[choice]);
}

void paintChoice(Window* items, int choice, Attr attr) {
    windAttr(items, choiceRow(choice), 1, CHOICE_WIDTH, attr);
}

// ---- Values -----------------------------------------------------------------

// The nibble a choice edits. A background value of 8 and above carries the
// blink bit: the attribute byte has no room for bright backgrounds.
int choiceValue(const uint8_t* colours, int choice) {
    const uint8_t byte = colours[colourOf(choice)];
    return isBackground(choice) ? byte >> 4 : byte & 0x0F;
}

// The byte with the choice's nibble replaced and the other nibble kept.
uint8_t withValue(uint8_t byte, int choice, int value) {
    if (isBackground(choice)) return static_cast<uint8_t>((byte & 0x0F) | (value << 4));
    return static_cast<uint8_t>((byte & 0xF0) | value);
}

constexpr int VALUE_COUNT = 16;

// ---- The demonstration window -----------------------------------------------

constexpr int DEMO_TOP = 3, DEMO_LEFT = 43, DEMO_BOTTOM = 11, DEMO_RIGHT = 63;
constexpr int DEMO_WIDTH = DEMO_RIGHT - DEMO_LEFT - 1;  // 19

constexpr const char* DEMO_LABELS[COLOUR_ROLES] = {
    "  Text Normal      ", "  Text HiLight     ", "  Text Edit        ", "  Cursor Edit      ",
    "  Cursor Non-Edit  ", "  Box              ", "  Box Entry        ",
};

int demoRow(int colour_index) { return colour_index + 1; }

void drawDemo(Window* demo, const uint8_t* colours) {
    for (int c = 0; c < COLOUR_ROLES; ++c)
        windText(demo, demoRow(c), 1, DEMO_WIDTH, DEMO_LABELS[c], colours[c]);
}

// ---- The palette ------------------------------------------------------------

constexpr int PALETTE_TOP = 14, PALETTE_LEFT = 32, PALETTE_BOTTOM = 20, PALETTE_RIGHT = 75;
constexpr int PALETTE_WIDTH = PALETTE_RIGHT - PALETTE_LEFT - 1;  // 42
constexpr int PALETTE_ROWS = PALETTE_BOTTOM - PALETTE_TOP - 1;   // 5
constexpr int PALETTE_FOOTER_ROW = PALETTE_BOTTOM - PALETTE_TOP;
constexpr char PALETTE_FOOTER[] = "[ Esc or Enter = Quit ]";

constexpr int COLOURS_PER_ROW = 8;
constexpr int DARK_ROW = 2;    // values 0 to 7
constexpr int BRIGHT_ROW = 4;  // values 8 to 15
constexpr int FIRST_BLOCK_COL = 4;
constexpr int BLOCK_SPACING = 5;


int blockRow(int value) { return value < COLOURS_PER_ROW ? DARK_ROW : BRIGHT_ROW; }
int blockCol(int value) { return FIRST_BLOCK_COL + BLOCK_SPACING * (value % COLOURS_PER_ROW); }

// Each value is a block in that foreground colour on the window's light grey.
Attr blockAttr(int value) { return static_cast<Attr>((DIALOG_ATTR & 0xF0) | value); }

void drawPalette(Window* palette) {
    char blanks[PALETTE_WIDTH + 1];
    char blocks[PALETTE_WIDTH + 1];
    for (int col = 1; col <= PALETTE_WIDTH; ++col) {
        blanks[col - 1] = ' ';
        const bool block = col >= FIRST_BLOCK_COL && (col - FIRST_BLOCK_COL) % BLOCK_SPACING == 0;
        blocks[col - 1] = static_cast<char>(block ? FULL_BLOCK : ' ');
    }
    for (int row = 1; row <= PALETTE_ROWS; ++row) {
        const bool block_row = row == DARK_ROW || row == BRIGHT_ROW;
        windText(palette, row, 1, PALETTE_WIDTH, block_row ? blocks : blanks, DIALOG_ATTR);
    }
    for (int value = 0; value < VALUE_COUNT; ++value)
        windAttr(palette, blockRow(value), blockCol(value), 1, blockAttr(value));
}

void putFrameCell(Window* palette, int row, int col, uint8_t ch) {
    const char text[1] = {static_cast<char>(ch)};
    windText(palette, row, col, 1, text, DIALOG_ATTR);
}

// The eight cells around a block: the frame's corners and edges, or blanks.
void drawFrame(Window* palette, int value, bool erase) {
    const int row = blockRow(value);
    const int col = blockCol(value);
    auto pick = [erase](uint8_t ch) { return erase ? BLANK : ch; };
    putFrameCell(palette, row - 1, col - 1, pick(BOX_TOP_LEFT));
    putFrameCell(palette, row - 1, col, pick(BOX_HORIZONTAL));
    putFrameCell(palette, row - 1, col + 1, pick(BOX_TOP_RIGHT));
    putFrameCell(palette, row, col - 1, pick(BOX_VERTICAL));
    putFrameCell(palette, row, col + 1, pick(BOX_VERTICAL));
    putFrameCell(palette, row + 1, col - 1, pick(BOX_BOTTOM_LEFT));
    putFrameCell(palette, row + 1, col, pick(BOX_HORIZONTAL));
    putFrameCell(palette, row + 1, col + 1, pick(BOX_BOTTOM_RIGHT));
}

// ---- The dialog -------------------------------------------------------------

struct ColourDialog {
    Window* demo;
    Window* palette;
    Window* items;
    uint8_t* colours;
    int choice;
    int framed;  // the palette value that carries the frame
};

// The palette with its footer, and the empty entry list with its footer.
void drawPaletteWindow(Window* W) {
    drawPalette(W);
    windText(W, PALETTE_FOOTER_ROW, CENTRE_COL, 0, PALETTE_FOOTER, DIALOG_ATTR);
}

void drawItemsWindow(Window* W) {
    for (int row : ITEMS_BLANK_ROWS) windPrintf(W, row, 1, DIALOG_ATTR, "%*s", CHOICE_WIDTH, "");
    windText(W, ITEMS_FOOTER_ROW, CENTRE_COL, 0, ITEMS_FOOTER, DIALOG_ATTR);
}

// Left and Right: the next value round the palette, stored at once.
void stepValue(ColourDialog* d, int step) {
    const int value = (choiceValue(d->colours, d->choice) + step + VALUE_COUNT) % VALUE_COUNT;
    const int c = colourOf(d->choice);
    d->colours[c] = withValue(d->colours[c], d->choice, value);
    windAttr(d->demo, demoRow(c), 1, DEMO_WIDTH, d->colours[c]);
}

// Acts on one key; false when the dialog ends.
bool handleKey(ColourDialog* d, KeyCode key) {
    switch (key) {
    case KEY_UP: case KEY_UP_GREY:
        if (d->choice > 0) --d->choice;
        break;
    case KEY_DOWN: case KEY_DOWN_GREY:
        if (d->choice < LAST_CHOICE) ++d->choice;
        break;
    case KEY_HOME: case KEY_PGUP:
        drawChoiceList(d->items);
        d->choice = 0;
        break;
    case KEY_END: case KEY_PGDN:
        drawChoiceList(d->items);
        d->choice = LAST_CHOICE;
        break;
    case KEY_LEFT: case KEY_LEFT_GREY: stepValue(d, -1); break;
    case KEY_RIGHT: case KEY_RIGHT_GREY: stepValue(d, +1); break;
    case KEY_ESC: case KEY_ENTER: return false;
    default: break;
    }
    return true;
}

}  // namespace

void colourDialog(uint8_t* colours) {
    ScopedWindow demo(DEMO_TOP, DEMO_LEFT, DEMO_BOTTOM, DEMO_RIGHT, DIALOG_ATTR, BOX_SINGLE,
                      "[ Demo ]");
    drawDemo(demo, colours);
    ScopedWindow palette(PALETTE_TOP, PALETTE_LEFT, PALETTE_BOTTOM, PALETTE_RIGHT, DIALOG_ATTR,
                         BOX_DOUBLE, "[ Colour Choices ]");
    drawPaletteWindow(palette);
    ScopedWindow items(ITEMS_TOP, ITEMS_LEFT, ITEMS_BOTTOM, ITEMS_RIGHT, DIALOG_ATTR, BOX_DOUBLE,
                       "[ Items ]");
    drawItemsWindow(items);
    drawChoiceList(items);

    ColourDialog d{demo, palette, items, colours, 0, 0};
    d.framed = choiceValue(colours, d.choice);

    // The frame is moved at the top of each pass, so that it follows both a
    // new entry and a new value before the next key is read.
    bool running = true;
    while (running) {
        drawFrame(d.palette, d.framed, true);
        d.framed = choiceValue(colours, d.choice);
        drawFrame(d.palette, d.framed, false);
        paintChoice(d.items, d.choice, BAR_ATTR);
        const KeyCode key = waitKey();
        paintChoice(d.items, d.choice, DIALOG_ATTR);
        running = handleKey(&d, key);
    }
}
