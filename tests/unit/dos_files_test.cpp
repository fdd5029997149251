/*
 * Opens files by DOS path below a scratch folder that plays drive C:, and turns Linux paths back
 * into DOS ones. The tests lay out real files, folders and pipes there, then check which of them a
 * path reaches, or that it is refused. They need a file system that tells upper from lower case,
 * since some put two names side by side that differ only in that.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <string>

#include "harness/scenario.h"
#include "harness/sparse_file.h"
#include "platform/dos_files.h"
#include "platform/platform.h"

namespace {

class DosFiles : public ::testing::Test {
protected:
    Scenario s;
    // The caller owns the stream and closes it, directly or through contentOf. A refusal gives
    // nullptr, with the reason in why when one is passed.
    FILE* open(const std::string& dos, const char* mode = "r+b", std::string* why = nullptr) {
        return openDosFile(s.root(), dos.c_str(), mode, why);
    }
    // Reads the whole stream from its start and closes it, so f must not be used afterwards.
    std::string contentOf(FILE* f) {
        std::string text;
        char buf[64];
        size_t n;
        std::rewind(f);
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
        return text;
    }
};

// Case is ignored in the folder name as well as in the file name.
TEST_F(DosFiles, ComponentsMatchWhateverTheirCase) {
    s.writeFile("Work/Data.bin", "mixed");
    FILE* f = open("C:\\WORK\\DATA.BIN");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(contentOf(f), "mixed");
}

TEST_F(DosFiles, TheTypedSpellingWinsOverNamesDifferingByCase) {
    s.writeFile("data.bin", "lower");
    s.writeFile("DATA.BIN", "upper");
    FILE* f = open("C:\\data.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(contentOf(f), "lower");
}

// Data.Bin equals neither name exactly, so there is no better match to prefer and picking one
// could edit the wrong file.
TEST_F(DosFiles, AnAmbiguityTheSpellingDoesNotSettleFails) {
    s.writeFile("data.bin", "lower");
    s.writeFile("DATA.BIN", "upper");
    std::string why;
    EXPECT_EQ(open("C:\\Data.Bin", "r+b", &why), nullptr);
    EXPECT_NE(why.find("differ only by case"), std::string::npos);
}

TEST_F(DosFiles, OnlyRegularFilesOnDriveCOpen) {
    s.makeDir("DIR");
    ASSERT_EQ(::mkfifo(s.path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(open("C:\\DIR"), nullptr);
    EXPECT_EQ(open("C:\\PIPE"), nullptr);  // refused without blocking
    EXPECT_EQ(open("C:\\"), nullptr);
    EXPECT_EQ(open("C:\\MISSING"), nullptr);
    // The file exists under C:, so only the drive letter can be why the next open fails.
    s.writeFile("x.bin", "x");
    EXPECT_EQ(open("D:\\X.BIN"), nullptr);
}

// A writer waiting for a reader of a named pipe goes on as soon as anyone
// opens the pipe; a refusal that opened it first would let the writer through.
TEST_F(DosFiles, APipeIsRefusedWithoutBeingOpened) {
    const std::string pipe = s.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child blocks in open until the pipe has a reader. It leaves by _exit so that it runs
    // neither the fixture's destructors nor the rest of the tests.
    if (writer == 0) _exit(::open(pipe.c_str(), O_WRONLY) >= 0 ? 0 : 1);
    // Gives the child time to reach its open before the refusals are tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    EXPECT_EQ(open("C:\\PIPE"), nullptr);
    EXPECT_EQ(open("C:\\PIPE", "w+b"), nullptr);
    // Gives a writer that was let through time to exit, so that the check below would see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // With WNOHANG, 0 means that the child is still running, so still waiting for a reader.
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the writer got a reader";

    // Now lets the writer through on purpose; without a reader the blocking waitpid would hang.
    // O_NONBLOCK keeps this open from waiting in turn.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ::waitpid(writer, &status, 0);
    if (reader >= 0) ::close(reader);
}

TEST_F(DosFiles, FilesPast2GiBOpen) {
    s.writeFile("big.bin", "");
    // 2^31 is one more than a signed 32-bit offset can hold, and 5 GiB is past an unsigned one
    // too. The files are sparse and take almost no disk space.
    for (off_t size : {off_t{0x80000000LL}, off_t{5LL << 30}}) {
        ASSERT_EQ(::truncate(s.path("big.bin").c_str(), size), 0);
        FILE* f = open("C:\\BIG.BIN");
        EXPECT_NE(f, nullptr) << size;
        if (f) std::fclose(f);
    }
}

// 1 PiB and one byte more: only a file system with room for such a size
// (tmpfs takes any sparse size) can hold the file.
TEST_F(DosFiles, FilesLargerThan1PiBAreRefused) {
    char folder[] = "/dev/shm/ravel-dos-XXXXXX";
    if (::mkdtemp(folder) == nullptr) GTEST_SKIP() << "no /dev/shm";
    const std::string path = std::string(folder) + "/huge.bin";
    if (!makeSparseFile(path, MAX_FILE_BYTES + 1)) {
        ::unlink(path.c_str());
        ::rmdir(folder);
        GTEST_SKIP() << "the file system takes no file of 1 PiB";
    }
    std::string why;
    EXPECT_EQ(openDosFile(folder, "C:\\HUGE.BIN", "r+b", &why), nullptr);
    EXPECT_EQ(why, "Files larger than 1 PiB cannot be edited");
    // Exactly 1 PiB still opens: the limit itself is allowed, and only what exceeds it is refused.
    ASSERT_EQ(::truncate(path.c_str(), MAX_FILE_BYTES), 0);
    FILE* f = openDosFile(folder, "C:\\HUGE.BIN", "r+b", nullptr);
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

TEST_F(DosFiles, CreatingUsesTheGivenNameOrTheExistingOne) {
    s.makeDir("Tools");
    FILE* f = open("C:\\TOOLS\\ravel.cfg", "w+b");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(s.exists("Tools/ravel.cfg"));
    // A name that merely begins like the one asked for must not count as a match.
    s.writeFile("Tools/RAVEL.CFG.old", "");
    f = open("C:\\tools\\RAVEL.CFG", "w+b");  // the existing ravel.cfg, truncated
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The typed spelling was not created beside ravel.cfg.
    EXPECT_FALSE(s.exists("Tools/RAVEL.CFG"));
}

TEST(DosPathForm, LinuxDirectoriesBelowTheRoot) {
    std::string dos;
    ASSERT_TRUE(linuxDirToDos("/", "/home/ann/work", &dos));
    EXPECT_EQ(dos, "\\home\\ann\\work");
    ASSERT_TRUE(linuxDirToDos("/", "/", &dos));
    EXPECT_EQ(dos, "\\");
    ASSERT_TRUE(linuxDirToDos("/tmp/t", "/tmp/t/a", &dos));
    EXPECT_EQ(dos, "\\a");
    // The root must end at a whole folder name: /tmp/tx starts with the same letters as /tmp/t but
    // is not below it.
    EXPECT_FALSE(linuxDirToDos("/tmp/t", "/tmp/tx", &dos));
    // A backslash in a name would come back as a separator: another folder.
    EXPECT_FALSE(linuxDirToDos("/", "/tmp/a\\b", &dos));
    EXPECT_FALSE(linuxPathToDos("/", "/opt/x\\y/ravel", &dos));
    ASSERT_TRUE(linuxPathToDos("/", "/usr/bin/ravel", &dos));
    EXPECT_EQ(dos, "C:\\usr\\bin\\ravel");
}

}  // namespace
