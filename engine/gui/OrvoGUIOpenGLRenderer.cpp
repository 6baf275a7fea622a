/*
 * Draws GUI quads directly through OpenGL. AddQuad packs its arguments into a record and either
 * stores it in a queue sorted by z or draws it at once; DrawQuads walks that queue, expands each
 * record into six vertices in m_Vertices and flushes them when the texture changes or the batch is
 * full. Both paths call SetState first, because Flush writes to whatever vertex buffer is bound.
 * The renderer lists the textures it made so that a device reset can drop and rebuild them, and
 * each texture keeps its pixels in memory beside its OpenGL object. Construction, drawing and
 * texture uploads need a current OpenGL context.
 */
#include "OrvoGUIOpenGLRenderer.h"

#include <epoxy/gl.h>
#include <png.h>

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
// The texel is multiplied by the vertex colour, alpha included: 0xFFFFFFFF shows the picture
// unchanged, and a lower alpha fades it.
const char* const kFragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vUV;
uniform sampler2D image;
out vec4 fragment;
void main() {
    fragment = texture(image, vUV) * vColour;
}
)";

// Returns 0 on a compile error, after deleting the shader object, so the caller owns a handle only
// when it is non-zero.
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

// Drops the OpenGL object and the pixels but leaves the size and file names as they were. Clearing
// the pixels ends the validity of a pointer obtained from OpenBuffer.
void COpenGLTexture::Release() {
    if (m_nTexture != 0) glDeleteTextures(1, &m_nTexture);
    m_nTexture = 0;
    m_Pixels.clear();
    m_bMadeInMemory = true;
    m_bOpen = false;
}

// Sends the whole of m_Pixels, which must hold width times height values. The texture stays bound
// afterwards, so drawing code cannot rely on an earlier binding; AddQuad and DrawQuads bind their
// own.
void COpenGLTexture::Upload() {
    if (m_nTexture == 0) glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 m_Pixels.data());
    // No mipmaps are supplied, while OpenGL's default minifying filter expects them; without this
    // setting the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Release runs first, so a failed load leaves the object empty rather than showing its old
