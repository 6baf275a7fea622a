// A shape against every triangle of a triangle-list mesh. The contact queries keep the
// feature code found per triangle, so a contact on an edge or corner that two neighbours
// share is reported by the first of them only.

#include <cstring>

#include "Common/OrvoHeap.h"
#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyKernelInline.h"
#include "Physics/OrvoTriangleColUtil.h"

namespace {

// Edges that end at each corner, in the order they are tested.
const int kCornerEdges[3][2] = {{1, 2}, {2, 0}, {0, 1}};

// Backs the yes-or-no queries: the first hit ends the scan, so later triangles go untested, and an
// empty mesh gives false. It reads coldata directly and needs no links.
template <class Shape, class Test>
bool AnyTriangle(const OrvoTriListData& mesh, const Shape& s, Test test) {
    for (int i = 0; i < mesh.num; ++i)
        if (test(mesh.coldata[i], s)) return true;
    return false;
}

// Collects hits in mesh order. The pointers written to out lead into mesh.coldata, so they hold no
// longer than that array does. A max of 0 quietly gives 0, while a negative one is reported.
template <class Shape, class Test>
int ListTriangles(const OrvoTriListData& mesh, const Shape& s, const OrvoTriColData** out, int max,
                  Test test) {
    if (max < 0) {
        ORVO_PHY_REPORT("num<=coldatamax", "Data Overflow!\n", "OrvoCollideUtil::TestTriListCol");
        return 0;
    }
    int found = 0;
    for (int i = 0; i < mesh.num; ++i) {
        // Checked before the test, so out[found] stays in range. A full list ends the scan without
        // a report, and a result equal to max leaves open whether more triangles would have hit.
        if (found == max) break;
        if (test(mesh.coldata[i], s)) out[found++] = &mesh.coldata[i];
    }
    return found;
}

// Returns 0 or 1 and takes the first hit in mesh order, however large max is. Because it writes
// out[0], a max of 0 is reported here, unlike in ListTriangles.
template <class Shape, class Test>
int FirstTriangle(const OrvoTriListData& mesh, const Shape& s, const OrvoTriColData** out, int max,
                  Test test) {
    if (max < 1) {
        ORVO_PHY_REPORT("num<coldatamax", "Data Overflow!\n", "OrvoCollideUtil::TestTriListCol");
        return 0;
    }
    for (int i = 0; i < mesh.num; ++i) {
        if (test(mesh.coldata[i], s)) {
            out[0] = &mesh.coldata[i];
            return 1;
        }
    }
    return 0;
}

// One link of a contact query; returns the new contact count.
template <class Shape, class Kernel, class Extra>
int CollideLink(const TriLinkData& link, const Shape& s, int count, int cmax, OrvoContactGeom* contacts,
                int32_t* flags, Kernel kernel, Extra extra) {
    // Zero means not tested yet; a stored non-zero code means the work for this tri_id is done.
    if (flags[link.tri_id] != 0) return count;
    OrvoVec3 normal, pos;
    float depth = 0.0f;
    const int code = kernel(*link.tridata, s, &normal, &pos, &depth);
    // Stored before the decision to write, and kept even when the contact is dropped. Later
    // neighbours compare against it: in a fan A, B, C around one corner, visited in that order, B
    // is dropped because of A, and C because of B.
    flags[link.tri_id] = code;
    bool write = false;
    // Code 2 is written without asking the neighbours. Codes 3 to 5 name edges 0 to 2, and 6 to 8
    // name corners 0 to 2. Any other code leaves write false, so no contact results.
    if (code == 2) {
        write = true;
    } else if (code >= 3 && code <= 5) {
        write = !OrvoCollideUtil::IsLinkTriColShared(link, code - 3, flags);
    } else if (code >= 6 && code <= 8) {
        // A corner lies on two edges, so the neighbours across both must be clear. Code 7 gives k
        // = 1, which checks edges 2 and 0.
        const int k = code - 6;
        write = !OrvoCollideUtil::IsLinkTriColShared(link, kCornerEdges[k][0], flags) &&
                !OrvoCollideUtil::IsLinkTriColShared(link, kCornerEdges[k][1], flags);
    }
    if (!write) return count;
    if (!(count < cmax)) {
        ORVO_PHY_REPORT("cnum<cmax", "OrvoContactGeom Overflow!\n", "OrvoCollideUtil::CollideLinkTri");
        return count;
    }
    // Fills depth, pos and normal; the remaining fields keep what the caller's array held unless
    // extra sets them.
    OrvoContactGeom& c = contacts[count];
    c.depth = depth;
    c.pos = pos;
    c.normal = normal;
    extra(c, *link.tridata);
    return count + 1;
}

// Walks linklist rather than coldata, so a mesh without links gives no contacts even if it has
// triangles. Links are visited in index order, which decides which of two neighbours reports a
// shared contact.
template <class Shape, class Kernel, class Extra>
int CollideLinks(const OrvoTriListData& mesh, const Shape& s, int cmax, OrvoContactGeom* contacts,
                 Kernel kernel, Extra extra) {
    if (cmax < 1) {
        ORVO_PHY_REPORT("cnum<cmax", "OrvoContactGeom Overflow!\n", "OrvoCollideUtil::CollideTriList");
        return 0;
    }
    if (mesh.linknum <= 0 || mesh.linklist == nullptr) return 0;
    // One flag per link, indexed by tri_id and living for this query alone. A failed allocation
    // returns 0, which the caller can't tell from no contact.
    int32_t* flags = static_cast<int32_t*>(OrvoMem_Alloc(mesh.linknum * static_cast<int>(sizeof(int32_t))));
    if (flags == nullptr) return 0;
    // The zeros are needed: CollideLink skips a link whose flag is non-zero, and
    // IsLinkTriColShared would take leftover values for neighbours' codes.
    std::memset(flags, 0, sizeof(int32_t) * mesh.linknum);
    int count = 0;
    for (int i = 0; i < mesh.linknum; ++i) {
        // Must stay a reference to the list element: the sharing test compares its address with
        // the neighbours' link pointers, and a copy would never match.
        const TriLinkData& link = mesh.linklist[i];
        if (link.tri_id != i) {
            ORVO_PHY_REPORT("o1.linklist[i].tri_id==i", "TriLinkData's tri_id Must Equal to Position ID!\n",
                            "OrvoCollideUtil::CollideTriList");
            // A link out of place would index the flags outside their array.
            if (link.tri_id < 0 || link.tri_id >= mesh.linknum) continue;
        }
        count = CollideLink(link, s, count, cmax, contacts, flags, kernel, extra);
        // Leaves by break rather than return so that the flags are still freed below.
        if (count == cmax) break;
    }
    OrvoMem_Free(flags);
    return count;
}

// Gives one entry per touching triangle without comparing neighbours, so a contact on a shared
// edge can appear once for each triangle. Each entry's tri points into mesh.coldata.
template <class Shape, class Kernel>
int TriangleResults(const OrvoTriListData& mesh, const Shape& s, OrvoTriColResData* out, int max,
                    Kernel kernel) {
    if (max < 0) {
        ORVO_PHY_REPORT("num<=coldatamax", "Data Overflow!\n", "OrvoCollideUtil::CalcTriListColRes");
        return 0;
    }
    int found = 0;
    for (int i = 0; i < mesh.num; ++i) {
        if (found == max) break;
        OrvoVec3 normal, pos;
        float depth = 0.0f;
        const int code = kernel(mesh.coldata[i], s, &normal, &pos, &depth);
        // Keeps the same codes, 2 to 8, that can become contacts in CollideLink. A skipped
        // triangle uses no slot in out.
        if (code < 2 || code > 8) continue;
        OrvoTriColResData& r = out[found++];
        r.tri = &mesh.coldata[i];
        r.pos = pos;
        r.dir = normal;
        r.depth = depth;
    }
    return found;
}

// For shapes whose contacts carry nothing beyond depth, position and normal.
void NoExtra(OrvoContactGeom&, const OrvoTriColData&) {}

}  // namespace

