#pragma once

// Texts of the string table that take values ("Current star point:%d (%3.1f%%)",
// "From[%s]:>%s\n"). They come from the language module, outside the program, so they are never
// handed to printf as formats: GuiText_Format fills the conversions %d, %i, %u, %x (with flags
// and a width), %f (with a precision) and %s with the values in order, "%%" gives "%", and any
// other "%" sequence, or one without a value left, stays as written. A value of the wrong kind
// is written as its own kind (a number for %s is its decimal text).

#include <cstdint>
#include <initializer_list>
#include <string>

struct CGuiTextValue {
    enum EKind { INTEGER, REAL, TEXT };
    CGuiTextValue(int32_t v) : kind(INTEGER), integer(v) {}          // NOLINT: values of a list
    CGuiTextValue(int64_t v) : kind(INTEGER), integer(v) {}          // NOLINT
    CGuiTextValue(uint32_t v) : kind(INTEGER), integer(v) {}         // NOLINT
    CGuiTextValue(double v) : kind(REAL), real(v) {}                 // NOLINT
    CGuiTextValue(const std::u16string& v) : kind(TEXT), text(v) {}  // NOLINT
    CGuiTextValue(const char16_t* v) : kind(TEXT), text(v != nullptr ? v : u"") {}  // NOLINT

    EKind kind;
    int64_t integer = 0;
    double real = 0.0;
    std::u16string text;
};

std::u16string GuiText_Format(const std::u16string& format, std::initializer_list<CGuiTextValue> values);
// The game's text of an id (empty when none has it); a copy, so that the next lookup cannot
// change it.
std::u16string GuiText(int32_t id);
// The text cut to at most `units` - 1 code units, as a buffer of that many would hold it.
std::u16string GuiText_Cut(std::u16string text, size_t units);
