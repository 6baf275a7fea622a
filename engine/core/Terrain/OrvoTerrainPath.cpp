/*
 * Turns a path's Bezier curve into a closed outline and hands it to the terrain core as a cover
 * set. Update samples each curve section by repeated halving, offsets the samples to both sides,
 * joins the sides into one ring, and cleans that ring of near-duplicate points, straight runs and
 * small loops. Create has to come first, as it makes the curve and fetches the render group; a
 * path with a single anchor gets no outline yet.
 */
#include "Terrain/OrvoTerrainPath.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "Terrain/OrvoTerrainCore.h"

namespace {

const int kRun = 24;             // samples per curve section
const float kHalfWidth = 0.05f;  // of the bend vector, whose length is 2 on straight stretches
const int kLookAhead = 24;

float DistSqr(const OrvoVec2& a, const OrvoVec2& b) {
    const float dx = a.x - b.x, dz = a.y - b.y;
    return dx * dx + dz * dz;
}

// a / |a| by the fast reciprocal square root; zero for a zero vector.
OrvoVec2 Unit(const OrvoVec2& a) {
    const float lengthSqr = a.x * a.x + a.y * a.y;
    if (lengthSqr < 1e-20f) return OrvoVec2(0.0f, 0.0f);
    const float scale = OrvoMath::RSqrt(lengthSqr);
    return OrvoVec2(a.x * scale, a.y * scale);
}

// Splits the cubic held at s[0], s[1], s[m - 1] and s[m] into two halves in place and repeats
// until a half is 3 long, so 24 goes to 12, 6 and 3. Every third sample then lies on the curve.
// The length must be 3 times a power of two.
void SubdivideRun(OrvoVec2* s, int m) {
    const int h = m / 2;
    const OrvoVec2 p1 = s[1], p2 = s[m - 1];
    s[1] = OrvoVec2((s[0].x + p1.x) * 0.5f, (s[0].y + p1.y) * 0.5f);
    s[m - 1] = OrvoVec2((p2.x + s[m].x) * 0.5f, (p2.y + s[m].y) * 0.5f);
    const OrvoVec2 q((p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f);
    s[h - 1] = OrvoVec2((q.x + s[1].x) * 0.5f, (q.y + s[1].y) * 0.5f);
    s[h + 1] = OrvoVec2((q.x + s[m - 1].x) * 0.5f, (q.y + s[m - 1].y) * 0.5f);
    s[h] = OrvoVec2((s[h - 1].x + s[h + 1].x) * 0.5f, (s[h - 1].y + s[h + 1].y) * 0.5f);
    if (h > 3) {
        SubdivideRun(s, h);
        SubdivideRun(s + h, h);
    }
}

// Where the segment L..D crosses the segment Q0..Q1, if it does.
bool Crossing(const OrvoVec2& l, const OrvoVec2& d, const OrvoVec2& q0, const OrvoVec2& q1, OrvoVec2& x) {
    // The cross product of the two directions; near zero they are parallel and t cannot be found.
    const float k = (q1.y - q0.y) * (d.x - l.x) - (d.y - l.y) * (q1.x - q0.x);
    if (k * k < 1e-6f) return false;
    const float t = ((q0.x - l.x) * (q1.y - q0.y) - (q1.x - q0.x) * (q0.y - l.y)) / k;
    if (!(t >= 0.0f && t <= 1.0f)) return false;
    x = OrvoVec2(l.x + t * (d.x - l.x), l.y + t * (d.y - l.y));
    // Measures along z when the second segment has almost no extent in x. The point x is already
    // written here, so it counts only when the result is true.
    const float s =
        std::fabs(q1.x - q0.x) < 1e-6f ? (x.y - q0.y) / (q1.y - q0.y) : (x.x - q0.x) / (q1.x - q0.x);
    return s >= 0.0f && s <= 1.0f;
}

}  // namespace

OrvoTerrainPath::OrvoTerrainPath(OrvoTerrainCore* terrain, uint32_t id)
    : OrvoTerrainObject(terrain, id, ORVOTERRAINOBJECT_PATH),
      m_pGroup(nullptr),
      m_pCurve(nullptr),
      m_pCoverSet(nullptr),
      m_Generator(this) {}

OrvoTerrainPath::~OrvoTerrainPath() {
    delete m_pCurve;
}

void OrvoTerrainPath::Create(float x, float z, const OrvoShaderPtr& shader) {
    OrvoTerrainObject::Create(OrvoVec3(x, 0.0f, z), OrvoAABB(OrvoVec3(x, 0.0f, z), OrvoVec3(x, 0.0f, z)));
    if (m_pTerrain != nullptr) m_pGroup = m_pTerrain->CreateCoverRenderGroup(shader);
    delete m_pCurve;
    m_pCurve = new OrvoBezierCurve2D();
    if (m_pCurve != nullptr) m_pCurve->AppendControlPoint(OrvoVec2(x, z));
}

void OrvoTerrainPath::Reset() {
    SetDirty(true);
    Update();
}

void OrvoTerrainPath::Update() {
    OrvoTerrainObject::Update();
    if (m_pCurve == nullptr || m_pCurve->GetControlPointCount() <= 3 || m_pTerrain == nullptr) return;
    const int sections = m_pCurve->GetSectionCount();
    if (sections < 1) return;
    OrvoTerrainArray<OrvoVec2> samples(static_cast<size_t>(kRun * sections + 1), OrvoVec2(0.0f, 0.0f));
    for (int k = 0; k < sections; ++k) {
        // The control points of the section, wrapping to the first anchor on a closed curve.
        const OrvoBezierCurve2D::ControlPoint* points[4];
        m_pCurve->GetControlPoints(points, k);
        // Neighbouring sections share the sample between them, hence one extra sample in all: 2
        // sections take 49.
        OrvoVec2* run = &samples[static_cast<size_t>(kRun * k)];
        run[0] = points[0]->point;
        run[1] = points[1]->point;
        run[kRun - 1] = points[2]->point;
        run[kRun] = points[3]->point;
        SubdivideRun(run, kRun);
    }
    // Curve points are 3 samples apart, 8 steps per section. The two end points are left out, as
    // the bend needs a neighbour on each side.
    const int last = 8 * sections;
    OrvoTerrainClipBounds left, right;
    for (int j = 1; j < last; ++j) {
        const OrvoVec2& a = samples[static_cast<size_t>(3 * (j - 1))];
        const OrvoVec2& b = samples[static_cast<size_t>(3 * j)];
        const OrvoVec2& c = samples[static_cast<size_t>(3 * (j + 1))];
        const OrvoVec2 e1 = Unit(OrvoVec2(a.x - b.x, a.y - b.y));
        const OrvoVec2 e2 = Unit(OrvoVec2(b.x - c.x, b.y - c.y));
        const OrvoVec2 m(e1.x + e2.x, e1.y + e2.y);
        // The sum of two unit directions, turned a quarter: length 2 on a straight stretch gives
        // 0.1 to each side, a right-angle bend about 0.07.
        const OrvoVec2 side(kHalfWidth * m.y, -kHalfWidth * m.x);
        left.push_back(OrvoVec2(b.x + side.x, b.y + side.y));
        right.push_back(OrvoVec2(b.x - side.x, b.y - side.y));
    }
    OrvoTerrainClipBounds outline(left);
    // The second side runs backwards so that the ring closes around the ribbon.
    outline.insert(outline.end(), right.rbegin(), right.rend());
    const int w = static_cast<int>(outline.size());

    OrvoTerrainClipBounds clean;
    if (w > 0) clean.push_back(outline[0]);
    int i = 1;
    while (i <= w - 2) {
        const OrvoVec2 d = outline[static_cast<size_t>(i)], n = outline[static_cast<size_t>(i + 1)];
        const OrvoVec2 l = clean.back();
        const float dn = DistSqr(d, n), dl = DistSqr(d, l);
        // Drops points nearer than 0.001 to a neighbour, which also keeps the divisor below from
        // being zero.
        if (dn < 1e-6f || dl < 1e-6f || dl + dn < 0.0001f) {
            ++i;
            continue;
        }
        const float cosine =
            ((d.x - n.x) * (d.x - l.x) + (d.y - n.y) * (d.y - l.y)) / (std::sqrt(dn) * std::sqrt(dl));
        // -1 is a straight run and 1 a spike turning back on itself; the point is dropped in both
        // cases.
        if (cosine < -0.999f || cosine > 0.999f) {
            ++i;
            continue;
        }
        bool crossed = false;
        for (int k = i + 1; k < w - 1 && k < i + kLookAhead; ++k) {
            OrvoVec2 x;
            if (!Crossing(l, d, outline[static_cast<size_t>(k)], outline[static_cast<size_t>(k + 1)], x))
                continue;
            if (DistSqr(x, l) >= 0.0001f) clean.push_back(x);
            // Resumes behind the crossed edge, so the points of the loop are left out.
            i = k + 1;
            crossed = true;
            break;
        }
        if (crossed) continue;
        clean.push_back(d);
        ++i;
    }
    if (w > 1 && DistSqr(outline[static_cast<size_t>(w - 1)], clean.back()) > 0.001f)
        clean.push_back(outline[static_cast<size_t>(w - 1)]);

    m_listPoints = clean;
    if (m_pCoverSet != nullptr) m_pTerrain->DeleteCoverSet(m_pCoverSet);
    m_pCoverSet = m_pTerrain->CreateCoverSet(this, m_listPoints, m_pGroup, &m_Generator);
}
