// Text conversions of the math types: blank-separated numbers in storage order.
#include <locale>
#include <sstream>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

namespace {

// The terminating NUL is not a separator, so the skipping loop in ReadFloats stops at the end of
// the text without a test of its own.
bool IsSeparator(char c) {
    return c == '\t' || c == '\n' || c == ' ';
}

// Reads up to count numbers into values, in order, leaving the rest as they are. Every tab,
// line feed and blank separates: a text that mixes them reads each number in turn, and
// trailing separators do not read as one more (zero) number.
void ReadFloats(const OrvoString& text, float* values, int count) {
    const char* at = text.c_str();
    int n = 0;
    while (n < count) {
        while (IsSeparator(*at)) {
            ++at;
        }
        // Tested after the separators are skipped, so an empty text, or one that ends in blanks,
        // leaves here before an empty token could be converted.
        if (*at == '\0') {
            break;
        }
        const char* end = at;
        while (*end != '\0' && !IsSeparator(*end)) {
            ++end;
        }
        // The token is cut out first, so that the conversion sees one number. With the text "1 2"
        // and a count of 4, values[0] and values[1] are written and the other two keep what the
        // caller put there; numbers beyond count are not looked at.
        values[n++] = OrvoStringConverter::ToFloat(OrvoString(at, 0, static_cast<int>(end - at)));
        at = end;
    }
}

// Precision counts significant digits, since no fixed or scientific format is set: at precision 3
// the value 3.14159 is written as 3.14.
OrvoString WriteFloats(const float* values, int count, unsigned short precision, unsigned short width,
                       char fill) {
    std::ostringstream stream;
    // The classic locale keeps the decimal sign a point and leaves out digit grouping, whatever
    // the process's global locale is.
    stream.imbue(std::locale::classic());
    stream.precision(precision);
    stream.width(width);
    stream.fill(fill);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            stream << ' ';
        }
        stream << values[i];
    }
    return OrvoString(stream.str().c_str());
}

}  // namespace

// Starts from opaque black, so a text of three numbers such as "1 0 0" gives red with alpha 1.
OrvoColor OrvoStringConverter::ToColor(const OrvoString& text) {
    OrvoColor color(0.0f, 0.0f, 0.0f, 1.0f);
    ReadFloats(text, color.ToFloatPtr(), 4);
    return color;
}

OrvoVec3 OrvoStringConverter::ToVec3(const OrvoString& text) {
    OrvoVec3 v(0.0f, 0.0f, 0.0f);
    ReadFloats(text, v.ToFloatPtr(), 3);
    return v;
}

OrvoVec4 OrvoStringConverter::ToVec4(const OrvoString& text) {
    OrvoVec4 v(0.0f, 0.0f, 0.0f, 0.0f);
    ReadFloats(text, v.ToFloatPtr(), 4);
    return v;
}

// Entries the text does not reach keep their value from mat3_identity; an empty text therefore
// returns that matrix unchanged.
OrvoMat3 OrvoStringConverter::ToMat3(const OrvoString& text) {
    OrvoMat3 m = mat3_identity;
    ReadFloats(text, m.ToFloatPtr(), 9);
    return m;
}

OrvoMat4 OrvoStringConverter::ToMat4(const OrvoString& text) {
    OrvoMat4 m = mat4_identity;
    ReadFloats(text, m.ToFloatPtr(), 16);
    return m;
}

OrvoString OrvoStringConverter::ToString(const OrvoVec3& value, unsigned short precision,
                                         unsigned short width, char fill) {
    return WriteFloats(value.ToFloatPtr(), 3, precision, width, fill);
}

OrvoString OrvoStringConverter::ToString(const OrvoVec4& value, unsigned short precision,
                                         unsigned short width, char fill) {
    return WriteFloats(value.ToFloatPtr(), 4, precision, width, fill);
}

OrvoString OrvoStringConverter::ToString(const OrvoColor& value, unsigned short precision,
                                         unsigned short width, char fill) {
    return WriteFloats(value.ToFloatPtr(), 4, precision, width, fill);
}

OrvoString OrvoStringConverter::ToString(const OrvoMat3& value, unsigned short precision,
                                         unsigned short width, char fill) {
    return WriteFloats(value.ToFloatPtr(), 9, precision, width, fill);
}

// Writes the sixteen floats in the order in which ToMat4 reads them, so the text can be read back,
// exact to the chosen precision.
OrvoString OrvoStringConverter::ToString(const OrvoMat4& value, unsigned short precision,
                                         unsigned short width, char fill) {
    return WriteFloats(value.ToFloatPtr(), 16, precision, width, fill);
}
