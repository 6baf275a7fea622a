#pragma once

// Clips one terrain triangle against a cover outline in the horizontal plane (x and z) and
// triangulates the pieces that lie inside it. The crossings of the triangle's edges with the
// outline's edges are threaded into two rings, one around the triangle and one around the
// outline, in order along each edge; the pieces are traced by walking the outline inside the
// triangle and the triangle inside the outline. The clipper expects the outline to turn as
// the terrain's triangles do (a negative cross product at convex corners) and turns a copy of
// an outline given the other way round.
//
// Vertices the clipper makes take their height and normal from the triangle: a crossing from the
// triangle edge it lies on, an outline point inside the triangle from the triangle's plane.
// Outlines that meet the triangle's corners or run along its edges exactly are clipped as well as
// such coincidences allow; the terrain core moves its outlines off the terrain's grid lines.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Terrain/OrvoTerrainChunk.h"
#include "Terrain/OrvoTerrainCover.h"

typedef OrvoTerrainArray<OrvoTerrainVertex> OrvoTerrainVertexList;

class ORVO_EXPORT OrvoTerrainCoverClipper {
public:
    ORVO_HEAP_OPERATORS

    // Outline points hold world x and z.
    explicit OrvoTerrainCoverClipper(const OrvoTerrainClipBounds& outline);

    // True when an outline edge crosses a triangle edge, or the outline lies wholly inside the
    // triangle: the output then holds the parts of the triangle inside the outline, three
    // vertices per triangle. False, with an empty output, otherwise (a triangle wholly inside
    // the outline is the caller's to take whole).
    bool Clip(const OrvoTerrainVertex& v0, const OrvoTerrainVertex& v1, const OrvoTerrainVertex& v2);
    const OrvoTerrainVertexList& GetOutput() const { return m_listOutput; }

    // Appends the triangles of a simple polygon (turning as the terrain's triangles do).
    void Triangulate(const OrvoTerrainVertexList& polygon);

    // x and z: (b - a) x (c - a).
    static float Cross(float ax, float az, float bx, float bz, float cx, float cz) {
        return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
    }

private:
    enum NODEKIND { NODE_CORNER, NODE_POINT, NODE_ENTERING, NODE_LEAVING, NODE_VISITED };
    struct Node {
        NODEKIND eKind;
        OrvoTerrainVertex vertex;
        int nNextTriangle;  // -1 for outline points
        int nNextOutline;   // -1 for triangle corners
        float fT, fS;
        int nPointIndex;  // outline point number, or -1
    };
    struct Edge {
        int nStart;
        int nCrossings;
    };

    void insertCrossing(int triangleEdge, int outlineEdge, const Node& crossing);
    void markCrossings(bool firstInside);
    bool trace();
    // The triangle's plane at an outline point, with the triangle's interpolated normal.
    OrvoTerrainVertex pointVertex(int pointIndex) const;
    bool insideTriangle(float x, float z) const;
    bool onTriangleLine(const OrvoVec2& p) const;

    OrvoTerrainClipBounds m_Outline;
    Edge m_TriangleEdges[3];
    OrvoTerrainArray<Edge> m_OutlineEdges;
    OrvoTerrainArray<Node> m_Nodes;  // both rings: corners, outline points and crossings
    OrvoTerrainVertex m_Triangle[3];
    OrvoTerrainVertexList m_listOutput;
};
