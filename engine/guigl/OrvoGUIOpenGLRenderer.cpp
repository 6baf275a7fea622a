/*
 * Draws GUI quads with OpenGL and keeps their textures, each with a copy of its pixels in memory.
 * AddQuad queues a quad, or draws it at once when queueing is off; DrawQuads sorts the queue from
 * back to front, groups it into batches by texture, draws these into an offscreen layer and blends
 * the layer over the host's picture. While the queue holds the same quads the layer is reused, so
 * a still picture costs one draw call. Three flags carry this: the queue was touched, the vertices
 * are prepared, the layer is current. A context must be current for any call that reaches OpenGL,
 * and a device reset runs PreDeviceReset before PostDeviceReset.
 */
#include "OrvoGUIOpenGLRenderer.h"

#include <epoxy/gl.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "OrvoGUIException.h"
#include "OrvoGUIResourceProvider.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

namespace {

// Pre-transformed vertices: pixels of the viewport, y down, to clip space; the colour arrives
// as the bytes of a 32-bit ARGB value (blue, green, red, alpha in memory).
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
uniform vec2 viewport;
out vec4 vColour;
out vec2 vUV;
void main() {
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0, 0.0, 1.0);
    vColour = colour.bgra;
    vUV = uv;
}
)";
// The texel is multiplied by the vertex colour, so white, 0xFFFFFFFF, leaves it unchanged. The
// layer's own quad relies on that to go through this same program unaltered.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUV;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texture(image, vUV) * vColour;
}
)";

// Compares all that decides how a queued quad looks, except the texture's contents: textures are
// compared by address. New pixels behind the same address are reported by the texture's Upload
// through TextureChanged instead.
bool SameQuad(const SQueuedQuad& a, const SQueuedQuad& b) {
    return a.m_pTexture == b.m_pTexture && a.m_Dest == b.m_Dest && a.m_fZ == b.m_fZ &&
           a.m_TexRect == b.m_TexRect && std::equal(a.m_Colors, a.m_Colors + 4, b.m_Colors) &&
           a.m_nSplitMode == b.m_nSplitMode;
}

// The host's drawing target and viewport, put back when the layer has been drawn.
class CHostTarget {
public:
    // Reads the state before the caller binds anything, so an instance has to be declared ahead of
    // the first glBindFramebuffer of its scope.
    CHostTarget() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_nFramebuffer);
        glGetIntegerv(GL_VIEWPORT, m_Viewport);
    }
    // Runs on every way out of the scope. Only the draw binding is put back, as the code here
    // never binds a read framebuffer.
    ~CHostTarget() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_nFramebuffer));
        glViewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    }
    // A copy would restore the same state a second time, perhaps after the host had moved on.
    CHostTarget(const CHostTarget&) = delete;
    CHostTarget& operator=(const CHostTarget&) = delete;

private:
    GLint m_nFramebuffer = 0;
    GLint m_Viewport[4] = {0, 0, 0, 0};
};

// Returns the shader's name, which the caller must delete, or 0 when the source does not compile;
// the failed shader is already deleted then.
unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// ---- texture

COpenGLTexture::~COpenGLTexture() {
    Release();
}

// Brings the texture back to the empty state: no device copy, no pixels, counted as made in
// memory. Both loaders start here, so a load that fails leaves an empty texture and not the former
// picture.
void COpenGLTexture::Release() {
    if (m_nTexture != 0) glDeleteTextures(1, &m_nTexture);
    m_nTexture = 0;
    m_Pixels.clear();
    m_bMadeInMemory = true;
    m_bOpen = false;
}

// Sends the whole memory copy to the device, creating the texture name on first use or after a
// reset. m_Pixels must hold m_nWidth times m_nHeight values by now, because glTexImage2D reads
// that many.
void COpenGLTexture::Upload() {
    if (m_nTexture == 0) glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    // Pixels are four bytes wide, so rows aligned to 4 have no padding; it is set here because the
    // host may have chosen another alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 m_Pixels.data());
    // Only level 0 is supplied. The default minifying filter expects mipmaps, and without this
    // line the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (m_pOwner != nullptr) static_cast<COpenGLRenderer*>(m_pOwner)->TextureChanged();
}

