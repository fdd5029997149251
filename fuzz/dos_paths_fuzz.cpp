// DOS paths matched against a folder of names that differ by case: each
// name in a path is the one spelled exactly so, else the one name that
// differs from it only by the case of its ASCII letters; a name that could
// mean two is refused, and with create a missing last name is taken as
// written. A path found this way, written back as a DOS path, finds the
// same file again.
//
// The input: the folder's names (each in the drive's root or in a folder
// made before it), then the names of the path, its separators and whether
// it may create its last name.
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/dos_files.h"

namespace fs = std::filesystem;

namespace {

// Letters in both cases, a dot, and bytes past ASCII, whose case is not
// ASCII's and so never matched.
constexpr char NAME_CHARS[] = {'a', 'A', 'k', 'K', '.', '_', '\xE9', '\xC9'};
constexpr int MAX_NAME_LENGTH = 3;
constexpr int MAX_NAMES = 10;
constexpr int MAX_PATH_NAMES = 4;

const std::string& driveRoot() { return fuzzFolder("ravel-fuzz-dos-paths"); }

std::string nameFrom(FuzzedDataProvider* p) {
    std::string name;
    const int length = p->ConsumeIntegralInRange(1, MAX_NAME_LENGTH);
    for (int i = 0; i < length; ++i) name += p->PickValueInArray(NAME_CHARS);
    // The system's own names for a folder and the one above it are not
    // names a user's path holds: the path is expanded before it is matched.
    if (name == "." || name == "..") name = "_";
    return name;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameButCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The rule on its own: false when the path finds nothing, or could mean two.
bool expectedPath(const std::vector<std::string>& names, bool create, std::string* linux_path) {
    std::string at = driveRoot();
    for (size_t i = 0; i < names.size(); ++i) {
        std::error_code ec;
        if (!fs::is_directory(fs::symlink_status(at, ec))) return false;
        std::vector<std::string> found;
        bool exact = false;
        for (const auto& entry : fs::directory_iterator(at, ec)) {
            const std::string name = entry.path().filename().string();
            if (name == names[i]) exact = true;
            if (sameButCase(name, names[i])) found.push_back(name);
        }
        std::string real;
        if (exact)
            real = names[i];
        else if (found.size() == 1)
            real = found[0];
        else if (found.empty() && create && i + 1 == names.size())
            real = names[i];
        else
            return false;
        at += "/" + real;
    }
    *linux_path = at;
    return true;
}

void makeNames(FuzzedDataProvider* p) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(driveRoot(), ec)) fs::remove_all(entry.path(), ec);
    std::vector<std::string> folders = {driveRoot()};
    const int count = p->ConsumeIntegralInRange(0, MAX_NAMES);
    for (int i = 0; i < count; ++i) {
        const std::string& parent = folders[p->ConsumeIntegralInRange<size_t>(0, folders.size() - 1)];
        const std::string path = parent + "/" + nameFrom(p);
        const bool folder = p->ConsumeBool();
        if (fs::exists(fs::symlink_status(path, ec))) continue;
        if (folder) {
            fs::create_directory(path, ec);
            folders.push_back(path);
        } else {
            std::ofstream(path) << "x";
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    makeNames(&provider);
    std::vector<std::string> names;
    std::string dos = "C:";
    const int count = provider.ConsumeIntegralInRange(1, MAX_PATH_NAMES);
    for (int i = 0; i < count; ++i) {
        names.push_back(nameFrom(&provider));
        dos += provider.ConsumeBool() ? "\\" : "/";
        dos += names.back();
    }
    const bool create = provider.ConsumeBool();

    std::string got, why;
    const bool found = resolveDosPath(driveRoot(), dos.c_str(), create, &got, &why);
    std::string want;
    const bool expected = expectedPath(names, create, &want);
    FUZZ_CHECK(found == expected);
    if (!found) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(got == want);

    // What was found, as a DOS path again, finds the same.
    struct stat st;
    if (::lstat(got.c_str(), &st) != 0) return 0;  // a name to create
    std::string again_dos, again;
    FUZZ_CHECK(linuxPathToDos(driveRoot(), got, &again_dos));
    FUZZ_CHECK(resolveDosPath(driveRoot(), again_dos.c_str(), false, &again, &why));
    FUZZ_CHECK(again == got);
    return 0;
}
