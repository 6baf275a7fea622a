#include "Render/OrvoRenderQueue.h"

#include <algorithm>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoMergeSort.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"

namespace {

const int kDefaultLayer = 500;
const uint32_t kDefaultGroup = 100;
// Layers at or below the first and at or above the second get no stencil shadows.
const int kLowestShadowedLayer = 101;
const int kHighestShadowedLayer = 799;

bool PassBefore(const OrvoPass* a, const OrvoPass* b) {
    const unsigned int ha = a->GetHash(), hb = b->GetHash();
    if (ha != hb) return ha < hb;
    return a < b;
}

// Object-space box to view space.
OrvoAABB ViewBox(const OrvoAABB& box, const OrvoMat4A16& toView) {
    OrvoAABB out;
    out.FromTransformedAABB(box, toView);
    return out;
}

float Volume(const OrvoAABB& box) {
    const OrvoVec3& lo = box.GetMin();
    const OrvoVec3& hi = box.GetMax();
    const float x = hi.x - lo.x, y = hi.y - lo.y, z = hi.z - lo.z;
    if (x <= 0.0f || y <= 0.0f || z <= 0.0f) return 0.0f;
    return x * y * z;
}

float Component(const OrvoVec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float Abs(float v) {
    return v < 0.0f ? -v : v;
}

const OrvoAABB* BoxOf(const OrvoRenderUnit* unit) {
    return unit->pBoundingBox != nullptr ? unit->pBoundingBox : &OrvoAABB::ZERO;
}

const OrvoMat4A16& MatrixOf(const OrvoMat4A16* m) {
    return m != nullptr ? *m : mat4_identity;
}

// The view-space depth of a unit's origin.
float OriginDepth(const OrvoRenderUnit* unit) {
    const OrvoVec4& t = MatrixOf(unit->pWorldMatrix)[3];
    const OrvoMat4A16& v = MatrixOf(unit->pViewMatrix);
    return t.x * v[0].z + t.y * v[1].z + t.z * v[2].z + v[3].z;
}

// Two boxes in one space, told apart by the depth direction d of that space.
bool BoxComesFirst(const OrvoAABB& a, const OrvoAABB& b, const float d[3]) {
    const OrvoVec3 &aMin = a.GetMin(), &aMax = a.GetMax(), &bMin = b.GetMin(), &bMax = b.GetMax();
    bool overlap = true;
    for (int k = 0; k < 3; ++k)
        if (Component(aMin, k) > Component(bMax, k) || Component(bMin, k) > Component(aMax, k))
            overlap = false;
    if (overlap) {
        const OrvoAABB both(
            OrvoVec3(std::max(aMin.x, bMin.x), std::max(aMin.y, bMin.y), std::max(aMin.z, bMin.z)),
            OrvoVec3(std::min(aMax.x, bMax.x), std::min(aMax.y, bMax.y), std::min(aMax.z, bMax.z)));
        const float shared = Volume(both);
        if (Volume(a) == shared) return true;
        if (Volume(b) == shared) return false;
        float extent[3];
        for (int k = 0; k < 3; ++k) extent[k] = Component(both.GetMax(), k) - Component(both.GetMin(), k);
        int k = 0;
        if (extent[1] <= extent[k]) k = 1;
        if (extent[2] <= extent[k]) k = 2;
        if (d[k] >= 0.0f) return Component(aMax, k) > Component(bMax, k);
        return Component(aMin, k) < Component(bMin, k);
    }
    // The axes by how much they point into the screen, x before y before z on a tie.
    int axes[3] = {0, 1, 2};
    for (int i = 1; i < 3; ++i)
        for (int j = i; j > 0 && Abs(d[axes[j]]) > Abs(d[axes[j - 1]]); --j) std::swap(axes[j], axes[j - 1]);
    for (int k : axes) {
        if (Component(aMin, k) >= Component(bMax, k)) return d[k] >= 0.0f;
        if (Component(bMin, k) >= Component(aMax, k)) return d[k] < 0.0f;
    }
    return false;
}

}  // namespace

// ---- OrvoRenderPassMap

OrvoRenderUnitList* OrvoRenderPassMap::Find(OrvoPass* pass, bool create) {
    unsigned int lo = 0, hi = m_Entries.nCount;
    while (lo < hi) {
        const unsigned int mid = (lo + hi) / 2;
        if (PassBefore(m_Entries[mid].pPass, pass))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_Entries.nCount && m_Entries[lo].pPass == pass) return &m_Entries[lo].units;
    if (!create) return nullptr;
    Entry entry;
    entry.pPass = pass;
    if (!m_Entries.Insert(lo, entry)) return nullptr;
    return &m_Entries[lo].units;
}

// ---- OrvoRenderGroup

// Units in one space (same world and view matrices) with boxes of their own.
static bool SameSpaceComesFirst(const OrvoRenderGroup::TransparentEntry& ea,
                                const OrvoRenderGroup::TransparentEntry& eb) {
    const OrvoRenderUnit* a = ea.pUnit;
    const OrvoAABB* boxA = BoxOf(a);
    const OrvoAABB* boxB = BoxOf(eb.pUnit);
    if (boxA == boxB) return ea.pPass->GetHash() < eb.pPass->GetHash();
    const OrvoMat4A16 m = MatrixOf(a->pWorldMatrix) * MatrixOf(a->pViewMatrix);
    const float d[3] = {m[0].z, m[1].z, m[2].z};
    return BoxComesFirst(*boxA, *boxB, d);
}

// The far side of a unit's box in view space.
static float FarSide(const OrvoRenderUnit* unit) {
    return ViewBox(*BoxOf(unit), MatrixOf(unit->pWorldMatrix) * MatrixOf(unit->pViewMatrix)).GetMax().z;
}

bool OrvoRenderGroup::ComesFirst(const TransparentEntry& ea, const TransparentEntry& eb) {
    const OrvoRenderUnit* a = ea.pUnit;
    const OrvoRenderUnit* b = eb.pUnit;
    if (BoxOf(a) == &OrvoAABB::ZERO && BoxOf(b) == &OrvoAABB::ZERO) return OriginDepth(a) > OriginDepth(b);
    if (a->pWorldMatrix != b->pWorldMatrix || a->pViewMatrix != b->pViewMatrix)
        return FarSide(a) > FarSide(b);
    return SameSpaceComesFirst(ea, eb);
}

namespace {

// What the order reads of each unit, worked out once before sorting.
struct SortKey {
    float fDepth;
    float fFarSide;
};

// ComesFirst over indices into the entries, reading the precomputed keys.
struct KeyedOrder {
    const OrvoRenderGroup::TransparentEntry* entries;
    const SortKey* keys;
    bool operator()(unsigned int i, unsigned int j) const {
        const OrvoRenderUnit* a = entries[i].pUnit;
        const OrvoRenderUnit* b = entries[j].pUnit;
        if (BoxOf(a) == &OrvoAABB::ZERO && BoxOf(b) == &OrvoAABB::ZERO)
            return keys[i].fDepth > keys[j].fDepth;
        if (a->pWorldMatrix != b->pWorldMatrix || a->pViewMatrix != b->pViewMatrix)
            return keys[i].fFarSide > keys[j].fFarSide;
        return SameSpaceComesFirst(entries[i], entries[j]);
    }
};

}  // namespace

void OrvoRenderGroup::SortUnits() {
    const unsigned int count = m_Transparent.nCount;
    if (count < 2) return;
    TransparentEntry* entries = m_Transparent.pData;
    // The scratch comes from the work buffer and goes back at once. With room for the keys the
    // order reads each unit's depth once; with room for a merge only, it works them out at each
    // comparison; with none, an insertion sort gives the same order.
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr) {
        OrvoStableMergeSort(entries, count, static_cast<TransparentEntry*>(nullptr), &ComesFirst);
        return;
    }
    work->Push();
    const unsigned long long room =
        work->GetCapacity() > work->GetUsed() + 64u ? work->GetCapacity() - work->GetUsed() - 64u : 0u;
    const unsigned long long keyed = static_cast<unsigned long long>(count) *
                                     (sizeof(SortKey) + 2 * sizeof(unsigned int) + sizeof(TransparentEntry));
    if (keyed < room) {
        SortKey* keys = static_cast<SortKey*>(work->Get(count * sizeof(SortKey), 16));
        unsigned int* order = static_cast<unsigned int*>(work->Get(count * sizeof(unsigned int), 16));
        unsigned int* scratch = static_cast<unsigned int*>(work->Get(count * sizeof(unsigned int), 16));
        TransparentEntry* copy =
            static_cast<TransparentEntry*>(work->Get(count * sizeof(TransparentEntry), 16));
        for (unsigned int i = 0; i < count; ++i) {
            keys[i].fDepth = OriginDepth(entries[i].pUnit);
            keys[i].fFarSide = FarSide(entries[i].pUnit);
            order[i] = i;
            copy[i] = entries[i];
        }
        OrvoStableMergeSort(order, count, scratch, KeyedOrder{copy, keys});
        for (unsigned int i = 0; i < count; ++i) entries[i] = copy[order[i]];
    } else {
        const unsigned long long bytes = static_cast<unsigned long long>(count) * sizeof(TransparentEntry);
        TransparentEntry* scratch =
            bytes < room ? static_cast<TransparentEntry*>(work->Get(static_cast<unsigned int>(bytes), 16))
                         : nullptr;
        OrvoStableMergeSort(entries, count, scratch, &ComesFirst);
    }
    work->Pop();
}