// Decodes through libpng's simplified interface in two steps: the header first, to check the size,
// then the pixels. The members are written only after both succeeded.
void COpenGLTexture::LoadFromFile(const CString& fileName, const CString& resourceGroup) {
    Release();
    CRawDataContainer data;
    CSystem::GetSingleton().GetResourceProvider()->LoadRawDataContainer(fileName, data, resourceGroup);
    png_image image;
    // libpng requires a zeroed structure with its version set before the header is read.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_memory(&image, data.GetDataPtr(), data.GetSize()) != 0;
    // A picture larger than any texture is refused before its pixels are allocated.
    ok = ok && image.width > 0 && image.height > 0 && image.width <= 8192 && image.height <= 8192;
    std::vector<std::uint32_t> pixels;
    if (ok) {
        // Makes libpng convert any kind of PNG to four bytes a pixel, blue first, which is the
        // layout Upload hands over as GL_BGRA.
        image.format = PNG_FORMAT_BGRA;
        pixels.resize(std::size_t(image.width) * image.height);
        ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    // Needed when the header was read but the size refused: the read was never finished, and
    // libpng still holds its state. It comes before the throw so that a failure frees it too.
    png_image_free(&image);
    if (!ok)
        throw CRendererException(MakeMessage("Failed to create Texture object from file '", fileName,
                                             "'.  Additional Info: the file is not a readable PNG picture."));
    // The narrowing loses nothing, since both sides were checked to be at most 8192.
    m_nWidth = std::uint16_t(image.width);
    m_nHeight = std::uint16_t(image.height);
    m_Pixels.swap(pixels);
    Upload();
    m_strFileName = fileName;
    m_strResourceGroup = resourceGroup;
    // Set last, because Release has put it to true. PostDeviceReset therefore reads a file again
    // only for a picture that really came from one.
    m_bMadeInMemory = false;
}

// Makes a square texture with the longer side and puts the picture in its top left corner; the
// rest stays zero, transparent black. For a picture 100 wide and 300 high the side is 300, and row
// 2 is copied from source pixel 200 to texture pixel 600. A null source gives a blank texture.
void COpenGLTexture::LoadFromMemory(const void* pixels, unsigned width, unsigned height, bool) {
    Release();
    const unsigned side = width > height ? width : height;
    ORVOGUI_ASSERT(side != 0 && side <= 8192);
    m_nWidth = m_nHeight = std::uint16_t(side);
    m_Pixels.assign(std::size_t(side) * side, 0u);
    if (pixels != nullptr)
        for (unsigned y = 0; y < height; ++y)
            std::memcpy(&m_Pixels[std::size_t(y) * side],
                        static_cast<const std::uint32_t*>(pixels) + std::size_t(y) * width, width * 4u);
    Upload();
}

void COpenGLTexture::CreateBlank(unsigned side) {
    LoadFromMemory(nullptr, side, side, false);
}

// Hands out the memory copy, not device memory, so writes show only after CloseBuffer. Null means
// the buffer is already open or there is no device texture, as between the two reset calls. The
// pitch is in bytes: 1024 for a width of 256.
void* COpenGLTexture::OpenBuffer(std::int32_t* pitch) {
    if (m_bOpen || m_nTexture == 0) return nullptr;
    if (pitch != nullptr) *pitch = std::int32_t(m_nWidth) * 4;
    m_bOpen = true;
    m_bLocked = true;
    return m_Pixels.data();
}

void COpenGLTexture::CloseBuffer() {
    if (!m_bOpen) return;
    // Holds as long as no PreDeviceReset comes between OpenBuffer and CloseBuffer.
    ORVOGUI_ASSERT(m_nTexture != 0);
    Upload();
    m_bOpen = false;
    m_bLocked = false;
}

void COpenGLTexture::PreDeviceReset() {
    // The pixels stay in memory; the device's copy goes with the device.
    if (m_nTexture != 0) glDeleteTextures(1, &m_nTexture);
    m_nTexture = 0;
}

// Pictures from a file are read again, the others come from the kept pixels, and an empty texture
// stays empty. The names are passed as copies because LoadFromFile assigns its arguments to these
// same members.
void COpenGLTexture::PostDeviceReset() {
    if (!m_bMadeInMemory)
        LoadFromFile(CString(m_strFileName), CString(m_strResourceGroup));
    else if (!m_Pixels.empty())
        Upload();
}

// ---- renderer

COpenGLRenderer::COpenGLRenderer() {
    m_strIdentifier = StringFromUTF8("ORVOGUI::COpenGLRenderer");
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    DebugPrint("GUI: COpenGLRenderer - viewport size (%d, %d)", int(viewport[2]), int(viewport[3]));
    m_DisplayRect = CRect(0.0f, 0.0f, float(viewport[2]), float(viewport[3]));
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    m_nMaxTextureSize = unsigned(maxSize);
    m_Vertices.reserve(E_VERTEX_CAPACITY);
    CreateDeviceObjects();
}

COpenGLRenderer::~COpenGLRenderer() {
    ReleaseDeviceObjects();
    // The textures belong to their users, who destroy them through DestroyTexture.
}

// Creates the vertex array, the buffer and the program. Each failure releases what was made before
// it throws; in the constructor this matters because the destructor does not run for an object
// whose constructor threw.
void COpenGLRenderer::CreateDeviceObjects() {
    glGenVertexArrays(1, &m_nVertexArray);
    glGenBuffers(1, &m_nVertexBuffer);
    if (m_nVertexArray == 0 || m_nVertexBuffer == 0) {
        ReleaseDeviceObjects();
        throw std::runtime_error("Creation of VertexBuffer for Renderer object failed");
    }
    SetUpVertexArray(m_nVertexArray, m_nVertexBuffer, E_VERTEX_CAPACITY);
    m_nBufferVertices = E_VERTEX_CAPACITY;
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader),
                 fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    m_nProgram = glCreateProgram();
    if (vs != 0) glAttachShader(m_nProgram, vs);
    if (fs != 0) glAttachShader(m_nProgram, fs);
    glLinkProgram(m_nProgram);
    // An attached shader is only marked for deletion and goes with the program, so nothing has to
    // remember these names.
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(m_nProgram, GL_LINK_STATUS, &linked);
    if (!linked) {
        ReleaseDeviceObjects();
        throw std::runtime_error("Creation of the drawing program for Renderer object failed");
    }
    m_nViewportLocation = glGetUniformLocation(m_nProgram, "viewport");
}

