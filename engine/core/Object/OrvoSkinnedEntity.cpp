/*
 * Draws a mesh deformed by the skin matrices that the skeleton above has published. Render walks
 * the children first, and renderAfterChildren then picks one of two paths: the GPU gets a packed
 * palette, or the CPU blends the vertices into an output stream of the mesh. On the CPU path the
 * blended records are copied into a separate blend mesh and also feed toon values, outlines and
 * shadow volumes. Change flags decide what is rebuilt, so the clone is made rarely and the blend
 * normally runs once per update. Scratch memory and the cached face normals live between one Push
 * and Pop of the work buffer.
 */
#include "Object/OrvoSkinnedEntity.h"

#include <xmmintrin.h>

#include <cstring>

#include "Math/OrvoStack.h"
#include "Mesh/OrvoEdgeList.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWorkBuffer.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoSkinnedEntity, OrvoEntity)

OrvoMat4A16* OrvoSkinnedEntity::ms_pCurrentMatrices = nullptr;
// Set by the skeleton around the drawing of its children; isVisible reads nothing else.
bool OrvoSkinnedEntity::ms_bFrustumCulling = false;
// Raised in Update by an entity whose box is out of date, and read and reset by the skeleton
// above.
bool OrvoSkinnedEntity::ms_bCalcAABB = false;
// Points into the work buffer and belongs to the entity being rendered, so it is cleared before
// the first use and again after the Pop.
float* OrvoSkinnedEntity::ms_pFaceNormals = nullptr;