// ---- OrvoRenderLayer

OrvoRenderLayer::OrvoRenderLayer(OrvoRenderQueue* queue, int key, bool separation)
    : m_pQueue(queue),
      m_bStencilShadow(key >= kLowestShadowedLayer && key <= kHighestShadowedLayer),
      m_bSeparation(separation) {}

OrvoRenderGroup* OrvoRenderLayer::GetGroup(uint32_t key) {
    unsigned int lo = 0, hi = m_Groups.nCount;
    while (lo < hi) {
        const unsigned int mid = (lo + hi) / 2;
        if (m_Groups[mid].nKey < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_Groups.nCount && m_Groups[lo].nKey == key) return m_Groups[lo].pGroup;
    void* block = OrvoRenderPacket_Alloc16(sizeof(OrvoRenderGroup));
    if (block == nullptr) return nullptr;
    OrvoRenderGroup* group = new (block) OrvoRenderGroup(this, m_bSeparation);
    if (!m_Groups.Insert(lo, GroupEntry{key, group})) return nullptr;
    return group;
}

// ---- OrvoRenderQueue

OrvoRenderQueue::OrvoRenderQueue()
    : m_nDefaultLayer(kDefaultLayer),
      m_nDefaultGroup(kDefaultGroup),
      m_nNumTriangles(0),
      m_bSeparation(false),
      m_bShadowShadersLookedUp(false),
      m_nShadowZPassHandle(0),
      m_nShadowZFailHandle(0) {
    findLayer(kDefaultLayer);
}

OrvoRenderQueue::~OrvoRenderQueue() {
    for (LayerMap::value_type& entry : m_mapLayers) delete entry.second;
    m_mapLayers.clear();
}

OrvoRenderLayer* OrvoRenderQueue::findLayer(int key) {
    LayerMap::iterator found = m_mapLayers.find(key);
    if (found != m_mapLayers.end()) return found->second;
    OrvoRenderLayer* layer = new OrvoRenderLayer(this, key, m_bSeparation);
    if (layer == nullptr) return nullptr;
    m_mapLayers[key] = layer;
    return layer;
}

unsigned int OrvoRenderQueue::CountTriangles(const OrvoRenderPrimitive* primitive) {
    if (primitive == nullptr) return 0;
    unsigned int n = 0;
    if (primitive->bIndexed) {
        n = primitive->nIndexCount;
        if (n == 0 && primitive->pIndexBuffer != nullptr) n = primitive->pIndexBuffer->GetNumIndices();
    } else if (const OrvoVertexBufferBinding* binding = primitive->pVertexBufferBinding) {
        const OrvoVertexBufferBinding::BindingList& bindings = binding->GetBindings();
        if (bindings.Num() > 0 && !bindings[0].second.IsNull()) n = bindings[0].second->GetNumVertices();
    }
    return n / 3;
}

OrvoTechnique* OrvoRenderQueue::techniqueOf(OrvoShader* shader) const {
    if (shader != nullptr) return shader->GetBestTechnique();
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    if (manager == nullptr) return nullptr;
    OrvoShaderPtr fallback = manager->GetDefaultShader();
    if (fallback.IsNull() || fallback->GetNumTechniques() == 0) return nullptr;
    return fallback->GetTechnique(0);
}

void OrvoRenderQueue::lookUpShadowVolumeShaders() {
    m_bShadowShadersLookedUp = true;
    m_nShadowZPassHandle = m_nShadowZFailHandle = 0;
    OrvoShaderManager* manager = OrvoShaderManager::GetSingletonPtr();
    if (manager == nullptr) return;
    m_nShadowZPassHandle = manager->Find(OrvoString("common/shadow_volume_zpass"), OrvoString());
    m_nShadowZFailHandle = manager->Find(OrvoString("common/shadow_volume_zfail"), OrvoString());
}

bool OrvoRenderQueue::isShadowVolumeShader(const OrvoShader* shader) {
    if (shader == nullptr) return false;
    if (!m_bShadowShadersLookedUp) lookUpShadowVolumeShaders();
    const unsigned int handle = shader->GetHandle();
    return handle != 0 && (handle == m_nShadowZPassHandle || handle == m_nShadowZFailHandle);
}

bool OrvoRenderQueue::AddRenderUnit(const OrvoRenderUnit& unit, int layerKey, uint32_t groupKey) {
    m_nNumTriangles += CountTriangles(unit.pPrimitive);
    OrvoRenderLayer* layer = findLayer(layerKey);
    if (layer == nullptr) return false;
    OrvoRenderGroup* group = layer->GetGroup(groupKey);
    if (group == nullptr) return false;
    OrvoTechnique* technique = techniqueOf(unit.pShader);
    if (technique == nullptr) return false;
    const unsigned int passes = technique->GetNumPasses();
    const bool opaque = !technique->IsTransparent() && (unit.pColor == nullptr || unit.pColor->a >= 1.0f);
    OrvoRenderPassMap* map = nullptr;
    if (opaque) {
        if (group->m_bSeparation && unit.pShader != nullptr && !unit.pShader->GetReceiveShadows())
            map = &group->m_Unshadowed;
        else if (isShadowVolumeShader(unit.pShader))
            map = &group->m_ShadowVolumes;
        else
            map = &group->m_Shadowed;
    }
    bool queued = false;
    for (unsigned int i = 0; i < passes; ++i) {
        OrvoPass* pass = technique->GetPass(i);
        if (pass == nullptr) continue;
        OrvoRenderUnit* copy = OrvoRenderPacket_New(unit);
        if (copy == nullptr) break;
        copy->pPass = pass;
        if (opaque) {
            OrvoRenderUnitList* list = map->Find(pass, true);
            if (list == nullptr || !list->Append(copy)) break;
        } else if (!group->m_Transparent.Append(OrvoRenderGroup::TransparentEntry{pass, copy})) {
            break;
        }
        queued = true;
    }
    return queued;
}

void OrvoRenderQueue::Clear() {
    for (LayerMap::value_type& entry : m_mapLayers) entry.second->Clear();
    m_nNumTriangles = 0;
    // The shadow-volume shaders are looked up again next frame: they may have been loaded since.
    m_bShadowShadersLookedUp = false;
}