// Leaves the buffer bound to GL_ARRAY_BUFFER, since that binding is not part of the vertex array;
// MakeLayer fills its buffer right afterwards on the strength of this.
void COpenGLRenderer::SetUpVertexArray(unsigned vertexArray, unsigned buffer, std::size_t vertices) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices * sizeof(SVertex)), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    // The offsets must follow SVertex: four position floats in bytes 0 to 15, the colour in bytes
    // 16 to 19, the texture coordinates from byte 20. The colour is normalised, so a byte of 255
    // reaches the shader as 1.0.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
}

// Copes with a half-made set and with a second call, as names of 0 are skipped and all are zeroed
// afterwards. Clearing m_bPrepared, and the layer flag in ReleaseLayer, makes the next DrawQuads
// rebuild everything even if the queue is unchanged.
void COpenGLRenderer::ReleaseDeviceObjects() {
    ReleaseLayer();
    if (m_nProgram != 0) glDeleteProgram(m_nProgram);
    if (m_nVertexBuffer != 0) glDeleteBuffers(1, &m_nVertexBuffer);
    if (m_nVertexArray != 0) glDeleteVertexArrays(1, &m_nVertexArray);
    m_nProgram = m_nVertexBuffer = m_nVertexArray = 0;
    m_nBufferVertices = 0;
    m_bPrepared = false;
}

// The cast holds only for textures made by this renderer's CreateTexture. No texture gives the
// name 0.
unsigned COpenGLRenderer::GLTextureOf(const CTexture* texture) {
    return texture != nullptr ? static_cast<const COpenGLTexture*>(texture)->GetGLTexture() : 0;
}

void COpenGLRenderer::AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                              const CColorRect& colours, std::int32_t quadSplitMode) {
    // The context samples pixel centres: whole pixels need no move.
    const SQueuedQuad quad = MakeQueuedQuad(dest, z, texture, textureRect, colours, quadSplitMode);
    // Queued quads touch no OpenGL state; sorting and uploading wait until DrawQuads.
    if (m_bQueueing) {
        m_Queue.push_back(quad);
        m_bQueueTouched = true;
        return;
    }
    SVertex six[6];
    WriteQuad(quad, six);
    SetState();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, GLTextureOf(texture));
    // The immediate quad takes the front of the buffer: the queue is uploaded again before its
    // batches are drawn next.
    Upload(six, 6);
    m_bPrepared = false;
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++m_nDrawCalls;
    glBindVertexArray(0);
    glUseProgram(0);
}