namespace {

// The mesh carries the blend's source and result as extra elements under two usage indices: the
// input holds bind pose, bone offsets and weights, the output the blended positions and normals.
const unsigned int kBlendInput = ORVO_FAKE_ELEMENT_INDEX;
const unsigned int kBlendOutput = ORVO_FAKE_ELEMENT_INDEX + 1;
const char* const kHullShader = "common/toon_outline";
const float kFloatMax = 3.4028235e38f;

const OrvoMat4A16& CurrentWorld() {
    const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent();
    return stack != nullptr ? stack->GetTop() : mat4_identity;
}

// Gives a pointer without ownership, or null when the element is missing or its stream has no
// buffer. The element is only worth reading when the result is not null.
OrvoVertexBuffer* BufferOf(const OrvoMesh& mesh, ORVODECLUSAGE usage, unsigned int index,
                           const OrvoVertexElement** element = nullptr) {
    const OrvoVertexDeclaration* declaration = mesh.GetVertexDeclaration();
    const OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
    if (declaration == nullptr || binding == nullptr) return nullptr;
    const OrvoVertexElement* found = declaration->GetElementByUsage(usage, index);
    if (element != nullptr) *element = found;
    if (found == nullptr || !binding->IsBufferBound(found->GetStream())) return nullptr;
    return binding->GetBuffer(found->GetStream()).Get();
}

// A copy of a mesh buffer that the blend rewrites (its other elements keep their values).
OrvoVertexBufferPtr CopyOf(OrvoVertexBuffer& source) {
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    if (buffers == nullptr) return OrvoVertexBufferPtr();
    OrvoVertexBufferPtr copy = buffers->CreateVertexBuffer(source.GetVertexSize(), source.GetNumVertices(),
                                                           OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    if (copy.IsNull()) return copy;
    const void* from = source.Lock(OrvoBuffer::LOCK_READ_ONLY);
    if (from != nullptr) {
        copy->Write(0, source.GetSizeInBytes(), from, true);
        source.Unlock();
    }
    return copy;
}

// Where the blend writes one element of a mesh buffer.
struct Target {
    // Positions and normals may share one buffer, which can't be locked twice. The second Target
    // is then handed the base address of the first, marks itself shared and leaves the unlocking
    // to the first. With a stride of 24 and the normal at offset 12, both have the same origin and
    // the normals start at origin + 12.
    OrvoVertexBuffer* buffer = nullptr;
    unsigned char* data = nullptr;
    unsigned int stride = 0;
    bool Lock(const OrvoMesh& mesh, ORVODECLUSAGE usage, unsigned int index, void* alreadyLocked = nullptr,
              OrvoVertexBuffer* lockedBuffer = nullptr) {
        const OrvoVertexElement* element = nullptr;
        buffer = BufferOf(mesh, usage, index, &element);
        if (buffer == nullptr) return false;
        stride = buffer->GetVertexSize();
        shared = buffer == lockedBuffer;
        // Discarding is allowed only when the element fills the whole vertex (12 bytes at offset
        // 0). In a wider vertex the texture coordinates or other neighbours must survive, so the
        // old content is kept.
        void* base = shared
                         ? alreadyLocked
                         : buffer->Lock(stride == 12 && element->GetOffset() == 0 ? OrvoBuffer::LOCK_DISCARD
                                                                                  : OrvoBuffer::LOCK_NORMAL);
        if (base == nullptr) return false;
        origin = static_cast<unsigned char*>(base);
        data = origin + element->GetOffset();
        return true;
    }
    void Unlock() {
        if (data != nullptr && !shared) buffer->Unlock();
        data = nullptr;
    }
    // Writes three floats, whatever the stride; valid only between a successful Lock and Unlock.
    void Put(unsigned int vertex, const float* v) { std::memcpy(data + size_t(stride) * vertex, v, 12); }
    unsigned int Count() const { return buffer != nullptr ? buffer->GetNumVertices() : 0; }
    unsigned char* origin = nullptr;
    bool shared = false;
};

// rows += w * palette rows.
inline void Accumulate(__m128 rows[4], const float* matrix, float weight) {
    const __m128 w = _mm_set1_ps(weight);
    for (int r = 0; r < 4; ++r) rows[r] = _mm_add_ps(rows[r], _mm_mul_ps(w, _mm_load_ps(matrix + 4 * r)));
}

// (x, y, z, w) x M.
inline __m128 Transform(const float* v, const __m128 rows[4]) {
    __m128 out = _mm_mul_ps(_mm_set1_ps(v[0]), rows[0]);
    out = _mm_add_ps(out, _mm_mul_ps(_mm_set1_ps(v[1]), rows[1]));
    out = _mm_add_ps(out, _mm_mul_ps(_mm_set1_ps(v[2]), rows[2]));
    return _mm_add_ps(out, _mm_mul_ps(_mm_set1_ps(v[3]), rows[3]));
}

}  // namespace

OrvoSkinnedEntity::OrvoSkinnedEntity()
    : m_bBlendDataChanged(true), m_bBlendNeeded(true), m_bBoxChanged(true) {}

OrvoSkinnedEntity::OrvoSkinnedEntity(const OrvoString& name)
    : OrvoEntity(name), m_bBlendDataChanged(true), m_bBlendNeeded(true), m_bBoxChanged(true) {}

// The blend mesh is not taken over. With all flags true the copy builds its own on its first CPU
// render, and its first update asks for a new box.
OrvoSkinnedEntity::OrvoSkinnedEntity(const OrvoSkinnedEntity& other)
    : OrvoEntity(other), m_bBlendDataChanged(true), m_bBlendNeeded(true), m_bBoxChanged(true) {}

OrvoSkinnedEntity& OrvoSkinnedEntity::operator=(const OrvoSkinnedEntity& other) {
    if (this == &other) return *this;
    OrvoEntity::operator=(other);
    if (m_pVertexBlendMesh.Get() != other.m_pVertexBlendMesh.Get())
        m_pVertexBlendMesh = other.m_pVertexBlendMesh;
    m_bBlendDataChanged = other.m_bBlendDataChanged;
    m_bBlendNeeded = other.m_bBlendNeeded;
    m_bBoxChanged = other.m_bBoxChanged;
    return *this;
}

OrvoSkinnedEntity::~OrvoSkinnedEntity() {
    m_pVertexBlendMesh.SetNull();
}

// The skin indices are rebuilt before the base class receives the mesh, and the flag makes the
// next CPU render clone it anew. A null mesh is accepted.
void OrvoSkinnedEntity::SetMesh(const OrvoMeshPtr& mesh) {
    if (!mesh.IsNull()) mesh->RebuildSkinWeightIndices();
    OrvoEntity::SetMesh(mesh);
    m_bBlendDataChanged = true;
}

// Takes the mesh's own box, not one of the blended vertices. Without a mesh the box is inverted,
// so merging it into a skeleton's box changes nothing.
void OrvoSkinnedEntity::CalcAABB() {
    if (!m_bBoxChanged) return;
    m_AABB = !m_pMesh.IsNull() ? m_pMesh->GetAABB()
                               : OrvoAABB(OrvoVec3(kFloatMax, kFloatMax, kFloatMax),
                                          OrvoVec3(-kFloatMax, -kFloatMax, -kFloatMax));
    m_bBoxChanged = false;
}

int OrvoSkinnedEntity::Update(float time, bool originOnly, bool descend) {
    if (m_bBoxChanged) ms_bCalcAABB = true;
    // A new pose may follow each update. Further renders before the next update reuse the vertices
    // already blended.
    m_bBlendNeeded = true;
    return OrvoEntity::Update(time, originOnly, descend);
}

// The entity's own box is not tested here: a character is drawn or dropped as a whole.
bool OrvoSkinnedEntity::isVisible() const {
    return !ms_bFrustumCulling;
}

void OrvoSkinnedEntity::updateAnimation(const AnimationMap& animations) {
    OrvoNode::updateAnimation(animations);
}

void OrvoSkinnedEntity::Render() {
    // The children first: bones below a skinned skeleton write their matrices there.
    OrvoRenderable::Render();
}

// Runs when the bones below have written their matrices. The order inside matters: blend streams,
// clone, blend, and only then the mesh, shadow volumes and outline that read the blended vertices.
void OrvoSkinnedEntity::renderAfterChildren() {
    OrvoEntity::renderAfterChildren();
    if (m_pMesh.IsNull() || ms_pCurrentMatrices == nullptr) return;
    OrvoMat4A16* matrices = ms_pCurrentMatrices;
    // The bones are done with the inverse skeleton matrix; as the identity, slot 0 leaves vertices
    // bound to it in their bind pose.
    matrices[0] = mat4_identity;
    ms_pFaceNormals = nullptr;
    const bool casts = CastsShadow();
    const bool outline = (m_nOutlineMode & 0xFFu) != 0;
    const OrvoRenderSystem* system = OrvoRenderSystem::GetCurrent();
    const bool program = system != nullptr && system->CanRunSkinProgram();
    // Shadow volumes and outlines are built from blended positions in memory, so either of them
    // forces the CPU path even where the GPU could skin the mesh.
    if (program && m_pMesh->IsSupportGpuSkinCalc() && !casts && !outline) {
        m_pMesh->Upgrade();
        renderGpuVertexBlendMesh(matrices);
        return;
    }
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr) return;
    // Everything taken from the work buffer below is given back by the one Pop at the end, so no
    // return may come between them.
    work->Push();
    m_pMesh->Fallback();
    const OrvoVertexDeclaration* declaration = m_pMesh->GetVertexDeclaration();
    if (declaration != nullptr && !declaration->HasFakeElement() && !m_bBlendDataChanged &&
        !m_bToonSettingsChanged) {
        // A GPU frame took the blend streams away: they come back, and so does the blend.
        m_pMesh->AddSoftBlendVtxBuffer(true);
        m_bBlendNeeded = true;
    }
    // The streams must exist before the clone is made, and a new clone holds the bind pose, so it
    // has to be blended again even if no update has passed.
    if (m_bBlendDataChanged || m_bToonSettingsChanged) {
        m_pMesh->AddSoftBlendVtxBuffer(true);
        cloneSoftwareVertexBlendMesh(true);
        m_bBlendNeeded = true;
        m_bBlendDataChanged = false;
        m_bToonSettingsChanged = false;
    }
    // Skinning is the costly step; the flag keeps a second render in the same logic frame from
    // repeating it.
    if (m_bBlendNeeded) {
        softwareVertexBlendEx(matrices, true);
        m_bBlendNeeded = false;
    }
    if ((m_nOutlineMode & OUTLINE_HIDE_MESH) == 0 && !m_pVertexBlendMesh.IsNull())
        m_pVertexBlendMesh->Render();
    const OrvoScene* scene = OrvoScene::GetCurrent();
    if (casts) {
        // The volume's topology depends only on the mesh, so it is built once and kept; the
        // vertices and indices are rewritten for each light.
        if (m_bMeshChanged || m_pShadowVolumeMesh.IsNull()) buildShadowVolumeMesh();
        if (!m_pShadowVolumeMesh.IsNull()) {
            // GetLights returns one list that every call refills, so a call to it inside this loop
            // would change the list being walked.
            for (OrvoLight* light : scene->GetLights()) {
                // Has to come before the indices: it computes the face normals from which they are
                // chosen.
                extrudeSkinnedShadowVolumeVertices(light);
                generateSkinnedShadowVolumeIndices(light);
                m_pShadowVolumeMesh->Render();
            }
        }
    } else if (!m_pShadowVolumeMesh.IsNull()) {
        // An entity that no longer casts a shadow lets the volume go; casting again builds a new
        // one.
        m_pShadowVolumeMesh.SetNull();
    }
    // Fins follow the silhouette and thus the view, so their indices are made anew on every
    // render. A hull was already written with the blend and needs nothing here; it also wins when
    // both bits are set.
    if (outline && !m_pOutlineMesh.IsNull()) {
        if ((m_nOutlineMode & OUTLINE_FIN) != 0 && (m_nOutlineMode & OUTLINE_HULL) == 0)
            generateSkinnedToonOutlineIndices();
        m_pOutlineMesh->Render();
    }
    work->Pop();
    ms_pFaceNormals = nullptr;
    m_bMeshChanged = false;
}

