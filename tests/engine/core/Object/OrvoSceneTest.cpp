// Scenes drawn through the headless back end, judged by the pixels read back from the window,
// by the render system calls of a frame and by what the render queue holds.

#include <gtest/gtest.h>

#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoModelNode.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "Shader/OrvoTextureStage.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Counts its updates: a child below a light.
class UpdateCounter : public OrvoNode {
public:
    int updates = 0;
    std::vector<float> times;
    int Update(float time, bool originOnly, bool descend) override {
        ++updates;
        times.push_back(time);
        return OrvoNode::Update(time, originOnly, descend);
    }
};

// Hung last below the camera: when it is drawn every unit of the frame has been queued.
class QueueProbe : public OrvoRenderable {
public:
    struct Layer {
        int key;
        bool stencil;
        std::vector<uint32_t> groups;
        size_t opaqueUnits = 0, transparentUnits = 0;
    };
    std::vector<Layer> layers;
    QueueProbe() { Dependent(false); }

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        layers.clear();
        for (const auto& entry : OrvoScene::GetCurrent()->GetRenderQueue()->GetLayers()) {
            Layer layer{entry.first, entry.second->IsStencilShadow(), {}};
            const auto& groups = entry.second->GetGroups();
            for (unsigned int i = 0; i < groups.nCount; ++i) {
                layer.groups.push_back(groups[i].nKey);
                const OrvoRenderPassMap& opaque = groups[i].pGroup->GetShadowedUnits();
                for (unsigned int p = 0; p < opaque.GetNumPasses(); ++p)
                    layer.opaqueUnits += opaque.GetEntry(p).units.nCount;
                layer.transparentUnits += groups[i].pGroup->GetTransparentEntries().nCount;
            }
            layers.push_back(layer);
        }
    }
};

using Scene = SceneFixture;

TEST_F(Scene, AModelNodeUnderTheCameraIsLitByTheScenesLight) {
    // A model built in code: a node holding the quad's entity.
    struct CodeModel : public OrvoManualResourceLoader {
        OrvoShaderPtr shader;
        OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
            return OrvoResource::STATE_LOADED;
        }
        void loadEndImpl(OrvoResource* resource) override {
            OrvoNode* root = new OrvoNode(OrvoString("root"));
            *root << SceneFixture::QuadEntity("quad", -1, -1, 1, 1, 2, kWhite, shader);
            static_cast<OrvoModel*>(resource)->SetRoot(root);
        }
    } loader;
    loader.shader = LitShader("lit");
    OrvoResourcePtr made =
        OrvoModelManager::GetSingleton().Create(OrvoString("box.ovm"), OrvoString(), &loader, nullptr);
    OrvoModelNode* model = new OrvoModelNode(OrvoString("box.ovm"));
    *camera << model;

    Frame();
    EXPECT_EQ(Count(kBlack), kSize * kSize) << "no light, no ambient light";
    EXPECT_TRUE(model->IsModelInstalled());

    OrvoLight* light = new OrvoLight(OrvoString("sun"));
    light->SetDiffuseColor(OrvoColor(1, 0, 0, 1));  // shining along +z, into the quad's face
    *scene << light;
    Frame();
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{8, 8, 24, 24}));
    EXPECT_EQ(Count(kRed), 16u * 16u);
    EXPECT_EQ(scene->GetRenderNumPolygon(), 2u);

    // Turned away, the light no longer reaches the quad's face.
    light->RotateY(3.14159265f);
    Frame();
    EXPECT_EQ(Count(kRed), 0u);

    // The model goes while its loader is still there.
    delete model;
    OrvoModelManager::GetSingleton().Remove(made);
}

TEST_F(Scene, OpaqueUnitsAreDrawnBeforeTransparentOnesWhateverTheTreeOrder) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoEntity* glass = QuadEntity("glass", -1, -1, 1, 1, 2, kGreen, shader);
    glass->SetColor(OrvoColor(1, 1, 1, 0.5f));
    OrvoEntity* wall = QuadEntity("wall", -3, -3, 3, 3, 3, kRed, shader);
    QueueProbe* probe = new QueueProbe();
    *camera << glass << wall << probe;
    rs->EnableTrace(true);
    Frame();

    ASSERT_EQ(probe->layers.size(), 1u);
    EXPECT_EQ(probe->layers[0].key, 500);
    EXPECT_EQ(probe->layers[0].groups, std::vector<uint32_t>{100});
    EXPECT_EQ(probe->layers[0].opaqueUnits, 1u);
    EXPECT_EQ(probe->layers[0].transparentUnits, 1u);
    // Had the glass gone first, its depth would have kept the wall out: half green on black.
    const uint32_t centre = Pixel(16, 16);
    EXPECT_NEAR(int((centre >> 16) & 0xFF), 0x80, 2);
    EXPECT_NEAR(int((centre >> 8) & 0xFF), 0x80, 2);
    EXPECT_EQ(centre & 0xFF, 0u);
    EXPECT_EQ(Pixel(2, 2), kRed);
    // The half-transparent tint switched the one/zero pass to source-alpha blending.
    EXPECT_EQ(TraceCount("SetBlending(4,5,0)"), 1u);
}