void COpenGLRenderer::ClearQuads() {
    // Only marks the queue as touched. Filling it again with the same quads in the same order lets
    // QueueChanged find no difference, and the layer is kept.
    m_Queue.clear();
    m_bQueueTouched = true;
}

// Turns a quad into two triangles, six vertices. Mode 0 splits it along the diagonal from top left
// to bottom right, any other mode from top right to bottom left; the choice shows when the four
// corner colours differ.
void COpenGLRenderer::WriteQuad(const SQueuedQuad& q, SVertex* out) {
    const CRect& d = q.m_Dest;
    const CRect& t = q.m_TexRect;
    const SVertex tl{d.left, d.top, q.m_fZ, 1.0f, q.m_Colors[0], t.left, t.top};
    const SVertex tr{d.right, d.top, q.m_fZ, 1.0f, q.m_Colors[1], t.right, t.top};
    const SVertex bl{d.left, d.bottom, q.m_fZ, 1.0f, q.m_Colors[2], t.left, t.bottom};
    const SVertex br{d.right, d.bottom, q.m_fZ, 1.0f, q.m_Colors[3], t.right, t.bottom};
    if (q.m_nSplitMode == 0) {
        const SVertex six[6] = {tl, br, bl, tr, br, tl};
        std::memcpy(out, six, sizeof six);
    } else {
        const SVertex six[6] = {tl, tr, bl, tr, br, bl};
        std::memcpy(out, six, sizeof six);
    }
}

// Sets what both ways of drawing share, leaving the blend function to the caller. The program
// comes first because glUniform2f acts on the program in use. The depth test is off since the
// order of drawing alone decides what covers what, and the scissor test is off because it would
// also limit the clearing of the layer.
void COpenGLRenderer::SetState() {
    glUseProgram(m_nProgram);
    glUniform2f(m_nViewportLocation, GetDisplayWidth(), GetDisplayHeight());
    glBindVertexArray(m_nVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_nVertexBuffer);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The sampler uniform is never set and keeps its default of 0, so textures must be bound to
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// Writes to whatever buffer is bound to GL_ARRAY_BUFFER, which has to be m_nVertexBuffer, as
// m_nBufferVertices tells the size of that one.
void COpenGLRenderer::Upload(const SVertex* vertices, std::size_t count) {
    if (count > m_nBufferVertices) {
        // Grown to the next power of two, so a queue that grows a little costs no new buffer.
        std::size_t capacity = m_nBufferVertices > 0 ? m_nBufferVertices : std::size_t(E_VERTEX_CAPACITY);
        while (capacity < count) capacity *= 2;
        // New storage drops the old contents, which is no loss because the vertices are written
        // from the front next. From a capacity of 1000, a request for 5000 doubles to 8000.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * sizeof(SVertex)), nullptr, GL_DYNAMIC_DRAW);
        m_nBufferVertices = capacity;
    }
    if (count > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(SVertex)), vertices);
}

// Builds vertices and batches from the queue without reordering the queue itself, which
// QueueChanged must compare in the order of adding. The caller has to have the vertex buffer
// bound.
void COpenGLRenderer::Prepare() {
    // Larger z first; equal z in the order the quads were added.
    m_Sorted.resize(m_Queue.size());
    for (std::uint32_t i = 0; i < m_Sorted.size(); ++i) m_Sorted[i] = i;
    // Sorts indices, not quads: z values of 0.2, 0.9 and 0.2 give 1, 0, 2. A sort that is not
    // stable could swap the two equal quads and change which one lies on top.
    std::stable_sort(m_Sorted.begin(), m_Sorted.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return m_Queue[a].m_fZ > m_Queue[b].m_fZ; });
    m_Batcher.Reset(GetDisplayRect());
    for (std::uint32_t index : m_Sorted)
        m_Batcher.Add(reinterpret_cast<std::uintptr_t>(m_Queue[index].m_pTexture), m_Queue[index].m_Dest);
    m_Batcher.Finish();
    // These indices point into m_Sorted, which in turn points into m_Queue, hence the double
    // lookup below.
    const CVector<std::uint32_t>& order = m_Batcher.GetOrder();
    m_Vertices.resize(order.size() * 6);
    for (std::size_t i = 0; i < order.size(); ++i) WriteQuad(m_Queue[m_Sorted[order[i]]], &m_Vertices[i * 6]);
    m_Batches.clear();
    // Runs are counted in quads, batches in vertices: a run starting at quad 2 with 3 quads
    // becomes first vertex 12 and count 18. The texture is taken from the run's first quad.
    for (const CQuadBatcher::SBatch& run : m_Batcher.GetBatches())
        m_Batches.push_back(
            SBatch{m_Queue[m_Sorted[order[run.m_nFirst]]].m_pTexture, run.m_nFirst * 6, run.m_nCount * 6});
    Upload(m_Vertices.data(), m_Vertices.size());
    m_bPrepared = true;
}

