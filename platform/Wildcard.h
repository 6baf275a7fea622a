#pragma once

// File-name patterns as the game's data writes them for folder searches, so that patterns
// written for it ("*.*", "*.xml", "data??.dll") select the same files:
// - '*' matches any run of characters, '?' one character; letters match in either case
//   ('A' to 'Z' against 'a' to 'z'; other characters exactly).
// - '?' may also match nothing at the end of the name or just before a '.', so "??.txt" matches
//   "a.txt".
// - A '.' followed by '*' or '?', or ending the pattern, matches a '.' or the end of the name:
//   "*.*" and "a.*" also match names without a dot, and "*." matches only names without one.
// - A '*' followed by '.' cannot run past the last '.' of the name.
// Names and patterns are UTF-8; '?' matches one character, not one byte.

#include <string_view>

namespace platform {

bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
