// TIFF through libtiff, on a memory block for reading and a growing memory file for writing.
// Errors and warnings go to the handle's own handlers, never to standard error.

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cximage/CxImage.h"

namespace {

// The file as libtiff sees it. DecodeTIF sets `data` and `size`, EncodeTIF sets `out`, and the
// callbacks test those pointers to refuse the other direction. Nothing here is owned, and libtiff
// keeps the struct's address as its handle, so the struct and what it points to must outlive
// TIFFClose.
struct MemoryFile {
    const uint8_t* data = nullptr;        // reading
    std::vector<uint8_t>* out = nullptr;  // writing
    size_t size = 0;
    size_t position = 0;
    std::string* error = nullptr;
};

// Copies at most what is left and answers the shorter count. With size 100 and position 96, a
// request for 16 bytes yields 4.
tmsize_t MemRead(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (!file->data || count < 0 || file->position >= file->size) return 0;
    const size_t n = std::min(size_t(count), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, n);
    file->position += n;
    return tmsize_t(n);
}

tmsize_t MemWrite(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (!file->out || count < 0) return 0;
    const size_t end = file->position + size_t(count);
    // Writes may also land inside the file, as when libtiff returns to patch an offset, so the
    // vector grows only when needed. After a seek past the end the gap becomes zeros: size 8,
    // position 10 and 4 bytes give size 14, with bytes 8 and 9 zero.
    if (end > file->out->size()) file->out->resize(end);
    std::memcpy(file->out->data() + file->position, buffer, size_t(count));
    file->position = end;
    file->size = file->out->size();
    return count;
}

toff_t MemSeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // SEEK_SET keeps this base of 0. With 100 bytes to read, target 100 is accepted and the next
    // read gives nothing, while 101 fails.
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size;
    const uint64_t target = base + offset;
    // A reader may not seek past its block; a writer's file grows when it writes there.
    if (target > (file->out ? uint64_t(1) << 32 : file->size)) return toff_t(-1);
    file->position = size_t(target);
    return target;
}

int MemClose(thandle_t) {
    return 0;
}

toff_t MemSize(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->size;
}

// Zero tells libtiff that there is no mapping, so it reads through MemRead.
int MemMap(thandle_t, void**, toff_t*) {
    return 0;
}

void MemUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message, cut at 255 characters, and drops later ones. Returning 1 marks it as
// handled, so libtiff does not pass it to its global handler. Text can be stored even when the
// load succeeds, so callers must go by the returned bool.
int OnError(TIFF*, void* user, const char*, const char* format, va_list args) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    if (file && file->error && file->error->empty()) *file->error = text;
    return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

TIFF* Open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &file);
    // Bounds each single allocation libtiff makes for this handle, so a header with absurd sizes
    // fails instead of claiming the memory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(CxImage::kMaxPixels * 4));
    TIFF* tif = TIFFClientOpenExt("memory", mode, &file, MemRead, MemWrite, MemSeek, MemClose, MemSize,
                                  MemMap, MemUnmap, options);
    // libtiff has copied the settings by now, so the options can go whether or not the open
    // worked.
    TIFFOpenOptionsFree(options);
    return tif;
}

// Divides each colour by its alpha, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) /
// 128 = 128. A colour larger than its alpha would pass 255 and is clamped. Alpha 0 is skipped
// because it cannot divide, 255 because nothing would change. The size must be a multiple of four.
void Unpremultiply(std::vector<uint8_t>& bgra) {
    for (size_t i = 0; i < bgra.size(); i += 4) {
        const uint32_t alpha = bgra[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (size_t c = 0; c < 3; ++c)
            bgra[i + c] = uint8_t(std::min<uint32_t>(255, (bgra[i + c] * 255u + alpha / 2) / alpha));
    }
}

}  // namespace

