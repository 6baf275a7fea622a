#pragma once

// The OpenGL device: SDL's video subsystem, one OpenGL 3.3 core context and the hidden window
// it was made on. Everything the OpenGL back end draws goes through this one context, made
// current on the main thread; render windows draw into framebuffer objects of their own and
// present into their SDL windows. Opening says what is missing when the device cannot be had
// (no video driver with OpenGL, no 3.3 core context, a required extension missing).
//
// The context stays current on the window it last presented into: moving it to another drawable
// costs a software driver a new shared-memory image each time, so a window that presents every
// frame keeps it. Whoever destroys that window takes the context off it (SDL does), and the next
// piece of work makes it current on the hidden window again (EnsureCurrent).

#include <cstdint>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessRenderSystem.h"

struct SDL_Window;

struct OrvoGLSettings {
    // Texture stages, skin bones and program versions, as the headless back end takes them.
    OrvoHeadlessSettings capabilities;
    // Extensions the device must have to open; missing ones are named in the reason.
    std::vector<std::string> requiredExtensions;
    // Extensions treated as missing even when the driver has them (the texture compression one
    // makes compressed textures take the decoding road).
    std::vector<std::string> disabledExtensions;
    // Whether windows survey each frame with the rasteriser to draw only what changed. The
    // survey spends the processor to spare the driver: it can pay where the driver draws on the
    // processor too (Mesa's software renderers), not where a graphics card draws. Auto
    // surveys on a software driver only, and there only while it pays (OrvoGLSurveyCost); On
    // surveys every frame.
    enum class Survey { Auto, On, Off } survey = Survey::Auto;

    // The defaults, with ORVO_RENDER_* capability overrides, ORVO_RENDER_GL_REQUIRE and
    // ORVO_RENDER_GL_DISABLE (comma-separated extension names) and ORVO_RENDER_GL_SURVEY
    // (auto, on or off) from the environment.
    static OrvoGLSettings FromEnvironment();
};

class OrvoGLDevice {
public:
    static constexpr int kMajorVersion = 3;
    static constexpr int kMinorVersion = 3;

    OrvoGLDevice() = default;
    ~OrvoGLDevice();
    OrvoGLDevice(const OrvoGLDevice&) = delete;
    OrvoGLDevice& operator=(const OrvoGLDevice&) = delete;

    // False, with what is missing in `why`, when no usable context can be made; nothing is
    // left open then.
    bool Open(const OrvoGLSettings& settings, std::string& why);
    void Close();
    bool IsOpen() const { return m_pContext != nullptr; }

    // Makes the context current on the given window (null: the device's own hidden window);
    // nothing is done when it is current there already.
    bool MakeCurrent(SDL_Window* window = nullptr);
    // Makes the context current on the hidden window unless it is current on some window.
    bool EnsureCurrent();
    // The same for the device that is open now, if any: for objects that outlive their owner's
    // calls (buffers freed by the host after the window the context was on went away).
    static void EnsureOpenDeviceCurrent();
    // Times the context was moved to another window (or made current after losing its window).
    uint64_t GetCurrentSwitches() const { return m_nSwitches; }
    bool HasExtension(const char* name) const;
    bool HasCompressedTextures() const { return m_bCompressedTextures; }
    const std::string& GetVersionText() const { return m_strVersion; }
    const std::string& GetRendererText() const { return m_strRenderer; }
    // Whether the driver draws on the processor, by its renderer's name.
    static bool IsSoftwareRenderer(const std::string& renderer);
    bool IsSoftwareDriver() const { return IsSoftwareRenderer(m_strRenderer); }
    int GetVersion() const { return m_nVersion; }

    // Whether the context was lost (a reset the driver reports, or SimulateLoss); `why` says how.
    bool CheckLost(std::string* why = nullptr);
    bool IsLost() const { return m_bLost; }
    // Marks the context lost, as a driver reset would (for tests of what follows).
    void SimulateLoss() { m_bSimulatedLoss = true; }

    // The serial number of the device that is open now, 0 when none is: objects that may
    // outlive their back end (textures and buffers the host still holds) free their OpenGL
    // names only while the device that made them is still open.
    static uint64_t OpenSerial();
    uint64_t GetSerial() const { return m_nSerial; }

private:
    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr;
    bool m_bVideo = false;
    bool m_bRobust = false;
    bool m_bCompressedTextures = false;
    bool m_bLost = false;
    bool m_bSimulatedLoss = false;
    int m_nVersion = 0;
    uint64_t m_nSerial = 0;
    uint64_t m_nSwitches = 0;
    std::string m_strVersion;
    std::string m_strRenderer;
    std::vector<std::string> m_vecDisabled;
};
