// Skinning and morphing, per vertex:
// - processor skinning: the blend of a skinned entity (two bones per vertex, positions and
//   normals) in vertices per second, against a memcpy of the same input record bytes;
// - morph blending of two weighted vertex tracks (positions and normals): weighted and summed
//   in one pass into a key whose buffers are reused (in place, as entities blend), against the
//   evaluation that makes new buffers for every key and every scaled key and sums them after.
// The vertices per second counters are what to compare.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Animation/OrvoVertexAnimationTrack.h"
#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoSkeleton.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "platform/Report.h"

namespace {

// The blend steps of a skinned entity, opened for the benchmark.
class BenchSkinnedEntity : public OrvoSkinnedEntity {
public:
    using OrvoSkinnedEntity::cloneSoftwareVertexBlendMesh;
    using OrvoSkinnedEntity::softwareVertexBlendEx;
};

// Stages one skinned entity with its mesh, bone matrices and managers. Both skinning benchmarks
// build it before their timed loop, so the blend and the memcpy work on input made the same way
// from the same vertex count.
class SkinStage {
public:
    // Members are constructed before this body runs, so the entity exists before the render
    // manager and the backend do. It gets its mesh further down, once the buffers behind that mesh
    // have been made.
    explicit SkinStage(unsigned int vertices) : count(vertices) {
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString("body")));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        std::vector<float> positions(3 * count), normals(3 * count, 0.0f), weights(3 * count, 0.0f);
        std::vector<uint8_t> bones(4 * count, 0);
        for (unsigned int v = 0; v < count; ++v) {
            // Vertices lie on a grid 100 wide in the plane z = 1. Vertex 250 lands at (50, 2, 1).
            positions[3 * v] = float(v % 100);
            positions[3 * v + 1] = float(v / 100);
            positions[3 * v + 2] = 1.0f;
            normals[3 * v + 2] = -1.0f;
            // Indices run from 1 to 20, well inside the 256 matrices below. The shift by 7 is not
            // a multiple of 20, so the two bones of a vertex always differ: vertex 15 gets bones
            // 16 and 3. The last two index bytes stay 0.
            bones[4 * v] = uint8_t(1 + v % 20);
            bones[4 * v + 1] = uint8_t(1 + (v + 7) % 20);
            // The two weights sum to 1 and the third stays 0, so a vertex is a true mix of two
            // bones.
            weights[3 * v] = 0.75f;
            weights[3 * v + 1] = 0.25f;
        }
        // Puts one element at offset 0 of its own source, fills a buffer of count entries of the
        // given size, and binds it under the same source number. The size must match the element
        // type, such as 12 bytes for three floats, because it also sets how many bytes are read
        // from data.
        auto stream = [&](unsigned int source, ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int size,
                          const void* data) {
            declaration->AddElement(source, 0, type, usage, 0);
            OrvoVertexBufferPtr vb =
                buffers.CreateVertexBuffer(size, count, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
            vb->Write(0, size * count, data, true);
            binding->Bind(source, vb);
        };
        stream(0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 12, positions.data());
        stream(1, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 12, normals.data());
        stream(2, ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES, 4, bones.data());
        stream(3, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT, 12, weights.data());
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        // The declaration and binding are already on the mesh here. The blend buffer is then added
        // to the mesh and the blend mesh cloned, both before any benchmark calls the blend.
        entity.SetMesh(mesh);
        mesh->AddSoftBlendVtxBuffer(true);
        entity.cloneSoftwareVertexBlendMesh(true);
        // 256 entries cover every value an index byte can hold. The block is raw 16-byte aligned
        // memory, so each matrix is assigned in full before it is turned, and it has to go back
        // through OrvoMem_Free16.
        matrices = static_cast<OrvoMat4A16*>(OrvoMem_Alloc16(256 * int(sizeof(OrvoMat4A16))));
        for (int i = 0; i < 256; ++i) {
            matrices[i] = mat4_identity;
            // Every bone gets its own turn and its own shift along x, so blending two bones mixes
            // two different matrices. Bone 20 turns by 0.2 and moves by 2.0.
            matrices[i].RotateZ(0.01f * float(i));
            matrices[i][3] = OrvoVec4(0.1f * float(i), 0.0f, 0.0f, 1.0f);
        }
        // The stream is looked up in the declaration after the blend buffer was added, not assumed
        // to be the source 0 used above. The element must exist by now, since it is dereferenced
        // at once.
        const OrvoVertexElement* input =
            declaration->GetElementByUsage(ORVODECLUSAGE_POSITION, ORVO_FAKE_ELEMENT_INDEX);
        // A plain pointer that owns nothing: it is good only as long as the binding or another
        // holder keeps the buffer alive.
        records = binding->GetBuffer(input->GetStream()).Get();
    }
    // The entity is a member, so its own destructor runs after this body, when both managers are
    // gone. Taking the mesh away first lets the entity drop its hold on the buffers while the
    // managers still exist.
    ~SkinStage() {
        entity.SetMesh(OrvoMeshPtr());
        OrvoMem_Free16(matrices);
        delete m_pManager;
        delete m_pBackend;
    }
    // Being the first member, it is constructed before the others and destroyed after them, so it
    // spans the whole setup and teardown.
    platform::ReportCapture quiet;  // no Resources.xml here
    unsigned int count;
    OrvoRenderManager* m_pManager;
    OrvoHeadlessBackend* m_pBackend;
    BenchSkinnedEntity entity;
    OrvoMat4A16* matrices;
    OrvoVertexBuffer* records;
};

