/*
 * Draws flat shapes as entities whose mesh holds positions, colours and texture coordinates in
 * separate vertex streams. The primitive type and count fix the number of vertices; setting the
 * count builds the buffers, and the Set methods for vertex data then fill them, so the type and
 * count have to come first. RenderBegin shifts the current matrix to align the shape within its
 * parent, and RenderEnd takes the shift back. Orvo2DRect stores a rectangle's edges and texture
 * window, marks changes with two flags and writes its four vertices in Update.
 */
#include "Object/Orvo2DEntity.h"

#include <cstring>

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoAssert.h"
#include "Math/OrvoStack.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"

ORVO_IMPLEMENT_DYNCREATE(Orvo2DEntity, OrvoEntity)
ORVO_IMPLEMENT_DYNCREATE(Orvo2DRect, Orvo2DEntity)

namespace {

const char* const kSource = ".\\Object\\Orvo2DEntity";
// These sizes in bytes have to agree with the element types declared in SetPrimitiveCount: three
// floats, one packed 32-bit colour and two floats.
const unsigned int kPositionSize = 12;
const unsigned int kColorSize = 4;
const unsigned int kTexCoordSize = 8;

OrvoBufferManager* Buffers() {
    return OrvoBufferManager::GetSingletonPtr();
}

}  // namespace

// ---- Orvo2DEntity

Orvo2DEntity::Orvo2DEntity()
    : m_eAlignment(ORVOALIGN_LEFT_TOP),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_nPrimitiveCount(0),
      m_fAlignOffsetX(0.0f),
      m_fAlignOffsetY(0.0f) {
    // The base constructor has run by now, so GetName already returns the entity's name for the
    // mesh.
    makeMesh();
}

Orvo2DEntity::Orvo2DEntity(const OrvoString& name)
    : OrvoEntity(name),
      m_eAlignment(ORVOALIGN_LEFT_TOP),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_nPrimitiveCount(0),
      m_fAlignOffsetX(0.0f),
      m_fAlignOffsetY(0.0f) {
    makeMesh();
}

Orvo2DEntity::Orvo2DEntity(const Orvo2DEntity& other)
    : OrvoEntity(other),
      m_eAlignment(other.m_eAlignment),
      m_fWidth(other.m_fWidth),
      m_fHeight(other.m_fHeight),
      m_nPrimitiveCount(other.m_nPrimitiveCount),
      m_fAlignOffsetX(other.m_fAlignOffsetX),
      m_fAlignOffsetY(other.m_fAlignOffsetY) {
    // The mesh comes from the base class copy; a new one is made only if that left none.
    if (m_pMesh.IsNull()) makeMesh();
}

Orvo2DEntity& Orvo2DEntity::operator=(const Orvo2DEntity& other) {
    if (this == &other) return *this;
    OrvoEntity::operator=(other);
    m_eAlignment = other.m_eAlignment;
    m_fWidth = other.m_fWidth;
    m_fHeight = other.m_fHeight;
    m_nPrimitiveCount = other.m_nPrimitiveCount;
    m_fAlignOffsetX = other.m_fAlignOffsetX;
    m_fAlignOffsetY = other.m_fAlignOffsetY;
    return *this;
}

Orvo2DEntity::~Orvo2DEntity() {}

void Orvo2DEntity::makeMesh() {
    m_pMesh = OrvoMeshPtr(new OrvoMesh(GetName()));
}

void Orvo2DEntity::SetPrimitiveType(ORVOPRIMITIVETYPE type) {
    if (!m_pMesh.IsNull()) m_pMesh->SetPrimitiveType(type);
}

ORVOPRIMITIVETYPE Orvo2DEntity::GetPrimitiveType() const {
    // Without a mesh there is no stored type, so a point list is reported and GetNumVertices then
    // equals the primitive count.
    return m_pMesh.IsNull() ? ORVOPT_POINTLIST : m_pMesh->GetPrimitiveType();
}

// Lists spend a full set of vertices on each primitive, while strips and fans share them. Two
// primitives need 6 vertices as a triangle list, 4 as a triangle strip and 3 as a line strip.
unsigned int Orvo2DEntity::GetNumVertices() const {
    const unsigned int n = m_nPrimitiveCount;
    switch (GetPrimitiveType()) {
        case ORVOPT_POINTLIST:
            return n;
        case ORVOPT_LINELIST:
            return 2 * n;
        case ORVOPT_LINESTRIP:
            return n + 1;
        case ORVOPT_TRIANGLELIST:
            return 3 * n;
        case ORVOPT_TRIANGLESTRIP:
        case ORVOPT_TRIANGLEFAN:
            return n + 2;
        default:
            return 0;
    }
}

