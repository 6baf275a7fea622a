/*
 * Cuts one terrain triangle at a time down to the part inside an outline on the ground and leaves
 * the result as triangles in m_listOutput. Clip puts the triangle's corners and the outline's
 * points into one node array as two linked rings and weaves each crossing into both; markCrossings
 * and trace then walk the rings, and Triangulate cuts up each traced polygon. Tests look at x and
 * z only, while heights and normals are interpolated from the triangle. Clip resets this shared
 * state each time, so the output has to be taken before the next call.
 */
#include "Terrain/OrvoTerrainCoverClipper.h"

#include <algorithm>
#include <cmath>

namespace {

// An absolute bound on the cross product of two edges, so it depends on their lengths as well as
// their angle: two edges of length 1 reach it at about a millionth of a radian.
const float kParallel = 1e-6f;

// Gives twice the area, of which only the sign is used. The corners (0,0), (1,0), (1,1) give 1,
// and in reverse order -1. An empty outline gives 0.
float SignedArea(const OrvoTerrainClipBounds& outline) {
    float area = 0.0f;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const OrvoVec2& a = outline[i];
        const OrvoVec2& b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// The normal is not brought back to unit length, and the colour is set to white instead of being
// interpolated.
OrvoTerrainVertex Lerp(const OrvoTerrainVertex& a, const OrvoTerrainVertex& b, float t) {
    OrvoTerrainVertex v;
    for (int k = 0; k < 3; ++k) {
        v.position[k] = a.position[k] + t * (b.position[k] - a.position[k]);
        v.normal[k] = a.normal[k] + t * (b.normal[k] - a.normal[k]);
    }
    v.color = 0xFFFFFFFFu;
    return v;
}

float X(const OrvoTerrainVertex& v) {
    return v.position[0];
}
float Z(const OrvoTerrainVertex& v) {
    return v.position[2];
}

float CrossOf(const OrvoTerrainVertex& a, const OrvoTerrainVertex& b, const OrvoTerrainVertex& c) {
    return OrvoTerrainCoverClipper::Cross(X(a), Z(a), X(b), Z(b), X(c), Z(c));
}

// Points on the ear's edges count as inside.
bool InEar(const OrvoTerrainVertex& a, const OrvoTerrainVertex& b, const OrvoTerrainVertex& c,
           const OrvoTerrainVertex& m) {
    return CrossOf(a, b, m) <= 0.0f && CrossOf(b, c, m) <= 0.0f && CrossOf(c, a, m) <= 0.0f;
}

}  // namespace

OrvoTerrainCoverClipper::OrvoTerrainCoverClipper(const OrvoTerrainClipBounds& outline) : m_Outline(outline) {
    // The terrain's triangles have a negative cross product at their corners, that is a
    // negative sum of a.x * b.z - b.x * a.z around them; an outline turning the other way is
    // reversed (its first point stays first).
    if (SignedArea(m_Outline) > 0.0f) {
        // Points 0 1 2 3 become 0 3 2 1. An empty outline has area 0 and does not get here, so
        // size() - 1 cannot wrap.
        for (size_t i = 1, j = m_Outline.size() - 1; i < j; ++i, --j) std::swap(m_Outline[i], m_Outline[j]);
    }
    for (Edge& edge : m_TriangleEdges) edge = Edge{0, 0};
}

// Tests the endless lines through the edges, not just the edges, because Clip decides crossings by
// the side of those lines. The comparison with zero is exact for the same reason.
bool OrvoTerrainCoverClipper::onTriangleLine(const OrvoVec2& p) const {
    for (int j = 0; j < 3; ++j) {
        const OrvoTerrainVertex& a = m_Triangle[j];
        const OrvoTerrainVertex& b = m_Triangle[(j + 1) % 3];
        if (Cross(X(a), Z(a), X(b), Z(b), p.x, p.y) == 0.0f) return true;
    }
    return false;
}

bool OrvoTerrainCoverClipper::insideTriangle(float x, float z) const {
    const OrvoTerrainVertex* v = m_Triangle;
    return Cross(X(v[0]), Z(v[0]), X(v[1]), Z(v[1]), x, z) <= 0.0f &&
           Cross(X(v[1]), Z(v[1]), X(v[2]), Z(v[2]), x, z) <= 0.0f &&
           Cross(X(v[2]), Z(v[2]), X(v[0]), Z(v[0]), x, z) <= 0.0f;
}

// Weights each corner by the area of the triangle opposite it, so the point lands on the terrain
// triangle's plane: heights 2, 4 and 6 with weights 0.5, 0.25 and 0.25 give 3.5. A triangle with
// almost no area in x and z lends the height and normal of its first corner. pointIndex refers to
// the outline as Clip last rotated it.
OrvoTerrainVertex OrvoTerrainCoverClipper::pointVertex(int pointIndex) const {
    const OrvoVec2& p = m_Outline[static_cast<size_t>(pointIndex)];
    const OrvoTerrainVertex* v = m_Triangle;
    const float area = CrossOf(v[0], v[1], v[2]);
    float w0 = 1.0f, w1 = 0.0f, w2 = 0.0f;
    if (std::fabs(area) > 1e-12f) {
        w0 = Cross(p.x, p.y, X(v[1]), Z(v[1]), X(v[2]), Z(v[2])) / area;
        w1 = Cross(X(v[0]), Z(v[0]), p.x, p.y, X(v[2]), Z(v[2])) / area;
        w2 = 1.0f - w0 - w1;
    }
    OrvoTerrainVertex out;
    out.position[0] = p.x;
    out.position[1] = w0 * v[0].position[1] + w1 * v[1].position[1] + w2 * v[2].position[1];
    out.position[2] = p.y;
    for (int k = 0; k < 3; ++k)
        out.normal[k] = w0 * v[0].normal[k] + w1 * v[1].normal[k] + w2 * v[2].normal[k];
    out.color = 0xFFFFFFFFu;
    return out;
}

// Links one node into both rings, sorted by fT along the triangle edge and by fS along the outline
// edge. With crossings at 0.2 and 0.7, one at 0.5 goes between them; equal values go behind those
// already there. The count of crossings ends each walk before it reaches the next corner or point,
// whose parameter is 0. Nodes are linked by index because push_back may move the array.
void OrvoTerrainCoverClipper::insertCrossing(int triangleEdge, int outlineEdge, const Node& crossing) {
    const int index = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back(crossing);
    Edge& tri = m_TriangleEdges[triangleEdge];
    int at = tri.nStart;
    for (int k = 0; k < tri.nCrossings; ++k) {
        const int next = m_Nodes[static_cast<size_t>(at)].nNextTriangle;
        if (m_Nodes[static_cast<size_t>(next)].fT > crossing.fT) break;
        at = next;
    }
    m_Nodes[static_cast<size_t>(index)].nNextTriangle = m_Nodes[static_cast<size_t>(at)].nNextTriangle;
    m_Nodes[static_cast<size_t>(at)].nNextTriangle = index;
    ++tri.nCrossings;

    Edge& line = m_OutlineEdges[static_cast<size_t>(outlineEdge)];
    at = line.nStart;
    for (int k = 0; k < line.nCrossings; ++k) {
        const int next = m_Nodes[static_cast<size_t>(at)].nNextOutline;
        if (m_Nodes[static_cast<size_t>(next)].fS > crossing.fS) break;
        at = next;
    }
    m_Nodes[static_cast<size_t>(index)].nNextOutline = m_Nodes[static_cast<size_t>(at)].nNextOutline;
    m_Nodes[static_cast<size_t>(at)].nNextOutline = index;
    ++line.nCrossings;
}

// Crossings are inserted as NODE_ENTERING for the time being; here they get their real kind by
// alternating along the outline. Starting outside, four crossings become entering, leaving,
// entering, leaving. Node 3 is the outline's first point, behind the three corners.
void OrvoTerrainCoverClipper::markCrossings(bool firstInside) {
    bool leaving = firstInside;
    const int first = 3;
    int at = m_Nodes[first].nNextOutline;
    for (size_t guard = 0; at != first && guard < m_Nodes.size(); ++guard) {
        Node& node = m_Nodes[static_cast<size_t>(at)];
        if (node.eKind == NODE_ENTERING || node.eKind == NODE_LEAVING) {
            node.eKind = leaving ? NODE_LEAVING : NODE_ENTERING;
            leaving = !leaving;
        }
        at = node.nNextOutline;
    }
}

// From an entering node it follows the outline to the next leaving one, then the triangle's ring
// to the next entering one, until it is back at the start. Entry E, outline point P, exit L and an
// enclosed corner C give the polygon E, P, L, C. This needs both rings to turn the same way, which
// the constructor sees to. Each way out returns true, so the result tells of crossings, not of
// triangles produced.
bool OrvoTerrainCoverClipper::trace() {
    const int first = 3;
    // Every walk is bounded by the number of nodes, so rings that do not meet the expected
    // pattern (an outline turning against itself) end the tracing instead of looping.
    const size_t limit = m_Nodes.size() + 1;
    size_t pieces = 0;
    OrvoTerrainVertexList piece;
    for (;;) {
        int start = -1;
        int at = first;
        for (size_t guard = 0; guard < limit; ++guard) {
            if (m_Nodes[static_cast<size_t>(at)].eKind == NODE_ENTERING) {
                start = at;
                break;
            }
            at = m_Nodes[static_cast<size_t>(at)].nNextOutline;
            if (at == first) break;
        }
        if (start < 0 || ++pieces > limit) return true;
        piece.clear();
        int current = start;
        for (size_t steps = 0;; ++steps) {
            if (steps > limit) return true;
            piece.push_back(m_Nodes[static_cast<size_t>(current)].vertex);
            // Keeps the outer loop from starting here again, and lets the walk along the triangle
            // recognise that it has closed the polygon.
            m_Nodes[static_cast<size_t>(current)].eKind = NODE_VISITED;
            int node = m_Nodes[static_cast<size_t>(current)].nNextOutline;
            size_t guard = 0;
            while (m_Nodes[static_cast<size_t>(node)].eKind != NODE_LEAVING) {
                if (++guard > limit) return true;
                if (m_Nodes[static_cast<size_t>(node)].eKind == NODE_POINT)
                    piece.push_back(pointVertex(m_Nodes[static_cast<size_t>(node)].nPointIndex));
                node = m_Nodes[static_cast<size_t>(node)].nNextOutline;
            }
            guard = 0;
            NODEKIND kind = NODE_LEAVING;
            for (;;) {
                if (++guard > limit) return true;
                kind = m_Nodes[static_cast<size_t>(node)].eKind;
                if (kind == NODE_ENTERING || kind == NODE_VISITED) break;
                piece.push_back(m_Nodes[static_cast<size_t>(node)].vertex);
                node = m_Nodes[static_cast<size_t>(node)].nNextTriangle;
            }
            if (node == start) {
                Triangulate(piece);
                break;
            }
            if (kind == NODE_VISITED) return true;
            current = node;
        }
    }
}

bool OrvoTerrainCoverClipper::Clip(const OrvoTerrainVertex& v0, const OrvoTerrainVertex& v1,
                                   const OrvoTerrainVertex& v2) {
    m_listOutput.clear();
    m_Nodes.clear();
    const int n = static_cast<int>(m_Outline.size());
    if (n < 3) return false;
    m_Triangle[0] = v0;
    m_Triangle[1] = v1;
    m_Triangle[2] = v2;
    // The rings start at an outline point off the triangle's lines (when there is one), whose
    // side then says for certain whether the first crossing enters or leaves.
    int first = 0;
    while (first < n && onTriangleLine(m_Outline[static_cast<size_t>(first)])) ++first;
    if (first == n) first = 0;
    // The member itself is rotated and stays so for the next triangle; only the starting point
    // changes, not the shape.
    std::rotate(m_Outline.begin(), m_Outline.begin() + first, m_Outline.end());
    for (int j = 0; j < 3; ++j) {
        // Corners take nodes 0 to 2 and outline points 3 to n + 2; markCrossings and trace count
        // on this layout.
        m_Nodes.push_back(Node{NODE_CORNER, m_Triangle[j], (j + 1) % 3, -1, 0.0f, 0.0f, -1});
        m_TriangleEdges[j] = Edge{j, 0};
    }
    m_OutlineEdges.assign(static_cast<size_t>(n), Edge{0, 0});
    for (int i = 0; i < n; ++i) {
        OrvoTerrainVertex point;
        point.position[0] = m_Outline[static_cast<size_t>(i)].x;
        // A placeholder height: trace replaces outline points by pointVertex when it uses them.
        point.position[1] = 0.0f;
        point.position[2] = m_Outline[static_cast<size_t>(i)].y;
        point.normal[0] = 0.0f;
        point.normal[1] = 1.0f;
        point.normal[2] = 0.0f;
        point.color = 0xFFFFFFFFu;
        m_Nodes.push_back(Node{NODE_POINT, point, -1, 3 + (i + 1) % n, 0.0f, 0.0f, i});
        m_OutlineEdges[static_cast<size_t>(i)] = Edge{3 + i, 0};
    }

    size_t crossings = 0;
    for (int i = 0; i < n; ++i) {
        const OrvoVec2& r = m_Outline[static_cast<size_t>(i)];
        const OrvoVec2& s = m_Outline[static_cast<size_t>((i + 1) % n)];
        for (int j = 0; j < 3; ++j) {
            const OrvoTerrainVertex& a = m_Triangle[j];
            const OrvoTerrainVertex& b = m_Triangle[(j + 1) % 3];
            const float den = (s.x - r.x) * (Z(b) - Z(a)) + (r.y - s.y) * (X(b) - X(a));
            if (std::fabs(den) < kParallel) continue;
            const float t =
                ((s.x - r.x) * r.y + r.x * (r.y - s.y) - (s.x - r.x) * Z(a) - (r.y - s.y) * X(a)) / den;
            if (!(t > 0.0f && t < 1.0f)) continue;
            // The outline edge crosses when its ends lie on either side of the triangle edge's
            // line, a point on the line counting as outside: an outline point on the edge is
            // then one crossing where the outline passes through it, none or two where it only
            // touches it, and entering and leaving alternate.
            const float dr = Cross(X(a), Z(a), X(b), Z(b), r.x, r.y);
            const float ds = Cross(X(a), Z(a), X(b), Z(b), s.x, s.y);
            if ((dr < 0.0f) == (ds < 0.0f)) continue;
            const OrvoTerrainVertex cross = Lerp(a, b, t);
            // dr and ds lie on different sides, so the divisor cannot be zero. With dr = -1 and ds
            // = 3 the crossing is at 0.25 of the outline edge.
            const float sParam = dr / (dr - ds);
            insertCrossing(j, i, Node{NODE_ENTERING, cross, -1, -1, t, sParam, -1});
            ++crossings;
        }
    }
    if (crossings == 0) {
        // An outline wholly inside the triangle is the triangle's only covered part: without
        // this a carpet smaller than one terrain triangle would not be drawn at all.
        for (int i = 0; i < n; ++i) {
            const OrvoVec2& p = m_Outline[static_cast<size_t>(i)];
            // An outline that encloses the whole triangle also ends here, with false and no
            // output, just like one that lies elsewhere.
            if (!insideTriangle(p.x, p.y)) return false;
        }
        OrvoTerrainVertexList polygon;
        for (int i = 0; i < n; ++i) polygon.push_back(pointVertex(i));
        Triangulate(polygon);
        return !m_listOutput.empty();
    }
    markCrossings(insideTriangle(m_Outline[0].x, m_Outline[0].y));
    return trace();
}

// Appends to m_listOutput, so several pieces of one triangle add up. A convex polygon goes
// straight to the fan at the end; otherwise ears are cut off until three points remain or a full
// round finds no corner turning the right way.
void OrvoTerrainCoverClipper::Triangulate(const OrvoTerrainVertexList& polygon) {
    OrvoTerrainVertexList q(polygon);
    size_t n = q.size();
    if (n < 3) return;
    bool convex = true;
    for (size_t j = 0; j < n && convex; ++j) convex = CrossOf(q[j], q[(j + 1) % n], q[(j + 2) % n]) <= 0.0f;
    if (!convex) {
        size_t j = 0, misses = 0;
        while (n > 3 && misses < n) {
            if (j >= n) j = 0;
            const OrvoTerrainVertex a = q[j], b = q[(j + 1) % n], c = q[(j + 2) % n];
            if (CrossOf(a, b, c) > 0.0f) {
                ++misses;
                ++j;
                continue;
            }
            for (size_t k = 3; k < n; ++k) {
                const size_t m = (j + k) % n;
                if (!InEar(a, b, c, q[m])) continue;
                const size_t bi = (j + 1) % n;
                OrvoTerrainVertexList first, second;
                // A point m inside the ear forbids cutting it, so the polygon is split along the
                // line from b to m, both ends going into both halves. With n = 6, j = 0 and m = 3
                // the halves are 1 2 3 and 3 4 5 0 1. Each half has fewer points than the whole,
                // so the recursion ends.
                for (size_t i = bi;; i = (i + 1) % n) {
                    first.push_back(q[i]);
                    if (i == m) break;
                }
                for (size_t i = m;; i = (i + 1) % n) {
                    second.push_back(q[i]);
                    if (i == bi) break;
                }
                Triangulate(first);
                Triangulate(second);
                return;
            }
            m_listOutput.push_back(a);
            m_listOutput.push_back(b);
            m_listOutput.push_back(c);
            q.erase(q.begin() + static_cast<std::ptrdiff_t>((j + 1) % n));
            --n;
            if (j >= n) j = 0;
            misses = 0;
        }
    }
    // A fan around q[0] turns n points into n - 2 triangles: five points give 0 1 2, 0 2 3 and 0 3
    // 4. After ear cutting it emits the last three points.
    for (size_t k = 1; k + 1 < n; ++k) {
        m_listOutput.push_back(q[0]);
        m_listOutput.push_back(q[k]);
        m_listOutput.push_back(q[k + 1]);
    }
}
