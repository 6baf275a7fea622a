#pragma once

// What the actors' tests stand on: the engine brought up on the program's demo folder
// (support/DemoFolder.h; the headless back end, the model, animation and map plug-ins, the
// player figure with its clips and the pitch's collision map), the settings object with its
// defaults, a scene with a "World" node, and a match world whose answers the tests set. Frames
// are stepped at the fixed logic rate through the scene's update, as the game steps them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Animation/OrvoAnimationSource.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoScene.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "actor/ActorHash.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "demo/DemoData.h"
#include "match/MapLocation.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "platform/Module.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace actortest {

// A match world with settable answers; it records what actors tell it.
class CTestWorld : public CActorWorld {
public:
    int32_t GetModeType() const override { return m_ModeType; }
    bool IsLive() const override { return m_bLive; }
    int32_t GetMatchPhase() const override { return m_Phase; }
    bool IsGoalPending() const override { return m_bGoalPending; }
    bool IsInPlay() const override { return m_bInPlay; }
    uint16_t GetGameModeCode() const override { return m_GameModeCode; }
    int32_t GetFrameNumber() const override { return m_Frame; }
    bool IsCommandAllowed(int32_t kind, bool) const override { return (m_RefusedKinds & (1u << kind)) == 0; }
    const CPlayerMap& GetPlayers() const override { return m_Players; }
    CPlayer* GetLocalPlayer() const override { return m_pLocal; }
    CActor* GetBall() const override { return m_pBall; }
    // A real ball keeps its own holder and kick kind.
    CActor* GetBallHolder() const override {
        return CBall::Of(m_pBall) != nullptr ? CActorWorld::GetBallHolder() : m_pBallHolder;
    }
    int32_t GetBallKickKind() const override {
        return CBall::Of(m_pBall) != nullptr ? CActorWorld::GetBallKickKind() : m_BallKickKind;
    }
    CActor* GetBallKicker() const override { return m_pKicker; }
    CActor* FindActorByName(const char* name) const override {
        for (const auto& entry : m_Players)
            if (entry.second->GetActorName().Cmp(name) == 0) return entry.second;
        return nullptr;
    }
    CStageData* GetStageData() const override { return m_pStage; }
    // Every effect entry of an item reaches the same targets.
    void CollectTargets(int32_t, int32_t, CActor*, std::vector<CActor*>& targets) override {
        targets.insert(targets.end(), m_ItemTargets.begin(), m_ItemTargets.end());
    }
    CActorList* GetItemActorList() const override { return m_pItems; }
    CActorList* GetNpcList() const override { return m_pNpcs; }
    bool IsItemExcluded(int32_t id) const override {
        for (int32_t excluded : m_Excluded)
            if (excluded == id) return true;
        return false;
    }
    const std::vector<uint32_t>& GetStartItems() const override { return m_StartItems; }
    float GetStartItemDistance() const override { return m_fStartItemDistance; }
    OrvoSharedPtr<OrvoPhyMap> GetCollisionMap(uint32_t layers) const override {
        if (!m_Map.IsNull()) m_Map->SetCollideLayer(layers);
        return m_Map;
    }
    OrvoNode* FindStageObject(const OrvoString& name) const override {
        const auto found = m_StageObjects.find(name);
        return found != m_StageObjects.end() ? found->second : nullptr;
    }
    OrvoNode* Get2DRoot() const override { return m_p2DRoot; }
    OrvoNode* GetEffectRoot() const override { return m_pEffectRoot; }
    bool GetCameraYaw(float& degrees) const override {
        degrees = m_fCameraYaw;
        return m_bCamera;
    }
    int32_t GetMissionState() const override { return m_MissionState; }
    void OnMissionEvent(int32_t kind, int32_t a, int32_t b) override {
        m_MissionEvents.push_back({kind, a, b});
    }
    void SetScoreCounter(int32_t counter, int32_t count, int32_t characterId) override {
        m_ScoreCounters.push_back({counter, count, characterId});
    }
    void AddQuestStat(int32_t code, int32_t flag) override { m_QuestStats.push_back({code, flag}); }
    void AddGuideEvent(int32_t code, int32_t flag) override { m_GuideEvents.push_back({code, flag}); }
    void SendStatRecord(const uint8_t* record, bool computer) override {
        m_Records.push_back(std::vector<uint8_t>(record, record + 12));
        m_RecordsByComputer.push_back(computer);
    }

    void CallMapNpc(const char* name, const OrvoVec3& point, float heading, CActor* target, bool byMode,
                    int32_t id) override {
        m_NpcCalls.push_back({OrvoString(name), point, heading, target, byMode, id});
    }

