/*
 * Turns indexed triangles into an edge list that tells which two triangles meet at an edge and
 * which edges stay open. Build runs buildSet over the index sets in the order they were added;
 * buildSet locks the buffers, has checkSet test the indices, then merges corners at equal
 * positions through findCommonVertex and pairs triangle sides through connectEdge. Both maps last
 * for the whole Build, so triangles of different index sets can share vertices and edges.
 * OrvoMesh::BuildEdgeData feeds a mesh's positions and submeshes through one builder and keeps the
 * result.
 */
#include "Mesh/OrvoEdgeList.h"

#include <cstring>

#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoAssert.h"
#include "Mesh/OrvoMesh.h"

namespace {

const char* const kSource = ".\\Mesh\\OrvoEdgeListBuilder";

// Seven list indices give 2 triangles, the spare index being ignored; five strip or fan indices
// give 3. The test for 3 keeps the unsigned subtraction from wrapping round. Other primitive types
// count as having no triangles.
unsigned int TriangleCount(ORVOPRIMITIVETYPE type, unsigned int indices) {
    if (type == ORVOPT_TRIANGLELIST) return indices / 3;
    if (type == ORVOPT_TRIANGLESTRIP || type == ORVOPT_TRIANGLEFAN) return indices >= 3 ? indices - 2 : 0;
    return 0;
}

// Copies bytes instead of casting the pointer, so the data needs no particular alignment. Index 3
// is read at byte 12 when wide and at byte 6 otherwise.
unsigned int IndexAt(const unsigned char* data, bool wide, unsigned int i) {
    if (wide) {
        uint32_t value;
        std::memcpy(&value, data + 4 * i, 4);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, data + 2 * i, 2);
    return value;
}

}  // namespace

// Orders by x, then y, then z, with exact comparison: positions that differ in the last bit stay
// separate vertices, while 0.0 and -0.0 count as equal.
bool OrvoEdgeListBuilder::PositionLess::operator()(const Position& a, const Position& b) const {
    if (a.v[0] != b.v[0]) return a.v[0] < b.v[0];
    if (a.v[1] != b.v[1]) return a.v[1] < b.v[1];
    return a.v[2] < b.v[2];
}

OrvoEdgeListBuilder::OrvoEdgeListBuilder()
    : m_listVertexSets(16), m_listIndexSets(16), m_pEdgeData(nullptr) {}

OrvoEdgeListBuilder::~OrvoEdgeListBuilder() {
    // A build that never finished keeps nothing.
    delete m_pEdgeData;
}

void OrvoEdgeListBuilder::AddVertexData(OrvoVertexBuffer* positions) {
    m_listVertexSets.Append(positions);
}

// vertexSet is the position of the buffer in the order of the AddVertexData calls, starting at 0.
// The set also records its own number, taken before it is appended.
void OrvoEdgeListBuilder::AddIndexData(OrvoIndexBuffer* indices, ORVOPRIMITIVETYPE type, int vertexSet) {
    IndexSet set = {indices, type, vertexSet, m_listIndexSets.Num()};
    m_listIndexSets.Append(set);
}

OrvoEdgeData* OrvoEdgeListBuilder::Build() {
    delete m_pEdgeData;
    m_pEdgeData = new OrvoEdgeData();
    if (m_pEdgeData == nullptr) return nullptr;
    for (const IndexSet& set : m_listIndexSets) buildSet(set);
    // The maps hold indices into the data about to be handed over, so they must not survive into
    // another Build.
    m_mapCommonVertices.clear();
    m_mapEdges.clear();
    OrvoEdgeData* result = m_pEdgeData;
    // The caller owns the result from here on; without this reset the destructor would delete it
    // too.
    m_pEdgeData = nullptr;
    return result;
}