// The mesh numbers its bones 0 to n - 1 and the reference array maps them to skeleton slots. With
// references 5, 9, 2 the palette becomes matrices[5], matrices[9], matrices[2]. A reference
// outside 0 to 255 yields the identity, and without an array the skeleton's matrices are passed as
// they are.
void OrvoSkinnedEntity::renderGpuVertexBlendMesh(OrvoMat4A16* matrices) {
    const int n = m_pMesh->GetSkinBonesUsingNum();
    const int* reference = m_pMesh->GetSkinBonesRefIdxArray();
    const OrvoMat4A16* palette = matrices;
    if (reference != nullptr && n > 0) {
        // Drawing happens later, when the scene drains its queue, so the palette is taken from
        // packet memory, which is rewound between scene renders, and not from the work buffer. 64
        // bytes hold one matrix.
        OrvoMat4A16* packed = static_cast<OrvoMat4A16*>(OrvoRenderPacket_Get16(unsigned(n) * 64u));
        if (packed == nullptr) return;
        for (int i = 0; i < n; ++i)
            packed[i] = reference[i] >= 0 && reference[i] < 256 ? matrices[reference[i]] : mat4_identity;
        palette = packed;
    }
    m_pMesh->SkinRender(palette, n);
    m_bMeshChanged = false;
}

