// DOS paths on a Linux file system, shared by both backends. Drive C: is a
// Linux folder (the root "/" for the real program, a test's own folder in
// tests); every other drive has no mapping.
#pragma once

#include <cstdio>
#include <string>

// The drive that is mapped onto a Linux folder.
constexpr char MAPPED_DRIVE = 'C';

// Why the current directory has no DOS form: the system's error from
// getcwd in words for the user ("Current directory no longer exists").
std::string currentDirFailure(int error);
// A current directory whose path holds a name with "\" in it.
constexpr const char* CURRENT_DIR_UNNAMEABLE = "Current directory's name holds a \\";

// Linux directory (absolute, below root) to its DOS form below drive C:
// "/home/ann" under root "/" gives "\home\ann"; root itself gives "\".
// Returns false when the directory is not below root, or when a name in it
// holds "\": the DOS form would read that as two names, another file.
bool linuxDirToDos(const std::string& root, const std::string& linux_dir, std::string* dos_dir);

// A Linux path (absolute) to a full DOS path "C:\..." below root.
bool linuxPathToDos(const std::string& root, const std::string& linux_path, std::string* dos_path);

// A full DOS path on drive C: as a Linux path below "/": "C:\a\b" gives
// "/a/b". Other drives have no Linux form and give "".
std::string dosPathToLinux(const std::string& dos_path);

// The folder at this absolute Linux path and those above it, made with
// room for their owner only where missing; false when one cannot be made.
bool makeFolders(const std::string& linux_dir);

// The user's configuration folder for a program name, from the values of
// XDG_CONFIG_HOME and HOME (nullptr when unset): a Linux path, or "" when
// neither gives an absolute one.
std::string userConfigFolder(const char* xdg_config_home, const char* home, const char* name);

// The Linux path below root of a full DOS path on drive C:, each name matched
// without regard to case. With create, the last name may be missing and is
// taken as written. False, with the reason in why, when there is none.
bool resolveDosPath(const std::string& root, const char* dos_path, bool create,
                    std::string* linux_path, std::string* why);

// Open a full DOS path under root: see platOpenFile in platform.h.
FILE* openDosFile(const std::string& root, const char* dos_path, const char* mode, std::string* why,
                  bool* write_refused = nullptr);
// The same for a file or a block device: see platOpenFileOrDevice.
FILE* openDosFileOrDevice(const std::string& root, const char* dos_path, const char* mode,
                          std::string* why, bool* write_refused = nullptr);

// The folder at a Linux path below root (links and ".." followed, as
// realpath does) as a full DOS path: see platFolderOfName in platform.h.
// False with an empty *why when the DOS form cannot name the folder.
bool physicalDosFolder(const std::string& root, const std::string& linux_path, std::string* dos_dir,
                       std::string* why);

// Whether a full DOS path under root names another file than the one open
// on fd: see platNameHoldsOtherFile in platform.h.
bool nameHoldsOtherFile(const std::string& root, const char* dos_path, int fd);

// Remove the file at a full DOS path under root; false when it cannot be.
bool removeDosFile(const std::string& root, const char* dos_path);
