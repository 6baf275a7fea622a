// Collision queries per second: box against box on the separating axes (overlap test and
// contact), a sphere against a triangle-list mesh (contacts with shared-edge filtering), and
// the shapes' own queries over every kind pair with kernels (the dispatch on the two kinds).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyTriListMesh.h"

namespace {

constexpr int kBoxes = 256;

OrvoBoxColData MakeBox(uint32_t& s) {
    auto next = [&s]() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 9) / 8388608.0f;  // 0 .. 1
    };
    OrvoBoxColData b;
    b.center = OrvoVec3(next() * 4.0f, next() * 4.0f, next() * 4.0f);
    b.extent = OrvoVec3(0.5f + next(), 0.5f + next(), 0.5f + next());
    const float yaw = next() * 6.28f, pitch = next() * 6.28f;
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    b.axis[0] = OrvoVec3(cy, 0.0f, -sy);
    b.axis[1] = OrvoVec3(sy * sp, cp, cy * sp);
    b.axis[2] = OrvoVec3(sy * cp, -sp, cy * cp);
    return b;
}

std::vector<OrvoBoxColData> Boxes() {
    OrvoMath::Init();
    // Deeply sunk pairs leave a diagnostic file behind; keep it out of the working folder.
    static const std::string folder = std::filesystem::temp_directory_path().string();
    OrvoPhy_SetDiagnosticFolder(folder.c_str());
    std::vector<OrvoBoxColData> v;
    uint32_t s = 7;
    for (int i = 0; i < kBoxes; ++i) v.push_back(MakeBox(s));
    return v;
}

void BM_BoxBoxTest(benchmark::State& state) {
    const std::vector<OrvoBoxColData> boxes = Boxes();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrvoCollideUtil::TestBoxBoxCol(boxes[i], boxes[(i + 1) % kBoxes]));
        i = (i + 1) % kBoxes;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxBoxTest);

void BM_BoxBoxContact(benchmark::State& state) {
    const std::vector<OrvoBoxColData> boxes = Boxes();
    OrvoContactGeom contact;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            OrvoCollideUtil::BoxBoxColEx(boxes[i], boxes[(i + 1) % kBoxes], 1, &contact));
        i = (i + 1) % kBoxes;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxBoxContact);

// A grid of n x n squares, two triangles each, sharing their edges.
std::vector<OrvoTriColData> Grid(int n) {
    std::vector<OrvoTriColData> tris;
    auto vertex = [n](int x, int z) { return z * (n + 1) + x; };
    auto make = [](OrvoVec3 a, OrvoVec3 b, OrvoVec3 c, int ia, int ib, int ic, int id) {
        OrvoTriColData t = {};
        t.vert[0] = a;
        t.vert[1] = b;
        t.vert[2] = c;
        t.normal = OrvoVec3(0.0f, 1.0f, 0.0f);
        t.vindex[0] = ia;
        t.vindex[1] = ib;
        t.vindex[2] = ic;
        t.id = id;
        return t;
    };
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float fx = float(x), fz = float(z);
            const int id = int(tris.size());
            tris.push_back(make(OrvoVec3(fx, 0, fz), OrvoVec3(fx, 0, fz + 1), OrvoVec3(fx + 1, 0, fz),
                                vertex(x, z), vertex(x, z + 1), vertex(x + 1, z), id));
            tris.push_back(make(OrvoVec3(fx + 1, 0, fz), OrvoVec3(fx, 0, fz + 1), OrvoVec3(fx + 1, 0, fz + 1),
                                vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1), id + 1));
        }
    }
    return tris;
}

void BM_SphereTriList(benchmark::State& state) {
    OrvoMath::Init();
    const int n = int(state.range(0));
    const std::vector<OrvoTriColData> tris = Grid(n);
    OrvoPhyTriListMesh mesh(tris.data(), int(tris.size()));
    OrvoContactGeom contacts[8];
    OrvoSphereColData sphere;
    sphere.radius = 0.75f;
    int step = 0;
    for (auto _ : state) {
        sphere.center = OrvoVec3(0.37f * float(step % n), 0.5f, 0.53f * float((step / n) % n));
        benchmark::DoNotOptimize(
            OrvoCollideUtil::CollideTriListSphere(mesh.GetTriListData(), sphere, 8, contacts));
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = double(tris.size());
}
BENCHMARK(BM_SphereTriList)->Arg(4)->Arg(16);

// Shapes of every primitive kind and a small mesh, in two sets placed apart by less than their
// sizes, so that each shape of the first overlaps each of the second without sharing its
// centre; each iteration asks every pair of a first and a second shape that has kernels (both
// ways round) for its contacts. No pair is a shape with itself, whose coincident centres give
// no normal and a report on every call.
std::vector<OrvoSharedPtr<OrvoPhyBaseGeom>> Shapes(const std::vector<OrvoTriColData>& tris, float shift) {
    std::vector<OrvoSharedPtr<OrvoPhyBaseGeom>> shapes = {
        OrvoPhyGeomCreator::CreateSphere(0.8f, 1.0f),
        OrvoPhyGeomCreator::CreateBox(1.0f, 1.4f, 0.8f, 1.0f),
        OrvoPhyGeomCreator::CreateCapsuleZ(1.5f, 0.4f, 1.0f),
        OrvoPhyGeomCreator::CreatePlane(OrvoVec3(0, 1, 0), OrvoVec3(0, 0, 0)),
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(-1, -0.5f, -0.3f), OrvoVec3(1, 0.7f, 0.4f)),
        OrvoPhyGeomCreator::CreateTriListMesh(tris.data(), int(tris.size())),
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        OrvoMat4 frame;
        frame.Identity();
        frame[3] =
            OrvoVec4(0.5f + 0.1f * float(i) + shift, 0.2f + 0.5f * shift, 0.6f - 0.1f * float(i), 1.0f);
        shapes[i]->UpdateMatrix(frame);
    }
    return shapes;
}

void BM_ShapePairContacts(benchmark::State& state) {
    OrvoMath::Init();
    const std::vector<OrvoTriColData> tris = Grid(2);
    const std::vector<OrvoSharedPtr<OrvoPhyBaseGeom>> first = Shapes(tris, 0.0f);
    const std::vector<OrvoSharedPtr<OrvoPhyBaseGeom>> second = Shapes(tris, 0.35f);
    // Pairs without kernels (segment with segment, plane with mesh, mesh with mesh) are left out.
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            if (!(a == 4 && b == 4) && !((a == 3 || a == 5) && (b == 3 || b == 5))) pairs.emplace_back(a, b);
    OrvoContactGeom contacts[8];
    int64_t found = 0;
    for (auto _ : state) {
        int total = 0;
        for (const auto& p : pairs) total += first[p.first]->CalcCollide(second[p.second].Get(), 8, contacts);
        benchmark::DoNotOptimize(total);
        found += total;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pairs.size()));
    state.counters["contacts_per_pair"] = double(found) / double(state.iterations() * int64_t(pairs.size()));
}
BENCHMARK(BM_ShapePairContacts);

}  // namespace
