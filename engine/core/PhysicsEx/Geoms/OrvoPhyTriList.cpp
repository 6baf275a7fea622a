/*
 * Holds many triangles as one geometry and records which of them share an edge. Constructors and
 * ParseXMLNode fill the element array first, then compute the common box, then build the links.
 * That order matters because the links store addresses of elements. Element and link arrays belong
 * to the list and are released together by Free, so replacing the elements means rebuilding the
 * links.
 */
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"

#include <cstdio>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/OrvoPhyMass.h"
#include "PhysicsEx/OrvoPhyXml.h"

namespace PhysicsEx {

// Gives the corner left over when two are known: row 0, column 2 gives 1. The diagonal is -1,
// because one corner named twice defines no edge.
const int OrvoPhyTriList::m_aExceptTwoIndex[3][3] = {{-1, 2, 1}, {2, -1, 0}, {1, 0, -1}};

// Makes its own copy of the records. The count is set last, so a null input, a count of zero or
// less, or a failed allocation leaves an empty set with count 0.
OrvoPhyTriListDataSet::OrvoPhyTriListDataSet(const OrvoTriColData* records, int count)
    : OrvoPhyCommonData(PHY_TYPE_TRILIST), m_pRecords(nullptr), m_nCount(0) {
    if (records == nullptr || count <= 0) return;
    m_pRecords = static_cast<OrvoTriColData*>(OrvoMem_AllocSize(sizeof(OrvoTriColData) * size_t(count)));
    if (m_pRecords == nullptr) return;
    std::memcpy(m_pRecords, records, sizeof(OrvoTriColData) * size_t(count));
    m_nCount = count;
}

OrvoPhyTriListDataSet::~OrvoPhyTriListDataSet() {
    OrvoMem_Free(m_pRecords);
}

const OrvoTriColData* OrvoPhyTriListDataSet::GetTriColData(int i) const {
    return i >= 0 && i < m_nCount ? &m_pRecords[i] : nullptr;
}

// ---------------------------------------------------------------------------------------

OrvoPhyTriList::OrvoPhyTriList() : m_ColData{nullptr, 0, nullptr, 0} {
    m_nType = PHY_TYPE_TRILIST;
}

OrvoPhyTriList::OrvoPhyTriList(const OrvoPhyCommonData* data) : OrvoPhyTriList() {
    // Null is accepted as an empty list, without a report.
    if (data == nullptr) return;
    if (!CheckDataType(data, "OrvoPhyTriList Create Error: Init Data Type doesn't matching!\n",
                       "PhysicsEx::OrvoPhyTriList::OrvoPhyTriList"))
        return;
    const OrvoPhyTriListDataSet* d = static_cast<const OrvoPhyTriListDataSet*>(data);
    Build(d->GetTriColDataPtr(), d->GetTriColDataNum(), false);
}

OrvoPhyTriList::OrvoPhyTriList(const OrvoTriColData* records, int count) : OrvoPhyTriList() {
    Build(records, count, true);
}

OrvoPhyTriList::~OrvoPhyTriList() {
    Free();
}

// Both settings of giveNormal end with the record's own normal stored unchanged; nothing is
// recalculated. Existing arrays are not released here, so call this only on an empty list, as the
// constructors do.
void OrvoPhyTriList::Build(const OrvoTriColData* records, int count, bool giveNormal) {
    if (records != nullptr && count > 0) {
        m_ColData.tris = new _stTriElem[size_t(count)];
        if (m_ColData.tris != nullptr) {
            m_ColData.triNum = count;
            for (int i = 0; i < count; ++i) {
                _stTriElem& e = m_ColData.tris[i];
                e.data = records[i];
                OrvoPhyTri* tri = giveNormal ? new OrvoPhyTri(e.data.vert, e.data.normal) : new OrvoPhyTri();
                if (tri && !giveNormal) tri->SetColData(e.data.vert, e.data.normal);
                // The element's shared pointer takes over the triangle, so deleting the array
                // releases it.
                e.geom.Bind(tri);
            }
        }
    }
    ComputeAABB();
    LinkTriColDataList();
}

void OrvoPhyTriList::Free() {
    delete[] m_ColData.tris;
    OrvoMem_Free(m_ColData.links);
    // Clearing the pointers and counts keeps a later Free from releasing the same arrays twice.
    m_ColData = _stTriListColData{nullptr, 0, nullptr, 0};
}

void OrvoPhyTriList::ComputeAABB() {
    // Starts from the empty box, which is also the result for a list without triangles.
    m_AABB = OrvoPhyEmptyAABB();
    for (int i = 0; i < m_ColData.triNum; ++i) {
        const OrvoPhyBaseGeom* g = m_ColData.tris[i].geom.Get();
        if (g == nullptr) continue;
        const OrvoAABB& b = *g->GetAABB();
        OrvoVec3 lo = m_AABB.GetMin(), hi = m_AABB.GetMax();
        for (int k = 0; k < 3; ++k) {
            if (b.GetMin()[k] < lo[k]) lo[k] = b.GetMin()[k];
            if (b.GetMax()[k] > hi[k]) hi[k] = b.GetMax()[k];
        }
        m_AABB = OrvoAABB(lo, hi);
    }
}

// Rebuilds the table from nothing. Cleared memory matters here: a neighbour that is never found
// stays null.
void OrvoPhyTriList::LinkTriColDataList() {
    OrvoMem_Free(m_ColData.links);
    m_ColData.links = nullptr;
    m_ColData.linkNum = 0;
    const int n = m_ColData.triNum;
    if (n <= 0) return;
    m_ColData.links = static_cast<_stTriLinkData*>(OrvoMem_ClearedAlloc(int(sizeof(_stTriLinkData)) * n));
    if (m_ColData.links == nullptr) return;
    m_ColData.linkNum = n;
    for (int j = 0; j < n; ++j) {
        m_ColData.links[j].tri = &m_ColData.tris[j];
        m_ColData.links[j].index = j;
    }
    // With k below j each pair is tested once, and LinkNeighbourTriCol fills both sides. Four
    // triangles need 6 tests, and the cost grows with the square of the count.
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < j; ++k) LinkNeighbourTriCol(j, k);
}