    struct CNpcCall {
        OrvoString m_Name;
        OrvoVec3 m_Point;
        float m_fHeading;
        CActor* m_pTarget;
        bool m_bByMode;
        int32_t m_Id;
    };

    std::map<OrvoString, OrvoNode*> m_StageObjects;
    int32_t m_ModeType = 1;
    bool m_bLive = true;
    int32_t m_Phase = ACTOR_PHASE_PLAYING;
    bool m_bGoalPending = false;
    bool m_bInPlay = true;
    uint16_t m_GameModeCode = 0x1002;
    int32_t m_Frame = 0;
    uint32_t m_RefusedKinds = 0;
    CPlayerMap m_Players;
    CPlayer* m_pLocal = nullptr;
    CActor* m_pBall = nullptr;
    CActor* m_pBallHolder = nullptr;
    CActor* m_pKicker = nullptr;
    int32_t m_BallKickKind = 0;
    CStageData* m_pStage = nullptr;
    std::vector<CActor*> m_ItemTargets;
    CActorList* m_pItems = nullptr;
    CActorList* m_pNpcs = nullptr;
    std::vector<int32_t> m_Excluded;
    std::vector<uint32_t> m_StartItems;
    float m_fStartItemDistance = 0.0f;
    OrvoSharedPtr<OrvoPhyMap> m_Map;
    OrvoNode* m_p2DRoot = nullptr;
    OrvoNode* m_pEffectRoot = nullptr;
    bool m_bCamera = false;
    float m_fCameraYaw = 0.0f;
    int32_t m_MissionState = 5;
    std::vector<std::vector<int32_t>> m_MissionEvents;
    std::vector<std::vector<int32_t>> m_ScoreCounters;
    std::vector<std::vector<int32_t>> m_QuestStats;
    std::vector<std::vector<int32_t>> m_GuideEvents;
    std::vector<std::vector<uint8_t>> m_Records;
    std::vector<bool> m_RecordsByComputer;
    std::vector<CNpcCall> m_NpcCalls;
};

