/*
 * Checks how expandPath turns a typed name into a full DOS path, given a current directory for
 * each of two drives. The table test sets up the scripted platform for a row, then compares both
 * the return value and the text. The second test covers the length limit, where a false result
 * still comes with the complete text.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/file_path.h"
#include "platform/scripted/scripted.h"

namespace {

struct ExpandCase {
    const char* drive_c_dir;  // current directory of C:
    const char* drive_d_dir;  // current directory of D:
    const char* name;
    const char* expanded;
    // The return value expected of expandPath. Each row of the table expects true; false is
    // covered by the length test below.
    bool fits;
};

// GoogleTest finds this by argument lookup and labels a failing row with its typed name instead of
// the raw bytes of the struct.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class ExpandPath : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandPath, GivesTheFullDosPath) {
    const ExpandCase& c = GetParam();
    script::reset("/");
    script::setCurrentDir('C', c.drive_c_dir);
    script::setCurrentDir('D', c.drive_d_dir);
    std::string full;
    EXPECT_EQ(expandPath(c.name, &full), c.fits);
    EXPECT_EQ(full, c.expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpandPath,
    ::testing::Values(
        ExpandCase{"\\WORK", "\\", "data.bin", "C:\\WORK\\data.bin", true},
        ExpandCase{"\\WORK", "\\DATA", "d:y.bin", "D:\\DATA\\y.bin", true},
        ExpandCase{"\\WORK", "\\", "D:Y.BIN", "D:\\Y.BIN", true},
        ExpandCase{"\\WORK", "\\", "\\tmp\\x", "C:\\tmp\\x", true},
        ExpandCase{"\\WORK", "\\", "/tmp/x", "C:\\tmp\\x", true},
        ExpandCase{"\\WORK\\SUB", "\\", "./a/../b.bin", "C:\\WORK\\SUB\\b.bin", true},
        ExpandCase{"\\WORK\\SUB", "\\", "..\\..\\..\\top", "C:\\top", true},
        ExpandCase{"\\WORK\\SUB", "\\", "sub2/./c", "C:\\WORK\\SUB\\sub2\\c", true},
        ExpandCase{"\\WORK", "\\", "", "C:\\WORK", true},
        ExpandCase{"\\", "\\", ".", "C:\\", true},
        ExpandCase{"\\", "\\", "c:\\a\\\\b", "C:\\a\\b", true},
        // Far past the 40 characters the screen shows.
        ExpandCase{"\\", "\\", "\\abcdefghij\\abcdefghij\\abcdefghij\\abcdefghij\\x",
                   "C:\\abcdefghij\\abcdefghij\\abcdefghij\\abcdefghij\\x", true}));

TEST(ExpandPath, FullPathsFitUpToTheSystemsLimit) {
    script::reset("/");
    script::setCurrentDir('C', "\\WORK");
    std::string full;
    // "C:" and a backslash before the name.
    std::string longest(PLAT_PATH_MAX - 3, 'a');
    // The leading backslash starts at the root, so \WORK adds nothing: 3 + (PLAT_PATH_MAX - 3)
    // characters is exactly the limit.
    EXPECT_TRUE(expandPath(("\\" + longest).c_str(), &full));
    EXPECT_EQ(full.size(), static_cast<size_t>(PLAT_PATH_MAX));
    EXPECT_FALSE(expandPath(("\\" + longest + "b").c_str(), &full));
    EXPECT_EQ(full, "C:\\" + longest + "b");
}

}  // namespace
