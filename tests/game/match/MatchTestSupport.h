#pragma once

// What the match stage's tests share: actors that stand where a test puts them, a ball, panels
// that record what the modes ask of them, a mode with recording hooks, the game's data objects
// in a working folder of their own with a game client (the shared generator) and the kernel's
// serialisation registry, and XML files written for a test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "Object/OrvoNode.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/serialize.h"
#include "lockstep/FrameSync.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/ReplayPlayback.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "support/TempFolder.h"
#include "system/GameClient.h"
#include "system/NetCommand.h"

namespace matchtest {

// A field player standing where the test puts it, with a box of 0.6 x 1.8 x 0.6 around its feet.
class FakePlayer : public OrvoNode, public CMatchPlayer {
public:
    explicit FakePlayer(const char* name = "player", int32_t team = 0)
        : OrvoNode(OrvoString(name)), m_Team(team) {}
    OrvoNode* GetNode() override { return this; }
    const OrvoVec3& GetPosition() const override { return m_Position; }
    float GetHeading() const override { return m_Heading; }
    int32_t GetTeam() const override { return m_Team; }
    int32_t GetBallState() const override { return m_BallState; }
    int32_t GetActorType() const override { return ACTOR_PLAYER; }
    OrvoString GetActionName() const override { return m_Action; }
    OrvoAABB GetWorldBox() const override {
        const OrvoVec3& p = m_Position;
        return OrvoAABB(OrvoVec3(p.x - 0.3f, p.y, p.z - 0.3f), OrvoVec3(p.x + 0.3f, p.y + 1.8f, p.z + 0.3f));
    }
    int32_t GetHeldItemCount() const override { return m_Held; }
    int32_t GetMaxHeldItems() const override { return m_MaxHeld; }
    void TakeItem(int32_t itemId, int32_t count) override { m_Taken.push_back({itemId, count}); }
    void AddControl(const CNetCommand& command) override { m_Controls.push_back(command); }
    void AddAbilityControl(const uint8_t record[8]) override { m_Abilities.emplace_back(record, record + 8); }
    void AddItemControl(const uint8_t record[8]) override { m_Items.emplace_back(record, record + 8); }
    void UseSpecialAbility(int32_t id) override { m_DirectAbilities.push_back(id); }
    void UseUltimate(const OrvoVec3&, int32_t) override { ++m_Ultimates; }
    bool CanUseItem() const override { return m_bCanUseItem; }
    bool GetFirstItem(int32_t& itemId, uint8_t& value) const override {
        if (m_FirstItem < 0) return false;
        itemId = m_FirstItem;
        value = m_FirstItemByte;
        return true;
    }
    uint8_t UseItem(int32_t itemId) override {
        m_DirectItems.push_back(itemId);
        return 7;
    }
    float GetCharge() const override { return m_Charge; }
    void TakeActionRecord(const CPlayerActionRecord& record) override { m_ActionRecords.push_back(record); }

    void Place(float x, float y, float z) { m_Position = OrvoVec3(x, y, z); }

    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    float m_Heading = 0.0f;
    int32_t m_Team;
    int32_t m_BallState = 0;
    OrvoString m_Action;
    int32_t m_Held = 0;
    int32_t m_MaxHeld = 2;
    bool m_bCanUseItem = true;
    int32_t m_FirstItem = -1;
    uint8_t m_FirstItemByte = 0;
    float m_Charge = 0.0f;
    std::vector<std::pair<int32_t, int32_t>> m_Taken;
    std::vector<CNetCommand> m_Controls;
    std::vector<std::vector<uint8_t>> m_Abilities, m_Items;
    std::vector<int32_t> m_DirectAbilities, m_DirectItems;
    int m_Ultimates = 0;
    std::vector<CPlayerActionRecord> m_ActionRecords;
};

class FakeBall : public OrvoNode, public CMatchBall {
public:
    FakeBall() : OrvoNode(OrvoString("ball")) {}
    OrvoNode* GetNode() override { return this; }
    const OrvoVec3& GetPosition() const override {
        m_Cached = OrvoNode::GetPosition();
        return m_Cached;
    }
    float GetHeading() const override { return 0.0f; }
    int32_t GetTeam() const override { return 0; }
    int32_t GetBallState() const override { return 0; }
    int32_t GetActorType() const override { return ACTOR_BALL; }
    OrvoString GetActionName() const override { return OrvoString(); }
    OrvoAABB GetWorldBox() const override {
        const OrvoVec3 p = OrvoNode::GetPosition();
        return OrvoAABB(OrvoVec3(p.x - 0.11f, p.y - 0.11f, p.z - 0.11f),
                        OrvoVec3(p.x + 0.11f, p.y + 0.11f, p.z + 0.11f));
    }
    int32_t GetHeldItemCount() const override { return 0; }
    int32_t GetMaxHeldItems() const override { return 0; }
    void TakeItem(int32_t, int32_t) override {}
    CMatchActor* GetHolder() const override { return m_pHolder; }
    CMatchActor* GetReferenceActor() const override { return m_pReference; }
    void SetKick(float, float, float, float) override { ++m_Kicks; }
    void Stop() override { ++m_Stops; }
    void SetPreviousPosition(const OrvoVec3& position) override { m_Previous = position; }

