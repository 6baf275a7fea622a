#pragma once

// What OpenGL the display offers: the launcher shows the renderer beside the game's video
// requirement (an OpenGL 3.3 core context, what the hardware render back end needs).

#include <optional>
#include <string>

namespace platform {

struct OpenGlInfo {
    std::string renderer;  // "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string version;   // "4.5 (Core Profile) Mesa 22.3.6"
    int major = 0;
    int minor = 0;
    bool core33 = false;  // a 3.3 core context could be made
};

// The renderer and version of a 3.3 core context when one can be made, else of the default
// context. Empty when video does not start or no OpenGL context can be made at all. Call it on
// the thread that runs the program's windows.
std::optional<OpenGlInfo> QueryOpenGl();

// "major.minor" at the start of a GL_VERSION text (after "OpenGL ES " for ES contexts); false
// when it holds none.
bool ParseOpenGlVersion(const std::string& text, int& major, int& minor);

}  // namespace platform
