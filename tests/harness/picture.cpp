/*
 * Checks a region of a screen against rows of text and, on a mismatch, builds a message showing
 * both. The expected rows are decoded from UTF-8 and passed through the code page 437 table; the
 * screen's cells go through the same table and are encoded back, so the two sides compare as plain
 * strings. Colours are checked cell by cell instead, each against the legend. The screen comes
 * either from the scripted machine's present video or from bytes captured earlier.
 */
#include "harness/picture.h"

#include <cstdio>

#include "platform/scripted/scripted.h"
#include "platform/terminal/codec/cp437.h"

namespace {

// The characters of a UTF-8 row.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The lead byte keeps its low bits and each following byte adds six: for E2h 94h 82h extra
        // is 2, the mask 0Fh, and ch goes 2h, 94h, 2502h.
        char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            ch = (ch << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        out += ch;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t ch : text) appendUtf8(&out, ch);
    return out;
}

// The region as glyph rows, as wide as each expected row.
Picture actualRows(const Screen& screen, int top, int left, const Picture& expected) {
    Picture rows;
    for (size_t r = 0; r < expected.size(); ++r) {
        std::u32string row;
        // The width counts characters, not bytes: a line-drawing glyph takes three bytes in UTF-8
        // but one cell.
        const size_t width = decodeUtf8(expected[r]).size();
        for (size_t c = 0; c < width; ++c)
            row += cp437Glyph(screen.ch(top + static_cast<int>(r), left + static_cast<int>(c)));
        rows.push_back(encodeUtf8(row));
    }
    return rows;
}

// The bars at both ends make trailing blanks visible in a failure message.
std::string framed(const Picture& rows) {
    std::string out;
    for (const std::string& row : rows) out += "  |" + row + "|\n";
    return out;
}

std::string hex(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", value);
    return text;
}

}  // namespace

std::string repeated(const std::string& glyph, int count) {
    std::string row;
    for (int i = 0; i < count; ++i) row += glyph;
    return row;
}

int pictureWidth(const Picture& picture) {
    return picture.empty() ? 0 : static_cast<int>(decodeUtf8(picture[0]).size());
}

Screen screenOf(const std::vector<uint8_t>& video) {
    Screen screen;
    screen.video = video;
    return screen;
}

Screen shownScreen() {
    Screen screen;
    const uint8_t* video = script::shownVideo();
    // A copy, so what the machine draws later leaves this screen as it was.
    screen.video.assign(video, video + VIDEO_BYTES);
    return screen;
}

testing::AssertionResult showsPicture(const Screen& screen, int top, int left,
                                      const Picture& picture) {
    // Glyphs compare through the screen's own glyph table, so that 00h and a
    // blank read the same, as they look.
    Picture expected;
    for (const std::string& row : picture) {
        std::u32string glyphs;
        for (char32_t ch : decodeUtf8(row)) {
            const int code = cp437FromUnicode(ch);
            // A character with no code in the table stays as written.
            glyphs += code < 0 ? ch : cp437Glyph(static_cast<uint8_t>(code));
        }
        expected.push_back(encodeUtf8(glyphs));
    }
    const Picture actual = actualRows(screen, top, left, expected);
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at row " << top << ", column " << left
                                       << "\nexpected:\n" << framed(expected)
                                       << "shown:\n" << framed(actual);
}

testing::AssertionResult showsColours(const Screen& screen, int top, int left,
                                      const Picture& map, const AttrLegend& legend) {
    testing::AssertionResult result = testing::AssertionSuccess();
    bool failed = false;
    for (size_t r = 0; r < map.size(); ++r) {
        // The map is walked by bytes, so its letters must be single-byte characters for a column
        // to match a cell.
        for (size_t c = 0; c < map[r].size(); ++c) {
            const char letter = map[r][c];
            if (letter == ' ') continue;
            const int row = top + static_cast<int>(r), col = left + static_cast<int>(c);
            const auto named = legend.find(letter);
            // A letter missing from the legend ends the check at once, and mismatches gathered so
            // far are dropped.
            if (named == legend.end()) {
                return testing::AssertionFailure() << "no attribute for '" << letter << "'";
            }
            if (screen.attr(row, col) == named->second) continue;
            // The first mismatch replaces the success; later ones add their lines to the same
            // failure, so one message lists them all.
            if (!failed) result = testing::AssertionFailure();
            failed = true;
            result << "\n  (" << row << ", " << col << ") is " << hex(screen.attr(row, col))
                   << ", not '" << letter << "' " << hex(named->second);
        }
    }
    return result;
}
