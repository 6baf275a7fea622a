// The head-up display of a whole headless match drawn with the demo data's own textures, as the
// match's resource groups find them: every element the normal game mode shows has pixels of its
// own (the frame changes where it is hidden) in colours of its picture, not one flat fill of a
// texture that was not found; the clock's hand is drawn where the running clock has turned it;
// the score plates show the digits of their numbers, one digit or two.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Object/Orvo2DEntity.h"
#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "data/GameSettings.h"
#include "demo/DemoMatch.h"
#include "game/hud/HudFixture.h"
#include "game/modes/ModesTestSupport.h"
#include "hud/HudBuilder.h"
#include "hud/HudGauges.h"
#include "hud/HudNodes.h"
#include "match/MatchMode.h"

namespace hudtest {
namespace {

typedef std::vector<uint32_t> Frame;

// The pixels where two frames differ.
std::vector<size_t> Changed(const Frame& a, const Frame& b) {
    std::vector<size_t> at;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if ((a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu)) at.push_back(i);
    return at;
}

class HudPictures : public modestest::ModesEngineTest {
protected:
    void SetUp() override {
        // The demo folder brings the image plug-in beside the others (ORVO_CXIMAGE_PLUGIN_PATH).
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        m_pSystem = OrvoRenderManager::GetSingleton().GetRenderSystem();
        ASSERT_NE(m_pSystem, nullptr);
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pSystem->CreateRenderWindow("hud", kWidth, kHeight, true, nullptr, nullptr));
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        SETTINGS->m_ScreenWidth = int32_t(kWidth);
        SETTINGS->m_ScreenHeight = int32_t(kHeight);
        Hud_Install();
    }
    void TearDown() override {
        Hud_Uninstall();
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        ModesEngineTest::TearDown();
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    // The 2D views of the mode drawn alone.
    Frame Draw(CMatchMode& mode) {
        m_pWindow->SetScene(mode.Scene().m_pScene);
        if (mode.Scene().m_pWorldRoot != nullptr) mode.Scene().m_pWorldRoot->EnableRender(false);
        m_pSystem->RenderAllWindows();
        if (mode.Scene().m_pWorldRoot != nullptr) mode.Scene().m_pWorldRoot->EnableRender(true);
        Frame frame(size_t(kWidth) * kHeight);
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) frame[size_t(y) * kWidth + x] = m_pWindow->ReadPixel(x, y);
        return frame;
    }
    // What the node draws of the frame: the pixels that change when it is hidden.
    std::vector<size_t> Own(CMatchMode& mode, OrvoRenderable* node, const Frame& shown) {
        node->EnableRender(false);
        const Frame hidden = Draw(mode);
        node->EnableRender(true);
        return Changed(shown, hidden);
    }

    void CheckElements(CMatchMode& mode) {
        const CHudSet& hud = Hud_Builder().GetHud();
        ASSERT_NE(hud.m_pClock, nullptr);
        ASSERT_NE(hud.m_pLayer, nullptr);
        const Frame frame = Draw(mode);
        const struct {
            const char* name;
            OrvoRenderable* node;
            size_t least;
        } elements[] = {
            {"clock", hud.m_pClock, 4000},
            {"clock hand", hud.m_pClock->GetHand(), 40},
            {"period label", hud.m_pClock->GetPeriodLabel(), 300},
            {"blue score", hud.m_pScores[0], 4000},
            {"red score", hud.m_pScores[1], 4000},
            {"score picture", static_cast<OrvoRenderable*>(hud.m_pLayer->GetItem(0)), 2000},
            {"fury bar", hud.m_pFury, 1500},
            {"side pictures", hud.m_pSides, 10000},
            {"kick gauge", hud.m_pGauge, 4000},
            {"view type", hud.m_pViewType, 400},
        };
        for (const auto& element : elements) {
            ASSERT_NE(element.node, nullptr) << element.name;
            const std::vector<size_t> own = Own(mode, element.node, frame);
            EXPECT_GE(own.size(), element.least) << element.name;
            std::set<uint32_t> colours;
            for (size_t at : own) colours.insert(frame[at] & 0xFFFFFFu);
            EXPECT_GE(colours.size(), 2u) << element.name << " is one flat fill";
        }
        Save(frame, "hud_pictures.png");
    }

    // The pixels the hand draws now.
    std::set<size_t> Hand(CMatchMode& mode) {
        const CHudSet& hud = Hud_Builder().GetHud();
        const std::vector<size_t> own = Own(mode, hud.m_pClock->GetHand(), Draw(mode));
        return std::set<size_t>(own.begin(), own.end());
    }

