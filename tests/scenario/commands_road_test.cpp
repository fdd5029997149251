// The typical edit from the first digit to the record in the file: two hex
// digits, PgDn with the save question, Y.
#include <gtest/gtest.h>

#include <string>

#include "platform/us_keyboard.h"
#include "scenario/commands_session.h"
#include "platform/key_codes.h"

namespace {

TEST(EditRoad, DigitsThenPgDnAndYesWriteTheRecord) {
    Scenario s;
    std::string original;
    for (int i = 0; i < 2 * RECORD_SIZE; ++i) original += static_cast<char>(i / 2);
    s.writeFile("DATA.BIN", original);
    s.type("4").snap("one digit").type("2").key(KEY_PGDN).snap("question");
    s.keys({keyForChar('Y'), KEY_ENTER}).snap("next record");
    RunResult r = s.run(editSession({.options = OPT_HEX | OPT_CONFIRM, .row = 2, .col = 3}));

    const Screen& one = r.snap("one digit");
    EXPECT_EQ(hexShown(one, 2, 3), "41");  // byte 11h: high nibble replaced
    EXPECT_EQ(one.text(22, 68, 11), "[*] Changed");
    EXPECT_EQ(r.snap("question").text(11, 24, 31), "Record may be altered. Save it?");

    const Screen& next = r.snap("next record");
    EXPECT_EQ(next.text(20, 11, 6), "2/2   ");
    EXPECT_EQ(hexShown(next, 2, 3), "91");             // byte 291 of the file
    EXPECT_EQ(highlightedByte(next), (GridPos{2, 4}));  // the typed byte moved it on
    EXPECT_EQ(next.text(22, 68, 11), std::string(11, ' '));

    std::string expected = original;
    expected[2 * 16 + 3] = 0x42;
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
}

}  // namespace