// Compares vertex indices, not positions, so touching triangles with different indices stay
// unlinked. An edge is numbered by the corner opposite it. For a = {0,1,2} and b = {2,1,3} the
// matches are (1,1) and (2,0), so e = table[1][2] = 0 and f = table[1][0] = 2: a's edge 0 meets
// b's edge 2.
void OrvoPhyTriList::LinkNeighbourTriCol(int j, int k) {
    const OrvoTriColData& a = m_ColData.tris[j].data;
    const OrvoTriColData& b = m_ColData.tris[k].data;
    // Nine rows cover the extreme case in which all six indices are equal and every comparison
    // matches.
    int pairs[9][2];
    int same = 0;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            if (a.vindex[p] == b.vindex[q]) {
                pairs[same][0] = p;
                pairs[same][1] = q;
                ++same;
            }
    // Three or more matches mean the same three corners or repeated indices, so no single shared
    // edge can be named.
    if (same > 2) {
        ORVO_REPORT(
            "same_num<=2",
            "OrvoPhyTriList::LinkNeighbourTriCol: The two triangles' same points number is larger than 2!\n");
        return;
    }
    // A single common corner does not make two triangles neighbours.
    if (same < 2) return;
    const int e = m_aExceptTwoIndex[pairs[0][0]][pairs[1][0]];
    const int f = m_aExceptTwoIndex[pairs[0][1]][pairs[1][1]];
    // The value is -1 when both matches fall on one corner, which needs a repeated index in the
    // other triangle. If several triangles share this edge, the pair tested last stays in the
    // slot.
    if (e >= 0 && e <= 2)
        m_ColData.links[j].neighbour[e] = &m_ColData.links[k];
    else
        ORVO_REPORT("lid>=0&&lid<=3", "Error Triangle Line ID!\n");
    if (f >= 0 && f <= 2)
        m_ColData.links[k].neighbour[f] = &m_ColData.links[j];
    else
        ORVO_REPORT("lid>=0&&lid<=3", "Error Triangle Line ID!\n");
}

bool OrvoPhyTriList::DumpXMLNode(void* xmlNode) {
    void* list = OrvoPhyXmlWriter::AddChild(xmlNode, "TriangleList", nullptr);
    if (list == nullptr) return false;
    // The count is written first as its own element, because ParseXMLNode sizes its array from it.
    OrvoPhyXmlWriter::AddInt(OrvoPhyXmlWriter::AddChild(list, "TriangleNum", nullptr), m_ColData.triNum);
    static const char* const kNames[3] = {"TriVec0", "TriVec1", "TriVec2"};
    for (int i = 0; i < m_ColData.triNum; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Triangle_%d", i);
        void* tri = OrvoPhyXmlWriter::AddChild(list, name, nullptr);
        // Only positions, indices and the normal are written; id, attributes and userdata are not,
        // and read back as zero.
        const OrvoTriColData& d = m_ColData.tris[i].data;
        for (int v = 0; v < 3; ++v) {
            void* vec = OrvoPhyXmlWriter::AddChild(tri, kNames[v], nullptr);
            OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(vec, "Position", nullptr), d.vert[v]);
            OrvoPhyXmlWriter::AddInt(OrvoPhyXmlWriter::AddChild(vec, "Index", nullptr), d.vindex[v]);
        }
        OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(tri, "TriNrm", nullptr), d.normal);
    }
    return true;
}

