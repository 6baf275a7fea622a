/*
 * Draws primitives through OpenGL and hands them to the headless rasteriser once the card cannot
 * go on. RenderPrimitive picks the path; drawOnCard then reads the vertex declaration, plans the
 * call, picks a program by key and sets states, textures, constants and vertex pointers before
 * drawing. Much of what was last given to OpenGL is remembered to skip repeated calls, so code
 * that changes the context directly must call InvalidateState. A frame may also be limited to a
 * rectangle or to pieces, with its last draws kept in two layers that PutLayersOn blends over the
 * scene.
 */
#include "GL/OrvoGLRenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Backend/OrvoHeadlessVertexFetch.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoAssert.h"
#include "GL/OrvoGLBuffer.h"
#include "GL/OrvoGLRenderWindow.h"

namespace {

// Usage numbers as the vertex declarations carry them; describeVertices compares elements with
// them, and an element of any other usage feeds no attribute.
constexpr unsigned int kUsagePosition = 0;
constexpr unsigned int kUsageNormal = 3;
constexpr unsigned int kUsageTexCoord = 4;
constexpr unsigned int kUsageDiffuse = 8;
constexpr unsigned int kUsageVertexColor = 9;
// Elements whose index is this or higher are passed over in both walks of describeVertices, so
// they neither need a bound buffer nor feed an attribute.
constexpr unsigned int kFakeIndex = 0x8000;
// Limit on the different streams one draw may read; it sizes the arrays in VertexInput and
// bindVertices, and describeVertices refuses a declaration that needs more.
constexpr unsigned int kMaxStreams = 16;

// How OpenGL reads a declared element type.
struct ElementFormat {
    // Component count, or GL_BGRA, which glVertexAttribPointer takes in place of a count to swap
    // red and blue.
    GLint size;
    GLenum type;
    GLboolean normalized;
    bool forceW;  // three packed components: the fourth is 1, as the rasteriser reads it
};

// Turns a declared element type into the arguments of glVertexAttribPointer. Integers reach the
// program as floats: normalised ones are scaled, so a byte of 255 reads as 1.0 for type 8 but as
// 255.0 for type 5. Components an element lacks are filled by OpenGL with 0, and w with 1. For an
// unknown type it returns false and leaves `out` alone, and describeVertices skips the element.
bool FindElementFormat(unsigned int type, ElementFormat& out) {
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3:
            // The type number is one less than the number of floats: type 2 gives three floats.
            out = {GLint(type + 1), GL_FLOAT, GL_FALSE, false};
            return true;
        case 4:  // packed colour 0xAARRGGBB: the bytes blue, green, red, alpha
            out = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, false};
            return true;
        case 5:
            out = {4, GL_UNSIGNED_BYTE, GL_FALSE, false};
            return true;
        case 6:
        case 7:
            out = {type == 6 ? 2 : 4, GL_SHORT, GL_FALSE, false};
            return true;
        case 8:
            out = {4, GL_UNSIGNED_BYTE, GL_TRUE, false};
            return true;
        case 9:
        case 10:
            out = {type == 9 ? 2 : 4, GL_SHORT, GL_TRUE, false};
            return true;
        case 11:
        case 12:
            out = {type == 11 ? 2 : 4, GL_UNSIGNED_SHORT, GL_TRUE, false};
            return true;
        case 13:
            // OpenGL accepts this packed type only with four components (or GL_BGRA), so the two
            // spare bits arrive as w. The forceW flag travels through VertexInput and params2 to
            // the program, which then puts 1 there.
            out = {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, true};
            return true;
        case 14:
            out = {4, GL_INT_2_10_10_10_REV, GL_TRUE, true};
            return true;
        case 15:
        case 16:
            out = {type == 15 ? 2 : 4, GL_HALF_FLOAT, GL_FALSE, false};
            return true;
        default:
            return false;
    }
}

// Serves both the depth and the stencil test; a value outside the list passes every fragment.
GLenum CompareFunction(uint32_t func) {
    switch (func) {
        case OrvoRaster::kCmpNever:
            return GL_NEVER;
        case OrvoRaster::kCmpLess:
            return GL_LESS;
        case OrvoRaster::kCmpLessEqual:
            return GL_LEQUAL;
        case OrvoRaster::kCmpEqual:
            return GL_EQUAL;
        case OrvoRaster::kCmpNotEqual:
            return GL_NOTEQUAL;
        case OrvoRaster::kCmpGreaterEqual:
            return GL_GEQUAL;
        case OrvoRaster::kCmpGreater:
            return GL_GREATER;
        default:
            return GL_ALWAYS;
    }
}

// The same table serves source and destination; one and any value not listed become GL_ONE.
GLenum BlendFactor(uint32_t factor) {
    switch (factor) {
        case OrvoRaster::kBlendZero:
            return GL_ZERO;
        case OrvoRaster::kBlendSrcColor:
            return GL_SRC_COLOR;
        case OrvoRaster::kBlendInvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case OrvoRaster::kBlendSrcAlpha:
            return GL_SRC_ALPHA;
        case OrvoRaster::kBlendInvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case OrvoRaster::kBlendDestColor:
            return GL_DST_COLOR;
        case OrvoRaster::kBlendInvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case OrvoRaster::kBlendDestAlpha:
            return GL_DST_ALPHA;
        case OrvoRaster::kBlendInvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case OrvoRaster::kBlendConstant:
            return GL_CONSTANT_COLOR;
        default:
            return GL_ONE;
    }
}

