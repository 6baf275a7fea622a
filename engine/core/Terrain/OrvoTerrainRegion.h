#pragma once

// One region of the terrain: 16 x 16 chunks, a resource of the region manager named after its
// terrain and grid position. It keeps its 49 x 49 height control points (map units), its 256
// chunk records, its vertex array (a tessellation of the chunks' bicubic Bezier patches at the
// core's detail), its texture layers (tile sets and alpha maps), its liquids and render groups,
// and the terrain objects that overlap it (one reference each).
//
// Region (u, v) covers map x from 16u to 16u + 16 and z from 16v to 16v + 16; chunk (c, r) is
// element c + 16 r and spans region-local x from c to c + 1, z from r to r + 1; its patch uses
// the control points of columns 3c to 3c + 3 and rows 3r to 3r + 3 (element column + 49 row).
//
// A region is read from and saved to its region file (see OrvoTerrainRegionFile.h); a region
// whose file could not be read is not saved over that file.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoSharedPtr.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoTexture.h"
#include "Terrain/OrvoTerrainChunk.h"
#include "Terrain/OrvoTerrainRegionFile.h"
#include "Terrain/OrvoTerrainTile.h"

class OrvoTerrainCore;

class ORVO_EXPORT OrvoTerrainRegion : public OrvoResource {
public:
    enum { CHUNKS = 16, CONTROL_POINTS = 49, CHUNK_WEIGHTS = 196 };

    OrvoTerrainRegion(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                      OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoTerrainRegion() override;

    // A new flat region with the default tile set, bound to the core at (u, v).
    void Create(OrvoTerrainCore* core, unsigned int u, unsigned int v, const OrvoTexturePtr& texture);
    // Binds the region to the core at (u, v): what its file did not give is made as Create
    // would, the chunks are linked to each other and to the neighbouring regions the core
    // holds, and vertices, heights, covers and bounds are rebuilt.
    void SetTerrain(OrvoTerrainCore* core, unsigned int u, unsigned int v);
    // Leaves the core: the objects and covers that the core placed go.
    void Unbind(OrvoTerrainCore* core);
    // The vertex array laid out anew (flat) and the chunks' horizontal bounds.
    void Reset();
    // Vertex heights and normals of the chunks c1..c2 x r1..r2 (inclusive) from their patches.
    void Subdivide(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2);
    // Covers, objects and vertical bounds of those chunks.
    void Update(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2);
    // Advances the liquids of those chunks.
    void Update(float time, unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2);

    // Patch height in map units at region-local chunk coordinates (0 to 16).
    void ComputeVertex(float& height, float x, float z) const;
    // The same at a map point inside the region.
    float ComputeVertex(float x, float z) const;
    // The surface's world point below a map point inside the region.
    void ComputeVertex(OrvoVec3& point, float x, float z) const;
    // Unit normal at region-local coordinates.
    void ComputeNormal(OrvoVec3& normal, float x, float z) const;
    void ComputeAABB(unsigned int c, unsigned int r);

    void SetNeighborRegionW(OrvoTerrainRegion* west);
    void SetNeighborRegionE(OrvoTerrainRegion* east);
    void SetNeighborRegionN(OrvoTerrainRegion* north);
    void SetNeighborRegionS(OrvoTerrainRegion* south);

    // The object enters the region (one reference) and the chunks of the range.
    void AddObject(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2,
                   OrvoTerrainObject* object);
    // The object leaves the chunks and the region, losing the region's reference.
    void RemoveObject(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2,
                      OrvoTerrainObject* object);
    // The object leaves the region's set only.
    void RemoveObject(OrvoTerrainObject* object);

    // A liquid of that shader at a world height on chunk (c, r); an empty shader clears it.
    void SetChunkLiquid(unsigned int c, unsigned int r, const OrvoShaderPtr& shader, float height);
    OrvoTerrainRenderGroup* CreateRenderGroup(const OrvoShaderPtr& shader);
    void GarbageCollect() {}
    void ResetOperationID() {}

    // Texture layers. Painting coordinates: 224 x 224 per region (14 per chunk); a brush is the
    // inclusive rectangle x1..x2, y1..y2 with (x2 - x1 + 1) weights per row.
    void SpreadTile(const OrvoTerrainMaterialDescription& material, int x1, int y1, int x2, int y2,
                    const unsigned char* weights);
    // Alpha map k (the weights of layer k + 1), made on first use.
    OrvoTexturePtr& GetAlphaTexture(unsigned int k);
    // The tile set owning that shader object, or null.
    OrvoTerrainTileSet* GetTileSet(const OrvoShaderPtr& shader) const;
    void InitDefaultTileSet(const OrvoTexturePtr& texture);
    void UpdateTileSetShader(OrvoTerrainTileSet* set);
    OrvoTerrainTileSet* CloneTileSet(const OrvoTerrainTileSet* set);
    // The tile set that is `set` with `tile` on top, found or made.
    OrvoTerrainTileSet* AppendTile(OrvoTerrainTileSet* set, const OrvoTerrainTile& tile);
    // The tile set holding exactly these tiles in any order; positions[j] = the requested tile
    // at the set's position j.
    OrvoTerrainTileSet* GetTileSet(const OrvoTerrainTileList& tiles,
                                   OrvoTerrainArray<unsigned int>& positions);
    void SpreadTile(unsigned int c, unsigned int r, const OrvoTerrainTile& tile, int x1, int y1, int x2,
                    int y2, const unsigned char* weights);
    void FillChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, int x1, int y1, int x2, int y2,
                        const unsigned char* weights);
    void MergeChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, int x1, int y1, int x2, int y2,
                         const unsigned char* weights);
    void GetChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, unsigned char* weights);
    void SetChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, const unsigned char* weights);
    // Copies the inner border texels of chunk (c, r)'s block onto its outer ring.
    static void ClampAlphaBorder(unsigned int c, unsigned int r, uint32_t* texels, unsigned int rowPitch);
    void OptimizeTileSet(unsigned int c, unsigned int r);
    static int OptimizeChunkAlpha(const unsigned char* weights);

    OrvoTerrainCore* GetTerrain() const { return m_pTerrain; }
    unsigned int GetColumn() const { return m_nColumn; }
    unsigned int GetRow() const { return m_nRow; }
    OrvoTerrainArray<float>& GetCPList() { return m_listControlPoints; }
    OrvoTerrainArray<OrvoTerrainChunk>& GetChunkList() { return m_listChunks; }
    OrvoTerrainArray<OrvoTexturePtr>& GetAlphaList() { return m_listAlphaMaps; }
    const OrvoTerrainArray<OrvoTerrainTileSet*>& GetTileSets() const { return m_listTileSets; }
    const OrvoTerrainArray<OrvoTerrainLiquid*>& GetLiquidList() const { return m_listLiquids; }
    const OrvoTerrainArray<OrvoTerrainVertex>& GetVertices() const { return m_listVertices; }
    const OrvoTerrainObjectSet& GetObjectList() const { return m_setObjects; }
    // Whether the region's file was there but could not be read.
    bool IsReadFailed() const { return m_bReadFailed; }

    // The region as a region file image, and back (the image must have passed the reader).
    void ToImage(OrvoTerrainRegionImage& image);
    void FromImage(const OrvoTerrainRegionImage& image);

