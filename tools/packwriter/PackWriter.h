#pragma once

// Writes new ".ovp" packs in the engine's pack layout (pack/OrvoPackLayout.h): every entry
// gets one block, a whole number of 512-byte units long (one unit for an empty entry), its
// data zero-padded; then the extra area of one zero byte, the name table, the entry table, the
// block table and the trailer. The same files in the same order always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace packwriter {

class PackWriter {
public:
    // False (and nothing added) when the entry would not fit a pack's 32-bit offsets.
    bool Add(const std::string& path, const std::vector<uint8_t>& data);
    // The whole pack file.
    std::vector<uint8_t> Build() const;
    size_t GetEntryCount() const { return m_vecEntries.size(); }

private:
    struct Entry {
        std::string path;
        uint32_t size;
        uint32_t blockOffset;
        uint32_t blockLength;
        uint8_t digest[16];
    };
    std::vector<uint8_t> m_vecData;
    std::vector<Entry> m_vecEntries;
};

}  // namespace packwriter
