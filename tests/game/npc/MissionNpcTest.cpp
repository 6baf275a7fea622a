// The mission characters: the cast the mission mode talks to, the script executor (one command
// per frame, only between actions; speeds, moves, talk, the end of a script), the six actions
// (turning by pi/8, the catch cone, throw and kick powers) and the avatar's names and ids.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/ScriptRunner.h"
#include "game/npc/NpcTestSupport.h"
#include "match/MissionRecords.h"
#include "npc/MissionNpcSet.h"
#include "npc/NpcFactories.h"
#include "support/TempFolder.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Stands in for the mission mode: it keeps each call from the characters so that a test can count
// and compare them. The talker stays -1 until a character is named as one.
class CRecordingHost : public CMissionNpcHost {
public:
    void CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) override {
        m_Events.push_back({npcNumber, actorType});
    }
    void Say(const OrvoWString& text) override { m_Said.push_back(text); }
    void SetTalker(int32_t npcNumber) override { m_Talker = npcNumber; }

    std::vector<std::pair<int32_t, int32_t>> m_Events;
    std::vector<OrvoWString> m_Said;
    int32_t m_Talker = -1;
};

class MissionNpcTest : public npctest::NpcEngineTest {
protected:
    void SetUp() override {
        NpcEngineTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the base's objects are used. The set then stays null, and deleting null
        // in TearDown does nothing.
        if (HasFatalFailure()) return;
        // Mode type 3 is the mission mode for these tests; the talk test switches to 1 to leave
        // it.
        m_BallWorld.m_ModeType = 3;
        m_pSet = new CMissionNpcSet(*m_pNpcs);
        m_pSet->SetHost(&m_Host);
    }
    void TearDown() override {
        // The set was built on the base's character manager, so it goes before the base takes its
        // own objects down.
        delete m_pSet;
        m_pSet = nullptr;
        NpcEngineTest::TearDown();
    }

    // Creates a character through the set and looks it up again by the id that CreateNpc returned.
    // The result can be null, so the tests check it before use. The one name serves both as the
    // display name and as the script file.
    CMissionNpc* MakeNpc(int32_t id, const char* name, float x, float z, int32_t ballMode = 1) {
        MissionNpcInfo info;
        info.ID = id;
        info.Name = OrvoString(name).ToWString();
        info.Model = OrvoString(demo::kNpcModelName);
        info.Group = OrvoString("Man");
        info.Position = OrvoVec3(x, 0.0f, z);
        info.ScriptFile = OrvoString(name);
        info.GetBallType = ballMode;
        info.DefaultAnim = OrvoString("breathing");
        return m_pSet->Find(m_pSet->CreateNpc(info));
    }

    // A script of lines {command, parameter, speed}.
    std::string Script(const std::vector<std::vector<const char*>>& lines) {
        // Values go into the XML as they are given, without escaping, so a parameter that needs a
        // greater-than sign must be passed as its entity.
        std::string xml = "<scripts>";
        for (const auto& line : lines) {
            xml += std::string("<script command=\"") + line[0] + "\"";
            if (line.size() > 1) xml += std::string(" parameter=\"") + line[1] + "\"";
            if (line.size() > 2) xml += std::string(" speed=\"") + line[2] + "\"";
            xml += "/>";
        }
        xml += "</scripts>";
        // The counter gives each script a file of its own, so a test can write several without
        // overwriting an earlier one.
        return m_Files.Write("script" + std::to_string(m_Scripts++) + ".xml", xml);
    }

    // The power the ball was launched with (its speed is the power over the mass, per frame).
    float LaunchPower() const { return Ball_Length(m_pBall->m_Velocity) * m_pBall->m_fMass * 60.0f; }

    // Gives the name of the first action, or an empty text when there is none, so that a string
    // comparison fails with a readable message and needs no null check.
    static const char* MainAction(const CActor& actor) {
        const CAction* action = actor.GetAction(0);
        return action != nullptr ? action->GetName() : "";
    }