// Tells whether the neighbour across this edge already touched the shape on a feature bordering
// this link. The neighbour must belong to the same linklist, since its tri_id indexes the flags.
// An open edge, with a null neighbour, is never shared.
bool OrvoCollideUtil::IsLinkTriColShared(const TriLinkData& link, int edge, const int32_t* flags) {
    const TriLinkData* n = link.link[edge];
    if (n == nullptr) return false;
    const int f = flags[n->tri_id];
    // The neighbour's edge must lead back here: with f = 4, its link[1] has to be this link.
    // Otherwise it was touched on a different edge and both contacts stand.
    if (f >= 3 && f <= 5) return n->link[f - 3] == &link;
    // For a corner, either of the two edges meeting there may lead back. With f = 6 these are the
    // neighbour's edges 1 and 2.
    if (f >= 6 && f <= 8) {
        const int k = f - 6;
        return n->link[kCornerEdges[k][0]] == &link || n->link[kCornerEdges[k][1]] == &link;
    }
    // Reached when the neighbour is untested (0) or its code names no edge or corner, such as 2;
    // neither suppresses this link's contact.
    return false;
}

bool OrvoCollideUtil::TestTriListSphereCollide(const OrvoTriListData& mesh, const OrvoSphereColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriSphereCol);
}
bool OrvoCollideUtil::TestTriListBoxCollide(const OrvoTriListData& mesh, const OrvoBoxColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriBoxCol);
}
bool OrvoCollideUtil::TestTriListCapCollide(const OrvoTriListData& mesh, const OrvoCapsuleColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriCapCol);
}
bool OrvoCollideUtil::TestTriListSegCollide(const OrvoTriListData& mesh, const OrvoSegColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriSegCol);
}
bool OrvoCollideUtil::TestTriListWheelCollide(const OrvoTriListData& mesh, const OrvoWheelColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriWheelCol);
}
bool OrvoCollideUtil::TestTriListHorizRoundCollide(const OrvoTriListData& mesh,
                                                   const OrvoHorizRoundColData& s) {
    return AnyTriangle(mesh, s, OrvoTriangleColUtil::TestTriHorizRoundCol);
}

