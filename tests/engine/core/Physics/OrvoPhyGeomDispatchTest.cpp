// Every shape kind asked about every other kind, in all three queries, over a few placements
// and fastenings: the answers, the records written and the reports shown must stay exactly
// what they were when each shape still switched on the other's kind itself.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "PhysicsFixture.h"
#include "support/TempFolder.h"

using namespace phytest;

namespace {

// A shape of any kind code that answers nothing itself: the other side of the pairs whose
// kind no real shape has (the map code, no kind, an unknown kind).
class KindOnly : public OrvoPhyBaseGeom {
public:
    explicit KindOnly(uint32_t kind) { m_uType = kind; }
    void UpdateMatrix(const OrvoMat4&) override {}
    void UpdateAABB() override {}
    bool TestCollide(const OrvoPhyBaseGeom*) override { return false; }
    bool CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) override { return false; }
    int CalcCollide(const OrvoPhyBaseGeom*, int, OrvoContactGeom*) override { return 0; }
};

struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Float(float f) { Bytes(&f, sizeof f); }
    void Vec(const OrvoVec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
};

// A report without the lines that say where in the source it was raised.
std::string WithoutSourcePosition(const std::string& text) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("## FILE:", 0) != 0 && line.rfind("## LINE:", 0) != 0) kept += line + "\n";
        at = end + 1;
    }
    return kept;
}

std::vector<OrvoTriColData> Mesh() {
    std::vector<OrvoTriColData> tris;
    tris.push_back(Tri(V(-2, 0, -2), V(-2, 0, 2), V(2, 0, -2), 0, 1, 2, 0));
    tris.push_back(Tri(V(2, 0, -2), V(-2, 0, 2), V(2, 0, 2), 2, 1, 3, 1));
    tris.push_back(Tri(V(-2, 0, -2), V(2, 0, -2), V(0, 2, -1), 0, 2, 4, 2));
    tris.push_back(Tri(V(0.6f, -1, -1.5f), V(0.6f, 2, 0), V(0.6f, -1, 1.5f), 5, 6, 7, 3));
    return tris;
}

OrvoSharedPtr<OrvoPhyBaseGeom> MakeKind(uint32_t kind, const std::vector<OrvoTriColData>& tris) {
    switch (kind) {
        case ORVO_PHYGEOM_SPHERE:
            return OrvoPhyGeomCreator::CreateSphere(0.8f, 1.0f);
        case ORVO_PHYGEOM_BOX:
            return OrvoPhyGeomCreator::CreateBox(1.0f, 1.4f, 0.8f, 1.0f);
        case ORVO_PHYGEOM_CAPSULE:
            return OrvoPhyGeomCreator::CreateCapsuleZ(1.5f, 0.4f, 1.0f);
        case ORVO_PHYGEOM_PLANE:
            return OrvoPhyGeomCreator::CreatePlane(V(0, 1, 0), V(0, 0, 0));
        case ORVO_PHYGEOM_SEGMENT:
            return OrvoPhyGeomCreator::CreateSegment(V(-1, -0.5f, -0.3f), V(1, 0.7f, 0.4f));
        case ORVO_PHYGEOM_WHEEL:
            return OrvoPhyGeomCreator::CreateWheel(0.7f);
        case ORVO_PHYGEOM_HORIZROUND:
            return OrvoPhyGeomCreator::CreateHorizRound(0.9f);
        case ORVO_PHYGEOM_TRILISTMESH:
            return OrvoPhyGeomCreator::CreateTriListMesh(tris.data(), int(tris.size()));
        default:
            return OrvoSharedPtr<OrvoPhyBaseGeom>(new KindOnly(kind));
    }
}

// Frames for the other shape: on top of the owner, offset and turned, far away.
OrvoMat4 Frame(int placement) {
    OrvoMat4 m;
    m.Identity();
    if (placement == 1) {
        const float c = std::cos(0.6f), s = std::sin(0.6f);
        m[0] = OrvoVec4(c, 0, -s, 0);
        m[2] = OrvoVec4(s, 0, c, 0);
        m[3] = OrvoVec4(0.45f, 0.35f, -0.25f, 1);
    } else if (placement == 2) {
        m[3] = OrvoVec4(0.1f, -0.6f, 0.2f, 1);
    } else if (placement == 3) {
        m[3] = OrvoVec4(40, 40, 40, 1);
    }
    return m;
}

OrvoMat4 OwnerFrame() {
    OrvoMat4 m;
    m.Identity();
    m[3] = OrvoVec4(0.05f, 0.3f, 0.02f, 1);
    return m;
}