// Expects the program, blend function, vertex array and vertex buffer to be set by the caller, and
// draws to whichever target is bound.
void COpenGLRenderer::DrawBatches() {
    if (!m_bPrepared) Prepare();
    for (const SBatch& batch : m_Batches) {
        glBindTexture(GL_TEXTURE_2D, GLTextureOf(batch.texture));
        glDrawArrays(GL_TRIANGLES, GLint(batch.firstVertex), GLsizei(batch.vertexCount));
        ++m_nDrawCalls;
    }
    ++m_nBatchDrawings;
}

// The flag spares the comparison when nobody touched the queue. Otherwise the queue is compared,
// place by place, with a copy of the one last seen, so the same quads in another order count as a
// change.
bool COpenGLRenderer::QueueChanged() {
    if (!m_bQueueTouched) return false;
    m_bQueueTouched = false;
    if (m_Queue.size() == m_Drawn.size() &&
        std::equal(m_Queue.begin(), m_Queue.end(), m_Drawn.begin(), SameQuad))
        return false;
    m_Drawn = m_Queue;
    return true;
}

// Makes the offscreen texture, its framebuffer and the quad that puts it on the screen. False
// means the caller draws straight to the host's target. It changes the bound vertex array, buffer
// and texture, so callers bind their own afterwards.
bool COpenGLRenderer::MakeLayer(int width, int height) {
    ReleaseLayer();
    // A size the device refuses is not asked for again until the display's size changes.
    m_nLayerWidth = width;
    m_nLayerHeight = height;
    if (width <= 0 || height <= 0 || unsigned(width) > m_nMaxTextureSize ||
        unsigned(height) > m_nMaxTextureSize)
        return false;
    glGenTextures(1, &m_nLayerTexture);
    glBindTexture(GL_TEXTURE_2D, m_nLayerTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The layer is put on texel for pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_nLayerFramebuffer);
    GLenum status = 0;
    {
        // The inner block ends the host's interruption at once, so its target is bound again
        // whether or not the check succeeds.
        const CHostTarget host;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_nLayerFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_nLayerTexture, 0);
        status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ReleaseLayer();
        // ReleaseLayer has just zeroed the size. Without putting it back, DrawQuads would take the
        // layer as wrongly sized and try to make it again on each call.
        m_nLayerWidth = width;
        m_nLayerHeight = height;
        return false;
    }
    // The layer's quad covers the display; the texture's first row is the picture's bottom.
    glGenVertexArrays(1, &m_nLayerArray);
    glGenBuffers(1, &m_nLayerBuffer);
    SetUpVertexArray(m_nLayerArray, m_nLayerBuffer, 6);
    SQueuedQuad quad = MakeQueuedQuad(CRect(0.0f, 0.0f, float(width), float(height)), 0.0f, nullptr,
                                      CRect(0.0f, 1.0f, 1.0f, 0.0f), CColorRect(CColor(0xFFFFFFFFu)), 0);
    SVertex six[6];
    WriteQuad(quad, six);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof six, six);
    return true;
}

void COpenGLRenderer::ReleaseLayer() {
    if (m_nLayerFramebuffer != 0) glDeleteFramebuffers(1, &m_nLayerFramebuffer);
    if (m_nLayerTexture != 0) glDeleteTextures(1, &m_nLayerTexture);
    if (m_nLayerBuffer != 0) glDeleteBuffers(1, &m_nLayerBuffer);
    if (m_nLayerArray != 0) glDeleteVertexArrays(1, &m_nLayerArray);
    m_nLayerFramebuffer = m_nLayerTexture = m_nLayerBuffer = m_nLayerArray = 0;
    m_nLayerWidth = m_nLayerHeight = 0;
    m_bLayerCurrent = false;
}

