// How a match of peers and a quest begin: the intro's six seconds with the flight over the pitch
// on the intro camera, the first half's banner and count-down of a normal match, a quest played
// from the side view once its intro is over, and the plausibility of a quest's time when its
// result is to be reported.

#include <cmath>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
#include "platform/Clock.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

bool HasChild(const OrvoNode* node, const char* name) {
    for (unsigned i = 0; node != nullptr && i < node->GetChildNum(); ++i)
        if (node->GetChild(i)->GetName() == name) return true;
    return false;
}

// The intro flight's controller on the match's camera node, when it plays the demo's clip.
const OrvoAnimationController* Flight(const CMatchMode& mode) {
    const OrvoNode* node = mode.Scene().GetCameraNull();
    if (node == nullptr) return nullptr;
    for (const auto& [handle, controller] : node->GetAnimations()) {
        (void)handle;
        if (controller->GetName() == "bg_camera" && controller->GetAnimationPtr() != nullptr)
            return controller;
    }
    return nullptr;
}

using MatchIntro = ModesEngineTest;

// A match of peers opens with six seconds of the intro camera flying over the pitch, then the
// first half's banner and its three-second count-down, after which play runs from the side
// view, drawn from the side view from the first frame; the flight moves the camera over the pitch meanwhile,
// and the local team's attack arrow shows the way until play starts.
TEST_F(MatchIntro, APeersMatchFliesOverThePitchThenShowsTheFirstHalfsBanner) {
    const int32_t fps = int32_t(SETTINGS->GetFps());
    CHeadlessOptions options;
    options.m_Seconds = 60;
    options.m_FrameLimit = 12 * fps;
    int32_t banner = -1, play = -1;
    std::vector<OrvoVec3> places;
    bool flew = false, arrowBefore = false, arrowInPlay = false;
    // Where the view was drawn from as play began, and a little later.
    OrvoVec3 atPlay, later;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        CMatchCamera* camera = mode.View().GetCurrentCamera();
        if (camera == nullptr) return;
        if (frame < 6 * fps - 10) {
            EXPECT_EQ(camera->GetCameraKind(), CAMERA_ANIMATED) << "frame " << frame;
            flew = flew || Flight(mode) != nullptr;
            // The camera takes the flight's place (its own matrix, the view's).
            if (frame % 60 == 30) places.push_back(camera->GetMatrix()[3].ToVec3());
        }
        if (banner < 0 && HasChild(mode.Scene().m_p2DLayer, "eff_1st_half")) banner = frame;
        if (play < 0 && mode.Commands().m_bReceiving) {
            play = frame;
            atPlay = camera->GetMatrix()[3].ToVec3();
        }
        if (play >= 0 && frame == play + 10) later = camera->GetMatrix()[3].ToVec3();
        // The local team's attack arrow stands on the pitch until play starts.
        const bool arrow = HasChild(mode.Scene().m_pWorldRoot, "eff_attack_arrow");
        if (play < 0 && frame > 1) arrowBefore = arrowBefore || arrow;
        if (play >= 0) arrowInPlay = arrowInPlay || arrow;
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    ASSERT_TRUE(result.m_bBuilt);
    EXPECT_TRUE(flew) << "no flight played on the camera node";
    ASSERT_GE(places.size(), 4u);
    EXPECT_GT(std::hypot(places.front().x - places.back().x, places.front().z - places.back().z), 20.0f);
    // The intro's task is stepped with the match's frames: the banner comes with its end.
    EXPECT_NEAR(banner, 6 * fps, 2);
    EXPECT_NEAR(play, 9 * fps, 2);
    // The side view takes over placed: the frame of the hand-over is drawn from it already.
    EXPECT_GT(atPlay.y, 1.0f);
    EXPECT_LT(std::hypot(atPlay.x - later.x, atPlay.y - later.y, atPlay.z - later.z), 8.0f);
    EXPECT_TRUE(arrowBefore);
    EXPECT_FALSE(arrowInPlay);
}

class QuestIntro : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        SYSTEMINFO->m_ModeType = MODE_QUEST;
        SYSTEMINFO->m_IsReplay = false;
        m_pQuest = std::make_unique<QuestMode>();
        CMatchSetup& setup = m_pQuest->m_Setup;
        setup.m_MapId = 1;
        setup.m_PlayMapId = 1;
        setup.m_MatchLength = 60 * 60;
        for (int32_t slot = 0; slot < 2; ++slot) {
            CMatchEntry& entry = setup.m_Players[slot];
            entry.m_Slot = slot;
            entry.m_Team = slot;
            entry.m_EntryId = slot;
            entry.m_CharacterId = 500 + slot;
            entry.m_bComputer = slot != 0;
        }
        setup.m_PlayerCount = 2;
        m_pQuest->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        for (int call = 0; call < 20 && m_pQuest->BuildStage() != -1; ++call) {
        }
        ASSERT_NE(m_pQuest->m_pStageActors, nullptr);
    }
    void TearDown() override {
        m_pQuest.reset();
        ModesEngineTest::TearDown();
    }
    // One match frame: the mode's step, the scene, the match tasks.
    void Frame() {
        ++GAMECLIENT->m_FrameIndex;
        m_pQuest->ExecCB();
        if (m_pQuest->Scene().m_pScene != nullptr)
            m_pQuest->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        GAMECLIENT->StepMatchTasks(true);
    }
    std::unique_ptr<QuestMode> m_pQuest;
};

// A quest flies over the pitch on the intro camera too; when its intro is over it plays at once,
// seen from the side view.
TEST_F(QuestIntro, AQuestFliesOverThePitchThenPlaysFromTheSideView) {
    m_pQuest->InitCB();
    const int32_t fps = int32_t(SETTINGS->GetFps());
    ASSERT_NE(m_pQuest->View().GetCurrentCamera(), nullptr);
    EXPECT_EQ(m_pQuest->View().GetCurrentCamera()->GetCameraKind(), CAMERA_ANIMATED);
    EXPECT_NE(Flight(*m_pQuest), nullptr);
    int32_t frames = 0;
    while (!m_pQuest->Commands().m_bReceiving && frames < 10 * fps) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 6 * fps, 2);
    ASSERT_NE(m_pQuest->View().GetCurrentCamera(), nullptr);
    EXPECT_EQ(m_pQuest->View().GetCurrentCamera()->GetCameraKind(), CAMERA_SIDE);
    EXPECT_FALSE(HasChild(m_pQuest->Scene().m_p2DLayer, "eff_1st_half"));
}

// A quest's result is reported only when its match could have taken the time since it was
// entered: its frames at the logic rate within that time, with a quarter more and two seconds.
TEST_F(QuestIntro, AQuestsResultNeedsTheTimeItsFramesTake) {
    platform::FakeClock clock(1000000);
    platform::ScopedSystemClock scoped(clock);
    m_pQuest->InitCB();
    const int32_t fps = int32_t(SETTINGS->GetFps());
    const struct {
        int32_t seconds;
        uint64_t elapsedUs;
        bool plausible;
    } cases[] = {{30, 30000000, true},
                 {30, 22500000, true},
                 {30, 21000000, false},
                 {60, 10000000, false},
                 {1, 0, true}};
    for (const auto& c : cases) {
        platform::FakeClock now(1000000 + c.elapsedUs);
        platform::ScopedSystemClock at(now);
        GAMECLIENT->m_FrameIndex = c.seconds * fps;
        EXPECT_EQ(m_pQuest->CheckMatchTiming(), c.plausible) << c.seconds << " s in " << c.elapsedUs << " us";
    }
}

}  // namespace