    // The score plates at a table of numbers: each digit window shows its digit's picture, read
    // against the texture's cell texel by texel (the cells are drawn one texel a pixel).
    void CheckDigits(CMatchMode& mode) {
        const CHudSet& hud = Hud_Builder().GetHud();
        const demo::Picture plates = demo::HudPictures().at("256psd03.png");
        auto lit = [&plates](int digit, int x, int y) {
            const int tx = 41 * (digit % 5) + x, ty = (digit < 5 ? 0 : 55) + y;
            const uint8_t* texel = &plates.rgba[(size_t(ty) * plates.width + size_t(tx)) * 4];
            return texel[3] == 255 && texel[0] > 200 && texel[1] > 200 && texel[2] > 200;
        };
        struct Case {
            int team;
            uint32_t number;
            // The digit windows' left edges on the screen and the digits they show.
            int lefts[2];
            int digits[2];
        };
        const Case cases[] = {{0, 7, {300, -1}, {7, -1}},  {1, 4, {458, -1}, {4, -1}},
                              {0, 12, {317, 278}, {2, 1}}, {1, 90, {482, 443}, {0, 9}},
                              {0, 99, {317, 278}, {9, 9}}, {1, 0, {458, -1}, {0, -1}}};
        for (const Case& c : cases) {
            hud.m_pScores[c.team]->SetNumber(c.number);
            hud.m_pScores[c.team]->Update(0.0f, false, true);  // the digits' cells take effect
            const Frame frame = Draw(mode);
            for (int w = 0; w < 2 && c.lefts[w] >= 0; ++w) {
                int wrong = 0, bright = 0;
                // The plate's frame runs through the window's first and last rows.
                for (int y = 2; y < 52; ++y)
                    for (int x = 0; x < 40; ++x) {
                        const uint32_t pixel = frame[size_t(11 + y) * kWidth + size_t(c.lefts[w] + x)];
                        const bool white = Red(pixel) > 200 && Green(pixel) > 200 && (pixel & 0xFFu) > 200;
                        bright += white;
                        wrong += white != lit(c.digits[w], x, y);
                    }
                EXPECT_GT(bright, 150) << c.number << " window " << w;
                EXPECT_LT(wrong, 40 * 50 / 20)
                    << c.number << " should show " << c.digits[w] << " in window " << w;
            }
        }
        for (int team = 0; team < 2; ++team) {
            hud.m_pScores[team]->SetNumber(uint32_t(mode.m_Teams[team].m_Score));
            hud.m_pScores[team]->Update(0.0f, false, true);
        }
    }

    void Save(const Frame&, const char* name) const {
        if (const char* folder = std::getenv("ORVO_TEST_PNG_DIR"))
            m_pWindow->SaveImage(std::string(folder) + "/" + name);
    }

    static constexpr unsigned kWidth = 800, kHeight = 600;
    OrvoRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoMemoryWindowSystem m_Windows;
};

TEST_F(HudPictures, EveryElementDrawsItsPictureTheHandTurnsAndThePlatesShowTheirDigits) {
    std::set<size_t> early, late;
    bool checked = false;
    float angle = 0.0f;
    CHeadlessOptions options;
    options.m_Seconds = 30;
    options.m_OnFrame = [&](int32_t, uint64_t) {
        CMatchMode* mode = CMatchMode::Current();
        const CHudClock* clock = Hud_Builder().GetHud().m_pClock;
        if (mode == nullptr || !mode->m_bLive || clock == nullptr || HasFatalFailure()) return;
        // Once the clock runs (its start delay over, the first half's label up), and then the
        // hand where it first stands and once it has turned by a radian.
        if (!checked && clock->GetFrameCounter() >= 1) {
            checked = true;
            CheckElements(*mode);
            CheckDigits(*mode);
        }
        if (early.empty() && clock->GetHandAngle() != 0.0f) {
            angle = clock->GetHandAngle();
            early = Hand(*mode);
        } else if (!early.empty() && late.empty() && std::fabs(clock->GetHandAngle() - angle) > 1.0f) {
            late = Hand(*mode);
        }
    };
    ASSERT_TRUE(HeadlessMatch_Play(options).m_bFinished);
    ASSERT_TRUE(checked);
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    size_t common = 0;
    for (size_t at : early) common += late.count(at);
    EXPECT_LT(common * 2, early.size()) << "the hand stood still between the two frames";
}

}  // namespace
}  // namespace hudtest