OrvoVertexBufferPtr Orvo2DEntity::newBuffer(unsigned int vertexSize) const {
    OrvoBufferManager* buffers = Buffers();
    if (buffers == nullptr) return OrvoVertexBufferPtr();
    // The size comes from the current type and count, so m_nPrimitiveCount must hold its new value
    // before this is called.
    return buffers->CreateVertexBuffer(vertexSize, GetNumVertices(), OrvoBuffer::USAGE_STATIC_WRITE_ONLY,
                                       false);
}

void Orvo2DEntity::SetPrimitiveCount(unsigned int count) {
    // An unchanged count keeps the buffers and their contents. A different count builds new
    // buffers, so positions, colours and texture coordinates have to be set again afterwards.
    if (count == m_nPrimitiveCount || m_pMesh.IsNull()) return;
    OrvoBufferManager* buffers = Buffers();
    if (buffers == nullptr) return;
    OrvoMesh& mesh = *m_pMesh;
    // An entity that already has a declaration and binding empties and refills them; otherwise new
    // ones are made for the mesh.
    if (m_nPrimitiveCount != 0 && mesh.GetVertexDeclaration() != nullptr &&
        mesh.GetVertexBufferBinding() != nullptr) {
        mesh.GetVertexDeclaration()->RemoveAllElements();
        mesh.GetVertexBufferBinding()->UnbindAll();
    } else {
        mesh.SetVertexDeclaration(buffers->CreateVertexDeclaration());
        mesh.SetVertexBufferBinding(buffers->CreateVertexBufferBinding());
    }
    // Stored before any buffer is made, because newBuffer reads it through GetNumVertices.
    m_nPrimitiveCount = count;
    OrvoVertexDeclaration* declaration = mesh.GetVertexDeclaration();
    OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
    // A count of zero leaves the mesh without a declaration and binding, and checkCount then turns
    // away vertex data until a new count is set.
    if (count == 0 || declaration == nullptr || binding == nullptr) {
        mesh.SetVertexBufferBinding(nullptr);
        mesh.SetVertexDeclaration(nullptr);
        return;
    }

    // Each element has a stream of its own at offset 0, so one kind of data can be rewritten
    // without touching the others.
    declaration->AddElement(STREAM_POSITION, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    binding->Bind(STREAM_POSITION, newBuffer(kPositionSize));

    declaration->AddElement(STREAM_COLOR, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0);
    OrvoVertexBufferPtr colors = newBuffer(kColorSize);
    if (!colors.IsNull()) {
        // Every vertex starts opaque white.
        if (void* bytes = colors->Lock(OrvoBuffer::LOCK_DISCARD)) {
            // Setting every byte to 0xFF fills all four channels of each colour, so the channel
            // order does not matter.
            std::memset(bytes, 0xFF, colors->GetSizeInBytes());
            colors->Unlock();
        }
    }
    binding->Bind(STREAM_COLOR, colors);

    declaration->AddElement(STREAM_TEXCOORD, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
    binding->Bind(STREAM_TEXCOORD, newBuffer(kTexCoordSize));
}

// Reports a call made before the primitive count was set, with the caller's message and function
// name. With a count of zero there are no vertices to fill.
bool Orvo2DEntity::checkCount(const char* message, const char* function) const {
    if (m_nPrimitiveCount != 0) return true;
    OrvoAssert::Report("m_nPrimitiveCount", message, kSource, function, __LINE__);
    return false;
}

OrvoVertexBuffer* Orvo2DEntity::streamBuffer(unsigned int stream) const {
    if (m_pMesh.IsNull() || m_pMesh->GetVertexBufferBinding() == nullptr) return nullptr;
    const OrvoVertexBufferBinding& binding = *m_pMesh->GetVertexBufferBinding();
    // The binding is asked first whether the stream is bound, so an unbound stream gives null and
    // write does nothing.
    return binding.IsBufferBound(stream) ? binding.GetBuffer(stream).Get() : nullptr;
}

// The data must hold one entry per vertex, as no length is passed in. For a strip of two
// triangles, positions take 4 * 12 = 48 bytes.
void Orvo2DEntity::write(unsigned int stream, const void* data, unsigned int vertexSize) {
    OrvoVertexBuffer* buffer = streamBuffer(stream);
    if (buffer == nullptr || data == nullptr) return;
    // The buffer was sized for these vertices; a shorter one (another entity sharing the mesh
    // sized it anew) takes only what fits.
    unsigned int length = GetNumVertices() * vertexSize;
    if (length > buffer->GetSizeInBytes()) length = buffer->GetSizeInBytes();
    buffer->Write(0, length, data, true);
}

void Orvo2DEntity::SetPositions(const OrvoVec3* positions) {
    if (!checkCount("Unable to set positions, please check primitive count first.",
                    "Orvo2DEntity::SetPositions"))
        return;
    write(STREAM_POSITION, positions, kPositionSize);
}

// One packed 32-bit colour per vertex; they replace the opaque white set when the buffers were
// made.
void Orvo2DEntity::SetColors(const unsigned int* colors) {
    if (!checkCount("Unable to set colors, please check primitive count first.", "Orvo2DEntity::SetColors"))
        return;
    write(STREAM_COLOR, colors, kColorSize);
}

// Set 0 exists once the count is set; a further set is added on first use. The three branches only
// find or prepare the stream, and the write at the end serves them all.
void Orvo2DEntity::SetTextureCoords(unsigned int set, const OrvoVec2* coords) {
    if (!checkCount("Unable to set texturecoords, please check primitive count first.",
                    "Orvo2DEntity::SetTextureCoords"))
        return;
    OrvoVertexDeclaration* declaration = m_pMesh.IsNull() ? nullptr : m_pMesh->GetVertexDeclaration();
    OrvoVertexBufferBinding* binding = m_pMesh.IsNull() ? nullptr : m_pMesh->GetVertexBufferBinding();
    if (declaration == nullptr || binding == nullptr) return;
    const OrvoVertexElement* element = declaration->GetElementByUsage(ORVODECLUSAGE_TEXCOORD, set);
    unsigned int stream = 0;
    if (element == nullptr) {
        // A new set goes one past the highest stream in use, so it cannot collide with the
        // position, colour or earlier coordinate streams.
        stream = declaration->GetMaxStream() + 1;
        declaration->AddElement(stream, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, set);
        binding->Bind(stream, newBuffer(kTexCoordSize));
    } else if (element->GetType() != ORVODECLTYPE_FLOAT2) {
        // Read out before ModifyElement, since the element may change under the pointer.
        stream = element->GetStream();
        unsigned int position = 0;
        for (const OrvoVertexElement& e : declaration->GetElements()) {
            // ModifyElement wants a place in the list, but the lookup gave a pointer, so the place
            // is found by comparing addresses. This works only because the loop goes over the
            // elements by reference.
            if (&e == element) break;
            ++position;
        }
        declaration->ModifyElement(position, stream, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, set);
        // The old buffer was laid out for another element type, so it is replaced by one of 8
        // bytes per vertex.
        binding->Unbind(stream);
        binding->Bind(stream, newBuffer(kTexCoordSize));
    } else {
        stream = element->GetStream();
    }
    write(stream, coords, kTexCoordSize);
}

void Orvo2DEntity::SetShader(const OrvoShaderPtr& shader) {
    if (!m_pMesh.IsNull()) m_pMesh->SetShader(shader);
}

void Orvo2DEntity::SetShader(const OrvoString& name) {
    if (!m_pMesh.IsNull()) m_pMesh->SetShader(name);
}

void Orvo2DEntity::SetShader(unsigned int handle) {
    if (!m_pMesh.IsNull()) m_pMesh->SetShader(handle);
}

const OrvoShaderPtr& Orvo2DEntity::GetShader() const {
    // The method returns a reference, so the null result needs an object that outlives the call.
    static const OrvoShaderPtr s_none;
    return m_pMesh.IsNull() ? s_none : m_pMesh->GetShader();
}

// Finds or builds an unlit, alpha-blended shader that shows one texture. The shader is kept under
// the prefix plus the texture's name, so entities using the same prefix and texture share one
// shader, and a change to it shows on all of them.
OrvoShaderPtr Orvo2DEntity::TextureShader(const char* prefix, const OrvoTexturePtr& texture) {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (texture.IsNull() || shaders == nullptr) return OrvoShaderPtr();
    const OrvoString name = OrvoString(prefix) + texture->GetName();
    OrvoShaderPtr shader(shaders->Get(name, OrvoString()));
    if (shader.IsNull()) {
        // A texture filled by code (a manual loader, as glyph textures have) is not read again:
        // its loader has no file to bring the texels back from.
        if (texture->IsLoaded() && texture->GetLoader() == nullptr) {
            texture->Unload();
            texture->Load(0xFFFFFFFFu);
        }
        shader = OrvoShaderPtr(shaders->Create(name, texture->GetGroup(), nullptr, nullptr));
        if (shader.IsNull()) return shader;
        OrvoTechnique* technique = shader->CreateTechnique();
        OrvoPass* pass = technique != nullptr ? technique->CreatePass() : nullptr;
        if (pass != nullptr) {
            pass->SetLightEnabled(false);
            // Pixels with zero alpha are rejected outright; the others are blended.
            pass->SetAlphaTesting(ORVOCMPFUNC_GREATER, 0);
            pass->SetBlending(ORVOBLENDTYPE_ALPHA_BLEND);
            // Both faces are drawn, so a shape mirrored by a negative width or scale stays
            // visible.
            pass->SetCullingMode(ORVOCULL_NONE);
            if (OrvoTextureStage* stage = pass->CreateTextureStage()) {
                stage->SetTexture(texture, OrvoTexture::TYPE_2D, 0);
                // Clamping keeps filtering at the edges from picking up texels from the opposite
                // side.
                stage->SetAddressingMode(ORVOTEXTUREADDRESS_CLAMP);
            }
        }
    }
    // Reached for a found shader as well as a new one, so the caller gets a shader for which
    // loading has been requested either way.
    shader->Load(0xFFFFFFFFu);
    return shader;
}

void Orvo2DEntity::SetTexture(const OrvoTexturePtr& texture) {
    OrvoShaderPtr shader = TextureShader("Orvo2DEntity/", texture);
    // A null texture or a missing shader manager yields no shader, and the entity then keeps the
    // one it had.
    if (!shader.IsNull()) SetShader(shader);
}

void Orvo2DEntity::SetTexture(const OrvoString& name) {
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    // A name that finds no texture ends as a null handle in the overload above, which changes
    // nothing.
    if (textures != nullptr) SetTexture(OrvoTexturePtr(textures->Get(name, OrvoString())));
}

void Orvo2DEntity::SetTexture(unsigned int handle) {
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    if (textures != nullptr) SetTexture(OrvoTexturePtr(textures->Get(handle)));
}

bool Orvo2DEntity::isVisible() const {
    // Depends on the mesh alone; size, count and shader play no part.
    return !m_pMesh.IsNull();
}

// Every call must be paired with RenderEnd, which pops the matrix pushed here.
void Orvo2DEntity::RenderBegin() {
    OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent();
    // The shift below is made on the pushed entry, so the matrix underneath stays as it was for
    // whatever is drawn next.
    if (matrices != nullptr) matrices->Push();
    const OrvoNode* parent = OrvoNode::DynamicCast(GetParent());
    if (parent != nullptr && m_eAlignment != ORVOALIGN_LEFT_TOP) {
        m_fAlignOffsetX = parent->GetWidth();
        // Negative because y points up here: moving down the parent means a smaller y, just as
        // Orvo2DRect gets its bottom by subtracting the height.
        m_fAlignOffsetY = -parent->GetHeight();
    }
    // The alignment value splits into a column, a / 3, and a row, a % 3, each counting half steps
    // across the parent. For a value of 4 in a parent 200 wide and 100 high, both are 1 and the
    // offset is (100, -50). The order of the enumerators therefore matters.
    const int a = static_cast<int>(m_eAlignment);
    m_fAlignOffsetX = static_cast<float>(a / 3) * m_fAlignOffsetX * 0.5f;
    m_fAlignOffsetY = static_cast<float>(a % 3) * m_fAlignOffsetY * 0.5f;
    if (matrices != nullptr) {
        OrvoMat4A16& top = matrices->GetTop();
        const float x = m_fAlignOffsetX, y = m_fAlignOffsetY;
        // Adds the offset along the matrix's own x and y axes, held in rows 0 and 1, to the
        // translation in row 3. The shift thus follows the rotation and scale already in the
        // matrix.
        top[3].x += x * top[0].x + y * top[1].x;
        top[3].y += x * top[0].y + y * top[1].y;
        top[3].z += x * top[0].z + y * top[1].z;
        top[3].w += x * top[0].w + y * top[1].w;
    }
    // Runs after the shift, so that the base class works with the aligned matrix on top of the
    // stack.
    OrvoEntity::RenderBegin();
}

void Orvo2DEntity::RenderEnd() {
    OrvoRenderable::RenderEnd();
    // Popped last, after the base class has finished with the matrix.
    if (OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent()) matrices->Pop();
}

// ---- Orvo2DRect

Orvo2DRect::Orvo2DRect() {
    init();
}

Orvo2DRect::Orvo2DRect(const OrvoString& name) : Orvo2DEntity(name) {
    init();
}

Orvo2DRect::Orvo2DRect(const Orvo2DRect& other)
    : Orvo2DEntity(other),
      m_fLeft(other.m_fLeft),
      m_fTop(other.m_fTop),
      m_fTexLeft(other.m_fTexLeft),
      m_fTexTop(other.m_fTexTop),
      m_fTexRight(other.m_fTexRight),
      m_fTexBottom(other.m_fTexBottom),
      m_bPositionChanged(other.m_bPositionChanged),
      m_bTexCoordChanged(other.m_bTexCoordChanged) {}

Orvo2DRect& Orvo2DRect::operator=(const Orvo2DRect& other) {
    if (this == &other) return *this;
    Orvo2DEntity::operator=(other);
    m_fLeft = other.m_fLeft;
    m_fTop = other.m_fTop;
    m_fTexLeft = other.m_fTexLeft;
    m_fTexTop = other.m_fTexTop;
    m_fTexRight = other.m_fTexRight;
    m_fTexBottom = other.m_fTexBottom;
    // The pending flags are copied with the values, so a change not yet written by the source is
    // still written by the copy's own Update.
    m_bPositionChanged = other.m_bPositionChanged;
    m_bTexCoordChanged = other.m_bTexCoordChanged;
    return *this;
}

Orvo2DRect::~Orvo2DRect() {}

void Orvo2DRect::init() {
    m_fLeft = 0.0f;
    m_fTop = 0.0f;
    // The whole texture until SetUV says otherwise.
    m_fTexLeft = 0.0f;
    m_fTexTop = 0.0f;
    m_fTexRight = 1.0f;
    m_fTexBottom = 1.0f;
    // Both flags start set because the new buffers hold no positions or coordinates yet; the first
    // Update fills them.
    m_bPositionChanged = true;
    m_bTexCoordChanged = true;
    // The type must be set before the count, which sizes the buffers: two triangles in a strip
    // give the four corners that Update writes.
    SetPrimitiveType(ORVOPT_TRIANGLESTRIP);
    SetPrimitiveCount(2);
}

// Takes edges but stores a corner and a size, with y pointing up. SetXY(10, 50, 110, 20) gives a
// width of 100 and a height of 30, from which Update gets back a right edge of 110 and a bottom of
// 20.
void Orvo2DRect::SetXY(float left, float top, float right, float bottom) {
    m_fLeft = left;
    m_fTop = top;
    m_fWidth = right - left;
    m_fHeight = top - bottom;
    m_bPositionChanged = true;
}

void Orvo2DRect::SetWidth(float width) {
    // The left edge stays where it is, so a new width moves the right edge.
    m_fWidth = width;
    m_bPositionChanged = true;
}

void Orvo2DRect::SetHeight(float height) {
    m_fHeight = height;
    m_bPositionChanged = true;
}

void Orvo2DRect::SetLeft(float left) {
    // Moves the whole rectangle, since the width is kept and the right edge is worked out from it.
    m_fLeft = left;
    m_bPositionChanged = true;
}

void Orvo2DRect::SetTop(float top) {
    m_fTop = top;
    m_bPositionChanged = true;
}

void Orvo2DRect::SetUV(float left, float top, float right, float bottom) {
    m_fTexLeft = left;
    m_fTexTop = top;
    m_fTexRight = right;
    m_fTexBottom = bottom;
    m_bTexCoordChanged = true;
}

// Brings the vertex buffers up to date before the base update. The setters only raise flags, so
// several changes between two updates cost one write, and a change is not seen in the buffers
// until this has run.
int Orvo2DRect::Update(float time, bool originOnly, bool descend) {
    if (m_bPositionChanged) {
        const float right = m_fLeft + m_fWidth, bottom = m_fTop - m_fHeight;
        // The strip order is top left, top right, bottom left, bottom right. Listing the corners
        // around the edge instead would make the two triangles overlap and leave a gap.
        const OrvoVec3 positions[4] = {OrvoVec3(m_fLeft, m_fTop, 0.0f), OrvoVec3(right, m_fTop, 0.0f),
                                       OrvoVec3(m_fLeft, bottom, 0.0f), OrvoVec3(right, bottom, 0.0f)};
        SetPositions(positions);
        m_bPositionChanged = false;
    }
    if (m_bTexCoordChanged) {
        // Same corner order as the positions, so each corner gets its own part of the texture.
        // Swapping left and right in SetUV mirrors the image.
        const OrvoVec2 coords[4] = {OrvoVec2(m_fTexLeft, m_fTexTop), OrvoVec2(m_fTexRight, m_fTexTop),
                                    OrvoVec2(m_fTexLeft, m_fTexBottom), OrvoVec2(m_fTexRight, m_fTexBottom)};
        SetTextureCoords(0, coords);
        m_bTexCoordChanged = false;
    }
    return Orvo2DEntity::Update(time, originOnly, descend);
}
