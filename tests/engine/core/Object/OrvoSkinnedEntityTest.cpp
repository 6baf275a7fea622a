// A track played on a skinned entity through both skinning roads: the processor's blended
// vertices against the bone palette the program road hands the skin program as constants,
// applied here with the mesh's own bone indices and weights; and the pictures of both roads,
// the program road drawn by a device that runs the skin program.

#include <cmath>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Gpu/OrvoGpuProgramParameters.h"
#include "Mesh/OrvoCharacter.h"
#include "Mesh/OrvoEdgeList.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoSkeleton.h"
#include "Shader/OrvoShaderSource.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

const unsigned int kVertices = 4;
// Bytes of the bone indices (skeleton slots 3 and 5) and the weights of the first three.
const uint8_t kBones[kVertices][4] = {{3, 0, 0, 0}, {5, 0, 0, 0}, {3, 5, 0, 0}, {0, 5, 0, 0}};
const float kWeights[kVertices][3] = {{1, 0, 0}, {1, 0, 0}, {0.25f, 0.75f, 0}, {0.5f, 0.5f, 0}};
const float kPositions[kVertices][3] = {{-1, -1, 3}, {1, -1, 3}, {-1, 1, 3}, {1, 1, 3}};

const unsigned int kPaletteRegister = 4;

// The headless device with the skin program run as a card would run it: a primitive drawn
// while a vertex program with the palette is bound has its positions blended (three constant
// registers per bone, one column each, from kPaletteRegister on) before it is rasterised.
class SkinningDevice : public OrvoHeadlessRenderSystem {
public:
    using OrvoHeadlessRenderSystem::OrvoHeadlessRenderSystem;
    bool CanRunSkinProgram() const override { return true; }

