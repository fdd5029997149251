#include <gtest/gtest.h>

#include <string>

#include "app/file_path.h"
#include "platform/scripted/scripted.h"

namespace {

struct ExpandCase {
    const char* drive_c_dir;  // current directory of C:
    const char* drive_d_dir;  // current directory of D:
    const char* name;
    const char* expanded;
    bool fits;
};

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
        // 40 characters fit, 41 do not.
        ExpandCase{"\\", "\\", "\\abcdefghij\\abcdefghij\\abcdefghij\\abcd",
                   "C:\\abcdefghij\\abcdefghij\\abcdefghij\\abcd", true},
        ExpandCase{"\\", "\\", "\\abcdefghij\\abcdefghij\\abcdefghij\\abcde",
                   "C:\\abcdefghij\\abcdefghij\\abcdefghij\\abcde", false}));

}  // namespace
