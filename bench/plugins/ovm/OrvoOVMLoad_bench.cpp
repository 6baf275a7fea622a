// Load speed of the model reader: a skinned model of 64 meshes of 20,000 vertices each
// (positions, blend data, normals, colours, one set of texture coordinates, 30,000 indices in
// two submeshes) read from memory into the headless back end's buffers, in bytes of the file
// per second, against a memcpy of the same bytes. The file is written by the model writer.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoSkeleton.h"
#include "Object/OrvoSkinnedEntity.h"
#include "ovm/OrvoOVMExporter.h"
#include "ovm/OrvoOVMSerializer.h"
#include "platform/Report.h"
#include "plugins/frame/BenchAsset.h"

namespace {

// Builds a skeleton of skinned meshes, exports it into a byte vector and then times either the
// serializer's import of those bytes or a plain memcpy of them. Stage does the building and
// exporting in its constructor, outside the timed loops, and keeps the back end alive while a
// benchmark runs. CollectStream catches the export and BenchModel gives the import its in-memory
// stream.
const unsigned int kMeshes = 64;
const unsigned int kVertices = 20000;
const unsigned int kIndices = 30000;

// Collects what the writer hands its stream.
class CollectStream : public assetbench::BytesStream {
public:
    // The base's own bytes stay empty; what is written goes to collected instead.
    CollectStream() : assetbench::BytesStream({}) {}
    unsigned int Write(const void* source, unsigned int count) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(source);
        collected.insert(collected.end(), bytes, bytes + count);
        // The full count tells the writer that everything was taken, where the base class returns
        // 0.
        return count;
    }
    std::vector<uint8_t> collected;
};

// A model that reads from the benchmark's bytes.
class BenchModel : public OrvoModel {
public:
    BenchModel() : OrvoModel(OrvoModelManager::GetSingletonPtr(), "bench.ovm", 0, "", nullptr, nullptr) {}
    // Frees the tree left by the last import; after Clear the pointer is null and the delete does
    // nothing.
    ~BenchModel() override { delete m_pRoot; }
    void SetStream(const OrvoDataStreamPtr& stream) { m_pDataStream = stream; }
    void Clear() {
        delete m_pRoot;
        m_pRoot = nullptr;
    }
};

// Builds one mesh with a separate vertex buffer for each element. A vertex takes 12 + 4 + 12 + 12
// + 4 + 8 = 52 bytes over the six buffers, so a mesh holds 1,040,000 bytes of vertices and 60,000
// of indices.
OrvoMeshPtr Mesh(unsigned int number) {
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh(OrvoString(("mesh" + std::to_string(number)).c_str())));
    OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
    const struct {
        ORVODECLTYPE type;
        ORVODECLUSAGE usage;
    } elements[] = {
        {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION},    {ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES},
        {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT}, {ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL},
        {ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE},      {ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD}};
    unsigned int stream = 0;
    for (const auto& element : elements) {
        // The offset is 0 for every element because each one is alone in its stream.
        declaration->AddElement(stream, 0, element.type, element.usage, 0);
        const unsigned int size = OrvoVertexElement::GetTypeSize(element.type);
        OrvoVertexBufferPtr buffer =
            buffers.CreateVertexBuffer(size, kVertices, OrvoBuffer::USAGE_STATIC, false);
        std::vector<uint8_t> bytes(size * kVertices);
        // Adding the mesh number gives neighbouring meshes different bytes.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13 + number);
        // Blend indices are brought into 0 to 31: a byte of 39 becomes 7.
        if (element.usage == ORVODECLUSAGE_BLENDINDICES)
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] %= 32;
        buffer->Write(0, unsigned(bytes.size()), bytes.data(), true);
        // The slot must equal the stream number declared above, so the counter moves on only after
        // the bind.
        binding->Bind(stream++, buffer);
    }
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);
    for (int part = 0; part < 2; ++part) {
        OrvoSubmesh* submesh = mesh->CreateSubmesh();
        submesh->SetShader(OrvoString(part ? "cloth" : "skin"));
        OrvoIndexBufferPtr indices = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, kIndices / 2,
                                                               OrvoBuffer::USAGE_STATIC, false);
        std::vector<uint16_t> values(kIndices / 2);
        // The remainder keeps each index below the vertex count: i = 3000 gives 21000 % 20000 =
        // 1000. The largest possible value, 19999, fits 16 bits.
        for (size_t i = 0; i < values.size(); ++i) values[i] = uint16_t((i * 7) % kVertices);
        indices->Write(0, unsigned(values.size() * 2), values.data(), true);
        submesh->SetIndexBuffer(indices, 0, 0, true);
    }
    return mesh;
}

// Holds the engine objects and the exported file. The manager is created by its member
// initialiser, so it exists before the constructor body makes the back end. The silencer is the
// first member and is therefore destroyed last, after the destructor body has torn down the other
// two.
struct Stage {
    platform::ReportSilencer silence;
    OrvoRenderManager* manager = new OrvoRenderManager(nullptr);
    OrvoHeadlessBackend* backend = nullptr;
    std::vector<uint8_t> file;

    Stage() {
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoSkeleton* root = new OrvoSkeleton(OrvoString("skeleton"));
        for (unsigned int i = 0; i < kMeshes; ++i) {
            OrvoSkinnedEntity* entity =
                new OrvoSkinnedEntity(OrvoString(("part" + std::to_string(i)).c_str()));
            entity->SetMesh(Mesh(i));
            *root << entity;
        }
        CollectStream stream;
        OrvoOVMExporter(*root).Write(stream);
        // The bytes are copied out, so the skeleton can be deleted and the benchmark needs only
        // the file.
        file = stream.collected;
        delete root;
    }
    ~Stage() {
        // The reverse of the creation order: the back end goes while the manager still exists.
        delete backend;
        delete manager;
    }
};

void BM_OvmImport(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the handle and the serializer.
    Stage stage;
    OrvoOVMSerializer serializer;
    // The raw pointer is kept beside the handle because SetStream and Clear belong to BenchModel,
    // not to the type the handle refers to.
    BenchModel* model = new BenchModel();
    OrvoModelPtr handle(model);
    // One stream serves all iterations: it has no read position, and Buffer returns the same bytes
    // each time.
    model->SetStream(OrvoDataStreamPtr(new assetbench::BytesStream(stage.file)));
    for (auto _ : state) {
        if (!serializer.Import(handle)) state.SkipWithError("the file did not load");
        state.PauseTiming();
        // Deletes the imported tree while the clock is stopped, so teardown is not counted and the
        // next import starts with a null root.
        model->Clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stage.file.size()));
}

void BM_MemcpyOvm(benchmark::State& state) {
    // The whole stage is built just to obtain the same bytes that the import reads.
    Stage stage;
    std::vector<uint8_t> target(stage.file.size());
    for (auto _ : state) {
        std::memcpy(target.data(), stage.file.data(), stage.file.size());
        // Makes the compiler treat the copied bytes as observed, so the memcpy is not dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stage.file.size()));
}

}  // namespace

BENCHMARK(BM_OvmImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOvm)->Unit(benchmark::kMillisecond);
