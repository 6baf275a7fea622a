/*
 * Decodes a PNG through libpng's simplified interface and hands the pixels to the window. A failed
 * read becomes a warning and false.
 */
#include "system/WindowIcon.h"

#include <png.h>

#include "platform/Report.h"
#include "platform/Window.h"

bool WindowIcon_Read(const std::string& path, std::vector<uint32_t>& pixels, unsigned& width,
                     unsigned& height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The header's size is checked before memory is taken for the pixels: 1024 by 1024 passes,
    // 1025 by 1 does not.
    if (image.width == 0 || image.height == 0 || image.width > kWindowIconMaxSide ||
        image.height > kWindowIconMaxSide) {
        // An image that was begun but not finished must be freed here; png_image_finish_read frees
        // it by itself.
        png_image_free(&image);
        return false;
    }
    // Blue, green, red and alpha bytes: the pixels' 0xAARRGGBB on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> read(size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) return false;
    // The outputs are written only after a complete decode.
    pixels = std::move(read);
    width = image.width;
    height = image.height;
    return true;
}

bool WindowIcon_Apply(platform::Window* window, const std::string& path) {
    if (window == nullptr) return false;
    std::vector<uint32_t> pixels;
    unsigned width = 0, height = 0;
    if (!WindowIcon_Read(path, pixels, width, height)) {
        platform::Report(
            platform::ReportLevel::Warning, platform::ReportChannel::Debug,
            "Game: the window's icon " + path + " cannot be read; the window shows the desktop's\n");
        return false;
    }
    return window->SetIcon(pixels.data(), width, height);
}
