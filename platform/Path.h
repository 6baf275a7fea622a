#pragma once

// Paths as the engine writes them: '\\' and '/' both separate folders, and names may differ in
// letter case from what is on disk (the engine lower-cases the names it stores). Every function
// here that takes a path accepts both. This is the one place where the system's names become
// paths of this machine: every reader and writer of data files and user data opens what it is
// named through it (OpenFile, or NativePath before a call of File.h). Nothing here changes the
// current folder: code that works "inside" a folder joins paths instead.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The path with every '\\' turned into '/'.
std::string ToForwardSlashes(std::string_view path);

bool IsAbsolutePath(std::string_view path);

// `relative` below `base` with one '/' between them; an absolute `relative` (or an empty base)
// stands alone. The result uses '/' only.
std::string JoinPath(std::string_view base, std::string_view relative);

// The path of an existing file or folder, each component spelled as on disk: a component that
// does not exist as written is matched against its folder's entries ignoring the case of 'A' to
// 'Z' (an exact match is preferred; among several others the first in name order). Empty when
// some component is not found.
std::optional<std::string> ResolvePathCase(std::string_view path);

// As ResolvePathCase for the folders that exist; the components from the first missing one on
// are kept as written. For creating a file whose folder exists in another case.
std::string ResolvePathCaseForCreate(std::string_view path);

// A name as the system gives it ('\\' or '/' between folders, any letter case) as this machine
// opens it: an existing file or folder spelled as on disk, else its existing folders so and the
// rest as written, with '/' only. What File.h's exact-name functions are given for data files
// and user data.
std::string NativePath(std::string_view path);

// The C library's fopen on the resolved path: read modes ("r", "rb", "r+") resolve an existing
// file, write and append modes resolve its folder (and an existing file of another case).
std::FILE* OpenFile(std::string_view path, const char* mode);

bool PathExists(std::string_view path);
bool IsFolder(std::string_view path);
bool IsRegularFile(std::string_view path);
// Size in bytes of a regular file; empty when it is missing or not a regular file.
std::optional<std::uint64_t> FileSize(std::string_view path);

// The process's current folder (empty if it cannot be told).
std::string CurrentFolder();
// The full path of the running program (empty if unknown).
std::string ExecutablePath();
// The folder holding the running program, without a trailing '/' (empty if unknown).
std::string ExecutableFolder();
// For a program's start-up only (the game starts in its own folder); library code never
// changes the current folder. Returns false when the folder cannot be entered.
bool ChangeCurrentFolder(std::string_view path);

}  // namespace platform
