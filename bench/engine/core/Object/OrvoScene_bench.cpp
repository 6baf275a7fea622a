// The scene's walk and the render queue per render unit, at 100, 1,000 and 10,000 units:
// - walking a tree of entities under a camera, each queueing its one unit (world matrix copy,
//   primitive, unit, filing by layer, group and pass), against pushing the same number of
//   ready-made units onto a flat vector;
// - sorting a group's transparent units far to near, against std::stable_sort doing the same
//   job (each unit's far side in view space worked out from its box, world and view matrices,
//   the units stable-sorted by it and put back in that order), and against std::stable_sort of
//   the same number of precomputed float keys (the floor: no unit is looked at).
// - building a chain of plain nodes below the camera, each added below the last one, and
//   destroying it again (the time per chain; a chain inherits the scene's render states);
// - the scene's update pass over the same tree of entities, per node ("ns_per_node"), against a
//   flat loop composing each node's matrix with its parent's (a std::array multiply per node),
//   the least an update of a node's place does.
// The back end draws nothing (there is no window), and the packet buffer is made large enough
// for 10,000 units; the units per second counters are what to compare.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderQueue.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "platform/Report.h"

namespace {

// The engine over the headless back end, a camera and `count` entities sharing one quad.
class Stage {
public:
    explicit Stage(int count) {
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        m_pPackets = new OrvoRenderPacketBuffer(16u << 20);
        scene = new OrvoScene();
        camera = new OrvoCamera();
        *scene << camera;
        shader = OrvoShaderPtr(
            OrvoShaderManager::GetSingleton().Create(OrvoString("plain"), OrvoString(), nullptr, nullptr));
        shader->CreateTechnique()->CreatePass()->SetLightEnabled(false);
        OrvoMeshPtr quad = Quad();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-10.0f, 10.0f), depth(30.0f, 60.0f);
        for (int i = 0; i < count; ++i) {
            OrvoEntity* entity = new OrvoEntity();
            entity->SetMesh(quad);
            entity->WTranslate(spread(random), spread(random), depth(random));
            *camera << entity;
        }
        scene->Update(0.0f, false, true);
    }
    ~Stage() {
        delete scene;
        shader.SetNull();
        delete m_pPackets;
        delete m_pManager;
        delete m_pBackend;
    }
    OrvoMeshPtr Quad() {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString("quad")));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        binding->Bind(0, buffers.CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false));
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        OrvoSubmesh* part = mesh->CreateSubmesh();
        part->SetIndexBuffer(buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6,
                                                       OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false),
                             0, 6, false, 0, 4);
        part->SetShader(shader);
        const OrvoAABB box(OrvoVec3(-1, -1, 0), OrvoVec3(1, 1, 0));
        part->SetAABB(box);
        mesh->SetAABB(box);
        return mesh;
    }

    OrvoScene* scene = nullptr;
    OrvoCamera* camera = nullptr;
    OrvoShaderPtr shader;

private:
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoRenderPacketBuffer* m_pPackets = nullptr;
};

void SceneWalkAndQueue(benchmark::State& state) {
    platform::ReportCapture quiet;  // no Resources.xml here
    const int count = static_cast<int>(state.range(0));
    Stage stage(count);
    for (auto _ : state) {
        stage.scene->Render();
        benchmark::DoNotOptimize(stage.scene->GetRenderNumPolygon());
    }
    if (stage.scene->GetRenderNumPolygon() != 2u * count) state.SkipWithError("not every unit was queued");
    state.SetItemsProcessed(state.iterations() * count);
}

