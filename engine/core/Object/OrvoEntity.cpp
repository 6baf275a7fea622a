/*
 * Draws a scene node's mesh together with the extra meshes derived from it for toon shading,
 * outlines and stencil shadows, and blends vertex animation into the mesh's own buffers. Setters,
 * constructors and RenderBegin only record settings and raise change flags; Render later rebuilds
 * what the flags call for and then clears them. RenderBegin therefore has to run before Render for
 * new toon, outline or shadow states to show in that draw. updateAnimation writes straight into
 * the vertex buffers bound to the mesh, so whatever else uses those buffers sees the blended
 * result.
 */
#include "Object/OrvoEntity.h"

#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoAssert.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoEntity, OrvoNode)

namespace {

// An inverted box: the first corner lies above the second on each axis, so no point is inside it.
const OrvoAABB kEmptyBox(OrvoVec3(1.0e30f, 1.0e30f, 1.0e30f), OrvoVec3(-1.0e30f, -1.0e30f, -1.0e30f));

// Render states are stored as integers, so a float state travels as its bit pattern; 0x3F800000
// comes back as 1.0f. Copying the bytes avoids the undefined behaviour of reading through a cast
// pointer.
float BitsToFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

OrvoEntity::OrvoEntity()
    : m_bMeshChanged(true),
      m_nShadowMode(0),
      m_bToonShade(false),
      m_nOutlineMode(0),
      m_bToonSettingsChanged(false),
      m_fOutlineWidth(0.0f),
      m_AABB(kEmptyBox),
      m_pEdgeData(nullptr),
      m_pMorphKey(nullptr) {
    Dependent(false);
}

OrvoEntity::OrvoEntity(const OrvoString& name)
    : OrvoNode(name),
      m_bMeshChanged(true),
      m_nShadowMode(0),
      m_bToonShade(false),
      m_nOutlineMode(0),
      m_bToonSettingsChanged(false),
      m_fOutlineWidth(0.0f),
      m_AABB(kEmptyBox),
      m_pEdgeData(nullptr),
      m_pMorphKey(nullptr) {
    Dependent(false);
}

// The copy refers to the same mesh but starts without toon, outline or shadow volume meshes. Both
// change flags are set up so that its first Render builds what its settings need, and the morph
// key stays null because each entity deletes its own.
OrvoEntity::OrvoEntity(const OrvoEntity& other)
    : OrvoNode(other),
      m_pMesh(other.m_pMesh),
      m_bMeshChanged(true),
      m_nShadowMode(other.m_nShadowMode),
      m_bToonShade(other.m_bToonShade),
      m_nOutlineMode(other.m_nOutlineMode),
      m_bToonSettingsChanged(other.m_bToonShade || other.m_nOutlineMode != 0),
      m_fOutlineWidth(other.m_fOutlineWidth),
      m_AABB(kEmptyBox),
      m_pEdgeData(nullptr),
      m_pMorphKey(nullptr) {}

// Unlike the copy constructor, this also takes over the derived meshes, and so copies the change
// flags as they stand. m_pMorphKey is left alone: the destructor deletes it, so sharing the
// pointer would free it twice.
OrvoEntity& OrvoEntity::operator=(const OrvoEntity& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    if (m_pMesh.Get() != other.m_pMesh.Get()) m_pMesh = other.m_pMesh;
    if (m_pShadowVolumeMesh.Get() != other.m_pShadowVolumeMesh.Get())
        m_pShadowVolumeMesh = other.m_pShadowVolumeMesh;
    if (m_pToonMesh.Get() != other.m_pToonMesh.Get()) m_pToonMesh = other.m_pToonMesh;
    if (m_pOutlineMesh.Get() != other.m_pOutlineMesh.Get()) m_pOutlineMesh = other.m_pOutlineMesh;
    m_bMeshChanged = other.m_bMeshChanged;
    m_nShadowMode = other.m_nShadowMode;
    m_bToonShade = other.m_bToonShade;
    m_nOutlineMode = other.m_nOutlineMode;
    m_bToonSettingsChanged = other.m_bToonSettingsChanged;
    m_fOutlineWidth = other.m_fOutlineWidth;
    m_AABB = other.m_AABB;
    m_pEdgeData = other.m_pEdgeData;
    return *this;
}

OrvoEntity::~OrvoEntity() {
    delete m_pMorphKey;
    m_pOutlineMesh.SetNull();
    m_pToonMesh.SetNull();
    m_pShadowVolumeMesh.SetNull();
    m_pMesh.SetNull();
}

// The flag is raised even when the same mesh is passed again, which lets a caller force the
// derived meshes to be rebuilt after editing the mesh in place.
void OrvoEntity::SetMesh(const OrvoMeshPtr& mesh) {
    if (m_pMesh.Get() != mesh.Get()) m_pMesh = mesh;
    m_bMeshChanged = true;
}

// Swaps the entity's mesh for its clone and returns the mesh now in use. If cloning yields null
// the old mesh is kept, so a caller that needs a separate copy must compare the pointers; with no
// mesh at all the result is null.
OrvoMeshPtr OrvoEntity::CloneMesh(const OrvoString& name, bool copyBuffers) {
    if (m_pMesh.IsNull()) {
        OrvoAssert::Report("0", "Clone failed, null mesh in this Entity.", ".\\Object\\OrvoEntity",
                           "OrvoEntity::CloneMesh", __LINE__);
        return m_pMesh;
    }
    OrvoMeshPtr copy = m_pMesh->Clone(name, copyBuffers);
    if (!copy.IsNull()) m_pMesh = copy;
    return m_pMesh;
}

int OrvoEntity::Update(float time, bool originOnly, bool descend) {
    if (!m_pMesh.IsNull()) m_pMesh->Update(time);
    return OrvoNode::Update(time, originOnly, descend);
}

void OrvoEntity::RenderBegin() {
    OrvoNode::RenderBegin();
    const OrvoStack<OrvoRenderState>* states = OrvoStack<OrvoRenderState>::GetCurrent();
    if (states == nullptr) return;
    const OrvoRenderState& top = states->GetTop();
    // Either state changing re-reads both, since the outline mode and width are used as a pair.
    if (IsRenderStateUpdated(ORVORENDERSTATE_TOON) || IsRenderStateUpdated(ORVORENDERSTATE_OUTLINEWIDTH)) {
        m_nOutlineMode = top.GetState(ORVORENDERSTATE_TOON);
        m_fOutlineWidth = BitsToFloat(top.GetState(ORVORENDERSTATE_OUTLINEWIDTH));
        m_bToonSettingsChanged = true;
    }
    // A state of 1 becomes mode 3, whose bit 2 makes Render extrude the volume again for each
    // light; any other value turns shadows off.
    if (IsRenderStateUpdated(ORVORENDERSTATE_SHADOW))
        m_nShadowMode = top.GetState(ORVORENDERSTATE_SHADOW) == 1 ? 3 : 0;
}

// The tests run from cheap to costly. Frustum culling applies only to PM_0 views, and the mesh box
// is taken through the current top matrix, or identity when there is no matrix stack.
bool OrvoEntity::isVisible() const {
    if (m_pMesh.IsNull()) return false;
    const OrvoView* view = OrvoView::GetCurrent();
    if (view == nullptr) return false;
    if (view->GetProjectionMode() != OrvoView::PM_0) return true;
    // A mesh whose box was never set has no bounds to cull by.
    if (m_pMesh->GetAABB().IsCleared()) return true;
    const OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent();
    return !view->GetFrustum().CullTransformedAABB(m_pMesh->GetAABB(),
                                                   matrices != nullptr ? matrices->GetTop() : mat4_identity);
}

void OrvoEntity::Render() {
    if (!m_pMesh.IsNull()) {
        // Only the toon flag is cleared in this block. m_bMeshChanged must stay set until the
        // shadow code below has seen it, and is cleared at the end.
        if (m_bToonSettingsChanged || m_bMeshChanged) {
            cloneSoftwareToonMesh();
            m_bToonSettingsChanged = false;
        }
        if (m_bToonShade && !m_pToonMesh.IsNull()) {
            softwareToonGenTexCoordByLights();
            m_pToonMesh->Render();
        } else if ((m_nOutlineMode & OUTLINE_HIDE_MESH) == 0) {
            m_pMesh->Render();
        }

        const OrvoScene* scene = OrvoScene::GetCurrent();
        // CastsShadow is true only with a current scene, which is what allows scene to be
        // dereferenced in the light loop without its own check.
        if (CastsShadow()) {
            if (m_bMeshChanged || m_pShadowVolumeMesh.IsNull()) buildShadowVolumeMesh();
            if (!m_pShadowVolumeMesh.IsNull()) {
                for (OrvoLight* light : scene->GetLights()) {
                    // One volume mesh serves all lights, so it is reshaped for a light and drawn
                    // before the next light overwrites it.
                    if (m_bMeshChanged || (m_nShadowMode & 2) != 0) {
                        extrudeShadowVolumeVertices(light);
                        generateShadowVolumeIndices(light);
                    }
                    m_pShadowVolumeMesh->Render();
                }
            }
        } else if (!m_pShadowVolumeMesh.IsNull()) {
            // Dropping the volume also makes the null test above rebuild it once shadows return.
            m_pShadowVolumeMesh.SetNull();
        }

        // Only the low byte selects an outline: a mode of 0x100 draws none.
        if ((m_nOutlineMode & 0xFFu) != 0 && !m_pOutlineMesh.IsNull()) {
            if ((m_nOutlineMode & OUTLINE_FIN) != 0 && (m_nOutlineMode & OUTLINE_HULL) == 0)
                generateToonOutlineIndices();
            m_pOutlineMesh->Render();
        }
        m_bMeshChanged = false;
    }
    OrvoRenderable::Render();
}

bool OrvoEntity::CastsShadow() const {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoStack<OrvoColor>* colors = OrvoStack<OrvoColor>::GetCurrent();
    // Alpha must be exactly 1.0, so an entity faded to 0.99 already loses its shadow.
    return m_nShadowMode != 0 && scene != nullptr &&
           scene->GetShadowTechnique() == ORVOSHADOWTECH_STENCIL_MODULATIVE && colors != nullptr &&
           colors->GetTop().a == 1.0f;
}

namespace {

// The vertex usage each morph stream feeds.
bool MorphUsage(unsigned int keyType, ORVODECLUSAGE& usage) {
    switch (keyType) {
        case ORVOVERTEXKEYTYPE_POSITION:
            usage = ORVODECLUSAGE_POSITION;
            return true;
        case ORVOVERTEXKEYTYPE_NORMAL:
            usage = ORVODECLUSAGE_NORMAL;
            return true;
        case ORVOVERTEXKEYTYPE_COLOR:
            usage = ORVODECLUSAGE_COLOR;
            return true;
        case ORVOVERTEXKEYTYPE_TEXCOORD:
            usage = ORVODECLUSAGE_TEXCOORD;
            return true;
        // usage is not written here, so the caller must test the result before reading it.
        default:
            return false;
    }
}

// Copies a blended stream into the mesh's element: only the vertices both buffers hold, and
// only the element's bytes of each vertex when the mesh interleaves its streams.
void CopyMorphStream(OrvoVertexBuffer& source, OrvoVertexBuffer& target, unsigned int offset) {
    const unsigned int count =
        source.GetNumVertices() < target.GetNumVertices() ? source.GetNumVertices() : target.GetNumVertices();
    const unsigned int stride = target.GetVertexSize();
    // Must come before the subtraction below, which is unsigned and would wrap to a huge byte
    // count.
    if (offset >= stride) return;
    // With a 32-byte stride and a 12-byte source, offset 12 copies 12 bytes and vertex 2 lands at
    // byte 76; offset 24 copies only 8, so the next vertex is not overrun.
    const unsigned int bytes =
        source.GetVertexSize() < stride - offset ? source.GetVertexSize() : stride - offset;
    const bool packed = offset == 0 && stride == source.GetVertexSize();
    const unsigned char* from = static_cast<const unsigned char*>(source.Lock(OrvoBuffer::LOCK_READ_ONLY));
    // An interleaved target needs LOCK_NORMAL, because the bytes of its other elements must
    // survive the write.
    unsigned char* to =
        static_cast<unsigned char*>(target.Lock(packed ? OrvoBuffer::LOCK_DISCARD : OrvoBuffer::LOCK_NORMAL));
    if (from != nullptr && to != nullptr) {
        if (packed)
            std::memcpy(to, from, size_t(count) * bytes);
        else
            for (unsigned int v = 0; v < count; ++v)
                std::memcpy(to + size_t(v) * stride + offset, from + size_t(v) * source.GetVertexSize(),
                            bytes);
    }
    if (to != nullptr) target.Unlock();
    if (from != nullptr) source.Unlock();
}

}  // namespace

void OrvoEntity::updateAnimation(const AnimationMap& animations) {
    OrvoNode::updateAnimation(animations);
    if (m_pMesh.IsNull() || m_pMesh->GetVertexBufferBinding() == nullptr ||
        m_pMesh->GetVertexDeclaration() == nullptr)
        return;
    OrvoVertexBufferBinding& binding = *m_pMesh->GetVertexBufferBinding();
    if (!binding.IsBufferBound(0) || binding.GetBuffer(0).IsNull()) return;
    const unsigned int vertices = binding.GetBuffer(0)->GetNumVertices();
    float total = 0.0f;
    // The first pass only sums the weights of tracks that match this mesh by name and vertex
    // count. The second pass must apply the same filters, or the normalised weights would no
    // longer add up to 1.
    for (const AnimationMap::value_type& entry : animations) {
        const OrvoAnimation* animation = entry.second->GetAnimationPtr();
        if (animation == nullptr || animation->GetNumVertexTracks() == 0 ||
            !(entry.second->GetWeight() > 0.0f))
            continue;
        const OrvoVertexAnimationTrack* track = animation->GetVertexTrack(m_pMesh->GetName());
        if (track != nullptr && track->GetNumVertices() == vertices) total += entry.second->GetWeight();
    }
    // With nothing to blend, the vertex buffers keep their last contents.
    if (!(total > 0.0f)) return;
    if (m_pMorphKey == nullptr) m_pMorphKey = new OrvoVertexKey();
    if (m_pMorphKey == nullptr) return;
    // Each contribution is weighted and summed in one pass into buffers kept from frame to
    // frame; the sum of normalised weights ends with unit normals.
    bool first = true;
    for (const AnimationMap::value_type& entry : animations) {
        const OrvoAnimationController& controller = *entry.second;
        const OrvoAnimation* animation = controller.GetAnimationPtr();
        if (animation == nullptr || animation->GetNumVertexTracks() == 0 || !(controller.GetWeight() > 0.0f))
            continue;
        const OrvoVertexAnimationTrack* track = animation->GetVertexTrack(m_pMesh->GetName());
        if (track == nullptr || track->GetNumVertices() != vertices) continue;
        // Weights 0.5 and 1.5 give a total of 2 and contribute 0.25 and 0.75. first marks the
        // first track that contributes, not the first map entry, as earlier entries may have been
        // skipped.
        track->AccumulateVertexKey(controller.GetTime(), controller.GetWeight() / total, *m_pMorphKey, first);
        first = false;
    }
    OrvoVertexAnimationTrack::FinishBlend(*m_pMorphKey);
    const OrvoVertexDeclaration& declaration = *m_pMesh->GetVertexDeclaration();
    for (const OrvoVertexBufferBinding::BindingList::value_type& entry : (*m_pMorphKey)->GetBindings()) {
        ORVODECLUSAGE usage;
        if (!MorphUsage(entry.first, usage) || entry.second.IsNull()) continue;
        // Only usage index 0 is looked up, so a second texture coordinate set is never morphed.
        const OrvoVertexElement* element = declaration.GetElementByUsage(usage, 0);
        if (element == nullptr || !binding.IsBufferBound(element->GetStream())) continue;
        OrvoVertexBufferPtr& target = binding.GetBuffer(element->GetStream());
        if (!target.IsNull()) CopyMorphStream(*entry.second, *target, element->GetOffset());
    }
}