// Builds the mesh that is actually drawn on the CPU path: a clone without bone data, with its own
// buffers for what the blend rewrites and the mesh's buffers for the rest. Depending on the
// settings it also gets a toon stream and a hull or fin outline mesh.
void OrvoSkinnedEntity::cloneSoftwareVertexBlendMesh(bool withNormals) {
    m_pVertexBlendMesh = m_pMesh->Clone(m_pMesh->GetName() + "_vertexblend", false);
    if (m_pVertexBlendMesh.IsNull()) return;
    OrvoVertexDeclaration* declaration = m_pVertexBlendMesh->GetVertexDeclaration();
    OrvoVertexBufferBinding* binding = m_pVertexBlendMesh->GetVertexBufferBinding();
    if (declaration == nullptr || binding == nullptr) return;
    declaration->RemoveElement(ORVODECLUSAGE_BLENDINDICES, 0);
    declaration->RemoveElement(ORVODECLUSAGE_BLENDWEIGHT, 0);
    declaration->RemoveFakeElements();
    declaration->CloseGapsInStream();
    // Stream numbers may no longer match the mesh's after the removals, so every buffer is looked
    // up again by usage and index instead of by stream.
    binding->UnbindAll();
    bool first = true;
    unsigned int previous = 0;
    for (const OrvoVertexElement& element : declaration->GetElements()) {
        // One pass per run of elements in the same stream. The extra flag is needed because
        // previous starts at 0, which is a valid stream number.
        if (!first && element.GetStream() == previous) continue;
        first = false;
        previous = element.GetStream();
        OrvoVertexBuffer* own = BufferOf(*m_pMesh, element.GetUsage(), element.GetIndex());
        if (own == nullptr) continue;
        // A stream that holds the positions (or the normals) anywhere gets a copy the blend
        // writes into; the mesh's own buffer keeps the bind pose.
        bool blended = false;
        for (const OrvoVertexElement& other : declaration->GetElements())
            blended = blended || (other.GetStream() == element.GetStream() &&
                                  (other.GetUsage() == ORVODECLUSAGE_POSITION ||
                                   (withNormals && other.GetUsage() == ORVODECLUSAGE_NORMAL)));
        if (blended) {
            binding->Bind(element.GetStream(), CopyOf(*own));
            continue;
        }
        // Shared with the mesh: find the handle the mesh binds.
        const OrvoVertexElement* source =
            m_pMesh->GetVertexDeclaration()->GetElementByUsage(element.GetUsage(), element.GetIndex());
        // Texture coordinates and the like don't change with the pose, so no second copy of them
        // is kept.
        binding->Bind(element.GetStream(), m_pMesh->GetVertexBufferBinding()->GetBuffer(source->GetStream()));
    }
    // A normal in the same buffer as the positions is written there; one of its own needs its
    // own copy too.
    OrvoVertexBuffer* normals = BufferOf(*m_pVertexBlendMesh, ORVODECLUSAGE_NORMAL, 0);
    OrvoVertexBuffer* meshNormals = BufferOf(*m_pMesh, ORVODECLUSAGE_NORMAL, 0);
    if (withNormals && normals != nullptr && normals == meshNormals) {
        const OrvoVertexElement* element = declaration->GetElementByUsage(ORVODECLUSAGE_NORMAL, 0);
        binding->Bind(element->GetStream(), CopyOf(*meshNormals));
    }

    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    // One float per vertex, in a new stream behind the highest one in use. It is dynamic because
    // each blend writes new values.
    if (m_bToonShade && buffers != nullptr) {
        const unsigned int stream = declaration->GetElementCount() > 0 ? declaration->GetMaxStream() + 1 : 0;
        OrvoVertexBuffer* positions = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(stream, 0, ORVODECLTYPE_FLOAT1, ORVODECLUSAGE_TEXCOORD, 1);
        binding->Bind(stream,
                      buffers->CreateVertexBuffer(4, positions != nullptr ? positions->GetNumVertices() : 0,
                                                  OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false));
    }
    // The hull shares all streams of the blend mesh except the positions, which move to a 12-byte
    // stream of their own, since they are pushed outwards while the drawn mesh stays in place.
    // setSoftwareVertexBlendMeshData fills them after each blend.
    if ((m_nOutlineMode & OUTLINE_HULL) != 0 && buffers != nullptr) {
        m_pOutlineMesh = m_pVertexBlendMesh->Clone(m_pMesh->GetName() + "_outline", false);
        OrvoVertexBuffer* positions = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, 0);
        OrvoVertexDeclaration* hull = m_pOutlineMesh->GetVertexDeclaration();
        if (positions == nullptr || hull == nullptr) {
            // renderAfterChildren takes a null outline mesh to mean that there is nothing to draw.
            m_pOutlineMesh.SetNull();
            return;
        }
        const unsigned int stream = m_pOutlineMesh->GetVertexBufferBinding()->GetHighIndex();
        hull->RemoveElement(ORVODECLUSAGE_POSITION, 0);
        hull->AddElement(stream, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        m_pOutlineMesh->GetVertexBufferBinding()->Bind(
            stream, buffers->CreateVertexBuffer(12, positions->GetNumVertices(),
                                                OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false));
        m_pOutlineMesh->SetShader(OrvoString(kHullShader));
        // Each submesh carries a shader too, so setting the mesh's alone would not reach them.
        for (unsigned int i = 0; i < m_pOutlineMesh->GetNumSubmeshes(); ++i)
            m_pOutlineMesh->GetSubmesh(i)->SetShader(OrvoString(kHullShader));
    } else if ((m_nOutlineMode & OUTLINE_FIN) != 0) {
        // The edges come from the mesh's triangles and stay valid in every pose; only positions
        // and facing change later.
        m_pEdgeData = m_pMesh->BuildEdgeData();
        buildFinOutlineMesh(true, nullptr, 0);
    }
}

