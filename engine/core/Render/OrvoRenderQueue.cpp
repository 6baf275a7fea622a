#include "Render/OrvoRenderQueue.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// What the order reads of a unit's depth, worked out once before sorting.
struct SortKey {
    float fFarSide;
    float fDepth;
};

// The third column of a view matrix, each element in all four lanes: what the rows of a world
// matrix are multiplied with for view depths.
struct DepthColumn {
    __m128 v0, v1, v2, v3;
    explicit DepthColumn(const OrvoMat4A16& v)
        : v0(_mm_set1_ps(v[0][2])),
          v1(_mm_set1_ps(v[1][2])),
          v2(_mm_set1_ps(v[2][2])),
          v3(_mm_set1_ps(v[3][2])) {}
};

// A box as its centre and half extents, as FromTransformedAABB takes it apart.
struct BoxParts {
    float cx, cy, cz, ex, ey, ez;
    explicit BoxParts(const OrvoAABB& box) {
        const OrvoVec3& lo = box.GetMin();
        const OrvoVec3& hi = box.GetMax();
        cx = (lo.x + hi.x) * 0.5f;
        cy = (lo.y + hi.y) * 0.5f;
        cz = (lo.z + hi.z) * 0.5f;
        ex = hi.x - cx;
        ey = hi.y - cy;
        ez = hi.z - cz;
    }
};

// The far side of a unit's box in view space, computed as FarSide computes it (the box's
// maximum z after world times view) with only the third column of the product worked out: the
// same operations in the same order, so the same value.
float FarSideOf(const BoxParts& b, const OrvoMat4A16& w, const DepthColumn& v) {
    // m[k] = ((w[k][0] v0 + w[k][1] v1) + w[k][2] v2) + w[k][3] v3, four rows at once.
    __m128 c0 = _mm_loadu_ps(w[0].ToFloatPtr()), c1 = _mm_loadu_ps(w[1].ToFloatPtr());
    __m128 c2 = _mm_loadu_ps(w[2].ToFloatPtr()), c3 = _mm_loadu_ps(w[3].ToFloatPtr());
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    const __m128 column =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, v.v0), _mm_mul_ps(c1, v.v1)), _mm_mul_ps(c2, v.v2)),
                   _mm_mul_ps(c3, v.v3));
    float m[4];
    _mm_storeu_ps(m, column);
    const float reach = (std::fabs(b.ex * m[0]) + std::fabs(b.ey * m[1])) + std::fabs(b.ez * m[2]);
    const float centre = ((b.cx * m[0] + b.cy * m[1]) + b.cz * m[2]) + m[3];
    return centre + reach;
}

// ComesFirst over indices into the entries, reading the depths from the keys.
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

// Whether some two units share world and view matrices while one of them has a box: those are
// ordered by their boxes, not by one key. Open addressing over the world matrices in 1 << bits
// slots (at least twice the count).
bool SharesBoxedSpace(const OrvoRenderGroup::TransparentEntry* entries, unsigned int count,
                      unsigned int* slots, unsigned int bits) {
    const unsigned int size = 1u << bits;
    std::memset(slots, 0, size * sizeof(unsigned int));
    for (unsigned int i = 0; i < count; ++i) {
        const OrvoRenderUnit* unit = entries[i].pUnit;
        const uint64_t address = reinterpret_cast<uintptr_t>(unit->pWorldMatrix);
        unsigned int at = static_cast<unsigned int>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        for (;; at = (at + 1) & (size - 1)) {
            const unsigned int slot = slots[at];
            if (slot == 0) {
                slots[at] = i + 1;
                break;
            }
            const OrvoRenderUnit* other = entries[slot - 1].pUnit;
            if (other->pWorldMatrix != unit->pWorldMatrix || other->pViewMatrix != unit->pViewMatrix)
                continue;
            if (BoxOf(other) != &OrvoAABB::ZERO || BoxOf(unit) != &OrvoAABB::ZERO) return true;
            break;
        }
    }
    return false;
}

// Far to near: the key in the high half of each item, ascending for larger depths first, and
// the index in the low half, so that equal keys keep their submission order.
uint64_t FarFirstItem(float key, unsigned int index) {
    if (key == 0.0f) key = 0.0f;  // -0 and +0 are one depth
    uint32_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    const uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return (static_cast<uint64_t>(~ascending) << 32) | index;
}

