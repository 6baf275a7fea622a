// What a player sees of a demo map's pitch: the match's scene as the stage linked it (under the
// stage's light), drawn on the headless back end into an 800 by 600 window from the top camera
// with the actors hidden. The grass is lit by the stage's light (far
// brighter than the ambient light alone would leave it), the markings are white on it (the
// edge, the halfway line, the centre circle, the penalty and goal areas), each goal's posts and
// bar stand white. A practice's frame drawn whole shows its players' figures, blended on the
// processor from their streams. Set ORVO_TEST_PNG_DIR to keep each map's picture.

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoSkinnedEntity.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderSystem.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/StageScene.h"

namespace {

constexpr unsigned int kWidth = 800, kHeight = 600;

struct Rgb {
    int r, g, b;
};
Rgb Colour(uint32_t argb) {
    return Rgb{int((argb >> 16) & 0xFFu), int((argb >> 8) & 0xFFu), int(argb & 0xFFu)};
}
bool IsWhite(const Rgb& c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
bool IsLitGrass(const Rgb& c) {
    return c.g > 120 && c.g > c.r + 50 && c.g > c.b + 50;
}

class PitchPicture : public modestest::ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        m_pSystem = OrvoRenderManager::GetSingleton().GetRenderSystem();
        ASSERT_NE(m_pSystem, nullptr);
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pSystem->CreateRenderWindow("pitch", kWidth, kHeight, true, nullptr, nullptr));
        ASSERT_NE(m_pWindow, nullptr);
    }
    void TearDown() override {
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        ModesEngineTest::TearDown();
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    // The window's pixel where a point of the pitch is seen; false off the picture.
    bool PixelOf(const CMatchMode& mode, float x, float y, float z, int& px, int& py) const {
        const OrvoView* view = mode.m_pStageScene->GetView();
        if (view == nullptr) return false;
        const OrvoVec4A16 p = (view->GetViewMatrix() * view->GetProjectionMatrix()) * OrvoVec4(x, y, z, 1.0f);
        if (p.w <= 0.0f) return false;
        px = int(std::lround((p.x / p.w + 1.0f) * 0.5f * float(kWidth)));
        py = int(std::lround((1.0f - p.y / p.w) * 0.5f * float(kHeight)));
        return px >= 2 && py >= 2 && px < int(kWidth) - 2 && py < int(kHeight) - 2;
    }
    // Whether a white pixel lies within two pixels of where the point is seen.
    bool WhiteNear(const CMatchMode& mode, float x, float y, float z) const {
        int px = 0, py = 0;
        if (!PixelOf(mode, x, y, z, px, py)) return false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (IsWhite(Colour(m_pWindow->ReadPixel(uint32_t(px + dx), uint32_t(py + dy))))) return true;
        return false;
    }
    Rgb At(const CMatchMode& mode, float x, float y, float z) const {
        int px = 0, py = 0;
        EXPECT_TRUE(PixelOf(mode, x, y, z, px, py)) << x << " " << z;
        return Colour(m_pWindow->ReadPixel(uint32_t(px), uint32_t(py)));
    }

    // The stage alone (or with its actors), from the top camera, as the match's scene draws it.
    void Draw(CMatchMode& mode, bool actors = false) {
        mode.View().SwitchCamera(CAMERA_TOP, false, 0);  // the top camera's slot
        mode.Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        std::vector<OrvoRenderable*> hidden;
        for (unsigned i = 0; i < mode.Scene().m_pWorldRoot->GetChildNum() && !actors; ++i) {
            OrvoRenderable* child = OrvoRenderable::DynamicCast(mode.Scene().m_pWorldRoot->GetChild(i));
            if (child == nullptr || child == mode.m_pStageScene || !child->IsRender()) continue;
            child->EnableRender(false);
            hidden.push_back(child);
        }
        m_pWindow->SetScene(mode.Scene().m_pScene);
        m_pSystem->RenderAllWindows();
        m_pWindow->SetScene(nullptr);
        for (OrvoRenderable* child : hidden) child->EnableRender(true);
    }

    void Check(CMatchMode& mode, int32_t map) {
        Draw(mode);
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/pitch_" + std::to_string(map) + ".png");
        // Grass between the markings, in both halves and both shades of its stripes.
        for (const float x : {-17.5f, -12.5f, -7.5f, 7.5f, 12.5f, 17.5f})
            for (const float z : {-10.0f, 10.0f}) {
                const Rgb grass = At(mode, x, 0, z);
                EXPECT_TRUE(IsLitGrass(grass))
                    << x << " " << z << ": " << grass.r << " " << grass.g << " " << grass.b;
            }
        // The markings, white on the grass.
        const float l = 20.0f - 0.06f, w = 12.0f - 0.06f;
        const struct {
            const char* what;
            float x, z;
        } marks[] = {{"halfway line", 0, 8},     {"centre circle", 0, 3.5f},
                     {"centre circle", 3.5f, 0}, {"centre circle", -2.475f, -2.475f},
                     {"touchline", 10, w},       {"touchline", -10, -w},
                     {"goal line", -l, 10},      {"goal line", l, -10},
                     {"penalty area", -14, 5},   {"penalty area", 14, -5},
                     {"penalty area", -17, 8},   {"goal area", -18, 2},
                     {"goal area", 18, -2}};
        for (const auto& mark : marks)
            EXPECT_TRUE(WhiteNear(mode, mark.x, 0.01f, mark.z))
                << mark.what << " at " << mark.x << " " << mark.z;
        // Each goal's posts and bar, seen from above: their tops.
        for (const float x : {-20.06f, 20.06f})
            for (const float z : {-3.06f, 0.0f, 3.06f})
                EXPECT_TRUE(WhiteNear(mode, x, 2.12f, z)) << "goal at " << x << " " << z;
        ++m_Checked;
    }

    OrvoRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoMemoryWindowSystem m_Windows;
    int m_Checked = 0;
};

