// The map reader on any bytes (".ovt" and ".ovc" files share it): a file it takes is written
// back, and the image read again, then everything is released.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/ovt/MapBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ovttest::Buffers* buffers = new ovttest::Buffers();
    (void)buffers;
    KVRN_ORVO_MAP_PLUGIN::CMapIO io;
    KVRN_ORVO_MAP_PLUGIN::CMap* map = nullptr;
    if (io.Read(&map, data, unsigned(size)) != 0) return 0;
    void* image = nullptr;
    unsigned int length = 0;
    if (io.Write(&image, &length, map) == 0) {
        KVRN_ORVO_MAP_PLUGIN::CMap* again = nullptr;
        if (io.Read(&again, image, length) != 0) __builtin_trap();  // what the writer makes, the reader takes
        delete again;
        io.ReleaseModelDataBuffer(&image);
    }
    delete map;
    return 0;
}
