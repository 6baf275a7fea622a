#pragma once

// Texts of the language that hold a number to fill in ("times_%d", "%d goals to go"). They come
// from outside the program, so they are never handed to printf as formats: only the first
// integer conversion (%d, %i or %u with flags and a width) takes the number, "%%" gives "%",
// and every other "%" stays as it is.

#include <cstdint>
#include <string>

// The text with the number in its first integer conversion; with hasNumber false no conversion
// is filled (only "%%" changes).
std::string GameText_Fill(const char* format, bool hasNumber, int64_t number);
inline std::string GameText_FillNumber(const std::string& format, int64_t number) {
    return GameText_Fill(format.c_str(), true, number);
}