TEST_F(PitchPicture, EveryDemoMapsPitchIsLitMarkedAndHasItsGoals) {
    for (int32_t map = 1; map <= 5; ++map) {
        SCOPED_TRACE(map);
        const int before = m_Checked;
        CHeadlessOptions options;
        options.m_MapId = map;
        options.m_Seconds = 30;
        options.m_FrameLimit = 60;
        options.m_OnFrame = [&](int32_t frame, uint64_t) {
            CMatchMode* mode = CMatchMode::Current();
            if (frame == 30 && mode != nullptr && mode->m_pStageScene != nullptr) Check(*mode, map);
        };
        HeadlessMatch_Play(options);
        EXPECT_EQ(m_Checked, before + 1) << "map " << map << " was drawn";
    }
}

// Every skinned figure below a node of the scene.
void Figures(OrvoHierarchy* node, std::vector<OrvoSkinnedEntity*>& out) {
    if (node == nullptr) return;
    if (OrvoSkinnedEntity* figure = OrvoSkinnedEntity::DynamicCast(node)) out.push_back(figure);
    for (unsigned i = 0; i < node->GetChildNum(); ++i) Figures(node->GetChild(i), out);
}

// A practice's frame as the player sees it: the trainee and the partners stand on the pitch,
// drawn (the picture differs from the stage's alone), each figure blended on the processor from
// the software streams its mesh holds, which are buffers of the engine's own memory.
TEST_F(PitchPicture, APracticeFrameDrawsThePlayersFiguresFromTheirBlendedStreams) {
    int drawn = 0;
    CHeadlessOptions options;
    options.m_ModeType = MODE_PRACTICE;
    options.m_FrameLimit = 60;
    options.m_OnFrame = [&](int32_t frame, uint64_t) {
        CMatchMode* mode = CMatchMode::Current();
        if (frame != 30 || mode == nullptr || mode->m_pStageScene == nullptr) return;
        Draw(*mode);
        std::vector<uint32_t> stage(size_t(kWidth) * kHeight);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) stage[size_t(y) * kWidth + x] = m_pWindow->ReadPixel(x, y);
        Draw(*mode, true);
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/practice.png");
        int changed = 0;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                changed += m_pWindow->ReadPixel(x, y) != stage[size_t(y) * kWidth + x];
        EXPECT_GT(changed, 300) << "pixels the figures cover";
        std::vector<OrvoSkinnedEntity*> figures;
        Figures(mode->Scene().m_pWorldRoot, figures);
        EXPECT_GE(figures.size(), 3u);
        for (OrvoSkinnedEntity* figure : figures) {
            SCOPED_TRACE(figure->GetName().c_str());
            ASSERT_FALSE(figure->GetMesh().IsNull());
            const OrvoVertexDeclaration* declaration = figure->GetMesh()->GetVertexDeclaration();
            ASSERT_NE(declaration, nullptr);
            ASSERT_TRUE(declaration->HasFakeElement()) << "blended on the processor";
            EXPECT_FALSE(figure->GetVertexBlendMesh().IsNull());
            for (const unsigned index : {ORVO_FAKE_ELEMENT_INDEX, ORVO_FAKE_ELEMENT_INDEX + 1}) {
                const OrvoVertexElement* stream =
                    declaration->GetElementByUsage(ORVODECLUSAGE_POSITION, index);
                ASSERT_NE(stream, nullptr);
                const OrvoVertexBuffer* buffer =
                    figure->GetMesh()->GetVertexBufferBinding()->GetBuffer(stream->GetStream()).Get();
                ASSERT_NE(buffer, nullptr);
                EXPECT_EQ(buffer->GetUsage(), OrvoBuffer::USAGE_SOFTWARE);
            }
        }
        ++drawn;
    };
    HeadlessMatch_Play(options);
    EXPECT_EQ(drawn, 1);
}

