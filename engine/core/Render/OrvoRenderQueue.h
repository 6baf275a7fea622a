#pragma once

// Deferred drawing. While a scene walks its tree every drawable hands what it wants drawn to the
// scene's render queue as a render unit; the queue files each unit by render layer, render
// priority (the group) and pass, opaque apart from transparent, shadowed apart from unshadowed.
// The scene then drains it: layers ascending by key, groups ascending by key, opaque units
// batched by pass (ascending pass hash, then address), transparent units sorted far to near.
//
// Units, primitives, groups and their lists all live in the render packet buffer and vanish
// when it is rewound after the scene render; only a layer seen for the first time takes engine
// memory, once for the life of the queue. A unit that cannot get its memory is left out of the
// frame (the packet buffer reports why).

#include <cstdint>
#include <map>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoRect.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Render/OrvoRenderWorkBuffer.h"

class OrvoShader;
class OrvoPass;
class OrvoTechnique;
class OrvoRenderQueue;
class OrvoRenderLayer;

// One drawing request. Plain data taken from the packet buffer with everything it points to.
struct OrvoRenderUnit {
    const OrvoMat4A16* pProjectionMatrix = nullptr;
    const OrvoMat4A16* pViewMatrix = nullptr;
    const OrvoMat4A16* pWorldMatrix = nullptr;
    const OrvoMat4A16* pBoneMatrices = nullptr;  // skinned units: the bone palette
    int nBoneCount = 0;
    // Object-space bounds; the shared OrvoAABB::ZERO (by address) for a unit without any.
    const OrvoAABB* pBoundingBox = nullptr;
    const OrvoRect<unsigned int>* pScissorRect = nullptr;
    // What a drawable submits: its shader (null: the default shader).
    OrvoShader* pShader = nullptr;
    // What every queued copy carries: the one pass it draws.
    OrvoPass* pPass = nullptr;
    const OrvoColor* pColor = nullptr;  // tint; null is white
    const OrvoRenderPrimitive* pPrimitive = nullptr;
};

// A growable array in the packet buffer: growing takes a new block, half as large again (at
// least what is needed), and leaves the old one behind. Appending fails (false) when the
// buffer refuses the block.
template <class T>
struct OrvoPacketArray {
    T* pData = nullptr;
    unsigned int nCount = 0;
    unsigned int nCapacity = 0;

    bool Reserve(unsigned int needed) {
        if (needed <= nCapacity) return true;
        unsigned int capacity = nCapacity + nCapacity / 2;
        if (capacity < needed) capacity = needed;
        if (capacity < 4) capacity = 4;
        if (capacity > 0x7FFFFFFFu / sizeof(T)) return false;
        T* block = static_cast<T*>(OrvoRenderPacket_Get16(static_cast<unsigned int>(capacity * sizeof(T))));
        if (block == nullptr) return false;
        for (unsigned int i = 0; i < nCount; ++i) block[i] = pData[i];
        pData = block;
        nCapacity = capacity;
        return true;
    }
    bool Append(const T& item) {
        if (nCount == nCapacity && !Reserve(nCount + 1)) return false;
        pData[nCount++] = item;
        return true;
    }
    bool Insert(unsigned int at, const T& item) {
        if (at > nCount) at = nCount;
        if (nCount == nCapacity && !Reserve(nCount + 1)) return false;
        for (unsigned int i = nCount; i > at; --i) pData[i] = pData[i - 1];
        pData[at] = item;
        ++nCount;
        return true;
    }
    void Clear() {
        pData = nullptr;
        nCount = nCapacity = 0;
    }
    T& operator[](unsigned int i) { return pData[i]; }
    const T& operator[](unsigned int i) const { return pData[i]; }
};

typedef OrvoPacketArray<OrvoRenderUnit*> OrvoRenderUnitList;

// Opaque units by pass, kept in drawing order: ascending pass hash, equal hashes by address.
class ORVO_EXPORT OrvoRenderPassMap {
public:
    struct Entry {
        OrvoPass* pPass;
        OrvoRenderUnitList units;
    };

    // The pass's list, made empty when missing; null when the packet buffer is full.
    OrvoRenderUnitList* Find(OrvoPass* pass, bool create);
    unsigned int GetNumPasses() const { return m_Entries.nCount; }
    const Entry& GetEntry(unsigned int i) const { return m_Entries[i]; }
    bool IsEmpty() const { return m_Entries.nCount == 0; }
    void Clear() { m_Entries.Clear(); }

private:
    OrvoPacketArray<Entry> m_Entries;
};

// The units of one layer and group key in one frame.
class ORVO_EXPORT OrvoRenderGroup {
public:
    struct TransparentEntry {
        OrvoPass* pPass;
        OrvoRenderUnit* pUnit;
    };