class PhyGeomDispatch : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        m_tris = Mesh();
        // Deeply sunk pairs write diagnostic files: keep them out of the working folder.
        OrvoPhy_SetDiagnosticFolder(m_folder.Path().c_str());
    }
    void TearDown() override { OrvoPhy_SetDiagnosticFolder(nullptr); }

    // Reports raised since the last call, without their source positions.
    void HashNewReports(Hash& h) {
        const auto boxes = m_reports.Boxes();
        for (size_t i = m_seen; i < boxes.size(); ++i) h.Text(WithoutSourcePosition(boxes[i].text));
        h.Int(int64_t(boxes.size() - m_seen));
        m_seen = boxes.size();
    }

    void HashContacts(Hash& h, const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other, int n,
                      const OrvoContactGeom* c) {
        h.Int(n);
        for (int i = 0; i < n; ++i) {
            h.Float(c[i].depth);
            h.Vec(c[i].pos);
            h.Vec(c[i].normal);
            h.Int(c[i].g1 == owner);
            h.Int(c[i].g2 == other);
            h.Vec(c[i].tridbg.vert[0]);
            h.Int(c[i].tridbg.id);
            h.Vec(c[i].boxdbg.center);
            h.Vec(c[i].boxdbg.axis[2]);
        }
    }

    // One row of answers: this owner kind against every other kind.
    uint64_t Row(uint32_t ownerKind, int query) {
        Hash h;
        const uint32_t others[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 42};
        for (uint32_t otherKind : others) {
            for (int placement = 0; placement < 4; ++placement) {
                for (int fasten = 0; fasten < 4; ++fasten) {
                    if (query != 1 && fasten > 0) break;
                    OrvoSharedPtr<OrvoPhyBaseGeom> owner = MakeKind(ownerKind, m_tris);
                    OrvoSharedPtr<OrvoPhyBaseGeom> other = MakeKind(otherKind, m_tris);
                    owner->UpdateMatrix(OwnerFrame());
                    other->UpdateMatrix(Frame(placement));
                    if (query == 1) {
                        owner->SetFasten(fasten & 1);
                        other->SetFasten((fasten & 2) != 0);
                    }
                    if (query == 0) {
                        h.Int(owner->TestCollide(other.Get()));
                    } else if (query == 1) {
                        strOrvoSeparateData s;
                        std::memset(&s, 0x5A, sizeof s);
                        h.Int(owner->CalcCollide(other.Get(), &s));
                        h.Bytes(&s, sizeof s);
                    } else {
                        for (int capacity : {8, 1, 0}) {
                            OrvoContactGeom c[8];
                            std::memset(c, 0, sizeof c);
                            const int n = owner->CalcCollide(other.Get(), capacity, c);
                            HashContacts(h, owner.Get(), other.Get(), n, c);
                        }
                    }
                    HashNewReports(h);
                }
            }
        }
        return h.value;
    }

    std::vector<OrvoTriColData> m_tris;
    orvotest::TempFolder m_folder;
    size_t m_seen = 0;
};

TEST_F(PhyGeomDispatch, EveryKindPairAnswersAsBefore) {
    // Rows: sphere, box, capsule, plane, segment, wheel, horizontal round, triangle list.
    // Columns: the overlap test, the separation query, the contact query.
    const uint64_t golden[8][3] = {
        {0xb84e5147b8b68202ull, 0x937ade90d8dd2fb0ull, 0x3bdde58a5986e99bull},
        {0x9f2690dc8fe393c2ull, 0x0eefa10dd80f4110ull, 0x6ddfa9ab14a193ddull},
        {0x8bc51f99624abd62ull, 0x6258a8f3a55d92abull, 0x6317e65a08c720abull},
        {0x53b232af138ba66aull, 0x1cec7b9efe656abfull, 0x9a5d6f826d843c85ull},
        {0xadc58a4dad00c603ull, 0xee76f98c2b81a833ull, 0xe69ac7ca6d9c59e7ull},
        {0x5aa913f41fcfe793ull, 0xe504c39c14c29f83ull, 0x826e320dff934fc3ull},
        {0x67ce5739f984f3daull, 0xe504c39c14c29f83ull, 0xa6946cc31bb03957ull},
        {0xfa97199a40eb18eaull, 0xe504c39c14c29f83ull, 0x8fe5d26f44fa7201ull},
    };
    for (uint32_t kind = 1; kind <= 8; ++kind) {
        for (int query = 0; query < 3; ++query) {
            EXPECT_EQ(Row(kind, query), golden[kind - 1][query])
                << "owner kind " << kind << ", query " << query;
        }
    }
}

}  // namespace
