// Stencil shadow volumes and outlines of entities: the method chosen per light, the index
// lists, and the derived meshes the outline modes build.

#include <cstring>

#include "Mesh/OrvoEdgeList.h"
#include "Object/OrvoLight.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

class ShadowVolumes : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->SetShadowTechnique(ORVOSHADOWTECH_STENCIL_MODULATIVE);
        scene->SetShadowExtrudeDistance(1.0f);
        light = new OrvoLight(OrvoString("sun"));
        light->SetType(OrvoLight::LT_DIRECTIONAL);
        *scene << light;
    }
    // The light shining along d (its third axis).
    void Shine(const OrvoVec3& d, const OrvoVec3& side) {
        OrvoMat4 m = mat4_identity;
        const OrvoVec3 up(d.y * side.z - d.z * side.y, d.z * side.x - d.x * side.z,
                          d.x * side.y - d.y * side.x);
        m[0] = OrvoVec4(side.x, side.y, side.z, 0);
        m[1] = OrvoVec4(up.x, up.y, up.z, 0);
        m[2] = OrvoVec4(d.x, d.y, d.z, 0);
        light->SetMatrix(m);
    }
    // A quad of two triangles from four corners (0, 1, 2 and 1, 3, 2).
    OrvoEntity* Caster(const float corners[4][3]) {
        OrvoEntity* entity = QuadEntity("caster", -1, -1, 1, 1, 3, kWhite, UnlitShader("caster"));
        OrvoVertexBuffer* vb = entity->GetMesh()->GetVertexBufferBinding()->GetBuffer(0).Get();
        QuadVertex vertices[4];
        vb->Read(0, sizeof vertices, vertices);
        OrvoAABB box;
        box.Clear();
        for (int i = 0; i < 4; ++i) {
            std::memcpy(&vertices[i].x, corners[i], 12);
            box.AddPoint(OrvoVec3(corners[i][0], corners[i][1], corners[i][2]));
        }
        entity->GetMesh()->SetAABB(box);
        entity->GetMesh()->GetSubmesh(0u)->SetAABB(box);
        // Positions in a stream of their own, as the edge list reads them.
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        float packed[12];
        for (int i = 0; i < 4; ++i) std::memcpy(packed + 3 * i, corners[i], 12);
        OrvoVertexBufferPtr positions =
            buffers.CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        positions->Write(0, sizeof packed, packed, true);
        OrvoVertexDeclaration* declaration = entity->GetMesh()->GetVertexDeclaration();
        declaration->RemoveElement(ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(1, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        entity->GetMesh()->GetVertexBufferBinding()->Bind(1, positions);
        entity->SetRenderState(ORVORENDERSTATE_SHADOW, 1);
        *camera << entity;
        return entity;
    }
    unsigned int VolumeIndices(const OrvoEntity* entity) const {
        return entity->GetShadowVolumeMesh()->GetSubmesh(0u)->GetIndexCount();
    }
    OrvoString VolumeShader(const OrvoEntity* entity) const {
        return entity->GetShadowVolumeMesh()->GetSubmesh(0u)->GetShaderName();
    }
    OrvoLight* light = nullptr;
};

TEST_F(ShadowVolumes, ACasterWellInFrontOfTheNearPlaneUsesDepthPassWithItsFrontCap) {
    const float flat[4][3] = {{-1, 1, 3}, {1, 1, 3}, {-1, -1, 3}, {1, -1, 3}};
    OrvoEntity* caster = Caster(flat);
    Shine(OrvoVec3(0, 0, 1), OrvoVec3(1, 0, 0));  // away from the camera: both faces lit
    Frame();
    ASSERT_FALSE(caster->GetShadowVolumeMesh().IsNull());
    EXPECT_EQ(caster->GetShadowMode(), 3);
    EXPECT_EQ(VolumeShader(caster), "common/shadow_volume_zpass");
    EXPECT_EQ(VolumeIndices(caster), 4u * 6u + 6u);  // four open edges and the front cap
    // Both halves of the volume: the common vertices, then their copies moved along the light.
    const float* v =
        static_cast<const float*>(caster->GetShadowVolumeMesh()->GetVertexBufferBinding()->GetBuffer(0)->Lock(
            OrvoBuffer::LOCK_READ_ONLY));
    EXPECT_EQ(v[3 * 4 + 2], v[2] + 1.0f);
    caster->GetShadowVolumeMesh()->GetVertexBufferBinding()->GetBuffer(0)->Unlock();

    Shine(OrvoVec3(0, 0, -1), OrvoVec3(1, 0, 0));  // no face lit
    Frame();
    EXPECT_EQ(VolumeIndices(caster), 0u);
}

TEST_F(ShadowVolumes, DepthFailWithABackCapFitsItsIndexBuffer) {
    // A caster leaning from in front of the near plane into the view, lit from above.
    const float leaning[4][3] = {{-1, -1, 0.05f}, {1, -1, 0.05f}, {-1, 1, 2}, {1, 1, 2}};
    OrvoEntity* caster = Caster(leaning);
    Shine(OrvoVec3(0, 0.995f, -0.0995f), OrvoVec3(1, 0, 0));
    Frame();
    ASSERT_FALSE(caster->GetShadowVolumeMesh().IsNull());
    EXPECT_EQ(VolumeShader(caster), "common/shadow_volume_zfail");
    // Four side quads, a back-cap fan of three triangles and the front cap: more than three
    // indices per triangle and six per edge would hold.
    const unsigned int triangles = 2, edges = 5;
    EXPECT_EQ(VolumeIndices(caster), 4u * 6u + 3u * 3u + 6u);
    EXPECT_GT(VolumeIndices(caster), 3 * triangles + 6 * edges);
    EXPECT_GE(caster->GetShadowVolumeMesh()->GetSubmesh(0u)->GetIndexBuffer()->GetNumIndices(),
              VolumeIndices(caster));
}

TEST_F(ShadowVolumes, NoVolumeWithoutStencilShadowsOrBelowFullAlpha) {
    const float flat[4][3] = {{-1, 1, 3}, {1, 1, 3}, {-1, -1, 3}, {1, -1, 3}};
    OrvoEntity* caster = Caster(flat);
    Frame();
    ASSERT_FALSE(caster->GetShadowVolumeMesh().IsNull());
    caster->SetColor(OrvoColor(1, 1, 1, 0.5f));
    Frame();
    EXPECT_TRUE(caster->GetShadowVolumeMesh().IsNull());
    caster->SetColor(OrvoColor(1, 1, 1, 1));
    scene->SetShadowTechnique(ORVOSHADOWTECH_NONE);
    Frame();
    EXPECT_TRUE(caster->GetShadowVolumeMesh().IsNull());
}

TEST_F(ShadowVolumes, OutlineModesBuildHullsAndFins) {
    const float flat[4][3] = {{-1, 1, 3}, {1, 1, 3}, {-1, -1, 3}, {1, -1, 3}};
    OrvoEntity* entity = Caster(flat);
    entity->SetRenderState(ORVORENDERSTATE_SHADOW, 0);
    float width = 0.5f;
    uint32_t bits;
    std::memcpy(&bits, &width, 4);
    entity->SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, bits);
    entity->SetRenderState(ORVORENDERSTATE_TOON, OrvoEntity::OUTLINE_HULL | OrvoEntity::OUTLINE_FIN);
    Frame();
    ASSERT_FALSE(entity->GetOutlineMesh().IsNull());
    EXPECT_EQ(entity->GetOutlineMesh()->GetShaderName(), "common/toon_outline");
    // The hull is the mesh pushed out along its normals (0, 0, -1) by the width.
    const OrvoVertexElement* p =
        entity->GetOutlineMesh()->GetVertexDeclaration()->GetElementByUsage(ORVODECLUSAGE_POSITION, 0);
    OrvoVertexBuffer* hull =
        entity->GetOutlineMesh()->GetVertexBufferBinding()->GetBuffer(p->GetStream()).Get();
    float pushed[3];
    hull->Read(0, 12, pushed);
    EXPECT_FLOAT_EQ(pushed[2], 2.5f);

    entity->SetRenderState(ORVORENDERSTATE_TOON, OrvoEntity::OUTLINE_FIN);
    Frame();
    ASSERT_FALSE(entity->GetOutlineMesh().IsNull());
    OrvoSubmesh* fins = entity->GetOutlineMesh()->GetSubmesh(0u);
    EXPECT_EQ(fins->GetShaderName(), "common/toon_outline2");
    EXPECT_EQ(fins->GetIndexCount(), 4u * 6u);  // the four border edges face the eye

    entity->SetRenderState(ORVORENDERSTATE_TOON, OrvoEntity::OUTLINE_HIDE_MESH);
    Frame();
    EXPECT_TRUE(entity->GetOutlineMesh().IsNull());
    EXPECT_EQ(Count(kWhite), 0u);  // neither outline nor mesh
}