void FlatVectorPush(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OrvoRenderPrimitive primitive;
    OrvoRenderUnit unit;
    unit.pPrimitive = &primitive;
    unit.pBoundingBox = &OrvoAABB::ZERO;
    std::vector<OrvoRenderUnit> units;
    for (auto _ : state) {
        units.clear();
        for (int i = 0; i < count; ++i) units.push_back(unit);
        benchmark::DoNotOptimize(units.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void QueueSort(benchmark::State& state) {
    platform::ReportCapture quiet;
    const int count = static_cast<int>(state.range(0));
    Stage stage(0);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::vector<OrvoMat4A16> worlds(count, mat4_identity);
    const OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    const OrvoColor half(1, 1, 1, 0.5f);
    OrvoRenderPrimitive primitive;
    OrvoRenderQueue* queue = stage.scene->GetRenderQueue();
    for (int i = 0; i < count; ++i) {
        worlds[i][3] = OrvoVec4(spread(random), spread(random), 30.0f + spread(random), 1.0f);
        OrvoRenderUnit unit;
        unit.pWorldMatrix = &worlds[i];
        unit.pViewMatrix = &mat4_identity;
        unit.pProjectionMatrix = &mat4_identity;
        unit.pBoundingBox = &box;
        unit.pColor = &half;
        unit.pShader = stage.shader.Get();
        unit.pPrimitive = &primitive;
        queue->AddRenderUnit(unit, 500, 100);
    }
    const OrvoRenderLayer* layer = queue->GetLayers().at(500);
    OrvoRenderGroup* group = layer->GetGroups()[0].pGroup;
    const auto& entries = group->GetTransparentEntries();
    const std::vector<OrvoRenderGroup::TransparentEntry> submitted(entries.pData,
                                                                   entries.pData + entries.nCount);
    for (auto _ : state) {
        // Each round sorts the submission order again.
        std::memcpy(static_cast<void*>(entries.pData), submitted.data(),
                    submitted.size() * sizeof(submitted[0]));
        group->SortUnits();
        benchmark::DoNotOptimize(entries.pData);
    }
    state.SetItemsProcessed(state.iterations() * count);
    queue->Clear();
}

// The units QueueSort sorts, as plain records.
struct PlainUnit {
    const OrvoMat4A16* world;
    const OrvoMat4A16* view;
    const OrvoAABB* box;
    const void* pass;
};

// The far side of a box in view space: its centre's depth plus its reach along the depth axis,
// from the third column of world times view.
float FarSideOf(const PlainUnit& u) {
    const OrvoMat4A16& w = *u.world;
    const OrvoMat4A16& v = *u.view;
    float m[4];
    for (int k = 0; k < 4; ++k)
        m[k] = ((w[k][0] * v[0][2] + w[k][1] * v[1][2]) + w[k][2] * v[2][2]) + w[k][3] * v[3][2];
    const OrvoVec3& lo = u.box->GetMin();
    const OrvoVec3& hi = u.box->GetMax();
    const float cx = (lo.x + hi.x) * 0.5f, cy = (lo.y + hi.y) * 0.5f, cz = (lo.z + hi.z) * 0.5f;
    const float reach =
        (std::fabs((hi.x - cx) * m[0]) + std::fabs((hi.y - cy) * m[1])) + std::fabs((hi.z - cz) * m[2]);
    return ((cx * m[0] + cy * m[1]) + cz * m[2]) + m[3] + reach;
}

void StdStableSortOfUnits(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::vector<OrvoMat4A16> worlds(count, mat4_identity);
    const OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    std::vector<PlainUnit> submitted(count);
    for (int i = 0; i < count; ++i) {
        worlds[i][3] = OrvoVec4(spread(random), spread(random), 30.0f + spread(random), 1.0f);
        submitted[i] = PlainUnit{&worlds[i], &mat4_identity, &box, nullptr};
    }
    std::vector<PlainUnit> units, sorted(count);
    std::vector<std::pair<float, int>> keys(count);
    for (auto _ : state) {
        units = submitted;
        for (int i = 0; i < count; ++i) keys[i] = {FarSideOf(units[i]), i};
        std::stable_sort(
            keys.begin(), keys.end(),
            [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; });
        for (int i = 0; i < count; ++i) sorted[i] = units[keys[i].second];
        std::copy(sorted.begin(), sorted.end(), units.begin());
        benchmark::DoNotOptimize(units.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void StdStableSortOfKeys(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    std::vector<float> submitted(count), keys;
    for (float& key : submitted) key = 30.0f + spread(random);
    for (auto _ : state) {
        keys = submitted;
        std::stable_sort(keys.begin(), keys.end(), [](float a, float b) { return a > b; });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Nanoseconds per node of an iteration over `count` nodes.
benchmark::Counter PerNode(int count) {
    return benchmark::Counter(double(count) * 1e-9,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SceneUpdate(benchmark::State& state) {
    platform::ReportCapture quiet;
    const int count = static_cast<int>(state.range(0));
    Stage stage(count);
    for (auto _ : state) {
        stage.scene->Update(1.0f / 60.0f, false, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_node"] = PerNode(count);
}

void FlatMatrixCompose(benchmark::State& state) {
    using Matrix = std::array<float, 16>;
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-10.0f, 10.0f);
    Matrix parent{};
    for (int i = 0; i < 4; ++i) parent[5 * i] = 1.0f;
    std::vector<Matrix> local(count, parent), world(count);
    for (Matrix& m : local) m[12] = spread(random), m[13] = spread(random), m[14] = spread(random);
    for (auto _ : state) {
        std::transform(local.begin(), local.end(), world.begin(), [&parent](const Matrix& m) {
            Matrix out;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    out[4 * r + c] = m[4 * r] * parent[c] + m[4 * r + 1] * parent[4 + c] +
                                     m[4 * r + 2] * parent[8 + c] + m[4 * r + 3] * parent[12 + c];
            return out;
        });
        benchmark::DoNotOptimize(world.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_node"] = PerNode(count);
}

void ChainBuild(benchmark::State& state) {
    platform::ReportCapture quiet;
    const int depth = static_cast<int>(state.range(0));
    Stage stage(0);
    for (auto _ : state) {
        OrvoNode* top = new OrvoNode();
        *stage.camera << top;
        OrvoNode* bottom = top;
        for (int i = 1; i < depth; ++i) {
            OrvoNode* node = new OrvoNode();
            *bottom << node;
            bottom = node;
        }
        benchmark::DoNotOptimize(bottom->GetRenderLayer());
        delete top;
    }
    state.SetItemsProcessed(state.iterations() * depth);
}

}  // namespace

BENCHMARK(ChainBuild)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SceneWalkAndQueue)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(FlatVectorPush)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(QueueSort)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(StdStableSortOfKeys)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(StdStableSortOfUnits)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(SceneUpdate)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(FlatMatrixCompose)->Arg(100)->Arg(1000)->Arg(10000);
