// Loop devices made for a test: a block device backed by an image file, as
// a disk or a partition would be, so the editor can be tried on a real
// device without touching one of the machine's own. Only root can make
// them; where they cannot be made, the test skips and says why.
//
// A LoopDevice unmounts what it mounted and detaches its device when it
// goes, so a test that fails half-way leaves nothing behind.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/shell_quote.h"

class LoopDevice {
public:
    // Attaches a new loop device to the image file at path.
    explicit LoopDevice(const std::string& image) {
        if (::geteuid() != 0) {
            failure_ = "loop devices can only be made by root";
            return;
        }
        int status = 0;
        std::string out = run("losetup --find --show " + shellQuote(image), &status);
        // The device's name is a line of its own among any warnings.
        size_t at = out.rfind("/dev/");
        bool named = at != std::string::npos && (at == 0 || out[at - 1] == '\n');
        if (status == 0 && named) device_ = out.substr(at, out.find('\n', at) - at);
        if (device_.empty()) failure_ = "losetup could not attach a loop device here: " + out;
    }

    ~LoopDevice() {
        unmount();
        // The kernel keeps a write protection on the device after it is
        // detached: the next user of the device must not inherit it.
        if (write_protected_) run("blockdev --setrw " + shellQuote(device_), nullptr);
        if (!device_.empty()) run("losetup --detach " + shellQuote(device_), nullptr);
    }

    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    bool ok() const { return !device_.empty(); }
    // Why there is no device, for the skip message.
    const std::string& failure() const { return failure_; }
    // "/dev/loop3".
    const std::string& device() const { return device_; }
    // "C:\DEV\LOOP3", as the editor shows it.
    std::string dosName() const {
        std::string name = "C:";
        for (char c : device_) name += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
        return name;
    }
    // The device's number, for a node of it made elsewhere (mknod).
    dev_t number() const {
        struct stat st;
        return ::stat(device_.c_str(), &st) == 0 ? st.st_rdev : 0;
    }

    // Makes an ext2 file system on the device; false, with the reason in
    // *why, when that cannot be done here (no mkfs.ext2).
    bool makeFileSystem(std::string* why) {
        int status = 0;
        std::string out = run("mkfs.ext2 -q -F " + shellQuote(device_), &status);
        if (status != 0) *why = "mkfs.ext2 failed: " + out;
        return status == 0;
    }

    // Makes an ext2 file system on the device and mounts it on a new folder
    // of its own, until the LoopDevice goes; false, with the reason in *why,
    // when that cannot be done here (no mkfs.ext2, no ext2 in the kernel).
    bool mountNewFileSystem(std::string* why) {
        if (!makeFileSystem(why)) return false;
        int status = 0;
        std::string out;
        char folder[] = "/tmp/ravel-mnt-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            *why = "no folder to mount on";
            return false;
        }
        out = run("mount -t ext2 " + shellQuote(device_) + " " + shellQuote(folder), &status);
        if (status != 0) {
            ::rmdir(folder);
            *why = "mount failed: " + out;
            return false;
        }
        mount_point_ = folder;
        return true;
    }

    // Tries to mount the device on a new folder, as a user would while the
    // editor holds it: true when the mount worked (it is undone at once).
    bool mountSucceeds() {
        char folder[] = "/tmp/ravel-mnt-XXXXXX";
        if (::mkdtemp(folder) == nullptr) return false;
        int status = 0;
        run("mount -t ext2 " + shellQuote(device_) + " " + shellQuote(folder), &status);
        if (status == 0) run("umount " + shellQuote(folder), nullptr);
        ::rmdir(folder);
        return status == 0;
    }

    // Makes the device refuse writes from now on, as a write-protect switch
    // does, until the LoopDevice goes; false when it cannot be done.
    bool writeProtect() {
        int status = 0;
        run("blockdev --setro " + shellQuote(device_), &status);
        write_protected_ = true;
        return status == 0;
    }

    void unmount() {
        if (mount_point_.empty()) return;
        int status = 0;
        run("umount " + shellQuote(mount_point_), &status);
        if (status != 0) run("umount --lazy " + shellQuote(mount_point_), nullptr);
        ::rmdir(mount_point_.c_str());
        mount_point_.clear();
    }

private:
    // A shell command's output and error text, and its exit status.
    static std::string run(const std::string& command, int* status) {
        std::string text;
        FILE* p = ::popen((command + " 2>&1").c_str(), "r");
        if (p == nullptr) {
            if (status) *status = -1;
            return text;
        }
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        int wstatus = ::pclose(p);
        if (status) *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        return text;
    }

    std::string device_;
    std::string failure_;
    std::string mount_point_;
    bool write_protected_ = false;
};

// Skips the test, saying why, when the loop device could not be made.
#define SKIP_WITHOUT_LOOP_DEVICE(loop)                                                  \
    do {                                                                                \
        if (!(loop).ok()) GTEST_SKIP() << "no loop device: " << (loop).failure();       \
    } while (0)
