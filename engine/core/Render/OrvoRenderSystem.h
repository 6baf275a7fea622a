#pragma once

// The interface between the engine core and a graphics back end. The engine keeps the window
// registry, the capability record and the few operations that are the same for every back end;
// everything that touches the device is a pure virtual operation that the render plug-in
// implements in its subclass and registers with the render manager.

#include <list>
#include <map>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Gpu/OrvoRenderCapability.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRect.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Render/OrvoRenderWindow.h"
#include "Shader/OrvoRenderEnums.h"

class OrvoLight;
class OrvoTexture;
class OrvoTextureStage;
class OrvoGpuProgram;
class OrvoGpuProgramParameters;

typedef OrvoStdList<OrvoLight*> OrvoLightList;
typedef OrvoStdMap<OrvoString, OrvoRenderWindow*> OrvoRenderWindowMap;

class ORVO_EXPORT OrvoRenderSystem {
public:
    ORVO_HEAP_OPERATORS

    // The engine handles at most this many texture stages.
    static const unsigned int kMaxTextureStages = 8;

    OrvoRenderSystem();
    // Forgets the windows; deleting them is the back end's.
    virtual ~OrvoRenderSystem();
    OrvoRenderSystem(const OrvoRenderSystem&) = delete;
    OrvoRenderSystem& operator=(const OrvoRenderSystem&) = delete;

    // Windows.
    virtual OrvoRenderWindow* CreateRenderWindow(const OrvoString& name, unsigned int width,
                                                 unsigned int height, bool fullScreen,
                                                 OrvoWindowHandle handle,
                                                 const OrvoNameValuePairList* params) = 0;
    virtual void DestroyRenderWindow(const OrvoString& name) = 0;
    // One background load step, then the named window (nothing when there is none).
    virtual void RenderWindow(const OrvoString& name);
    // One background load step, then every window in name order.
    virtual void RenderAllWindows();

