#pragma once

// Texts of the in-match GUI: the user-text table by id (empty without the application) and the
// "%d" and "%s" slots the texts carry, filled in order.

#include <cstdint>
#include <string>

namespace hudtext {

std::u16string Text(int32_t id);
// Every "%d" of the text, in order, becomes the next number; missing numbers leave the rest.
std::u16string WithNumbers(const std::u16string& text, const int32_t* numbers, int count);
std::u16string WithNumber(const std::u16string& text, int32_t number);
std::u16string FromAscii(const std::string& text);

}  // namespace hudtext
