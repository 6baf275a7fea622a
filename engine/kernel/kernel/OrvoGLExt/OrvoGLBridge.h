#pragma once

// The bridge to the engine core. At start-up the kernel makes the engine's render manager, asks
// its render system for the render window "test" on the game window, registers the resource
// manager that makes sound files engine resources ("Sound", "*.ogg") and runs the engine's
// resource configuration, which loads the asset plug-ins and the resource groups. All of that
// lives until the process ends; the kernel's shut-down leaves it alone.
//
// Sound files open through here as engine data streams, so they come from the same folders,
// packs and archives as every other resource; the four callbacks feed such a stream to the Ogg
// Vorbis reader.

#include <cstddef>
#include <cstdint>

#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceManager.h"
#include "common/ORVO_Export.h"

class ORVO_KERNEL_EXPORT CSndFileResSource : public OrvoResource {
public:
    CSndFileResSource(OrvoResourceManager* manager, const char* name, const char* group, unsigned int handle,
                      OrvoManualResourceLoader* loader)
        : OrvoResource(manager, name, group, handle, loader, nullptr) {}
    ~CSndFileResSource() override;

protected:
    void loadEndImpl() override {}
    void unloadImpl() override {}
    unsigned int calculateSize() override { return 0; }
};

class ORVO_KERNEL_EXPORT CSndFileResSourceManager : public OrvoResourceManager,
                                                    public OrvoSingleton<CSndFileResSourceManager> {
public:
    CSndFileResSourceManager();
    ~CSndFileResSourceManager() override;

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};

// Start-up's engine start on the game window (an OrvoNativeWindow). Fatal on every failure; a
// full-screen start without a size first says "ORVO: Invalid render window resolution.\n".
ORVO_KERNEL_EXPORT void KernelStartEngine(void* window, bool fullScreen, unsigned width, unsigned height,
                                          void* miscParams);
// Start-up's reset: the kernel forgets a render manager it holds.
ORVO_KERNEL_EXPORT void KernelResetEngineBridge();
// The end of the process (and of every test): the engine goes down.
ORVO_KERNEL_EXPORT void KernelReleaseEngine();

ORVO_KERNEL_EXPORT void* ORVO_GetMainRenderWindow();
// The main render window takes the game window's client size, so that a frame is drawn at the
// size it is shown at (not drawn smaller and stretched): a window of 1024 x 768 draws and saves
// pictures of 1024 x 768. A size of 0 and a missing window change nothing.
ORVO_KERNEL_EXPORT void KernelFitEngineWindow(unsigned width, unsigned height);
ORVO_KERNEL_EXPORT void ORVO_SetScene(const char* windowName, void* scene);
ORVO_KERNEL_EXPORT void ORVO_SetBackgroundColor(const char* windowName, float red, float green, float blue,
                                                float alpha);
ORVO_KERNEL_EXPORT void* ORVO_GetResourceGroupManager();
// The device of a debug drawing layer; there is none, so null.
ORVO_KERNEL_EXPORT void* ORVO_GetD3DDevice();

// A sound file as a newly made handle of its resource's data stream, or null; the handle is the
// caller's and goes with the close callback.
ORVO_KERNEL_EXPORT void* KernelOpenSoundStream(const char* name);
ORVO_KERNEL_EXPORT size_t KernelSoundStreamRead(void* buffer, size_t elementSize, size_t count, void* source);
ORVO_KERNEL_EXPORT int KernelSoundStreamSeek(void* source, int64_t offset, int origin);
ORVO_KERNEL_EXPORT int KernelSoundStreamClose(void* source);
ORVO_KERNEL_EXPORT long KernelSoundStreamTell(void* source);
