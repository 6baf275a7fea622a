#pragma once

// The program's terminal and the secrets a program is handed outside its command line: whether
// the program owns the terminal of a descriptor, a line read from the terminal without echo, the first line
// of a descriptor or a file, and an environment value taken out of the environment as it is read (so that
// programs started later do not inherit it).

#include <cstddef>
#include <string>

namespace platform {

// True when the descriptor is a terminal and the program's process group is that terminal's
// foreground group: what it reads there is typed for it. A program whose starter has given the
// terminal back to the shell (it runs in the background) may not prompt there, whatever
// `isatty` says: the shell takes the keys, and a read stops the program or fails.
bool OwnsTerminal(int descriptor);
// Writes `prompt` to standard error and reads one line from standard input with echo turned
// off (restored afterwards, also when the read fails). False at the end of the input.
bool ReadHiddenLine(const std::string& prompt, std::string& line);
// One line of a descriptor, read byte by byte so that nothing behind it is taken (at most
// `maxLength` bytes kept, without the line end and a CR before it). False at the end of input.
bool ReadLine(int descriptor, std::string& line, std::size_t maxLength);
// The first line of a descriptor (read up to its line end, at most `maxLength` bytes, without
// the line end and a CR before it); the descriptor is closed. False when nothing can be read.
bool ReadFirstLine(int descriptor, std::string& line, std::size_t maxLength);
bool ReadFirstLineOfFile(const std::string& path, std::string& line, std::size_t maxLength);
// Waits up to `timeoutMs` for input on a descriptor; true when something (or its end) is there.
bool WaitForInput(int descriptor, int timeoutMs);
// The value of an environment variable, which is then overwritten where it was and removed;
// false when it is not set.
bool TakeEnvironmentValue(const char* name, std::string& value);
// Overwrites a text that held a secret before it is released.
void EraseSecret(std::string& text);
void EraseSecret(std::u16string& text);

}  // namespace platform