// The side camera looks along the pitch the way the local player's side attacks and turns at
// half time; the light turns with it. The stage's light is set for the view up the pitch (+x,
// the home side's first half): looking down it, the light is turned round, so the figures'
// sides the camera sees are lit alike in both halves (lit from behind, they had looked almost
// black in the second half).
TEST_F(PitchPicture, TheLightTurnsWithTheViewAtHalfTime) {
    struct Seen {
        OrvoVec3 up, light;
    };
    std::map<std::string, Seen> halves;
    std::map<std::string, int> frames;
    OrvoVec3 stageLight;
    CHeadlessOptions options;
    options.m_Seconds = 30;
    options.m_OnFrame = [&](int32_t, uint64_t) {
        CMatchMode* mode = CMatchMode::Current();
        if (mode == nullptr || mode->Scene().m_pScene == nullptr || mode->m_pStageData == nullptr) return;
        // Two seconds into each half's play (the intro's camera, over the pitch, is no side
        // view), when the camera has swung round.
        const std::string half = mode->Clock().m_CurrentPeriod.c_str();
        if ((half != "First" && half != "Second") || !mode->m_bLive || !mode->Commands().m_bReceiving ||
            ++frames[half] < 120 || halves.count(half) != 0)
            return;
        OrvoScene& scene = *mode->Scene().m_pScene;
        const OrvoLight* light = nullptr;
        for (unsigned i = 0; i < scene.GetChildNum() && light == nullptr; ++i)
            light = OrvoLight::DynamicCast(scene.GetChild(i));
        OrvoVec3 right, up;
        if (light == nullptr || !mode->View().GetScreenAxesOnGround(right, up)) return;
        halves[half] = Seen{up, light->GetDirection()};
        OrvoLight unturned;
        unturned.Identity();
        unturned.WRotateY(mode->m_pStageData->m_LightAngles[1]);
        unturned.WRotateX(mode->m_pStageData->m_LightAngles[0]);
        unturned.Reset();
        stageLight = unturned.GetDirection();
    };
    HeadlessMatch_Play(options);
    ASSERT_EQ(halves.size(), 2u);
    const Seen& first = halves["First"];
    const Seen& second = halves["Second"];
    EXPECT_LT(first.up.x * second.up.x + first.up.z * second.up.z, 0.0f) << "the view turned";
    for (const Seen* seen : {&first, &second}) {
        const float way = seen->up.x > 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(seen->light.x, way * stageLight.x, 1e-4f) << seen->up.x;
        EXPECT_NEAR(seen->light.y, stageLight.y, 1e-4f) << seen->up.x;
        EXPECT_NEAR(seen->light.z, way * stageLight.z, 1e-4f) << seen->up.x;
    }
}

}  // namespace
