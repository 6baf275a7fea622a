#pragma once

// The headless render back end: a render system that draws into memory framebuffers through
// the reference rasteriser. It is a complete back end, not a mock: every state of the render
// system interface reaches the pixels, and the framebuffers can be read back, saved as PNG
// files and copied into textures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessTexture.h"
#include "Raster/OrvoRaster.h"
#include "Render/OrvoRenderSystem.h"

class OrvoHeadlessRenderWindow;

// What the back end reports it can do. Tests (and the ORVO_RENDER_* environment variables of a
// plug-in run) choose them, so either road of the engine can be taken: no skin bones makes the
// engine skin on the processor, fewer stages make passes fall back. Programs are kept but not
// run, so by default the device offers no skin bones: skinned meshes then deform on the
// processor and show in their pose rather than in the bind pose.
struct OrvoHeadlessSettings {
    int nMaxTextureStages = 8;
    int nMaxSkinBones = 0;
    // Program versions as major << 8 | minor.
    unsigned int nVertexVersion = 0x0300;
    unsigned int nPixelVersion = 0x0300;
    // Threads that draw the pixels of filled triangles while the drawing thread goes on with the
    // frame (1: the drawing thread draws them itself), and how those pixels are shaded
    // (OrvoRaster::PixelPath; the picture is the same either way).
    unsigned int nRasterThreads = 1;
    unsigned int nPixelPath = OrvoRaster::kPathFastest;

    // Defaults, overridden by ORVO_RENDER_MAX_TEXTURE_STAGES, ORVO_RENDER_MAX_SKIN_BONES,
    // ORVO_RENDER_VERTEX_VERSION and ORVO_RENDER_PIXEL_VERSION when they hold valid numbers, and
    // ORVO_RENDER_THREADS (1 to 64; without it, the processor's threads, at most 4) and
    // ORVO_RENDER_PIXEL_PATH ("reference", "sse2" or "avx2").
    static OrvoHeadlessSettings FromEnvironment();
};

class OrvoHeadlessRenderSystem : public OrvoRenderSystem {
public:
    explicit OrvoHeadlessRenderSystem(const OrvoHeadlessSettings& settings = OrvoHeadlessSettings());
    ~OrvoHeadlessRenderSystem() override;

    OrvoRenderWindow* CreateRenderWindow(const OrvoString& name, unsigned int width, unsigned int height,
                                         bool fullScreen, OrvoWindowHandle handle,
                                         const OrvoNameValuePairList* params) override;
    void DestroyRenderWindow(const OrvoString& name) override;

    void BeginRenderLayer() override;
    void SetLightingEnabled(bool enabled) override;
    void SetAmbientLight(const OrvoColor& color) override;
    void SetLights(const OrvoLightList& lights, unsigned int maxLights, unsigned int flags) override;
    void SetFog(ORVOFOG mode, const OrvoColor& color, float density, float start, float end) override;
    void SetSurfaceParams(const OrvoColor& ambient, const OrvoColor& diffuse, const OrvoColor& specular,
                          const OrvoColor& emissive, float shininess, unsigned int vertexColorUsage) override;
    void SetFillingMode(ORVOFILL mode) override;
    void SetShadingMode(ORVOSHADE mode) override;
    void SetCullingMode(ORVOCULL mode) override;
    void SetDepthTestEnabled(bool enabled) override;
    void SetDepthFunction(ORVOCMPFUNC function) override;
    void SetDepthBias(float bias) override;
    void SetDepthWriteEnabled(bool enabled) override;
    void SetColorWriteEnabled(bool red, bool green, bool blue, bool alpha) override;
    void SetAlphaFunction(ORVOCMPFUNC function, unsigned int reference) override;
    void SetBlending(ORVOBLEND source, ORVOBLEND destination, ORVOBLENDOP operation) override;
    void SetStencilCheckEnabled(bool enabled) override;
    void SetStencilBufferParams(ORVOCMPFUNC function, unsigned int reference, unsigned int mask,
                                unsigned int stencilFailOp, unsigned int depthFailOp, unsigned int passOp,
                                bool twoSided) override;
    void SetScissorTest(bool enabled, const OrvoRect<unsigned int>* rect) override;

    void SetTextureStage(unsigned int stage, const OrvoTextureStage& textureStage) override;
    void DisableTextureStage(unsigned int stage) override;
    void DisableTextureStagesFrom(unsigned int first) override;
    void SetTexture(unsigned int stage, OrvoTexture* texture) override;
    void SetTextureCoordIndex(unsigned int stage, unsigned int index) override;
    void SetTextureOperation(unsigned int stage, const OrvoTextureStageOperation& operation) override;
    void SetTextureAddressingMode(unsigned int stage, ORVOTEXTUREADDRESS mode) override;
    void SetTextureFiltering(unsigned int stage, ORVOFILTEROP op, ORVOFILTERTYPE type) override;
    void SetTextureStageFiltering(unsigned int stage, ORVOFILTERTYPE mag, ORVOFILTERTYPE min,
                                  ORVOFILTERTYPE mip) override;
    void SetTextureTransform(unsigned int stage, const OrvoMat4& matrix, unsigned int count,
                             unsigned int flags) override;
    void DisableTextureTransform(unsigned int stage) override;

