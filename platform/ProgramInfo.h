#pragma once

// What every program of the project answers to "--help" and "--version" given anywhere among
// its arguments: its usage text, or its name and the project's version, on standard output.

#include <string_view>

namespace platform {

// The project's version, the same for every program.
std::string_view ProductVersion();

// True when an argument asks for help or the version: the answer has been printed and the
// program ends with status 0. `usage` is the whole help text (it ends with a line end).
bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage);

// True when `path`, given as the program's output (`what`: "output file", "folder"), may be
// written. One that starts with '-' is refused with a line on standard error: it is an option
// mistyped or misplaced, never a file to make ("./-x" names a file of that name).
bool IsOutputPath(std::string_view program, std::string_view what, const char* path);

}  // namespace platform
