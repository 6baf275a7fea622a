/*
 * Builds a triangle mesh from a private copy of the caller's triangles and answers collision
 * queries against it. Construction copies the triangles, computes the bounds, then compares vertex
 * indices pair by pair to link neighbours across shared edges, recording edges that get more than
 * one neighbour. Queries switch on the probe's type, gather hits in a fixed stack array and return
 * them in a shared buffer. The collision map at the end keeps a world matrix and its inverse for
 * derived maps.
 */
#include "Physics/OrvoPhyTriListMesh.h"

#include <cstdio>
#include <cstring>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyCapsule.h"
#include "Physics/OrvoPhyGeomDispatch.h"
#include "Physics/OrvoPhyHorizRound.h"
#include "Physics/OrvoPhySeg.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyWheel.h"
#include "platform/Report.h"

namespace {

// The edge between two corner positions, named by the corner not on it.
const int kEdgeOfCorners[9] = {-1, 2, 1, 2, -1, 0, 1, 0, -1};
const float kInfinity = __builtin_inff();

}  // namespace

OrvoPhyTriListMesh::OrvoPhyTriListMesh(const OrvoTriColData* tris, int count) : m_iErrorNum(0) {
    m_uType = ORVO_PHYGEOM_TRILISTMESH;
    // Null input or a negative count gives an empty mesh, as does a failed allocation below.
    if (tris == nullptr || count < 0) count = 0;
    m_TriList.coldata = nullptr;
    m_TriList.linklist = nullptr;
    m_TriList.num = 0;
    m_TriList.linknum = 0;
    if (count > 0) {
        m_TriList.coldata =
            static_cast<OrvoTriColData*>(OrvoMem_Alloc(count * static_cast<int>(sizeof(OrvoTriColData))));
        if (m_TriList.coldata == nullptr) count = 0;
    }
    for (int i = 0; i < count; ++i) m_TriList.coldata[i] = tris[i];
    m_TriList.num = count;
    UpdateAABB();
    std::memset(m_ErrorTris, 0, sizeof(m_ErrorTris));
    std::memset(m_iErrorType, 0, sizeof(m_iErrorType));
    BuildLinks();
    // Read after BuildLinks, which sets the number of triangles to 0 when the link array cannot be
    // allocated.
    m_iTriCount = m_TriList.num;
}

OrvoPhyTriListMesh::~OrvoPhyTriListMesh() {
    OrvoMem_Free(m_TriList.coldata);
    OrvoMem_Free(m_TriList.linklist);
}

// Compares each unordered pair of triangles once, so four triangles take six comparisons and the
// cost grows with the square of the count.
void OrvoPhyTriListMesh::BuildLinks() {
    const int num = m_TriList.num;
    if (num <= 0) return;
    m_TriList.linklist =
        static_cast<TriLinkData*>(OrvoMem_Alloc(num * static_cast<int>(sizeof(TriLinkData))));
    if (m_TriList.linklist == nullptr) {
        // Without links the mesh holds no triangles the contact queries could walk.
        m_TriList.num = 0;
        return;
    }
    std::memset(m_TriList.linklist, 0, sizeof(TriLinkData) * num);
    m_TriList.linknum = num;
    for (int j = 0; j < num; ++j) {
        TriLinkData& link = m_TriList.linklist[j];
        // Links point into the triangle array and into the link array itself, so neither may be
        // moved or resized once this loop has begun.
        link.tridata = &m_TriList.coldata[j];
        link.tri_id = j;
        for (int b = 0; b < j; ++b) LinkTriangles(link, m_TriList.linklist[b]);
    }
}

