// Collision queries per second: box against box on the separating axes (overlap test and
// contact), and a sphere against a triangle-list mesh (contacts with shared-edge filtering).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "Physics/OrvoCollideUtil.h"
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

}  // namespace
