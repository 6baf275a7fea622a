#pragma once

// The reference rasteriser of the headless render back end.
//
// Everything here is plain data and free functions of explicit inputs: a render state, a list of
// vertices, a framebuffer. Nothing reads engine objects, so the kernels can be driven by tables in
// tests and by the back end alike. Enumerated values use the engine's own numbering, so the back
// end hands its state values through unchanged.
//
// Conventions: matrices act on row vectors (p' = p x M, translation in row 3); clip space is the
// Direct3D one (x, y in [-w, w], z in [0, w]); screen y grows downwards; pixel centres lie at
// (x + 0.5, y + 0.5); triangles follow the top-left fill rule. Colours are stored 0xAARRGGBB, so a
// framebuffer row in memory is blue, green, red, alpha per pixel.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OrvoRaster {

constexpr int kMaxStages = 8;
constexpr int kMaxTexCoords = 8;
constexpr int kMaxLights = 8;

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Mat4 {
    float m[4][4];
};
Mat4 Identity();
Mat4 Multiply(const Mat4& a, const Mat4& b);  // a applied first
// Row vector (x, y, z, w) times the matrix.
void Transform(const Mat4& m, const float in[4], float out[4]);

enum CompareFunc : uint32_t {
    kCmpNever = 0,
    kCmpAlways = 1,
    kCmpLess = 2,
    kCmpLessEqual = 3,
    kCmpEqual = 4,
    kCmpNotEqual = 5,
    kCmpGreaterEqual = 6,
    kCmpGreater = 7,
};
enum BlendFactor : uint32_t {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 2,
    kBlendInvSrcColor = 3,
    kBlendSrcAlpha = 4,
    kBlendInvSrcAlpha = 5,
    kBlendDestColor = 6,
    kBlendInvDestColor = 7,
    kBlendDestAlpha = 8,
    kBlendInvDestAlpha = 9,
    kBlendConstant = 10,
};
enum BlendOp : uint32_t {
    kBlendOpAdd = 0,
    kBlendOpSubtract = 1,     // source minus destination
    kBlendOpRevSubtract = 2,  // destination minus source
    kBlendOpMin = 3,
    kBlendOpMax = 4,
};
enum FogMode : uint32_t { kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3 };
enum FillMode : uint32_t { kFillPoint = 0, kFillWireframe = 1, kFillSolid = 2 };
enum ShadeMode : uint32_t { kShadeFlat = 0, kShadeGouraud = 1, kShadePhong = 2 };
// Clockwise as seen on the screen.
enum CullMode : uint32_t { kCullNone = 0, kCullClockwise = 1, kCullCounterClockwise = 2 };
enum StencilOp : uint32_t {
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncrSat = 3,
    kStencilDecrSat = 4,
    kStencilInvert = 5,
    kStencilIncr = 6,  // wraps
    kStencilDecr = 7,  // wraps
};
enum TexOp : uint32_t {
    kTexOpSelectArg1 = 0,
    kTexOpSelectArg2 = 1,
    kTexOpModulate = 2,
    kTexOpModulate2x = 3,
    kTexOpModulate4x = 4,
    kTexOpAdd = 5,
    kTexOpAddSigned = 6,
    kTexOpAddSigned2x = 7,
    kTexOpAddSmooth = 8,
    kTexOpSubtract = 9,
    kTexOpBlendDiffuseAlpha = 10,
    kTexOpBlendTextureAlpha = 11,
    kTexOpBlendCurrentAlpha = 12,
    kTexOpBlendManualAlpha = 13,
    kTexOpDotProduct3 = 14,
};
enum TexArg : uint32_t {
    kArgCurrent = 0,
    kArgDiffuse = 1,
    kArgSpecular = 2,
    kArgTexture = 3,
    kArgManual = 4
};
enum AddressMode : uint32_t { kAddressWrap = 0, kAddressMirror = 1, kAddressClamp = 2 };
enum FilterType : uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2, kFilterAnisotropic = 3 };
enum PrimitiveType : uint32_t {
    kPointList = 0,
    kLineList = 1,
    kLineStrip = 2,
    kTriangleList = 3,
    kTriangleStrip = 4,
    kTriangleFan = 5,
};
// The rasteriser's own light kinds; the back end maps the scene's light types onto them.
enum LightType : uint32_t { kLightPoint = 0, kLightDirectional = 1, kLightSpot = 2 };