    CRecordingHost m_Host;
    CMissionNpcSet* m_pSet = nullptr;
    orvotest::TempFolder m_Files;
    int m_Scripts = 0;
};

TEST_F(MissionNpcTest, CastNumbersNamesAndScripts) {
    m_pSet->CreateCoach(OrvoWString(u"Trainer"));
    CMissionNpc* coach = m_pSet->GetCoach();
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(coach->m_Id, kMissionCoachId);
    EXPECT_TRUE(coach->m_bGuider);
    // The script name is fixed and does not follow the display name, which is Trainer here.
    EXPECT_EQ(m_pSet->GetScriptName(kMissionCoachId).Cmp("coach"), 0);
    CMissionNpc* a = MakeNpc(7, "Ann", 3.0f, 0.0f);
    CMissionNpc* b = MakeNpc(9, "Bob", -3.0f, 0.0f);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    // The coach is not part of this count, nor of the index used below: index 1 is Bob, and index
    // 2 is already past the end.
    EXPECT_EQ(m_pSet->GetNpcCount(), 2);
    EXPECT_EQ(m_pSet->GetNpcNumber(1), 9);
    EXPECT_EQ(m_pSet->GetNpcNumber(2), -1);
    const struct {
        const char16_t* name;
        int32_t number;
    } names[] = {{u"Bob", 9}, {u"Ann", 7}, {u"Trainer", kMissionCoachId}, {u"Nobody", -1}};
    for (const auto& n : names) EXPECT_EQ(m_pSet->FindByName(OrvoWString(n.name)), n.number);
    // The coach answers to this word in any case although its name is Trainer, while FindByName
    // above finds it by its display name.
    for (const char16_t* name : {u"COACH", u"Coach", u"coach"})
        EXPECT_EQ(m_pSet->FindActor(OrvoWString(name)), coach);
    EXPECT_EQ(m_pSet->FindActor(OrvoWString(u"Ann")), a);

    EXPECT_EQ(m_pSet->GetScriptState(7), MISSIONNPC_SCRIPT_STOPPED);
    // An id that belongs to no character reads as stopped, just like a character without a running
    // script.
    EXPECT_EQ(m_pSet->GetScriptState(12345), MISSIONNPC_SCRIPT_STOPPED);
    m_pSet->StartScript(7, Script({{"WAIT"}}).c_str());
    EXPECT_EQ(m_pSet->GetScriptState(7), MISSIONNPC_SCRIPT_RUNNING);
    m_pSet->StopScripts();
    EXPECT_EQ(m_pSet->GetScriptState(7), MISSIONNPC_SCRIPT_STOPPED);
    m_pSet->SetGoalOver(true);
    EXPECT_TRUE(a->m_bGoalOverNotice && coach->m_bGoalOverNotice);

    // The coach looks at a character that goes: it forgets it.
    coach->SetLookAt(b, OrvoVec3(0.0f, 0.0f, 0.0f));
    m_pSet->DeleteNpcs();
    EXPECT_EQ(m_pSet->GetNpcCount(), 0);
    // Only the coach is left in the manager; DeleteNpcs removes the others.
    EXPECT_EQ(m_pNpcs->GetCount(), 1);
    // The look target was Bob, who is gone now, so the pointer must be cleared or the coach would
    // go on turning toward a deleted actor.
    EXPECT_EQ(coach->m_pLookAtActor, nullptr);
    EXPECT_EQ(coach->m_LookAtMode, -1);
    // Two frames after the deletion, so that anything still holding on to a removed character gets
    // the chance to show it.
    Frame(2);
}

