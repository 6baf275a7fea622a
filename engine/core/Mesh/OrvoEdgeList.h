#pragma once

// The connectivity of a mesh: its triangles with their face normals, the positions shared
// between triangles (common vertices), and for every edge the one or two triangles that meet
// there. Entities find silhouette edges in it for stencil shadow volumes and fin outlines. A
// builder that lives only for one build makes it from vertex sets (position buffers of packed
// three floats) and index sets (index buffer, primitive type, vertex set); positions are shared
// when bit-for-bit equal in value and edges pair across all index sets.
//
// Index sets that cannot be read are refused with a report and give no triangles: a strip or
// fan of fewer than three indices, and any index past the end of its vertex set.

#include <map>

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"
#include "Render/OrvoRenderPrimitive.h"

class ORVO_EXPORT OrvoEdgeData {
public:
    ORVO_HEAP_OPERATORS

    static const unsigned int kOpen = 0xFFFFFFFFu;

    struct Triangle {
        unsigned int vertIndex[3];
        unsigned int sharedVertIndex[3];
        float normal[3];  // (p1 - p0) x (p2 - p0), not normalised
    };
    struct Edge {
        unsigned int triIndex[2];  // the second is kOpen while the edge is open
        unsigned int vertIndex[2];
        unsigned int sharedVertIndex[2];
        bool open;
    };
    struct CommonVertex {
        float position[3];
        unsigned int index;
        int vertexSet;
        int indexSet;
        int originalIndex;  // the vertex index it was first seen under
    };

    OrvoEdgeData() : triangles(16), edges(16), commonVertices(16) {}

    OrvoArray<Triangle> triangles;
    OrvoArray<Edge> edges;
    OrvoArray<CommonVertex> commonVertices;
};

class ORVO_EXPORT OrvoEdgeListBuilder {
public:
    ORVO_HEAP_OPERATORS

    OrvoEdgeListBuilder();
    ~OrvoEdgeListBuilder();
    OrvoEdgeListBuilder(const OrvoEdgeListBuilder&) = delete;
    OrvoEdgeListBuilder& operator=(const OrvoEdgeListBuilder&) = delete;

    void AddVertexData(OrvoVertexBuffer* positions);
    void AddIndexData(OrvoIndexBuffer* indices, ORVOPRIMITIVETYPE type, int vertexSet);
    // The new edge data, owned by the caller.
    OrvoEdgeData* Build();

private:
    struct IndexSet {
        OrvoIndexBuffer* indexBuffer;
        ORVOPRIMITIVETYPE type;
        int vertexSet;
        int indexSet;
    };
    struct Position {
        float v[3];
    };
    // By x, then y, then z, as plain floats.
    struct PositionLess {
        bool operator()(const Position& a, const Position& b) const;
    };

    void buildSet(const IndexSet& set);
    bool checkSet(const IndexSet& set, const unsigned char* indices, unsigned int count) const;
    unsigned int findCommonVertex(const float* position, int vertexSet, int indexSet, unsigned int vertex);
    void connectEdge(unsigned int triangle, unsigned int a, unsigned int b, unsigned int ca, unsigned int cb);

    OrvoArray<OrvoVertexBuffer*> m_listVertexSets;
    OrvoArray<IndexSet> m_listIndexSets;
    OrvoEdgeData* m_pEdgeData;
    OrvoStdMap<Position, unsigned int, PositionLess> m_mapCommonVertices;
    OrvoStdMap<std::pair<unsigned int, unsigned int>, unsigned int> m_mapEdges;
};
