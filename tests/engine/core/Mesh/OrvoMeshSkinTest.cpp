// The skinning forms of a mesh: compacted bone indices and the software-blend streams.

#include "Mesh/OrvoMesh.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

class MeshSkinning : public SceneFixture {
protected:
    // Left empty on purpose so that the device is not started before a test calls Start with its
    // own bone limit.
    void SetUp() override {}
    // Each vertex takes four bone bytes and three weight floats, so the vertex count comes from
    // the bone list and the weights must match it.
    OrvoMeshPtr Skinned(const std::vector<uint8_t>& bones, const std::vector<float>& weights, bool normals) {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        const unsigned int n = unsigned(bones.size() / 4);
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString("skin")));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        // Every element gets a source of its own, so a single stream can be read back without
        // picking it out of interleaved data.
        auto stream = [&](unsigned int source, ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int size,
                          const void* data) {
            declaration->AddElement(source, 0, type, usage, 0);
            OrvoVertexBufferPtr vb =
                buffers.CreateVertexBuffer(size, n, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
            vb->Write(0, size * n, data, true);
            binding->Bind(source, vb);
        };
        // The values do not matter to these tests, so the same array also serves as the normals.
        std::vector<float> positions(3 * n, 1.0f);
        stream(0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 12, positions.data());
        stream(1, ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES, 4, bones.data());
        stream(2, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT, 12, weights.data());
        if (normals) stream(3, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 12, positions.data());
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        return mesh;
    }
    // Source 1 holds the bone indices. The cast is needed because Read cannot be called on a const
    // buffer.
    static std::vector<uint8_t> Bytes(const OrvoMesh& mesh) {
        const OrvoVertexBuffer& vb = *mesh.GetVertexBufferBinding()->GetBuffer(1);
        std::vector<uint8_t> out(vb.GetSizeInBytes());
        const_cast<OrvoVertexBuffer&>(vb).Read(0, unsigned(out.size()), out.data());
        return out;
    }
};

TEST_F(MeshSkinning, BoneIndicesAreCompactedWhenTheyFitTheDevice) {
    // One vertex uses bones 0, 5, 9 and 5 again. The repeat shares a slot, so three are in use and
    // the bytes become 0, 1, 2, 1; bones with weight 0 are counted too.
    const std::vector<uint8_t> bones = {0, 5, 9, 5};
    const std::vector<float> weights = {1, 0, 0};
    OrvoHeadlessSettings roomy;
    roomy.nMaxSkinBones = 3;
    Start(roomy);
    OrvoMeshPtr mesh = Skinned(bones, weights, false);
    mesh->RebuildSkinWeightIndices();
    EXPECT_TRUE(mesh->IsSupportGpuSkinCalc());
    EXPECT_EQ(mesh->GetSkinBonesUsingNum(), 3);
    EXPECT_EQ(Bytes(*mesh), (std::vector<uint8_t>{0, 1, 2, 1}));
    ASSERT_NE(mesh->GetSkinBonesRefIdxArray(), nullptr);
    // The reference array leads back from the compact number to the bone: slot 2 stands for bone
    // 9.
    EXPECT_EQ(mesh->GetSkinBonesRefIdxArray()[2], 9);
    // The bone limit is a start-up setting, so the device has to stop before it can start again
    // with a tighter one.
    Stop();

    OrvoHeadlessSettings tight;
    // Three used bones do not fit a limit of 2, so the indices stay as they were and the count
    // becomes the highest index plus one, 9 + 1 = 10.
    tight.nMaxSkinBones = 2;
    Start(tight);
    OrvoMeshPtr big = Skinned(bones, weights, false);
    big->RebuildSkinWeightIndices();
    EXPECT_FALSE(big->IsSupportGpuSkinCalc());
    EXPECT_EQ(big->GetSkinBonesUsingNum(), 10);
    EXPECT_EQ(Bytes(*big), bones);
    big->RebuildSkinWeightIndices();  // once only
    EXPECT_EQ(big->GetSkinBonesUsingNum(), 10);
}

TEST_F(MeshSkinning, BlendStreamsHoldOffsetsAndWeightsOfTheUsedBones) {
    Start(OrvoHeadlessSettings());
    // The first vertex gives bone 3 the full weight, so the 0.2 and 0.3 that follow must be
    // dropped. The second splits its weight between bones 5 and 2.
    OrvoMeshPtr mesh = Skinned({3, 0, 0, 0, 5, 2, 0, 0}, {1.0f, 0.2f, 0.3f, 0.5f, 0.25f, 0.0f}, false);
    mesh->AddSoftBlendVtxBuffer(true);
    const OrvoVertexDeclaration& declaration = *mesh->GetVertexDeclaration();
    // The blend input and output are further position elements, told apart from the real one at
    // index 0 by their special indices.
    const OrvoVertexElement* input =
        declaration.GetElementByUsage(ORVODECLUSAGE_POSITION, ORVO_FAKE_ELEMENT_INDEX);
    const OrvoVertexElement* output =
        declaration.GetElementByUsage(ORVODECLUSAGE_POSITION, ORVO_FAKE_ELEMENT_INDEX + 1);
    ASSERT_TRUE(input && output);
    OrvoVertexBuffer& records = *mesh->GetVertexBufferBinding()->GetBuffer(input->GetStream());
    EXPECT_EQ(records.GetVertexSize(), 48u);  // no normals
    // Both streams live in the engine's memory, never on the device.
    EXPECT_EQ(records.GetUsage(), OrvoBuffer::USAGE_SOFTWARE);
    EXPECT_EQ(mesh->GetVertexBufferBinding()->GetBuffer(output->GetStream())->GetUsage(),
              OrvoBuffer::USAGE_SOFTWARE);
    EXPECT_EQ(mesh->GetVertexBufferBinding()->GetBuffer(output->GetStream())->GetVertexSize(), 16u);
    // 24 floats are two records of 48 bytes. In each, offsets start at float 4 and weights at
    // float 8, and the second record begins at float 12.
    float r[24];
    records.Read(0, sizeof r, r);
    uint32_t offsets[8];
    // The offsets are integers lying in a float array, so their bits are copied out; converting
    // the floats would give wrong numbers.
    std::memcpy(offsets, r + 4, 16);
    std::memcpy(offsets + 4, r + 12 + 4, 16);
    // An offset is the bone number times 64, so bones 3, 5 and 2 give 192, 320 and 128.
    EXPECT_EQ(offsets[0], 3u * 64u);
    EXPECT_EQ(offsets[1], 0u);
    EXPECT_EQ(r[8], 1.0f);  // only the first bone counts
    EXPECT_EQ(r[9], 0.0f);
    EXPECT_EQ(offsets[4], 5u * 64u);
    EXPECT_EQ(offsets[5], 2u * 64u);
    EXPECT_FLOAT_EQ(r[12 + 8], 0.5f);
    EXPECT_FLOAT_EQ(r[12 + 9], 0.25f);
    // Taken before the second call, which must add neither streams nor elements.
    const unsigned int elements = declaration.GetElementCount();
    mesh->AddSoftBlendVtxBuffer(true);  // once only
    EXPECT_EQ(mesh->GetVertexDeclaration()->GetElementCount(), elements);
}

}  // namespace
}  // namespace scenetest
