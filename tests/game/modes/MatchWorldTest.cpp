// What the actors ask of the one world the game installs, the match world of the mode that
// plays: headless matches on the demo data, in which the actors' requests reach the mode's main
// task, its stage scene, its cameras and the game client's chat output.

#include <algorithm>
#include <string>
#include <vector>

#include "Object/OrvoScene.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "ai/AIMatchAI.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "modes/GameMode.h"
#include "modes/StageActors.h"
#include "platform/StringTable.h"
#include "system/ClientScreens.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

CStageActors* Actors(GameMode& mode) {
    return static_cast<CStageActors*>(mode.m_pStageActors);
}

int32_t Passes(const CStageActors& actors) {
    int32_t passes = 0;
    for (const auto& [slot, player] : actors.m_Players)
        passes += player->m_Stats.m_Counts[CPlayer::STAT_KIND2];
    return passes;
}

// The chat lines the game client hands on while a match runs, as the room screens' chat panel
// takes them.
struct CChatRecorder : public CRoomScreens {
    struct CLine {
        int32_t m_Sender;
        std::u16string m_Name, m_Text;
        int32_t m_Type;
    };
    bool HasChatPanel() override { return true; }
    void AddMessage(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length, int32_t type,
                    uint32_t scope) override {
        EXPECT_EQ(length, std::char_traits<char16_t>::length(text));
        EXPECT_EQ(scope, 0u);
        m_Lines.push_back({sender, name, text, type});
    }
    std::vector<CLine> m_Lines;
};

// The texts of the demo data's language module, as the application gives them.
struct LanguageTexts final : CGameShellServices {
    std::u16string GetText(uint32_t id) const override {
        return table.Contains(id) ? table.WideText(id) : CGameShellServices::GetText(id);
    }
    platform::StringTable table;
};

class MatchWorld : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        AI_InstallMatchAI();
    }
    void TearDown() override {
        SetMatchAI(nullptr);
        if (GAMECLIENT != nullptr) GAMECLIENT->SetRoomScreens(nullptr);
        ModesEngineTest::TearDown();
    }
};

// The computer players pass: each receipt of a team-mate's pass raises the main task's combo
// counter by one (its number on the 2D effect root, its flash in front of the HUD), and it is
// never raised without a pass.
TEST_F(MatchWorld, PassesBetweenTeamMatesCountTheMainTasksCombo) {
    CHeadlessOptions options;
    options.m_Seconds = 60;
    int32_t rises = 0, lastCount = 0, lastPasses = 0, highest = 0;
    std::vector<int32_t> unexplained;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        const CGameTask* task = mode.GetMainTask();
        const CComboCounter* combo = task != nullptr ? task->GetComboCounter() : nullptr;
        if (combo == nullptr || Actors(mode) == nullptr) return;
        const int32_t passes = Passes(*Actors(mode));
        if (combo->GetCount() > lastCount) {
            ++rises;
            EXPECT_EQ(combo->GetCount(), lastCount + 1) << "frame " << frame;
            // The receipt's action starts in the frame after the ball changed hands.
            if (passes == lastPasses) unexplained.push_back(frame);
            // Its number under the 2D effect root, its flash in front of the HUD.
            ASSERT_NE(combo->GetNumber(), nullptr);
            EXPECT_EQ(combo->GetNumber()->GetParent(), mode.Scene().Get2DEffectRoot());
            EXPECT_GT(mode.Scene().GetFrontEffectRoot()->GetChildNum(), 0u);
        }
        highest = std::max(highest, combo->GetCount());
        lastCount = combo->GetCount();
        lastPasses = passes;
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    ASSERT_TRUE(result.m_bFinished);
    EXPECT_GT(rises, 0) << "no pass combo was counted";
    EXPECT_GE(highest, 1);
    EXPECT_TRUE(unexplained.empty()) << "a combo rose without a pass at frame " << unexplained.front();
}

// The practice field's coach posts his first play tip into the match chat under his name as
// soon as play runs, as a plain line (type 10) that no user sent.
TEST_F(MatchWorld, TheCoachsTipReachesThePracticesChatUnderHisName) {
    LanguageTexts texts;
    ASSERT_TRUE(texts.table.Load(Path("language.strings"))) << texts.table.Error();
    CGameShellServices* shell = SetGameShell(&texts);
    CChatRecorder chat;
    GAMECLIENT->SetRoomScreens(&chat);
    CHeadlessOptions options;
    options.m_ModeType = MODE_PRACTICE;
    options.m_MapId = 5;
    options.m_FrameLimit = 5 * 60;
    const CHeadlessResult result = HeadlessMatch_Play(options);
    GAMECLIENT->SetRoomScreens(nullptr);
    SetGameShell(shell);
    ASSERT_TRUE(result.m_bBuilt) << result.m_strBuildFailure;
    EXPECT_EQ(result.m_Npcs, 3);
    ASSERT_EQ(chat.m_Lines.size(), 1u);
    const CChatRecorder::CLine& tip = chat.m_Lines.front();
    EXPECT_EQ(tip.m_Name, texts.GetText(2010));
    EXPECT_EQ(tip.m_Text, texts.GetText(2061));
    EXPECT_FALSE(tip.m_Text.empty());
    EXPECT_EQ(tip.m_Type, 10);
    EXPECT_EQ(tip.m_Sender, 0);
}

