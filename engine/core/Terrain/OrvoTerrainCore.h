#pragma once

// The heart of a terrain: a fixed square world of 4096 x 4096 chunks in 256 x 256 regions of
// 16 x 16 chunks, the regions paged in by name as they are needed (and kept until the core
// goes), the levels of detail shared by every chunk, the frame lists and dynamic meshes that
// draw what is in view in one batch per shader, the queries on the surface (heights, normals,
// control points, picking), editing, and the registry of the objects and covers lying on it.
//
// Coordinates: world (the scene's, y up); map = world / unit + origin for x and z, in chunk
// units; chunk (u, v) = integer part of the map coordinates, 0 to 4095; region = chunk / 16;
// control point = map x 3, 0 to 12288. Heights are kept in map units and multiplied by the unit
// where a world height is returned. Position queries outside the world are clamped or answered
// with nothing; no operation reports an error.
//
// A core lives as long as a reference (an OrvoTerrain node, or Ref) holds it. Regions stay in the
// region manager after the core: its objects and covers leave them with it.

#include <cstdint>
#include <map>
#include <set>

#include "Common/OrvoExport.h"
#include "Common/OrvoString.h"
#include "Math/OrvoFrustum.h"
#include "Math/OrvoVector.h"
#include "Object/OrvoNode.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoTexture.h"
#include "Terrain/OrvoTerrainChunk.h"
#include "Terrain/OrvoTerrainCover.h"
#include "Terrain/OrvoTerrainLodLevel.h"
#include "Terrain/OrvoTerrainRegion.h"
#include "Terrain/OrvoTerrainTile.h"

class OrvoTerrainDynamicMesh;
class OrvoTerrainObject;
class OrvoTerrainPath;
class OrvoTerrainVegetation;
class OrvoTerrainCarpet;

typedef OrvoTerrainArray<OrvoTerrainRegionPtr> OrvoTerrainRegionList;

class ORVO_EXPORT OrvoTerrainCore : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(OrvoTerrainCore)

