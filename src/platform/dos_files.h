// DOS paths on a Linux file system, shared by both backends. Drive C: is a
// Linux folder (the root "/" for the real program, a test's own folder in
// tests); every other drive has no mapping.
#pragma once

#include <cstdio>
#include <string>

// The drive that is mapped onto a Linux folder.
constexpr char MAPPED_DRIVE = 'C';

// Linux directory (absolute, below root) to its DOS form below drive C:
// "/home/ann" under root "/" gives "\home\ann"; root itself gives "\".
// Returns false when the directory is not below root.
bool linuxDirToDos(const std::string& root, const std::string& linux_dir, std::string* dos_dir);

// A Linux path (absolute) to a full DOS path "C:\..." below root.
bool linuxPathToDos(const std::string& root, const std::string& linux_path, std::string* dos_path);

// Open a full DOS path under root: see platOpenFile in platform.h.
FILE* openDosFile(const std::string& root, const char* dos_path, const char* mode, std::string* why);