// A player's "ALLDance" darkens the pitch (the stage scene, not the figures) for the dance and
// gives it its light back at the end.
TEST_F(MatchWorld, TheAllDanceItemDarkensThePitchForTheDance) {
    // The demo's boxes give no dance: the item reaches every player for two seconds.
    ActionItemSetting dance;
    dance.Index = 6009;
    dance.Effects[0].UserTargetType = 1;
    dance.Effects[0].EffectedAmount = 1;
    dance.Effects[0].Time = 120;
    dance.Effects[1].UserTargetType = -1;
    dance.Effects[2].UserTargetType = -1;
    SYSTEMINFO->m_ActionItemSettingTable[6009] = dance;
    CHeadlessOptions options;
    options.m_Seconds = 60;
    int32_t used = -1, refusal = -1;
    std::vector<float> shades;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        CStageActors* actors = Actors(mode);
        if (actors == nullptr || mode.m_pStageScene == nullptr || actors->m_Players.empty()) return;
        if (used < 0 && mode.m_bLive && mode.Clock().m_MatchPhase == PHASE_PLAYING) {
            CPlayer* user = actors->m_Players.begin()->second;
            user->ClearHeldItems();
            user->TakeItem(CHeldItem{6009, 1});
            refusal = user->UseItem(6009);
            if (refusal == 0) used = frame;
            return;
        }
        if (used >= 0 && (frame == used + 30 || frame == used + 310)) {
            shades.push_back(mode.m_pStageScene->GetColor().r);
            EXPECT_FLOAT_EQ(actors->m_Players.begin()->second->GetColor().r, 1.0f);
        }
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    ASSERT_TRUE(result.m_bFinished);
    ASSERT_GE(used, 0) << "the item was refused: " << refusal;
    EXPECT_EQ(shades, (std::vector<float>{0.5f, 1.0f}));
}

// The camera services: the node the actors hang camera effects under is the current camera's,
// its yaw in degrees, the local player's zoom requests set its distance, and the following
// camera takes the zone of the goal area the local player stands in.
TEST_F(MatchWorld, TheActorsReachTheCurrentMatchCamera) {
    CHeadlessOptions options;
    options.m_Seconds = 60;
    bool checked = false;
    options.m_BeforeFrame = [&](int32_t, GameMode& mode) {
        CActorWorld* world = ActorWorld();
        CMatchCamera* camera = mode.View().GetCurrentCamera();
        if (checked || world == nullptr || camera == nullptr || mode.Clock().m_MatchPhase != PHASE_PLAYING ||
            !mode.m_bLive)
            return;
        checked = true;
        EXPECT_EQ(world->GetCameraNode(), camera);
        float degrees = 0.0f;
        ASSERT_TRUE(world->GetCameraYaw(degrees));
        EXPECT_NEAR(degrees, camera->m_fYaw * 180.0f / 3.14159265f, 1e-3f);
        world->SetCameraZoom(SETTINGS->GetCameraZoomIn2());
        EXPECT_FLOAT_EQ(camera->m_fBaseDistance, SETTINGS->GetCameraZoomIn2());
        // The following camera, the local player inside the first goal area's box.
        mode.View().SwitchCamera(CAMERA_FOLLOW, true, 1);
        CMatchCamera* follow = mode.View().GetCurrentCamera();
        ASSERT_NE(follow, nullptr);
        ASSERT_EQ(follow->GetCameraKind(), CAMERA_FOLLOW);
        CPlayer* local = world->GetLocalPlayer();
        ASSERT_NE(local, nullptr);
        const CStageData& stage = *mode.m_pStageData;
        local->m_Position = stage.m_GoalAreas[0].GetCenter();
        follow->m_fClassValue = -1.0f;
        world->RefreshGoalAreaZone();
        const int32_t zone = stage.m_GoalAreaPresets[0][mode.GetLocalPlayer()->GetTeam() == 0 ? 0 : 1];
        EXPECT_FLOAT_EQ(follow->m_fClassValue, float(zone));
    };
    HeadlessMatch_Play(options);
    EXPECT_TRUE(checked);
}

// With real shadows on (F8) the ball's blob shadow is not drawn beside them; without, it is.
TEST_F(MatchWorld, TheBallsBlobShadowGivesWayToRealShadows) {
    CHeadlessOptions options;
    options.m_Seconds = 60;
    std::vector<bool> drawn;
    int32_t first = -1;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        CStageActors* actors = Actors(mode);
        if (actors == nullptr || actors->m_pBall == nullptr || !mode.m_bLive) return;
        if (first < 0) first = frame;
        // The shadow hangs under the world root, where the ball was made.
        const OrvoNode* world = mode.Scene().m_pWorldRoot;
        const CBallShadowNode* shadow = nullptr;
        for (unsigned i = 0; world != nullptr && i < world->GetChildNum() && shadow == nullptr; ++i)
            shadow = dynamic_cast<const CBallShadowNode*>(world->GetChild(i));
        ASSERT_NE(shadow, nullptr);
        if (frame == first) mode.Scene().ToggleShadows(1);
        if (frame == first + 2) {
            drawn.push_back(shadow->IsRender());
            mode.Scene().ToggleShadows(0);
        }
        if (frame == first + 4) drawn.push_back(shadow->IsRender());
    };
    HeadlessMatch_Play(options);
    EXPECT_EQ(drawn, (std::vector<bool>{false, true}));
}

}  // namespace