// After a result that is not null the caller must unlock the buffer. The buffer can be set
// although the lock failed, so callers test the result, not the buffer.
const float* OrvoSkinnedEntity::lockBlendOutput(unsigned int& recordSize, OrvoVertexBuffer*& buffer) const {
    buffer = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, kBlendOutput);
    if (buffer == nullptr) return nullptr;
    recordSize = buffer->GetVertexSize();
    return static_cast<const float*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
}

// Blends each vertex by up to four weighted matrices. An input record holds a position of 4
// floats, a normal of 4 if there is one, four bone offsets and four weights. With normals the
// offsets start at byte 32 and the weights at byte 48, without them at 16 and 32. An output record
// has the position in floats 0 to 3 and the normal in 4 to 7.
void OrvoSkinnedEntity::softwareVertexBlendEx(OrvoMat4A16* matrices, bool) {
    const OrvoVertexDeclaration* declaration = m_pMesh->GetVertexDeclaration();
    OrvoVertexBuffer* input = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, kBlendInput);
    OrvoVertexBuffer* output = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, kBlendOutput);
    if (declaration == nullptr || input == nullptr || output == nullptr) return;
    const bool normals = declaration->GetElementByUsage(ORVODECLUSAGE_NORMAL, kBlendInput) != nullptr;
    const int n = m_pMesh->GetSkinBonesUsingNum();
    const int* reference = m_pMesh->GetSkinBonesRefIdxArray();
    const float* palette = &matrices[0][0].x;
    unsigned int paletteBytes = 256u * 64u;
    if (reference != nullptr && n > 0) {
        // Work buffer memory is enough here, because the blend is finished before
        // renderAfterChildren pops it.
        OrvoMat4A16* packed =
            static_cast<OrvoMat4A16*>(OrvoRenderWorkBuffer::GetSingletonPtr()->Get(unsigned(n) * 64u, 16));
        if (packed == nullptr) return;
        for (int i = 0; i < n; ++i)
            packed[i] = reference[i] >= 0 && reference[i] < 256 ? matrices[reference[i]] : mat4_identity;
        palette = &packed[0][0].x;
        // Offsets are in bytes and are checked against this size. With 20 bones it is 1280, so
        // 1216 is the last matrix and an offset of 1280 is skipped.
        paletteBytes = unsigned(n) * 64u;
    }
    const unsigned char* records = static_cast<const unsigned char*>(input->Lock(OrvoBuffer::LOCK_READ_ONLY));
    // Every record up to count is written anew, so the previous pose need not be preserved.
    float* out = static_cast<float*>(output->Lock(OrvoBuffer::LOCK_DISCARD));
    if (records != nullptr && out != nullptr) {
        const unsigned int inSize = input->GetVertexSize();
        const unsigned int outFloats = output->GetVertexSize() / 4;
        const unsigned int d = normals ? 8u : 4u;  // floats before the bone offsets
        const unsigned int count = output->GetNumVertices() < input->GetNumVertices()
                                       ? output->GetNumVertices()
                                       : input->GetNumVertices();
        for (unsigned int v = 0; v < count; ++v) {
            const float* r = reinterpret_cast<const float*>(records + size_t(inSize) * v);
            if (v + 1 < count) _mm_prefetch(reinterpret_cast<const char*>(r) + inSize, _MM_HINT_T0);
            const uint32_t* offsets = reinterpret_cast<const uint32_t*>(r + d);
            const float* weights = r + d + 4;
            __m128 rows[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
            // The first bone is always considered, even at offset 0. A byte offset becomes a float
            // index by dividing by 4: offset 128 is float 32, the start of the third matrix.
            if (offsets[0] < paletteBytes) Accumulate(rows, palette + offsets[0] / 4, weights[0]);
            // In places 1 to 3 an offset of 0 ends the list, so the first palette matrix can only
            // be named in place 0. The weights are used as stored, without scaling their sum to 1.
            for (int k = 1; k < 4 && offsets[k] != 0; ++k)
                if (offsets[k] < paletteBytes) Accumulate(rows, palette + offsets[k] / 4, weights[k]);
            float* o = out + size_t(outFloats) * v;
            // Stored unaligned, since neither the locked address nor the record size is known to
            // be a multiple of 16.
            _mm_storeu_ps(o, Transform(r, rows));
            if (normals) _mm_storeu_ps(o + 4, Transform(r + 4, rows));
        }
        // Must run before the unlock, because it reads the blended records through the locked
        // pointer.
        setSoftwareVertexBlendMeshData(out, output->GetVertexSize(), normals);
    }
    // Either lock may have failed alone, so each is released on its own condition.
    if (out != nullptr) output->Unlock();
    if (records != nullptr) input->Unlock();
}