int OrvoCollideUtil::TestTriListSphereCol(const OrvoTriListData& mesh, const OrvoSphereColData& s,
                                          const OrvoTriColData** out, int max) {
    return ListTriangles(mesh, s, out, max, OrvoTriangleColUtil::TestTriSphereCol);
}
int OrvoCollideUtil::TestTriListBoxCol(const OrvoTriListData& mesh, const OrvoBoxColData& s,
                                       const OrvoTriColData** out, int max) {
    return ListTriangles(mesh, s, out, max, OrvoTriangleColUtil::TestTriBoxCol);
}
int OrvoCollideUtil::TestTriListCapCol(const OrvoTriListData& mesh, const OrvoCapsuleColData& s,
                                       const OrvoTriColData** out, int max) {
    return ListTriangles(mesh, s, out, max, OrvoTriangleColUtil::TestTriCapCol);
}
int OrvoCollideUtil::TestTriListSegCol(const OrvoTriListData& mesh, const OrvoSegColData& s,
                                       const OrvoTriColData** out, int max) {
    return ListTriangles(mesh, s, out, max, OrvoTriangleColUtil::TestTriSegCol);
}
// Gives at most one triangle, the first hit, even when out has room for more.
int OrvoCollideUtil::TestTriListWheelCol(const OrvoTriListData& mesh, const OrvoWheelColData& s,
                                         const OrvoTriColData** out, int max) {
    return FirstTriangle(mesh, s, out, max, OrvoTriangleColUtil::TestTriWheelCol);
}
int OrvoCollideUtil::TestTriListHorizRoundCol(const OrvoTriListData& mesh, const OrvoHorizRoundColData& s,
                                              const OrvoTriColData** out, int max) {
    return FirstTriangle(mesh, s, out, max, OrvoTriangleColUtil::TestTriHorizRoundCol);
}

