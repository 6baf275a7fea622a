/*
 * Fills game texts with values without letting the text itself act as a printf format.
 * GuiText_Format parses the conversions by hand, and Convert rebuilds them from the parsed parts
 * so that the length modifier fits the argument passed. Values are taken in order, and only a
 * conversion that gets written uses one up. The lookup and the cut stand apart from this and
 * return copies.
 */
#include "gui/shared/GuiText.h"

#include <cstdio>
#include <vector>

#include "data/GameShellServices.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"

namespace {

// The longest width or precision a conversion may ask for.
constexpr int kMaxWidth = 64;

// Widening through unsigned char keeps a byte above 127 from being sign-extended to 0xFFxx.
std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text != 0; ++text) out.push_back(char16_t(static_cast<unsigned char>(*text)));
    return out;
}

// One conversion with its flags, width and precision put back into a narrow format of our own.
std::u16string Convert(char conversion, const std::string& flags, int width, int precision,
                       const CGuiTextValue& value) {
    char format[32], text[160];
    const std::string spec = "%" + flags + (width >= 0 ? std::to_string(width) : "") +
                             (precision >= 0 ? "." + std::to_string(precision) : "");
    // %s ignores flags, width and precision: a text goes out whole, an integer as plain decimal, a
    // real with the six decimals of std::to_string.
    if (conversion == 's') {
        if (value.kind == CGuiTextValue::TEXT) return value.text;
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value.integer));
        return Ascii(value.kind == CGuiTextValue::REAL ? std::to_string(value.real).c_str() : text);
    }
    if (conversion == 'f') {
        const double real = value.kind == CGuiTextValue::REAL ? value.real : double(value.integer);
        std::snprintf(format, sizeof format, "%sf", spec.c_str());
        std::snprintf(text, sizeof text, format, real);
        return Ascii(text);
    }
    if (value.kind == CGuiTextValue::TEXT) return value.text;
    // A real under an integer conversion loses its fraction toward zero, so 3.9 becomes 3.
    const long long integer =
        value.kind == CGuiTextValue::REAL ? static_cast<long long>(value.real) : value.integer;
    std::snprintf(format, sizeof format, "%sll%c", spec.c_str(), conversion == 'i' ? 'd' : conversion);
    std::snprintf(text, sizeof text, format, integer);
    return Ascii(text);
}

}  // namespace

// Example: "%3.1f%%" with 45.678 parses to width 3 and precision 1, Convert yields "45.7", and
// "%%" adds one percent sign.
std::u16string GuiText_Format(const std::u16string& format, std::initializer_list<CGuiTextValue> values) {
    const std::vector<CGuiTextValue> args(values);
    size_t next = 0;
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out.push_back(format[i]);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out.push_back(u'%');
            ++i;
            continue;
        }
        size_t at = i + 1;
        std::string flags;
        while (at < format.size() && (format[at] == u'-' || format[at] == u'0' || format[at] == u'+' ||
                                      format[at] == u' ' || format[at] == u'#'))
            flags.push_back(char(format[at++]));
        int width = -1, precision = -1;
        // Reading stops once the number reaches 64, so a long run of digits cannot overflow: the
        // largest possible result is 63 * 10 + 9 = 639.
        while (at < format.size() && format[at] >= u'0' && format[at] <= u'9' && width < kMaxWidth)
            width = (width < 0 ? 0 : width * 10) + (format[at++] - u'0');
        if (at < format.size() && format[at] == u'.') {
            ++at;
            precision = 0;
            while (at < format.size() && format[at] >= u'0' && format[at] <= u'9' && precision < kMaxWidth)
                precision = precision * 10 + (format[at++] - u'0');
        }
        const char16_t c = at < format.size() ? format[at] : 0;
        const bool known =
            c == u'd' || c == u'i' || c == u'u' || c == u'x' || c == u'X' || c == u'f' || c == u's';
        // Here i stays put, so the loop copies the rest as plain text and no value is used up:
        // "%q%d" with 5 gives "%q5".
        if (!known || next >= args.size() || width >= kMaxWidth || precision >= kMaxWidth) {
            out.push_back(u'%');  // written as it stands
            continue;
        }
        out += Convert(char(c), flags, width, precision, args[next++]);
        i = at;
    }
    return out;
}

std::u16string GuiText(int32_t id) {
    if (GameApp() != nullptr) return GameApp()->GetShownText(id);
    return GameShell().GetText(uint32_t(id));
}

// With units 5, "abcdef" becomes "abcd"; 1 leaves nothing, and 0 means no cut, which also keeps
// units - 1 from wrapping.
std::u16string GuiText_Cut(std::u16string text, size_t units) {
    if (units > 0 && text.size() > units - 1) text.resize(units - 1);
    return text;
}
