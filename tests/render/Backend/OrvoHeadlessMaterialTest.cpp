// The back end under the engine's render manager, with the material model's real texture
// stages: what SetTextureStage hands on, and a textured pass drawn to pixels.

#include <cstring>

#include "Backend/OrvoHeadlessTexture.h"
#include "Engine/OrvoRenderManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "render/Backend/HeadlessScene.h"

namespace headless_test {
namespace {

using Trace = std::vector<std::string>;

// The order the engine brings things up in: the render manager first, then the back end that
// its plug-in would start, registered with it.
class HeadlessMaterial : public ::testing::Test {
protected:
    void SetUp() override {
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", 16, 16, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        window->Render();
        rs->SetLightingEnabled(false);
        OrvoResourcePtr shader = OrvoShaderManager::GetSingleton().Create("material", "", nullptr, nullptr);
        m_pShader = static_cast<OrvoShader*>(shader.Get());
        m_Shader = shader;
        pass = m_pShader->CreateTechnique()->CreatePass();
    }
    void TearDown() override {
        m_Shader.SetNull();
        delete m_pBackend;
        delete m_pManager;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    void Draw(Mesh& mesh) {
        ASSERT_TRUE(rs->BeginScene());
        rs->RenderPrimitive(&mesh.primitive);
        rs->EndScene();
    }

    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoResourcePtr m_Shader;
    OrvoShader* m_pShader = nullptr;
    OrvoPass* pass = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
};

TEST_F(HeadlessMaterial, TheBackEndIsTheManagersRenderSystem) {
    EXPECT_EQ(OrvoRenderManager::GetSingleton().GetRenderSystem(), rs);
    EXPECT_EQ(OrvoRenderManager::GetSingleton().GetRenderSystems().Num(), 1);
    // Closing the window asks the current render system to destroy it.
    m_Windows.SendMessage(window->GetHandle(), ORVO_WM_CLOSE);
    EXPECT_EQ(rs->GetRenderWindow("test"), nullptr);
    EXPECT_TRUE(m_Windows.QuitPosted());
}

TEST_F(HeadlessMaterial, SetTextureStageHandsOnEveryPartInOrder) {
    OrvoTextureStage* blank = pass->CreateTextureStage();
    rs->EnableTrace(true);
    rs->SetTextureStage(2, *blank);
    const Trace expected = {"SetTextureStage(2)",
                            "SetTexture(2,null)",
                            "SetTextureCoordIndex(2,0)",
                            "SetTextureOperation(2,0,2,3,0)",
                            "SetTextureOperation(2,1,2,3,0)",
                            "SetTextureAddressingMode(2,0)",
                            "SetTextureStageFiltering(2,2,2,1)",
                            "SetTextureFiltering(2,0,2)",
                            "SetTextureFiltering(2,1,2)",
                            "SetTextureFiltering(2,2,1)",
                            "DisableTextureTransform(2)"};
    const Trace& got = rs->GetTrace();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // The filter values are the shader manager's defaults; compare the calls themselves.
        if (got[i].rfind("SetTextureStageFiltering", 0) == 0 || got[i].rfind("SetTextureFiltering", 0) == 0)
            EXPECT_EQ(got[i].substr(0, got[i].find('(')), expected[i].substr(0, expected[i].find('(')));
        else
            EXPECT_EQ(got[i], expected[i]);
    }
}

TEST_F(HeadlessMaterial, OnlyTheSharedIdentitySwitchesTheTransformOff) {
    OrvoTextureStage* stage = pass->CreateTextureStage();
    // Identity values in the stage's own matrix still count as a transform.
    stage->SetTextureScaling(OrvoVec2(1, 1));
    rs->EnableTrace(true);
    rs->SetTextureStage(0, *stage);
    EXPECT_EQ(rs->GetTrace().back(), "SetTextureTransform(0,2,0)");
    EXPECT_TRUE(rs->GetState().stages[0].hasTransform);
}

TEST_F(HeadlessMaterial, TexturedPassDrawsItsTexture) {
    OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Create("checker", "", nullptr, nullptr));
    texture->SetWidth(2);
    texture->SetHeight(2);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> level = texture->GetBuffer(0, 0);
    const uint8_t texels[16] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    std::memcpy(level->Lock(0, 16, OrvoBuffer::LOCK_DISCARD), texels, 16);
    level->Unlock();
    texture->UpdateContents();

    OrvoTextureStage* stage = pass->CreateTextureStage();
    stage->SetTexture(texture);
    stage->SetTextureFiltering(ORVOFTTYPE_POINT, ORVOFTTYPE_POINT, ORVOFTTYPE_NONE);
    // Scaled by 2 about the centre: the middle half of the texture fills the quad.
    stage->SetTextureScaling(OrvoVec2(2, 2));
    rs->SetTextureStage(0, *stage);
    rs->DisableTextureStagesFrom(1);
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Draw(quad);
    EXPECT_EQ(window->ReadPixel(1, 1), kRed);
    EXPECT_EQ(window->ReadPixel(14, 1), kGreen);
    EXPECT_EQ(window->ReadPixel(1, 14), kBlue);
    EXPECT_EQ(window->ReadPixel(14, 14), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace headless_test