// The engine on the demo data, a scene with "World", the settings and the test world.
class ActorEngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        const std::string data =
            orvotest::DemoFolderFor(m_Dir.Path(), [this](demo::FileSet& files) { AlterFiles(files); });
        if (HasFailure()) return;
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(data));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = new OrvoRenderManager();
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        ASSERT_TRUE(groups.InitializeConfiguration());
        groups.CreateResourceGroup(OrvoString("Model"));
        groups.AddResourceLocation(OrvoString("./Resource/model/Common/"), OrvoString("Model"), true);
        groups.LoadResourceGroup(OrvoString("Model"), 0xFFFFFFFFu);
        m_Clips = OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
            OrvoString("player.ova"), OrvoString("Animation"), 0xFFFFFFFFu));
        ASSERT_FALSE(m_Clips.IsNull());
        m_Figure = OrvoModelPtr(OrvoModelManager::GetSingleton().Load(OrvoString("player.ovm"),
                                                                      OrvoString("Model"), 0xFFFFFFFFu));
        ASSERT_FALSE(m_Figure.IsNull());
        m_Pitch = OrvoPhyResourcePtr(OrvoPhyResourceManager::GetSingleton().Load(
            OrvoString("pitch.ovc"), OrvoString("Map"), 0xFFFFFFFFu));
        ASSERT_FALSE(m_Pitch.IsNull());
        m_World.m_Map = m_Pitch->GetPhyMap();
        ASSERT_FALSE(m_World.m_Map.IsNull());
        m_World.m_Map->UpdateAABB();
        m_pSettings = new CGameSettings();
        m_pScene = new OrvoScene(OrvoString("scene"));
        m_pRoot = new OrvoNode(OrvoString("World"));
        m_pScene->AddChild(m_pRoot);
        m_p2DRoot = new OrvoNode(OrvoString("2d_root"));
        m_pScene->AddChild(m_p2DRoot);
        m_pEffectRoot = new OrvoNode(OrvoString("effect_root"));
        m_pRoot->AddChild(m_pEffectRoot);
        m_World.m_p2DRoot = m_p2DRoot;
        m_World.m_pEffectRoot = m_pEffectRoot;
        SetActorWorld(&m_World);
        Match_SeedStandIn(12345);
    }

    void TearDown() override {
        // Actors go before the world they read and the scene they hang in.
        for (auto& entry : m_World.m_Players) delete entry.second;
        m_World.m_Players.clear();
        delete m_pItems;
        m_pItems = nullptr;
        SetActorWorld(nullptr);
        delete m_pScene;
        delete m_pSettings;
        m_World.m_Map.SetNull();
        m_Pitch.SetNull();
        m_Figure.SetNull();
        m_Clips.SetNull();
        delete m_pManager;
        if (!m_strPreviousFolder.empty()) platform::ChangeCurrentFolder(m_strPreviousFolder);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    // A test's own changes to the demo data; a case that makes any runs on a folder of its own.
    virtual void AlterFiles(demo::FileSet& /*files*/) {}

    // A start point of the stage: position and heading.
    CMapLocation& StartPoint(float x, float z, float heading) {
        m_StartPoints.emplace_back(new CMapLocation());
        CMapLocation& point = *m_StartPoints.back();
        point.m_Position = OrvoVec3(x, 0.0f, z);
        point.SetFloat(0, heading);
        return point;
    }

    // A character whose running speed is `speed` and who starts with `fury`.
    static CPlayerCharacter Character(const char16_t* name, float speed = 1.0f, float fury = 0.0f) {
        CPlayerCharacter character;
        character.m_Id = 77;
        character.m_strName = OrvoWString(name);
        character.m_Gender = 1;
        const float attributes[kPlayerAttributes] = {20.0f, 50.0f, 60.0f, 50.0f, 0.8f, 50.0f,
                                                     speed, 50.0f, 1.2f,  1.0f,  0.0f, fury};
        for (int i = 0; i < kPlayerAttributes; ++i) character.m_Attributes[i] = attributes[i];
        return character;
    }

    CPlayerSetup Setup(int32_t slot, int32_t team, const CMapLocation& start,
                       const CPlayerCharacter& character) {
        CPlayerSetup setup;
        setup.m_pParent = m_pRoot;
        setup.m_Slot = slot;
        setup.m_EntryId = 100 + slot;
        setup.m_pStartPoint = &start;
        setup.m_Team = team;
        setup.m_Character = character;
        setup.m_strModel = "player.ovm";
        return setup;
    }

    // A player in the world's player map at the start point.
    CPlayer* AddPlayer(int32_t slot, int32_t team, float x, float z, float heading,
                       const CPlayerCharacter& character = Character(u"Tester")) {
        CPlayer* player = new CPlayer(Setup(slot, team, StartPoint(x, z, heading), character));
        m_World.m_Players[slot] = player;
        return player;
    }

    // One logic frame: the frame number, then the scene's update of every actor.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++m_World.m_Frame;
            m_pScene->Update(kFrame, false, true);
        }
    }

    // The frame hash of the match without a game client: the shared generator, then the
    // actors of the world (registered as the match registers them).
    uint64_t FrameHash() const {
        CActorWorldHash actors(&m_World);
        MatchHash_Register(&actors);
        const uint64_t hash = MatchHash_Frame(nullptr);
        MatchHash_Unregister(&actors);
        return hash;
    }

    // A control record of a frame.
    static CNetCommand Control(int32_t id, float x = 0.0f, float y = 0.0f, float z = 0.0f, uint8_t flag = 0) {
        CNetCommand command;
        const float point[3] = {x, y, z};
        command.Set(0, id, 0, point, flag);
        return command;
    }

    CActorList& Items() {
        if (m_pItems == nullptr) {
            m_pItems = new CItemActorList(OrvoString("ItemActorRoot"));
            m_pRoot->AddChild(m_pItems->GetNode());
            m_World.m_pItems = m_pItems;
        }
        return *m_pItems;
    }

    // The case's own files (and its own demo folder when it changes the data).
    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
    std::string m_strPreviousFolder;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoAnimationSourcePtr m_Clips;
    OrvoModelPtr m_Figure;
    OrvoPhyResourcePtr m_Pitch;
    CGameSettings* m_pSettings = nullptr;
    OrvoScene* m_pScene = nullptr;
    OrvoNode* m_pRoot = nullptr;
    OrvoNode* m_p2DRoot = nullptr;
    OrvoNode* m_pEffectRoot = nullptr;
    CActorList* m_pItems = nullptr;
    std::vector<std::unique_ptr<CMapLocation>> m_StartPoints;
    CTestWorld m_World;
};

// The clip of a name in the demo figure's clip list.
inline const demo::ClipInfo& DemoClip(const char* name) {
    for (const demo::ClipInfo& clip : demo::kPlayerClipList)
        if (std::string(clip.name) == name) return clip;
    return demo::kPlayerClipList[0];
}

}  // namespace actortest
