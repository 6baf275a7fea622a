// Frustum culling of axis-aligned boxes: the frustum-space CullAABB against the classic test
// of the box against six world-space planes, on the same boxes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Math/OrvoAABB.h"
#include "Math/OrvoFrustum.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoPlane.h"

namespace {

// Holds one frustum in two forms, the object itself and its six planes, along with the boxes that
// both benchmarks test.
struct Scene {
    OrvoFrustum frustum;
    OrvoPlane planes[6];  // world space, normals pointing out
    std::vector<OrvoAABB> boxes;
};

const Scene& MakeScene() {
    static Scene scene;
    // A filled box list marks the scene as built, so the second benchmark gets the very same boxes
    // and planes.
    if (!scene.boxes.empty()) return scene;
    OrvoMath::Init();
    // The axis is a turn of 0.3 radians about y, so the side planes are not aligned with the
    // boxes.
    float a = 0.3f, c = std::cos(a), s = std::sin(a);
    scene.frustum.SetOrigin(OrvoVec3(5, 2, -3));
    scene.frustum.SetAxis(OrvoMat3(c, 0, -s, 0, 1, 0, s, 0, c));
    scene.frustum.SetSize(1.0f, 500.0f, 500.0f, 375.0f);
    OrvoPlane local[6];
    scene.frustum.ToPlanes(local);
    // ToPlanes gives planes relative to the frustum's origin; moving them by that origin puts them
    // in the world space of the boxes.
    for (int i = 0; i < 6; ++i) scene.planes[i] = local[i].Translate(scene.frustum.GetOrigin());
    uint32_t r = 1;
    auto next = [&r](float lo, float hi) {
        // Takes 15 bits of the generator state and scales them to lo up to, but not including, hi.
        // A draw of 41 in the range -800 to 800 gives about -798.
        r = r * 214013u + 2531011u;
        return lo + (hi - lo) * float((r >> 16) & 0x7FFF) / 32768.0f;
    };
    for (int i = 0; i < 4096; ++i) {
        OrvoVec3 centre(next(-800, 800), next(-200, 200), next(-800, 800));
        // Half sizes are at least 0.5, so the minimum corner lies below the maximum on each axis.
        OrvoVec3 half(next(0.5f, 10), next(0.5f, 10), next(0.5f, 10));
        scene.boxes.push_back(OrvoAABB(OrvoVec3(centre.x - half.x, centre.y - half.y, centre.z - half.z),
                                       OrvoVec3(centre.x + half.x, centre.y + half.y, centre.z + half.z)));
    }
    return scene;
}

void BM_CullAABB(benchmark::State& state) {
    const Scene& scene = MakeScene();
    for (auto _ : state) {
        int culled = 0;
        for (const OrvoAABB& box : scene.boxes) culled += scene.frustum.CullAABB(box);
        benchmark::DoNotOptimize(culled);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.boxes.size()));
}
BENCHMARK(BM_CullAABB);

void BM_SixPlaneAABB(benchmark::State& state) {
    const Scene& scene = MakeScene();
    for (auto _ : state) {
        int culled = 0;
        for (const OrvoAABB& box : scene.boxes) {
            bool out = false;
            for (const OrvoPlane& plane : scene.planes) {
                // The normals point out, so a box wholly in front of one plane is outside and the
                // other planes need no test. A box that straddles planes is kept, after all six
                // tests.
                if (box.PlaneSide(plane, 0.0f) == ORVO_PLANESIDE_FRONT) {
                    out = true;
                    break;
                }
            }
            culled += out;
        }
        benchmark::DoNotOptimize(culled);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.boxes.size()));
}
BENCHMARK(BM_SixPlaneAABB);

}  // namespace