int OrvoCollideUtil::CollideTriListSphere(const OrvoTriListData& mesh, const OrvoSphereColData& s, int cmax,
                                          OrvoContactGeom* contacts) {
    return CollideLinks(mesh, s, cmax, contacts, OrvoTriangleColUtil::CalcTriSphereCol, NoExtra);
}

// Box contacts also carry copies of the triangle and the box, made just for contacts that are
// written. Capturing s by reference works because CollideLinks calls the lambda before it returns.
int OrvoCollideUtil::CollideTriListBox(const OrvoTriListData& mesh, const OrvoBoxColData& s, int cmax,
                                       OrvoContactGeom* contacts) {
    return CollideLinks(mesh, s, cmax, contacts, OrvoTriangleColUtil::CalcTriBoxCol,
                        [&s](OrvoContactGeom& c, const OrvoTriColData& tri) {
                            c.tridbg = tri;
                            c.boxdbg = s;
                        });
}

int OrvoCollideUtil::CollideTriListCap(const OrvoTriListData& mesh, const OrvoCapsuleColData& s, int cmax,
                                       OrvoContactGeom* contacts) {
    return CollideLinks(mesh, s, cmax, contacts, OrvoTriangleColUtil::CalcTriCapCol, NoExtra);
}

int OrvoCollideUtil::CollideTriListSeg(const OrvoTriListData& mesh, const OrvoSegColData& s, int cmax,
                                       OrvoContactGeom* contacts) {
    return CollideLinks(mesh, s, cmax, contacts, OrvoTriangleColUtil::CalcTriSegCol, NoExtra);
}

int OrvoCollideUtil::CollideTriListHorizRound(const OrvoTriListData& mesh, const OrvoHorizRoundColData& s,
                                              int cmax, OrvoContactGeom* contacts) {
    return CollideLinks(mesh, s, cmax, contacts, OrvoTriangleColUtil::CalcTriHorizRoundCol, NoExtra);
}

// Goes over coldata without links or flags and gives at most one contact, whatever cmax allows. It
// is the first in mesh order, not the deepest.
int OrvoCollideUtil::CollideTriListWheel(const OrvoTriListData& mesh, const OrvoWheelColData& s, int cmax,
                                         OrvoContactGeom* contacts) {
    if (cmax < 1) {
        ORVO_PHY_REPORT("cnum<cmax", "OrvoContactGeom Overflow!\n", "OrvoCollideUtil::CollideTriListWheel");
        return 0;
    }
    for (int i = 0; i < mesh.num; ++i) {
        OrvoVec3 normal, pos;
        float depth = 0.0f;
        // Every code except 1 counts as a contact here, unlike the range check in TriangleResults.
        if (OrvoTriangleColUtil::CalcTriWheelCol(mesh.coldata[i], s, &normal, &pos, &depth) != 1) {
            contacts[0].depth = depth;
            contacts[0].pos = pos;
            contacts[0].normal = normal;
            return 1;
        }
    }
    return 0;
}

int OrvoCollideUtil::CalcTriListSphereColRes(const OrvoTriListData& mesh, const OrvoSphereColData& s,
                                             OrvoTriColResData* out, int max) {
    return TriangleResults(mesh, s, out, max, OrvoTriangleColUtil::CalcTriSphereCol);
}

int OrvoCollideUtil::CalcTriListSegColRes(const OrvoTriListData& mesh, const OrvoSegColData& s,
                                          OrvoTriColResData* out, int max) {
    return TriangleResults(mesh, s, out, max, OrvoTriangleColUtil::CalcTriSegCol);
}