    void RenderPrimitive(const OrvoRenderPrimitive* primitive) override {
        const OrvoVertexDeclaration* declaration = primitive->pVertexDeclaration;
        const OrvoVertexElement* position = declaration->GetElementByUsage(ORVODECLUSAGE_POSITION, 0);
        const OrvoVertexElement* bones = declaration->GetElementByUsage(ORVODECLUSAGE_BLENDINDICES, 0);
        const OrvoVertexElement* weights = declaration->GetElementByUsage(ORVODECLUSAGE_BLENDWEIGHT, 0);
        OrvoGpuProgramParameters* parameters = IsProgramBound(0) ? GetBoundParameters(0) : nullptr;
        if (parameters == nullptr || position == nullptr || bones == nullptr || weights == nullptr) {
            OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
            return;
        }
        float palette[16][3][4] = {};
        for (const OrvoGpuProgramParameters::ConstantF* block : parameters->GetFloatConstants())
            for (unsigned int r = 0; r < block->nCount; ++r) {
                const unsigned int reg = block->nStart + r;
                if (reg < kPaletteRegister || reg >= kPaletteRegister + 48) continue;
                std::memcpy(palette[(reg - kPaletteRegister) / 3][(reg - kPaletteRegister) % 3],
                            block->pData + 4 * r, 16);
            }
        OrvoVertexBufferBinding* binding = primitive->pVertexBufferBinding;
        OrvoVertexBufferPtr original = binding->GetBuffer(position->GetStream());
        OrvoVertexBuffer* boneBuffer = binding->GetBuffer(bones->GetStream()).Get();
        OrvoVertexBuffer* weightBuffer = binding->GetBuffer(weights->GetStream()).Get();
        const unsigned int count = original->GetNumVertices(), size = original->GetVertexSize();
        std::vector<uint8_t> bytes(size_t(count) * size);
        original->Read(0, static_cast<unsigned int>(bytes.size()), bytes.data());
        const uint8_t* index = static_cast<const uint8_t*>(boneBuffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
        const uint8_t* weight = static_cast<const uint8_t*>(weightBuffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
        for (unsigned int v = 0; v < count; ++v) {
            float* p = reinterpret_cast<float*>(&bytes[size_t(v) * size + position->GetOffset()]);
            const uint8_t* b = index + size_t(v) * boneBuffer->GetVertexSize() + bones->GetOffset();
            const float* w = reinterpret_cast<const float*>(
                weight + size_t(v) * weightBuffer->GetVertexSize() + weights->GetOffset());
            float out[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                if (b[k] == 0) continue;
                const float f = k < 3 ? w[k] : 1.0f - w[0] - w[1] - w[2];
                const float(*column)[4] = palette[b[k] % 16];
                for (int c = 0; c < 3; ++c)
                    out[c] +=
                        f * (p[0] * column[c][0] + p[1] * column[c][1] + p[2] * column[c][2] + column[c][3]);
            }
            std::memcpy(p, out, sizeof out);
        }
        weightBuffer->Unlock();
        boneBuffer->Unlock();
        OrvoVertexBufferPtr skinned = OrvoBufferManager::GetSingleton().CreateVertexBuffer(
            size, count, OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false);
        skinned->Write(0, static_cast<unsigned int>(bytes.size()), bytes.data(), true);
        binding->Bind(position->GetStream(), skinned);
        OrvoHeadlessRenderSystem::RenderPrimitive(primitive);
        binding->Bind(position->GetStream(), original);
        ++skinnedDraws;
    }

    int skinnedDraws = 0;
};

class SkinnedEntities : public SceneFixture {
protected:
    void SetUp() override {}

    // The stage with the device offering `bones` skin bones, a skeleton of two bones (slots 3
    // and 5) and a skinned quad, and a looping clip that turns and moves the second bone. With
    // `runsProgram` the device runs the skin program.
    void Build(int bones, bool runsProgram = false) {
        OrvoHeadlessSettings settings;
        settings.nMaxSkinBones = bones;
        Start(settings, runsProgram ? new SkinningDevice(settings) : nullptr);
        OrvoShaderPtr shader = UnlitShader("skin");
        PassOf(shader)->SetVertexColorUsage(0);
        PassOf(shader)->SetAmbient(OrvoColor(1, 1, 1, 1));
        PassOf(shader)->SetDiffuse(OrvoColor(1, 1, 1, 1));
        shader->Load(0xFFFFFFFFu);
        if (bones > 0) MakeSkinProgram();

        skeleton = new OrvoSkeleton(OrvoString("skeleton"));
        OrvoBone* upper = new OrvoBone(OrvoString("upper"));
        upper->SetBoneId(3);
        upper->SetRootInvMatrix(mat4_identity);
        OrvoBone* lower = new OrvoBone(OrvoString("lower"));
        lower->SetBoneId(5);
        OrvoMat4 bind = mat4_identity;
        bind[3] = OrvoVec4(0, 0, -1, 1);  // the lower bone's bind pose sits 1 along z
        lower->SetRootInvMatrix(bind);
        lower->Translate(0, 0, 1);
        *upper << lower;
        body = new OrvoSkinnedEntity(OrvoString("body"));
        body->SetMesh(SkinnedQuad(shader));
        // Bones first; the skinned parts below a plain node, whose box the skeleton merges.
        OrvoNode* parts = new OrvoNode(OrvoString("parts"));
        *parts << body;
        *skeleton << upper;
        *skeleton << parts;
        *camera << skeleton;

        OrvoAnimationPtr clip(
            OrvoAnimationManager::GetSingleton().Create(OrvoString("wave"), OrvoString(), nullptr, nullptr));
        clip->Load(0xFFFFFFFFu);
        OrvoAnimationTrack* track = clip->CreateTrack(OrvoString("lower"));
        OrvoKeyGroup* turn = track->CreateKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);
        turn->CreateKeyFrame(0.0f)->SetTransform(OrvoVec4(0, 0, 0, 1));
        turn->CreateKeyFrame(30.0f)->SetTransform(OrvoVec4(0, 0, std::sin(0.4f), std::cos(0.4f)));
        OrvoKeyGroup* move = track->CreateKeyGroup(ORVOKEYTYPE_TRANSLATE);
        move->CreateKeyFrame(0.0f)->SetTransform(OrvoVec3(0, 0, 1));
        move->CreateKeyFrame(30.0f)->SetTransform(OrvoVec3(0.5f, 0.25f, 1));
        skeleton->CreateAnimation(clip)->Loop(true).Play(7.0f);
    }

    void MakeSkinProgram() {
        // The skin shader script and its vertex program, as the shader plug-in leaves them.
        OrvoResourcePtr source = OrvoShaderSourceManager::GetSingleton().Create(
            OrvoString("common_vtxskin.ovs"), OrvoString(), OrvoCharacterNilResourceLoader::GetInstance(),
            nullptr);
        source->Load(0xFFFFFFFFu);
        OrvoGpuProgramPtr program(OrvoGpuProgramManager::GetSingleton().Create(
            OrvoString(OrvoShader::kSkinVertexProgram), OrvoString(), nullptr, nullptr));
        program->SetSyntax("vs_2_0");
        program->SetSource("vs_2_0\n");
        program->Compile();
        program->GetDefaultParameters()->SetAutoConstant(
            kPaletteRegister, OrvoGpuProgramParameters::AUTO_WORLD_MATRIX_ARRAY_3x4, 0u);
    }

    static OrvoVertexBufferPtr Stream(unsigned int size, const void* data) {
        OrvoVertexBufferPtr vb = OrvoBufferManager::GetSingleton().CreateVertexBuffer(
            size, kVertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        vb->Write(0, size * kVertices, data, true);
        return vb;
    }

    OrvoMeshPtr SkinnedQuad(const OrvoShaderPtr& shader) {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString("quad")));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(1, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        declaration->AddElement(2, 0, ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES, 0);
        declaration->AddElement(3, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT, 0);
        const float normals[kVertices][3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        binding->Bind(0, Stream(12, kPositions));
        binding->Bind(1, Stream(12, normals));
        binding->Bind(2, Stream(4, kBones));
        binding->Bind(3, Stream(12, kWeights));
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        OrvoIndexBufferPtr ib = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6,
                                                          OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        ib->Write(0, sizeof indices, indices, true);
        OrvoSubmesh* submesh = mesh->CreateSubmesh(OrvoString("part"));
        submesh->SetIndexBuffer(ib, 0, 6, true);
        submesh->SetShader(shader);
        mesh->SetAABB(OrvoAABB(OrvoVec3(-1, -1, 3), OrvoVec3(1, 1, 3)));
        submesh->SetAABB(mesh->GetAABB());
        return mesh;
    }

    static std::vector<float> Read(OrvoVertexBuffer* buffer) {
        const float* data = static_cast<const float*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
        std::vector<float> out(data, data + buffer->GetSizeInBytes() / 4);
        buffer->Unlock();
        return out;
    }
    static OrvoVertexBuffer* BufferOf(const OrvoMesh& mesh, ORVODECLUSAGE usage, unsigned int index) {
        const OrvoVertexElement* element = mesh.GetVertexDeclaration()->GetElementByUsage(usage, index);
        return element != nullptr ? mesh.GetVertexBufferBinding()->GetBuffer(element->GetStream()).Get()
                                  : nullptr;
    }

    OrvoSkeleton* skeleton = nullptr;
    OrvoSkinnedEntity* body = nullptr;
};

TEST_F(SkinnedEntities, ProcessorBlendMatchesThePaletteTheProgramRoadUploads) {
    // The processor road: no skin bones on the device.
    Build(0);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_FALSE(body->GetMesh()->IsSupportGpuSkinCalc());
    ASSERT_FALSE(body->GetVertexBlendMesh().IsNull());
    const std::vector<float> blended =
        Read(BufferOf(*body->GetMesh(), ORVODECLUSAGE_POSITION, ORVO_FAKE_ELEMENT_INDEX + 1));
    const std::vector<float> submitted =
        Read(BufferOf(*body->GetVertexBlendMesh(), ORVODECLUSAGE_POSITION, 0));
    ASSERT_EQ(blended.size(), kVertices * 8);  // position and normal records
    for (unsigned int v = 0; v < kVertices; ++v)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(submitted[3 * v + c], blended[8 * v + c]);
    Stop();

    // The program road: the same frames with room for 20 skin bones, on a device that runs the
    // program.
    Build(20, true);
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(body->GetMesh()->IsSupportGpuSkinCalc());
    EXPECT_EQ(body->GetMesh()->GetSkinBonesUsingNum(), 3);  // slots 0, 3 and 5, compacted
    OrvoPass* pass = PassOf(body->GetMesh()->GetSubmesh(0u)->GetShader());
    ASSERT_TRUE(pass->HasVertexProgram());
    OrvoGpuProgramParameters* parameters = pass->GetVertexProgramParameters().Get();
    ASSERT_NE(parameters, nullptr);
    // The palette as uploaded: three registers per bone, each one column of the matrix.
    float registers[3][3][4] = {};
    for (const OrvoGpuProgramParameters::ConstantF* block : parameters->GetFloatConstants())
        for (unsigned int r = 0; r < block->nCount; ++r) {
            const unsigned int reg = block->nStart + r;
            if (reg < kPaletteRegister || reg >= kPaletteRegister + 9) continue;
            std::memcpy(registers[(reg - kPaletteRegister) / 3][(reg - kPaletteRegister) % 3],
                        block->pData + 4 * r, 16);
        }
    EXPECT_NE(registers[2][0][3], 0.0f);  // the lower bone moved
    const uint8_t* compact = static_cast<const uint8_t*>(
        BufferOf(*body->GetMesh(), ORVODECLUSAGE_BLENDINDICES, 0)->Lock(OrvoBuffer::LOCK_READ_ONLY));
    for (unsigned int v = 0; v < kVertices; ++v) {
        const float p[4] = {kPositions[v][0], kPositions[v][1], kPositions[v][2], 1.0f};
        float expected[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            if (kBones[v][k] == 0) continue;
            const float w = k < 3 ? kWeights[v][k] : 1.0f - kWeights[v][0] - kWeights[v][1] - kWeights[v][2];
            const float(*column)[4] = registers[compact[4 * v + k]];
            for (int c = 0; c < 3; ++c)
                expected[c] +=
                    w * (p[0] * column[c][0] + p[1] * column[c][1] + p[2] * column[c][2] + column[c][3]);
        }
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(blended[8 * v + c], expected[c], 1e-4f) << v << "," << c;
    }
    BufferOf(*body->GetMesh(), ORVODECLUSAGE_BLENDINDICES, 0)->Unlock();
}

TEST_F(SkinnedEntities, TurningTheOutlineOnTakesTheProcessorRoadInTheSameFrame) {
    Build(20, true);
    Frame();
    EXPECT_TRUE(body->GetVertexBlendMesh().IsNull());
    EXPECT_FALSE(body->GetMesh()->GetVertexDeclaration()->HasFakeElement());
    skeleton->SetRenderState(ORVORENDERSTATE_TOON, OrvoEntity::OUTLINE_HULL);
    Frame();
    EXPECT_FALSE(body->GetVertexBlendMesh().IsNull());
    EXPECT_FALSE(body->GetOutlineMesh().IsNull());
    // And back: the blend streams leave with the program road and return with the processor's.
    skeleton->SetRenderState(ORVORENDERSTATE_TOON, 0);
    Frame();
    EXPECT_FALSE(body->GetMesh()->GetVertexDeclaration()->HasFakeElement());
    skeleton->SetRenderState(ORVORENDERSTATE_TOON, OrvoEntity::OUTLINE_HULL);
    Frame();
    EXPECT_TRUE(body->GetMesh()->GetVertexDeclaration()->HasFakeElement());
}

TEST_F(SkinnedEntities, AShadowFollowsTheBlendedPositionsOnTheProcessorRoad) {
    Build(20, true);
    OrvoLight* sun = new OrvoLight(OrvoString("sun"));
    sun->SetType(OrvoLight::LT_DIRECTIONAL);
    *scene << sun;
    scene->SetShadowTechnique(ORVOSHADOWTECH_STENCIL_MODULATIVE);
    scene->SetShadowExtrudeDistance(2.0f);
    skeleton->SetRenderState(ORVORENDERSTATE_SHADOW, 1);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_FALSE(body->GetShadowVolumeMesh().IsNull());  // the shadow takes the processor road
    const std::vector<float> blended =
        Read(BufferOf(*body->GetMesh(), ORVODECLUSAGE_POSITION, ORVO_FAKE_ELEMENT_INDEX + 1));
    const std::vector<float> volume =
        Read(body->GetShadowVolumeMesh()->GetVertexBufferBinding()->GetBuffer(0).Get());
    const OrvoEdgeData* edges = body->GetEdgeData();
    ASSERT_NE(edges, nullptr);
    const unsigned int h = unsigned(volume.size() / 6);
    for (int i = 0; i < edges->commonVertices.Num(); ++i) {
        const unsigned int v = unsigned(edges->commonVertices[i].originalIndex);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(volume[3 * i + c], blended[8 * v + c]);
        EXPECT_FLOAT_EQ(volume[3 * (h + i) + 2], blended[8 * v + 2] + 2.0f);  // along the light's z
    }
}

TEST_F(SkinnedEntities, ASkeletonOutsideTheViewSubmitsNothingButItsBonesStillMove) {
    Build(0);
    Frame();
    const size_t drawn = kSize * kSize - Count(kBlack);
    EXPECT_GT(drawn, 0u);
    EXPECT_FALSE(skeleton->GetAABB().IsCleared());
    skeleton->Translate(0, 0, -50);  // behind the camera
    Frame();
    EXPECT_EQ(Count(kBlack), kSize * kSize);
}

// Each road after the same frames: the pixels of the window, and whether the program drew.
std::vector<uint32_t> Picture(const OrvoHeadlessRenderWindow& window) {
    return window.GetFramebuffer().color;
}

TEST_F(SkinnedEntities, BothRoadsDrawTheSamePictureAndADeviceThatCannotRunTheProgramGetsTheProcessorRoad) {
    // The processor road: the device offers no skin bones.
    Build(0);
    for (int i = 0; i < 5; ++i) Frame();
    const std::vector<uint32_t> processor = Picture(*window);
    EXPECT_GT(kSize * kSize - Count(kBlack), 0u);
    Stop();

    // Room for the bones, but the device keeps the program without running it: the processor
    // road again, and the pose rather than the bind pose.
    Build(20);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(body->GetVertexBlendMesh().IsNull());
    EXPECT_FALSE(PassOf(body->GetMesh()->GetSubmesh(0u)->GetShader())->HasVertexProgram());
    EXPECT_EQ(Picture(*window), processor);
    Stop();

    // A device that runs the program: the program road, and the same picture.
    Build(20, true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(body->GetVertexBlendMesh().IsNull());
    EXPECT_GT(static_cast<SkinningDevice*>(rs)->skinnedDraws, 0);
    EXPECT_EQ(Picture(*window), processor);
}

}  // namespace
}  // namespace scenetest
