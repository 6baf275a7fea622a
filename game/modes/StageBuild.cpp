// Step 10 of a mode's stage build: the computer players' attributes, the cameras, the stage
// scene, the field players, the ball, the goalkeepers, the first view, the main task and the
// item boxes of the map's transports, in this order, each actor registered with the AI
// controller as the mode asks.

#include <cctype>
#include <cstdio>
#include <string>

#include "Object/OrvoScene.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemBox.h"
#include "actor/Player.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchAI.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/MatchTasks.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "modes/StageActors.h"
#include "modes/StageCheck.h"
#include "system/InputMap.h"

static_assert(kMatchLookParts == kEquipSlots, "a room entry's look is a player's worn items");

namespace {

constexpr int kFuryRateAttribute = 10;
constexpr int kStartFuryAttribute = 11;

// The attributes of a computer player without a record of its own, all flags set (the two of
// fury come from the settings).
const float kDefaultAttributes[kMatchAttributes] = {20.0f, 100.0f, 60.0f, 100.0f, 0.8f, 50.0f,
                                                    1.0f,  50.0f,  1.2f,  1.0f,   3.0f, 0.0f};

void SetDefaults(CMatchEntry& entry) {
    StageBuild_SetDefaultAttributes(entry);
}

// Completes a computer entry from the AI attribute table; false when its record is missing.
bool CompleteComputer(CMatchEntry& entry) {
    if (entry.m_AIAttributeIndex < 0 || SYSTEMINFO == nullptr) return true;
    char key[16];
    std::snprintf(key, sizeof key, "%d", entry.m_AIAttributeIndex);
    const CQuestAttributeInfo* record = SYSTEMINFO->FindAIAttribute(key);
    if (record == nullptr) {
        GameData_Report("No ai attr index:%d", entry.m_AIAttributeIndex);
        return false;
    }
    if (record->Type != 1) {
        SetDefaults(entry);
        return true;
    }
    for (int i = 0; i < kMatchAttributes && i < kQuestAttributeSlots; ++i) {
        entry.m_Attributes[i] = record->Values[i];
        entry.m_AttributeFlags[i] = uint8_t(record->Levels[i]);
    }
    return true;
}

// The match's cameras in their order: the intro camera of a short start, the side, tracking,
// top and ball-holder views, the follow camera, the goal ceremony, the stage view, the drift of
// the edge scrolling, and the stage's five fixed cameras.
void CreateCameras(CMatchMode& mode, bool intro) {
    if (mode.Scene().m_pScene == nullptr) return;
    if (intro) StageBuild_PutCamera(mode, 12, std::make_unique<CAnimatedCamera>());
    StageBuild_PutCamera(mode, 0, std::make_unique<CSideCamera>());
    StageBuild_PutCamera(mode, 1, std::make_unique<CTrackingCamera>());
    StageBuild_PutCamera(mode, 2, std::make_unique<CTopCamera>());
    StageBuild_PutCamera(mode, 3, std::make_unique<CBallHolderCamera>());
    StageBuild_PutCamera(mode, 6, std::make_unique<CFollowCamera>());
    StageBuild_PutCamera(mode, 4, std::make_unique<CCeremonyCamera>());
    StageBuild_PutCamera(mode, 5, std::make_unique<CStageViewCamera>());
    StageBuild_PutCamera(mode, 7, std::make_unique<CDriftCamera>());
    for (int32_t i = 0; i < 5; ++i)
        StageBuild_PutCamera(mode, 13 + i, std::make_unique<CStageFixedCamera>(i));
}

CPlayerSetup SetupOf(const CMatchMode& mode, const CMatchEntry& entry, const CStageBuildOptions& options) {
    CPlayerSetup setup;
    setup.m_pParent = mode.Scene().m_pWorldRoot;
    setup.m_Slot = entry.m_Slot;
    setup.m_EntryId = entry.m_EntryId;
    setup.m_Team = entry.m_Team;
    const CStageData* stage = mode.m_pStageData.get();
    if (stage != nullptr && entry.m_Slot >= 0 && entry.m_Slot < stage->m_PlayerList.Num())
        setup.m_pStartPoint = &stage->m_PlayerList[entry.m_Slot];
    CPlayerCharacter& character = setup.m_Character;
    character.m_Id = entry.m_CharacterId;
    character.m_strName = entry.m_strName;
    character.m_Gender = entry.m_BodyKind;
    character.m_UltimateId = entry.m_UltimateId;
    character.m_Points = entry.m_Experience;
    for (int i = 0; i < kPlayerAttributes && i < kMatchAttributes; ++i) {
        character.m_Attributes[i] = entry.m_Attributes[i];
        character.m_FlagsA[i] = entry.m_AttributeFlags[i];
        character.m_FlagsB[i] = entry.m_AttributeFlagsB[i];
    }
    for (int i = 0; i < 3 && i < kMatchCarriedItems; ++i) {
        character.m_CarriedItems[i] = entry.m_CarriedItems[i];
        setup.m_SeatItems[i] = entry.m_ExtraItems[i];
    }
    for (int i = 0; i < kEmblemSlots && i < kMatchIcons; ++i) setup.m_EmblemIds[i] = entry.m_IconIds[i];
    setup.m_bAI = entry.m_bComputer;
    setup.m_strModel = options.m_strPlayerModel;
    return setup;
}

// The file of an item box's rule: the items it holds and how long it waits between them.
std::string ItemBoxFile(const OrvoString& rule) {
    return std::string(kItemBoxFolder) + rule.c_str() + ".xml";
}

// A rule names a file of the item box folder: letters, digits, '_' and '-', nothing that could
// lead out of the folder.
bool IsItemBoxRule(const OrvoString& rule) {
    const char* text = rule.c_str();
    if (text == nullptr || *text == '\0') return false;
    for (const char* c = text; *c != '\0'; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-') return false;
    return true;
}

// 16. The item boxes of one transport group, drawn by the shared generator (no draw without a
// group), each at its transport's place with its rule's items; they live in the item list.
void CreateItemBoxes(CMatchMode& mode, CStageActors& actors, const CStageData& stage) {
    CActorList* items = actors.m_pItems.get();
    if (stage.m_TransportGroups <= 0 || items == nullptr) return;
    const int32_t group = int32_t(uint32_t(Match_Random()) % uint32_t(stage.m_TransportGroups));
    for (int i = 0; i < stage.m_Transports.Num(); ++i) {
        const CTransportInfo& transport = stage.m_Transports[i];
        if (transport.m_Group != group) continue;
        if (!IsItemBoxRule(transport.m_Rule)) {
            GameData_Report(
                "Stage: map %d: the transport at \"%s\" names the rule \"%s\", which is no file "
                "name; no box stands there",
                stage.m_MapId, transport.m_Position.c_str(), transport.m_Rule.c_str());
            continue;
        }
        items->Add(new CItemBox(mode.Scene().m_pWorldRoot, OrvoString("Transport"), transport.m_Position,
                                ItemBoxFile(transport.m_Rule).c_str(), 0));
    }
}

}  // namespace

void StageBuild_SetDefaultAttributes(CMatchEntry& entry) {
    for (int i = 0; i < kMatchAttributes; ++i) {
        entry.m_Attributes[i] = kDefaultAttributes[i];
        entry.m_AttributeFlags[i] = 1;
    }
    // The fury a player gains each second and starts the match with are the settings' own.
    // Without a start the fury-bound choices of the computer players (a dash to the shoot
    // point, a push, the overhead kick and the ultimate) would stay closed for the first half
    // minute, minutes for the ultimate, of every match.
    if (SETTINGS != nullptr) {
        entry.m_Attributes[kFuryRateAttribute] = SETTINGS->GetFuryIncrease();
        entry.m_Attributes[kStartFuryAttribute] = SETTINGS->GetFuryInit();
    }
}

void StageBuild_PutCamera(CMatchMode& mode, int32_t slot, std::unique_ptr<CMatchCamera> camera) {
    if (mode.View().m_Cameras[slot] != nullptr || mode.Scene().m_pScene == nullptr) return;
    CMatchCamera* placed = camera.release();
    mode.View().m_Cameras[slot] = placed;
    placed->EnableUpdate(false);
    placed->EnableRender(false);
    mode.Scene().m_pScene->AddChild(placed);
}

bool StageBuild_CreateStage(CMatchMode& mode, const CStageBuildOptions& options) {
    CStageData* stage = mode.m_pStageData.get();
    if (stage == nullptr || mode.Scene().m_pWorldRoot == nullptr) return false;
    // A map whose description (or the scene description it names) cannot be read leaves a
    // stage without a pitch, goals or places: no match can be played on it.
    if (stage->m_SceneTemplate.IsEmpty()) {
        GameData_Report(
            "Stage: map %d gives no scene to build (its map or scene description is missing or "
            "broken); the stage is not built",
            stage->m_MapId);
        return false;
    }
    const CStageCheck check(mode, options);
    if (!check.Passed()) return false;
    // 1. Computer players, in a playback too: its entries come from the same room set-up as
    // the match's did, which names only their attribute records, and a computer player with
    // other attributes would play another match.
    for (auto& [slot, entry] : mode.m_Setup.m_Players) {
        (void)slot;
        if (!entry.m_bComputer) continue;
        if (!options.m_bAIAttributes)
            SetDefaults(entry);
        else if (!CompleteComputer(entry))
            return false;
    }
    // 2. The teams take their places of the first half.
    CStageParticipants participants;
    for (const auto& [slot, entry] : mode.m_Setup.m_Players)
        participants[slot] = CStageParticipant{entry.m_Team, entry.m_Slot, (entry.m_Slot / 2) % 3};
    stage->BuildPlayerList(participants);
    stage->SetHalf(OrvoString("First"));
    // 3. The cameras.
    CreateCameras(mode, options.m_bIntroCamera && mode.m_Setup.m_bShortStart);
    // 4. The stage scene under "World".
    delete mode.m_pStageScene;
    mode.m_pStageScene = new CStageScene(stage->m_SceneTemplate, stage->m_CollisionMap, *stage);
    mode.Scene().m_pWorldRoot->AddChild(mode.m_pStageScene);
    // 5. The second zone load of the normal game.
    if (options.m_bSecondZoneLoad) MatchAI().LoadMapConfig("AICofnig.xml", 1);
    // 6. The players, by slot.
    delete mode.m_pStageActors;
    CStageActors* actors = new CStageActors(mode);
    mode.m_pStageActors = actors;
    CItemActorList* items = new CItemActorList(OrvoString("ItemActorRoot"));
    mode.Scene().m_pWorldRoot->AddChild(items->GetNode());
    actors->SetItemList(items);
    actors->SetNpcStage(new CNpcStage(mode.Scene().m_pWorldRoot));
    int32_t counts[2] = {0, 0};
    for (const auto& [slot, entry] : mode.m_Setup.m_Players) {
        (void)slot;
        CPlayer* player = new CPlayer(SetupOf(mode, entry, options));
        player->SetAvatar(entry.m_Look);
        if (entry.m_bComputer && options.m_bAITeams)
            player->SetAgent(MatchAI().CreateAgent(*player, entry.m_AILevel));
        if (options.m_bAITeams) MatchAI().AddPlayer(player, entry.m_Team == 1 ? 1 : 0);
        if (options.m_bStartItemBoxes) player->DropStartItemBox();
        actors->AddPlayer(player);
        ++counts[entry.m_Team == 1 ? 1 : 0];
    }
    // 7. The team-size class.
    mode.m_TeamSizeClass = CMatchMode::TeamSizeClass(counts[0], counts[1]);
    // 8. The local player's head portrait in the overlay, outside a replay's playback (the player
    // goes before the scene, taking the portrait out of it).
    CPlayer* local = actors->m_World.GetLocalPlayer();
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    if (local != nullptr && !replay && local->Marks().m_pIndicator != nullptr &&
        mode.Scene().m_p2DLayer != nullptr)
        mode.Scene().m_p2DLayer->AddChild(local->Marks().m_pIndicator);
    // 9. The ball.
    CBall* ball = new CBall(mode.Scene().m_pWorldRoot, 0.2f, OrvoString("ball"),
                            OrvoString("eff_ball_shadow"), stage->m_BallStart);
    actors->SetBall(ball);
    MatchAI().SetBall(ball);
    // 10. The goalkeepers.
    for (int i = 0; i < stage->m_KeeperLocations.Num() && i < stage->m_KeeperConfigs.Num(); ++i) {
        CGoalKeeper* keeper =
            new CGoalKeeper(mode.Scene().m_pWorldRoot, &stage->m_KeeperLocations[i],
                            stage->m_KeeperConfigs[i], OrvoString("play_shadow"), OrvoString("Origin"));
        actors->AddKeeper(keeper);
        if (options.m_bAITeams) MatchAI().AddGoalKeeper(keeper);
    }
    // 15. The main task.
    CMatchTiming timing;
    timing.m_MatchLength = mode.Clock().m_MatchLength;
    timing.m_HalfLength = mode.Clock().m_HalfLength;
    timing.m_RedZoneLength = mode.Clock().m_RedZoneLength;
    // 13. The key and pad map, whose basis the first view sets, then the first view: the intro
    // of a short start, else the side view ("World" goes under it).
    delete mode.Controls().m_pInputMap;
    mode.Controls().m_pInputMap = new CInputMap(0);
    mode.Controls().m_pInputMap->m_Half = 0;
    // Practice starts short but has no intro camera: it starts with the side view, not without one.
    mode.View().SwitchCamera(mode.m_Setup.m_bShortStart && mode.View().m_Cameras[12] != nullptr ? 12 : 0,
                             false, 0);
    mode.View().PlaceCameras();
    // 14. The spectators, the crowd, the map's characters and its tasks.
    actors->BuildNpcStage(*stage);
    mode.m_pMainTask = new CGameTask(0, options.m_MainTaskName, timing, mode.Clock().m_bRedZone,
                                     mode.Clock().m_bHalfTime, nullptr);
    CreateItemBoxes(mode, *actors, *stage);
    return true;
}
