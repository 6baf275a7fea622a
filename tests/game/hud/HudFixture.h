#pragma once

// A stage for the head-up display's tests: the render manager over the headless back end with
// one 800 by 600 window, a scene holding two 2D views in pixel units, and a world the test
// sets field by field. The HUD's textures are made in code as coordinate maps: texel (x, y) of
// a 256 by 256 texture has red x and green y, so a read-back pixel tells which texture cell a
// HUD part shows at that point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "hud/HudWorld.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace hudtest {

// Every value the HUD reads, as the test sets it.
struct CFakeWorld : public CHudWorld {
    bool running = true;
    int32_t phase = 1;
    uint32_t startFrame = 0;
    int32_t matchLength = 600;
    int32_t halfLength = 300;
    int32_t breakLength = 120;
    bool halfTimeBreak = true;
    int32_t modeType = 1;
    uint16_t modeCode = 0x2001;
    uint32_t frameIndex = 0;
    bool hasPlayer = true;
    float fury = 0.0f, charge = 0.0f, fullCharge = 100.0f;
    int32_t ballState = 0;
    OrvoVec3 position{0.0f, 0.0f, 0.0f};
    int32_t side = 0;
    OrvoNode* ball = nullptr;
    int32_t holderSide = -1;
    bool hasCamera = true;
    int32_t cameraType = 0;
    bool autoFocus = false;
    int32_t targetType = 0;
    std::vector<CHudGoal> goals;
    int32_t scores[2] = {0, 0};
    int32_t fps = 60;
    float furyMax = 1000.0f;
    int32_t fadeTime = 1;
    float width = 800.0f, height = 600.0f;

    bool IsMatchRunning() const override { return running; }
    int32_t GetMatchPhase() const override { return phase; }
    uint32_t GetStartFrame() const override { return startFrame; }
    int32_t GetMatchLength() const override { return matchLength; }
    int32_t GetHalfLength() const override { return halfLength; }
    int32_t GetBreakLength() const override { return breakLength; }
    bool HasHalfTimeBreak() const override { return halfTimeBreak; }
    int32_t GetModeType() const override { return modeType; }
    uint16_t GetGameModeCode() const override { return modeCode; }
    uint32_t GetFrameIndex() const override { return frameIndex; }
    bool HasLocalPlayer() const override { return hasPlayer; }
    float GetFury() const override { return fury; }
    float GetKickCharge() const override { return charge; }
    float GetFullCharge() const override { return fullCharge; }
    int32_t GetBallState() const override { return ballState; }
    OrvoVec3 GetPlayerPosition() const override { return position; }
    int32_t GetPlayerSide() const override { return side; }
    OrvoNode* GetBallNode() const override { return ball; }
    int32_t GetHolderSide() const override { return holderSide; }
    bool HasCamera() const override { return hasCamera; }
    int32_t GetCameraType() const override { return cameraType; }
    bool IsCameraAutoFocus() const override { return autoFocus; }
    int32_t GetCameraTargetType() const override { return targetType; }
    std::vector<CHudGoal> GetGoals() const override { return goals; }
    int32_t GetScore(int32_t s) const override { return s == 0 || s == 1 ? scores[s] : 0; }
    int32_t GetFps() const override { return fps; }
    float GetFuryMax() const override { return furyMax; }
    int32_t GetFadeTime() const override { return fadeTime; }
    float GetScreenWidth() const override { return width; }
    float GetScreenHeight() const override { return height; }
    float GetConfigValue(int32_t id) const override { return HudShootWindow(id); }
};

// Textures filled by the test: loading reads nothing.
struct CodeTextureLoader : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

// The HUD's texture names.
inline const char* const kHudTextures[] = {"256psd01.png", "256psd02.png", "256psd03.png",
                                           "128psd02.png", "new_blue.png", "KickGauge.png"};

// A 256 by 256 coordinate map: red x, green y, blue 200, opaque.
inline OrvoTexturePtr MakeCoordinateTexture(const char* name, OrvoManualResourceLoader* loader) {
    OrvoTexturePtr texture(
        OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), loader, nullptr));
    texture->SetWidth(256);
    texture->SetHeight(256);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    uint32_t* texels =
        static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) texels[y * 256 + x] = 0xFF0000C8u | (x << 16) | (y << 8);
    buffer->Unlock();
    texture->Load(0xFFFFFFFFu);
    return texture;
}

inline uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 0xFFu;
}
inline uint32_t Green(uint32_t argb) {
    return (argb >> 8) & 0xFFu;
}

class HudFixture : public ::testing::Test {
protected:
    static constexpr unsigned int kWidth = 800;
    static constexpr unsigned int kHeight = 600;
    static constexpr uint32_t kBlack = 0xFF000000u;

    void SetUp() override {
        m_Dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        m_pSystem = m_pBackend->GetRenderSystem();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pSystem->CreateRenderWindow("hud", kWidth, kHeight, true, nullptr, nullptr));
        m_pWindow->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        m_pScene = new OrvoScene("scene");
        m_pFirst = new Orvo2DView(OrvoString("first"));
        m_pSecond = new Orvo2DView(OrvoString("second"));
        *m_pScene << m_pFirst;
        *m_pScene << m_pSecond;
        m_pWindow->SetScene(m_pScene);
        for (const char* name : kHudTextures) m_Textures.push_back(MakeCoordinateTexture(name, &m_Loader));
        SetHudWorld(&m_World);
    }
    void TearDown() override {
        SetHudWorld(nullptr);
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        delete m_pScene;
        m_Textures.clear();
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    // One logic frame (the world's frame index moves on) and one render frame.
    void Frame() {
        ++m_World.frameIndex;
        m_pScene->Update(1.0f / 60.0f, false, true);
        m_pSystem->RenderAllWindows();
    }
    uint32_t Pixel(int x, int y) const { return m_pWindow->ReadPixel(uint32_t(x), uint32_t(y)); }
    // Lit pixels of one row between x0 and x1.
    int LitInRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += Pixel(x, y) != kBlack;
        return n;
    }
    void Save(const char* name) const {
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/" + name);
    }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    OrvoMemoryWindowSystem m_Windows;
    CodeTextureLoader m_Loader;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    Orvo2DView* m_pFirst = nullptr;
    Orvo2DView* m_pSecond = nullptr;
    std::vector<OrvoTexturePtr> m_Textures;
    CFakeWorld m_World;
};

}  // namespace hudtest
