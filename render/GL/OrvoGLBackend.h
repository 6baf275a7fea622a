#pragma once

// Everything the OpenGL back end makes when it starts: the device, the render system and the
// managers the engine expects of a back end. Textures are the headless back end's (their
// surfaces live in memory and go up to the card when they change) and so are GPU programs,
// which are kept and recorded but not run: their shading language is another one.

#include <memory>
#include <string>

#include "GL/OrvoGLDevice.h"
#include "GL/OrvoGLRenderSystem.h"

class OrvoGLBufferManager;
class OrvoHeadlessTextureManager;
class OrvoGpuProgramManager;
class OrvoHighLevelGpuProgramManager;

class OrvoGLBackend {
public:
    ORVO_HEAP_OPERATORS

    // Opens the device and makes the managers; null, with what is missing in `why`, when there
    // is no OpenGL 3.3 to be had.
    static OrvoGLBackend* Create(const OrvoGLSettings& settings, std::string& why);
    ~OrvoGLBackend();
    OrvoGLBackend(const OrvoGLBackend&) = delete;
    OrvoGLBackend& operator=(const OrvoGLBackend&) = delete;

    // Registers the render system with the render manager, when there is one.
    void Register();
    void Unregister();

    OrvoGLRenderSystem* GetRenderSystem() const { return m_pRenderSystem; }
    OrvoGLDevice& GetDevice() { return m_Device; }

private:
    OrvoGLBackend() = default;

    OrvoGLDevice m_Device;
    OrvoGLRenderSystem* m_pRenderSystem = nullptr;
    OrvoGLBufferManager* m_pBufferManager = nullptr;
    OrvoHeadlessTextureManager* m_pTextureManager = nullptr;
    OrvoGpuProgramManager* m_pGpuProgramManager = nullptr;
    OrvoHighLevelGpuProgramManager* m_pHighLevelManager = nullptr;
    bool m_bRegistered = false;
};