    // 0: perspective, vertical field of view, depth 0 at the near plane and 1 at the far plane
    //    (left-handed: the view looks along +z);
    // 1: orthographic, 2 x tan(fov / 2) units high at any distance, aspect x that wide;
    // 2: the 2D mapping: (0, 0) is the top-left corner of the target, (1, -1) its bottom-right;
    //    depth 0 at z = -near and 1 at z = far, so the 2D layer at z = 0 is inside;
    // 3: the orthographic 2D mapping, the same as 2: the game's screens and the match ask their
    //    2D views for it, while its cameras keep the engine's default perspective, mode 0.
    void MakeProjectionMatrix0(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                               float farClip) override;
    void MakeProjectionMatrix1(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                               float farClip) override;
    void MakeProjectionMatrix2(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                               float farClip) override;
    void MakeProjectionMatrix3(OrvoMat4A16& out, float fovDegrees, float aspect, float nearClip,
                               float farClip) override;
    void SetProjectionMatrix(const OrvoMat4A16* matrix) override;
    void SetViewMatrix(const OrvoMat4A16* matrix) override;
    void SetWorldMatrix(const OrvoMat4A16* matrix) override;
    void ReservedOperation1() override;

    void BindGpuProgram(OrvoGpuProgram* program) override;
    void BindGpuProgramParameters(unsigned int kind, OrvoGpuProgramParameters* parameters) override;
    void UnbindGpuProgram(unsigned int kind) override;
    void ReservedOperation2() override;
    void ReservedOperation3() override;

    void RenderPrimitive(const OrvoRenderPrimitive* primitive) override;
    bool BeginScene() override;
    void EndScene() override;

    // --- Back end only -------------------------------------------------------------------------

    const OrvoHeadlessSettings& GetSettings() const { return m_Settings; }
    // The rasteriser state the interface calls have built.
    const OrvoRaster::RenderState& GetState() const { return m_State; }
    // Where drawing goes: the window being rendered, else the primary window, else the first one.
    OrvoHeadlessRenderWindow* GetDrawTarget() const;

    // The call trace: one line per interface call, as "SetBlending(4,5,0)".
    void EnableTrace(bool enabled) { m_bTrace = enabled; }
    const std::vector<std::string>& GetTrace() const { return m_vecTrace; }
    void ClearTrace() { m_vecTrace.clear(); }

    // GPU programs are kept, not run.
    OrvoGpuProgram* GetLastBoundProgram() const { return m_pLastProgram; }
    OrvoGpuProgramParameters* GetBoundParameters(unsigned int kind) const {
        return kind < 2 ? m_pParameters[kind] : nullptr;
    }
    bool IsProgramBound(unsigned int kind) const { return kind < 2 && m_bProgramBound[kind]; }

    // Lights in the rasteriser's form, as SetLights makes them of the scene's lights (at most
    // kMaxLights are kept), for hosts and tests that light without a scene.
    void SetRasterLights(const OrvoRaster::Light* lights, uint32_t count) {
        m_State.lightCount = 0;
        for (uint32_t i = 0; i < count && i < uint32_t(OrvoRaster::kMaxLights); ++i)
            m_State.lights[m_State.lightCount++] = lights[i];
    }

    // What the draws did, every waiting draw drawn.
    const OrvoRaster::DrawStats& GetDrawStats() const;
    // Draws what waits in the windows' queues (the scene's end does, and every read of a window).
    void FlushDraws() const;
    // How the rasteriser draws: the settings' pixel path, and their threads (started on the
    // first draw that reaches the rasteriser).
    const OrvoRaster::DrawOptions& GetDrawOptions();
    unsigned int GetLightCount() const { return m_nLightCount; }
    bool IsInScene() const { return m_bInScene; }

protected:
    // Makes the back end's window for CreateRenderWindow.
    virtual OrvoHeadlessRenderWindow* makeWindow(const OrvoString& name, unsigned int width,
                                                 unsigned int height, bool fullScreen,
                                                 OrvoWindowHandle handle,
                                                 const OrvoNameValuePairList* params);
    // The texture SetTexture gave a stage, while it exists; null otherwise.
    OrvoHeadlessTexture* stageTexture(int stage) const {
        return stage >= 0 && stage < OrvoRaster::kMaxStages && m_pStageTextures[stage]
                   ? *m_pStageTextures[stage]
                   : nullptr;
    }
    OrvoRaster::RenderState& state() { return m_State; }
    // Adds a line to the call trace when it is on.
    void traceLine(const std::string& line) {
        if (m_bTrace) m_vecTrace.push_back(line);
    }

private:
    template <typename... Args>
    void trace(const char* operation, const Args&... args);
    bool stageInRange(unsigned int stage) const;

    OrvoHeadlessSettings m_Settings;
    OrvoRaster::RenderState m_State;
    OrvoRaster::DrawStats m_Stats;
    bool m_bTrace = false;
    std::vector<std::string> m_vecTrace;
    OrvoGpuProgram* m_pLastProgram = nullptr;
    OrvoGpuProgramParameters* m_pParameters[2] = {nullptr, nullptr};
    bool m_bProgramBound[2] = {false, false};
    unsigned int m_nLightCount = 0;
    bool m_bInScene = false;
    // Scratch for vertex decoding, kept between draws.
    std::vector<OrvoRaster::Vertex> m_vecVertices;
    std::vector<OrvoRaster::ClipVertex> m_vecClip;
    std::vector<uint32_t> m_vecIndices;
    OrvoHeadlessTextureRef m_pStageTextures[OrvoRaster::kMaxStages];
    std::unique_ptr<OrvoRaster::DrawThreads> m_pThreads;
    OrvoRaster::DrawOptions m_DrawOptions;
};