// Spreads the blended records over the buffers of the blend mesh, then derives toon values and
// hull positions from the same records. Both need normals and are skipped without them. Each loop
// stops at the smallest vertex count of the buffers involved.
void OrvoSkinnedEntity::setSoftwareVertexBlendMeshData(const float* output, unsigned int recordSize,
                                                       bool normals) {
    if (m_pVertexBlendMesh.IsNull()) return;
    const unsigned int step = recordSize / 4;
    Target positions, normalTarget;
    if (!positions.Lock(*m_pVertexBlendMesh, ORVODECLUSAGE_POSITION, 0)) return;
    unsigned int count = positions.Count();
    OrvoVertexBuffer* blendOutput = BufferOf(*m_pMesh, ORVODECLUSAGE_POSITION, kBlendOutput);
    if (blendOutput != nullptr && blendOutput->GetNumVertices() < count)
        count = blendOutput->GetNumVertices();
    for (unsigned int v = 0; v < count; ++v) positions.Put(v, output + size_t(step) * v);
    // Hands over the position buffer and its address, in case the normals lie in the same one.
    if (normals &&
        normalTarget.Lock(*m_pVertexBlendMesh, ORVODECLUSAGE_NORMAL, 0, positions.origin, positions.buffer)) {
        const unsigned int withNormals = count < normalTarget.Count() ? count : normalTarget.Count();
        for (unsigned int v = 0; v < withNormals; ++v) normalTarget.Put(v, output + size_t(step) * v + 4);
        normalTarget.Unlock();
        if (m_bToonShade) {
            Target toon;
            OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
            const OrvoScene* scene = OrvoScene::GetCurrent();
            if (scene != nullptr && work != nullptr &&
                toon.Lock(*m_pVertexBlendMesh, ORVODECLUSAGE_TEXCOORD, 1)) {
                const int capacity = int(scene->GetLights().size());
                // Room for one more than the number of lights, so that the request is never zero
                // bytes in a scene without lights.
                ToonLight* lights = static_cast<ToonLight*>(
                    work->Get(unsigned(sizeof(ToonLight)) * unsigned(capacity + 1), 16));
                if (lights != nullptr) {
                    const int lit = gatherToonLights(CurrentWorld().Inverse(), lights, capacity);
                    const unsigned int toonCount = withNormals < toon.Count() ? withNormals : toon.Count();
                    for (unsigned int v = 0; v < toonCount; ++v) {
                        const float* nv = output + size_t(step) * v + 4;
                        const float value = toonValue(OrvoVec3(nv[0], nv[1], nv[2]), lights, lit);
                        std::memcpy(toon.data + size_t(toon.stride) * v, &value, 4);
                    }
                }
                toon.Unlock();
            }
        }
        Target hull;
        if ((m_nOutlineMode & OUTLINE_HULL) != 0 && !m_pOutlineMesh.IsNull() &&
            hull.Lock(*m_pOutlineMesh, ORVODECLUSAGE_POSITION, 0)) {
            const unsigned int hullCount = withNormals < hull.Count() ? withNormals : hull.Count();
            for (unsigned int v = 0; v < hullCount; ++v) {
                const float* p = output + size_t(step) * v;
                // Pushes the vertex along its normal: position (1, 2, 3), normal (0, 1, 0) and
                // width 0.5 give (1, 2.5, 3). The normal is not normalised here, so its length
                // scales the width.
                const float pushed[3] = {p[0] + p[4] * m_fOutlineWidth, p[1] + p[5] * m_fOutlineWidth,
                                         p[2] + p[6] * m_fOutlineWidth};
                hull.Put(v, pushed);
            }
            hull.Unlock();
        }
    }
    // Comes last, because the normals may have been written through this same lock.
    positions.Unlock();
}