// The entity offers no switch for toon shading; the game's classes set the flag themselves.
class ToonEntity : public OrvoEntity {
public:
    explicit ToonEntity(const OrvoMeshPtr& mesh) {
        SetMesh(mesh);
        m_bToonShade = true;
    }
};

TEST_F(ShadowVolumes, ToonValuesSumTheAmbientAndTheDirectionalLightsAgainstTheNormals) {
    ToonEntity* toon = new ToonEntity(Quad("toon", -1, -1, 1, 1, 3, kWhite, UnlitShader("toon")));
    *camera << toon;
    light->SetDiffuseColor(OrvoColor(1, 1, 1, 1));
    struct Case {
        float ambient;
        OrvoVec3 light;  // the light's direction; the quad's normals are (0, 0, -1)
        float expected;
    } cases[] = {
        {0.3f, OrvoVec3(0, 0, -1), 0.3f}, {0.5f, OrvoVec3(0, 0, 1), 1.0f}, {0.2f, OrvoVec3(0, 0, -1), 0.2f}};
    for (const Case& c : cases) {
        scene->SetAmbientLight(OrvoColor(c.ambient, c.ambient, c.ambient, 1));
        Shine(c.light, OrvoVec3(1, 0, 0));
        Frame();
        ASSERT_FALSE(toon->GetToonMesh().IsNull());
        const OrvoVertexElement* element =
            toon->GetToonMesh()->GetVertexDeclaration()->GetElementByUsage(ORVODECLUSAGE_TEXCOORD, 1);
        ASSERT_NE(element, nullptr);
        float values[4];
        toon->GetToonMesh()
            ->GetVertexBufferBinding()
            ->GetBuffer(element->GetStream())
            ->Read(0, sizeof values, values);
        for (float value : values) EXPECT_NEAR(value, c.expected, 1e-5f) << c.ambient;
    }
}

}  // namespace
}  // namespace scenetest
