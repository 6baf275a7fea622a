// Arbitrary bytes as texture surfaces of every format: decoding reads only the image's bytes
// and writes only its pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Raster/OrvoRaster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const uint32_t format = data[0] % 32;
    const uint32_t width = 1 + data[1] % 64, height = 1 + data[2] % 64;
    if (!OrvoRaster::IsKnownFormat(format)) return 0;
    const uint32_t bytes = OrvoRaster::ImageSize(format, width, height);
    if (size - 3 < bytes) return 0;
    // Exactly the image's bytes, so a read past them is caught.
    std::vector<uint8_t> image(data + 3, data + 3 + bytes);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    OrvoRaster::DecodeImage(format, width, height, image.data(), OrvoRaster::RowPitch(format, width),
                            pixels.data());
    if (!OrvoRaster::IsBlockFormat(format)) {
        std::vector<uint8_t> again(bytes);
        OrvoRaster::EncodeImage(format, width, height, pixels.data(), again.data(),
                                OrvoRaster::RowPitch(format, width));
    }
    return 0;
}