protected:
    void loadEndImpl() override;
    void unloadImpl() override {}
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

private:
    OrvoTerrainChunk& chunk(unsigned int c, unsigned int r) { return m_listChunks[c + CHUNKS * r]; }
    float cp(unsigned int i, unsigned int j) const { return m_listControlPoints[i + CONTROL_POINTS * j]; }
    OrvoTerrainTileSet* newTileSet(const OrvoTerrainTileList& tiles);
    void complete(const OrvoTexturePtr& texture);
    void clearTileSets();

    OrvoTerrainCore* m_pTerrain;
    unsigned int m_nColumn;
    unsigned int m_nRow;
    OrvoTerrainArray<float> m_listControlPoints;
    OrvoTerrainArray<OrvoTerrainChunk> m_listChunks;
    OrvoTerrainArray<OrvoTexturePtr> m_listAlphaMaps;
    OrvoTerrainArray<OrvoTerrainTileSet*> m_listTileSets;
    OrvoTerrainArray<OrvoTerrainRenderGroup*> m_listRenderGroups;
    OrvoTerrainArray<OrvoTerrainLiquid*> m_listLiquids;
    OrvoTerrainArray<OrvoTerrainVertex> m_listVertices;
    OrvoTerrainObjectSet m_setObjects;
    // What the file held beyond what the region itself keeps, written back as it was read.
    OrvoTerrainRegionImage::Kept m_Kept;
    bool m_bReadFailed;
};

class ORVO_EXPORT OrvoTerrainRegionPtr : public OrvoResourceHandleT<OrvoTerrainRegion> {
public:
    using OrvoResourceHandleT<OrvoTerrainRegion>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoTerrainRegion>::operator=;
};
