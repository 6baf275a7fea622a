#pragma once

// A stage for the head-up display's tests: the headless 2D stage (support/Headless2DStage.h) with
// one 800 by 600 window and two 2D views in pixel units, and a world the test
// sets field by field. The HUD's textures are made in code as coordinate maps: texel (x, y) of
// a 256 by 256 texture has red x and green y, so a read-back pixel tells which texture cell a
// HUD part shows at that point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hud/HudWorld.h"
#include "support/Headless2DStage.h"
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

using orvotest::CodeTextureLoader;

// The HUD's texture names.
inline const char* const kHudTextures[] = {"256psd01.png", "256psd02.png", "256psd03.png",
                                           "128psd02.png", "new_blue.png", "KickGauge.png"};

// A 256 by 256 coordinate map: red x, green y, blue 200, opaque.
inline uint32_t CoordinateTexel(unsigned x, unsigned y) {
    return 0xFF0000C8u | (x << 16) | (y << 8);
}
inline OrvoTexturePtr MakeCoordinateTexture(const char* name, OrvoManualResourceLoader* loader) {
    return orvotest::MakeCodeTexture(name, 256, 256, loader, CoordinateTexel);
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
        m_Stage.Open(m_Dir, "hud", kWidth, kHeight, {"first", "second"});
        m_pSystem = m_Stage.System();
        m_pWindow = m_Stage.Window();
        m_pScene = m_Stage.Scene();
        m_pFirst = m_Stage.View(0);
        m_pSecond = m_Stage.View(1);
        for (const char* name : kHudTextures) m_Stage.MakeTexture(name, 256, 256, CoordinateTexel);
        SetHudWorld(&m_World);
    }
    void TearDown() override {
        SetHudWorld(nullptr);
        m_Stage.Close();
        m_pSystem = nullptr;
        m_pWindow = nullptr;
        m_pScene = nullptr;
        m_pFirst = m_pSecond = nullptr;
    }

    // One logic frame (the world's frame index moves on) and one render frame.
    void Frame() {
        ++m_World.frameIndex;
        m_Stage.Frame();
    }
    uint32_t Pixel(int x, int y) const { return m_Stage.Pixel(x, y); }
    // Lit pixels of one row between x0 and x1.
    int LitInRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += Pixel(x, y) != kBlack;
        return n;
    }
    void Save(const char* name) const { m_Stage.Save(name); }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    orvotest::Headless2DStage m_Stage;
    OrvoHeadlessRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    Orvo2DView* m_pFirst = nullptr;
    Orvo2DView* m_pSecond = nullptr;
    CFakeWorld m_World;
};

}  // namespace hudtest