// Finds the corners two triangles have in common by vertex index, not by position. For a = (0,1,2)
// and b = (2,1,3) the matches are corners 1,2 of a and 1,0 of b, so a is linked on edge 0 and b on
// edge 2, the edges opposite the corners they do not share.
void OrvoPhyTriListMesh::LinkTriangles(TriLinkData& a, TriLinkData& b) {
    int pairA[2] = {0, 0}, pairB[2] = {0, 0};
    int same = 0;
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (a.tridata->vindex[i] != b.tridata->vindex[k]) continue;
            // Two matches define an edge, so further ones are counted without being stored. The
            // count then rejects triangles with three corners in common.
            if (same < 2) {
                pairA[same] = i;
                pairB[same] = k;
            }
            ++same;
        }
    }
    if (same > 2) {
        OrvoAssert::Report("same_num<=2", "The two triangles' same points number is larger than 2!\n",
                           __FILE__, "OrvoPhyTriListMesh::LinkTriangles", __LINE__);
        return;
    }
    // Triangles that touch at one corner, or not at all, are not neighbours.
    if (same < 2) return;
    const int edgeA = kEdgeOfCorners[pairA[0] * 3 + pairA[1]];
    const int edgeB = kEdgeOfCorners[pairB[0] * 3 + pairB[1]];
    // A triangle that repeats a vertex index pairs one corner with itself: no edge.
    if (edgeA < 0 || edgeB < 0) {
        OrvoAssert::Report("lid>=0&&lid<=3", "Error Triangle Line ID!\n", __FILE__,
                           "OrvoPhyTriListMesh::LinkTriangles", __LINE__);
        return;
    }
    SetLink(a, edgeA, b);
    SetLink(b, edgeB, a);
}

void OrvoPhyTriListMesh::SetLink(TriLinkData& tri, int edge, TriLinkData& neighbour) {
    // Setting the same neighbour again is not an error. A different one marks the triangle as
    // faulty and then replaces the earlier link, so the last neighbour found is the one kept.
    if (tri.link[edge] != nullptr && tri.link[edge] != &neighbour) {
        if (AddError(tri.tridata, ERROR_MULTI_LINK)) {
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Console,
                              "Error Polygon: MultiLinkLine!\n");
            for (int v = 0; v < 3; ++v)
                platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Console,
                                  "Vector%d: %5.5f,%5.5f,%5.5f\n", v, tri.tridata->vert[v].x,
                                  tri.tridata->vert[v].y, tri.tridata->vert[v].z);
        }
    }
    tri.link[edge] = &neighbour;
}

// Records a faulty triangle and returns true just when the entry is new, which keeps SetLink from
// printing the same triangle twice. A repeat of the same type and id, a full table or a null
// triangle gives false.
bool OrvoPhyTriListMesh::AddError(const OrvoTriColData* tri, int type) {
    if (tri == nullptr) {
        OrvoAssert::Report("tridata", "Pointer is Null!\n", __FILE__, "OrvoPhyTriListMesh::AddError",
                           __LINE__);
        return false;
    }
    for (int i = 0; i < m_iErrorNum; ++i)
        if (m_iErrorType[i] == type && m_ErrorTris[i].id == tri->id) return false;
    if (m_iErrorNum >= MAX_ERROR_TRIANGLES) return false;
    m_ErrorTris[m_iErrorNum] = *tri;
    m_iErrorType[m_iErrorNum] = type;
    ++m_iErrorNum;
    // The table entry is already stored, so a report file that cannot be opened costs the log text
    // but not the record.
    if (FILE* f = static_cast<FILE*>(OrvoPhy_OpenDiagnosticFile("TriErrorReport.txt", "ab+"))) {
        std::fseek(f, 0, SEEK_END);
        std::fprintf(f, "ERROR_MULTI_LINK: %d\n", tri->id);
        for (int v = 0; v < 3; ++v)
            std::fprintf(f, "Vector%d:\t%5.5f,%5.5f,%5.5f\n", v, tri->vert[v].x, tri->vert[v].y,
                         tri->vert[v].z);
        std::fclose(f);
    }
    return true;
}

// Placement and frame do not move the triangles, so the bounds computed at construction still
// hold.
void OrvoPhyTriListMesh::UpdateMatrix(const OrvoMat4&) {}