// ---- shadow volume and fins of the blended positions ----

const float* OrvoSkinnedEntity::faceNormals(const float* output, unsigned int recordSize) {
    // Computed once per render of the entity and shared by all lights and the fins, as they see
    // the same pose.
    if (ms_pFaceNormals != nullptr) return ms_pFaceNormals;
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr || m_pEdgeData == nullptr) return nullptr;
    const int triangles = m_pEdgeData->triangles.Num();
    float* normals = static_cast<float*>(work->Get(16u * unsigned(triangles) + 16u, 16));
    if (normals == nullptr) return nullptr;
    const unsigned int step = recordSize / 4;
    for (int t = 0; t < triangles; ++t) {
        const OrvoEdgeData::Triangle& tri = m_pEdgeData->triangles[t];
        const float* p0 = output + size_t(step) * tri.vertIndex[0];
        const float* p1 = output + size_t(step) * tri.vertIndex[1];
        const float* p2 = output + size_t(step) * tri.vertIndex[2];
        const float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        float* n = normals + 4 * t;
        // The cross product of two edges, left at its natural length because the lit and facing
        // tests only look at the sign. Corners (0,0,0), (1,0,0), (0,1,0) give (0, 0, 1).
        n[0] = a[1] * b[2] - a[2] * b[1];
        n[1] = a[2] * b[0] - a[0] * b[2];
        n[2] = a[0] * b[1] - a[1] * b[0];
        n[3] = 0.0f;
    }
    ms_pFaceNormals = normals;
    return normals;
}

// The volume's buffer has two halves of h vertices: the blended positions, and the same ones moved
// along the light by the scene's extrude distance. With h = 100, vertex 7 fills floats 21 to 23
// and 321 to 323. For position (1, 2, 3), direction (0, -1, 0) and distance 50 the second one is
// (1, -48, 3).
void OrvoSkinnedEntity::extrudeSkinnedShadowVolumeVertices(const OrvoLight* light) {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    OrvoVertexBuffer* source = nullptr;
    unsigned int recordSize = 0;
    const float* output = lockBlendOutput(recordSize, source);
    OrvoVertexBuffer* vb = m_pShadowVolumeMesh->GetVertexBufferBinding()->GetBuffer(0).Get();
    float* v =
        output != nullptr && vb != nullptr ? static_cast<float*>(vb->Lock(OrvoBuffer::LOCK_NORMAL)) : nullptr;
    if (v != nullptr && scene != nullptr && m_pEdgeData != nullptr) {
        const OrvoVec3 d = modelLightDirection(light);
        const float e = scene->GetShadowExtrudeDistance();
        const unsigned int h = vb->GetNumVertices() / 2;
        const unsigned int step = recordSize / 4;
        const unsigned int limit = source->GetNumVertices();
        const int common = m_pEdgeData->commonVertices.Num();
        for (int i = 0; i < common && unsigned(i) < h; ++i) {
            // Edge data joins vertices that lie together; originalIndex leads back to the mesh
            // vertex whose blended position is used.
            const unsigned int vertex = unsigned(m_pEdgeData->commonVertices[i].originalIndex);
            if (vertex >= limit) continue;
            const float* p = output + size_t(step) * vertex;
            for (int c = 0; c < 3; ++c) {
                v[3 * i + c] = p[c];
                v[3 * (h + unsigned(i)) + c] = p[c] + (&d.x)[c] * e;
            }
        }
        // Done here while the blended output is locked; the index step then needs only the cached
        // result.
        faceNormals(output, recordSize);
    }
    if (v != nullptr) vb->Unlock();
    if (output != nullptr) source->Unlock();
}