TEST_F(Scene, ANodeMovedHiddenAndReparentedBetweenFrames) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoNode* left = new OrvoNode(OrvoString("left"));
    OrvoNode* right = new OrvoNode(OrvoString("right"));
    right->WTranslateX(0.5f);
    OrvoEntity* quad = QuadEntity("quad", -0.5f, -0.5f, 0.5f, 0.5f, 2, kBlue, shader);
    *camera << left << right;
    *left << quad;

    Frame();
    EXPECT_EQ(Bounds(kBlue), (std::vector<int>{12, 12, 20, 20}));
    left->WTranslateX(-0.5f);  // 4 pixels to the left at depth 2
    Frame();
    EXPECT_EQ(Bounds(kBlue), (std::vector<int>{8, 12, 16, 20}));
    left->EnableRender(false);
    Frame();
    EXPECT_EQ(Count(kBlue), 0u);
    *right << quad;
    Frame();
    EXPECT_EQ(Bounds(kBlue), (std::vector<int>{16, 12, 24, 20}));
    EXPECT_EQ(quad->GetParent(), right);
}

TEST_F(Scene, AnEntityBelowANodeThatDrawsNothingIsDrawnAndADependentOneIsNot) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoNode* outer = new OrvoNode(OrvoString("outer"));
    OrvoNode* inner = new OrvoNode(OrvoString("inner"));
    outer->WTranslateX(0.5f);
    outer->SetColor(OrvoColor(0, 1, 1, 1));
    inner->WTranslateY(0.5f);
    *camera << outer;
    *outer << inner;
    OrvoEntity* independent = QuadEntity("independent", -0.5f, -0.5f, 0.5f, 0.5f, 2, kWhite, shader);
    *inner << independent;
    Frame();
    // Both nodes' transforms and the outer tint apply: white becomes cyan.
    EXPECT_EQ(Bounds(0xFF00FFFFu), (std::vector<int>{16, 8, 24, 16}));

    independent->Dependent(true);
    Frame();
    EXPECT_EQ(Count(kBlack), kSize * kSize);
}

TEST_F(Scene, EntitiesOutsideTheFrustumAreCulledUnderPerspectiveOnly) {
    OrvoShaderPtr shader = UnlitShader("plain");
    *camera << QuadEntity("behind", -1, -1, 1, 1, -2, kRed, shader);
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 0u);
    EXPECT_EQ(scene->GetRenderNumPolygon(), 0u);
    camera->SetProjectionMode(OrvoView::PM_1);
    rs->ClearTrace();
    Frame();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 1u);
}

TEST_F(Scene, UnitsWithOneColourCopyTintOnceAndThePassesOwnStagesComeFirst) {
    OrvoShaderPtr shader = UnlitShader("tinted");
    PassOf(shader)->CreateTextureStage();  // stage 0 passes the vertex colour on (no texture)
    OrvoEntity* quad = QuadEntity("quad", -1, -1, 0, 1, 2, kWhite, shader);
    // A second part sharing the mesh's colour copy.
    quad->GetMesh()->CreateSubmesh(*quad->GetMesh()->GetSubmesh(0u));
    quad->SetColor(OrvoColor(1, 0, 0, 1));
    OrvoEntity* other = QuadEntity("other", 0, -1, 1, 1, 2, kWhite, shader);
    other->SetColor(OrvoColor(1, 0, 0, 1));
    *camera << quad << other;
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{8, 8, 24, 24}));
    // The tint is the stage after the pass's one stage; one colour and one alpha record per
    // colour copy: the mesh with two parts sets it once.
    EXPECT_EQ(TraceCount("SetTextureOperation(1,0,3,4,0)"), 2u);
    EXPECT_EQ(TraceCount("SetTextureOperation(1,1,3,4,0)"), 2u);
    EXPECT_EQ(TraceCount("RenderPrimitive"), 3u);
}

