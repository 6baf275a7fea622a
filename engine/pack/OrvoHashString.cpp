#include "pack/OrvoHashString.h"

#include <cctype>

namespace {

// The table is the word sequence of the generator s = (s * 125 + 3) mod 0x2AAAAB started at
// 0x00100001: each word takes the low 16 bits of two successive states (high half first), and
// word i + 256 * j is produced as the j-th of the five words made for i.
constexpr std::array<uint32_t, ORVO_HASH_BUFFER_SIZE> MakeHashBuffer() {
    std::array<uint32_t, ORVO_HASH_BUFFER_SIZE> table{};
    uint32_t s = 0x00100001u;
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 5; ++j) {
            s = (s * 125u + 3u) % 0x2AAAABu;
            uint32_t hi = s & 0xFFFFu;
            s = (s * 125u + 3u) % 0x2AAAABu;
            uint32_t lo = s & 0xFFFFu;
            table[i + 256 * j] = (hi << 16) | lo;
        }
    }
    return table;
}

}  // namespace

const std::array<uint32_t, ORVO_HASH_BUFFER_SIZE> g_listOrvoHashBuffer = MakeHashBuffer();

uint32_t OrvoHashString(int type, const char* name) {
    uint32_t h = 0x7FED7FEDu;
    uint32_t s = 0xEEEEEEEEu;
    if (type < 0 || type > 4 || name == nullptr) return h;
    const uint32_t* row = g_listOrvoHashBuffer.data() + 256 * type;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        uint32_t c = static_cast<unsigned char>(std::toupper(*p));
        h = (h + s) ^ row[c];
        s = c + s * 33u + h + 3u;
    }
    return h;
}
