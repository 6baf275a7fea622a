// Framebuffer storage, colour packing and PNG read-back.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Raster/OrvoRaster.h"

namespace OrvoRaster {

namespace {

// Clamped to [0, 1] without branches; NaN becomes 0 (max with 0 first).
inline uint32_t ToByte(float c) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f);
}

// Lets unique_ptr close the file on every return path. The result of fclose is dropped here, so a
// writer has to check for errors before the handle goes.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

}  // namespace

// Discards the old contents even when the size is unchanged. The three planes always get width *
// height entries in row order, which the indexing in ReadPixel and SavePng relies on.
void Resize(Framebuffer& fb, uint32_t width, uint32_t height) {
    fb.width = width;
    fb.height = height;
    // Widened before multiplying, since 65536 x 65536 would wrap to 0 in 32 bits.
    const size_t n = static_cast<size_t>(width) * height;
    fb.color.assign(n, 0);
    fb.depth.assign(n, 1.0f);
    fb.stencil.assign(n, 0);
}

// Alpha goes in the top byte, then red, green and blue: r = 1, g = 0, b = 0, a = 1 packs to
// 0xFFFF0000. Out-of-range channels are clamped, not wrapped.
uint32_t PackColor(const Color& c) {
    return (ToByte(c.a) << 24) | (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
}

// Each byte maps to byte / 255, which PackColor rounds back to the same byte.
Color UnpackColor(uint32_t argb) {
    constexpr float k = 1.0f / 255.0f;
    return Color{((argb >> 16) & 0xFF) * k, ((argb >> 8) & 0xFF) * k, (argb & 0xFF) * k, (argb >> 24) * k};
}

void Clear(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil) {
    std::fill(fb.color.begin(), fb.color.end(), argb);
    std::fill(fb.depth.begin(), fb.depth.end(), depth);
    std::fill(fb.stencil.begin(), fb.stencil.end(), stencil);
}

// Outside the image the result is 0, which a caller cannot tell from a stored pixel of 0.
uint32_t ReadPixel(const Framebuffer& fb, uint32_t x, uint32_t y) {
    if (x >= fb.width || y >= fb.height) return 0;
    return fb.color[static_cast<size_t>(y) * fb.width + x];
}

bool SavePng(const Framebuffer& fb, const std::string& path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // Tested before fopen, because mode "wb" would already have truncated an existing file.
    if (fb.width == 0 || fb.height == 0) return fail("empty framebuffer");
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return fail("cannot open the file for writing");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail("cannot create the PNG writer");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("cannot create the PNG writer");
    }
    std::vector<uint8_t> row(static_cast<size_t>(fb.width) * 4);
    // libpng reports an error by jumping back here, so this must precede the first call that
    // writes. The row buffer is declared above it so that the jump does not skip its construction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("the PNG writer failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, fb.width, fb.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < fb.height; ++y) {
        const uint32_t* src = &fb.color[static_cast<size_t>(y) * fb.width];
        for (uint32_t x = 0; x < fb.width; ++x) {
            // PNG wants the bytes in R, G, B, A order. Shifting keeps this independent of
            // endianness: 0x80FF4020 is written as FF 40 20 80.
            row[x * 4 + 0] = static_cast<uint8_t>(src[x] >> 16);
            row[x * 4 + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[x * 4 + 2] = static_cast<uint8_t>(src[x]);
            row[x * 4 + 3] = static_cast<uint8_t>(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show up here.
    if (std::fflush(file.get()) != 0) return fail("cannot write the file");
    return true;
}

// Pixels come back in PackColor's layout. The outputs are assigned only after decoding succeeds,
// so a false return leaves them untouched.
bool LoadPng(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels,
             std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail("cannot open the file");
    uint8_t sig[8];
    if (std::fread(sig, 1, 8, file.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) return fail("not a PNG file");

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail("cannot create the PNG reader");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("cannot create the PNG reader");
    }
    std::vector<uint8_t> rgba;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("the PNG file is damaged");
    }
    png_init_io(png, file.get());
    // The signature check has already consumed these eight bytes from the stream.
    png_set_sig_bytes(png, 8);
    // Refuse absurd sizes before anything is allocated for them.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    // These conversions bring palette, grey, 16-bit and alpha-less images to 8-bit RGBA, with
    // alpha 0xFF where the file has none. They must be set before png_read_update_info, which
    // recomputes the row size.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const uint32_t w = png_get_image_width(png, info);
    const uint32_t h = png_get_image_height(png, info);
    // The buffer below assumes four bytes per pixel; a longer row would be written past its end.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("unsupported PNG layout");
    }
    rgba.resize(static_cast<size_t>(w) * h * 4);
    std::vector<png_bytep> rows(h);
    // The row pointers refer into rgba, so it must already have its final size.
    for (uint32_t y = 0; y < h; ++y) rows[y] = &rgba[static_cast<size_t>(y) * w * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // The casts matter: a uint8_t promotes to signed int, where 0xFF << 24 does not fit.
        pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return true;
}

}  // namespace OrvoRaster