TEST_F(MissionNpcTest, FactoryMadeCharacterWaitsForItsScript) {
    CMapNpcDesc desc;
    desc.m_pManager = m_pNpcs;
    desc.m_pParent = m_pRoot;
    desc.m_strModel = OrvoString(demo::kNpcModelName);
    desc.m_strType = OrvoString("MissionNPC");
    CMapNpc* made = CMapNpcFactory::Instance().Create("MissionNPC", &desc);
    CMissionNpc* npc = dynamic_cast<CMissionNpc*>(made);
    ASSERT_NE(npc, nullptr);
    // The factory only makes the character; adding it to the manager is a separate step and comes
    // before the frames are run.
    m_pNpcs->Add(npc);
    EXPECT_EQ(npc->m_strName.Cmp("MissionNPC"), 0);
    ASSERT_NE(npc->m_pNameLabel, nullptr);
    EXPECT_EQ(npc->m_pNameLabel->GetText().ToString().Cmp("MissionNPC"), 0);
    EXPECT_EQ(npc->m_strClipName.Cmp("breathing"), 0);
    // No MissionNpcInfo was given, so these are the defaults: id 1000, not a guider, ball mode 1
    // and the breathing clip.
    EXPECT_EQ(npc->m_Id, 1000);
    EXPECT_FALSE(npc->m_bGuider);
    EXPECT_EQ(npc->m_BallMode, 1);
    Frame(3);
    // Without a script the character starts no action by itself, not even the default clip's play
    // action.
    EXPECT_EQ(npc->GetActionCount(), 0);
    npc->RunScript(Script({{"WAIT"}}).c_str());
    Frame(3);
    // WAIT, then the end of the script: the default clip loops in its play action.
    EXPECT_STREQ(MainAction(*npc), "MissionNPCPlay");
}

TEST_F(MissionNpcTest, OneCommandPerFrameAndTheLinesSpeed) {
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // Speed 0 leaves the animation speed at 1, and 0.5 changes it. The WAIT inside the false IF
    // must not set its speed of 2.
    npc->RunScript(Script({{"WAIT", " ", "0"},
                           {"WAIT", " ", "0.5"},
                           {"IF", "FALSE"},
                           {"WAIT", " ", "2"},
                           {"ENDIF"},
                           {"LOOKATPOS", "5 0 0"},
                           {"WAIT"}})
                       .c_str());
    const struct {
        int32_t line;
        float speed;
    } frames[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.5f}, {3, 0.5f}, {4, 0.5f}, {5, 0.5f}, {6, 0.5f}};
    for (const auto& f : frames) {
        Frame(1);
        EXPECT_EQ(npc->GetScriptRunner()->GetCurrentLine(), f.line);
        EXPECT_FLOAT_EQ(npc->m_fAnimSpeed, f.speed);
    }
    // LOOKATPOS turned it toward +x, and it keeps facing the point.
    EXPECT_EQ(npc->m_LookAtMode, 1);
    // The heading is read back from the scene node, so this call has to come before the check. A
    // heading of 0 faces +z, which puts +x at pi/2.
    npc->UpdatePositionFromNode();
    EXPECT_NEAR(npc->m_fHeading, kPi / 2.0f, 1e-3f);
    Frame(2);
    EXPECT_STREQ(MainAction(*npc), "MissionNPCPlay");
    // The end's play loops the default clip: the script stays where it is.
    const int32_t line = npc->GetScriptRunner()->GetCurrentLine();
    Frame(5);
    // A second action here would mean that the end of the script had started its play again.
    EXPECT_EQ(npc->GetActionCount(), 1);
    EXPECT_EQ(npc->GetScriptRunner()->GetCurrentLine(), line);
}