// Redraws the whole layer from a transparent start. Its viewport is the layer's size, while the
// shader's uniform remains the display size, which agrees with it.
void COpenGLRenderer::DrawLayer() {
    const CHostTarget host;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_nLayerFramebuffer);
    glViewport(0, 0, m_nLayerWidth, m_nLayerHeight);
    const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, transparent);
    // Colours are kept multiplied by their alpha, and the alpha composes as one translucent
    // sheet over another, so that the layer put over any picture gives the quads drawn on it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_nVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_nVertexBuffer);
    DrawBatches();
    m_bLayerCurrent = true;
}

// The layer's colours already carry their alpha, hence GL_ONE. A red quad of alpha 0.5 is stored
// as red 0.5, alpha 0.5; over white this gives red 0.5 + 0.5 = 1.0 and green 0 + 0.5 = 0.5, the
// same as drawing the quad directly.
void COpenGLRenderer::CompositeLayer() {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_nLayerArray);
    glBindTexture(GL_TEXTURE_2D, m_nLayerTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++m_nDrawCalls;
}

// A changed queue invalidates both the vertices and the layer. An empty queue returns before any
// state is set, with the draw call count at 0.
void COpenGLRenderer::DrawQuads() {
    m_nDrawCalls = 0;
    if (QueueChanged()) {
        m_bPrepared = false;
        m_bLayerCurrent = false;
    }
    if (m_Queue.empty()) return;
    SetState();
    const int width = int(GetDisplayWidth()), height = int(GetDisplayHeight());
    const bool sized = m_nLayerWidth == width && m_nLayerHeight == height;
    // A layer of the right size but without a framebuffer is one that was refused before: the
    // quads are then drawn directly, with no new attempt.
    const bool layer = sized ? m_nLayerFramebuffer != 0 : MakeLayer(width, height);
    if (!layer) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(m_nVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_nVertexBuffer);
        DrawBatches();
    } else {
        if (!m_bLayerCurrent) DrawLayer();
        CompositeLayer();
    }
    // Only the vertex array and the program are unbound. Blending, depth, culling and scissor
    // settings stay as SetState left them, so a host that needs others sets them itself.
    glBindVertexArray(0);
    glUseProgram(0);
}

CTexture* COpenGLRenderer::CreateTexture() {
    return Keep(NewObject<COpenGLTexture>(this));
}

void COpenGLRenderer::MakeBlank(CTexture& texture, unsigned side) {
    static_cast<COpenGLTexture&>(texture).CreateBlank(side);
}

void COpenGLRenderer::DestroyTexture(CTexture* texture) {
    if (texture == nullptr) return;
    // Quads naming the texture must leave the queue before it is destroyed, or the next drawing
    // would follow a dangling pointer.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [texture](const SQueuedQuad& quad) { return quad.m_pTexture == texture; }),
                  m_Queue.end());
    // The batches and the layer may name it: they are made again from what is left (and another
    // texture made later at its address is never taken for it).
    m_Drawn.clear();
    m_bQueueTouched = true;
    // Cleared directly and not left to QueueChanged: if the queue is now empty, it equals the
    // emptied m_Drawn and no change would be found.
    m_bPrepared = false;
    m_bLayerCurrent = false;
    CQuadRenderer::DestroyTexture(texture);
}

// The queue is kept, so the same quads can be drawn after the reset without being added again.
void COpenGLRenderer::PreDeviceReset() {
    ReleaseDeviceObjects();
    for (CTexture* texture : GetTextures()) static_cast<COpenGLTexture*>(texture)->PreDeviceReset();
}

// Restores the device objects, then the textures, then the display size. Listeners hear of the
// size only if the viewport really differs from the one known before.
void COpenGLRenderer::PostDeviceReset() {
    try {
        CreateDeviceObjects();
    } catch (const std::exception&) {
        throw CRendererException(
            StringFromUTF8("COpenGLRenderer::PostDeviceReset - Failed to create the VertexBuffer used by the "
                           "COpenGLRenderer object."));
    }
    for (CTexture* texture : GetTextures()) static_cast<COpenGLTexture*>(texture)->PostDeviceReset();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const CRect rect(0.0f, 0.0f, float(viewport[2]), float(viewport[3]));
    if (!(rect == m_DisplayRect)) {
        m_DisplayRect = rect;
        NotifyDisplayModeChanged();
    }
    if (CSystem* system = CSystem::GetSingletonPtr()) system->SignalRedraw();
}

}  // namespace ORVOGUI
