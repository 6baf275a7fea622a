// Fuzz target: the region file reader. Whatever it accepts must be written back into a file it
// reads again as the same image (a second write gives the same bytes).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Terrain/OrvoTerrainRegionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OrvoTerrainRegionImage image;
    std::string error;
    if (!OrvoTerrainRegionFile::Read(data, size, image, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> first, second;
    OrvoTerrainRegionFile::Write(image, first);
    OrvoTerrainRegionImage again;
    if (!OrvoTerrainRegionFile::Read(first.data(), first.size(), again, error)) std::abort();
    OrvoTerrainRegionFile::Write(again, second);
    if (first != second) std::abort();
    return 0;
}