// ---------------------------------------------------------------------------------------------
// Framebuffer

struct Framebuffer {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> color;  // 0xAARRGGBB, rows top to bottom
    std::vector<float> depth;     // 0 near .. 1 far
    std::vector<uint8_t> stencil;
};

void Resize(Framebuffer& fb, uint32_t width, uint32_t height);
// Packs a colour into 0xAARRGGBB, each channel clamped to [0, 1] and rounded.
uint32_t PackColor(const Color& c);
Color UnpackColor(uint32_t argb);
void Clear(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil);
// The pixel at (x, y), 0 outside the framebuffer.
uint32_t ReadPixel(const Framebuffer& fb, uint32_t x, uint32_t y);
// Writes the colour plane as an 8-bit RGBA PNG; false (with a reason) when the file cannot be written.
bool SavePng(const Framebuffer& fb, const std::string& path, std::string* error = nullptr);
// Reads an 8-bit PNG back into 0xAARRGGBB pixels; false when the file is not one.
bool LoadPng(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels,
             std::string* error = nullptr);

// ---------------------------------------------------------------------------------------------
// Textures

// One mip level, decoded to 0xAARRGGBB, rows top to bottom, tightly packed.
struct TextureLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    const uint32_t* texels = nullptr;
};
struct TextureView {
    const TextureLevel* levels = nullptr;
    uint32_t levelCount = 0;
    // Differs whenever the texels differ (a number no other content of any texture had); 0 when
    // not known, which no frame takes as unchanged.
    uint64_t stamp = 0;
};
// A new stamp for a texture's content.
uint64_t NewTextureStamp();

struct Sampler {
    uint32_t address = kAddressWrap;
    uint32_t magFilter = kFilterPoint;
    uint32_t minFilter = kFilterPoint;
    uint32_t mipFilter = kFilterNone;
};

// Samples at (u, v); lod is log2 of the texel footprint at level 0 (<= 0 magnifies).
Color Sample(const TextureView& tex, const Sampler& sampler, float u, float v, float lod);
// Wraps, mirrors or clamps a texel index into [0, size).
int32_t AddressTexel(int32_t i, uint32_t size, uint32_t mode);

// Engine pixel formats the back end keeps textures in.
enum PixelFormat : uint32_t {
    kFormatA8R8G8B8 = 2,
    kFormatX8R8G8B8 = 3,
    kFormatR5G6B5 = 4,
    kFormatX1R5G5B5 = 5,
    kFormatA4R4G4B4 = 6,
    kFormatA8L8 = 22,
    kFormatDxt1 = 24,
    kFormatDxt2 = 25,
    kFormatDxt3 = 26,
    kFormatDxt4 = 27,
    kFormatDxt5 = 28,
};
bool IsBlockFormat(uint32_t format);
bool IsKnownFormat(uint32_t format);
// Bytes of one pixel (block formats: 0).
uint32_t PixelSize(uint32_t format);
// Bytes of a width x height image tightly packed (block formats by 4 x 4 blocks).
uint32_t ImageSize(uint32_t format, uint32_t width, uint32_t height);
// Bytes of one row of pixels (block formats: one row of blocks).
uint32_t RowPitch(uint32_t format, uint32_t width);
// Decodes one image of the format into 0xAARRGGBB pixels; `pitch` is the bytes from one row (or
// row of blocks) to the next. Unknown formats decode to opaque magenta, so they show.
void DecodeImage(uint32_t format, uint32_t width, uint32_t height, const uint8_t* data, uint32_t pitch,
                 uint32_t* out);
// Encodes 0xAARRGGBB pixels into a non-block format; false for block and unknown formats.
bool EncodeImage(uint32_t format, uint32_t width, uint32_t height, const uint32_t* pixels, uint8_t* out,
                 uint32_t pitch);
// Halves an image with a 2 x 2 box filter (odd sizes clamp to the edge).
void Downsample(uint32_t width, uint32_t height, const uint32_t* in, uint32_t* out);