bool OrvoEdgeListBuilder::checkSet(const IndexSet& set, const unsigned char* indices,
                                   unsigned int count) const {
    const OrvoVertexBuffer* vertices = m_listVertexSets[set.vertexSet];
    // A position takes 12 bytes, three floats: a buffer of 120 bytes allows indices 0 to 9.
    const unsigned int limit = vertices->GetSizeInBytes() / 12;
    const bool wide = set.indexBuffer->GetFormat() == OrvoIndexBuffer::FMT_INDEX32;
    const bool stripOrFan = set.type == ORVOPT_TRIANGLESTRIP || set.type == ORVOPT_TRIANGLEFAN;
    if (stripOrFan && count < 3) {
        OrvoAssert::Report("nIndexCount >= 3", "A strip or fan of fewer than three indices has no triangles.",
                           kSource, "OrvoEdgeListBuilder::buildSet", __LINE__);
        return false;
    }
    // Each index is tested before a triangle is added, so a set is refused whole and leaves no
    // partial result. The other sets are still built.
    for (unsigned int i = 0; i < count; ++i) {
        if (IndexAt(indices, wide, i) < limit) continue;
        OrvoAssert::Report("nIndex < nNumVertices",
                           "An index reaches past the vertex buffer; the set is refused.", kSource,
                           "OrvoEdgeListBuilder::buildSet", __LINE__);
        return false;
    }
    return true;
}

void OrvoEdgeListBuilder::buildSet(const IndexSet& set) {
    if (set.indexBuffer == nullptr || set.vertexSet < 0 || set.vertexSet >= m_listVertexSets.Num()) return;
    OrvoVertexBuffer* vertices = m_listVertexSets[set.vertexSet];
    if (vertices == nullptr) return;
    const unsigned int indexCount = set.indexBuffer->GetNumIndices();
    const unsigned int triangles = TriangleCount(set.type, indexCount);
    const bool stripOrFan = set.type == ORVOPT_TRIANGLESTRIP || set.type == ORVOPT_TRIANGLEFAN;
    // An empty list is skipped quietly, but a strip or fan that is too short goes on so that
    // checkSet can report it.
    if (triangles == 0 && !stripOrFan) return;
    const unsigned char* positions =
        static_cast<const unsigned char*>(vertices->Lock(OrvoBuffer::LOCK_NORMAL));
    const unsigned char* indices =
        static_cast<const unsigned char*>(set.indexBuffer->Lock(OrvoBuffer::LOCK_NORMAL));
    if (positions != nullptr && indices != nullptr && checkSet(set, indices, indexCount)) {
        OrvoArray<OrvoEdgeData::Triangle>& list = m_pEdgeData->triangles;
        list.SetGranularity(list.Num() + int(triangles));
        const bool wide = set.indexBuffer->GetFormat() == OrvoIndexBuffer::FMT_INDEX32;
        unsigned int corner[3] = {0, 0, 0};
        unsigned int next = 0;
        // A strip or fan starts with two corners loaded; each step then adds one index. The second
        // index waits in corner[2], from where the first step moves it to corner[1].
        if (set.type != ORVOPT_TRIANGLELIST) {
            corner[0] = IndexAt(indices, wide, next++);
            corner[2] = IndexAt(indices, wide, next++);
        }
        for (unsigned int k = 0; k < triangles; ++k) {
            if (set.type == ORVOPT_TRIANGLELIST) {
                for (int c = 0; c < 3; ++c) corner[c] = IndexAt(indices, wide, next++);
            } else {
                // Odd strip triangles replace corner 0 instead of corner 1, which keeps the
                // winding the same. Indices 0 1 2 3 give (0,1,2) and (2,1,3) as a strip, but
                // (0,1,2) and (0,2,3) as a fan, where corner 0 stays put.
                const bool oddStrip = set.type == ORVOPT_TRIANGLESTRIP && (k & 1) != 0;
                corner[oddStrip ? 0 : 1] = corner[2];
                corner[2] = IndexAt(indices, wide, next++);
            }
            OrvoEdgeData::Triangle tri;
            float p[3][3];
            for (int c = 0; c < 3; ++c) {
                std::memcpy(p[c], positions + 12u * corner[c], 12);
                tri.vertIndex[c] = corner[c];
                tri.sharedVertIndex[c] = findCommonVertex(p[c], set.vertexSet, set.indexSet, corner[c]);
            }
            const unsigned int* s = tri.sharedVertIndex;
            // Triangles with two corners at one position are left out, such as those that join
            // strips. The corners have already moved on, so the next strip triangle still comes
            // out right.
            if (s[0] == s[1] || s[1] == s[2] || s[0] == s[2]) continue;
            const float a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const float b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            // The cross product of two sides, not normalized: its length is twice the triangle's
            // area. Corners (0,0,0), (2,0,0) and (0,2,0) give (0,0,4).
            tri.normal[0] = a[1] * b[2] - a[2] * b[1];
            tri.normal[1] = a[2] * b[0] - a[0] * b[2];
            tri.normal[2] = a[0] * b[1] - a[1] * b[0];
            const unsigned int at = unsigned(list.Num());
            if (list.Append(tri) < 0) break;
            for (int c = 0; c < 3; ++c)
                connectEdge(at, tri.vertIndex[c], tri.vertIndex[(c + 1) % 3], s[c], s[(c + 1) % 3]);
        }
        list.SetGranularity(16);
    }
    // A refused set and a failed append also end up here, so each buffer that was locked gets
    // unlocked.
    if (indices != nullptr) set.indexBuffer->Unlock();
    if (positions != nullptr) vertices->Unlock();
}

