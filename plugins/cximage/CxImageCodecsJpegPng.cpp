// JPEG through libjpeg (with the BGRA extension of libjpeg-turbo; CMYK converted here) and PNG
// through libpng (its full interface for reading, its simplified one for writing), both from
// and to memory.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// libjpeg needs FILE and size_t declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "cximage/CxImage.h"

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr info) {
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    longjmp(error->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

const int kJpegQuality = 90;

// Four bytes cyan, magenta, yellow, black become blue, green, red and an opaque alpha. Adobe's
// files (the ones with its marker) store every ink inverted, 255 for none.
void CmykToBgra(std::vector<uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint32_t through[4];  // what each ink lets through: 255 where there is none
        for (int c = 0; c < 4; ++c) through[c] = inverted ? pixels[i + c] : 255u - pixels[i + c];
        const uint32_t k = through[3];
        pixels[i + 0] = uint8_t((through[2] * k + 127) / 255);
        pixels[i + 1] = uint8_t((through[1] * k + 127) / 255);
        pixels[i + 2] = uint8_t((through[0] * k + 127) / 255);
        pixels[i + 3] = 255;
    }
}

// What a PNG read works on, kept outside the function that holds the jump so that the jump
// skips no object's destructor.
struct PngRead {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    CxImagePixels* image = nullptr;
    std::string* error = nullptr;
    std::vector<png_bytep> rows;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

void PngFail(png_structp png, png_const_charp message) {
    PngRead* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->error->empty()) *read->error = message;
    png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

void PngSource(png_structp png, png_bytep out, png_size_t count) {
    PngRead* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > read->size - read->position) png_error(png, "the file ends inside the picture");
    std::memcpy(out, read->data + read->position, count);
    read->position += count;
}

// Every path out of here, the jump included, leaves the structures freed by the caller's
// ReadPng.
bool ReadPngRows(PngRead& read) {
    png_structp png = read.png;
    png_infop info = read.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &read, PngSource);
    png_set_user_limits(png, 1u << 20, 1u << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!read.image->Allocate(width, height, *read.error)) return false;
    read.image->indexed = colour == PNG_COLOR_TYPE_PALETTE;
    // A palette with a transparent entry, or an alpha channel or tRNS chunk otherwise.
    const bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    read.image->alphaPalette = read.image->indexed && alpha;
    read.image->alpha = !read.image->indexed && alpha;
    png_set_expand(png);  // palettes and small grays to 8 bits, tRNS to an alpha channel
    png_set_scale_16(png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
    read.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) read.rows[y] = &read.image->bgra[size_t(y) * width * 4];
    png_read_image(png, read.rows.data());
    return true;
}

bool ReadPng(PngRead& read) {
    if (read.size < 8 || png_sig_cmp(read.data, 0, 8) != 0) {
        *read.error = "not a PNG file";
        return false;
    }
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngFail, PngQuiet);
    if (!read.png) return false;
    read.info = png_create_info_struct(read.png);
    const bool ok = read.info && ReadPngRows(read);
    png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
    return ok;
}

}  // namespace

namespace cximage {

bool DecodeJPG(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    jpeg_decompress_struct info;
    JpegError jerr;
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = JpegFail;
    jerr.manager.emit_message = JpegQuiet;
    jerr.message[0] = 0;
    jpeg_create_decompress(&info);
    // Everything the jump can skip lives in `image`, which outlives it.
    if (setjmp(jerr.jump)) {
        error = jerr.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // libjpeg turns CMYK (and YCCK) into CMYK only; the colours are made here.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (!image.Allocate(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &image.bgra[size_t(info.output_scanline) * image.width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) CmykToBgra(image.bgra, info.saw_Adobe_marker != 0);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // BGRA output fills the fourth byte with 255.
    return true;
}

bool EncodeJPG(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    jpeg_compress_struct info;
    JpegError jerr;
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = JpegFail;
    jerr.manager.emit_message = JpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_create_compress(&info);
    if (setjmp(jerr.jump)) {
        error = jerr.message;
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = image.width;
    info.image_height = image.height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&image.bgra[size_t(info.next_scanline) * image.width * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(buffer, buffer + length);
    std::free(buffer);
    return true;
}

// The reading half of libpng's full interface: every colour type and depth taken to 8-bit
// blue, green, red, alpha rows (16 bits scaled down, interlaced passes joined), with no gamma
// or colour management, so the texture holds the values the file stores.
bool DecodePNG(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    PngRead read;
    read.data = data;
    read.size = size;
    read.image = &image;
    read.error = &error;
    if (!ReadPng(read)) {
        if (error.empty()) error = "not a PNG file";
        image = CxImagePixels();
        return false;
    }
    return true;
}

bool EncodePNG(const CxImagePixels& image, std::vector<uint8_t>& out, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = image.alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    // The simplified writer wants rows of exactly the chosen format.
    std::vector<uint8_t> rows;
    const uint8_t* source = image.bgra.data();
    if (!image.alpha) {
        rows.resize(size_t(image.width) * image.height * 3);
        for (size_t i = 0, n = size_t(image.width) * image.height; i < n; ++i)
            std::memcpy(&rows[i * 3], &image.bgra[i * 4], 3);
        source = rows.data();
    }
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&png, nullptr, &length, 0, source, 0, nullptr)) {
        error = png.message;
        return false;
    }
    out.resize(length);
    if (!png_image_write_to_memory(&png, out.data(), &length, 0, source, 0, nullptr)) {
        error = png.message;
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}

}  // namespace cximage