// ---------------------------------------------------------------------------------------------
// Render state

struct StageOperation {
    uint32_t op = kTexOpModulate;
    uint32_t arg1 = kArgTexture;
    uint32_t arg2 = kArgCurrent;
    Color manual1{1, 1, 1, 1};
    Color manual2{1, 1, 1, 1};
    float manualAlpha1 = 1.0f;
    float manualAlpha2 = 1.0f;
    float factor = 0.0f;
};

// A stage combines when it is enabled and either has a texture or reads none: a blank stage whose
// operations read its texture is passed over, so it neither whitens nor blackens what came
// before, while a texture-less stage of manual colours (the unit tint) still combines. The
// first stage that is not enabled ends the chain.
struct TextureStage {
    bool enabled = false;
    const TextureView* texture = nullptr;
    uint32_t coordIndex = 0;
    StageOperation color;
    StageOperation alpha;
    Sampler sampler;
    bool hasTransform = false;
    Mat4 transform = Identity();  // (u, v, 1) x rows 0..2
};

// One light in world space, lit per vertex as the fixed-function pipeline lights:
// - point and spot lights fade by 1 / (a0 + a1 d + a2 d^2) at distance d (no fading when that is
//   not positive) and reach nothing farther than `range`; directional lights do neither;
// - a spot light lights fully inside its inner cone `theta`, not at all outside its outer cone
//   `phi` (whole cone angles in radians) and by ((cos a - cos phi/2) / (cos theta/2 - cos phi/2))
//   ^ falloff between, a being the angle from its direction;
// - every term (ambient, diffuse, specular) is scaled by the fading and the cone.
struct Light {
    uint32_t type = kLightDirectional;
    Color diffuse{1, 1, 1, 1};
    Color specular{0, 0, 0, 0};
    Color ambient{0, 0, 0, 0};
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 1};  // where the light shines to
    float range = 1e30f;
    float attenuation[3] = {1, 0, 0};
    float theta = 0.0f;
    float phi = 0.0f;
    float falloff = 1.0f;
};

struct Material {
    Color ambient{1, 1, 1, 1};
    Color diffuse{1, 1, 1, 1};
    Color specular{0, 0, 0, 1};
    Color emissive{0, 0, 0, 1};
    float power = 0.0f;
    uint32_t vertexColorUsage = 3;  // bits 0-3 ambient, diffuse, specular, emissive follow vertex diffuse
};

struct Rect {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// Cuts the rectangles so that no two overlap and together they hold the same pixels: each loses
// what the ones before it hold; empty ones go.
void DisjoinRects(std::vector<Rect>& rects);

struct RenderState {
    Mat4 world = Identity();
    Mat4 view = Identity();
    Mat4 projection = Identity();

    bool lighting = false;
    Color ambient{0, 0, 0, 1};
    Light lights[kMaxLights];
    uint32_t lightCount = 0;
    Material material;
    // Highlights (material specular and power, power 0 meaning none) go into the specular colour
    // of lit vertices; with `specularEnable` that colour is added to the pixel after the texture
    // stages. A local viewer takes the half vector towards the eye (from the view matrix), a
    // distant one towards the viewer along the view's axis.
    bool specularEnable = false;
    bool localViewer = true;

    uint32_t fogMode = kFogNone;
    Color fogColor{1, 1, 1, 1};
    float fogDensity = 1.0f, fogStart = 0.0f, fogEnd = 1.0f;

    uint32_t fill = kFillSolid;
    uint32_t shade = kShadeGouraud;
    uint32_t cull = kCullCounterClockwise;

    bool depthTest = true;
    bool depthWrite = true;
    uint32_t depthFunc = kCmpLessEqual;
    float depthBias = 0.0f;

    bool writeRed = true, writeGreen = true, writeBlue = true, writeAlpha = true;

    uint32_t alphaFunc = kCmpAlways;
    uint32_t alphaRef = 0;  // 0..255

    uint32_t srcBlend = kBlendOne;
    uint32_t dstBlend = kBlendZero;
    uint32_t blendOp = kBlendOpAdd;
    Color blendConstant{1, 1, 1, 1};