TEST_F(MissionNpcTest, MoveSendsTheNamedCharacter) {
    m_pSet->CreateCoach(OrvoWString(u"Coach"));
    CMissionNpc* coach = m_pSet->GetCoach();
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_TRUE(coach != nullptr && npc != nullptr);
    // The entity is read as a greater-than sign: the name before it picks who moves, and the rest
    // is the target. Without a name the character that runs the script moves itself.
    npc->RunScript(Script({{"MOVE", "Coach&gt;4 0 6"}, {"MOVE", "-8 0 0"}}).c_str());
    Frame(1);
    EXPECT_STREQ(MainAction(*coach), "MissionNPCMove");
    // The move belongs to the coach, so Ann has no action to wait for and her next command runs in
    // the very next frame.
    EXPECT_EQ(npc->GetActionCount(), 0);
    EXPECT_FLOAT_EQ(coach->m_MoveTarget.z, 6.0f);
    Frame(1);
    EXPECT_STREQ(MainAction(*npc), "MissionNPCMove");
    EXPECT_FLOAT_EQ(npc->m_MoveTarget.x, -8.0f);
    // The walking clip carries it; it faces the target and ends its move within 1.0.
    for (int i = 0; i < 900 && npc->GetActionCount() != 0; ++i) Frame(1);
    // Tells an arrival from a loop that merely ran out of its 900 frames.
    EXPECT_EQ(npc->FindAction("MissionNPCMove"), nullptr);
    EXPECT_LT(std::fabs(npc->m_Position.x + 8.0f), 1.0f);
}

TEST_F(MissionNpcTest, ReachingTheMoveTargetCountsEveryAxis) {
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // The distance must be below 1 and is measured over all three axes. Exactly 1 is not enough,
    // whether along x or straight up, and 0.6 on each axis gives the root of 1.08, about 1.04,
    // although no single axis reaches 1.
    const struct {
        OrvoVec3 target;
        bool reached;
    } cases[] = {{OrvoVec3(1.0f, 0.0f, 0.0f), false},
                 {OrvoVec3(0.0f, 0.0f, 0.999f), true},
                 {OrvoVec3(0.0f, 1.0f, 0.0f), false},
                 {OrvoVec3(0.6f, 0.6f, 0.6f), false}};
    for (const auto& c : cases) {
        npc->SetMoveTarget(c.target);
        EXPECT_EQ(npc->HasReachedMoveTarget(), c.reached);
    }
}