TEST_F(Scene, APassThatFillsEveryStageOfTheDeviceDrawsItsUnitsUntinted) {
    Stop();
    OrvoHeadlessSettings oneStage;
    oneStage.nMaxTextureStages = 1;
    Start(oneStage);
    OrvoShaderPtr shader = UnlitShader("full");
    PassOf(shader)->CreateTextureStage();
    OrvoEntity* quad = QuadEntity("quad", -1, -1, 1, 1, 2, kWhite, shader);
    quad->SetColor(OrvoColor(1, 0, 0, 1));
    *camera << quad;
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(TraceCount("SetTextureOperation(1,"), 0u);
    EXPECT_EQ(Count(kWhite), 16u * 16u);
}

TEST_F(Scene, AHalfTransparentTintKeepsAPassesOwnBlending) {
    OrvoShaderPtr shader = UnlitShader("additive");
    PassOf(shader)->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ONE, ORVOBLENDOP_ADD);
    OrvoEntity* quad = QuadEntity("quad", -1, -1, 1, 1, 2, kWhite, shader);
    quad->SetColor(OrvoColor(1, 1, 1, 0.5f));
    *camera << quad;
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(TraceCount("SetBlending(4,5,0)"), 0u);
    EXPECT_EQ(TraceCount("SetBlending(1,1,0)"), 1u);
}

TEST_F(Scene, StencilShadowsDarkenWhatTheVolumesCoverInShadowedLayersOnly) {
    OrvoShaderPtr plain = UnlitShader("plain");
    // A volume drawn by the depth-pass method: the name makes the queue file it as a volume.
    OrvoShaderPtr volume = UnlitShader("common/shadow_volume_zpass");
    PassOf(volume)->SetCullingMode(ORVOCULL_COUNTERCLOCKWISE);
    *camera << QuadEntity("receiver", -3, -3, 3, 3, 3, kRed, plain)
            << QuadEntity("volume", -3, -3, 0, 3, 2, kWhite, volume);
    rs->EnableTrace(true);

    Frame();  // technique 0: the volume is not drawn and no stencil is touched
    EXPECT_EQ(Count(kRed), kSize * kSize);
    EXPECT_EQ(TraceCount("SetStencil"), 0u);

    scene->SetShadowTechnique(ORVOSHADOWTECH_STENCIL_MODULATIVE);
    rs->ClearTrace();
    Frame();
    EXPECT_EQ(Pixel(28, 16), kRed);
    EXPECT_NEAR(int((Pixel(4, 16) >> 16) & 0xFF), 0x80, 1) << std::hex << Pixel(4, 16);
    EXPECT_EQ(TraceCount("SetStencilBufferParams(5,0,4294967295,0,0,0,0)"), 1u);

    // A later shadow colour does not change the quad made with the first one.
    scene->SetShadowColor(OrvoColor(0, 0, 0, 1));
    Frame();
    EXPECT_NEAR(int((Pixel(4, 16) >> 16) & 0xFF), 0x80, 1);

    // Layer 800 gets no stencil shadows: the volume is not drawn.
    scene->SetRenderLayer(800);
    rs->ClearTrace();
    Frame();
    EXPECT_EQ(Count(kRed), kSize * kSize);
    EXPECT_EQ(TraceCount("SetStencilBufferParams(1,"), 0u);
}

TEST_F(Scene, TheRenderIdRunsFromOneTo65535AndStartsAgain) {
    EXPECT_EQ(scene->GetRenderID(), 1u);
    window->SetScene(nullptr);
    for (int i = 0; i < 65534; ++i) scene->Render();
    EXPECT_EQ(scene->GetRenderID(), 65535u);
    scene->Render();
    EXPECT_EQ(scene->GetRenderID(), 1u);
}

TEST_F(Scene, ARefusedBeginSceneStillEmptiesTheQueueAndTheBuffers) {
    *camera << QuadEntity("quad", -1, -1, 1, 1, 2, kRed, UnlitShader("plain"));
    window->SetScene(nullptr);
    rs->DestroyRenderWindow("test");  // nothing to draw into: BeginScene refuses
    window = nullptr;
    rs->EnableTrace(true);
    scene->Update(0.0f, false, true);
    scene->Render();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 0u);
    EXPECT_EQ(scene->GetRenderNumPolygon(), 2u);
    EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr()->GetUsed(), 0u);
    EXPECT_EQ(OrvoRenderWorkBuffer::GetSingletonPtr()->GetDepth(), 0);
    EXPECT_EQ(scene->GetRenderQueue()->GetNumTriangles(), 0u);
}