// Returns the shared index for a position, adding an entry the first time it is seen. The entry
// keeps the set and vertex number of that first use; later vertices at the same place just get its
// index.
unsigned int OrvoEdgeListBuilder::findCommonVertex(const float* position, int vertexSet, int indexSet,
                                                   unsigned int vertex) {
    Position key = {{position[0], position[1], position[2]}};
    OrvoStdMap<Position, unsigned int, PositionLess>::const_iterator found = m_mapCommonVertices.find(key);
    if (found != m_mapCommonVertices.end()) return found->second;
    OrvoEdgeData::CommonVertex common;
    std::memcpy(common.position, position, 12);
    common.index = unsigned(m_pEdgeData->commonVertices.Num());
    common.vertexSet = vertexSet;
    common.indexSet = indexSet;
    common.originalIndex = int(vertex);
    m_pEdgeData->commonVertices.Append(common);
    m_mapCommonVertices[key] = common.index;
    return common.index;
}

void OrvoEdgeListBuilder::connectEdge(unsigned int triangle, unsigned int a, unsigned int b, unsigned int ca,
                                      unsigned int cb) {
    // Neighbours with the same winding run along their common side in opposite directions, so the
    // partner is looked up with the ends swapped. After (0,1,2), the triangle (2,1,3) brings side
    // 2-1, finds 1-2 and closes it.
    OrvoStdMap<std::pair<unsigned int, unsigned int>, unsigned int>::iterator reversed =
        m_mapEdges.find(std::make_pair(cb, ca));
    if (reversed != m_mapEdges.end()) {
        OrvoEdgeData::Edge& edge = m_pEdgeData->edges[int(reversed->second)];
        edge.triIndex[1] = triangle;
        edge.open = false;
        // A closed edge leaves the map, so a third triangle on the same side starts a new edge
        // instead of overwriting this pair.
        m_mapEdges.erase(reversed);
        return;
    }
    const unsigned int index = unsigned(m_pEdgeData->edges.Num());
    // If this directed side is already waiting, insert keeps the earlier entry; the new edge is
    // still appended, but stays open.
    m_mapEdges.insert(std::make_pair(std::make_pair(ca, cb), index));
    OrvoEdgeData::Edge edge = {{triangle, OrvoEdgeData::kOpen}, {a, b}, {ca, cb}, true};
    m_pEdgeData->edges.Append(edge);
}

// ---- the mesh's edge data ----

OrvoEdgeData* OrvoMesh::BuildEdgeData() const {
    // Built once and then kept: later calls return the same object.
    if (m_pEdgeData != nullptr) return m_pEdgeData;
    if (m_pVertexDeclaration == nullptr || m_pVertexBufferBinding == nullptr) return nullptr;
    const OrvoVertexElement* position = m_pVertexDeclaration->GetElementByUsage(ORVODECLUSAGE_POSITION, 0);
    if (position == nullptr || !m_pVertexBufferBinding->IsBufferBound(position->GetStream())) return nullptr;
    OrvoVertexBuffer* positions = m_pVertexBufferBinding->GetBuffer(position->GetStream()).Get();
    // The build reads vertex i at byte 12 i: only a stream of packed positions will do.
    if (positions == nullptr || positions->GetVertexSize() != 12) return nullptr;
    OrvoEdgeListBuilder builder;
    builder.AddVertexData(positions);
    for (const OrvoSubmesh* submesh : m_listSubmeshes)
        builder.AddIndexData(submesh->GetIndexBuffer().Get(), submesh->GetPrimitiveType(), 0);
    // The single vertex buffer is set 0, which is why the submeshes were added with 0. A submesh
    // without an index buffer is skipped by buildSet.
    m_pEdgeData = builder.Build();
    return m_pEdgeData;
}
