// Feeds arbitrary bytes to the string-table reader; every text it accepts must read back the same
// after being written again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::StringTable table;
    if (!table.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz")) return 0;
    platform::StringTableWriter writer;
    for (const auto& [id, text] : table.Entries())
        if (!writer.Set(id, text)) std::abort();
    platform::StringTable again;
    if (!again.Parse(writer.ToText()) || again.Entries() != table.Entries()) std::abort();
    return 0;
}