TEST_F(Scene, ALightDestroyedBetweenUpdateAndRenderIsNotHandedToTheRenderSystem) {
    OrvoLight* kept = new OrvoLight(OrvoString("kept"));
    OrvoLight* gone = new OrvoLight(OrvoString("gone"));
    *scene << kept << gone;
    scene->Update(0.0f, false, true);
    ASSERT_EQ(scene->GetNumLights(), 2u);
    delete gone;
    EXPECT_EQ(scene->GetLights(), (OrvoLightList{kept}));
    rs->EnableTrace(true);
    rs->RenderAllWindows();
    EXPECT_EQ(TraceCount("SetLights(1,8,0)"), 1u);
    EXPECT_EQ(rs->GetState().lightCount, 1u);

    // The list is one object for all scenes, holding the lights of the scene asked last.
    OrvoScene other;
    EXPECT_EQ(&other.GetLights(), &scene->GetLights());
    EXPECT_TRUE(other.GetLights().empty());
}

TEST_F(Scene, ALightRegistersEveryUpdateAndVisitsItsChildrenOnce) {
    OrvoNode* holder = new OrvoNode(OrvoString("holder"));
    holder->WTranslate(0, 10, 0);
    holder->RotateY(3.14159265f / 2);  // the light's +z turns to +x
    OrvoLight* light = new OrvoLight(OrvoString("lamp"));
    light->WTranslate(0, 0, 5);
    UpdateCounter* child = new UpdateCounter();
    *scene << holder;
    *holder << light;
    *light << child;

    scene->Update(0.25f, false, true);
    EXPECT_EQ(child->times, std::vector<float>{0.25f});
    EXPECT_NEAR(light->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(light->GetPosition().y, 10.0f, 1e-5f);
    EXPECT_NEAR(light->GetPosition().z, 0.0f, 1e-5f);
    EXPECT_NEAR(light->GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(light->GetDirection().z, 0.0f, 1e-5f);
    EXPECT_EQ(scene->GetNumLights(), 1u);

    light->EnableUpdate(false);
    holder->WTranslate(0, 5, 0);
    scene->Update(0.25f, false, true);
    EXPECT_EQ(scene->GetNumLights(), 0u);
    EXPECT_NEAR(light->GetPosition().y, 10.0f, 1e-5f);
    EXPECT_EQ(child->updates, 1);
}

// Far deeper than the call stack could hold a frame per level: the update reaches the bottom
// once, the independent entity at the bottom is drawn through every plain level, and the tree is
// destroyed with the scene.
TEST_F(Scene, AHierarchyAHundredThousandLevelsDeepIsUpdatedAndDrawn) {
    const int depth = 100000;
    OrvoNode* top = new OrvoNode(OrvoString("level"));
    OrvoNode* bottom = top;
    for (int i = 1; i < depth; ++i) {
        OrvoNode* node = new OrvoNode(OrvoString("level"));
        *bottom << node;
        bottom = node;
    }
    UpdateCounter* counter = new UpdateCounter();
    *bottom << counter;
    *bottom << QuadEntity("deepest", -1, -1, 1, 1, 2, kGreen, UnlitShader("flat"));
    *camera << top;
    EXPECT_EQ(bottom->GetRenderLayer(), 500u);

    Frame();
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(scene->GetRenderNumPolygon(), 2u);
    EXPECT_EQ(Count(kGreen), size_t(kSize * kSize / 4));
}

TEST_F(Scene, ANewLightIsABlackDirectionalLightAlongZ) {
    OrvoLight light;
    EXPECT_EQ(light.GetType(), OrvoLight::LT_DIRECTIONAL);
    EXPECT_EQ(light.GetDiffuseColor(), OrvoColor::Black);
    EXPECT_EQ(light.GetPosition(), OrvoVec3(0, 0, 0));
    EXPECT_EQ(light.GetDirection(), OrvoVec3(0, 0, 1));
    light.Reset();
    EXPECT_EQ(light.GetDirection(), OrvoVec3(0, 0, 1));
    light.WTranslate(1, 2, 3);
    light.Reset();
    EXPECT_EQ(light.GetPosition(), OrvoVec3(1, 2, 3));
    EXPECT_EQ(OrvoLight::classOrvoLight.m_pfnCopyCreateObject, nullptr);
}

TEST_F(Scene, APositionalLightWithoutRangeReachesTheGeometry) {
    OrvoEntity* quad = QuadEntity("quad", -1, -1, 1, 1, 2, kWhite, LitShader("lit"));
    *camera << quad;
    OrvoLight* bulb = new OrvoLight(OrvoString("bulb"));
    bulb->SetType(OrvoLight::LT_POINT);
    bulb->SetDiffuseColor(OrvoColor(0, 0, 1, 1));
    bulb->WTranslate(0, 0, -5);  // in front of the quad's face
    *scene << bulb;
    Frame();
    EXPECT_GT(Pixel(16, 16) & 0xFF, 0xF0u);
    bulb->WTranslate(0, 0, 10);  // behind it
    Frame();
    EXPECT_EQ(Pixel(16, 16), kBlack);
}

}  // namespace
}  // namespace scenetest
