/*
 * Finds out what OpenGL offers by making a real context on a hidden window, reading its texts and
 * taking both down again. QueryOpenGl asks for a 3.3 core context first and falls back to default
 * attributes. The attributes are SDL's global state, so they are reset before and after.
 */
#include "platform/GraphicsInfo.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

const unsigned kGlRenderer = 0x1F01;
const unsigned kGlVersion = 0x1F02;

// A hidden window with a context of the attributes set; false when either cannot be made.
bool MakeContext(SDL_Window*& window, SDL_GLContext& context) {
    // SDL applies the OpenGL attributes when the window is made, so they must be set before this.
    // On success the caller must destroy both window and context; on failure both are null.
    window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr) return true;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}

std::string GlText(unsigned name) {
    using GetStringFn = const unsigned char* (*)(unsigned);
    // The function is looked up at run time and needs a current context, which
    // SDL_GL_CreateContext has made current.
    const auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString != nullptr ? getString(name) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

bool ParseOpenGlVersion(const std::string& text, int& major, int& minor) {
    // "OpenGL ES 3.2 Mesa" is read from index 10 and gives 3 and 2; "4.5 (Core Profile)" is read
    // from 0. `major` and `minor` are written only on success, so QueryOpenGl's zeros survive an
    // unreadable text.
    size_t at = text.rfind("OpenGL ES ", 0) == 0 ? 10 : 0;
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    char* end = nullptr;
    const long a = std::strtol(text.c_str() + at, &end, 10);
    if (end == nullptr || *end != '.' || !std::isdigit(static_cast<unsigned char>(end[1]))) return false;
    const long b = std::strtol(end + 1, nullptr, 10);
    major = int(a);
    minor = int(b);
    return true;
}

std::optional<OpenGlInfo> QueryOpenGl() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    OpenGlInfo info;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    info.core33 = MakeContext(window, context);
    if (!info.core33) {
        // Without this the second try would ask for 3.3 core again.
        SDL_GL_ResetAttributes();
        MakeContext(window, context);
    }
    std::optional<OpenGlInfo> result;
    if (context != nullptr) {
        info.renderer = GlText(kGlRenderer);
        info.version = GlText(kGlVersion);
        ParseOpenGlVersion(info.version, info.major, info.minor);
        result = info;
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }
    SDL_GL_ResetAttributes();
    // SDL counts the starts of a subsystem, so this undoes only the start above, and video already
    // in use elsewhere keeps running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

}  // namespace platform
