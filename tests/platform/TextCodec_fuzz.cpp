// Arbitrary bytes as UTF-8 and as UTF-16: conversions never fail, the length queries agree with
// them, and converted text is well-formed and converts back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = platform::Utf8ToUtf16(narrow);
    if (wide.size() != platform::Utf16LengthOfUtf8(narrow)) std::abort();
    const std::string back = platform::Utf16ToUtf8(wide);
    if (!platform::IsValidUtf8(back) || platform::Utf8ToUtf16(back) != wide) std::abort();
    if (platform::IsValidUtf8(narrow) && back != narrow) std::abort();

    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const std::string utf8 = platform::Utf16ToUtf8(units);
    if (utf8.size() != platform::Utf8LengthOfUtf16(units) || !platform::IsValidUtf8(utf8)) std::abort();
    return 0;
}