    // Scene-wide states.
    virtual void BeginRenderLayer() = 0;
    virtual void SetLightingEnabled(bool enabled) = 0;
    virtual void SetAmbientLight(const OrvoColor& color) = 0;
    virtual void SetLights(const OrvoLightList& lights, unsigned int maxLights, unsigned int flags) = 0;
    virtual void SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end) = 0;

    // Pass states.
    virtual void SetSurfaceParams(const OrvoColor& ambient, const OrvoColor& diffuse,
                                  const OrvoColor& specular, const OrvoColor& emissive, float shininess,
                                  unsigned int vertexColorUsage) = 0;
    virtual void SetFillingMode(ORVOFILL mode) = 0;
    virtual void SetShadingMode(ORVOSHADE mode) = 0;
    virtual void SetCullingMode(ORVOCULL mode) = 0;
    virtual void SetDepthTestEnabled(bool enabled) = 0;
    virtual void SetDepthFunction(ORVOCMPFUNC function) = 0;
    virtual void SetDepthBias(float bias) = 0;
    virtual void SetDepthWriteEnabled(bool enabled) = 0;
    virtual void SetColorWriteEnabled(bool red, bool green, bool blue, bool alpha) = 0;
    virtual void SetAlphaFunction(ORVOCMPFUNC function, unsigned int reference) = 0;
    virtual void SetBlending(ORVOBLEND source, ORVOBLEND destination, ORVOBLENDOP operation) = 0;
    virtual void SetStencilCheckEnabled(bool enabled) = 0;
    // Stencil operations: 0 keep, 6 increment with wrap-around, 7 decrement with wrap-around.
    virtual void SetStencilBufferParams(ORVOCMPFUNC function, unsigned int reference, unsigned int mask,
                                        unsigned int stencilFailOp, unsigned int depthFailOp,
                                        unsigned int passOp, bool twoSided) = 0;
    // `rect` is null when the test is switched off.
    virtual void SetScissorTest(bool enabled, const OrvoRect<unsigned int>* rect) = 0;

    // Texture stages.
    virtual void SetTextureStage(unsigned int stage, const OrvoTextureStage& textureStage);
    virtual void DisableTextureStage(unsigned int stage);
    // Stages first..7 in ascending order; nothing from 8 on.
    virtual void DisableTextureStagesFrom(unsigned int first);
    // Null switches the stage off.
    virtual void SetTexture(unsigned int stage, OrvoTexture* texture) = 0;
    virtual void SetTextureCoordIndex(unsigned int stage, unsigned int index) = 0;
    // Called with the colour operation, then with the alpha operation; the record's kind tells.
    virtual void SetTextureOperation(unsigned int stage, const OrvoTextureStageOperation& operation) = 0;
    virtual void SetTextureAddressingMode(unsigned int stage, ORVOTEXTUREADDRESS mode) = 0;
    virtual void SetTextureFiltering(unsigned int stage, ORVOFILTEROP op, ORVOFILTERTYPE type) = 0;
    // Magnification, minification and mip filter, in that order.
    virtual void SetTextureStageFiltering(unsigned int stage, ORVOFILTERTYPE mag, ORVOFILTERTYPE min,
                                          ORVOFILTERTYPE mip);
    virtual void SetTextureTransform(unsigned int stage, const OrvoMat4& matrix, unsigned int count,
                                     unsigned int flags) = 0;
    virtual void DisableTextureTransform(unsigned int stage) = 0;

    // Projection builders, one per view projection mode 0-3.
    virtual void MakeProjectionMatrix0(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                                       float farClip) = 0;
    virtual void MakeProjectionMatrix1(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                                       float farClip) = 0;
    virtual void MakeProjectionMatrix2(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                                       float farClip) = 0;
    virtual void MakeProjectionMatrix3(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                                       float farClip) = 0;
    virtual void SetProjectionMatrix(const OrvoMat4A16* matrix) = 0;
    virtual void SetViewMatrix(const OrvoMat4A16* matrix) = 0;
    virtual void SetWorldMatrix(const OrvoMat4A16* matrix) = 0;
    virtual void ReservedOperation1() = 0;

    // GPU programs; kind 0 is the vertex program, 1 the pixel program.
    virtual void BindGpuProgram(OrvoGpuProgram* program) = 0;
    virtual void BindGpuProgramParameters(unsigned int kind, OrvoGpuProgramParameters* parameters) = 0;
    virtual void UnbindGpuProgram(unsigned int kind) = 0;
    virtual void ReservedOperation2() = 0;
    virtual void ReservedOperation3() = 0;

    // Draws with the states set so far.
    virtual void RenderPrimitive(const OrvoRenderPrimitive* primitive) = 0;
    // False skips the drawing and EndScene.
    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;

    // Whether primitives drawn with the skin vertex program bound are deformed by it. Skinned
    // meshes take the program road only where it is; elsewhere they are blended on the
    // processor, which every back end draws alike (a back end that kept the program without
    // running it would show them in their bind pose).
    virtual bool CanRunSkinProgram() const { return false; }

    OrvoRenderCapability* GetCap() const { return m_pCapability; }
    OrvoRenderWindow* GetRenderWindow(const OrvoString& name) const;
    // The first window, in name order, whose primary flag is set.
    OrvoRenderWindow* GetPrimaryRenderWindow() const;
    OrvoRenderTarget* GetCurrentRenderTarget() const { return m_pCurrentRenderTarget; }
    const OrvoRenderWindowMap& GetRenderWindows() const { return m_mapRenderWindows; }
    // The live render system whose window map holds the window; null when none does.
    static OrvoRenderSystem* FindOwner(const OrvoRenderWindow* window);

    // The current render system (OrvoRenderManager::GetRenderSystem), for the engine code below
    // the render manager that draws through it (scenes, views, windows); null without one. The
    // render manager answers while it exists.
    typedef OrvoRenderSystem* (*CurrentQuery)();
    static void SetCurrentQuery(CurrentQuery query);
    static OrvoRenderSystem* GetCurrent();

protected:
    // One step of the background load queue.
    void runLoadStep();

    OrvoRenderWindowMap m_mapRenderWindows;
    OrvoRenderCapability* m_pCapability;
    OrvoRenderTarget* m_pCurrentRenderTarget;
};