    bool stencilTest = false;
    uint32_t stencilFunc = kCmpAlways;
    uint32_t stencilRef = 0;
    uint32_t stencilMask = 0xFFFFFFFFu;
    uint32_t stencilFail = kStencilKeep;
    uint32_t stencilDepthFail = kStencilKeep;
    uint32_t stencilPass = kStencilKeep;

    bool scissorTest = false;
    Rect scissor;

    TextureStage stages[kMaxStages];
};

// ---------------------------------------------------------------------------------------------
// Geometry

// A vertex as the back end reads it from its vertex buffers, in object space.
struct Vertex {
    float position[4] = {0, 0, 0, 1};
    bool hasNormal = false;
    float normal[3] = {0, 0, 0};
    bool hasDiffuse = false;
    Color diffuse{1, 1, 1, 1};
    bool hasSpecular = false;
    Color specular{0, 0, 0, 0};
    float tex[kMaxTexCoords][2] = {};
};

// A vertex after transformation and lighting: clip-space position and the values the pixels
// interpolate (per stage texture coordinates already transformed).
struct ClipVertex {
    float clip[4];
    Color diffuse;
    Color specular;
    float fog;  // 1: no fog, 0: all fog
    float uv[kMaxStages][2];
};

// Number of leading enabled stages (the stage loop stops at the first disabled stage).
int ActiveStageCount(const RenderState& state);
// Whether the stage's colour or alpha operation reads its texture.
bool StageReadsTexture(const TextureStage& stage);
// Whether an enabled stage combines (see TextureStage).
bool StageCombines(const TextureStage& stage);
// Transforms, lights and fogs vertices.
void ProcessVertices(const RenderState& state, const Vertex* in, size_t count, ClipVertex* out);
// The matrix that takes object-space normals to world space: the inverse transpose of the world
// matrix's upper 3 x 3 (normals stay perpendicular to surfaces under non-uniform scale); as row
// vectors, n' = n x out. Not normalised.
void NormalMatrix(const Mat4& world, float out[3][3]);

// Where lit vertices are seen from, worked out once per draw from the view matrix.
struct Viewer {
    bool local = true;
    float eye[3] = {0, 0, 0};        // the eye in world space
    float toViewer[3] = {0, 0, -1};  // the world direction towards a distant viewer
};
Viewer MakeViewer(const RenderState& state);
// Computes the lit colours of one vertex (world-space position and unit normal given).
void LightVertex(const RenderState& state, const Viewer& viewer, const Vertex& v, const float worldPos[3],
                 const float worldNormal[3], Color& diffuse, Color& specular);
// Fog factor for a view-space depth.
float FogFactor(uint32_t mode, float density, float start, float end, float depth);

// Combines the texture stages for one pixel.
Color CombineStages(const RenderState& state, int stageCount, const Color& diffuse, const Color& specular,
                    const Color* texels);
Color ApplyStageOp(const StageOperation& op, const Color& arg1, const Color& arg2, const Color& diffuse,
                   const Color& texel, const Color& current, bool alpha);
bool Compare(uint32_t func, float a, float b);
bool CompareInt(uint32_t func, uint32_t a, uint32_t b);
Color Blend(const RenderState& state, const Color& src, const Color& dst);
uint8_t ApplyStencilOp(uint32_t op, uint8_t value, uint8_t ref);
// Reads an alpha reference as the engine stores it: 0..255, or a float in the same bits.
uint32_t AlphaReference(uint32_t stored);

// Counts what a draw did, for tests and benchmarks.
struct DrawStats {
    uint64_t vertices = 0;  // transformed and lit
    uint64_t primitives = 0;
    uint64_t culled = 0;
    uint64_t pixelsTested = 0;  // covered by a primitive
    uint64_t pixelsShaded = 0;  // textured and combined (not rejected by an early test)
    uint64_t pixelsWritten = 0;
};

// How filled triangles reach their pixels. Every path draws the same picture, bit for bit; the
// per-pixel one is the definition the others are held to (and what lines, points and draws with
// the stencil test always take). The span paths walk each row's covered span and shade several
// pixels at once: four with SSE2, eight with AVX2 where the processor has it.
enum PixelPath : uint32_t {
    kPathReference = 0,
    kPathSse2 = 1,
    kPathAvx2 = 2,  // SSE2 on a processor without AVX2
    kPathFastest = 3,
};
// The path kPathFastest takes on this processor.
PixelPath FastestPixelPath();

// Threads that share the pixels of large draws: the calling thread and count - 1 workers. The
// workers wait between draws (spinning a short while first, since draws come one after another,
// then sleeping). One Run at a time.
class DrawThreads {
public:
    // Waking threads costs processor time: a frame of a screen or two of pixels (a 2D screen of
    // the game) is cheaper drawn by one. Queues wake the threads for this many pixels and more.
    static constexpr uint64_t kMinimumPixels = 2048 * 1024;

