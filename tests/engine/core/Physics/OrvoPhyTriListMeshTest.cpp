/*
 * Exercises the triangle list mesh: how triangles sharing an edge are linked, how linking errors
 * are listed and appended to a report file, and what contact and result queries return for several
 * shapes. The mesh tests build triangles with explicit vertex indices, construct a mesh over them
 * and read back its link data or query output. The fixture directs diagnostics to a temporary
 * folder, so a report written during construction can be read afterwards. A last test covers the
 * matrices and defaults a map keeps.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhySphere.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "PhysicsFixture.h"
#include "platform/Path.h"
#include "support/TempFolder.h"

using namespace phytest;

namespace {

class TriListMesh : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ASSERT_FALSE(m_temp.Path().empty());
        // Must come before a mesh is built, because the constructor already writes the report that
        // the tests read.
        OrvoPhy_SetDiagnosticFolder(m_folder);
    }
    // Runs before the fixture is destroyed, so the setting is dropped while m_temp still exists.
    void TearDown() override { OrvoPhy_SetDiagnosticFolder(nullptr); }
    std::string ReportPath() const { return std::string(m_folder) + "/TriErrorReport.txt"; }
    // A missing report gives an empty string, the same as an empty file, so a line count of zero
    // cannot tell the two apart.
    std::string ReportFile() const {
        std::string text;
        if (FILE* f = std::fopen(ReportPath().c_str(), "rb")) {
            char buf[256];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }
    orvotest::TempFolder m_temp;
    // Has to stay below m_temp: members are initialised in declaration order and this initialiser
    // reads m_temp.
    const char* m_folder = m_temp.Path().c_str();
};

OrvoMat4 Identity() {
    OrvoMat4 m;
    m.Identity();
    return m;
}

// Two floor triangles sharing the diagonal of the square (0..2, 0..2): vertex indices
// 0 (0,0), 1 (0,2), 2 (2,0), 3 (2,2).
void Square(OrvoTriColData tris[2]) {
    // Both triangles wind so that their normal points to +y; for the first, (0,0,2) x (2,0,0) =
    // (0,4,0). The contact normals expected by the tests depend on this winding. The last four
    // arguments are the three vertex indices and the triangle id.
    tris[0] = Tri(V(0, 0, 0), V(0, 0, 2), V(2, 0, 0), 0, 1, 2, 0);
    tris[1] = Tri(V(2, 0, 0), V(0, 0, 2), V(2, 0, 2), 2, 1, 3, 1);
}

TEST_F(TriListMesh, LinksNeighboursAcrossTheSharedEdge) {
    // Later triangle A shares indices 4 and 7 at its corners 0 and 2 with B's corners 1 and 0.
    OrvoTriColData tris[2] = {Tri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 7, 4, 9, 0),
                              Tri(V(1, 0, 0), V(2, 0, 1), V(0, 0, 0), 4, 8, 7, 1)};
    OrvoPhyTriListMesh mesh(tris, 2);
    const OrvoTriListData& d = mesh.GetTriListData();
    ASSERT_EQ(d.num, 2);
    EXPECT_EQ(d.linknum, 2);
    EXPECT_EQ(mesh.GetTriCount(), 2);
    // A link slot belongs to the edge opposite the corner of the same number. The shared edge 4-7
    // joins corners 2 and 0 of the second triangle, so it uses slot 1; in the first triangle it
    // joins corners 0 and 1, so it uses slot 2.
    EXPECT_EQ(d.linklist[1].link[1], &d.linklist[0]);
    EXPECT_EQ(d.linklist[0].link[2], &d.linklist[1]);
    EXPECT_EQ(d.linklist[1].tri_id, 1);
    // Slot 0 is the edge 4-9, which no other triangle has.
    EXPECT_EQ(d.linklist[0].link[0], nullptr);
    EXPECT_EQ(mesh.GetErrorCount(), 0);
    // Bounds of every corner; a placement update leaves them.
    EXPECT_VEC_NEAR(mesh.GetAABB().GetMax(), 2, 0, 1, 0);
    mesh.UpdateMatrix(Identity());
    EXPECT_VEC_NEAR(mesh.GetAABB().GetMin(), 0, 0, 0, 0);
}

TEST_F(TriListMesh, EdgeSharedByThreeTrianglesIsReportedOnce) {
    // The three triangles have vertices 0 and 1 at corners 0 and 1, so they compete for link slot
    // 2. The ids differ from the list positions to show which of the two an error carries.
    OrvoTriColData tris[3] = {Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), 0, 1, 2, 10),
                              Tri(V(0, 0, 0), V(1, 0, 0), V(0, -1, 0), 0, 1, 3, 11),
                              Tri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 0, 1, 4, 12)};
    OrvoPhyTriListMesh mesh(tris, 3);
    ASSERT_EQ(mesh.GetErrorCount(), 3);
    // The errors are not in list order: the first triangle comes first, then the third, then the
    // second.
    EXPECT_EQ(mesh.GetErrorTriangle(0).id, 10);
    EXPECT_EQ(mesh.GetErrorTriangle(1).id, 12);
    EXPECT_EQ(mesh.GetErrorTriangle(2).id, 11);
    EXPECT_EQ(mesh.GetErrorType(0), 2);
    const OrvoTriListData& d = mesh.GetTriListData();
    // A later pairing replaces an earlier one. The third triangle meets the first and then the
    // second, so both of those end up pointing at the third, and the third at the second.
    EXPECT_EQ(d.linklist[0].link[2], &d.linklist[2]);
    EXPECT_EQ(d.linklist[1].link[2], &d.linklist[2]);
    EXPECT_EQ(d.linklist[2].link[2], &d.linklist[1]);
    const std::string report = ReportFile();
    // Position 0 means the report begins with this text, so its first entry is the first listed
    // error.
    EXPECT_EQ(report.find("ERROR_MULTI_LINK: 10\nVector0:\t0.00000,0.00000,0.00000\n"), 0u);
    size_t lines = 0;
    for (char c : report) lines += c == '\n';
    // Three errors of four lines each.
    EXPECT_EQ(lines, 12u);
}

// Without a folder from the host the report goes to the user's state folder, never to the
// working folder; with neither a folder nor a home it is not written at all. The appended
// report is bounded: a full one is moved aside and begun anew.
TEST_F(TriListMesh, TheReportNeverGoesToTheWorkingFolderAndStaysBounded) {
    // Three triangles on one edge produce errors, so building a mesh from them is enough to
    // trigger a report.
    OrvoTriColData tris[3] = {Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), 0, 1, 2, 10),
                              Tri(V(0, 0, 0), V(1, 0, 0), V(0, -1, 0), 0, 1, 3, 11),
                              Tri(V(0, 0, 0), V(1, 0, 0), V(0, 0, 1), 0, 1, 4, 12)};
    const std::string inWorkingFolder = platform::JoinPath(platform::CurrentFolder(), "TriErrorReport.txt");
    // A file left there by something else must not fail the test, so only a change in its presence
    // counts.
    const bool wasThere = platform::PathExists(inWorkingFolder);
    // Copies the value into a string, because a pointer from getenv may go stale once setenv or
    // unsetenv runs. An unset variable stays distinct from an empty one, so restore can put back
    // either state.
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const std::optional<std::string> state = keep("XDG_STATE_HOME"), home = keep("HOME");
    OrvoPhy_SetDiagnosticFolder(nullptr);
    // The test does not create this folder, so finding the file below also shows that the missing
    // folders were made.
    setenv("XDG_STATE_HOME", (m_temp.Path() + "/state").c_str(), 1);
    const std::string inState = m_temp.Path() + "/state/orvo/log/TriErrorReport.txt";
    { OrvoPhyTriListMesh mesh(tris, 3); }
    EXPECT_TRUE(platform::IsRegularFile(inState));
    // A full report is moved aside when the next one is appended.
    std::FILE* full = std::fopen(inState.c_str(), "ab");
    ASSERT_NE(full, nullptr);
    // The filler alone has the maximum size and comes on top of the first report, so the file is
    // past the limit before the next mesh is built.
    const std::string filler(size_t(kOrvoPhyMaxDiagnosticLogSize), 'x');
    std::fwrite(filler.data(), 1, filler.size(), full);
    std::fclose(full);
    { OrvoPhyTriListMesh mesh(tris, 3); }
    EXPECT_TRUE(platform::IsRegularFile(inState + ".old"));
    EXPECT_LT(platform::FileSize(inState).value_or(0), 4096u);
    // Both variables have to go, since HOME is the fallback when the state folder is not set.
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    EXPECT_EQ(OrvoPhy_DiagnosticLogFolder(), "");
    EXPECT_EQ(OrvoPhy_OpenDiagnosticFile("TriErrorReport.txt", "ab+"), nullptr);
    { OrvoPhyTriListMesh mesh(tris, 3); }
    restore("XDG_STATE_HOME", state);
    restore("HOME", home);
    EXPECT_EQ(platform::PathExists(inWorkingFolder), wasThere);
}

TEST_F(TriListMesh, ErrorListKeepsSixteen) {
    // Eighteen triangles on one edge: the list fills at sixteen and stays there.
    OrvoTriColData tris[18];
    // Each triangle has its own third index, 2 + i, so edge 0-1 is the only one they share.
    for (int i = 0; i < 18; ++i) tris[i] = Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, float(i)), 0, 1, 2 + i, i);
    OrvoPhyTriListMesh mesh(tris, 18);
    EXPECT_EQ(mesh.GetErrorCount(), 16);
    size_t lines = 0;
    for (char c : ReportFile()) lines += c == '\n';
    // The report stops with the list: sixteen errors of four lines give 64 lines, and later errors
    // are not written either.
    EXPECT_EQ(lines, 16u * 4u);
}

TEST_F(TriListMesh, SharedEdgeContactIsReportedOnce) {
    OrvoTriColData tris[2];
    Square(tris);
    OrvoSharedPtr<OrvoPhyBaseGeom> mesh = OrvoPhyGeomCreator::CreateTriListMesh(tris, 2);
    OrvoSharedPtr<OrvoPhyBaseGeom> sphere = OrvoPhyGeomCreator::CreateSphere(0.5f, 0);
    OrvoMat4 at = Identity();
    // The diagonal is the line x + z = 2. At height 0.3 the sphere of radius 0.5 reaches both
    // triangles there, yet one contact is expected.
    at[3] = OrvoVec4(1, 0.3f, 1, 1);  // over the middle of the shared diagonal
    sphere->UpdateMatrix(at);
    OrvoContactGeom g[8];
    ASSERT_EQ(mesh->CalcCollide(sphere.Get(), 8, g), 1);
    EXPECT_EQ(g[0].g1, mesh.Get());
    EXPECT_EQ(g[0].g2, sphere.Get());
    EXPECT_VEC_NEAR(g[0].normal, 0, -1, 0, 1e-6f);  // from the sphere towards the mesh
    // Seen from the sphere the normal points away from the mesh.
    ASSERT_EQ(sphere->CalcCollide(mesh.Get(), 8, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, 1, 0, 1e-6f);
    EXPECT_EQ(g[0].g1, sphere.Get());

    // Over one triangle's interior: one face contact. The result query reports every
    // triangle touched, the shared edge twice.
    at[3] = OrvoVec4(0.5f, 0.3f, 0.5f, 1);
    sphere->UpdateMatrix(at);
    EXPECT_EQ(mesh->CalcCollide(sphere.Get(), 8, g), 1);
    at[3] = OrvoVec4(1, 0.3f, 1, 1);
    sphere->UpdateMatrix(at);
    OrvoTriColResBufSharedPtr res =
        static_cast<OrvoPhyTriListMesh*>(mesh.Get())->CalcCollideRes(sphere.Get());
    EXPECT_EQ(res->GetNum(), 2);
    EXPECT_TRUE(static_cast<OrvoPhyTriListMesh*>(mesh.Get())->CalcCollideEx(sphere.Get())->GetNum() == 2);
}

TEST_F(TriListMesh, QueriesStopAtTheirCapacity) {
    // Four separate floor triangles under one big sphere.
    OrvoTriColData tris[4];
    // Indices 3i to 3i + 2 are used once each, so no triangles are linked and no contact is
    // dropped as a shared edge.
    for (int i = 0; i < 4; ++i)
        tris[i] =
            Tri(V(float(i), 0, 0), V(float(i), 0, 0.5f), V(i + 0.5f, 0, 0), 3 * i, 3 * i + 1, 3 * i + 2, i);
    OrvoPhyTriListMesh mesh(tris, 4);
    // The farthest corner is about 2.1 from the centre, so a radius of 3 covers all four triangles
    // and only the capacity limits the count.
    const OrvoSphereColData s = Sphere(V(2, 0.5f, 0.1f), 3);
    OrvoContactGeom g[4];
    EXPECT_EQ(OrvoCollideUtil::CollideTriListSphere(mesh.GetTriListData(), s, 4, g), 4);
    EXPECT_EQ(OrvoCollideUtil::CollideTriListSphere(mesh.GetTriListData(), s, 2, g), 2);
    EXPECT_EQ(OrvoCollideUtil::CollideTriListSphere(mesh.GetTriListData(), s, 0, g), 0);
    EXPECT_TRUE(Reported("OrvoContactGeom Overflow!"));
    const OrvoTriColData* hits[4];
    EXPECT_EQ(OrvoCollideUtil::TestTriListSphereCol(mesh.GetTriListData(), s, hits, 3), 3);
    // The hits point into the triangle array the mesh exposes, starting with its first entry.
    EXPECT_EQ(hits[0], &mesh.GetTriListData().coldata[0]);
    OrvoTriColResData res[4];
    EXPECT_EQ(OrvoCollideUtil::CalcTriListSphereColRes(mesh.GetTriListData(), s, res, 2), 2);
    // Wheels and rounds take the first triangle only.
    EXPECT_EQ(OrvoCollideUtil::CollideTriListWheel(mesh.GetTriListData(),
                                                   Wheel(V(0.1f, 0.2f, 0.1f), V(1, 0, 0), 0.5f), 4, g),
              1);
}

TEST_F(TriListMesh, BoxContactsCarryTheTriangleAndTheBox) {
    OrvoTriColData tris[2];
    Square(tris);
    OrvoSharedPtr<OrvoPhyBaseGeom> mesh = OrvoPhyGeomCreator::CreateTriListMesh(tris, 2);
    OrvoSharedPtr<OrvoPhyBaseGeom> box = OrvoPhyGeomCreator::CreateBox(0.5f, 0.5f, 0.5f, 0);
    OrvoMat4 at = Identity();
    at[3] = OrvoVec4(0.5f, 0.2f, 0.5f, 1);
    box->UpdateMatrix(at);
    OrvoContactGeom g[4];
    ASSERT_EQ(box->CalcCollide(mesh.Get(), 4, g), 1);
    EXPECT_VEC_NEAR(g[0].normal, 0, 1, 0, 1e-6f);
    // The box arguments are full lengths: half of 0.5 reaches 0.25 below the centre at height 0.2,
    // which leaves a depth of 0.05.
    EXPECT_NEAR(g[0].depth, 0.05f, 1e-5f);
    EXPECT_EQ(g[0].tridbg.id, 0);
    EXPECT_VEC_NEAR(g[0].boxdbg.center, 0.5f, 0.2f, 0.5f, 0);
}

TEST_F(TriListMesh, SegmentProbeAndUnsupportedProbes) {
    OrvoTriColData tris[2];
    Square(tris);
    OrvoPhyTriListMesh mesh(tris, 2);
    // At x + z = 1 the segment passes through the first triangle only.
    OrvoSharedPtr<OrvoPhyBaseGeom> seg =
        OrvoPhyGeomCreator::CreateSegment(V(0.5f, 5, 0.5f), V(0.5f, -5, 0.5f));
    seg->UpdateMatrix(Identity());
    OrvoTriColResBufSharedPtr res = mesh.CalcCollideRes(seg.Get());
    ASSERT_EQ(res->GetNum(), 1);
    EXPECT_EQ(res->GetData(0)->tri, &mesh.GetTriListData().coldata[0]);
    EXPECT_VEC_NEAR(res->GetData(0)->pos, 0.5f, 0, 0.5f, 1e-6f);
    // The segment's direction and the reversed triangle normal are both (0,-1,0) here, so this
    // value does not tell which of them is stored.
    EXPECT_VEC_NEAR(res->GetData(0)->dir, 0, -1, 0, 0);
    EXPECT_FLOAT_EQ(res->GetData(0)->depth, 0.0f);

    OrvoSharedPtr<OrvoPhyBaseGeom> box = OrvoPhyGeomCreator::CreateBox(1, 1, 1, 0);
    EXPECT_EQ(mesh.CalcCollideRes(box.Get())->GetNum(), 0);
    // Must be checked before the plane probe, which does raise a report. A box gets an empty
    // result silently.
    EXPECT_EQ(Reports(), "");
    OrvoSharedPtr<OrvoPhyBaseGeom> plane = OrvoPhyGeomCreator::CreatePlane(V(0, 1, 0), V(0, 0, 0));
    EXPECT_FALSE(mesh.TestCollide(plane.Get()));
    EXPECT_TRUE(Reported("Not Support Now!"));

    // An empty mesh answers nothing.
    OrvoPhyTriListMesh empty(nullptr, 0);
    OrvoContactGeom g;
    EXPECT_EQ(empty.CalcCollide(seg.Get(), 1, &g), 0);
    EXPECT_FALSE(empty.TestCollide(seg.Get()));
    EXPECT_EQ(empty.CalcCollideRes(seg.Get())->GetNum(), 0);
}

// The overrides answer nothing, which leaves the state kept by the base class as the thing under
// test.
class TestMap : public OrvoPhyMap {
public:
    void UpdateAABB() override {}
    bool TestCollide(const OrvoPhyBaseGeom*) override { return false; }
    bool CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) override { return false; }
    int CalcCollide(const OrvoPhyBaseGeom*, int, OrvoContactGeom*) override { return 0; }
    OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom*) override { return OrvoTriColBufSharedPtr(); }
    OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom*) override {
        return OrvoTriColResBufSharedPtr();
    }
};

TEST_F(TriListMesh, MapKeepsWorldAndInverse) {
    TestMap map;
    EXPECT_EQ(map.GetCollideLayer(), 0xFFFFFFFFu);
    EXPECT_EQ(map.GetCollideTriNum(), 0);
    EXPECT_EQ(map.GetType(), 0u);
    OrvoMat4 frame = Identity();
    // Row 3 holds the translation, so with no rotation the inverse has (-1,-2,-3) there.
    frame[3] = OrvoVec4(1, 2, 3, 1);
    map.UpdateMatrix(frame);
    EXPECT_FLOAT_EQ(map.GetWorldMatrix()[3].y, 2.0f);
    EXPECT_FLOAT_EQ(map.GetInvWorldMatrix()[3].z, -3.0f);
    map.SetCollideLayer(5);
    EXPECT_EQ(map.GetCollideLayer(), 5u);
}

}  // namespace