void OrvoSkinnedEntity::generateSkinnedShadowVolumeIndices(const OrvoLight* light) {
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr || m_pEdgeData == nullptr || ms_pFaceNormals == nullptr) return;
    // The face normals above this pass stay: the flags are taken and given back on top.
    work->Push();
    const int triangles = m_pEdgeData->triangles.Num();
    unsigned char* lit = static_cast<unsigned char*>(work->Get(4u * unsigned(triangles) + 4u));
    if (lit != nullptr) {
        const OrvoVec3 d = modelLightDirection(light);
        for (int t = 0; t < triangles; ++t) {
            const float* n = ms_pFaceNormals + 4 * t;
            // A triangle is lit when its normal points against the light's direction: (0, 0, 1)
            // with (0, 0, -1) gives -1. A degenerate triangle has a zero normal, gives 0 and
            // counts as unlit.
            lit[t] = n[0] * d.x + n[1] * d.y + n[2] * d.z < 0.0f;
        }
        writeShadowVolumeIndices(light, lit);
    }
    work->Pop();
}

// Writes the fin vertices as two halves, the blended positions and the same ones pushed out along
// their normals by the outline width, and then picks the fins from which triangles face the eye.
void OrvoSkinnedEntity::generateSkinnedToonOutlineIndices() {
    const OrvoView* view = OrvoView::GetCurrent();
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    const OrvoVertexDeclaration* declaration = m_pMesh->GetVertexDeclaration();
    // The skinned fins need blended normals.
    if (view == nullptr || work == nullptr || m_pEdgeData == nullptr ||
        declaration->GetElementByUsage(ORVODECLUSAGE_NORMAL, kBlendInput) == nullptr)
        return;
    OrvoVertexBuffer* source = nullptr;
    unsigned int recordSize = 0;
    const float* output = lockBlendOutput(recordSize, source);
    OrvoVertexBuffer* vb = m_pOutlineMesh->GetVertexBufferBinding()->GetBuffer(0).Get();
    float* v =
        output != nullptr && vb != nullptr ? static_cast<float*>(vb->Lock(OrvoBuffer::LOCK_NORMAL)) : nullptr;
    // Taken before the Push further down, so the cached normals survive the matching Pop.
    const float* normals = v != nullptr ? faceNormals(output, recordSize) : nullptr;
    if (normals != nullptr) {
        const unsigned int h = vb->GetNumVertices() / 2;
        const unsigned int step = recordSize / 4;
        const unsigned int limit = source->GetNumVertices();
        const int common = m_pEdgeData->commonVertices.Num();
        for (int i = 0; i < common && unsigned(i) < h; ++i) {
            const unsigned int vertex = unsigned(m_pEdgeData->commonVertices[i].originalIndex);
            if (vertex >= limit) continue;
            const float* p = output + size_t(step) * vertex;
            for (int c = 0; c < 3; ++c) {
                v[3 * i + c] = p[c];
                v[3 * (h + unsigned(i)) + c] = p[c] + p[4 + c] * m_fOutlineWidth;
            }
        }
        // The eye is the origin of view space, so the translation row of the inverse is its
        // position in model space, where the blended vertices are.
        const OrvoMat4A16 toEye = (CurrentWorld() * view->GetViewMatrix()).Inverse();
        const float eye[3] = {toEye[3].x, toEye[3].y, toEye[3].z};
        work->Push();
        const int triangles = m_pEdgeData->triangles.Num();
        unsigned char* facing = static_cast<unsigned char*>(work->Get(4u * unsigned(triangles) + 4u));
        if (facing != nullptr) {
            for (int t = 0; t < triangles; ++t) {
                const float* p = output + size_t(step) * m_pEdgeData->triangles[t].vertIndex[0];
                const float* n = normals + 4 * t;
                // Any corner will do, since all points of a triangle's plane give the same
                // product. With the eye at (0, 0, 5), a corner at the origin and normal (0, 0, 1)
                // it is -5, so the triangle faces the eye.
                facing[t] = n[0] * (p[0] - eye[0]) + n[1] * (p[1] - eye[1]) + n[2] * (p[2] - eye[2]) < 0.0f;
            }
            writeFinIndices(facing);
        }
        work->Pop();
    }
    if (v != nullptr) vb->Unlock();
    if (output != nullptr) source->Unlock();
}
