#pragma once

// Run-time maps: the scene nodes a map file becomes. A rendering map draws one AABB tree with
// frustum culling, a visible-node list per leaf and portals; a collision map holds one tree per
// collision layer and answers the engine's collision queries for the layers selected in its
// collide-layer mask (bit i mod 32 for tree i).
//
// Trees are held by tree records. Maps made as copies of a map (through the class records)
// share its trees: each record carries an owner count shared by every record of one tree, and
// the last record to let go deletes the tree. A tree root hangs below the newest map that took
// it (a root has one parent); the others draw and query it through their records.

#include <cstdint>
#include <deque>
#include <vector>

#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoLight.h"
#include "Physics/OrvoPhyTriListMesh.h"

namespace KVRN_ORVO_MAP_RUNTIME {

// The failure result of the map operations and of the map reader and writer.
const long MAP_FAILED = static_cast<long>(static_cast<int32_t>(0x80000000u));

// Map kinds as files store them.
enum { MAP_KIND_NONE = 0, MAP_KIND_COLLISION = 1, MAP_KIND_RENDERING = 2 };

// The collision map's material names: each name once, in order of addition. Triangles built
// from a map point at these texts, so names never move once added and the list is shared by a
// map, its copies and their trees.
class CMapMaterialNames {
public:
    ORVO_HEAP_OPERATORS
    // The stored text equal to the name (case-sensitive), or null.
    const char* Find(const OrvoString& name) const;
    // Adds a name not yet listed; answers its stored text.
    const char* Add(const OrvoString& name);
    int Num() const { return static_cast<int>(m_Names.size()); }
    const OrvoString& Get(int i) const { return m_Names[size_t(i)]; }
    void Clear() { m_Names.clear(); }

private:
    std::deque<OrvoString> m_Names;
};
typedef OrvoSharedPtr<CMapMaterialNames> CMapMaterialNamesPtr;

// An entity every tree node carries for debug drawing; nothing draws it.
class COrvoEntityTemp : public OrvoEntity {
    ORVO_DECLARE_DYNAMIC(COrvoEntityTemp)
public:
    COrvoEntityTemp();
    void Reset();
    OrvoColor m_DebugColor;  // 1, 1, 0, 1 by default
};

class CABTNode;

// One portal of a leaf: a quad and the nodes seen through it.
struct CABTPortal {
    float quad[4][4];  // four points x, y, z, w (w unused)
    uint8_t carried[64];
    std::vector<CABTNode*> nodes;
};

// The bounds block of a node as files carry it: the box and the bytes around it.
struct CABTBounds {
    float min[3];
    uint32_t pad0;
    float max[3];
    uint32_t pad1;
    uint8_t carried[16];
};

// One node of an AABB tree: a leaf with meshes, or an inner node with two children that are
// also its first two hierarchy children.
class CABTNode : public OrvoEntity {
public:
    CABTNode();
    // Deletes the subtree below it (the hierarchy does).
    ~CABTNode() override;
    CABTNode(const CABTNode&) = delete;
    CABTNode& operator=(const CABTNode&) = delete;

    // A leaf draws its meshes in order; an inner node draws its left, then its right child.
    void Render() override;
    void Release() { Clear(); }
    // Back to a new node: a leaf without parent or children; every child is cleared and
    // deleted; lists, meshes and the collision mesh are released; the box is emptied.
    void Clear();

    bool IsLeaf() const { return m_bLeaf != 0; }
    void SetChildren(CABTNode* left, CABTNode* right);

    uint8_t m_bLeaf;
    CABTNode* m_pParentNode;
    CABTNode* m_pLeft;
    CABTNode* m_pRight;
    std::vector<OrvoMeshPtr> m_Meshes;
    std::vector<uint32_t> m_ObjectList;
    uint32_t m_Attributes[4];
    CABTBounds m_Bounds;
    uint8_t m_Vectors[32];
    std::vector<CABTNode*> m_VisibleNodes;
    std::vector<CABTPortal> m_Portals;
    OrvoAABB m_CollisionBox;  // empty until the collision build
    OrvoSharedPtr<OrvoPhyTriMesh> m_pCollisionMesh;
    COrvoEntityTemp m_DebugEntity;

private:
    void clearOwn();
};

// One tree of a map: its name, root, parameter block and the owner count that the records of
// the maps sharing it hold.
class CMapTree {
public:
    ORVO_HEAP_OPERATORS
    CMapTree();
    // Shares the other record's tree: one more owner when it has an owner count.
    CMapTree(const CMapTree& other);
    CMapTree& operator=(const CMapTree& other) = delete;
    ~CMapTree();

    // The name zeroed, no root, the block zeroed, no owner count, no name list.
    void Init();
    // Lets go of the tree: the last owner (or a record that was never owned) clears and
    // deletes the root. `holder` is the map the record belongs to: a root that hangs below
    // it while other owners remain is taken off it, so the map's destruction leaves it alone.
    void Release(OrvoHierarchy* holder = nullptr);
    // An owner count of one for a record taken by a map that had none.
    bool TakeOwnership();
    bool IsOwned() const { return m_pOwnerCount != nullptr; }
    unsigned int GetOwnerCount() const { return m_pOwnerCount ? *m_pOwnerCount : 0; }

    // At most 31 characters are kept.
    void SetName(const char* name);
    const char* GetName() const { return m_Name; }