    CMatchActor* m_pHolder = nullptr;
    CMatchActor* m_pReference = nullptr;
    int m_Kicks = 0, m_Stops = 0;
    OrvoVec3 m_Previous{0.0f, 0.0f, 0.0f};
    mutable OrvoVec3 m_Cached{0.0f, 0.0f, 0.0f};
};

// A panel that records its calls; its input handlers let events on unless told to consume.
class FakePanel : public CMatchPanel {
public:
    void OnEnter(int32_t) override { m_Calls.push_back("enter"); }
    void SetShown(bool visible, bool) override { m_Calls.push_back(visible ? "show" : "hide"); }
    void Release() override { m_Calls.push_back("release"); }
    void OnFrame() override { ++m_Frames; }
    bool OnKeyUp(ORVO_UEvent*) override { return Handle("keyup"); }
    bool OnMouseClick(ORVO_UEvent*) override { return Handle("click"); }
    bool OnPadKeyDown(ORVO_UEvent*) override { return Handle("pad"); }
    int32_t GetNoticeKind() const override { return m_NoticeKind; }
    void SetNoticeKind(int32_t kind) override { m_NoticeKind = kind; }
    void SetNotice(const char16_t* text, const char*, int32_t kind, int32_t flag) override {
        m_Notice = text;
        m_NoticeKind = kind;
        m_NoticeFlag = flag;
        ++m_Notices;
    }
    bool Handle(const char* what) {
        m_Calls.push_back(what);
        return !m_bConsume;
    }
    bool Saw(const std::string& call) const {
        for (const std::string& c : m_Calls)
            if (c == call) return true;
        return false;
    }

    std::vector<std::string> m_Calls;
    bool m_bConsume = false;
    int m_Frames = 0;
    int32_t m_NoticeKind = 0;
    int32_t m_NoticeFlag = -1;
    std::u16string m_Notice;
    int m_Notices = 0;
};

// A mode with the hooks the later modes fill: collisions reported by scripted objects, the
// coach, the stage objects of a test, and the calls it received.
class TestMode : public CMatchMode {
public:
    explicit TestMode(int32_t type) : CMatchMode(type) { SetModeObject(type, this); }
    ~TestMode() override { SetModeObject(m_ModeType, nullptr); }
    void OnSceneObjectCollided(CSceneScriptObject* object, CMatchActor* actor) override {
        m_Collisions.push_back({object, actor});
    }
    CMatchActor* FindCharacterByName(const char* name) override {
        return name != nullptr && std::string(name) == "COACH" ? m_pCoach : nullptr;
    }
    CSceneObject* FindStageObject(const char* name) const override {
        const auto found = m_Objects.find(name != nullptr ? name : "");
        return found != m_Objects.end() ? found->second : CMatchMode::FindStageObject(name);
    }
    void OnDelayElapsed() override { ++m_Delays; }
    void OnHalfTimeCovered() override {
        ++m_Covered;
        CMatchMode::OnHalfTimeCovered();
    }
    void StartSecondHalf() override { ++m_SecondHalves; }
    void OnCameraAnimationEnd() override { ++m_AnimationEnds; }
    void GiveKickOffBall(CMatchPlayer* player) override { m_KickOffPlayers.push_back(player); }
    bool IsSwitchOn(int32_t n) const override { return n == 4 && m_bSwitch4; }
    void StartCountdown(int32_t frames) override {
        m_Countdowns.push_back(frames);
        CMatchMode::StartCountdown(frames);
    }
    // Half time as the base has it; with m_bPlayOnAfterHalf the match plays on at once, so a
    // test follows the main task's whole clock.
    void StartHalfTime() override {
        ++m_HalfTimes;
        CMatchMode::StartHalfTime();
        if (m_bPlayOnAfterHalf) Clock().m_MatchPhase = PHASE_PLAYING;
    }

