// The search through a real file on disk: a sparse image's holes are
// skipped through what the file system tells, a pattern of zeros is still
// found in a hole, and answers match those of the search through memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/sparse_file.h"
#include "platform/file_holes.h"
#include "platform/file_map.h"
#include "search/file_search.h"

namespace {

constexpr int64_t MiB = int64_t{1} << 20;
constexpr int64_t TiB = int64_t{1} << 40;

class SearchFile : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/ravel-search-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/image.bin";
    }
    void TearDown() override {
        if (file_ != nullptr) std::fclose(file_);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    FILE* open() {
        file_ = std::fopen(path_.c_str(), "rb");
        return file_;
    }
    std::string folder_;
    std::string path_;
    FILE* file_ = nullptr;
};

SearchPattern patternOf(const std::string& bytes) {
    return SearchPattern(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST_F(SearchFile, TheFileSystemTellsWhereDataLies) {
    if (!makeSparseFile(path_, 8 * MiB)) GTEST_SKIP() << "no sparse files here";
    writeFileAt(path_, 3 * MiB, "data");
    FILE* f = open();
    ASSERT_NE(f, nullptr);
    const int64_t data = platNextData(f, 0, 8 * MiB);
    if (data == 0) GTEST_SKIP() << "this file system tells no holes";
    EXPECT_LE(data, 3 * MiB);
    EXPECT_GT(platNextHole(f, data, 8 * MiB), 3 * MiB + 3);
    EXPECT_EQ(platNextData(f, 4 * MiB, 8 * MiB), 8 * MiB);
    EXPECT_EQ(platNextData(f, 5 * MiB, 5 * MiB), 5 * MiB);
}

// Reading the holes of 1 TiB would take minutes: these come back at once.
TEST_F(SearchFile, ASparseImageIsSearchedAcrossItsHoles) {
    if (!makeSparseFile(path_, TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
    const int64_t marker = TiB - 3 * MiB - 2;  // across a page boundary
    writeFileAt(path_, MiB, "first");
    writeFileAt(path_, marker, "MARKER");
    FILE* f = open();
    ASSERT_NE(f, nullptr);
    FileSearchSource source(f);
    EXPECT_EQ(searchForward(source, patternOf("MARKER"), 0, TiB).offset, marker);
    EXPECT_EQ(searchBackward(source, patternOf("MARKER"), 0, TiB).offset, marker);
    EXPECT_EQ(searchForward(source, patternOf("first"), 2, TiB).offset, MiB);
    EXPECT_EQ(searchBackward(source, patternOf("first"), 0, marker).offset, MiB);
    EXPECT_EQ(searchForward(source, patternOf("MARKER"), marker + 1, TiB).outcome,
              SearchOutcome::NOT_FOUND);
    // A match that holds zeros from the hole before it and after it.
    const std::string zeros_around = std::string(3, '\0') + "MARKER" + std::string(3, '\0');
    EXPECT_EQ(searchForward(source, patternOf(zeros_around), 0, TiB).offset, marker - 3);
    EXPECT_EQ(searchBackward(source, patternOf(zeros_around), 0, TiB).offset, marker - 3);
    // Zeros alone lie in the holes.
    EXPECT_EQ(searchForward(source, patternOf(std::string(4, '\0')), 0, TiB).offset, 0);
    EXPECT_EQ(searchBackward(source, patternOf(std::string(4, '\0')), 0, TiB).offset, TiB - 4);
}

// Another program cuts the file short while it is mapped: the scan ends
// without taking the program with it, and says so.
TEST_F(SearchFile, AFileCutShortWhileMappedEndsTheScanOnly) {
    {
        FILE* out = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        const std::string bytes(4 * MiB, 'x');
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    FILE* f = open();
    ASSERT_NE(f, nullptr);
    size_t looked_at = 0;
    const bool whole = platScanMapped(f, 0, 4 * MiB, [&](const uint8_t* bytes, size_t n) {
        ASSERT_EQ(::truncate(path_.c_str(), 0), 0);
        for (size_t i = 0; i < n; i += 4096) looked_at += bytes[i] == 'x';
    });
    EXPECT_FALSE(whole);
    EXPECT_LT(looked_at, size_t{4 * MiB / 4096});
    EXPECT_TRUE(platScanMapped(f, 0, 0, [](const uint8_t*, size_t) {}) == false);
}

}  // namespace
