/*
 * Opens SDL's video subsystem, a hidden window and an OpenGL context, and records for the whole
 * process which device is open. Open builds these in turn and, when a step fails, fills `why` and
 * takes back what was made; Close undoes them in reverse order. The globals let objects that hold
 * no device pointer tell whether their OpenGL names still count and get the context made current.
 * MakeCurrent and EnsureCurrent settle which window the context is on, and CheckLost turns a
 * driver reset into a lasting flag.
 */
#include "GL/OrvoGLDevice.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// 0 means that no device is open. Numbers are drawn from g_nLastSerial, which only grows, so a
// device that is closed and opened again goes from 1 to 2 and names made under 1 no longer match.
uint64_t g_nOpenSerial = 0;
uint64_t g_nLastSerial = 0;
OrvoGLDevice* g_pOpenDevice = nullptr;

// Blanks around names and empty entries are dropped: " GL_A , ,GL_B" gives "GL_A" and "GL_B".
// Null, as for an unset variable, gives an empty list.
std::vector<std::string> SplitNames(const char* text) {
    std::vector<std::string> names;
    if (!text) return names;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// glGetString returns null on an error, which a std::string must not be built from.
std::string GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

OrvoGLSettings OrvoGLSettings::FromEnvironment() {
    OrvoGLSettings s;
    s.capabilities = OrvoHeadlessSettings::FromEnvironment();
    s.requiredExtensions = SplitNames(std::getenv("ORVO_RENDER_GL_REQUIRE"));
    s.disabledExtensions = SplitNames(std::getenv("ORVO_RENDER_GL_DISABLE"));
    // The match is exact: "auto", "ON" or an unset variable all leave Survey::Auto.
    if (const char* survey = std::getenv("ORVO_RENDER_GL_SURVEY")) {
        if (std::strcmp(survey, "on") == 0)
            s.survey = Survey::On;
        else if (std::strcmp(survey, "off") == 0)
            s.survey = Survey::Off;
    }
    return s;
}

// Mesa's renderers that draw on the processor; every other name is taken for a graphics card.
bool OrvoGLDevice::IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

OrvoGLDevice::~OrvoGLDevice() {
    Close();
}

namespace {

// Mesa's software renderers free the memory of a frame's binned scene when the frame is flushed
// and take as much again for the next one, more for every draw that changes a state. The C
// library hands freed memory at the top of its heap back to the system and then faults it in
// again page by page: that made most of the cost of a draw that changes state. The heap keeps up
// to 256 MB of freed memory for reuse instead.
void KeepFreedHeap() {
#ifdef __GLIBC__
    // This holds for the whole process, the host's own allocations included, and Close does not
    // take it back.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

uint64_t OrvoGLDevice::OpenSerial() {
    return g_nOpenSerial;
}

bool OrvoGLDevice::Open(const OrvoGLSettings& settings, std::string& why) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video driver (") + SDL_GetError() + ")";
        return false;
    }
    // Set as soon as the subsystem is up, so that Close on the failure paths below also quits it.
    m_bVideo = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The attributes must be set before the window is made, because SDL chooses the window's pixel
    // format by them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    m_pWindow = SDL_CreateWindow("Orvo", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_pWindow) {
        why = std::string("no OpenGL window with the video driver '") + (driver ? driver : "?") + "' (" +
              SDL_GetError() + ")";
        Close();
        return false;
    }
    // A context that reports a reset lets a lost device be noticed; not every driver makes one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    m_bRobust = m_pContext != nullptr;
    if (!m_pContext) {
        // Both attributes go back to their plain values, or the second try would ask for the very
        // context that was just refused.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        m_pContext = SDL_GL_CreateContext(m_pWindow);
    }
    if (!m_pContext) {
        why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    // The version, renderer and extension queries below all read the current context.
    SDL_GL_MakeCurrent(m_pWindow, m_pContext);
    m_nVersion = epoxy_gl_version();
    m_strVersion = GLText(GL_VERSION);
    m_strRenderer = GLText(GL_RENDERER);
    // epoxy gives the version as 33 for 3.3, so 3 * 10 + 3 is the least that passes. An OpenGL ES
    // context fails the second test whatever its number.
    if (m_nVersion < kMajorVersion * 10 + kMinorVersion || epoxy_is_desktop_gl() == 0) {
        why = "OpenGL 3.3 core is needed; the context offers '" + m_strVersion + "'";
        Close();
        return false;
    }
    // Must come before the required names are checked, so that a name on both lists counts as
    // missing.
    m_vecDisabled = settings.disabledExtensions;
    std::string missing;
    for (const std::string& name : settings.requiredExtensions)
        if (!HasExtension(name.c_str())) missing += (missing.empty() ? "" : ", ") + name;
    if (!missing.empty()) {
        why = "the OpenGL driver lacks " + missing + " (" + m_strRenderer + ", " + m_strVersion + ")";
        Close();
        return false;
    }
    m_bCompressedTextures = HasExtension("GL_EXT_texture_compression_s3tc");
    if (IsSoftwareDriver()) KeepFreedHeap();
    // The host paces frames; presenting must not wait for the display.
    SDL_GL_SetSwapInterval(0);
    // Published last, so that a failed Open never shows as the open device.
    m_nSerial = ++g_nLastSerial;
    g_nOpenSerial = m_nSerial;
    g_pOpenDevice = this;
    return true;
}

// The globals are cleared before the context goes, so a buffer freed afterwards finds another
// serial and makes no OpenGL call; they are left alone when another device has taken them over.
// Each part is tested and reset, so a half-done Open or a second Close undoes just what is there.
void OrvoGLDevice::Close() {
    if (m_pContext) {
        if (g_nOpenSerial == m_nSerial) g_nOpenSerial = 0;
        if (g_pOpenDevice == this) g_pOpenDevice = nullptr;
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
        SDL_GL_DeleteContext(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pWindow) {
        SDL_DestroyWindow(m_pWindow);
        m_pWindow = nullptr;
    }
    if (m_bVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_bVideo = false;
    }
    m_bLost = false;
    m_bSimulatedLoss = false;
    m_bCompressedTextures = false;
    m_nSerial = 0;
    m_nSwitches = 0;
}

// Context and window are both compared, since the context may be current on a different window.
// The count goes up before SDL is called, so it includes switches that fail.
bool OrvoGLDevice::MakeCurrent(SDL_Window* window) {
    if (!m_pContext) return false;
    SDL_Window* target = window ? window : m_pWindow;
    if (SDL_GL_GetCurrentContext() == m_pContext && SDL_GL_GetCurrentWindow() == target) return true;
    ++m_nSwitches;
    return SDL_GL_MakeCurrent(target, m_pContext) == 0;
}

// Any window will do here, which avoids a needless switch; the current window is null once the one
// the context was on has been destroyed.
bool OrvoGLDevice::EnsureCurrent() {
    if (!m_pContext) return false;
    if (SDL_GL_GetCurrentContext() == m_pContext && SDL_GL_GetCurrentWindow() != nullptr) return true;
    return MakeCurrent();
}

void OrvoGLDevice::EnsureOpenDeviceCurrent() {
    if (g_pOpenDevice) g_pOpenDevice->EnsureCurrent();
}

bool OrvoGLDevice::HasExtension(const char* name) const {
    if (!m_pContext || !name) return false;
    if (std::find(m_vecDisabled.begin(), m_vecDisabled.end(), name) != m_vecDisabled.end()) return false;
    return epoxy_has_gl_extension(name);
}

// `why` is filled when there is no context or when the loss is first noticed; later calls return
// true at once and leave it as it was.
bool OrvoGLDevice::CheckLost(std::string* why) {
    if (!m_pContext) {
        if (why) *why = "the OpenGL context is gone";
        return true;
    }
    if (m_bLost) return true;
    GLenum status = GL_NO_ERROR;
    if (m_bSimulatedLoss) {
        status = GL_UNKNOWN_CONTEXT_RESET;
    } else if (m_bRobust && (m_nVersion >= 45 || epoxy_has_gl_extension("GL_KHR_robustness"))) {
        status = glGetGraphicsResetStatus();
    } else if (m_bRobust && epoxy_has_gl_extension("GL_ARB_robustness")) {
        status = glGetGraphicsResetStatusARB();
    }
    if (status == GL_NO_ERROR) return false;
    m_bLost = true;
    if (why) {
        *why = status == GL_GUILTY_CONTEXT_RESET
                   ? "the OpenGL context was lost (reset caused by this program)"
               : status == GL_INNOCENT_CONTEXT_RESET ? "the OpenGL context was lost (reset caused elsewhere)"
                                                     : "the OpenGL context was lost";
    }
    return true;
}