    std::vector<std::pair<CSceneScriptObject*, CMatchActor*>> m_Collisions;
    CMatchActor* m_pCoach = nullptr;
    std::map<std::string, CSceneObject*> m_Objects;
    int m_Delays = 0, m_Covered = 0, m_SecondHalves = 0, m_AnimationEnds = 0, m_HalfTimes = 0;
    std::vector<CMatchPlayer*> m_KickOffPlayers;
    std::vector<int32_t> m_Countdowns;
    bool m_bSwitch4 = false;
    bool m_bPlayOnAfterHalf = false;
};

// A fresh game context with SETTINGS and SYSTEMINFO (mode type as given) in a fresh working
// folder, a game client whose generator starts at a known seed, the serialisation registry and
// the replay controller. What the case makes after the world is made in its context.
class MatchWorld {
public:
    explicit MatchWorld(int32_t modeType = MODE_MISSION, uint32_t seed = 12345)
        : m_Previous(platform::CurrentFolder()) {
        EXPECT_TRUE(platform::ChangeCurrentFolder(m_Folder.Path()));
        OrvoMath::Init();
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        SYSTEMINFO->m_ModeType = modeType;
        m_pClient = std::make_unique<CGameClient>(nullptr, nullptr);
        m_pClient->m_nRandomSeed = seed;
        m_bSerialize = CSerializeSystem::Create();
        m_pPlayback = std::make_unique<CReplayPlayback>();
    }
    ~MatchWorld() {
        m_pPlayback.reset();
        m_pClient.reset();
        if (m_bSerialize) CSerializeSystem::Destroy();
        GameData_DestroyGameObjects();
        platform::ChangeCurrentFolder(m_Previous);
    }
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    CGameClient& Client() { return *m_pClient; }
    const orvotest::TempFolder& Folder() const { return m_Folder; }
    void Write(const std::string& path, const std::string& text) const { m_Folder.Write(path, text); }
    // Whether a report line (debug output or console) holds the text.
    bool Reported(const std::string& part) const {
        if (m_Reports.DebugOutputText().find(part) != std::string::npos) return true;
        for (const std::string& line : m_Reports.ConsoleTexts())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string ReportText() const {
        std::string all = m_Reports.DebugOutputText();
        for (const std::string& line : m_Reports.ConsoleTexts()) all += line;
        return all;
    }
    void ClearReports() { m_Reports.Clear(); }

private:
    CGameContextScope m_Game;
    platform::ReportCapture m_Reports;
    orvotest::TempFolder m_Folder;
    std::string m_Previous;
    std::unique_ptr<CGameClient> m_pClient;
    bool m_bSerialize = false;
    std::unique_ptr<CReplayPlayback> m_pPlayback;
};

// The shared generator's next value after a seed, computed apart from the game's (the C run
// time's formula, bits 16 to 30).
inline int32_t NextRandom(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return int32_t((seed >> 16) & 0x7FFF);
}

// A lone player's frame exchange, the one the match's key reads find: it cuts the own input
// frames on a clock of its own, without its sender thread, so each frame is cut when the test
// says.
class LoneExchange : public CFrameSyncHost {
public:
    explicit LoneExchange(const MatchWorld& world) {
        world.Write("T_Setting.ini", "[Communicate]\nThreadMode=0\n");
        m_pSync = std::make_unique<CFrameSync>(m_Transport, m_Clock, world.Folder() / "T_Setting.ini");
        const int32_t ids[1] = {1001};
        EXPECT_TRUE(m_pSync->Init(this));
        EXPECT_EQ(m_pSync->Prepare(1, ids), 0);
        EXPECT_EQ(m_pSync->Start(0), 0);
    }
    ~LoneExchange() override { m_pSync->Stop(); }
    // The own input frames cut so far: the frame the input read now goes into.
    uint32_t Frame() const { return m_pSync->GetLocalFrame(); }
    void CutFrame() {
        const uint32_t before = Frame();
        while (Frame() == before) {
            m_Clock.Advance(1000);
            m_pSync->Run();
        }
    }
    int32_t GetUserID() override { return 1001; }
    int32_t GetOwnSeat() override { return 0; }
    int32_t GetOwnSlot() override { return 0; }
    void UpdateScene() override {}

private:
    class NoPeers : public CFrameTransport {
        void SendToPeer(int32_t, const uint8_t*, uint32_t) override {}
        void SendToAllPeers(const uint8_t*, uint32_t, uint32_t) override {}
    };
    NoPeers m_Transport;
    platform::FakeClock m_Clock{1000};
    std::unique_ptr<CFrameSync> m_pSync;
};

}  // namespace matchtest
