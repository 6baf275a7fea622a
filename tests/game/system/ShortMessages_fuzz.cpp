// Fuzz target: the chat's short-message file as the option page and the match's number keys
// read it, in the user data folder of the fuzzer's own home; the input is the file. Every
// message reads as a text of at most kShortMessageUnits units, never empty where its default
// is not. Saved again as the option page saves them, the messages read back as they were (a
// carriage return inside one, which a file may hold, as a blank: a value is one line).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/FuzzFolder.h"
#include "system/ShortMessages.h"

namespace {

// The file, in the home of the fuzzer's own (tests/support/TestHome.cpp).
const std::string& FilePath() {
    static const std::string path = [] {
        const std::string file = platform::Utf16ToUtf8(ShortMessages_Path());
        if (file.empty()) std::abort();  // no user data folder: nothing would be read
        return file;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer quiet;
    const std::string& path = FilePath();
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
    std::u16string messages[kShortMessageCount];
    for (int32_t k = 1; k <= kShortMessageCount; ++k) {
        std::u16string& text = messages[k - 1];
        text = ShortMessages_Read(k);
        if (text.size() > kShortMessageUnits) __builtin_trap();
        if (text.empty() && !ShortMessages_Default(k).empty()) __builtin_trap();
    }
    if (ShortMessages_Write(messages)) {
        for (int32_t k = 1; k <= kShortMessageCount; ++k) {
            std::u16string saved = messages[k - 1];
            std::replace(saved.begin(), saved.end(), u'\r', u' ');
            if (ShortMessages_Read(k) != saved) __builtin_trap();
        }
    }
    std::remove(path.c_str());
    return 0;
}
