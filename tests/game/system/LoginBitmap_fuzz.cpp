// Login images as they come: an accepted bitmap holds exactly its pixels.

#include <cstdint>
#include <cstdlib>

#include "system/LoginBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLoginBitmap bitmap;
    if (!DecodeLoginBitmap(data, size, bitmap)) {
        if (!bitmap.m_Pixels.empty()) std::abort();
        return 0;
    }
    if (bitmap.m_Pixels.size() != size_t(bitmap.m_nWidth) * size_t(bitmap.m_nHeight)) std::abort();
    return 0;
}
