// An error that says nothing about whether the file may be written (an I/O
// error, a full disk) is reported as it is when a file is opened: the file
// is not opened for viewing in its place, and a length that cannot be taken
// is not shown as an empty file.
#include <gtest/gtest.h>

#include <string>

#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "platform/scripted/scripted.h"

namespace {

struct OpenError {
    const char* what;
    FileStep step;
    int at;  // the n-th step of its kind fails
};

TEST(OpenErrors, AnIoErrorOnOpeningIsReportedAndOpensNothing) {
    const OpenError cases[] = {
        {"opening for update", FileStep::OPEN, 1},
        {"examining what opened", FileStep::EXAMINE, 1},
        {"measuring the file", FileStep::EXAMINE, 2},
    };
    for (const OpenError& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("data.bin", std::string(300, 'a'));
        s.failFileStepAt(c.step, c.at);
        s.snap("message").key(KEY_ESC).key(KEY_ESC).snap("no file").key(KEY_ALT_Q);
        RunResult r = s.runProgram({"data.bin"});
        const std::string message = r.snap("message").dump();
        EXPECT_TRUE(contains(message, "Unable to open C:\\DATA.BIN")) << message;
        EXPECT_TRUE(contains(message, "Input/output error")) << message;
        const Screen& after = r.snap("no file");
        EXPECT_EQ(after.text(19, 11, 41), std::string(41, ' ')) << after.dump();
        EXPECT_EQ(after.text(20, 11, 6), "0/0   ");
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
