// Undo, redo and Revert in a real terminal (tmux): typed bytes taken back and
// again, a save undone and saved again, the changed bytes standing out with
// colours and without.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

constexpr int FIRST_GRID_ROW = 2;
constexpr int FIRST_HEX_COL = 5;
constexpr int FIRST_ASCII_COL = 56;

// What tmux shows of one cell: its character and whether it is bold or reversed.
struct CellStyle {
    std::string text;
    bool bold = false;
    bool reverse = false;
};

// The cells of one screen row, styled by the SGR sequences tmux shows them
// with (each UTF-8 character is one cell).
std::vector<CellStyle> styledRow(const std::string& row) {
    std::vector<CellStyle> cells;
    bool bold = false, reverse = false;
    static const std::regex SGR("^\x1b\\[([0-9;]*)m");
    for (size_t i = 0; i < row.size();) {
        std::smatch m;
        std::string rest = row.substr(i);
        if (std::regex_search(rest, m, SGR)) {
            std::string params = m[1].str() + ";";
            for (size_t at = 0, next; (next = params.find(';', at)) != std::string::npos;
                 at = next + 1) {
                const int n = next == at ? 0 : std::stoi(params.substr(at, next - at));
                if (n == 0) bold = reverse = false;
                if (n == 1) bold = true;
                if (n == 22) bold = false;
                if (n == 7) reverse = true;
                if (n == 27) reverse = false;
            }
            i += m.length(0);
            continue;
        }
        size_t len = 1;
        // A UTF-8 character's continuation bytes are 10xxxxxx.
        while (i + len < row.size() && (static_cast<unsigned char>(row[i + len]) & 0xC0) == 0x80)
            ++len;
        cells.push_back({row.substr(i, len), bold, reverse});
        i += len;
    }
    return cells;
}

class Undo : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
        std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << std::string(600, 'a');
    }
    void start() {
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    }
    std::string file() { return readFile(tmux.folder() + "/data.bin"); }
    std::vector<CellStyle> gridRow(int line) {
        std::string all = tmux.screenWithColours();
        size_t start = 0;
        for (int r = 0; r < FIRST_GRID_ROW + line; ++r) start = all.find('\n', start) + 1;
        return styledRow(all.substr(start, all.find('\n', start) - start));
    }
    bool waitForOffsetLine(const std::string& line) { return tmux.waitForText("Offset: " + line); }
    TmuxDriver tmux;
};

TEST_F(Undo, TypingASaveAndARevertAreTakenBackAndTheFileFollowsOnlyTheSaves) {
    start();
    tmux.sendKeys({"M-x", "4", "1"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    tmux.sendKeys({"M-BSpace"});  // undo: the cursor goes back to byte 0, as read
    ASSERT_TRUE(waitForOffsetLine("0 [x00] = 097 [x61]")) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find("[*] Changed"), std::string::npos);
    tmux.sendKeys({"C-y"});  // redo
    ASSERT_TRUE(waitForOffsetLine("0 [x00] = 065 [x41]")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();

    tmux.sendKeys({"M-v"});
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return file()[0] == 'A'; }));
    // Esc then Backspace is undo too, for terminals where Alt does not reach:
    // past the save, the overwritten byte is back, unsaved.
    tmux.sendKeys({"Escape", "BSpace"});
    ASSERT_TRUE(waitForOffsetLine("0 [x00] = 097 [x61]")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    EXPECT_EQ(file()[0], 'A');
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it? N")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 2/3")) << tmux.screenText();
    EXPECT_EQ(file(), std::string(600, 'a'));

    // Back on record 1, its saves can still be undone; Revert asks first
    // (Confirm is on) and puts the record back as last saved.
    tmux.sendKeys({"PageUp", "M-BSpace"});
    ASSERT_TRUE(waitForOffsetLine("0 [x00] = 065 [x41]")) << tmux.screenText();
    tmux.sendKeys({"M-e"});
    ASSERT_TRUE(tmux.waitForText("Revert current record? N")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    ASSERT_TRUE(waitForOffsetLine("0 [x00] = 097 [x61]")) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find("[*] Changed"), std::string::npos);
    tmux.sendKeys({"M-q"});  // nothing is changed: Quit asks nothing
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(file(), std::string(600, 'a'));
}

// The changed byte is bold in both panes, with colours (its bright form) and
// without (vt100); the cursor byte beside it is not, and neither is the byte
// once undone.
TEST_F(Undo, TheChangedByteIsBoldInBothPanesWithColoursAndWithout) {
    for (const char* term : {"tmux-256color", "vt100"}) {
        SCOPED_TRACE(term);
        tmux.setEnv("TERM", term);
        start();
        tmux.sendKeys({"M-x", "4", "1"});
        ASSERT_TRUE(waitForOffsetLine("1 [x01] = 097 [x61]")) << tmux.screenText();
        ASSERT_TRUE(tmux.waitForQuiet());
        std::vector<CellStyle> row = gridRow(0);
        ASSERT_GT(row.size(), static_cast<size_t>(FIRST_ASCII_COL + 1));
        const CellStyle& high = row[FIRST_HEX_COL];
        const CellStyle& glyph = row[FIRST_ASCII_COL];
        EXPECT_EQ(high.text + row[FIRST_HEX_COL + 1].text, "41");
        EXPECT_TRUE(high.bold && row[FIRST_HEX_COL + 1].bold);
        EXPECT_EQ(glyph.text, "A");
        EXPECT_TRUE(glyph.bold);
        EXPECT_FALSE(row[FIRST_HEX_COL + 3].bold);    // the cursor byte
        EXPECT_FALSE(row[FIRST_ASCII_COL + 1].bold);  // and its glyph
        // The hex pane is the edited one, reversed without colours; the
        // cursor byte stays apart from it.
        if (std::string(term) == "vt100") {
            EXPECT_TRUE(high.reverse);
            EXPECT_FALSE(row[FIRST_HEX_COL + 3].reverse);
        }

        tmux.sendKeys({"M-BSpace"});
        ASSERT_TRUE(waitForOffsetLine("0 [x00] = 097 [x61]")) << tmux.screenText();
        ASSERT_TRUE(tmux.waitForQuiet());
        row = gridRow(0);
        EXPECT_FALSE(row[FIRST_HEX_COL + 3].bold);
        EXPECT_FALSE(row[FIRST_ASCII_COL + 1].bold);
        tmux.sendKeys({"M-q"});
        EXPECT_EQ(tmux.waitForExit(), 0);
    }
}

}  // namespace
