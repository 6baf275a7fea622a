#pragma once

// The game window's icon: the installation's own picture (kWindowIconFile in the data folder, a
// PNG, the one its desktop entry shows), read into 0xAARRGGBB pixels and given to the window.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Window;
}

inline constexpr char kWindowIconFile[] = "icons/orvo.png";
// Pictures larger than this on a side are refused: an icon is small.
inline constexpr unsigned kWindowIconMaxSide = 1024;

// The picture's pixels, rows top to bottom; false (nothing changed) for a file that is missing,
// no PNG, damaged or too large.
bool WindowIcon_Read(const std::string& path, std::vector<uint32_t>& pixels, unsigned& width,
                     unsigned& height);
// Reads the picture and gives it to the window; a picture that cannot be read is told once on
// the console, and the window keeps the desktop's own icon.
bool WindowIcon_Apply(platform::Window* window, const std::string& path);