public:
    enum {
        CHUNKS = 4096,          // chunks per world side
        REGIONS = 256,          // regions per world side
        REGION_CHUNKS = 16,     // chunks per region side
        CONTROL_POINTS = 12288  // last control point index per world side
    };
    // Render-mask bits and render flags.
    enum RENDERFLAG {
        RENDER_TERRAIN = 0x01,
        RENDER_VEGETATION = 0x04,
        RENDER_LEVELS = 0x08,
        RENDER_HULL = 0x20,
    };

    explicit OrvoTerrainCore(const OrvoString& group);
    ~OrvoTerrainCore() override;
    OrvoTerrainCore(const OrvoTerrainCore&) = delete;
    OrvoTerrainCore& operator=(const OrvoTerrainCore&) = delete;

    // Loads the texture when it is not loaded, stores unit and texture, Initialize(maxLevel),
    // then centres the visible window on world (0, 0).
    void Create(unsigned int maxLevel, float unit, const OrvoTexturePtr& texture);
    // The level records and their data for maxLevel, the visible window round world (2048,
    // 2048); regions already loaded are rebuilt for the new vertex count.
    void Initialize(unsigned int maxLevel);

    void Ref() { ++m_nRefCount; }
    // Destroys the core when the count drops to zero or below.
    void Unref();
    int GetRefCount() const { return m_nRefCount; }

    float GetUnit() const { return m_fUnit; }
    void SetUnit(float unit) { m_fUnit = unit; }
    const OrvoVec3& GetOrigin() const { return m_vOrigin; }
    void SetOrigin(const OrvoVec3& origin) { m_vOrigin = origin; }
    unsigned int GetDetailLevel() const { return m_nMaxLevel; }
    unsigned int GetDetail() const { return m_nDetail; }
    unsigned int GetNumberOfVerticesPerRegion() const { return m_nVerticesPerRegion; }
    unsigned int GetVisibleChunkU1() const { return m_nVisibleU1; }
    unsigned int GetVisibleChunkU2() const { return m_nVisibleU2; }
    unsigned int GetVisibleChunkV1() const { return m_nVisibleV1; }
    unsigned int GetVisibleChunkV2() const { return m_nVisibleV2; }
    unsigned int GetNumVisibleChunksU() const { return m_nVisibleU2 - m_nVisibleU1 + 1; }
    unsigned int GetNumVisibleChunksV() const { return m_nVisibleV2 - m_nVisibleV1 + 1; }
    float GetObjectRange() const { return m_fObjectRange; }
    float GetObjectAnimationRange() const { return m_fObjectAnimationRange; }
    const OrvoVec3& GetCameraPosition() const { return m_vCameraPosition; }
    unsigned int GetRenderRange() const { return m_nRenderRange; }
    void SetRenderRange(unsigned int range) {
        m_nRenderRange = range;
        m_bDirty = true;
    }
    float GetLodBase() const { return m_fLodBase; }
    // Stores the base and recomputes every level's threshold.
    void SetLodBase(float base);
    // A new detail level: new level records and data; loaded regions are rebuilt.
    void SetDetailLevel(int maxLevel);
    unsigned int GetRenderMask(unsigned int mask) const { return mask & m_nRenderMask; }
    void SetDirty() { m_bDirty = true; }
    bool IsDirty() const { return m_bDirty; }
    const OrvoTerrainRegionList& GetRegionList() const { return m_listRegions; }
    unsigned int GenerateObjectID() { return m_nNextObjectID++; }
    unsigned int GetOperationID() const { return m_nOperationID; }
    // The next pass: the operation id advances (1 after 0xFFFFFFFF, never 0).
    unsigned int NextOperationID();
    float GetWorldSize() const { return m_fUnit * static_cast<float>(CHUNKS); }
    float GetRegionSize() const { return m_fUnit * static_cast<float>(REGION_CHUNKS); }
    const OrvoTexturePtr& GetDefaultTexture() const { return m_pDefaultTexture; }
    const OrvoString& GetGroupName() const { return m_strGroup; }
    unsigned int GetNumLodLevels() const { return static_cast<unsigned int>(m_listLevels.size()); }
    const OrvoTerrainLodLevel* GetLodLevel(unsigned int level) const {
        return level < m_listLevels.size() ? m_listLevels[level] : nullptr;
    }
    // The alpha coordinates of the chunk at (cu, cv) of its region, (detail + 1)^2 of them.
    const OrvoVec2* GetAlphaUV(unsigned int cu, unsigned int cv) const;
    // The C library's rand sequence, one per core (vegetation phases).
    int NextRandom();

    // Mapping; every result is clamped to the grid.
    void MapToChunkUV(unsigned int& u, unsigned int& v, float x, float z) const;
    void MapToRegionUV(unsigned int& u, unsigned int& v, float x, float z) const;
    void MapToCPUV(unsigned int& u, unsigned int& v, float x, float z) const;
    // Vertex of the region vertex array at a map position inside one region.
    void MapToVertexUV(unsigned int& u, unsigned int& v, float x, float z) const;
    void MapToWorld(OrvoVec3& point) const;
    void MapToWorld(OrvoVec2& point) const;

    void SetVisibleChunks(unsigned int umin, unsigned int vmin, unsigned int umax, unsigned int vmax);
    // The 96 x 96 chunk window centred on a world position.
    void SetVisibleChunks(float x, float z);

    void LoadRegion(int index);
    // The region at (u, v), loaded when absent; null outside the grid or when it cannot be had.
    OrvoTerrainRegion* GetRegion(int u, int v);
    // The region at (u, v) without loading; null outside the grid or when absent.
    OrvoTerrainRegion* FindRegion(int u, int v) const;

    // Pages in the regions of the visible window and advances the liquids in view.
    int Update(float seconds, bool originOnly, bool descend) override;
    // Rebuilds the frame lists when the view or the configuration changed, then draws terrain,
    // covers, the control-point hull, vegetation and liquids.
    void Render() override;

    // The core's group of vegetation drawn with a shader.
    OrvoTerrainRenderGroup* CreateRenderGroup(const OrvoShaderPtr& shader);
    // The core's group of covers drawn with a shader.
    OrvoTerrainRenderGroup* CreateCoverRenderGroup(const OrvoShaderPtr& shader);
    // Bit 0x20 counts the requests to show the control-point hull.
    void EnableRender(unsigned int flags);
    void DisableRender(unsigned int flags);
    int GetHullCounter() const { return m_nHullCounter; }

    // Heights and normals (world positions; heights in world units unless said otherwise).
    void ComputeHeight(float& height, float x, float z);
    float ComputeHeight(float x, float z);
    // Map coordinates in, map units out.
    float ComputeHeightTS(float mapX, float mapZ);
    void ComputeNormal(OrvoVec3& normal, float x, float z);

    // Control points (map units); 0 for one whose region cannot be had.
    float GetCP(unsigned int u, unsigned int v);
    // Sets a control point in every region that keeps it; changes no geometry (Subdivision does).
    void SetCP(unsigned int u, unsigned int v, float height);
    OrvoVec3 ComputeCPVertex(unsigned int u, unsigned int v);
    // Bilinear in the control-point heights; x and z are world lengths from the grid's corner.
    float ComputeCPHeight(float x, float z);
    // The control points of the visible window inside five planes, as u, v pairs; the caller
    // frees the list with FreeVertexIndexList.
    OrvoTerrainIndexList* PickVertices(const OrvoVec4 planes[5]);
    static void FreeVertexIndexList(OrvoTerrainIndexList* list);

    // Where the segment start .. start + vector first meets the surface (from above, inside the
    // visible window); t is the parameter on the segment.
    bool Pick(const OrvoVec3& start, const OrvoVec3& vector, float& t);
    bool Pick(const OrvoVec3& start, const OrvoVec3& vector, OrvoVec3& hit);
    // The segment against a chunk's finest triangles; t is lowered to the nearest hit below it.
    bool PickTerrain(OrvoTerrainChunk& chunk, const OrvoVec3& start, const OrvoVec3& vector, float& t);

    // Chunk (u, v) of the world, its region loaded when absent; null outside the grid.
    OrvoTerrainChunk* GetChunk(unsigned int u, unsigned int v);
    float GetChunkMin(unsigned int u, unsigned int v);
    // Re-evaluates the chunks of a chunk rectangle after control points changed.
    void Subdivision(unsigned int uFrom, unsigned int uTo, unsigned int vFrom, unsigned int vTo);
    // Paints a material over alpha texels of the world (224 per region, texel 0 at its centre).
    void SpreadTile(const OrvoTerrainMaterialDescription& material, int x0, int z0, int x1, int z1,
                    const unsigned char* data);
    // A liquid at a world height on chunk (u, v); an empty shader clears it.
    void SetChunkLiquid(unsigned int u, unsigned int v, const OrvoShaderPtr& shader, float level);

    // Objects: registered with the chunks of their footprint; kept in the object map (one
    // reference) when their id is not 0.
    void AddObject(OrvoTerrainObject* object);
    void RemoveObject(OrvoTerrainObject* object);
    // New sets of the objects registered in a world rectangle, within a world circle, or hit
    // at a world point; the caller frees them with FreeObjectList.
    OrvoTerrainObjectSet* GetObjectList(float xFrom, float xTo, float zFrom, float zTo);
    OrvoTerrainObjectSet* GetObjectList(float x, float z, float radius);
    OrvoTerrainObjectSet* GetObjectList(float x, float z);
    static void FreeObjectList(OrvoTerrainObjectSet* set);
    const std::map<uint32_t, OrvoTerrainObject*>& GetObjectMap() const { return m_mapObjects; }

    // Creation at world positions.
    OrvoTerrainPath* CreatePath(float x, float z, const OrvoShaderPtr& shader);
    OrvoTerrainVegetation* AddVegetation(const OrvoVec2& position, float angle, float size,
                                         const OrvoShaderPtr& shader);
    OrvoTerrainCarpet* AddCarpet(const OrvoVec2 corners[4], const OrvoShaderPtr& shader);

    // Covers: an outline in map coordinates, one cover per chunk it touches.
    OrvoTerrainCoverSet* CreateCoverSet(OrvoTerrainObject* owner, const OrvoTerrainClipBounds& outline,
                                        OrvoTerrainRenderGroup* group,
                                        OrvoTerrainCoverUVGenerator* generator);
    void DeleteCoverSet(OrvoTerrainCoverSet* set);
    // Rebuilds a cover's clipped lists from the chunk's current vertices.
    void UpdateChunkCoverVertices(OrvoTerrainCover* cover);

    // The frame lists of the last rebuild, for tools and tests.
    const OrvoTerrainRenderGroup* GetTileSetList() const { return m_pTileSetList; }
    const OrvoTerrainRenderGroup* GetVegetationList() const { return m_pVegetationList; }
    const OrvoTerrainRenderGroup* GetCoverList() const { return m_pCoverList; }
    const OrvoTerrainLiquid* GetLiquidList() const { return m_pLiquidList; }
    void GetCulledRect(unsigned int rect[4]) const;
    const OrvoTerrainDynamicMesh* GetTerrainMesh() const { return m_pTerrainMesh; }