    // count is clamped to [1, 64].
    explicit DrawThreads(unsigned int count, uint64_t minimumPixels = kMinimumPixels);
    ~DrawThreads();
    DrawThreads(const DrawThreads&) = delete;
    DrawThreads& operator=(const DrawThreads&) = delete;

    unsigned int Count() const { return m_nCount; }
    uint64_t MinimumPixels() const { return m_nMinimumPixels; }
    typedef void (*Job)(void* context, unsigned int index);
    // Calls job(context, i) for every i below `count` (at most Count()), 0 on the calling thread
    // and the others on workers, and returns once every call has returned.
    void Run(Job job, void* context, unsigned int count);
    // The same without index 0, returning at once: the workers run while the caller goes on,
    // until Wait, which must come before the next Start or Run.
    void Start(Job job, void* context, unsigned int count);
    void Wait();

private:
    struct Shared;
    void work(unsigned int index);

    unsigned int m_nCount;
    uint64_t m_nMinimumPixels;
    std::unique_ptr<Shared> m_pShared;
};

namespace span {
struct DrawPlan;
struct Triangle;
struct Rows;
struct Counters;
typedef void (*Kernel)(const DrawPlan&, const Triangle&, Rows, Counters&);
}  // namespace span

// Filled triangles of the span paths waiting to be drawn into one framebuffer. With threads of
// two or more, all but the calling one draw what waits while the calling thread queues more
// (each taking its bands of rows, so that every pixel sees the draws in order); without them
// everything is drawn at Flush. Whatever reads or changes that framebuffer, or changes or frees
// a texture a waiting draw samples, must Flush first; draws that do not wait (another
// framebuffer, the per-pixel path, lines and points) flush it themselves. The threads must
// outlive the queue; the framebuffer must not be freed while draws wait.
class DrawQueue {
public:
    DrawQueue();
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    bool Empty() const;
    // Draws everything waiting, in order, and adds the pixel counts to the draws' stats.
    void Flush();

    // Clears the framebuffer when the queue is drawn (shared by the threads, band by band, as
    // the draws after it are).
    void Clear(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil, DrawThreads* threads);

