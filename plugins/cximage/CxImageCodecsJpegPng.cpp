// JPEG through libjpeg (with the BGRA extension of libjpeg-turbo) and PNG through libpng's
// simplified interface, both from and to memory.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    info.out_color_space = JCS_EXT_BGRA;
    if (!image.Allocate(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &image.bgra[size_t(info.output_scanline) * image.width * 4];
        jpeg_read_scanlines(&info, &row, 1);
    }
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

bool DecodePNG(const uint8_t* data, size_t size, CxImagePixels& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        error = png.message;
        return false;
    }
    const png_uint_32 format = png.format;
    if (!image.Allocate(png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    image.indexed = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    // A palette with a transparent entry, or an alpha channel or tRNS chunk otherwise.
    const bool alpha = (format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.alphaPalette = image.indexed && alpha;
    image.alpha = !image.indexed && alpha;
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