    char m_Name[32];
    CABTNode* m_pRoot;
    uint8_t m_Param[64];
    unsigned int* m_pOwnerCount;
    CMapMaterialNamesPtr m_pMaterialNames;

    // The parameter block's collision build flag and keep-render-data byte.
    bool BuildsCollision() const;
    bool KeepsRenderData() const { return m_Param[52] != 0; }
};

// The base of both maps.
class CMap : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(CMap)
public:
    CMap();
    CMap(const CMap& other);
    CMap& operator=(const CMap&) = delete;
    ~CMap() override;

    void SetMapName(const OrvoString& name) { m_strMapName = name; }
    const OrvoString& GetMapName() const { return m_strMapName; }

    virtual long Release();
    virtual long Clear();
    virtual int GetKind() const { return MAP_KIND_NONE; }
    virtual long AttachTrees() { return 0; }
    virtual long SetTreeMatrix(const OrvoMat4& matrix);
    virtual long AddTree(const CMapTree& tree) = 0;
    virtual int GetTreeCount() const = 0;
    virtual CMapTree* GetTree(int index) = 0;

protected:
    bool isVisible() const override { return true; }
    // Puts the root below this map unless it already hangs below another one.
    void attachRoot(CABTNode* root);

    OrvoString m_strMapName;
};

// The six clipping planes (a, b, c, d) of a combined world-view-projection matrix (row
// vectors), each divided by the length of (a, b, c) unless that is 0.
class CMapFrustum {
public:
    explicit CMapFrustum(const OrvoMat4& combined);
    // Outside when, for some plane, every corner gives a x + b y + c z + d <= 0.
    bool BoxOutside(const CABTBounds& box) const;
    bool QuadOutside(const CABTPortal& portal) const;
    const float* Plane(int i) const { return m_Planes[i]; }

private:
    bool outside(const float (*points)[3], int count) const;
    float m_Planes[6][4];
};

// A map for drawing (kind 2): one tree and a light list.
class CMapForRendering : public CMap {
    ORVO_DECLARE_DYNCREATE(CMapForRendering)
public:
    CMapForRendering();
    // Same name, the other map's tree shared, and copies of its lights (each map deletes
    // only the lights it holds).
    CMapForRendering(const CMapForRendering& other);
    ~CMapForRendering() override;

    // The culled traversal of the tree under the current view.
    void Render() override;
    // The same for a frustum and a camera position given: the camera's leaf, its visible
    // nodes and the nodes of its portals in the frustum; the whole tree when the camera is in
    // no leaf or its leaf sees nothing listed.
    void RenderTree(const CMapFrustum& frustum, const OrvoVec3& eye);

    long Release() override;
    long Clear() override;
    int GetKind() const override { return MAP_KIND_RENDERING; }
    long AttachTrees() override;
    long SetTreeMatrix(const OrvoMat4& matrix) override;
    // Refused (MAP_FAILED) once the map holds a tree.
    long AddTree(const CMapTree& tree) override;
    int GetTreeCount() const override { return 1; }
    CMapTree* GetTree(int) override { return &m_Tree; }

    // The map owns and deletes them.
    void AddLight(OrvoLight* light) { m_Lights.push_back(light); }
    int GetLightCount() const { return static_cast<int>(m_Lights.size()); }
    OrvoLight* GetLight(int i) const { return m_Lights[size_t(i)]; }

    // The leaf whose box holds the point, searched from the node; null when none.
    static CABTNode* FindLeaf(CABTNode* node, const OrvoVec3& point);

private:
    void deleteLights();

    CMapTree m_Tree;
    std::vector<OrvoLight*> m_Lights;
};

// A map for collision (kind 1): one tree per layer and the material names.
class CMapForCD : public CMap, public OrvoPhyMap {
    ORVO_DECLARE_DYNCREATE(CMapForCD)
public:
    ORVO_HEAP_OPERATORS
    CMapForCD();
    // Same name and material names, the other map's trees shared.
    CMapForCD(const CMapForCD& other);
    ~CMapForCD() override;

    // Draws the roots of the selected layers, unculled.
    void Render() override;

    long Release() override;
    long Clear() override;
    int GetKind() const override { return MAP_KIND_COLLISION; }
    long AttachTrees() override;
    long SetTreeMatrix(const OrvoMat4& matrix) override;
    long AddTree(const CMapTree& tree) override;
    int GetTreeCount() const override { return static_cast<int>(m_Trees.size()); }
    CMapTree* GetTree(int index) override;

    void AddMaterialName(const OrvoString& name);
    const CMapMaterialNamesPtr& GetMaterialNames() const { return m_pMaterialNames; }

    // The collision geometry.
    void UpdateAABB() override;
    bool TestCollide(const OrvoPhyBaseGeom* other) override;
    bool CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) override;
    int CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) override;
    OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom* probe) override;
    OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom* probe) override;

    // Whether tree i takes part under the collide-layer mask.
    bool IsLayerActive(int i) const { return (m_uCollideLayer >> (unsigned(i) % 32u)) & 1u; }

private:
    void deleteTrees();

    std::vector<CMapTree*> m_Trees;
    CMapMaterialNamesPtr m_pMaterialNames;
};

// The run-time class records of the map classes, linked into the engine's class list while
// the plug-in is loaded: "CMap", "CMapForRendering", "CMapForCD" and "COrvoEntityTemp".
void RegisterMapClasses();
void UnregisterMapClasses();

}  // namespace KVRN_ORVO_MAP_RUNTIME
