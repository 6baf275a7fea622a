#pragma once

// The OpenGL render system. It takes every state of the render system interface as the
// headless one does, into the same state record, and draws from that record on the card: the
// fixed-function states become programs of the program cache and OpenGL's own fragment
// operations (depth, stencil, blending, scissor, write masks), buffers and textures go up from
// their memory copies when they changed. The two back ends therefore agree on every value, and
// when the card fails (a lost context, a program the driver refuses) the system reports what
// failed and draws on through the headless back end's rasteriser, from the same states,
// buffers and textures, for the rest of its life.

#include <cstdint>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessRenderSystem.h"
#include "GL/OrvoGLDevice.h"
#include "GL/OrvoGLProgram.h"
#include "GL/OrvoGLRenderWindow.h"
#include "GL/OrvoGLTextureCache.h"

class OrvoGLRenderWindow;

class OrvoGLRenderSystem : public OrvoHeadlessRenderSystem {
public:
    // Counts what the card was asked to do, for tests and benchmarks.
    struct Stats {
        uint64_t draws = 0;
        uint64_t programSwitches = 0;
        uint64_t constantUploads = 0;
        uint64_t checkedIndexDraws = 0;  // drew through indices checked and rewritten here
    };

    // The device must be open and outlive the system.
    OrvoGLRenderSystem(OrvoGLDevice& device, const OrvoGLSettings& settings);
    ~OrvoGLRenderSystem() override;

    void RenderPrimitive(const OrvoRenderPrimitive* primitive) override;
    bool BeginScene() override;
    void EndScene() override;

    // --- Back end only -------------------------------------------------------------------------

    // Whether drawing goes through the rasteriser because the card failed, and why.
    bool IsSoftware() const { return m_bSoftware; }
    const std::string& GetFallbackReason() const { return m_strFallback; }
    // Reports `why` and draws through the rasteriser from now on; what was drawn so far stays.
    void FallBackToSoftware(const std::string& why);

    OrvoGLDevice& GetDevice() { return m_Device; }
    OrvoGLProgramCache& GetPrograms() { return m_Programs; }
    OrvoGLTextureCache& GetTextures() { return m_Textures; }
    const Stats& GetGLStats() const { return m_GLStats; }

    // For windows: the draw framebuffer and the viewport, set only when they change; and the
    // fixed states to be set again on the next draw (a clear or a copy changed them).
    void BindDrawFramebuffer(unsigned int framebuffer, unsigned int width, unsigned int height);
    void InvalidateState();
    // For windows that draw a frame only where it changed: while surveying, draws go to the
    // rasteriser's queue of their window, which compares them and draws nothing; while a
    // window draws its frame, that window, and the rectangle (rows from the top) every draw and
    // clear keeps to, when it is not the whole frame. A draw into a window outside its frame
    // has its next frame drawn whole.
    void SetSurveying(bool surveying) { m_bSurveying = surveying; }
    // Whether windows survey their frames (OrvoGLSettings::survey; on a software driver for
    // Auto); a window that does not draws every frame whole and presents it. With Auto a window
    // surveys only while surveyed frames cost it less than frames drawn whole
    // (OrvoGLSurveyCost); with On it surveys every frame it can.
    bool SurveysFrames() const { return m_bSurveysFrames; }
    bool SurveysByCost() const { return m_bSurveysByCost; }
    void SetFrame(OrvoGLRenderWindow* window, const OrvoRaster::Rect* rect);
    const OrvoRaster::Rect* GetFrameRect() const { return m_bFrameRect ? &m_FrameRect : nullptr; }
    // A frame drawn only in pieces apart: each draw is made once in each piece its box from the
    // survey touches (`boxes`, in the order of the survey's draws; a draw the survey saw touch
    // no pixel is not made), and nowhere else. False after the frame when its draws were not
    // the survey's (its next frame is then drawn whole).
    using SurveyedDraw = OrvoGLSurveyedDraw;
    void SetFramePieces(const std::vector<OrvoRaster::Rect>* pieces, const std::vector<SurveyedDraw>* boxes);
    const std::vector<OrvoRaster::Rect>* GetFramePieces() const { return m_pFramePieces; }
    bool FrameDrawsMatched() const {
        return !m_bFramePiecesMismatched && (!m_pFrameBoxes || m_nFrameDraw == m_pFrameBoxes->size());
    }
    // A frame drawn in pieces whose still overlay is put on from layers: its draws from `from`
    // on (in the survey's order) are not made in the window; with `layers`, the window whose
    // layers are drawn this frame, each of them is made there instead, whole, into both.
    void SetFrameOverlay(size_t from, OrvoGLRenderWindow* layers);
    // Whether layers can be put on (the program that does it is made on the first call).
    bool LayersWork();
    // Puts the layers (colour textures of the bound framebuffer's size, `height` rows) on the
    // bound framebuffer in each piece: each colour channel below becomes black + (white - black)
    // times it, black being the layers' channel at the pixel and (white - black) the mean of the
    // three channels' (the same in each, up to rounding, for what the queue layers); the alpha
    // byte, which no picture shows, stays as it was.
    bool PutLayersOn(unsigned int overBlack, unsigned int overWhite,
                     const std::vector<OrvoRaster::Rect>& pieces, unsigned int height);

protected:
    OrvoHeadlessRenderWindow* makeWindow(const OrvoString& name, unsigned int width, unsigned int height,
                                         bool fullScreen, OrvoWindowHandle handle,
                                         const OrvoNameValuePairList* params) override;

private:
    struct VertexInput;
    struct DrawCall;
    struct FixedState;

