// The checks behind opening devices and refusing kernel files: what a file
// that says it is empty really holds, which file systems are the kernel's,
// and the Linux name of an open file below the folder that stands for "/".
#include "platform/block_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "harness/scenario.h"

namespace {

struct OpenedFile {
    explicit OpenedFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) {}
    ~OpenedFile() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

TEST(KernelFiles, AreToldFromStoredOnes) {
    Scenario s;
    s.writeFile("empty.bin", "");
    s.writeFile("data.bin", "abc");
    struct Case {
        std::string path;
        bool kernel;
        ZeroLength zero;  // what reading it shows when its length is 0
    };
    const Case cases[] = {
        {"/proc/version", true, ZeroLength::NOT_EMPTY},
        {"/sys/devices/system/cpu/online", true, ZeroLength::NOT_EMPTY},
        {s.path("empty.bin"), false, ZeroLength::EMPTY},
        {s.path("data.bin"), false, ZeroLength::NOT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OpenedFile f(c.path);
        ASSERT_GE(f.fd, 0);
        EXPECT_EQ(onKernelFileSystem(f.fd), c.kernel);
        EXPECT_EQ(probeZeroLength(f.fd), c.zero);
    }
}

TEST(OpenFileLinuxPath, IsCountedFromTheFolderThatStandsForRoot) {
    Scenario s;
    s.makeDir("dev");
    s.writeFile("dev/disk", "x");
    OpenedFile f(s.path("dev/disk"));
    ASSERT_GE(f.fd, 0);
    EXPECT_EQ(openFileLinuxPath(s.root(), f.fd), "/dev/disk");
    EXPECT_EQ(openFileLinuxPath(s.root() + "/", f.fd), "/dev/disk");
    EXPECT_EQ(openFileLinuxPath("/", f.fd), s.path("dev/disk"));
    EXPECT_EQ(openFileLinuxPath(s.path("dev"), f.fd), "/disk");
    EXPECT_EQ(openFileLinuxPath(s.path("de"), f.fd), "");  // not below that folder
}

}  // namespace
