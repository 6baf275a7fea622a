// Every decoder of the imaging kit on the same input (the first byte picks the format), then
// the decoded picture encoded again in that format.

#include <cstdint>
#include <cstdlib>

#include "cximage/CxImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const uint32_t kFormats[] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_PNG,
                                        CXIMAGE_FORMAT_ICO, CXIMAGE_FORMAT_TIF, CXIMAGE_FORMAT_TGA,
                                        CXIMAGE_FORMAT_PCX};
    const uint32_t format = kFormats[data[0] % 7];
    CxImage image(data + 1, uint32_t(size - 1), format);
    if (image.IsValid() && uint64_t(image.GetWidth()) * image.GetHeight() <= 4096) {
        image.GetPixelColor(long(image.GetWidth()) - 1, long(image.GetHeight()) - 1, true);
        uint8_t* buffer = nullptr;
        int32_t length = 0;
        if (image.Encode(buffer, length, format)) std::free(buffer);
    }
    return 0;
}