private:
    friend class OrvoTerrainRegion;

    struct Rect {
        unsigned int u1, u2, v1, v2;
    };
    // A region and the local chunk range of a chunk rectangle inside it.
    struct RegionSpan {
        OrvoTerrainRegion* region;
        unsigned int c1, c2, r1, r2;
    };
    typedef OrvoTerrainArray<RegionSpan> RegionSpans;
    // The regions of a chunk rectangle, rows then columns, loaded when absent; absent ones are
    // left out.
    void regionsOf(const Rect& rect, RegionSpans& spans);
    void makeLevels();
    void initializeData();
    void rebindRegions();
    float threshold(unsigned int level) const;
    OrvoTerrainRenderGroup* renderGroup(std::map<OrvoShader*, OrvoTerrainRenderGroup*>& map,
                                        const OrvoShaderPtr& shader);

    bool updateFrustum();
    bool checkAABB(const OrvoAABB& box) const;
    void buildRenderQueue();
    void chooseLevel(OrvoTerrainChunk& chunk) const;
    void queueChunk(OrvoTerrainChunk& chunk);
    void renderTerrain();
    void renderLiquid();
    void renderVegetation();
    void renderHull();
    void renderCover();

    bool pickTerrain(unsigned int u, unsigned int v, const OrvoVec3& start, const OrvoVec3& vector, float& t);
    static bool isRayIntersectAABB(const OrvoVec3& o, const OrvoVec3& d, const OrvoVec3& min,
                                   const OrvoVec3& max, float& t);
    static bool isRayIntersectTriangle(const OrvoVec3& o, const OrvoVec3& d, const OrvoVec3& w0,
                                       const OrvoVec3& w1, const OrvoVec3& w2, float& t);
    static bool hitAABB(int axis, const OrvoVec3& p, const OrvoVec3& min, const OrvoVec3& max);
    OrvoTerrainRegion* cpRegion(unsigned int u, unsigned int v, unsigned int& index);

    OrvoTerrainCover* createChunkCover(unsigned int u, unsigned int v, OrvoTerrainCoverSet* set);
    void updateChunkCoverUV(OrvoTerrainCover* cover);
    void buildCoverList(const OrvoTerrainChunk& chunk, const OrvoTerrainLodLevel& level,
                        const OrvoTerrainIndexList& indices, const OrvoTerrainClipBounds& outline,
                        OrvoTerrainCoverVertexList& out);
    // The objects' chunk rectangle walk shared by AddObject and RemoveObject.
    Rect footprint(const OrvoTerrainObject* object) const;

    OrvoTerrainArray<OrvoTerrainLodLevel*> m_listLevels;
    OrvoTerrainRegionList m_listRegions;
    OrvoVec3 m_vOrigin;
    float m_fUnit;
    unsigned int m_nMaxLevel;
    unsigned int m_nDetail;
    unsigned int m_nVerticesPerRegion;
    unsigned int m_nVisibleU1, m_nVisibleU2, m_nVisibleV1, m_nVisibleV2;
    unsigned int m_nOperationID;
    float m_fObjectRange;
    float m_fObjectAnimationRange;
    float m_fLodBase;
    OrvoFrustum m_LastFrustum;
    Rect m_Culled;
    unsigned int m_nRenderRange;
    OrvoVec3 m_vCameraPosition;
    OrvoTerrainRenderGroup* m_pTileSetList;
    OrvoTerrainRenderGroup* m_pVegetationList;
    OrvoTerrainRenderGroup* m_pCoverList;
    OrvoTerrainLiquid* m_pLiquidList;
    OrvoTerrainDynamicMesh* m_pTerrainMesh;
    OrvoTerrainDynamicMesh* m_pLiquidMesh;
    OrvoTerrainDynamicMesh* m_pHullMesh;
    OrvoTerrainDynamicMesh* m_pVegetationMesh;
    OrvoTerrainDynamicMesh* m_pCoverMesh;
    unsigned int m_nRenderMask;
    bool m_bDirty;
    OrvoTerrainArray<OrvoVec2> m_listAlphaUV;
    OrvoString m_strGroup;
    int m_nRefCount;
    OrvoTexturePtr m_pDefaultTexture;
    int m_nHullCounter;
    OrvoVec4 m_vClipPlanes[6];
    unsigned int m_nNextObjectID;
    std::map<uint32_t, OrvoTerrainObject*> m_mapObjects;
    std::map<OrvoShader*, OrvoTerrainRenderGroup*> m_mapRenderGroups;
    std::map<OrvoShader*, OrvoTerrainRenderGroup*> m_mapCoverGroups;
    // Every cover set made and not yet deleted: they go with the core.
    std::set<OrvoTerrainCoverSet*> m_setCoverSets;
    uint32_t m_nRandomSeed;
};