// An empty mesh keeps the starting values, an inverted box with its minimum at plus infinity and
// its maximum at minus infinity. A NaN coordinate fails both comparisons and leaves the bounds as
// they were.
void OrvoPhyTriListMesh::UpdateAABB() {
    OrvoVec3 mn(kInfinity, kInfinity, kInfinity), mx(-kInfinity, -kInfinity, -kInfinity);
    for (int i = 0; i < m_TriList.num; ++i) {
        for (int v = 0; v < 3; ++v) {
            const OrvoVec3& p = m_TriList.coldata[i].vert[v];
            for (int k = 0; k < 3; ++k) {
                if (p[k] < mn[k]) mn[k] = p[k];
                if (p[k] > mx[k]) mx[k] = p[k];
            }
        }
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhyTriListMesh::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyTriListMesh::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyTriListMesh::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts,
                                    OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}

// Returns a null pointer for a probe type it cannot handle but a buffer of zero entries for a
// supported probe that hits nothing, so callers must check for null before reading the count.
OrvoTriColBufSharedPtr OrvoPhyTriListMesh::CalcCollideEx(const OrvoPhyBaseGeom* probe) {
    // Holds pointers to triangles, not copies, unlike the records gathered by CalcCollideRes.
    const OrvoTriColData* hits[MAX_QUERY_HITS];
    int n = 0;
    switch (probe->GetType()) {
        case ORVO_PHYGEOM_SPHERE:
            n = OrvoCollideUtil::TestTriListSphereCol(
                m_TriList, OrvoPhyKindOf<OrvoPhySphere>(probe).GetColData(), hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_BOX:
            n = OrvoCollideUtil::TestTriListBoxCol(m_TriList, OrvoPhyKindOf<OrvoPhyBox>(probe).GetColData(),
                                                   hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_CAPSULE:
            n = OrvoCollideUtil::TestTriListCapCol(
                m_TriList, OrvoPhyKindOf<OrvoPhyCapsule>(probe).GetColData(), hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_SEGMENT:
            n = OrvoCollideUtil::TestTriListSegCol(
                m_TriList, OrvoPhyKindOf<OrvoPhySegment>(probe).GetColData(), hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_WHEEL:
            n = OrvoCollideUtil::TestTriListWheelCol(
                m_TriList, OrvoPhyKindOf<OrvoPhyWheel>(probe).GetColData(), hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_HORIZROUND:
            n = OrvoCollideUtil::TestTriListHorizRoundCol(
                m_TriList, OrvoPhyKindOf<OrvoPhyHorizRound>(probe).GetColData(), hits, MAX_QUERY_HITS);
            break;
        case ORVO_PHYGEOM_PLANE:
        case ORVO_PHYGEOM_TRILISTMESH:
        case ORVO_PHYGEOM_MAP:
            ORVO_PHY_NOT_SUPPORTED("OrvoPhyTriListMesh::CalcCollideEx");
            return OrvoTriColBufSharedPtr();
        default:
            return OrvoTriColBufSharedPtr();
    }
    OrvoTriColBuf* buffer = new OrvoTriColBuf(n);
    // The loop runs to the buffer's own count, so it writes no more entries than the buffer says
    // it has.
    for (int i = 0; i < buffer->m_iNum; ++i) buffer->m_pData[i] = hits[i];
    return OrvoTriColBufSharedPtr(buffer);
}

OrvoTriColResBufSharedPtr OrvoPhyTriListMesh::CalcCollideRes(const OrvoPhyBaseGeom* probe) {
    OrvoTriColResData hits[MAX_QUERY_HITS];
    int n = 0;
    if (probe->GetType() == ORVO_PHYGEOM_SPHERE) {
        n = OrvoCollideUtil::CalcTriListSphereColRes(
            m_TriList, OrvoPhyKindOf<OrvoPhySphere>(probe).GetColData(), hits, MAX_QUERY_HITS);
    } else if (probe->GetType() == ORVO_PHYGEOM_SEGMENT) {
        n = OrvoCollideUtil::CalcTriListSegColRes(
            m_TriList, OrvoPhyKindOf<OrvoPhySegment>(probe).GetColData(), hits, MAX_QUERY_HITS);
    } else {
        // Other probe types give null without a report.
        return OrvoTriColResBufSharedPtr();
    }
    OrvoTriColResBuf* buffer = new OrvoTriColResBuf(n);
    for (int i = 0; i < buffer->m_iNum; ++i) buffer->m_pData[i] = hits[i];
    return OrvoTriColResBufSharedPtr(buffer);
}

// ---------------------------------------------------------------------------------------
// Collision map

OrvoPhyMap::OrvoPhyMap() : m_uCollideLayer(0xFFFFFFFFu), m_iCollideTriNum(0) {
    // Identity is its own inverse, so the two matrices agree before the first UpdateMatrix.
    m_matWorld.Identity();
    m_matInvWorld.Identity();
}

OrvoPhyMap::~OrvoPhyMap() {}

void OrvoPhyMap::UpdateMatrix(const OrvoMat4& frame) {
    m_matWorld = m_matPlacement * frame;
    // InverseSelf works in place, so the world matrix is copied first and stays intact. Both must
    // change together for the pair to match.
    m_matInvWorld = m_matWorld;
    m_matInvWorld.InverseSelf();
}