bool OrvoPhyTriList::ParseXMLNode(void* xmlNode) {
    void* list = OrvoPhyXmlReader::GetChildNode("TriangleList", xmlNode);
    if (list == nullptr) return false;
    void* numNode = OrvoPhyXmlReader::GetChildNode("TriangleNum", list);
    if (numNode == nullptr) return false;
    const int count = OrvoPhyXmlReader::GetValInt(numNode);
    // A count larger than the triangles present cannot be read; checking first keeps a
    // lying count from sizing the allocation.
    if (count < 0 || count > OrvoPhyXmlReader::CountChildElements(list)) return false;
    // The child count above includes the TriangleNum element itself, so it is only a rough bound;
    // a missing triangle is caught by the name lookup below. A count of 0 is valid and produces an
    // empty list.
    _stTriElem* elems = count > 0 ? new _stTriElem[size_t(count)] : nullptr;
    if (count > 0 && elems == nullptr) return false;
    static const char* const kNames[3] = {"TriVec0", "TriVec1", "TriVec2"};
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Triangle_%d", i);
        void* tri = OrvoPhyXmlReader::GetChildNode(name, list);
        OrvoTriColData& d = elems[i].data;
        // Clears the fields that the XML does not carry.
        std::memset(&d, 0, sizeof d);
        bool ok = tri != nullptr;
        for (int v = 0; ok && v < 3; ++v) {
            void* vec = OrvoPhyXmlReader::GetChildNode(kNames[v], tri);
            void* pos = vec ? OrvoPhyXmlReader::GetChildNode("Position", vec) : nullptr;
            void* idx = vec ? OrvoPhyXmlReader::GetChildNode("Index", vec) : nullptr;
            ok = pos != nullptr && idx != nullptr;
            if (!ok) break;
            d.vert[v] = OrvoPhyXmlReader::GetValVec3(pos);
            d.vindex[v] = OrvoPhyXmlReader::GetValInt(idx);
        }
        void* nrm = ok ? OrvoPhyXmlReader::GetChildNode("TriNrm", tri) : nullptr;
        // A missing triangle, corner part or normal ends up here. Deleting the new array also
        // releases the triangles already bound to it, and the list keeps its old contents.
        if (nrm == nullptr) {
            delete[] elems;
            return false;
        }
        d.normal = OrvoPhyXmlReader::GetValVec3(nrm);
        if (!AcceptParsedValues(
                IsFinite(d.vert[0]) && IsFinite(d.vert[1]) && IsFinite(d.vert[2]) && IsFinite(d.normal),
                "OrvoPhyTriList")) {
            delete[] elems;
            return false;
        }
        OrvoPhyTri* g = new OrvoPhyTri();
        if (g) g->SetColData(d.vert, d.normal);
        elems[i].geom.Bind(g);
    }
    // The old arrays go only after every triangle has been read and accepted. Box and links follow
    // the swap because both are derived from the new elements.
    Free();
    m_ColData.tris = elems;
    m_ColData.triNum = count;
    ComputeAABB();
    LinkTriColDataList();
    return true;
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriListCreator::CreateGeom(const OrvoPhyCommonData* data) {
    CheckType(data, "OrvoPhyTriList Create Error: Init Data Type doesn't matching!\n",
              "PhysicsEx::OrvoPhyTriListCreator::CreateGeom");
    // Data of the wrong type still yields a geometry, but an empty one, since the constructor
    // checks the type itself.
    return OrvoSharedPtr<OrvoPhyBaseGeom>(new OrvoPhyTriList(data));
}

OrvoSharedPtr<OrvoPhyMass> OrvoPhyTriListCreator::CreateMass(const OrvoPhyCommonData*, float) {
    // A triangle list has no mass, so callers must be ready for a null result.
    return OrvoSharedPtr<OrvoPhyMass>(nullptr);
}

}  // namespace PhysicsEx
