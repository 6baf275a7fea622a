#pragma once

// Image files for the tests, written with the libraries the plug-ins read them with, or byte by
// byte where the format is a few fields: the test decides every pixel, so what a decoder gives
// back can be checked exactly.

#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// libjpeg needs FILE and size_t declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace imagetest {

typedef std::vector<uint8_t> Bytes;

inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// 24-bit BMP, rows stored from the bottom and padded to four bytes; `bgra` rows from the top.
inline Bytes Bmp24(unsigned int width, unsigned int height, const Bytes& bgra) {
    const unsigned int row = (width * 3 + 3) & ~3u;
    Bytes out{'B', 'M'};
    Put32(out, 54 + row * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (unsigned int y = height; y-- > 0;) {
        for (unsigned int x = 0; x < width; ++x)
            out.insert(out.end(), &bgra[(y * width + x) * 4], &bgra[(y * width + x) * 4] + 3);
        out.insert(out.end(), row - width * 3, 0);
    }
    return out;
}

// 32-bit uncompressed TGA with 8 alpha bits, rows stored from the bottom.
inline Bytes Tga32(unsigned int width, unsigned int height, const Bytes& bgra) {
    Bytes out{0, 0, 2, 0, 0, 0, 0, 0};
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(32);
    out.push_back(0x08);
    for (unsigned int y = height; y-- > 0;)
        out.insert(out.end(), &bgra[y * width * 4], &bgra[(y + 1) * width * 4]);
    return out;
}

// PNG through libpng: 8-bit RGBA, RGB, or palette (`palette` RGBA entries, `indexes` per pixel).
inline Bytes Png(unsigned int width, unsigned int height, png_uint_32 format, const void* pixels,
                 const void* palette = nullptr, int entries = 0) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = format;
    png.colormap_entries = png_uint_32(entries);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, palette);
    Bytes out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, palette)) return Bytes();
    out.resize(size);
    return out;
}

// Baseline JPEG through libjpeg from RGB rows.
inline Bytes Jpeg(unsigned int width, unsigned int height, const Bytes& rgb, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[info.next_scanline * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

// RGBA TIFF through libtiff, written to `path` and read back as bytes.
inline Bytes Tiff(const std::string& path, unsigned int width, unsigned int height, const Bytes& rgba,
                  bool alpha) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return Bytes();
    const uint16_t samples = alpha ? 4 : 3;
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    if (alpha) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    std::vector<uint8_t> row(width * samples);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x)
            for (unsigned int s = 0; s < samples; ++s) row[x * samples + s] = rgba[(y * width + x) * 4 + s];
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    Bytes out;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) out.push_back(uint8_t(c));
        std::fclose(file);
    }
    return out;
}

// A file of tests/data/images (see its README), empty when it cannot be read.
inline Bytes Fixture(const std::string& name) {
    Bytes out;
    if (FILE* file = std::fopen((std::string(ORVO_TEST_DATA_DIR) + "/images/" + name).c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) out.push_back(uint8_t(c));
        std::fclose(file);
    }
    return out;
}

// The 8 x 6 picture the fixtures hold, as bytes blue, green, red, alpha, rows from the top;
// `gray`: red in all three colours.
inline Bytes FixturePicture(bool gray = false) {
    Bytes bgra;
    for (unsigned int y = 0; y < 6; ++y)
        for (unsigned int x = 0; x < 8; ++x) {
            const uint8_t red = uint8_t((x * 31 + y * 7) % 256);
            bgra.push_back(gray ? red : uint8_t((x * y * 11 + 60) % 256));
            bgra.push_back(gray ? red : uint8_t((y * 41 + x * 3 + 20) % 256));
            bgra.push_back(red);
            bgra.push_back(uint8_t(255 - (x + y * 8) * 5));
        }
    return bgra;
}

// The opaque picture of the other BMP fixtures: eight colours of 0 and 255, or (`blackWhite`)
// black where x + y is even and white elsewhere.
inline Bytes FixtureColours(bool blackWhite = false) {
    Bytes bgra;
    for (unsigned int y = 0; y < 6; ++y)
        for (unsigned int x = 0; x < 8; ++x) {
            const unsigned int k = blackWhite ? ((x + y) % 2 ? 7 : 0) : (x + y * 3) % 8;
            bgra.insert(bgra.end(),
                        {uint8_t(k & 4 ? 255 : 0), uint8_t(k & 2 ? 255 : 0), uint8_t(k & 1 ? 255 : 0), 255});
        }
    return bgra;
}

// Blue, green, red, alpha rows turned into red, green, blue(, alpha) rows.
inline Bytes ToRgb(const Bytes& bgra, bool alpha) {
    Bytes out;
    for (size_t i = 0; i < bgra.size(); i += 4) {
        out.push_back(bgra[i + 2]);
        out.push_back(bgra[i + 1]);
        out.push_back(bgra[i]);
        if (alpha) out.push_back(bgra[i + 3]);
    }
    return out;
}

}  // namespace imagetest