namespace cximage {

bool DecodeTIF(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    MemoryFile file;
    file.data = data;
    file.size = size;
    file.error = &error;
    TIFF* tif = Open(file, "rm");
    if (!tif) {
        if (error.empty()) error = "not a TIFF file";
        return false;
    }
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 1, extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    char message[1024] = "";
    // Asked before Allocate, so a layout libtiff cannot turn into RGBA costs no pixel memory.
    // libtiff expects the message buffer to hold 1024 bytes.
    if (!TIFFRGBAImageOK(tif, message)) {
        error = message;
        TIFFClose(tif);
        return false;
    }
    if (!image.Allocate(width, height, error)) {
        TIFFClose(tif);
        return false;
    }
    image.indexed = photometric == PHOTOMETRIC_PALETTE;
    const uint16_t alphaKind = extraCount > 0 && extra ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
    image.alpha = alphaKind == EXTRASAMPLE_ASSOCALPHA || alphaKind == EXTRASAMPLE_UNASSALPHA;
    // libtiff's RGBA reader multiplies unassociated alpha into the colours; told that the alpha
    // is associated, it hands the samples over as stored.
    if (alphaKind == EXTRASAMPLE_UNASSALPHA) {
        // Copied because `extra` points into memory that libtiff owns and replaces in
        // TIFFSetField. `alphaKind` still holds the kind stored in the file, so these pictures
        // skip the division at the end.
        std::vector<uint16_t> kinds(extra, extra + extraCount);
        kinds[0] = EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, extraCount, kinds.data());
    }
    uint16_t bits = 0, planar = 0, orientation = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    bool ok = false;
    // Plain 8-bit RGB and RGBA strips are taken row by row as stored.
    if (bits == 8 && planar == PLANARCONFIG_CONTIG && photometric == PHOTOMETRIC_RGB &&
        orientation == ORIENTATION_TOPLEFT && (samples == 3 || samples == 4) && !TIFFIsTiled(tif) &&
        TIFFScanlineSize(tif) == tmsize_t(width) * samples) {
        // The scanline size test above makes a row fit this buffer exactly: 100 RGB pixels take
        // 300 bytes.
        std::vector<uint8_t> row(size_t(width) * samples);
        ok = true;
        for (uint32_t y = 0; y < height && ok; ++y) {
            ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
            uint8_t* d = &image.bgra[size_t(y) * width * 4];
            for (uint32_t x = 0; x < width && ok; ++x, d += 4) {
                const uint8_t* s = &row[size_t(x) * samples];
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = samples == 4 ? s[3] : 255;
            }
        }
    } else {
        // Everything else through the RGBA reader: one 32-bit word per pixel, red in the low byte.
        std::vector<uint32_t> raster(size_t(width) * height);
        // The final 0 lets libtiff carry on past strips or tiles it cannot decode, so a partly
        // damaged file may still load here, whereas the row path stops at its first bad row.
        ok = TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 0;
        for (size_t i = 0; ok && i < raster.size(); ++i) {
            const uint32_t p = raster[i];
            uint8_t* d = &image.bgra[i * 4];
            d[0] = uint8_t(TIFFGetB(p));
            d[1] = uint8_t(TIFFGetG(p));
            d[2] = uint8_t(TIFFGetR(p));
            d[3] = uint8_t(TIFFGetA(p));
        }
    }
    TIFFClose(tif);
    if (!ok) {
        if (error.empty()) error = "cannot read the TIFF image";
        return false;
    }
    // Textures hold straight alpha: colours stored multiplied by alpha are divided again.
    if (alphaKind == EXTRASAMPLE_ASSOCALPHA) Unpremultiply(image.bgra);
    return true;
}

// Writes four 8-bit samples even for an opaque picture, in a layout that DecodeTIF reads back on
// its row by row path.
bool EncodeTIF(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    MemoryFile file;
    file.out = &bytes;
    file.error = &error;
    TIFF* tif = Open(file, "w");
    if (!tif) {
        if (error.empty()) error = "cannot start a TIFF file";
        return false;
    }
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Must follow the width, bit depth, sample and planar settings, from which libtiff works out
    // the row size.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uint8_t> row(size_t(image.width) * 4);
    bool ok = true;
    for (uint32_t y = 0; y < image.height && ok; ++y) {
        const uint8_t* s = &image.bgra[size_t(y) * image.width * 4];
        for (uint32_t x = 0; x < image.width; ++x) {
            row[x * 4 + 0] = s[x * 4 + 2];
            row[x * 4 + 1] = s[x * 4 + 1];
            row[x * 4 + 2] = s[x * 4 + 0];
            row[x * 4 + 3] = s[x * 4 + 3];
        }
        ok = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    TIFFClose(tif);  // flushes the directory into `bytes`
    if (!ok) {
        if (error.empty()) error = "cannot write the TIFF image";
        return false;
    }
    // Swapped only on success, so after a failure the caller's `out` keeps its old content.
    out.swap(bytes);
    return true;
}

}  // namespace cximage