void ProcessorSkinning(benchmark::State& state) {
    SkinStage stage(unsigned(state.range(0)));
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    for (auto _ : state) {
        // Push and Pop bracket every blend, so each iteration starts from the same level of the
        // work buffer. Their cost is part of the measured time.
        work->Push();
        stage.entity.softwareVertexBlendEx(stage.matrices, true);
        work->Pop();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MemcpyOfTheRecords(benchmark::State& state) {
    SkinStage stage(unsigned(state.range(0)));
    const unsigned int bytes = stage.records->GetSizeInBytes();
    // The lock is held across the whole loop, which keeps locking out of the timing and leaves the
    // bare copy. It is released before the stage goes away.
    const void* from = stage.records->Lock(OrvoBuffer::LOCK_READ_ONLY);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from, bytes);
        // The result is never read, so these two calls keep the compiler from dropping the copy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    stage.records->Unlock();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Two morph tracks of positions and normals over `vertices` vertices.
struct Morphs {
    explicit Morphs(unsigned int vertices)
        : a(nullptr, OrvoString("face"), vertices), b(nullptr, OrvoString("face"), vertices) {
        OrvoMath::Init();
        std::vector<float> data(3 * vertices);
        for (OrvoVertexAnimationTrack* track : {&a, &b})
            for (ORVOVERTEXKEYTYPE type : {ORVOVERTEXKEYTYPE_POSITION, ORVOVERTEXKEYTYPE_NORMAL}) {
                OrvoVertexKeyGroup* group = track->CreateKeyGroup(type);
                for (float time : {0.0f, 30.0f}) {
                    // Key values depend on the index and the key time: element 8 is 1.5 at time 0
                    // and 1.8 at time 30, so interpolation has a real difference to work on. The
                    // smallest value is 0.5, so no normal has zero length.
                    for (size_t i = 0; i < data.size(); ++i) data[i] = float(i % 7) + time * 0.01f + 0.5f;
                    group->CreateKeyFrame(time)->GetBuffer()->Write(0, unsigned(data.size() * 4), data.data(),
                                                                    true);
                }
            }
    }
    OrvoVertexAnimationTrack a, b;
};

void MorphBlendInPlace(benchmark::State& state) {
    Morphs morphs(unsigned(state.range(0)));
    // Lives outside the loop, so its buffers carry over from one iteration to the next.
    OrvoVertexKey blend;
    float time = 0.0f;
    for (auto _ : state) {
        // Walks 0.5, 1.0 and so on up to 29.0, then goes back to 0. Every time stays inside the
        // key range of 0 to 30.
        time = time >= 29.0f ? 0.0f : time + 0.5f;
        // The flag is true for the first track and false for the second, which adds to what the
        // first one left. The weights sum to 1, and the blend is finished only after both tracks
        // are in.
        morphs.a.AccumulateVertexKey(time, 0.25f, blend, true);
        morphs.b.AccumulateVertexKey(time, 0.75f, blend, false);
        OrvoVertexAnimationTrack::FinishBlend(blend);
        benchmark::DoNotOptimize(blend.Get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MorphBlendAllocating(benchmark::State& state) {
    Morphs morphs(unsigned(state.range(0)));
    float time = 0.0f;
    for (auto _ : state) {
        time = time >= 29.0f ? 0.0f : time + 0.5f;
        // Made anew inside the loop, so creating and releasing its buffers is timed too. Times and
        // weights match the in-place benchmark, which leaves the way of evaluating as the
        // difference.
        OrvoVertexKey blend;
        blend += morphs.a.GetInterpolatedVertexKey(time) * 0.25f;
        blend += morphs.b.GetInterpolatedVertexKey(time) * 0.75f;
        benchmark::DoNotOptimize(blend.Get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ProcessorSkinning)->Arg(1000)->Arg(10000);
BENCHMARK(MemcpyOfTheRecords)->Arg(1000)->Arg(10000);
BENCHMARK(MorphBlendInPlace)->Arg(1000)->Arg(10000);
BENCHMARK(MorphBlendAllocating)->Arg(1000)->Arg(10000);