// picture. The name and group are stored only after decoding succeeded, and PostDeviceReset reads
// them to load the file again.
void COpenGLTexture::LoadFromFile(const CString& fileName, const CString& resourceGroup) {
    Release();
    CRawDataContainer data;
    CSystem::GetSingleton().GetResourceProvider()->LoadRawDataContainer(fileName, data, resourceGroup);
    png_image image;
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_memory(&image, data.GetDataPtr(), data.GetSize()) != 0;
    // A picture larger than any texture is refused before its pixels are allocated.
    ok = ok && image.width > 0 && image.height > 0 && image.width <= 8192 && image.height <= 8192;
    std::vector<std::uint32_t> pixels;
    if (ok) {
        // Belongs between the two read calls: the first reports the file's own format, the second
        // converts to the one set here. BGRA bytes match the GL_BGRA that Upload passes.
        image.format = PNG_FORMAT_BGRA;
        pixels.resize(std::size_t(image.width) * image.height);
        ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    // Runs before the throw as well, since a header that was read without a finished decode still
    // holds libpng memory.
    png_image_free(&image);
    if (!ok)
        throw CRendererException(MakeMessage("Failed to create Texture object from file '", fileName,
                                             "'.  Additional Info: the file is not a readable PNG picture."));
    // The 8192 limit keeps both sizes within 16 bits.
    m_nWidth = std::uint16_t(image.width);
    m_nHeight = std::uint16_t(image.height);
    m_Pixels.swap(pixels);
    Upload();
    m_strFileName = fileName;
    m_strResourceGroup = resourceGroup;
    m_bMadeInMemory = false;
}

// The picture goes into the top left corner and the remainder stays zero. A 30 x 100 source gives
// side 100: row 2 is read from pixel 60 and written at pixel 200, which is why rows are copied one
// by one. Null pixels leave the texture all zero, as CreateBlank uses.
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

// Returns null when the buffer is already open or no OpenGL texture exists, as between the two
// reset calls. The pointer leads into m_Pixels, so edits reach the screen only through
// CloseBuffer. A width of 256 gives a pitch of 1024.
void* COpenGLTexture::OpenBuffer(std::int32_t* pitch) {
    if (m_bOpen || m_nTexture == 0) return nullptr;
    if (pitch != nullptr) *pitch = std::int32_t(m_nWidth) * 4;
    m_bOpen = true;
    m_bLocked = true;
    return m_Pixels.data();
}

// Without a successful OpenBuffer before it this does nothing; otherwise the full picture is sent,
// however few pixels changed.
void COpenGLTexture::CloseBuffer() {
    if (!m_bOpen) return;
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

void COpenGLTexture::PostDeviceReset() {
    // Copies are passed because LoadFromFile takes references and assigns them to these same two
    // fields.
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
    // A batch never holds more than 4092 vertices, so with this reserve the vector does not
    // reallocate while drawing.
    m_Vertices.reserve(E_VERTEX_CAPACITY);
    CreateDeviceObjects();
}

COpenGLRenderer::~COpenGLRenderer() {
    ReleaseDeviceObjects();
    // The textures belong to their users, who destroy them through DestroyTexture.
}

// Shared by the constructor and PostDeviceReset. Both failure paths release what was made before
// throwing, because a destructor does not run for an object whose constructor threw.
void COpenGLRenderer::CreateDeviceObjects() {
    glGenVertexArrays(1, &m_nVertexArray);
    glGenBuffers(1, &m_nVertexBuffer);
    if (m_nVertexArray == 0 || m_nVertexBuffer == 0) {
        ReleaseDeviceObjects();
        throw std::runtime_error("Creation of VertexBuffer for Renderer object failed");
    }
    // The vertex array records the attribute layout, and each attribute pointer remembers the
    // buffer bound at that moment, so both must be bound before the calls below.
    glBindVertexArray(m_nVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_nVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, E_VERTEX_CAPACITY * sizeof(SVertex), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // Offsets follow SVertex: four floats take 16 bytes, the colour 4, so the texture coordinates
    // start at 20. GL_TRUE maps colour bytes 0..255 to 0..1.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader),
                 fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    m_nProgram = glCreateProgram();
    if (vs != 0) glAttachShader(m_nProgram, vs);
    if (fs != 0) glAttachShader(m_nProgram, fs);
    glLinkProgram(m_nProgram);
    // Deleting an attached shader only marks it; it goes away together with the program.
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

// Zero tests and the final zeroing make repeated calls harmless, for instance PreDeviceReset
// followed by the destructor.
void COpenGLRenderer::ReleaseDeviceObjects() {
    if (m_nProgram != 0) glDeleteProgram(m_nProgram);
    if (m_nVertexBuffer != 0) glDeleteBuffers(1, &m_nVertexBuffer);
    if (m_nVertexArray != 0) glDeleteVertexArrays(1, &m_nVertexArray);
    m_nProgram = m_nVertexBuffer = m_nVertexArray = 0;
}

COpenGLRenderer::SQuad COpenGLRenderer::MakeQuad(const CRect& dest, float z, const CTexture* texture,
                                                 const CRect& textureRect, const CColorRect& colours,
                                                 std::int32_t splitMode) const {
    SQuad quad;
    // The OpenGL name is taken now, not at drawing time, so a queued quad keeps the name its
    // texture had when it was added.
    quad.texture = texture != nullptr ? static_cast<const COpenGLTexture*>(texture)->GetGLTexture() : 0;
    quad.dest = dest;  // the context samples pixel centres: whole pixels need no move
    quad.z = z;
    quad.texRect = textureRect;
    quad.colours[0] = colours.m_TopLeft.GetARGB();
    quad.colours[1] = colours.m_TopRight.GetARGB();
    quad.colours[2] = colours.m_BottomLeft.GetARGB();
    quad.colours[3] = colours.m_BottomRight.GetARGB();
    quad.splitMode = splitMode;
    return quad;
}

void COpenGLRenderer::AddQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                              const CColorRect& colours, std::int32_t quadSplitMode) {
    const SQuad quad = MakeQuad(dest, z, texture, textureRect, colours, quadSplitMode);
    if (m_bQueueing) {
        m_Queue.emplace(quad.z, quad);  // equal z: after the quads already there
        return;
    }
    SetState();
    m_nCurrentTexture = quad.texture;
    glBindTexture(GL_TEXTURE_2D, quad.texture);
    // This path reuses m_Vertices for its six vertices; Flush empties it again.
    m_Vertices.resize(6);
    WriteQuad(quad, m_Vertices.data());
    Flush();
}

void COpenGLRenderer::WriteQuad(const SQuad& q, SVertex* out) const {
    const SVertex tl{q.dest.left, q.dest.top, q.z, 1.0f, q.colours[0], q.texRect.left, q.texRect.top};
    const SVertex tr{q.dest.right, q.dest.top, q.z, 1.0f, q.colours[1], q.texRect.right, q.texRect.top};
    const SVertex bl{q.dest.left, q.dest.bottom, q.z, 1.0f, q.colours[2], q.texRect.left, q.texRect.bottom};
    const SVertex br{q.dest.right, q.dest.bottom, q.z, 1.0f, q.colours[3], q.texRect.right, q.texRect.bottom};
    // Mode 0 cuts the quad from top left to bottom right, any other value from top right to bottom
    // left. The cut shows when the corner colours differ, since colours blend within each
    // triangle.
    if (q.splitMode == 0) {
        const SVertex six[6] = {tl, br, bl, tr, br, tl};
        std::memcpy(out, six, sizeof six);
    } else {
        const SVertex six[6] = {tl, tr, bl, tr, br, bl};
        std::memcpy(out, six, sizeof six);
    }
}

// Sets everything the drawing relies on each time, as the host shares the context and may have
// changed it. The program must be current before its uniform is set.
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
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The sampler uniform is never assigned, so it keeps its initial value 0 and reads from this
    // unit.
    glActiveTexture(GL_TEXTURE0);
}

// Uploads from the start of the buffer and empties the vector, so the next batch begins at 0. An
// empty batch costs no draw call.
void COpenGLRenderer::Flush() {
    if (m_Vertices.empty()) return;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(m_Vertices.size() * sizeof(SVertex)), m_Vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_Vertices.size()));
    ++m_nDrawCalls;
    m_Vertices.clear();
}

