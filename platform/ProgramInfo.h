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

}  // namespace platform
