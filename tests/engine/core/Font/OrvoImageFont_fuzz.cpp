// Fuzz target: image-font descriptions (".txf") as an image font reads them.

#include <cstdint>

#include "Font/OrvoImageFont.h"
#include "support/ReportCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept for the life of the process and emptied on each run, so reports do not pile up.
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    quiet->Clear();
    if (size > 1 << 20) return 0;
    // There is no manager behind this font.
    OrvoImageFont font(nullptr, "fuzz.txf", 1, "");
    font.LoadFromMemory(data, unsigned(size));
    // Lookups must cope with whatever the input left, including 0 and the "no glyph" value 0xFFFF
    // as codes.
    const unsigned short codes[4] = {0x41, 0x3042, 0xFFFF, 0};
    unsigned short indices[4];
    font.GetWordIndexList(codes, indices, 4);
    float l, t, r, b, ratio;
    for (unsigned short code : codes) {
        font.GetCharTexCoord(code, l, t, r, b, ratio);
        font.GetTextureHandle(code);
    }
    return 0;
}