    // Frames. A window draws a frame as a clear of its whole framebuffer followed by its draws.
    // Between BeginFrame and EndFrame the queue keeps what each waiting draw does (a hash of its
    // states and triangle, and the pixels it may touch), so that the next frame draws only where
    // it differs from the last one and keeps the rest of the framebuffer: the picture is the
    // same, bit for bit, as the frame drawn whole. Whatever else writes into the framebuffer (a
    // draw that does not wait in the queue, a draw outside a frame, another target in the
    // frame, Forget) has the next frame drawn whole again. Frames that keep changing almost
    // everywhere (a moving camera) are drawn whole without being compared for a while.
    // One exception to bit for bit: a still overlay. When the entries that end frame after frame
    // stay the same while something changes below them (a 2D screen of translucent windows over
    // a moving sky), and they are blended as windows are (no blending, or by source alpha) and
    // pass their depth tests over whatever is below, they are drawn once into two layers, over
    // black and over white; where a later frame changes, what lies below is drawn and their
    // picture is put over it from the layers in one step, each channel within a step or two of
    // drawing them again. The depth those entries would write is then not written.
    void BeginFrame(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil, DrawThreads* threads);
    // Draws what the frame still needs.
    void EndFrame();
    // The framebuffer was written by other means: the next frame is drawn whole.
    void Forget();
    // While set, every frame is bit for bit the frame drawn whole: no still overlay is put on,
    // and when an earlier frame put one on, the next frame is drawn whole. For a caller that
    // compares pictures pixel by pixel.
    void SetExact(bool exact);
    // Surveys, for a back end that draws elsewhere (on the graphics card) what the queue is told
    // of: a survey is a frame whose draws are compared as a frame's are but never drawn, and
    // EndSurvey says where the frame differs from the last survey's, so that the back end draws
    // only there (and the back end must then draw the frame so). Forget or a direct draw has the
    // next survey answer Whole. SurveyWanted is false while frames that kept changing almost
    // everywhere rest from comparison (the frame is then drawn whole, without a survey).
    struct Change {
        enum Kind { Whole, Partial, Same } kind = Whole;
        Rect rect;  // the pixels to draw again, for Partial
        // The same pixels as pieces apart (their union is `rect`), for a back end that keeps
        // each draw to the pieces it touches.
        std::vector<Rect> pieces;
        // For Partial, a still overlay to put on from layers instead of drawing its entries
        // again: the entries from `overlayFrom` (the first of a draw, as SurveyedTriangles
        // counts them) to the frame's end, and a number that stays the same while they do
        // (0: none). The back end draws them into its layers whenever the number is not that
        // of the layers it holds.
        size_t overlayFrom = 0;
        uint64_t overlayId = 0;
        // Whether there was a survey to compare with (without one the frame is Whole).
        bool compared = false;
    };
    bool SurveyWanted();
    // Whether the next survey has a frame to compare with (false: it will answer Whole).
    bool SurveyCompares() const;
    void BeginSurvey(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil);
    Change EndSurvey();
    // For a survey: how many triangles it has seen so far, and the box round those it has seen
    // since `from` (false: none, so the draws between touched no pixel).
    size_t SurveyedTriangles() const;
    bool SurveyedBox(size_t from, Rect& box) const;
    // How the frames so far were drawn, for tests and benchmarks.
    struct FrameCounts {
        uint64_t whole = 0;     // every pixel drawn again
        uint64_t partial = 0;   // only where they differed from the last frame
        uint64_t same = 0;      // nothing drawn: the same as the last frame
        uint64_t pixels = 0;    // the pixels of the partial frames' changed rectangles
        uint64_t overlaid = 0;  // partial frames that put a still overlay on from its layers
        uint64_t layered = 0;   // times a still overlay was drawn into its layers
    };
    const FrameCounts& GetFrameCounts() const;
    // Where the last frame ended (EndFrame) was drawn: not at all, in its pieces, or whole (also
    // whenever the queue cannot tell), so that what shows it need copy only those pixels.
    Change LastFrameDrawn() const;

    // For DrawPrimitive.
    void SetTarget(Framebuffer& fb, DrawThreads* threads);
    void AddDraw(const span::DrawPlan& plan, span::Kernel kernel, DrawStats* stats);
    // False when the queue was full and has been drawn (the draw must be added again).
    bool AddTriangle(const span::Triangle& triangle);
    // The draw's triangles are all added: the queue's threads may start on them.
    void EndDraw();
    // A draw into the target is made at once, not through the queue (after a Flush).
    void NoteDirectDraw();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

struct DrawOptions {
    uint32_t path = kPathFastest;
    // Null: everything on the calling thread.
    DrawThreads* threads = nullptr;
    // Null: the draw is finished when DrawPrimitive returns.
    DrawQueue* queue = nullptr;
    // Whether the span paths may take a kernel written for the draw's states where there is one
    // (the same picture as their general kernel, sooner); off, to hold one against the other.
    bool specialised = true;
};

// Draws vertices (indexed when `indices` is non-null) as the primitive type. Without options the
// fastest path draws, on the calling thread, and is done when this returns.
void DrawPrimitive(Framebuffer& fb, const RenderState& state, uint32_t type, const ClipVertex* vertices,
                   size_t vertexCount, const uint32_t* indices, size_t indexCount, DrawStats* stats = nullptr,
                   const DrawOptions* options = nullptr);
// Number of primitives a count of vertices (or indices) makes.
size_t PrimitiveCount(uint32_t type, size_t count);

}  // namespace OrvoRaster
