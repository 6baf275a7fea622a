// Decoding through the imaging kit against the bare library call on the same file: the kit's
// price is its checks and the copy into its own image. Files are 512 x 512, written by the kit.

#include <IL/il.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// libjpeg needs FILE and size_t declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "cximage/CxImage.h"

namespace {

// Encodes a synthetic picture once per benchmark, then decodes those bytes in the timed loop,
// either through CxImage or directly with libpng, libjpeg, libtiff or DevIL. The PNG, JPEG and
// TIFF library runs reuse one output buffer, while the kit constructs and destroys an image in
// each iteration. libtiff has no memory reader of its own, so it gets callbacks that work on a
// cursor over the file's bytes.
constexpr unsigned int kSize = 512;

std::vector<uint8_t> File(uint32_t format) {
    CxImage image(kSize, kSize, 32, 0);
    for (unsigned int y = 0; y < kSize; ++y)
        for (unsigned int x = 0; x < kSize; ++x)
            image.SetPixelColor(long(x), long(y), RGBQUAD{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255}, true);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    image.Encode(buffer, size, format);
    // The encoder's buffer is the caller's to release with free, so the bytes are copied into the
    // vector first.
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

void BM_Kit(benchmark::State& state, uint32_t format) {
    const std::vector<uint8_t> file = File(format);
    for (auto _ : state) {
        CxImage image(file.data(), uint32_t(file.size()), format);
        benchmark::DoNotOptimize(image.GetWidth());
    }
}

void BM_BarePNG(benchmark::State& state) {
    const std::vector<uint8_t> file = File(CXIMAGE_FORMAT_PNG);
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (auto _ : state) {
        png_image png;
        // libpng's simplified interface wants a zeroed structure with its version set before the
        // read begins.
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&png, file.data(), file.size());
        // Set after the header is read, which fills in the file's own format, and before the
        // pixels are, so that libpng converts to four bytes per pixel. The stride of 0 below means
        // tightly packed rows, 2048 bytes each.
        png.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_BareJPG(benchmark::State& state) {
    const std::vector<uint8_t> file = File(CXIMAGE_FORMAT_JPG);
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        // The error manager has to be in place before the decompressor is created, because
        // creation can already report through it.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        // Reading the header sets a default output colour space, so this must come after it and
        // before decompression starts.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // The library advances output_scanline itself; scanline 3 lands at byte 3 * 512 * 4 =
            // 6144.
            JSAMPROW row = &pixels[size_t(info.output_scanline) * kSize * 4];
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The read cursor passed to libtiff as its handle. It does not own the file, which must outlive
// it, and each iteration starts a new one at position 0.
struct Memory {
    const std::vector<uint8_t>* file;
    size_t position;
};
tmsize_t Read(thandle_t h, void* out, tmsize_t n) {
    Memory* m = static_cast<Memory*>(h);
    // Cuts the request to what is left: asking for 16 bytes with 10 remaining copies 10 and
    // returns 10.
    const size_t count = std::min(size_t(n), m->file->size() - m->position);
    std::memcpy(out, m->file->data() + m->position, count);
    m->position += count;
    return tmsize_t(count);
}
tmsize_t Write(thandle_t, void*, tmsize_t) {
    return 0;
}
toff_t Seek(thandle_t h, toff_t off, int whence) {
    Memory* m = static_cast<Memory*>(h);
    m->position = size_t(whence == SEEK_SET   ? off
                         : whence == SEEK_CUR ? m->position + off
                                              : m->file->size() + off);
    return m->position;
}
int Close(thandle_t) {
    return 0;
}
toff_t Size(thandle_t h) {
    return static_cast<Memory*>(h)->file->size();
}
// Returning 0 says that no mapping is available, so libtiff goes through Read and Seek. The "m" in
// the open mode also turns mapping off.
int Map(thandle_t, void**, toff_t*) {
    return 0;
}
void Unmap(thandle_t, void*, toff_t) {}

void BM_BareTIF(benchmark::State& state) {
    const std::vector<uint8_t> file = File(CXIMAGE_FORMAT_TIF);
    std::vector<uint8_t> row(kSize * 4);
    for (auto _ : state) {
        Memory memory{&file, 0};
        TIFF* tif = TIFFClientOpen("bench", "rm", &memory, Read, Write, Seek, Close, Size, Map, Unmap);
        // Rows go in ascending order into the same row buffer, so no whole picture is assembled
        // here.
        for (unsigned int y = 0; y < kSize; ++y) TIFFReadScanline(tif, row.data(), y, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(row.data());
    }
}

void BM_BareBMP(benchmark::State& state) {
    const std::vector<uint8_t> file = File(CXIMAGE_FORMAT_BMP);
    // DevIL must be initialised before any other call; doing it here keeps it out of the timing.
    ilInit();
    for (auto _ : state) {
        ILuint name;
        ilGenImages(1, &name);
        // The load, conversion and data calls below act on the bound image, so binding comes
        // first.
        ilBindImage(name);
        ilLoadL(IL_BMP, file.data(), ILuint(file.size()));
        ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE);
        benchmark::DoNotOptimize(ilGetData());
        ilDeleteImages(1, &name);
    }
}

BENCHMARK_CAPTURE(BM_Kit, PNG, uint32_t(CXIMAGE_FORMAT_PNG));
BENCHMARK(BM_BarePNG);
BENCHMARK_CAPTURE(BM_Kit, JPG, uint32_t(CXIMAGE_FORMAT_JPG));
BENCHMARK(BM_BareJPG);
BENCHMARK_CAPTURE(BM_Kit, TIF, uint32_t(CXIMAGE_FORMAT_TIF));
BENCHMARK(BM_BareTIF);
BENCHMARK_CAPTURE(BM_Kit, BMP, uint32_t(CXIMAGE_FORMAT_BMP));
BENCHMARK(BM_BareBMP);

}  // namespace