GLenum BlendEquation(uint32_t op) {
    switch (op) {
        case OrvoRaster::kBlendOpSubtract:
            return GL_FUNC_SUBTRACT;
        case OrvoRaster::kBlendOpRevSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
        case OrvoRaster::kBlendOpMin:
            return GL_MIN;
        case OrvoRaster::kBlendOpMax:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// The saturating steps map to GL_INCR and GL_DECR, which stop at 255 and 0 in an 8-bit buffer; the
// plain ones map to the wrapping forms, where 255 + 1 gives 0.
GLenum StencilOperation(uint32_t op) {
    switch (op) {
        case OrvoRaster::kStencilZero:
            return GL_ZERO;
        case OrvoRaster::kStencilReplace:
            return GL_REPLACE;
        case OrvoRaster::kStencilIncrSat:
            return GL_INCR;
        case OrvoRaster::kStencilDecrSat:
            return GL_DECR;
        case OrvoRaster::kStencilInvert:
            return GL_INVERT;
        case OrvoRaster::kStencilIncr:
            return GL_INCR_WRAP;
        case OrvoRaster::kStencilDecr:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

// Used when the vertices or indices go to the card as they are; draws that go through BuildLists
// take the mode that returns instead.
GLenum PrimitiveMode(uint32_t type) {
    switch (type) {
        case OrvoRaster::kPointList:
            return GL_POINTS;
        case OrvoRaster::kLineList:
            return GL_LINES;
        case OrvoRaster::kLineStrip:
            return GL_LINE_STRIP;
        case OrvoRaster::kTriangleStrip:
            return GL_TRIANGLE_STRIP;
        case OrvoRaster::kTriangleFan:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

// Flat shading matters to filled triangles only; drawOnCard asks this before it makes a flat
// program key.
bool IsTriangleType(uint32_t type) {
    return type == OrvoRaster::kTriangleList || type == OrvoRaster::kTriangleStrip ||
           type == OrvoRaster::kTriangleFan;
}

void Copy4(float out[4], const OrvoRaster::Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Writes row after row, so m[1][2] lands in out[6]. The programs multiply the position from the
// left, which fits this order; a transposed copy would need the programs changed too.
void CopyMatrix(float out[16], const OrvoRaster::Mat4& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = m.m[i][j];
}

// The rasteriser's walk over a primitive's vertices as lists of points, lines or triangles:
// primitives with a vertex outside [0, available) are left out, strips keep the winding of
// their first triangle and fans turn about vertex 0.
GLenum BuildLists(uint32_t type, const uint32_t* indices, size_t count, uint32_t first, uint32_t available,
                  std::vector<uint32_t>& out) {
    // The caller passes the same vector for draw after draw: clearing keeps its memory, and an
    // empty result means that nothing is left to draw.
    out.clear();
    // Fetches the vertex number at place i, from the indices or by counting on from `first`, and
    // tells whether the buffers hold it. Each primitive is added only when all its vertices pass,
    // so the list never holds a number the card could not read.
    auto at = [&](size_t i, uint32_t& v) {
        v = indices ? indices[i] : first + uint32_t(i);
        return v < available;
    };
    uint32_t a, b, c;
    switch (type) {
        case OrvoRaster::kPointList:
            for (size_t i = 0; i < count; ++i)
                if (at(i, a)) out.push_back(a);
            return GL_POINTS;
        case OrvoRaster::kLineList:
        case OrvoRaster::kLineStrip: {
            const size_t stride = type == OrvoRaster::kLineList ? 2 : 1;
            // The bound is written as i + 1 < count because count - 1 would wrap round for an
            // unsigned count of 0. An odd vertex at the end of a list makes no line.
            for (size_t i = 0; i + 1 < count; i += stride)
                if (at(i, a) && at(i + 1, b)) out.insert(out.end(), {a, b});
            return GL_LINES;
        }
        case OrvoRaster::kTriangleStrip:
            for (size_t i = 0; i + 2 < count; ++i) {
                // Every second triangle of a strip runs the other way round, so its last two
                // vertices are swapped. Vertices 0 to 4 give (0,1,2), (1,3,2) and (2,3,4). The
                // first vertex stays in front, since flat shading takes its colour.
                const bool odd = (i & 1) != 0;
                if (at(i, a) && at(odd ? i + 2 : i + 1, b) && at(odd ? i + 1 : i + 2, c))
                    out.insert(out.end(), {a, b, c});
            }
            return GL_TRIANGLES;
        case OrvoRaster::kTriangleFan:
            // All triangles share vertex 0, so the whole fan falls away when that one is out of
            // range. Vertices 0 to 4 give (0,1,2), (0,2,3) and (0,3,4).
            if (count >= 3 && at(0, a))
                for (size_t i = 1; i + 1 < count; ++i)
                    if (at(i, b) && at(i + 1, c)) out.insert(out.end(), {a, b, c});
            return GL_TRIANGLES;
        case OrvoRaster::kTriangleList:
            for (size_t i = 0; i + 2 < count; i += 3)
                if (at(i, a) && at(i + 1, b) && at(i + 2, c)) out.insert(out.end(), {a, b, c});
            return GL_TRIANGLES;
        default:
            // The list is still empty here, so planDraw finds nothing to draw for an unknown type.
            return GL_TRIANGLES;
    }
}

}  // namespace

// One attribute slot: which element feeds it.
struct OrvoGLRenderSystem::VertexInput {
    struct Attribute {
        bool used = false;
        unsigned int stream = 0;
        unsigned int offset = 0;
        ElementFormat format{};
    };
    // One vertex buffer the declaration reads. Streams are stored in the order they are first met,
    // so `index` holds the declared number and the place in the array may differ from it.
    struct Stream {
        unsigned int index = 0;
        OrvoVertexBuffer* buffer = nullptr;
        OrvoGLVertexBuffer* own = nullptr;  // null: another kind of buffer, read through Read
        unsigned int vertexSize = 0;
    };
    Attribute attributes[kGLAttribCount];
    Stream streams[kMaxStreams];
    unsigned int streamCount = 0;
    // The smallest vertex count among the streams: a vertex number below it can be read from each
    // of them.
    unsigned int available = 0;
    // True while every stream is an OpenGL buffer. One of another kind is enough to send all
    // streams of the draw through the scratch buffer, because bindVertices uses either the scratch
    // buffer or the buffers' own names, never a mix.
    bool allOwn = true;
    OrvoGLVertexLayout layout;
    bool forceW[3] = {false, false, false};  // position, diffuse, specular

    // Looks a stream up by its declared number; null when no element read so far has named it.
    const Stream* Find(unsigned int index) const {
        for (unsigned int i = 0; i < streamCount; ++i)
            if (streams[i].index == index) return &streams[i];
        return nullptr;
    }
};

// How the card is asked to draw.
struct OrvoGLRenderSystem::DrawCall {
    // Filled in by planDraw in one of three forms: a plain run of vertices (`first`), the indices
    // of a buffer as they are (`indexBuffer`, `indexType`, `indexOffset`), or a checked list
    // (`listed`).
    GLenum mode = GL_TRIANGLES;
    bool indexed = false;
    GLsizei count = 0;
    GLint first = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    size_t indexOffset = 0;
    // The indices went through the checks here and sit in m_vecListIndices (absolute).
    bool listed = false;
    // The vertices [low, high] are copied into the scratch buffer (vertex low first).
    bool scratchVertices = false;
    // Set for plain runs and checked lists. A draw straight from an index buffer leaves them at 0,
    // which does no harm since it never uses the scratch vertices.
    uint32_t low = 0, high = 0;
    OrvoGLIndexBuffer* indexBuffer = nullptr;
};

// The fixed states last handed to OpenGL; `valid` false sets them all again. The values set
// only while a test is on (the blend factors, the stencil's, the scissor box) start unknown:
// after something else changed them, the first draw may have its test off, and the next one
// that turns it on must set them, whatever the cache last held.
struct OrvoGLRenderSystem::FixedState {
    // Stands for "not set since the last reset". It has to differ from every state value, or the
    // first comparison would match and the call would be left out.
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    bool valid = false;
    uint32_t cull = kUnknown, fill = kUnknown;
    bool depthTest = false, depthWrite = false;
    uint32_t depthFunc = 0;
    bool mask[4] = {};
    bool blend = false;
    uint32_t src = kUnknown, dst = kUnknown, op = kUnknown;
    float constant[4] = {};
    bool stencil = false;
    uint32_t stencilFunc = kUnknown, stencilRef = kUnknown, stencilMask = kUnknown,
             ops[3] = {kUnknown, kUnknown, kUnknown};
    bool scissor = false;
    // No box made by applyFixedState has a negative entry, so the first draw with the scissor on
    // always sets its own.
    GLint scissorBox[4] = {-1, -1, -1, -1};
};

OrvoGLRenderSystem::OrvoGLRenderSystem(OrvoGLDevice& device, const OrvoGLSettings& settings)
    : OrvoHeadlessRenderSystem(settings.capabilities), m_Device(device), m_Textures(device) {
    // With Auto, frames are surveyed only on a driver that runs in software. The separate flag
    // remembers that cost was the reason, as opposed to a survey that was asked for outright.
    m_bSurveysByCost = settings.survey == OrvoGLSettings::Survey::Auto && device.IsSoftwareDriver();
    m_bSurveysFrames = settings.survey == OrvoGLSettings::Survey::On || m_bSurveysByCost;
    // Owned through a plain pointer and deleted in the destructor. It starts with `valid` false,
    // so the first draw sets every state.
    m_pFixed = new FixedState();
    m_Device.MakeCurrent();
    glGenVertexArrays(1, &m_nVertexArray);
    // The core profile draws only with a vertex array bound. This one stays bound throughout,
    // holding the attribute pointers and the element buffer binding; PutLayersOn, which binds
    // another, puts it back.
    glBindVertexArray(m_nVertexArray);
    glGenBuffers(1, &m_nConstants);
    glBindBuffer(GL_UNIFORM_BUFFER, m_nConstants);
    // Only reserves the room; the values arrive with the first uploadConstants.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(OrvoGLConstants), nullptr, GL_DYNAMIC_DRAW);
    // The binding point keeps the buffer's name, so a later glBufferData on the same name gives
    // the programs the new contents without binding the block again.
    glBindBufferBase(GL_UNIFORM_BUFFER, kGLConstantsBinding, m_nConstants);
    glGenBuffers(1, &m_nDrawConstants);
    glBindBuffer(GL_UNIFORM_BUFFER, m_nDrawConstants);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(OrvoGLDrawConstants), nullptr, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kGLDrawConstantsBinding, m_nDrawConstants);
    glGenBuffers(1, &m_nScratchVertices);
    glGenBuffers(1, &m_nScratchIndices);
    glGenSamplers(OrvoRaster::kMaxStages, m_nSamplers);
    for (int s = 0; s < OrvoRaster::kMaxStages; ++s) {
        // A sampler object overrides the filter and wrap settings of whatever texture is on its
        // unit. Each stage therefore keeps its own sampling, even when two stages share one
        // texture.
        glBindSampler(GLuint(s), m_nSamplers[s]);
        // Marks the sampler as not set up yet, so that bindTextures fills in its parameters at the
        // stage's first use.
        m_nSamplerState[s] = 0xFFFFFFFFu;
    }
    // Flat shading takes the first vertex's colours, as the rasteriser does; the image is not
    // dithered; attributes a draw does not feed read as zero with w = 1.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glDisable(GL_DITHER);
    glFrontFace(GL_CCW);
    for (GLuint a = 0; a < kGLAttribCount; ++a) glVertexAttrib4f(a, 0.0f, 0.0f, 0.0f, 1.0f);
}

OrvoGLRenderSystem::~OrvoGLRenderSystem() {
    // The windows first, while the context they use is there.
    if (m_Device.IsOpen()) m_Device.EnsureCurrent();
    // The windows are moved to a local map first: the loop walks a map that nothing else can
    // reach, and a lookup by name during the deletes finds no window that is half gone.
    OrvoRenderWindowMap windows;
    windows.swap(m_mapRenderWindows);
    m_pCurrentRenderTarget = nullptr;
    for (auto& entry : windows) delete entry.second;
    // Asked after the windows are gone. With a live context the OpenGL objects are deleted;
    // without one their names mean nothing any more, and the caches only drop their records.
    const bool alive = m_Device.IsOpen() && !m_Device.IsLost();
    if (alive) {
        m_Device.MakeCurrent();
        m_Programs.Clear();
        glDeleteSamplers(OrvoRaster::kMaxStages, m_nSamplers);
        glDeleteBuffers(1, &m_nConstants);
        glDeleteBuffers(1, &m_nDrawConstants);
        glDeleteBuffers(1, &m_nScratchVertices);
        glDeleteBuffers(1, &m_nScratchIndices);
        glDeleteVertexArrays(1, &m_nVertexArray);
        if (m_nLayerProgram) glDeleteProgram(m_nLayerProgram);
        if (m_nLayerVertexArray) glDeleteVertexArrays(1, &m_nLayerVertexArray);
    } else {
        m_Programs.Abandon();
    }
    m_Textures.Clear(alive);
    delete m_pFixed;
}

OrvoHeadlessRenderWindow* OrvoGLRenderSystem::makeWindow(const OrvoString& name, unsigned int width,
                                                         unsigned int height, bool fullScreen,
                                                         OrvoWindowHandle handle,
                                                         const OrvoNameValuePairList* params) {
    return new OrvoGLRenderWindow(this, name, width, height, fullScreen, handle, params);
}

// Makes no OpenGL call itself: the next draw sets the fixed states again in applyFixedState and
// forgets the tracked bindings in checkTracking. The remembered program, framebuffer and viewport
// are not covered, so code that uses another program also resets m_nProgram, as PutLayersOn does.
void OrvoGLRenderSystem::InvalidateState() {
    m_pFixed->valid = false;
    m_bTracked = false;
}

// Drops what is remembered about bound objects when it may no longer hold. OpenGL can hand the
// name of a deleted texture or buffer to a new one, so an equal name proves nothing after a
// delete; the delete counts reveal that. Runs before the first tracked binding of each draw.
void OrvoGLRenderSystem::checkTracking() {
    if (m_nTextureDeletes != m_Textures.GetDeleteCount() ||
        m_nBufferDeletes != OrvoGLBufferStore::DeleteCount())
        m_bTracked = false;
    if (m_bTracked) return;
    m_nTextureDeletes = m_Textures.GetDeleteCount();
    m_nBufferDeletes = OrvoGLBufferStore::DeleteCount();
    m_pLastProgram = nullptr;
    // All bits set is used as a name that no bound object has, so the next comparison fails and
    // the binding is made. 0 would not do, because it means "nothing bound" to OpenGL.
    for (unsigned int& name : m_nUnitTextures) name = ~0u;
    m_nActiveUnit = ~0u;
    m_nElementBuffer = ~0u;
    // An empty signature never equals that of a draw from its own buffers, so the next such draw
    // sets all attribute pointers.
    m_vecLastVertexSignature.clear();
    m_bTracked = true;
}

// Every element buffer binding made here goes through this, so the remembered name stays true. The
// binding belongs to the vertex array, which is why the layers' vertex array does not disturb it.
void OrvoGLRenderSystem::bindElementBuffer(unsigned int name) {
    if (m_nElementBuffer == name) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    m_nElementBuffer = name;
}

// Binds the framebuffer and sets the viewport to its whole size, each only on a change. The size
// is kept for applyFixedState as well, which needs the height to turn the scissor rows over.
void OrvoGLRenderSystem::BindDrawFramebuffer(unsigned int framebuffer, unsigned int width,
                                             unsigned int height) {
    if (m_nDrawFramebuffer != framebuffer) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        m_nDrawFramebuffer = framebuffer;
    }
    if (m_nViewportWidth != width || m_nViewportHeight != height) {
        glViewport(0, 0, GLsizei(width), GLsizei(height));
        m_nViewportWidth = width;
        m_nViewportHeight = height;
    }
}

// Switches to the rasteriser for good: nothing here sets m_bSoftware back, and a second call
// returns at once, so the first reason is the one kept. The order matters: the windows' images are
// fetched while the context can still be read, then the caches are dropped if it is gone, and only
// then does the flag turn over.
void OrvoGLRenderSystem::FallBackToSoftware(const std::string& why) {
    if (m_bSoftware) return;
    m_strFallback = why;
    ORVO_REPORT(
        "OpenGL device",
        ("The OpenGL render back end draws through the headless back end's rasteriser from now on: " + why)
            .c_str());
    const bool alive = m_Device.IsOpen() && !m_Device.IsLost();
    // The frame so far goes on in memory; without a context it starts again from the clear.
    for (auto& entry : m_mapRenderWindows) {
        // makeWindow is what creates this system's windows, which is why the cast needs no check.
        OrvoGLRenderWindow* window = static_cast<OrvoGLRenderWindow*>(entry.second);
        if (alive) {
            window->TakeImageIntoMemory();
        } else {
            window->AbandonDeviceObjects();
            window->PrepareFramebuffer();
            const OrvoColor c = window->GetBackgroundColor();
            OrvoRaster::Clear(window->GetFramebuffer(), OrvoRaster::PackColor({c.r, c.g, c.b, c.a}), 1.0f, 0);
        }
    }
    if (!alive) {
        // Just the records go, since no context is left to delete the objects in.
        m_Programs.Abandon();
        m_Textures.Clear(false);
    }
    InvalidateState();
    m_bSoftware = true;
}

// A lost device is noticed here, ahead of the scene's first draw, so that the whole scene goes to
// the rasteriser.
bool OrvoGLRenderSystem::BeginScene() {
    if (!m_bSoftware) {
        std::string why;
        m_Device.EnsureCurrent();
        if (m_Device.CheckLost(&why)) FallBackToSoftware(why);
    }
    return OrvoHeadlessRenderSystem::BeginScene();
}

void OrvoGLRenderSystem::EndScene() {
    OrvoHeadlessRenderSystem::EndScene();
    if (m_bSoftware) return;
    // Once a scene, after its last draw, the texture cache gets the chance to tidy up.
    m_Textures.Sweep();
    // Running out of memory is the one OpenGL error acted on here. It is looked for once a scene,
    // because glGetError can make the driver wait for its queued work.
    if (glGetError() == GL_OUT_OF_MEMORY) FallBackToSoftware("the OpenGL driver ran out of memory");
}

// --- Vertices --------------------------------------------------------------------------------

bool OrvoGLRenderSystem::describeVertices(const OrvoRenderPrimitive& primitive, VertexInput& in) const {
    // Works in two walks over the declaration: the first collects the streams and learns which
    // elements exist, the second gives each attribute slot its element. False means that there is
    // nothing to draw (no position, an unbound stream, a buffer without memory), which drawOnCard
    // treats as done and not as a failure.
    const OrvoVertexDeclaration* declaration = primitive.pVertexDeclaration;
    const OrvoVertexBufferBinding* binding = primitive.pVertexBufferBinding;
    if (!declaration || !binding) return false;
    // Starts at the largest value so that the first stream's vertex count replaces it in the
    // minimum below.
    in.available = 0xFFFFFFFFu;
    bool hasPosition = false, hasDiffuse8 = false;
    for (const OrvoVertexElement& e : declaration->GetElements()) {
        if (e.GetIndex() >= kFakeIndex) continue;
        if (e.GetUsage() == kUsagePosition) hasPosition = true;
        // Has to be known before the second walk: a vertex colour may stand ahead of the diffuse
        // element that takes precedence over it.
        if (e.GetUsage() == kUsageDiffuse && e.GetIndex() == 0) hasDiffuse8 = true;
        // Several elements usually share a stream; it is checked and counted once.
        if (in.Find(e.GetStream())) continue;
        if (!binding->IsBufferBound(e.GetStream())) return false;
        OrvoVertexBuffer* buffer = binding->GetBuffer(e.GetStream()).Get();
        if (!buffer || in.streamCount == kMaxStreams) return false;
        VertexInput::Stream& s = in.streams[in.streamCount++];
        s.index = e.GetStream();
        s.buffer = buffer;
        // The cast tells the back end's own buffers, which the card can read directly, from the
        // others.
        s.own = dynamic_cast<OrvoGLVertexBuffer*>(buffer);
        // A buffer that got no memory has nothing to draw.
        if (s.own && !s.own->GetStore().Data()) return false;
        s.vertexSize = buffer->GetVertexSize();
        if (!s.own) in.allOwn = false;
        in.available = std::min(in.available, buffer->GetNumVertices());
    }
    if (!hasPosition || in.streamCount == 0) return false;
    // Later elements of one meaning replace earlier ones, as the rasteriser reads them.
    for (const OrvoVertexElement& e : declaration->GetElements()) {
        if (e.GetIndex() >= kFakeIndex) continue;
        const unsigned int usage = e.GetUsage(), index = e.GetIndex();
        // Elements that match none of the cases keep -1 and are ignored. A vertex colour takes the
        // diffuse slot only when no diffuse element of index 0 is declared.
        int slot = -1;
        if (usage == kUsagePosition)
            slot = kGLAttribPosition;
        else if (usage == kUsageNormal)
            slot = kGLAttribNormal;
        else if (usage == kUsageTexCoord && index < unsigned(OrvoRaster::kMaxTexCoords))
            slot = int(kGLAttribTexCoord0 + index);
        else if ((usage == kUsageDiffuse && index == 0) || (usage == kUsageVertexColor && !hasDiffuse8))
            slot = kGLAttribDiffuse;
        else if (usage == kUsageDiffuse && index == 1)
            slot = kGLAttribSpecular;
        if (slot < 0) continue;
        ElementFormat format;
        const VertexInput::Stream* s = in.Find(e.GetStream());
        if (!FindElementFormat(e.GetType(), format) || !s) continue;
        // An element must end within its vertex. One of 12 bytes at offset 24 in a 32-byte vertex
        // would end at 36 and is skipped; for the last vertex it would read past the buffer.
        if (e.GetOffset() + OrvoHeadlessElementSize(e.GetType()) > s->vertexSize) continue;
        VertexInput::Attribute& a = in.attributes[slot];
        a.used = true;
        a.stream = e.GetStream();
        a.offset = e.GetOffset();
        a.format = format;
    }
    // Taken from the slots that were really filled and not from the declaration, so the program
    // key does not count on an element that was skipped.
    in.layout.hasNormal = in.attributes[kGLAttribNormal].used;
    in.layout.hasDiffuse = in.attributes[kGLAttribDiffuse].used;
    in.layout.hasSpecular = in.attributes[kGLAttribSpecular].used;
    in.forceW[0] = in.attributes[kGLAttribPosition].used && in.attributes[kGLAttribPosition].format.forceW;
    in.forceW[1] = in.layout.hasDiffuse && in.attributes[kGLAttribDiffuse].format.forceW;
    in.forceW[2] = in.layout.hasSpecular && in.attributes[kGLAttribSpecular].format.forceW;
    // A position can be declared and still be dropped for its type or offset; without one there is
    // nothing to place.
    return in.attributes[kGLAttribPosition].used;
}

// Decides how the draw reaches the card and cuts its range to what the buffers hold; false means
// nothing is left to draw. The cheap ways are tried first. A checked list is built only for
// indices that may be out of range, for buffers of another kind and for flat fans.
bool OrvoGLRenderSystem::planDraw(const OrvoRenderPrimitive& primitive, const VertexInput& in, bool flat,
                                  DrawCall& call) {
    const uint32_t type = primitive.eType;
    // With the first-vertex convention, OpenGL takes a fan triangle's flat colour from its second
    // vertex, not from the hub. Listed as separate triangles with vertex 0 in front, each one
    // takes the hub's colour, as the rasteriser does.
    const bool fanByHand = flat && type == OrvoRaster::kTriangleFan;
    call.mode = PrimitiveMode(type);
    if (!primitive.bIndexed) {
        if (primitive.nVertexStart >= in.available) return false;
        const uint32_t first = primitive.nVertexStart;
        // A count of 0 means everything from the start on. With 100 vertices available and a start
        // of 10, counts of 0 and of 200 both give 90. The start was checked above, so the
        // subtraction cannot wrap.
        const uint32_t count = primitive.nVertexCount ? std::min(primitive.nVertexCount, in.available - first)
                                                      : in.available - first;
        if (count == 0) return false;
        if (!fanByHand) {
            call.first = GLint(first);
            call.count = GLsizei(count);
            call.low = first;
            call.high = first + count - 1;
            call.scratchVertices = !in.allOwn;
            return true;
        }
        call.mode = BuildLists(type, nullptr, count, first, in.available, m_vecListIndices);
        call.listed = call.indexed = true;
    } else {
        OrvoIndexBuffer* ib = primitive.pIndexBuffer;
        if (!ib) return false;
        const unsigned int total = ib->GetNumIndices();
        if (primitive.nIndexStart >= total) return false;
        // The same rule as for vertices: 0 takes the rest of the buffer, and a larger count is cut
        // to it.
        unsigned int n = primitive.nIndexCount ? primitive.nIndexCount : total - primitive.nIndexStart;
        n = std::min(n, total - primitive.nIndexStart);
        const unsigned int size = ib->GetIndexSize();
        OrvoGLIndexBuffer* own = dynamic_cast<OrvoGLIndexBuffer*>(ib);
        call.indexed = true;
        // The highest index of the whole buffer is compared, not just that of the part drawn. One
        // index out of range anywhere therefore sends all draws from this buffer through the list
        // below.
        if (own && own->GetStore().Data() && in.allOwn && !fanByHand && own->GetMaxIndex() < in.available) {
            // Every index of the buffer is in range: the card reads them as they are.
            call.indexBuffer = own;
            call.count = GLsizei(n);
            call.indexType = size == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            // OpenGL wants the start as a byte offset: index 30 of a 16-bit buffer is at byte 60.
            call.indexOffset = size_t(primitive.nIndexStart) * size;
            return n > 0;
        }
        m_vecIndices.resize(n);
        const size_t offset = size_t(primitive.nIndexStart) * size;
        // The indices are fetched as bytes and copied out one at a time, so that 16-bit and 32-bit
        // buffers both end up as 32-bit numbers without relying on alignment.
        std::vector<uint8_t> raw(size_t(n) * size);
        if (own && own->GetStore().Data())
            std::memcpy(raw.data(), own->GetStore().Data() + offset, raw.size());
        else if (!raw.empty())
            ib->Read(unsigned(offset), unsigned(raw.size()), raw.data());
        for (unsigned int i = 0; i < n; ++i) {
            if (size == 2) {
                uint16_t v;
                std::memcpy(&v, raw.data() + 2 * size_t(i), 2);
                m_vecIndices[i] = v;
            } else {
                std::memcpy(&m_vecIndices[i], raw.data() + 4 * size_t(i), 4);
            }
        }
        // `first` is 0 because the values read are already absolute vertex numbers.
        call.mode = BuildLists(type, m_vecIndices.data(), n, 0, in.available, m_vecListIndices);
        call.listed = true;
        ++m_GLStats.checkedIndexDraws;
    }
    // Only the listed paths get this far, so the list is this draw's own. It is empty when every
    // primitive had a vertex out of range or there were too few vertices for one.
    if (m_vecListIndices.empty()) return false;
    call.count = GLsizei(m_vecListIndices.size());
    call.indexType = GL_UNSIGNED_INT;
    // The span of vertices used bounds what has to be copied. For indices between 500 and 520
    // bindVertices copies 21 vertices, and drawOnCard turns index 503 into 3.
    const auto range = std::minmax_element(m_vecListIndices.begin(), m_vecListIndices.end());
    call.low = *range.first;
    call.high = *range.second;
    call.scratchVertices = !in.allOwn;
    return true;
}

// Points the attribute slots at the draw's vertices, either in the streams' own buffers or in one
// scratch buffer that holds a copy of each stream's part.
void OrvoGLRenderSystem::bindVertices(const VertexInput& in, const DrawCall& call) {
    // Buffers of other kinds (software skinning) have just the draw's vertices copied up; the
    // draw then counts from the first of them.
    size_t scratchOffset[kMaxStreams] = {};
    if (call.scratchVertices) {
        const uint32_t vertices = call.high - call.low + 1;
        size_t total = 0;
        for (unsigned int i = 0; i < in.streamCount; ++i) {
            scratchOffset[i] = total;
            // Each stream starts at a multiple of 16 bytes: three vertices of 20 bytes take 60,
            // rounded up to 64.
            total += (size_t(vertices) * in.streams[i].vertexSize + 15) & ~size_t(15);
        }
        m_vecScratch.assign(total, 0);
        for (unsigned int i = 0; i < in.streamCount; ++i) {
            const VertexInput::Stream& s = in.streams[i];
            const size_t offset = size_t(call.low) * s.vertexSize;
            const size_t length = size_t(vertices) * s.vertexSize;
            if (s.own && s.own->GetStore().Data())
                std::memcpy(m_vecScratch.data() + scratchOffset[i], s.own->GetStore().Data() + offset,
                            length);
            else
                s.buffer->Read(unsigned(offset), unsigned(length), m_vecScratch.data() + scratchOffset[i]);
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_nScratchVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total), m_vecScratch.data(), GL_STREAM_DRAW);
        // The pointers are about to aim at the scratch buffer, so the remembered signature no
        // longer describes them.
        m_vecLastVertexSignature.clear();
    }
    GLuint names[kMaxStreams] = {};
    if (!call.scratchVertices)
        for (unsigned int i = 0; i < in.streamCount; ++i) {
            bool bound = false;
            // Sync runs for every stream even when the pointers turn out unchanged, since the name
            // it returns is part of the signature. `own` is set for each stream here, because
            // planDraw asks for scratch vertices whenever one is not.
            names[i] = in.streams[i].own->GetStore().Sync(GL_ARRAY_BUFFER, bound);
        }
    // The attribute pointers change only when the buffers or their layout do.
    std::vector<uint32_t>& signature = m_vecVertexSignature;
    // Lists everything the pointers depend on: buffer names, vertex sizes and each slot's element.
    // If it equals the last one, the vertex array already holds these pointers. A scratch draw
    // leaves it empty, since its offsets change from draw to draw.
    signature.clear();
    if (!call.scratchVertices) {
        for (unsigned int i = 0; i < in.streamCount; ++i)
            signature.insert(signature.end(), {names[i], in.streams[i].vertexSize, in.streams[i].index});
        for (const VertexInput::Attribute& a : in.attributes) {
            signature.push_back(a.used ? 1 : 0);
            if (a.used)
                signature.insert(signature.end(), {a.stream, a.offset, uint32_t(a.format.size), a.format.type,
                                                   uint32_t(a.format.normalized), uint32_t(a.format.forceW)});
        }
        if (signature == m_vecLastVertexSignature) return;
    }
    for (GLuint slot = 0; slot < kGLAttribCount; ++slot) {
        const VertexInput::Attribute& a = in.attributes[slot];
        if (!a.used) {
            // A slot left enabled by an earlier draw would go on reading that draw's buffer;
            // disabled, it gives the constant value set in the constructor.
            glDisableVertexAttribArray(slot);
            continue;
        }
        // The search ends because describeVertices fills a slot only when its stream was found.
        unsigned int streamAt = 0;
        while (in.streams[streamAt].index != a.stream) ++streamAt;
        const VertexInput::Stream& s = in.streams[streamAt];
        // glVertexAttribPointer records whichever buffer is bound at that moment, so the binding
        // has to come right before it.
        glBindBuffer(GL_ARRAY_BUFFER, call.scratchVertices ? m_nScratchVertices : names[streamAt]);
        const size_t base = call.scratchVertices ? scratchOffset[streamAt] : 0;
        glVertexAttribPointer(slot, a.format.size, a.format.type, a.format.normalized, GLsizei(s.vertexSize),
                              reinterpret_cast<const void*>(base + a.offset));
        glEnableVertexAttribArray(slot);
    }
    // Swapping keeps the memory of both vectors for the next draw, which clears its one before
    // filling it.
    m_vecLastVertexSignature.swap(signature);
}

// --- States ----------------------------------------------------------------------------------

void OrvoGLRenderSystem::applyFixedState() {
    const OrvoRaster::RenderState& st = GetState();
    FixedState& f = *m_pFixed;
    const bool all = !f.valid;
    // Resetting also brings back the unknown values. A group that is off now, such as the blend
    // factors, is then set when a later draw turns it on.
    if (all) f = FixedState();
    f.valid = true;
    if (all || f.cull != st.cull) {
        f.cull = st.cull;
        // Clockwise as seen on the screen: OpenGL's y runs up, the read-back image's down, and
        // both show the same picture; with counter-clockwise front faces, clockwise is the back.
        if (st.cull == OrvoRaster::kCullClockwise || st.cull == OrvoRaster::kCullCounterClockwise) {
            glEnable(GL_CULL_FACE);
            glCullFace(st.cull == OrvoRaster::kCullClockwise ? GL_BACK : GL_FRONT);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }
    if (all || f.fill != st.fill) {
        f.fill = st.fill;
        glPolygonMode(GL_FRONT_AND_BACK, st.fill == OrvoRaster::kFillPoint       ? GL_POINT
                                         : st.fill == OrvoRaster::kFillWireframe ? GL_LINE
                                                                                 : GL_FILL);
    }
    if (all || f.depthTest != st.depthTest) {
        f.depthTest = st.depthTest;
        if (st.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (all || f.depthFunc != st.depthFunc) {
        f.depthFunc = st.depthFunc;
        glDepthFunc(CompareFunction(st.depthFunc));
    }
    if (all || f.depthWrite != st.depthWrite) {
        f.depthWrite = st.depthWrite;
        glDepthMask(st.depthWrite ? GL_TRUE : GL_FALSE);
    }
    const bool mask[4] = {st.writeRed, st.writeGreen, st.writeBlue, st.writeAlpha};
    if (all || std::memcmp(mask, f.mask, sizeof(mask)) != 0) {
        std::memcpy(f.mask, mask, sizeof(mask));
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
    }
    // Source times one plus destination times zero is the source itself, so blending is turned off
    // for this combination.
    const bool blend = !(st.srcBlend == OrvoRaster::kBlendOne && st.dstBlend == OrvoRaster::kBlendZero &&
                         st.blendOp == OrvoRaster::kBlendOpAdd);
    if (all || f.blend != blend) {
        f.blend = blend;
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    // Factors are touched only while blending is on; until then the cache keeps the old ones, and
    // those are still what OpenGL holds.
    if (blend && (all || f.src != st.srcBlend || f.dst != st.dstBlend)) {
        f.src = st.srcBlend;
        f.dst = st.dstBlend;
        glBlendFunc(BlendFactor(st.srcBlend), BlendFactor(st.dstBlend));
    }
    if (blend && (all || f.op != st.blendOp)) {
        f.op = st.blendOp;
        glBlendEquation(BlendEquation(st.blendOp));
    }
    const float constant[4] = {st.blendConstant.r, st.blendConstant.g, st.blendConstant.b,
                               st.blendConstant.a};
    if (all || std::memcmp(constant, f.constant, sizeof(constant)) != 0) {
        std::memcpy(f.constant, constant, sizeof(constant));
        glBlendColor(constant[0], constant[1], constant[2], constant[3]);
    }
    if (all || f.stencil != st.stencilTest) {
        f.stencil = st.stencilTest;
        if (st.stencilTest)
            glEnable(GL_STENCIL_TEST);
        else
            glDisable(GL_STENCIL_TEST);
    }
    if (st.stencilTest) {
        // The 8-bit stencil buffer: the mask chooses both the bits compared and those written.
        const uint32_t ref = st.stencilRef & 0xFF, smask = st.stencilMask & 0xFF;
        // Function, reference and mask go together because glStencilFunc takes all three.
        if (all || f.stencilFunc != st.stencilFunc || f.stencilRef != ref || f.stencilMask != smask) {
            f.stencilFunc = st.stencilFunc;
            f.stencilRef = ref;
            f.stencilMask = smask;
            glStencilFunc(CompareFunction(st.stencilFunc), GLint(ref), smask);
            glStencilMask(smask);
        }
        if (all || f.ops[0] != st.stencilFail || f.ops[1] != st.stencilDepthFail ||
            f.ops[2] != st.stencilPass) {
            f.ops[0] = st.stencilFail;
            f.ops[1] = st.stencilDepthFail;
            f.ops[2] = st.stencilPass;
            glStencilOp(StencilOperation(st.stencilFail), StencilOperation(st.stencilDepthFail),
                        StencilOperation(st.stencilPass));
        }
    }
    // A frame drawn only where it changed keeps every draw to that rectangle.
    const bool scissor = st.scissorTest || m_bFrameRect;
    if (all || f.scissor != scissor) {
        f.scissor = scissor;
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    if (scissor) {
        // The rectangle counts rows from the top, OpenGL from the bottom.
        const uint32_t w = m_nViewportWidth, h = m_nViewportHeight;
        // Starts from the state's own rectangle or the whole target, then is cut down to the
        // frame's. The draw keeps to both when both are on.
        OrvoRaster::Rect kept = st.scissorTest ? st.scissor : OrvoRaster::Rect{0, 0, w, h};
        if (m_bFrameRect) {
            kept.left = std::max(kept.left, m_FrameRect.left);
            kept.top = std::max(kept.top, m_FrameRect.top);
            kept.right = std::min(kept.right, m_FrameRect.right);
            kept.bottom = std::min(kept.bottom, m_FrameRect.bottom);
        }
        const uint32_t l = std::min(kept.left, w), t = std::min(kept.top, h);
        const uint32_t r = std::min(kept.right, w), b = std::min(kept.bottom, h);
        // If nothing of the rectangle is left the box stays 0 by 0, which lets no pixel through.
        // Otherwise the rows are turned over: in a target 600 high, top 100 and bottom 250 give a
        // box that starts at row 350 and is 150 high.
        GLint box[4] = {0, 0, 0, 0};
        if (l < r && t < b) {
            box[0] = GLint(l);
            box[1] = GLint(h - b);
            box[2] = GLint(r - l);
            box[3] = GLint(b - t);
        }
        if (all || std::memcmp(box, f.scissorBox, sizeof(box)) != 0) {
            std::memcpy(f.scissorBox, box, sizeof(box));
            glScissor(box[0], box[1], box[2], box[3]);
        }
    }
}

// Puts the textures of the sampled stages on their units and sets the samplers to match. Stages
// not marked in `textured` are passed over and keep whatever their unit held.
void OrvoGLRenderSystem::bindTextures(const bool textured[]) {
    const OrvoRaster::RenderState& st = GetState();
    for (int s = 0; s < OrvoRaster::kMaxStages; ++s) {
        if (!textured[s]) continue;
        // Neither pointer needs a check: drawOnCard marks a stage only after it has seen a texture
        // with a created image.
        const OrvoHeadlessImagePtr& image = stageTexture(s)->GetImage();
        bool stale = false;
        const unsigned int name = m_Textures.Find(image, stale);
        if (m_Textures.GetDeleteCount() != m_nTextureDeletes) {
            // A texture went (its name may be the new one's): no unit is known any more.
            for (unsigned int& unit : m_nUnitTextures) unit = ~0u;
            m_nTextureDeletes = m_Textures.GetDeleteCount();
        }
        // A stale texture makes its unit active even if it is bound there already: OpenGL's upload
        // calls work on the active unit, so without this step the pixels could go into another
        // stage's texture.
        if (name != m_nUnitTextures[s] || stale) {
            if (m_nActiveUnit != unsigned(s)) {
                glActiveTexture(GLenum(GL_TEXTURE0 + s));
                m_nActiveUnit = unsigned(s);
            }
            if (name != m_nUnitTextures[s]) {
                glBindTexture(GL_TEXTURE_2D, name);
                m_nUnitTextures[s] = name;
            }
            if (stale) m_Textures.Upload(image);
        }
        const OrvoRaster::Sampler& sm = st.stages[s].sampler;
        // One byte for each setting makes the comparison a single one. Address 1, magnification 2,
        // minification 2 and mip 1 pack to 0x01020201.
        const uint32_t packed = (sm.address & 0xFF) | (sm.magFilter & 0xFF) << 8 |
                                (sm.minFilter & 0xFF) << 16 | (sm.mipFilter & 0xFF) << 24;
        if (m_nSamplerState[s] == packed) continue;
        m_nSamplerState[s] = packed;
        const GLint wrap = sm.address == OrvoRaster::kAddressClamp    ? GL_CLAMP_TO_EDGE
                           : sm.address == OrvoRaster::kAddressMirror ? GL_MIRRORED_REPEAT
                                                                      : GL_REPEAT;
        auto linear = [](uint32_t filter) {
            return filter == OrvoRaster::kFilterLinear || filter == OrvoRaster::kFilterAnisotropic;
        };
        // OpenGL joins the minification and mip filters in one value. With no mip filter only the
        // base level is read; a point filter takes the nearest level, and any other blends two.
        GLint min;
        if (sm.mipFilter == OrvoRaster::kFilterNone)
            min = linear(sm.minFilter) ? GL_LINEAR : GL_NEAREST;
        else if (sm.mipFilter == OrvoRaster::kFilterPoint)
            min = linear(sm.minFilter) ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else
            min = linear(sm.minFilter) ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        const GLuint sampler = m_nSamplers[s];
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linear(sm.magFilter) ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    }
}

// Fills both uniform blocks from the render state and uploads those that changed. Needs the draw's
// VertexInput for the flags that force w to 1.
void OrvoGLRenderSystem::uploadConstants(const VertexInput& in) {
    const OrvoRaster::RenderState& st = GetState();
    // Both blocks start from zero, so fields a draw does not fill compare equal. With lighting
    // off, for example, a moved light changes no byte and causes no upload.
    m_DrawConstants = OrvoGLDrawConstants{};
    m_Constants = OrvoGLConstants{};
    OrvoGLDrawConstants& d = m_DrawConstants;
    OrvoGLConstants& c = m_Constants;
    // World comes first, then view, then projection, since positions are row vectors multiplied
    // from the left.
    const OrvoRaster::Mat4 worldView = OrvoRaster::Multiply(st.world, st.view);
    CopyMatrix(d.worldViewProjection, OrvoRaster::Multiply(worldView, st.projection));
    CopyMatrix(d.world, st.world);
    CopyMatrix(d.worldView, worldView);
    if (st.lighting) {
        float normal[3][3];
        OrvoRaster::NormalMatrix(st.world, normal);
        // The 3 x 3 matrix is spread over rows of four floats, as the block declares it; the
        // fourth of each stays 0.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) d.normal[i * 4 + j] = normal[i][j];
        const OrvoRaster::Viewer viewer = OrvoRaster::MakeViewer(st);
        for (int j = 0; j < 3; ++j) {
            d.eye[j] = viewer.eye[j];
            d.toViewer[j] = viewer.toViewer[j];
        }
        c.ints[2] = viewer.local ? 1 : 0;
        // The block has room for kMaxLights, and lights beyond that are left out.
        const uint32_t lights = std::min<uint32_t>(st.lightCount, OrvoRaster::kMaxLights);
        for (uint32_t i = 0; i < lights; ++i) {
            const OrvoRaster::Light& l = st.lights[i];
            OrvoGLLightConstants& out = c.lights[i];
            Copy4(out.diffuse, l.diffuse);
            Copy4(out.specular, l.specular);
            Copy4(out.ambient, l.ambient);
            for (int j = 0; j < 3; ++j) {
                out.position[j] = l.position[j];
                out.direction[j] = l.direction[j];
                out.attenuation[j] = l.attenuation[j];
            }
            out.position[3] = float(l.type);
            out.direction[3] = l.range;
            out.attenuation[3] = l.falloff;
            // The cone angles are full angles in radians. Taking the cosine of the half angle here
            // spares the program doing it for each light: 60 degrees gives cos 30, about 0.866.
            out.cone[0] = std::cos(l.theta * 0.5f);
            out.cone[1] = std::cos(l.phi * 0.5f);
        }
    }
    Copy4(c.ambient, st.ambient);
    Copy4(c.materialAmbient, st.material.ambient);
    Copy4(c.materialDiffuse, st.material.diffuse);
    Copy4(c.materialSpecular, st.material.specular);
    Copy4(c.materialEmissive, st.material.emissive);
    c.params[0] = st.material.power;
    c.params[1] = st.depthBias;
    c.params[2] = st.fogDensity;
    c.params[3] = st.fogStart;
    c.params2[0] = st.fogEnd;
    // Entries 1 to 3 stand for position, diffuse and specular, in the order of
    // VertexInput::forceW; entry 0 is the fog end.
    for (int i = 0; i < 3; ++i) c.params2[1 + i] = in.forceW[i] ? 1.0f : 0.0f;
    Copy4(c.fogColor, st.fogColor);
    c.ints[0] = int32_t(st.material.vertexColorUsage);
    c.ints[1] = int32_t(OrvoRaster::AlphaReference(st.alphaRef));
    for (int s = 0; s < OrvoRaster::kMaxStages; ++s) {
        const OrvoRaster::TextureStage& stage = st.stages[s];
        OrvoGLStageConstants& out = c.stages[s];
        // A stage without a matrix of its own gets the identity, so the program can multiply in
        // every case.
        const OrvoRaster::Mat4 m = stage.hasTransform ? stage.transform : OrvoRaster::Identity();
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 3; ++j) out.transform[r][j] = m.m[r][j];
        Copy4(out.colorArg1, stage.color.manual1);
        Copy4(out.colorArg2, stage.color.manual2);
        Copy4(out.alphaArg1, stage.alpha.manual1);
        Copy4(out.alphaArg2, stage.alpha.manual2);
        // Has to follow the Copy4 calls, which put the manual colour's own alpha in this place;
        // the alpha operation reads its separate manual alpha.
        out.alphaArg1[3] = stage.alpha.manualAlpha1;
        out.alphaArg2[3] = stage.alpha.manualAlpha2;
        out.factors[0] = stage.color.factor;
        out.factors[1] = stage.alpha.factor;
    }
    // Each block goes up only when one of its values changed, as a new copy: the card may still
    // draw from the old one (writing into it would wait for those draws).
    static_assert(std::is_trivially_copyable<OrvoGLConstants>::value, "the blocks are copied as bytes");
    static_assert(std::is_trivially_copyable<OrvoGLDrawConstants>::value, "the blocks are copied as bytes");
    // The buffers have no contents at first, so both blocks go up once even if they happen to
    // equal the remembered ones.
    const bool first = !m_bConstantsUploaded;
    m_bConstantsUploaded = true;
    if (first || std::memcmp(&m_DrawConstants, &m_LastDrawConstants, sizeof(m_DrawConstants)) != 0) {
        m_LastDrawConstants = m_DrawConstants;
        glBindBuffer(GL_UNIFORM_BUFFER, m_nDrawConstants);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(sizeof(m_DrawConstants)), &m_DrawConstants,
                     GL_STREAM_DRAW);
        ++m_GLStats.constantUploads;
    }
    if (first || std::memcmp(&m_Constants, &m_LastConstants, sizeof(m_Constants)) != 0) {
        m_LastConstants = m_Constants;
        glBindBuffer(GL_UNIFORM_BUFFER, m_nConstants);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(sizeof(m_Constants)), &m_Constants, GL_DYNAMIC_DRAW);
        ++m_GLStats.constantUploads;
    }
}

// --- Drawing ---------------------------------------------------------------------------------

bool OrvoGLRenderSystem::drawOnCard(const OrvoRenderPrimitive& primitive, OrvoGLRenderWindow& target) {
    VertexInput input;
    if (!describeVertices(primitive, input)) return true;
    const OrvoRaster::RenderState& st = GetState();
    // Point and wireframe fills are left out, as are points and lines, so flat programs are used
    // for filled triangles only.
    const bool flat = st.shade == OrvoRaster::kShadeFlat && st.fill != OrvoRaster::kFillPoint &&
                      st.fill != OrvoRaster::kFillWireframe && IsTriangleType(primitive.eType);
    DrawCall call;
    if (!planDraw(primitive, input, flat, call)) return true;
    // Comes before applyFixedState, which turns the scissor rows over with the height of the
    // viewport last set.
    if (!target.BindForDrawing()) return true;

    bool textured[OrvoRaster::kMaxStages] = {};
    const int active = OrvoRaster::ActiveStageCount(st);
    for (int s = 0; s < active; ++s) {
        OrvoHeadlessTexture* texture = stageTexture(s);
        textured[s] = texture && texture->GetImage() && texture->GetImage()->IsCreated();
    }
    checkTracking();
    const OrvoGLProgramKey key = OrvoGLMakeProgramKey(st, textured, input.layout, flat);
    // Draws in a row often share a key, and the remembered pointer then saves the lookup. It stays
    // good while the cache grows, because an unordered_map does not move its elements.
    if (!m_pLastProgram || !(key == m_LastKey)) {
        m_pLastProgram = &m_Programs.Get(key);
        m_LastKey = key;
    }
    const OrvoGLProgramCache::Program& program = *m_pLastProgram;
    if (m_nCompileCount != m_Programs.CompileCount()) {
        // Compiling binds the new program to set its samplers.
        m_nCompileCount = m_Programs.CompileCount();
        m_nProgram = ~0u;
    }
    if (!program.ok) {
        // The key's description and the driver's log go into the reason, as they are what is
        // needed to find the state combination that failed.
        FallBackToSoftware("the driver refused the program for " + key.Describe() + ": " + program.log);
        return false;
    }
    if (m_nProgram != program.id) {
        glUseProgram(program.id);
        m_nProgram = program.id;
        ++m_GLStats.programSwitches;
    }
    // A program reads only the textures of the stages it samples.
    for (int s = 0; s < OrvoRaster::kMaxStages; ++s)
        if (s >= key.StageCount() || key.Stage(s)[0] != kGLStageTextured) textured[s] = false;
    // By now the flags are narrowed to the stages the program samples. The key had to be made
    // first, from the full set, since it records which stages have a texture.
    applyFixedState();
    bindTextures(textured);
    uploadConstants(input);
    bindVertices(input, call);

    if (call.listed) {
        // Changed in place, which works because planDraw builds the list afresh for every call,
        // also when one primitive is drawn piece by piece.
        std::vector<uint32_t>& list = m_vecListIndices;
        if (call.scratchVertices)
            for (uint32_t& v : list) v -= call.low;
        // Bound before the upload: glBufferData fills whatever is bound as the element buffer,
        // which could still be that of an earlier draw.
        bindElementBuffer(m_nScratchIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(uint32_t)), list.data(),
                     GL_STREAM_DRAW);
        glDrawElements(call.mode, call.count, GL_UNSIGNED_INT, nullptr);
    } else if (call.indexed) {
        bool bound = false;
        // Sync may bind the buffer itself. If so, only the record is brought up to date, and a
        // second binding call is saved.
        const unsigned int name = call.indexBuffer->GetStore().Sync(GL_ELEMENT_ARRAY_BUFFER, bound);
        if (bound)
            m_nElementBuffer = name;
        else
            bindElementBuffer(name);
        glDrawElements(call.mode, call.count, call.indexType,
                       reinterpret_cast<const void*>(call.indexOffset));
    } else {
        // The scratch buffer begins with vertex `low`, which is `first` for a plain run, so
        // drawing from it starts at 0.
        glDrawArrays(call.mode, call.scratchVertices ? 0 : call.first, call.count);
    }
    ++m_GLStats.draws;
    return true;
}

// Names the window whose frame is being drawn and the rectangle it is limited to; null means the
// whole target. The rectangle is copied, but the window is only pointed at.
void OrvoGLRenderSystem::SetFrame(OrvoGLRenderWindow* window, const OrvoRaster::Rect* rect) {
    m_pFrameWindow = window;
    m_bFrameRect = rect != nullptr;
    if (rect) m_FrameRect = *rect;
    // The scissor follows on the next draw.
    m_pFixed->valid = false;
}

// Starts or, with null, ends drawing by pieces, and sets the draw count back to 0 so that draws
// match the boxes by number. Both vectors are only pointed at: the caller keeps them alive and
// unchanged until the next call.
void OrvoGLRenderSystem::SetFramePieces(const std::vector<OrvoRaster::Rect>* pieces,
                                        const std::vector<SurveyedDraw>* boxes) {
    m_pFramePieces = pieces;
    m_pFrameBoxes = boxes;
    m_nFrameDraw = 0;
    // Cleared only when pieces begin, so the caller can still read the flag after ending them.
    if (pieces) m_bFramePiecesMismatched = false;
    m_pFixed->valid = false;
}

// Sends a primitive along one of four paths: into the survey, to the rasteriser, piece by piece
// within a surveyed frame, or straight to the card.
void OrvoGLRenderSystem::RenderPrimitive(const OrvoRenderPrimitive* primitive) {
    if (m_bSurveying && !m_bSoftware) {
        OrvoGLRenderWindow* target = static_cast<OrvoGLRenderWindow*>(GetDrawTarget());
        // The number of triangles before the draw lets the window tell which of them this draw
        // added.
        const size_t from = target ? target->SurveyedTriangles() : 0;
        OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
        if (target) target->NoteSurveyedDraw(from);
        return;
    }
    if (m_bSoftware) {
        OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
        return;
    }
    traceLine("RenderPrimitive(" + std::to_string(primitive ? int(primitive->eType) : -1) + ")");
    OrvoGLRenderWindow* target = static_cast<OrvoGLRenderWindow*>(GetDrawTarget());
    if (!primitive || !target) return;
    // A draw into any window other than the frame's changes its picture outside the frame
    // bookkeeping, so what that window remembers of its frames is dropped.
    if (target != m_pFrameWindow) target->ForgetFrames();
    // The lit draws add the highlights their material asks for, as the headless back end's do.
    state().specularEnable = state().lighting;
    if (target == m_pFrameWindow && m_pFramePieces && m_pFrameBoxes) {
        // Counts each draw, skipped ones too, since the number has to stay in step with the
        // survey's boxes.
        const size_t index = m_nFrameDraw++;
        // Overlay draws never reach the frame here. With an overlay from draw 12 and 15 boxes,
        // draws 0 to 11 go to the pieces, 12 to 14 go into the layers or are passed over when no
        // layers are being filled, and a sixteenth counts as a mismatch.
        if (index >= m_nOverlayDraw && index < m_pFrameBoxes->size()) {
            // Put on from the layers after the scene.
            if (m_pLayerWindow == target) drawIntoLayers(*primitive, *target);
            return;
        }
        if (index >= m_pFrameBoxes->size()) {
            // More draws than the survey saw: this one is made in every piece.
            m_bFramePiecesMismatched = true;
        } else if (!(*m_pFrameBoxes)[index].touches) {
            return;
        }
        const OrvoRaster::Rect* box = index < m_pFrameBoxes->size() ? &(*m_pFrameBoxes)[index].box : nullptr;
        // The loop borrows m_FrameRect for each piece in turn and puts it back on both ways out.
        // It limits the draw only while m_bFrameRect is on. A blended draw is applied once in each
        // piece, so overlapping pieces would blend twice.
        const OrvoRaster::Rect kept = m_FrameRect;
        for (const OrvoRaster::Rect& piece : *m_pFramePieces) {
            // A pixel of margin: the card may round an edge the other way.
            if (box && (box->right + 1 <= piece.left || piece.right + 1 <= box->left ||
                        box->bottom + 1 <= piece.top || piece.bottom + 1 <= box->top))
                continue;
            // applyFixedState sees the new scissor box by comparison, so nothing has to be
            // invalidated between pieces.
            m_FrameRect = piece;
            if (!drawOnCard(*primitive, *target)) {
                m_FrameRect = kept;
                OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
                return;
            }
        }
        m_FrameRect = kept;
        return;
    }
    if (!drawOnCard(*primitive, *target)) {
        // The card gave up on this draw: the rasteriser draws it, and everything after.
        OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
    }
}

// Sets the number of the first overlay draw, and the window whose layers take those draws; with
// null they are passed over when their turn comes.
void OrvoGLRenderSystem::SetFrameOverlay(size_t from, OrvoGLRenderWindow* layers) {
    m_nOverlayDraw = from;
    m_pLayerWindow = layers;
}

// Makes one overlay draw twice, once in each of the target's two layers, which LayersWork's
// program reads as the overlay over black and over white.
void OrvoGLRenderSystem::drawIntoLayers(const OrvoRenderPrimitive& primitive, OrvoGLRenderWindow& target) {
    // Whole: the layers hold the overlay everywhere, for the pieces of later frames too.
    const bool rect = m_bFrameRect;
    m_bFrameRect = false;
    bool drawn = true;
    for (int layer = 0; layer < 2 && drawn; ++layer) {
        target.DrawIntoLayer(layer);
        drawn = drawOnCard(primitive, target);
    }
    // Leaves the layers again whether or not the draws worked, so that the scene's next draw goes
    // to the frame.
    target.DrawIntoLayer(-1);
    m_bFrameRect = rect;
    if (!drawn) OrvoHeadlessRenderSystem::RenderPrimitive(&primitive);
}

// Builds the program that blends the layers on, at the first call only. A refusal is remembered as
// well: later calls return false without compiling or reporting again.
bool OrvoGLRenderSystem::LayersWork() {
    if (m_bLayerProgramTried) return m_nLayerProgram != 0;
    m_bLayerProgramTried = true;
    // One triangle over the whole target; each pixel reads its own texel of both layers. A still
    // overlay's entries blend by source alpha or not at all, and write every colour channel, so
    // what shows through them (white - black) is the same in each channel: one pass of plain
    // blending adds black to what is below scaled by that. (Not a second colour output: with
    // more than one thread, llvmpipe was seen to draw frames after such a blend wrong now and
    // then.) The frame's alpha byte, which no picture shows, keeps what is below.
    static const char* const kVertex =
        "#version 330 core\n"
        "void main() {\n"
        "    gl_Position = vec4(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0, "
        "0.0, 1.0);\n"
        "}\n";
    // What shows through is recovered from the two pictures. A quarter-opaque red is (0.25,0,0)
    // over black and (1,0.75,0.75) over white, so 0.75 shows through in each channel; over a grey
    // of 0.4 the blend gives (0.55,0.3,0.3).
    static const char* const kFragment =
        "#version 330 core\n"
        "uniform sampler2D uOverBlack;\n"
        "uniform sampler2D uOverWhite;\n"
        "out vec4 oColor;\n"
        "void main() {\n"
        "    ivec2 p = ivec2(gl_FragCoord.xy);\n"
        "    vec3 black = texelFetch(uOverBlack, p, 0).rgb;\n"
        "    vec3 through = max(texelFetch(uOverWhite, p, 0).rgb - black, vec3(0.0));\n"
        "    oColor = vec4(black, (through.r + through.g + through.b) * (1.0 / 3.0));\n"
        "}\n";
    std::string log;
    m_nLayerProgram = OrvoGLLinkProgram(kVertex, kFragment, log);
    if (!m_nLayerProgram) {
        ORVO_REPORT("glLinkProgram", ("The driver refused the program that puts still windows on from their "
                                      "layers; they are drawn every time: " +
                                      log)
                                         .c_str());
        return false;
    }
    glUseProgram(m_nLayerProgram);
    // glUniform1i acts on the program in use, hence the glUseProgram before it. The units match
    // those PutLayersOn binds the two textures to.
    glUniform1i(glGetUniformLocation(m_nLayerProgram, "uOverBlack"), 0);
    glUniform1i(glGetUniformLocation(m_nLayerProgram, "uOverWhite"), 1);
    m_nProgram = ~0u;
    // It has no attributes, but the core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &m_nLayerVertexArray);
    return true;
}

// Blends the two layers over the framebuffer bound for drawing, within the given pieces. False
// means that the program is not available and nothing was drawn, so the caller has to draw the
// overlay itself. `height` is the target's, needed to turn the rows over.
bool OrvoGLRenderSystem::PutLayersOn(unsigned int overBlack, unsigned int overWhite,
                                     const std::vector<OrvoRaster::Rect>& pieces, unsigned int height) {
    if (!LayersWork()) return false;
    glUseProgram(m_nLayerProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, overBlack);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, overWhite);
    glBindVertexArray(m_nLayerVertexArray);
    // The last draw of the scene may have left its culling or fill mode on: the triangle over
    // the target is filled whichever way it faces.
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_SCISSOR_TEST);
    // Colour becomes the layer's colour plus what is below times the shader's alpha; the second
    // pair of factors leaves the alpha below as it is.
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const OrvoRaster::Rect& piece : pieces) {
        // Empty pieces are skipped, and so are those that reach below the target, for which the
        // unsigned height - bottom would wrap.
        if (piece.left >= piece.right || piece.top >= piece.bottom || piece.bottom > height) continue;
        glScissor(GLint(piece.left), GLint(height - piece.bottom), GLsizei(piece.right - piece.left),
                  GLsizei(piece.bottom - piece.top));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // The scene's vertex array comes back with its pointers and element buffer as they were.
    glBindVertexArray(m_nVertexArray);
    // The layers are the colour of framebuffers drawn into again later: they stay bound to no
    // unit, so that no later draw into them has them bound for sampling as well.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Every state this changed is set again by the next draw.
    m_nProgram = ~0u;
    // Covers the fixed states and the texture units changed above. The program is not part of it
    // and was forgotten separately.
    InvalidateState();
    return true;
}