    bool describeVertices(const OrvoRenderPrimitive& primitive, VertexInput& input) const;
    bool planDraw(const OrvoRenderPrimitive& primitive, const VertexInput& input, bool flat, DrawCall& call);
    void bindVertices(const VertexInput& input, const DrawCall& call);
    void applyFixedState();
    void bindTextures(const bool textured[]);
    void bindElementBuffer(unsigned int name);
    // Forgets what OpenGL holds when something else may have changed it.
    void checkTracking();
    void uploadConstants(const VertexInput& input);
    bool drawOnCard(const OrvoRenderPrimitive& primitive, OrvoGLRenderWindow& target);
    void drawIntoLayers(const OrvoRenderPrimitive& primitive, OrvoGLRenderWindow& target);

    OrvoGLDevice& m_Device;
    OrvoGLProgramCache m_Programs;
    OrvoGLTextureCache m_Textures;
    bool m_bSoftware = false;
    bool m_bSurveying = false;
    bool m_bSurveysFrames = true;
    bool m_bSurveysByCost = false;
    OrvoGLRenderWindow* m_pFrameWindow = nullptr;
    bool m_bFrameRect = false;
    OrvoRaster::Rect m_FrameRect;
    const std::vector<OrvoRaster::Rect>* m_pFramePieces = nullptr;
    const std::vector<SurveyedDraw>* m_pFrameBoxes = nullptr;
    size_t m_nFrameDraw = 0;
    bool m_bFramePiecesMismatched = false;
    size_t m_nOverlayDraw = SIZE_MAX;
    OrvoGLRenderWindow* m_pLayerWindow = nullptr;
    unsigned int m_nLayerProgram = 0, m_nLayerVertexArray = 0;
    bool m_bLayerProgramTried = false;
    std::string m_strFallback;
    Stats m_GLStats;

    unsigned int m_nVertexArray = 0;
    unsigned int m_nConstants = 0;
    unsigned int m_nDrawConstants = 0;
    unsigned int m_nScratchVertices = 0;
    unsigned int m_nScratchIndices = 0;
    unsigned int m_nSamplers[OrvoRaster::kMaxStages] = {};
    uint32_t m_nSamplerState[OrvoRaster::kMaxStages] = {};
    unsigned int m_nProgram = 0;
    unsigned int m_nCompileCount = 0;
    unsigned int m_nDrawFramebuffer = ~0u;
    unsigned int m_nViewportWidth = 0, m_nViewportHeight = 0;
    FixedState* m_pFixed = nullptr;
    // What OpenGL holds now, so that a call that would change nothing is not made: the last
    // program key and its program, the textures of the units and the active unit, the element
    // buffer of the vertex array, the uniform blocks as uploaded and the attribute layout.
    bool m_bTracked = false;
    OrvoGLProgramKey m_LastKey;
    const OrvoGLProgramCache::Program* m_pLastProgram = nullptr;
    unsigned int m_nUnitTextures[OrvoRaster::kMaxStages] = {};
    unsigned int m_nActiveUnit = 0;
    unsigned int m_nElementBuffer = 0;
    uint64_t m_nTextureDeletes = 0, m_nBufferDeletes = 0;
    bool m_bConstantsUploaded = false;
    OrvoGLConstants m_Constants{}, m_LastConstants{};
    OrvoGLDrawConstants m_DrawConstants{}, m_LastDrawConstants{};
    std::vector<uint32_t> m_vecVertexSignature, m_vecLastVertexSignature;
    std::vector<unsigned char> m_vecScratch;
    std::vector<uint32_t> m_vecIndices;
    std::vector<uint32_t> m_vecListIndices;
};
