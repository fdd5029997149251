#include "platform/terminal/codec/cell_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model_terminal.h"
#include "platform/terminal/codec/cp437.h"
#include "platform/terminal/codec/input_decoder.h"
#include "platform/terminal/codec/screen_writer.h"
#include "platform/terminal/locale_charset.h"

namespace {

constexpr uint16_t HIDDEN_CURSOR = 0x2607;

// All 256 codes on the top rows, 80 to a row, in Text Normal.
struct AllCodes {
    uint8_t cells[VIDEO_BYTES] = {};
    AllCodes() {
        for (int i = 0; i < VIDEO_BYTES / 2; ++i) {
            cells[i * 2] = i < CELL_CODES ? uint8_t(i) : ' ';
            cells[i * 2 + 1] = 0x07;
        }
    }
};

char32_t shownFor(const ModelTerminal& term, int code) { return term.at(code / 80, code % 80).ch; }

bool isLineGlyph(int code) { return cp437LineLetter(uint8_t(code)) != 0; }

// What a user must see for each code in each locale, decided apart from the
// program's tables: in UTF-8 the glyph; elsewhere box and line glyphs from
// the line-drawing set (double lines as single), and every other glyph as
// itself when the locale has it, else as its stand-in.
// KOI8-R and CP1252 keep characters (box glyphs, shades, the bullet, ƒ) at
// 80h-9Fh, where a terminal in an eight-bit locale reads C1 controls: those
// are stand-ins too. Beyond them, CP1252 has Latin-1's characters, and
// KOI8-R none that the PC set shows but boxes.
struct Locale {
    const char* name;
    const char* codeset;
    ModelEncoding encoding;
    char32_t highest;  // of the locale's characters beyond 9Fh, U+00A0 up to this are shown as such
};

class EveryGlyph : public testing::TestWithParam<Locale> {};

TEST_P(EveryGlyph, ShowsAsTheLocaleAllowsAndSendsNoControlByte) {
    const Locale& locale = GetParam();
    TerminalTraits xterm = traitsFor(nullptr, nullptr, nullptr);
    LocaleCharset charset = charsetNamed(locale.codeset);
    ScreenWriter writer(xterm, charset);
    ModelTerminal term(25, 80, locale.encoding);
    std::string bytes = writer.frame(AllCodes().cells, {0, 0, HIDDEN_CURSOR}, {25, 80});
    term.apply(bytes);
    ASSERT_TRUE(term.errors().empty()) << term.errors().front();

    if (!charset.utf8) {
        for (char b : bytes) {
            auto u = static_cast<uint8_t>(b);
            EXPECT_FALSE(u >= 0x80 && u <= 0x9F) << "C1 control " << int(u);
            EXPECT_TRUE(u <= locale.highest) << "byte " << int(u) << " outside the locale";
        }
    }
    for (int code = 0; code < CELL_CODES; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << std::hex << code);
        char32_t glyph = cp437Glyph(uint8_t(code));
        char32_t shown = shownFor(term, code);
        bool locale_has = (glyph >= 0x20 && glyph < 0x7F) || (glyph >= 0xA0 && glyph <= locale.highest);
        if (charset.utf8) {
            EXPECT_EQ(shown, glyph);
        } else if (isLineGlyph(code) && xterm.line_drawing.byteFor(cp437LineLetter(uint8_t(code)))) {
            EXPECT_TRUE(shown >= 0x2500 && shown < 0x2600) << "not drawn: " << uint32_t(shown);
        } else if (locale_has) {
            EXPECT_EQ(shown, glyph);
        } else {
            EXPECT_EQ(shown, char32_t(cp437StandIn(uint8_t(code))));
        }
    }
    // A few by name: corners, a double line drawn single, the backdrop shade.
    if (!charset.utf8) {
        EXPECT_EQ(shownFor(term, 0xDA), U'┌');
        EXPECT_EQ(shownFor(term, 0xC9), U'┌');
        EXPECT_EQ(shownFor(term, 0xBA), U'│');
        EXPECT_EQ(shownFor(term, 0xB0), U'▒');
        EXPECT_EQ(shownFor(term, 0x82), locale.highest == 0xFF ? U'é' : U'e');
    }
}