// The queue is left as it is: the same quads are drawn every frame until ClearQuads.
void COpenGLRenderer::DrawQuads() {
    m_nDrawCalls = 0;
    m_nCurrentTexture = 0;
    // Texture 0 is a valid value for a quad without a texture, so m_nCurrentTexture alone cannot
    // tell that nothing has been bound yet.
    bool bound = false;
    SetState();
    m_Vertices.clear();
    for (const auto& entry : m_Queue) {
        const SQuad& quad = entry.second;
        if (!bound || quad.texture != m_nCurrentTexture) {
            // The gathered vertices belong to the previous texture and must be drawn before the
            // binding changes.
            Flush();
            glBindTexture(GL_TEXTURE_2D, quad.texture);
            m_nCurrentTexture = quad.texture;
            bound = true;
        }
        const std::size_t at = m_Vertices.size();
        m_Vertices.resize(at + 6);
        WriteQuad(quad, &m_Vertices[at]);
        // 681 quads make 4086 vertices and go on; the 682nd makes 4092, which flushes while still
        // within the 4096 of the buffer.
        if (m_Vertices.size() >= E_FLUSH_AT) Flush();
    }
    Flush();
    glBindVertexArray(0);
    glUseProgram(0);
}

CTexture* COpenGLRenderer::CreateTexture() {
    // Registration in m_Textures is what lets the reset methods reach the texture.
    COpenGLTexture* texture = NewObject<COpenGLTexture>(this);
    m_Textures.push_back(texture);
    return texture;
}

CTexture* COpenGLRenderer::CreateBlankTexture(float size) {
    COpenGLTexture* texture = static_cast<COpenGLTexture*>(CreateTexture());
    // The fraction is cut off: 256.9 becomes 256.
    texture->CreateBlank(unsigned(size));
    return texture;
}

CTexture* COpenGLRenderer::CreateTextureFromFile(const CString& fileName, const CString& resourceGroup) {
    CTexture* texture = CreateTexture();
    try {
        texture->LoadFromFile(fileName, resourceGroup);
    } catch (...) {
        // A failed load must not leave an empty texture in the list, so it is destroyed before the
        // exception goes on.
        DestroyTexture(texture);
        throw;
    }
    return texture;
}

void COpenGLRenderer::DestroyTexture(CTexture* texture) {
    if (texture == nullptr) return;
    // Taken off the list before deletion, so that a reset never visits a dead pointer.
    // DestroyAllTextures also depends on this to make its loop end.
    for (auto it = m_Textures.begin(); it != m_Textures.end();)
        it = *it == texture ? m_Textures.erase(it) : it + 1;
    delete texture;
}

void COpenGLRenderer::DestroyAllTextures() {
    while (!m_Textures.empty()) DestroyTexture(m_Textures.front());
}

void COpenGLRenderer::PreDeviceReset() {
    ReleaseDeviceObjects();
    for (COpenGLTexture* texture : m_Textures) texture->PreDeviceReset();
}

void COpenGLRenderer::PostDeviceReset() {
    try {
        CreateDeviceObjects();
    } catch (const std::exception&) {
        throw CRendererException(
            StringFromUTF8("COpenGLRenderer::PostDeviceReset - Failed to create the VertexBuffer used by the "
                           "COpenGLRenderer object."));
    }
    // Textures follow the buffer and program; a file that can no longer be read lets its
    // CRendererException pass to the host.
    for (COpenGLTexture* texture : m_Textures) texture->PostDeviceReset();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const CRect rect(0.0f, 0.0f, float(viewport[2]), float(viewport[3]));
    // The viewport may have changed with the device; listeners are told only when it really
    // differs.
    if (!(rect == m_DisplayRect)) {
        m_DisplayRect = rect;
        NotifyDisplayModeChanged();
    }
    if (CSystem* system = CSystem::GetSingletonPtr()) system->SignalRedraw();
}

}  // namespace ORVOGUI
