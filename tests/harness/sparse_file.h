// Large files made sparse with truncate, as a disk image would be, and read
// and written at offsets past what a 32-bit offset holds. Shared by the
// scenario and the end-to-end tests of large files.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

// An empty file at path stretched to this length; false when the file
// system cannot hold it.
inline bool makeSparseFile(const std::string& path, int64_t length) {
    std::ofstream(path, std::ios::binary).close();
    return ::truncate(path.c_str(), static_cast<off_t>(length)) == 0;
}

// Writes bytes at offset in the file at path, failing the test on a short write.
inline void writeFileAt(const std::string& path, int64_t offset, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Up to n bytes at offset of the file at path; fewer past its end, none
// when it cannot be read.
inline std::string readFileAt(const std::string& path, int64_t offset, size_t n) {
    std::string bytes(n, '\0');
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return "";
    ssize_t got = ::pread(fd, bytes.data(), n, static_cast<off_t>(offset));
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}