INSTANTIATE_TEST_SUITE_P(CellGlyphs, EveryGlyph,
                         testing::Values(Locale{"C", "ANSI_X3.4-1968", ModelEncoding::LATIN1, 0x7F},
                                         Locale{"Latin1", "ISO-8859-1", ModelEncoding::LATIN1, 0xFF},
                                         Locale{"KOI8R", "KOI8-R", ModelEncoding::LATIN1, 0x7F},
                                         Locale{"CP1252", "CP1252", ModelEncoding::LATIN1, 0xFF},
                                         Locale{"UTF8", "UTF-8", ModelEncoding::UTF8, 0x10FFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every stand-in is printable ASCII, and printable ASCII stands for itself.
TEST(CellGlyphs, EveryCodeHasAPrintableStandIn) {
    for (int code = 0; code < CELL_CODES; ++code) {
        char c = cp437StandIn(uint8_t(code));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(c, char(code)) << code;
        }
    }
}

// Without a line-drawing set the box glyphs fall back to their stand-ins.
TEST(CellGlyphs, NoLineDrawingSetMeansStandIns) {
    GlyphTable table = glyphTable(charsetNamed("ANSI_X3.4-1968"), LineDrawing());
    EXPECT_EQ(table[0xDA].bytes, "+");
    EXPECT_EQ(table[0xC4].bytes, "-");
    EXPECT_EQ(table[0xBA].bytes, "|");
    EXPECT_FALSE(table[0xDA].line_drawing);
}

// A console font has the PC glyphs its Unicode map names; those it lacks
// (the check mark, the smiley, the shades in some fonts) are their
// stand-ins, in UTF-8 and in an eight-bit locale alike.
TEST(CellGlyphs, GlyphsTheConsoleFontLacksAreStandIns) {
    std::vector<UnicodeToGlyph> map;
    uint16_t position = 0;
    for (int code = 0; code < CELL_CODES; ++code) {
        char32_t glyph = cp437Glyph(uint8_t(code));
        if (glyph != U'√' && glyph != U'☺' && glyph != U'é' && glyph != U'─')
            map.push_back({uint16_t(glyph), position++});
    }
    const ConsoleFont font = consoleFontFrom(map);
    EXPECT_FALSE(font.glyphs_512);
    TerminalTraits console = traitsFor(nullptr, nullptr, nullptr);
    GlyphTable utf8 = glyphTable(charsetNamed("UTF-8"), console.line_drawing, &font);
    EXPECT_EQ(utf8[0xFB].bytes, "v");  // √
    EXPECT_EQ(utf8[0x01].bytes, std::string(1, cp437StandIn(0x01)));
    EXPECT_EQ(utf8[0x82].bytes, "e");  // é
    EXPECT_EQ(utf8[0xC4].bytes, "-");  // ─
    EXPECT_EQ(utf8[0xFE].bytes, "■") << "a glyph the font has";
    EXPECT_EQ(utf8[0xDA].bytes, "┌");
    EXPECT_EQ(utf8['A'].bytes, "A");
    GlyphTable latin1 = glyphTable(charsetNamed("ISO-8859-1"), console.line_drawing, &font);
    EXPECT_EQ(latin1[0x82].bytes, "e");
    EXPECT_EQ(latin1[0x81].bytes, "\xFC") << "ü, which the font has";
    EXPECT_TRUE(latin1[0xDA].line_drawing);

    map.push_back({0x263B, 300});  // a glyph beyond the first 256
    EXPECT_TRUE(consoleFontFrom(map).glyphs_512);
}

// Outside UTF-8 a typed byte from 80h up is one character of the locale:
// its cell code in Latin-1, nothing in C; the keys after it are never lost.
TEST(CellGlyphs, TypedEightBitCharactersAreTheLocales) {
    struct Case {
        const char* codeset;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"ISO-8859-1", {0x0082, 0x1E61, 0x0081, 0x00E1, 0x1E61}},  // é a ü ß a
        {"ANSI_X3.4-1968", {0x1E61, 0x1E61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset);
        EightBitCodes codes = eightBitInputCodes(charsetNamed(c.codeset));
        InputDecoder decoder(ControlH::CTRL_H, &codes);
        std::vector<InputEvent> events;
        decoder.feed("\xE9" "a\xFC\x80\xDF" "a", &events);
        std::vector<uint16_t> keys;
        for (const InputEvent& e : events) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys);
        EXPECT_FALSE(decoder.holding());
    }
}

// The locale in the environment decides; the program's own stays C.
class LocaleEnvironment : public testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("LC_ALL");
        saved_ = before ? std::optional<std::string>(before) : std::nullopt;
    }
    void TearDown() override {
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    std::optional<std::string> saved_;
};

TEST_F(LocaleEnvironment, DecidesTheCharacterSet) {
    setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(localeCharset().utf8);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(localeCharset().utf8);
    // Not installed here, but named UTF-8: taken at its word.
    setenv("LC_ALL", "xx_YY.UTF-8", 1);
    EXPECT_TRUE(localeCharset().utf8);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

// The eight-bit locales as the user has them installed (.ci/run makes
// them with localedef): no glyph of any is a byte from 80h to 9Fh.
TEST_F(LocaleEnvironment, NoEightBitLocaleGetsAByteFrom80hTo9Fh) {
    const char* locales[] = {"en_US.ISO-8859-1", "ru_RU.KOI8-R", "en_US.CP1252"};
    int installed = 0;
    for (const char* name : locales) {
        SCOPED_TRACE(name);
        setenv("LC_ALL", name, 1);
        if (!std::setlocale(LC_CTYPE, "")) continue;
        std::setlocale(LC_CTYPE, "C");
        ++installed;
        LocaleCharset charset = localeCharset();
        ASSERT_FALSE(charset.utf8);
        GlyphTable table = glyphTable(charset, traitsFor(nullptr, nullptr, nullptr).line_drawing);
        for (int code = 0; code < CELL_CODES; ++code)
            for (char b : table[code].bytes)
                EXPECT_FALSE(uint8_t(b) >= 0x80 && uint8_t(b) <= 0x9F) << "code " << code;
    }
    if (installed == 0) GTEST_SKIP() << "none of the eight-bit locales is installed (localedef)";
}

TEST_F(LocaleEnvironment, ALatin1LocaleHasItsAccentedLetters) {
    setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    if (!std::setlocale(LC_CTYPE, ""))
        GTEST_SKIP() << "no en_US.ISO-8859-1 locale (localedef -i en_US -f ISO-8859-1 en_US.ISO-8859-1)";
    std::setlocale(LC_CTYPE, "C");
    LocaleCharset latin1 = localeCharset();
    EXPECT_FALSE(latin1.utf8);
    EXPECT_EQ(latin1.bytes[0x82], 0xE9);  // é
    EXPECT_EQ(latin1.bytes[0xE1], 0xDF);  // ß
    EXPECT_EQ(latin1.bytes[0xC9], 0);     // no box glyphs
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

}  // namespace