    OrvoRenderGroup(OrvoRenderLayer* layer, bool separation) : m_pLayer(layer), m_bSeparation(separation) {}

    // Orders the transparent entries far to near with a stable merge sort; entries of which
    // neither comes first keep their submission order.
    void SortUnits();
    // Whether a comes before b in the transparent order.
    static bool ComesFirst(const TransparentEntry& a, const TransparentEntry& b);

    const OrvoPacketArray<TransparentEntry>& GetTransparentEntries() const { return m_Transparent; }
    const OrvoRenderPassMap& GetShadowedUnits() const { return m_Shadowed; }
    const OrvoRenderPassMap& GetShadowVolumeUnits() const { return m_ShadowVolumes; }
    const OrvoRenderPassMap& GetUnshadowedUnits() const { return m_Unshadowed; }
    OrvoRenderLayer* GetLayer() const { return m_pLayer; }
    bool IsSeparation() const { return m_bSeparation; }

private:
    friend class OrvoRenderQueue;

    OrvoPacketArray<TransparentEntry> m_Transparent;
    OrvoRenderPassMap m_Shadowed;
    OrvoRenderPassMap m_ShadowVolumes;
    OrvoRenderPassMap m_Unshadowed;
    OrvoRenderLayer* m_pLayer;
    bool m_bSeparation;
};

// The groups of one layer key. Layers outlive frames; their groups do not.
class ORVO_EXPORT OrvoRenderLayer {
public:
    ORVO_HEAP_OPERATORS

    struct GroupEntry {
        uint32_t nKey;
        OrvoRenderGroup* pGroup;
    };

    OrvoRenderLayer(OrvoRenderQueue* queue, int key, bool separation);

    // The group under the key, taken from the packet buffer when missing; null when full.
    OrvoRenderGroup* GetGroup(uint32_t key);
    // Ascending by key.
    const OrvoPacketArray<GroupEntry>& GetGroups() const { return m_Groups; }
    bool IsStencilShadow() const { return m_bStencilShadow; }
    bool IsSeparation() const { return m_bSeparation; }
    OrvoRenderQueue* GetQueue() const { return m_pQueue; }
    // Forgets the groups (their memory goes with the packet buffer's rewind).
    void Clear() { m_Groups.Clear(); }

private:
    OrvoRenderQueue* m_pQueue;
    OrvoPacketArray<GroupEntry> m_Groups;
    bool m_bStencilShadow;
    bool m_bSeparation;
};

class ORVO_EXPORT OrvoRenderQueue {
public:
    ORVO_HEAP_OPERATORS

    typedef std::map<int, OrvoRenderLayer*, std::less<int>,
                     OrvoAllocator<std::pair<const int, OrvoRenderLayer*>>>
        LayerMap;

    // Starts with the layer 500.
    OrvoRenderQueue();
    ~OrvoRenderQueue();
    OrvoRenderQueue(const OrvoRenderQueue&) = delete;
    OrvoRenderQueue& operator=(const OrvoRenderQueue&) = delete;

    // Queues one copy of the unit per pass of its shader's best technique under the layer and
    // group keys (the render layer and render priority in force). False when nothing was
    // queued: no usable technique, or no room in the packet buffer.
    bool AddRenderUnit(const OrvoRenderUnit& unit, int layer, uint32_t group);
    // Empties every layer and the triangle count; the layers stay.
    void Clear();

    const LayerMap& GetLayers() const { return m_mapLayers; }
    unsigned int GetNumTriangles() const { return m_nNumTriangles; }
    int GetDefaultLayer() const { return m_nDefaultLayer; }
    uint32_t GetDefaultGroup() const { return m_nDefaultGroup; }
    bool IsSeparation() const { return m_bSeparation; }

    // Triangles a primitive adds to the count.
    static unsigned int CountTriangles(const OrvoRenderPrimitive* primitive);

private:
    OrvoRenderLayer* findLayer(int key);
    OrvoTechnique* techniqueOf(OrvoShader* shader) const;
    bool isShadowVolumeShader(const OrvoShader* shader);
    void lookUpShadowVolumeShaders();

    LayerMap m_mapLayers;
    // The layer and group the last unit went to: drawables of one layer and priority follow
    // one another.
    int m_nLastLayerKey = 0;
    OrvoRenderLayer* m_pLastLayer = nullptr;
    uint32_t m_nLastGroupKey = 0;
    OrvoRenderGroup* m_pLastGroup = nullptr;
    int m_nDefaultLayer;
    uint32_t m_nDefaultGroup;
    unsigned int m_nNumTriangles;
    bool m_bSeparation;
    // The two shadow-volume shaders, looked up once a frame by name and told apart by handle.
    bool m_bShadowShadersLookedUp;
    unsigned int m_nShadowZPassHandle;
    unsigned int m_nShadowZFailHandle;
};