TEST_F(MissionNpcTest, TalkUsesTheSayBoxOrTheBubble) {
    CMissionNpc* npc = MakeNpc(4, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(npc->m_pSpeechBubble, nullptr);
    // The plain parameter opens the bubble over the character. The one with the added fields goes
    // to the host's say box, names the talker and pauses the script.
    npc->RunScript(Script({{"TALK", "15"}, {"TALK", "15@1@1"}, {"WAIT"}}).c_str());
    Frame(1);
    EXPECT_TRUE(npc->m_pSpeechBubble->IsShown());
    EXPECT_TRUE(m_Host.m_Said.empty());
    Frame(1);
    EXPECT_EQ(m_Host.m_Said.size(), 1u);
    EXPECT_EQ(m_Host.m_Talker, 4);
    EXPECT_EQ(m_pSet->GetScriptState(4), MISSIONNPC_SCRIPT_PAUSED);
    Frame(3);
    // While paused, the script stays on the line that paused it, however many frames pass; it
    // moves on only after ResumeScript.
    EXPECT_EQ(npc->GetScriptRunner()->GetCurrentLine(), 1);
    m_pSet->ResumeScript(4);
    Frame(1);
    EXPECT_EQ(npc->GetScriptRunner()->GetCurrentLine(), 2);
    // Outside the mission mode the say box stays closed.
    m_BallWorld.m_ModeType = 1;
    npc->RunScript(Script({{"TALK", "15@1"}}).c_str());
    Frame(1);
    // The count is still the one from before, so this line did not reach the host.
    EXPECT_EQ(m_Host.m_Said.size(), 1u);
}

TEST_F(MissionNpcTest, ThrowAndKickPowersAndSounds) {
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // Brings the character's position up to date from its node before the ball is attached and
    // aimed.
    npc->UpdatePositionFromNode();
    npc->AttachBall();
    // The ball states seen in this test are 1 while holding, 0 after a throw and 2 after a kick.
    EXPECT_EQ(npc->m_BallState, 1);
    EXPECT_EQ(m_pBall->m_pHolder, npc);
    EXPECT_TRUE(m_pBall->m_bOutOfPlay);
    npc->ThrowBallTo(nullptr, OrvoVec3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(npc->m_BallState, 0);
    EXPECT_EQ(m_pBall->m_pHolder, nullptr);
    // The power is worked out from the ball's own velocity, because the character's shot power is
    // already back at 0 after the launch.
    EXPECT_NEAR(LaunchPower(), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(npc->m_fShotPower, 0.0f);
    // The ball was thrown just before and has no holder, so a kick does not need the character to
    // hold it.
    npc->KickBallTo(nullptr, OrvoVec3(4.0f, -2.0f, 0.0f));
    EXPECT_NEAR(LaunchPower(), 28.0f, 1e-3f);
    EXPECT_EQ(npc->m_BallState, 2);
    // Releasing without holding changes nothing.
    npc->ReleaseBall();
    EXPECT_EQ(npc->m_BallState, 2);
    // The kind is compared with its exact case: GrandMa has a sound and Grandma has none. A null
    // result means that no sound belongs to the kind, and an empty kind gives the same.
    const struct {
        const char* kind;
        const char* sound;
    } kinds[] = {
        {"GrandMa", "SPT_GrandmaThrow"}, {"Grandma", nullptr}, {"Boy", "SPT_BoyThrow"}, {"", nullptr}};
    for (const auto& k : kinds) {
        const char* sound = CMissionNpc::ThrowSound(OrvoString(k.kind));
        if (k.sound == nullptr)
            EXPECT_EQ(sound, nullptr) << k.kind;
        else
            EXPECT_STREQ(sound, k.sound);
    }
}

TEST_F(MissionNpcTest, KickTurnsByAnEighthOfPiAFrame) {
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // The target lies along +x, a quarter turn from the starting heading of 0, so steps of pi/8
    // reach it after exactly four turns.
    npc->RunScript(Script({{"KICK2POS", "5 0 0"}}).c_str());
    std::vector<float> headings;
    for (int i = 0; i < 7; ++i) {
        Frame(1);
        npc->UpdatePositionFromNode();
        headings.push_back(npc->m_fHeading);
    }
    // The script's frame starts the kick, which turns from the next frame on: four turns of
    // pi/8, then a last one of what remains (nothing).
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(headings[size_t(i)], float(i) * kPi / 8.0f, 1e-3f) << i;
    // Once it faces the target the heading must stay there and not turn past it.
    EXPECT_NEAR(headings[6], kPi / 2.0f, 1e-3f);
}

TEST_F(MissionNpcTest, CatchOnlyInsideTheConeAndReportOnlyAPlayersBall) {
    CMissionNpc* npc = MakeNpc(3, "Ann", 0.0f, 0.0f, 2);
    CActor* other = MakeNpc(8, "Bob", 5.0f, 5.0f);
    ASSERT_TRUE(npc != nullptr && other != nullptr);
    npc->UpdatePositionFromNode();
    CPlayer* player = AddBallPlayer(0, 0, 6.0f, 0.0f, 0.0f);
    // The character stands at the origin and faces +z. A ball at z 0.8 and height 0.5 is caught,
    // one at height 1.5 is neither caught nor touched, and the same catch sends an event only when
    // a player touched the ball last, not when another character did.
    const struct {
        OrvoVec3 at;
        CActor* lastPlayer;
        bool caught;
        bool touches;
        size_t events;
    } balls[] = {// Behind the character the ball only touches it.
                 {OrvoVec3(0.0f, 0.5f, -0.8f), player, false, true, 0},
                 {OrvoVec3(0.0f, 0.5f, 0.8f), other, true, false, 0},
                 {OrvoVec3(0.0f, 1.5f, 0.3f), player, false, false, 0},
                 {OrvoVec3(0.0f, 0.5f, 0.8f), player, true, false, 1}};
    for (const auto& b : balls) {
        m_Host.m_Events.clear();
        // The cases share one character and one ball, so holder, ball state, colliders and events
        // are all cleared first; a catch left from the case before would decide the next one.
        npc->m_BallState = 0;
        m_pBall->m_pHolder = nullptr;
        m_pBall->m_Colliders.clear();
        m_pBall->m_pLastToucher = b.lastPlayer;
        m_pBall->SetPhysicsPosition(b.at);
        CAction* get = npc->AddAction("MissionNPCGet");
        ASSERT_NE(get, nullptr);
        get->SetParameter(OrvoString("1"));
        // Only the character's actions are advanced, so the ball is judged at the place just set.
        npc->UpdateActions(kFrame);
        EXPECT_EQ(m_pBall->m_pHolder == npc, b.caught);
        // After a catch the action may already be gone. The search comes first so that the pointer
        // is read only while the action is still in the list.
        EXPECT_EQ(npc->FindAction("MissionNPCGet") == nullptr || get->GetState() == CAction::STATE_END,
                  b.caught);
        EXPECT_EQ(!m_pBall->m_Colliders.empty(), b.touches);
        EXPECT_EQ(m_Host.m_Events.size(), b.events);
        // Ends the action of a missed ball too, and the update after it runs before the next case
        // adds its own.
        npc->ResetActions();
        npc->UpdateActions(kFrame);
    }
    m_pBall->m_pHolder = nullptr;
    m_pBall->m_Colliders.clear();
    m_Host.m_Events.clear();
    // Only the BALL line sends an event here, and GOAL adds none. The three frames cover both
    // commands, which run one per frame.
    npc->RunScript(Script({{"ADDSCORE", "BALL"}, {"ADDSCORE", "GOAL"}}).c_str());
    Frame(3);
    ASSERT_EQ(m_Host.m_Events.size(), 1u);
    EXPECT_EQ(m_Host.m_Events[0], std::make_pair(3, int32_t(ACTORTYPE_BALL)));
}

TEST_F(MissionNpcTest, AvatarNamesAndIdsOutsideTheItemTable) {
    // The offset is added to the model number and the result is padded to five digits: 10234 and 3
    // give 10237, and 7 becomes 00007.
    const struct {
        const char* model;
        int32_t offset;
        const char* texture;
    } colours[] = {{"10234", 3, "10237"}, {"7", 0, "00007"}};
    for (const auto& c : colours)
        EXPECT_EQ(CMissionNpc::ItemTexture(OrvoString(c.model), c.offset).Cmp(c.texture), 0) << c.model;
    // The digit at the end of the face name picks the skin; f9 gets the same texture as f0.
    const struct {
        const char* face;
        const char* tone;
    } tones[] = {{"face2", "bodyB.dds"}, {"f0", "bodyW.dds"}, {"f3", "bodyD.dds"}, {"f9", "bodyW.dds"}};
    for (const auto& t : tones) EXPECT_STREQ(CMissionNpc::SkinTexture(OrvoString(t.face)), t.tone);

    // Ids the item table cannot hold and missing ones name no item: nothing is attached or read.
    CMissionNpc* npc = MakeNpc(1, "Ann", 0.0f, 0.0f);
    ASSERT_NE(npc, nullptr);
    // The first id is the largest 32-bit unsigned value. The ids are kept as they were written
    // even when the table has no such item, and slots beyond the four numbers read 0.
    npc->SetAvatar(OrvoWString(u"4294967295 100000 -5 3"));
    EXPECT_TRUE(npc->HasPlayerSkeleton());
    EXPECT_EQ(npc->m_AvatarItems[0], 4294967295u);
    EXPECT_EQ(npc->m_AvatarItems[1], 100000u);
    EXPECT_EQ(npc->m_AvatarItems[4], 0u);
    EXPECT_EQ(npc->m_AvatarItems[11], 0u);
    // With an avatar the move runs the player's clip.
    npc->SetMoveTarget(OrvoVec3(0.0f, 0.0f, 5.0f));
    // Added directly, without a script, so the target has to be set before it.
    npc->AddAction("MissionNPCMove");
    Frame(1);
    EXPECT_EQ(npc->m_strClipName.Cmp("running"), 0);
}

}  // namespace
