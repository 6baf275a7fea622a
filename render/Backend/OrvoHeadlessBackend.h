#pragma once

// Everything the back end makes when it starts: the render system and the managers the engine
// expects of a back end (buffers, textures, GPU programs). The plug-in's start routine makes one;
// tests make their own and hand its render system to the engine directly.

#include "Backend/OrvoHeadlessRenderSystem.h"

class OrvoHeadlessBufferManager;
class OrvoHeadlessTextureManager;
class OrvoHeadlessGpuProgramManager;
class OrvoHighLevelGpuProgramManager;

class OrvoHeadlessBackend {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoHeadlessBackend(const OrvoHeadlessSettings& settings = OrvoHeadlessSettings());
    // Deletes the managers (programs before the high-level programs they hold, textures and
    // buffers), then the render system with its windows.
    ~OrvoHeadlessBackend();
    OrvoHeadlessBackend(const OrvoHeadlessBackend&) = delete;
    OrvoHeadlessBackend& operator=(const OrvoHeadlessBackend&) = delete;

    // Registers the render system with the render manager, when there is one.
    void Register();
    void Unregister();

    OrvoHeadlessRenderSystem* GetRenderSystem() const { return m_pRenderSystem; }

private:
    OrvoHeadlessRenderSystem* m_pRenderSystem = nullptr;
    OrvoHeadlessBufferManager* m_pBufferManager = nullptr;
    OrvoHeadlessTextureManager* m_pTextureManager = nullptr;
    OrvoHeadlessGpuProgramManager* m_pGpuProgramManager = nullptr;
    OrvoHighLevelGpuProgramManager* m_pHighLevelManager = nullptr;
    bool m_bRegistered = false;
};