void InsertionSortItems(uint64_t* items, unsigned int count) {
    for (unsigned int i = 1; i < count; ++i) {
        const uint64_t item = items[i];
        unsigned int j = i;
        for (; j > 0 && items[j - 1] > item; --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// By the bytes of the key from the lowest up, skipping bytes that all items share.
void RadixSortItems(uint64_t* items, uint64_t* scratch, unsigned int count) {
    unsigned int counts[4][256];
    std::memset(counts, 0, sizeof counts);
    for (unsigned int i = 0; i < count; ++i) {
        const uint32_t key = static_cast<uint32_t>(items[i] >> 32);
        ++counts[0][key & 0xFFu];
        ++counts[1][(key >> 8) & 0xFFu];
        ++counts[2][(key >> 16) & 0xFFu];
        ++counts[3][key >> 24];
    }
    uint64_t* from = items;
    uint64_t* to = scratch;
    for (int pass = 0; pass < 4; ++pass) {
        const unsigned int shift = 32 + 8 * pass;
        unsigned int* bucket = counts[pass];
        if (bucket[(from[0] >> shift) & 0xFFu] == count) continue;
        unsigned int offset = 0;
        for (unsigned int b = 0; b < 256; ++b) {
            const unsigned int n = bucket[b];
            bucket[b] = offset;
            offset += n;
        }
        for (unsigned int i = 0; i < count; ++i) to[bucket[(from[i] >> shift) & 0xFFu]++] = from[i];
        std::swap(from, to);
    }
    if (from != items) std::memcpy(items, from, count * sizeof(uint64_t));
}

// Sorts the items by their high half, keeping their order on equal keys (the low halves are
// their submission order). A few by insertion; otherwise one stable pass into as many buckets
// as items, each an equal share of the keys' range, then insertion over the nearly sorted
// whole, unless the keys crowd into few buckets: then by the bytes of the key. `scratch` holds
// the count of items and, for the buckets, room for the count again. The sorted items are in
// one of the two; the result says which.
const uint64_t* SortItems(uint64_t* items, uint64_t* scratch, unsigned int count) {
    if (count <= 32) {
        InsertionSortItems(items, count);
        return items;
    }
    if (count <= 4096) {
        uint32_t lowest = 0xFFFFFFFFu, highest = 0;
        for (unsigned int i = 0; i < count; ++i) {
            const uint32_t key = static_cast<uint32_t>(items[i] >> 32);
            lowest = key < lowest ? key : lowest;
            highest = key > highest ? key : highest;
        }
        // One bucket per item: bucket b holds the keys from lowest + b * span / count on.
        const unsigned int buckets = count;
        const uint64_t span = static_cast<uint64_t>(highest - lowest) + 1;
        const uint64_t factor = (static_cast<uint64_t>(buckets) << 32) / span;
        const auto bucketOf = [&](uint64_t item) {
            return static_cast<unsigned int>((static_cast<uint32_t>(item >> 32) - lowest) * factor >> 32);
        };
        unsigned int* counts = reinterpret_cast<unsigned int*>(scratch + count);
        std::memset(counts, 0, buckets * sizeof(unsigned int));
        for (unsigned int i = 0; i < count; ++i) ++counts[bucketOf(items[i])];
        unsigned long long crowding = 0;
        unsigned int offset = 0;
        for (unsigned int b = 0; b < buckets; ++b) {
            const unsigned int n = counts[b];
            crowding += static_cast<unsigned long long>(n) * n;
            counts[b] = offset;
            offset += n;
        }
        if (crowding <= 4ull * count) {
            for (unsigned int i = 0; i < count; ++i) scratch[counts[bucketOf(items[i])]++] = items[i];
            InsertionSortItems(scratch, count);
            return scratch;
        }
    }
    RadixSortItems(items, scratch, count);
    return items;
}

}  // namespace

void OrvoRenderGroup::SortUnits() {
    const unsigned int count = m_Transparent.nCount;
    if (count < 2) return;
    TransparentEntry* entries = m_Transparent.pData;
    // The scratch comes from the work buffer and goes back at once. With room for the keys each
    // unit's depths are read once, and where one key orders every pair (no two units share a
    // space unless neither has a box) the entries are sorted by it alone; with room for a merge
    // only, the order works the depths out at each comparison; with none, an insertion sort
    // gives the same order.
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr) {
        OrvoStableMergeSort(entries, count, static_cast<TransparentEntry*>(nullptr), &ComesFirst);
        return;
    }
    work->Push();
    const unsigned long long room =
        work->GetCapacity() > work->GetUsed() + 64u ? work->GetCapacity() - work->GetUsed() - 64u : 0u;
    const unsigned long long keyed =
        static_cast<unsigned long long>(count) * (3 * sizeof(uint64_t) + sizeof(TransparentEntry));
    if (keyed < room) {
        uint64_t* items = static_cast<uint64_t*>(work->Get(count * sizeof(uint64_t), 16));
        uint64_t* scratch = static_cast<uint64_t*>(work->Get(2 * count * sizeof(uint64_t), 16));
        TransparentEntry* copy =
            static_cast<TransparentEntry*>(work->Get(count * sizeof(TransparentEntry), 16));
        // One key orders every pair unless a depth is not a number, or a unit without a box
        // (ordered by its origin's depth against another such unit) has a far side that is not
        // that depth.
        bool oneKey = true;
        // Drawables copy their world matrices into the packet buffer one after the other: while
        // they rise no two units share one, and the check for shared spaces can be left out.
        bool rising = true;
        const OrvoMat4A16* lastWorld = nullptr;
        const OrvoMat4A16* lastView = nullptr;
        DepthColumn column(mat4_identity);
        const OrvoAABB* lastBox = &OrvoAABB::ZERO;
        BoxParts parts(OrvoAABB::ZERO);
        for (unsigned int i = 0; i < count; ++i) {
            const OrvoRenderUnit* unit = entries[i].pUnit;
            const OrvoAABB* box = BoxOf(unit);
            if (unit->pViewMatrix != lastView || i == 0) {
                lastView = unit->pViewMatrix;
                column = DepthColumn(MatrixOf(lastView));
            }
            rising = rising && unit->pWorldMatrix > lastWorld;
            lastWorld = unit->pWorldMatrix;
            if (box != lastBox) {
                lastBox = box;
                parts = BoxParts(*box);
            }
            const float farSide = FarSideOf(parts, MatrixOf(unit->pWorldMatrix), column);
            if (!(farSide == farSide) || (box == &OrvoAABB::ZERO && OriginDepth(unit) != farSide))
                oneKey = false;
            items[i] = FarFirstItem(farSide, i);
        }
        if (oneKey && !rising) {
            // The slots of the check borrow the copy's room, which holds at least four per entry.
            unsigned int bits = 1;
            while ((1u << bits) < 2 * count) ++bits;
            oneKey = !SharesBoxedSpace(entries, count, reinterpret_cast<unsigned int*>(copy), bits);
        }
        std::memcpy(static_cast<void*>(copy), entries, count * sizeof(TransparentEntry));
        if (oneKey) {
            const uint64_t* sorted = SortItems(items, scratch, count);
            for (unsigned int i = 0; i < count; ++i) entries[i] = copy[static_cast<uint32_t>(sorted[i])];
        } else {
            // The keys take the items' room, the order and the merge the scratch.
            SortKey* keys = reinterpret_cast<SortKey*>(items);
            for (unsigned int i = 0; i < count; ++i)
                keys[i] = SortKey{FarSide(copy[i].pUnit), OriginDepth(copy[i].pUnit)};
            unsigned int* order = reinterpret_cast<unsigned int*>(scratch);
            unsigned int* merged = order + count;
            for (unsigned int i = 0; i < count; ++i) order[i] = i;
            OrvoStableMergeSort(order, count, merged, KeyedOrder{copy, keys});
            for (unsigned int i = 0; i < count; ++i) entries[i] = copy[order[i]];
        }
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
    void* block = OrvoRenderPacket_Get16(sizeof(OrvoRenderGroup));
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
    OrvoRenderGroup* group = m_pLastGroup;
    if (group == nullptr || layerKey != m_nLastLayerKey || groupKey != m_nLastGroupKey) {
        OrvoRenderLayer* layer =
            m_pLastLayer != nullptr && layerKey == m_nLastLayerKey ? m_pLastLayer : findLayer(layerKey);
        if (layer == nullptr) return false;
        m_nLastLayerKey = layerKey;
        m_pLastLayer = layer;
        group = layer->GetGroup(groupKey);
        m_pLastGroup = group;
        m_nLastGroupKey = groupKey;
        if (group == nullptr) return false;
    }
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
    // The groups go with the frame.
    m_pLastGroup = nullptr;
    m_nNumTriangles = 0;
    // The shadow-volume shaders are looked up again next frame: they may have been loaded since.
    m_bShadowShadersLookedUp = false;
}
