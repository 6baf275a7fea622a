/*
 * Holds the actors of a match's stage and joins them to the mode that runs the match. CStageActors
 * owns the players, keepers, ball, items and characters, wraps them in link objects and hands the
 * mode raw pointers to those links. In the other direction the actors reach the mode through
 * CMatchWorld, which is the global actor world from the stage's construction to its destruction.
 * CMatchModeHash adds the mode's shared state to the match hash. Most lookups answer null, zero or
 * nothing when the part they need is absent, so callers have to test what they get.
 */
#include "modes/StageActors.h"

#include <string>

#include "Math/OrvoMath.h"
#include "Object/OrvoScene.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchAI.h"
#include "match/MatchCamera.h"
#include "match/MatchGui.h"
#include "match/MatchMode.h"
#include "match/MatchTasks.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "modes/GameMode.h"
#include "modes/MatchLookups.h"
#include "modes/MissionMode.h"
#include "modes/StorePowerTask.h"
#include "net/KOGClient.h"
#include "system/GameClient.h"

// ---- The world ----

namespace {

// What a mode that plays missions answers its actors (null for another mode).
CMatchMissionEvents* MissionEventsOf(CMatchMode& mode) {
    // Runs once, in the constructor of CMatchWorld, which keeps the answer. In other modes the
    // null makes the mission queries below fall back to the defaults of CActorWorld, to false or
    // to null, and the mission notices do nothing.
    MissionMode* mission = dynamic_cast<MissionMode*>(&mode);
    return mission != nullptr ? &mission->MissionActors() : nullptr;
}

}  // namespace

CMatchWorld::CMatchWorld(CMatchMode& mode, CStageActors& actors)
    : m_Mode(mode), m_Actors(actors), m_pMission(MissionEventsOf(mode)) {}

int32_t CMatchWorld::GetModeType() const {
    return m_Mode.m_ModeType;
}

int32_t CMatchWorld::GetQuestId() const {
    // -1 means no quest: another mode is running, or the quest mode has already left its match,
    // since its ExitCB sets the id back to -1.
    const auto* quest = dynamic_cast<const QuestMode*>(&m_Mode);
    return quest != nullptr ? quest->m_QuestId : -1;
}

bool CMatchWorld::IsLive() const {
    return m_Mode.m_bLive;
}

int32_t CMatchWorld::GetMatchPhase() const {
    return m_Mode.Clock().m_MatchPhase;
}

bool CMatchWorld::IsGoalPending() const {
    return m_Mode.m_bGoalPending;
}

bool CMatchWorld::IsInPlay() const {
    // A half-open range over the phase numbers, so a phase added between PHASE_PLAYING and
    // PHASE_ENDED counts as play too.
    return m_Mode.Clock().m_MatchPhase >= PHASE_PLAYING && m_Mode.Clock().m_MatchPhase < PHASE_ENDED;
}

uint16_t CMatchWorld::GetGameModeCode() const {
    return ::GetGameModeCode(uint32_t(m_Mode.m_Setup.m_ModeCodeIndex));
}

bool CMatchWorld::IsFrameStepping() const {
    // Without a game client the frames count as stepping, so that actors run without one.
    return GAMECLIENT == nullptr || GAMECLIENT->m_SceneFrameSteps;
}

int32_t CMatchWorld::GetFrameNumber() const {
    return GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0;
}

const CPlayerMap& CMatchWorld::GetPlayers() const {
    return m_Actors.m_Players;
}

CPlayer* CMatchWorld::GetLocalPlayer() const {
    // The local slot may have no player on the stage, either not yet added or removed again; the
    // answer is then null.
    const auto found = m_Actors.m_Players.find(m_Mode.m_LocalSlot);
    return found != m_Actors.m_Players.end() ? found->second : nullptr;
}

const std::vector<CActor*>& CMatchWorld::GetKeepers() const {
    return m_Actors.m_Keepers;
}

CActor* CMatchWorld::GetBall() const {
    return m_Actors.m_pBall;
}

CActor* CMatchWorld::GetBallKicker() const {
    return m_Actors.m_pBall != nullptr ? m_Actors.m_pBall->m_pLastToucher : nullptr;
}

CActor* CMatchWorld::GetBallPasser() const {
    return m_Actors.m_pBall != nullptr ? m_Actors.m_pBall->m_pPassGiver : nullptr;
}

CActor* CMatchWorld::FindActorByName(const char* name) const {
    if (name == nullptr) return nullptr;
    // The first match wins, in the order players, keepers, spectators, crowd, characters. A player
    // therefore hides a character of the same name.
    for (const auto& entry : m_Actors.m_Players)
        if (entry.second->GetActorName().Cmp(name) == 0) return entry.second;
    for (CActor* keeper : m_Actors.m_Keepers)
        if (keeper->GetActorName().Cmp(name) == 0) return keeper;
    if (const CNpcStage* npcs = m_Actors.m_pNpcStage.get()) {
        const CActorList* lists[] = {&npcs->Spectators(), &npcs->Crowd(), &npcs->Npcs()};
        for (const CActorList* list : lists)
            if (CActor* actor = list->Find(name)) return actor;
    }
    return nullptr;
}

void CMatchWorld::SetCameraTarget(CActor* actor, bool check) {
    CMatchCamera* camera = m_Mode.View().GetCurrentCamera();
    if (camera == nullptr || actor == nullptr) return;
    // Cameras follow links, not actors. FollowLinkOf finds the actor's link or makes one for an
    // actor the mode has none for, such as a map character.
    camera->SetTarget(m_Actors.FollowLinkOf(actor), check);
}

OrvoNode* CMatchWorld::GetCameraNode() const {
    return m_Mode.View().GetCurrentCamera();
}

bool CMatchWorld::GetCameraYaw(float& degrees) const {
    const CMatchCamera* camera = m_Mode.View().GetCurrentCamera();
    // The camera keeps its yaw in radians: PI / 2 becomes 90 degrees. The output is written even
    // without a camera, as 0, and the return value tells the two cases apart.
    degrees = camera != nullptr ? camera->m_fYaw * 180.0f / OrvoMath::PI : 0.0f;
    return camera != nullptr;
}

void CMatchWorld::SetCameraZoom(float zoom) {
    if (CMatchCamera* camera = m_Mode.View().GetCurrentCamera()) camera->m_fBaseDistance = zoom;
}

void CMatchWorld::RefreshGoalAreaZone() {
    CMatchCamera* camera = m_Mode.View().GetCurrentCamera();
    if (camera != nullptr && camera->GetCameraKind() == CAMERA_FOLLOW) camera->UpdateGoalAreaZone();
}

int32_t CMatchWorld::GetShadowTechnique() const {
    const OrvoScene* scene = m_Mode.Scene().m_pScene;
    return scene != nullptr ? int32_t(scene->GetShadowTechnique()) : 0;
}

void CMatchWorld::SetSceneColour(const OrvoColor& colour) {
    if (m_Mode.m_pStageScene != nullptr) m_Mode.m_pStageScene->SetColor(colour);
}

int32_t CMatchWorld::GetBodyTest() const {
    return m_Mode.m_pStageData != nullptr ? m_Mode.m_pStageData->m_SceneMain.m_CollisionLevel : 0;
}

const std::vector<OrvoString>* CMatchWorld::GetTrackEffects(const OrvoString& surface) const {
    // The pointer leads into the mode's material table and is never null, so it must not be kept
    // beyond that table.
    return &m_Mode.m_Materials.Get(surface).m_TrackEffects;
}

void CMatchWorld::CountPassCombo(bool continues) {
    if (CGameTask* task = m_Mode.GetMainTask()) task->CountCombo(continues);
}

void CMatchWorld::ClearEffectRoots() {
    m_Mode.Scene().ClearEffectRoots();
}

void CMatchWorld::ShowChatLine(const OrvoWString& speaker, const OrvoWString& text, int32_t a, int32_t b) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->ShowChatOutput(speaker.c_str(), text.c_str(), uint32_t(text.Length()), a, b);
}

CActorList* CMatchWorld::GetItemActorList() const {
    return m_Actors.m_pItems.get();
}

CActorList* CMatchWorld::GetNpcList() const {
    return m_Actors.m_pNpcStage != nullptr ? &m_Actors.m_pNpcStage->Npcs() : nullptr;
}

void CMatchWorld::BroadcastBallEvent(int32_t event) {
    if (m_Actors.m_pNpcStage != nullptr) m_Actors.m_pNpcStage->Npcs().BroadcastBallEvent(event);
}

void CMatchWorld::SetNpcSurface(const OrvoString& name) {
    if (m_Actors.m_pNpcStage != nullptr) m_Actors.m_pNpcStage->Npcs().m_strBallSurface = name;
}

void CMatchWorld::CallMapNpc(const char* name, const OrvoVec3& point, float heading, CActor* target,
                             bool byMode, int32_t id) {
    if (m_Actors.m_pNpcStage != nullptr)
        m_Actors.m_pNpcStage->Npcs().CallNpc(name, point, heading, target, byMode, id);
}

void CMatchWorld::SendNpcAfter(CActor* npc, CActor* player, int32_t itemId) {
    // An actor that is not a spectator is left alone.
    if (CSpectator* spectator = dynamic_cast<CSpectator*>(npc)) spectator->ChaseTarget(player, itemId);
}

void CMatchWorld::SendNpcToPoint(CActor* npc, const OrvoVec3& point) {
    CMissionNpc* character = dynamic_cast<CMissionNpc*>(npc);
    if (character == nullptr) return;
    // The target is set before the action is added, so it is in place when the action starts.
    character->SetMoveTarget(point);
    character->AddAction("MissionNPCMove");
}

void CMatchWorld::CollectTargets(int32_t effectId, int32_t entry, CActor* user,
                                 std::vector<CActor*>& targets) {
    // The entry indexes the effect array below, so its range is checked first. A bad entry or an
    // unknown effect id leaves the target list as it was.
    if (SYSTEMINFO == nullptr || entry < 0 || entry >= kActionItemEffectCount) return;
    const ActionItemSettingTable& table = SYSTEMINFO->m_ActionItemSettingTable;
    const ActionItemSettingTable::const_iterator found = table.find(effectId);
    if (found == table.end()) return;
    const ActionItemEffect& effect = found->second.Effects[entry];
    // Every kind: the players, the keepers, the traps and clouds placed behind the user, the
    // ball and the map's characters.
    MatchTargets_CollectKind(m_Actors, effect.UserTargetType, effect.Time, user, targets);
}

bool CMatchWorld::OnGoal(int32_t /*goalIndex*/, int32_t goalTeam) {
    // The goal's team in the current half, not its index: the halves swap the goals' teams.
    return m_Mode.OnGoal(goalTeam);
}

int32_t CMatchWorld::GetScoreLead(int32_t team) const {
    return m_Mode.GetScoreLead(team);
}

OrvoNode* CMatchWorld::GetWorldRoot() const {
    return m_Mode.Scene().m_pWorldRoot;
}

OrvoNode* CMatchWorld::GetScreenEffectRoot() const {
    return m_Mode.Scene().m_p2DEffectRoot;
}

bool CMatchWorld::HasMaterial(const OrvoString& name) const {
    return m_Mode.m_Materials.Has(name);
}

CSurfaceMaterial CMatchWorld::GetMaterial(const OrvoString& name) const {
    const MatchMaterial& material = m_Mode.m_Materials.Get(name);
    CSurfaceMaterial surface;
    surface.m_strName = material.m_strName;
    surface.m_fSpring = material.m_fSpring;
    surface.m_fFriction = material.m_fFriction;
    surface.m_BallEffects = material.m_BallEffects;
    return surface;
}

void CMatchWorld::PlayMaterialSound(const OrvoString& name, const OrvoVec3& at, int32_t kind) {
    m_Mode.m_Materials.PlaySound(name, at, kind);
}

CStageData* CMatchWorld::GetStageData() const {
    return m_Mode.m_pStageData.get();
}

OrvoSharedPtr<OrvoPhyMap> CMatchWorld::GetCollisionMap(uint32_t layers) const {
    if (m_Mode.m_pStageScene == nullptr) return OrvoSharedPtr<OrvoPhyMap>();
    return m_Mode.m_pStageScene->GetCollisionMap(layers);
}

OrvoNode* CMatchWorld::FindStageObject(const OrvoString& name) const {
    return m_Mode.m_pStageScene != nullptr ? m_Mode.m_pStageScene->FindObject(name) : nullptr;
}

OrvoNode* CMatchWorld::Get2DRoot() const {
    return m_Mode.Scene().m_p2DLayer;
}

OrvoNode* CMatchWorld::GetEffectRoot() const {
    return m_Mode.Scene().m_pEffectRoots[0];
}

void CMatchWorld::SetScoreCounter(int32_t counter, int32_t count, int32_t characterId) {
    if (CMatchGuiBuilder* gui = MatchGui_Builder()) gui->OnScoreCounter(m_Mode, counter, count, characterId);
}

void CMatchWorld::AddGuideEvent(int32_t code, int32_t flag) {
    if (CMatchGuiBuilder* gui = MatchGui_Builder()) gui->OnMatchEvent(m_Mode, code, flag);
}

void CMatchWorld::AddQuestStat(int32_t code, int32_t flag) {
    // Statistics count only in a quest match; in other modes the call does nothing.
    if (auto* quest = dynamic_cast<QuestMode*>(&m_Mode)) quest->AddStat(code, flag);
}

void CMatchWorld::SendStatRecord(const uint8_t* record, bool computer) {
    // A replay's events were sent when its match was played.
    if (GAMECLIENT == nullptr || (SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay)) return;
    if (computer)
        GAMECLIENT->SendPlayerStatEventFlagged(record);
    else
        GAMECLIENT->SendPlayerStatEvent(record);
}

bool CMatchWorld::IsItemRecordApplied() const {
    return m_Mode.Commands().m_bItemRecordApplied;
}

int32_t CMatchWorld::GetLocalUltimateItem() const {
    // The quest's items are the selected character's second set of maps: the object bound to
    // slot 13 of kind 13.
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (own == nullptr) return 0;
    constexpr int kUltimateKind = 13;
    // Either step can miss, and both misses give 0: a slot without a key, or a key without an
    // object. When a quest puts three abilities in first they take keys 1 to 3 and the ultimate
    // gets key 4, so slot 13 leads to 4 and object 4 to the item id.
    const auto bound = own->m_TabSlots[kUltimateKind].find(int16_t(kUltimateKind));
    if (bound == own->m_TabSlots[kUltimateKind].end()) return 0;
    const auto object = own->m_TabInventories[kUltimateKind].find(bound->second);
    return object != own->m_TabInventories[kUltimateKind].end() ? object->second.GetItemId() : 0;
}

int32_t CMatchWorld::GetMissionState() const {
    return m_pMission != nullptr ? m_pMission->GetMissionState() : CActorWorld::GetMissionState();
}

uint32_t CMatchWorld::GetMissionCollideLayers() const {
    return m_pMission != nullptr ? m_pMission->GetMissionCollideLayers()
                                 : CActorWorld::GetMissionCollideLayers();
}

uint32_t CMatchWorld::GetMissionBallCollideMask() const {
    return m_pMission != nullptr ? m_pMission->GetMissionBallCollideMask()
                                 : CActorWorld::GetMissionBallCollideMask();
}

int32_t CMatchWorld::GetMissionGoalLayers() const {
    return m_pMission != nullptr ? m_pMission->GetMissionGoalLayers() : CActorWorld::GetMissionGoalLayers();
}

void CMatchWorld::OnMissionTarget(const OrvoString& tag, CActor* ball) {
    if (m_pMission != nullptr) m_pMission->OnMissionTarget(tag, ball);
}

bool CMatchWorld::IsMissionWon() const {
    return m_pMission != nullptr && m_pMission->IsMissionWon();
}

CActor* CMatchWorld::GetMissionKicker() const {
    return m_pMission != nullptr ? m_pMission->GetMissionKicker() : nullptr;
}

CActor* CMatchWorld::GetMissionPasser() const {
    return m_pMission != nullptr ? m_pMission->GetMissionPasser() : nullptr;
}

void CMatchWorld::OnMissionEvent(int32_t kind, int32_t a, int32_t b) {
    if (m_pMission != nullptr) m_pMission->OnMissionEvent(kind, a, b);
}

void CMatchWorld::ShowMissionSay(const OrvoWString& text) {
    if (m_pMission != nullptr) m_pMission->ShowMissionSay(text);
}

void CMatchWorld::SetMissionSpeaker(CPlayer* player) {
    if (m_pMission != nullptr) m_pMission->SetMissionSpeaker(player);
}

void CMatchWorld::CountMissionBall(CPlayer* player) {
    if (m_pMission != nullptr) m_pMission->CountMissionBall(player);
}

void CMatchWorld::StartStorePowerTask(CPlayer* player, const float (&values)[4]) {
    // The first three values are the target point and the fourth is the power.
    m_Actors.StartPowerPass(player, OrvoVec3(values[0], values[1], values[2]), values[3]);
}

// ---- The mode's hash ----

uint64_t CMatchModeHash::HashState(uint64_t hash) const {
    // Each value is folded into the running hash, so the fields and their order are part of what
    // peers compare; a change here has to reach every peer of a match. The flags share one number:
    // a pending goal in a live match with no commands being received gives 1 + 2 = 3.
    hash = MatchHash_I32(hash, m_Mode.Clock().m_MatchPhase);
    hash = MatchHash_I32(hash, m_Mode.m_Teams[0].m_Score);
    hash = MatchHash_I32(hash, m_Mode.m_Teams[1].m_Score);
    hash = MatchHash_I32(hash, m_Mode.Clock().m_KickOffTeam);
    hash = MatchHash_I32(hash, m_Mode.Clock().m_EndReason);
    // Only what every peer shares: the local peer's own command sequence stays out.
    return MatchHash_U32(hash, (m_Mode.m_bGoalPending ? 1u : 0u) | (m_Mode.m_bLive ? 2u : 0u) |
                                   (m_Mode.Commands().m_bReceiving ? 4u : 0u));
}

void CMatchModeHash::DescribeState(std::string& out) const {
    // Shows less than the hash covers: two peers can differ in kick-off team, end reason or flags
    // and still print the same text.
    out += " phase " + std::to_string(m_Mode.Clock().m_MatchPhase) + " score " +
           std::to_string(m_Mode.m_Teams[0].m_Score) + ":" + std::to_string(m_Mode.m_Teams[1].m_Score) + ";";
}

// ---- The stage's actors ----

namespace {

CMatchActor* FindLink(void* context, CActor* actor) {
    // The context must be the CStageActors that SetBall passed along with this function.
    return static_cast<CStageActors*>(context)->LinkOf(actor);
}

}  // namespace

// The world gets a reference to this object while it is still being built. That works because the
// constructor of CMatchWorld only stores the reference and reads nothing through it.
CStageActors::CStageActors(CMatchMode& mode)
    : m_Mode(mode), m_World(mode, *this), m_ModeHash(mode), m_ActorHash(&m_World) {
    SetActorWorld(&m_World);
    MatchHash_Register(&m_ModeHash);
    MatchHash_Register(&m_ActorHash);
}

// Takes the stage down from the users to the used: hashes, running power passes, characters, ball,
// keepers, players, items. The actor world stays set until the end, so an actor can still ask it
// while it is being deleted.
CStageActors::~CStageActors() {
    // Unregistered first, so that no hash is taken over actors that are already gone.
    MatchHash_Unregister(&m_ActorHash);
    MatchHash_Unregister(&m_ModeHash);
    while (!m_PowerPasses.empty()) StopPowerPass(m_PowerPasses.begin()->first);
    // The characters go while the ball and the players they may hold or watch are still there.
    SetNpcStage(nullptr);
    // The link holds a pointer to the ball and goes before it. Keepers and players below follow
    // the same order: links first, then the actors from last to first.
    m_pBallLink.reset();
    delete m_pBall;
    m_pBall = nullptr;
    m_KeeperLinks.clear();
    for (auto it = m_Keepers.rbegin(); it != m_Keepers.rend(); ++it) delete *it;
    m_Keepers.clear();
    m_PlayerLinks.clear();
    for (auto it = m_Players.rbegin(); it != m_Players.rend(); ++it) delete it->second;
    m_Players.clear();
    m_pItems.reset();
    // Another stage may have set its own world in the meantime; that one is left in place.
    if (ActorWorld() == &m_World) SetActorWorld(nullptr);
}

// Takes ownership of the player. Its slot must be free, because the map entry is simply replaced.
void CStageActors::AddPlayer(CPlayer* player) {
    m_Players[player->GetSlot()] = player;
    m_PlayerLinks.emplace_back(new CPlayerLink(player));
    // The mode gets the address of the link itself, which stays the same when the list of links
    // grows.
    m_Mode.m_Players[player->GetSlot()] = m_PlayerLinks.back().get();
    // Players and ball may arrive in either order: with a ball present the player is added here,
    // otherwise SetBall adds all those already on the stage.
    if (m_pBall != nullptr) m_pBall->AddCollider(player);
}

// Everything that may point to the player lets go before it is deleted: the power pass, the ball,
// the keepers, the mode and the link. A slot without a player changes nothing and gives false.
bool CStageActors::RemovePlayer(int32_t slot) {
    const auto found = m_Players.find(slot);
    if (found == m_Players.end()) return false;
    CPlayer* player = found->second;
    StopPowerPass(slot);
    if (m_pBall != nullptr) m_pBall->ForgetActor(player);
    for (CActor* actor : m_Keepers)
        if (CGoalKeeper* keeper = CGoalKeeper::Of(actor)) keeper->ForgetPlayer(player);
    // The mode's entry points to the link erased just below, so it has to go first.
    m_Mode.m_Players.erase(slot);
    for (auto link = m_PlayerLinks.begin(); link != m_PlayerLinks.end(); ++link)
        if ((*link)->GetPlayer() == player) {
            // Erasing invalidates the loop's iterator, so the search has to stop here; a player
            // has one link.
            m_PlayerLinks.erase(link);
            break;
        }
    m_Players.erase(found);
    delete player;
    return true;
}

void CStageActors::StartPowerPass(CPlayer* player, const OrvoVec3& point, float power) {
    if (player == nullptr || GAMECLIENT == nullptr || m_Players.count(player->GetSlot()) == 0) return;
    // A player has at most one power pass; a new one replaces the one still running.
    StopPowerPass(player->GetSlot());
    // The task is given the address of this map entry, so the entry must not move while the task
    // holds it. The container therefore has to keep its elements in place when others are added or
    // removed, as std::map does.
    CStorePowerTask*& slot = m_PowerPasses[player->GetSlot()];
    slot = new CStorePowerTask(player, point, power, &slot);
}

CStorePowerTask* CStageActors::PowerPassOf(const CPlayer* player) const {
    // A null player and a player without a pass both end at null. An entry may also exist with a
    // null task, so finding one does not prove that a pass is running.
    const auto found = player != nullptr ? m_PowerPasses.find(player->GetSlot()) : m_PowerPasses.end();
    return found != m_PowerPasses.end() ? found->second : nullptr;
}

void CStageActors::StopPowerPass(int32_t slot) {
    const auto found = m_PowerPasses.find(slot);
    if (found == m_PowerPasses.end()) return;
    // The task holds the address of the entry, so it is detached before the entry is erased.
    if (found->second != nullptr) found->second->Detach();
    m_PowerPasses.erase(found);
}

// Takes ownership of the keeper and, as with players, gives the mode a link and the ball a
// collider.
void CStageActors::AddKeeper(CGoalKeeper* keeper) {
    m_Keepers.push_back(keeper);
    m_KeeperLinks.emplace_back(new CKeeperLink(keeper));
    m_Mode.m_Keepers.push_back(m_KeeperLinks.back().get());
    if (m_pBall != nullptr) m_pBall->AddCollider(keeper);
}

// Takes ownership of the ball, which must not be null, as it is used unchecked for the players and
// keepers already present.
void CStageActors::SetBall(CBall* ball) {
    m_pBall = ball;
    // The ball link receives FindLink and this stage, so it can turn actors it meets into the
    // links the mode works with.
    m_pBallLink.reset(new CBallLink(ball, &FindLink, this));
    m_Mode.m_pBall = m_pBallLink.get();
    for (const auto& entry : m_Players) ball->AddCollider(entry.second);
    for (CActor* keeper : m_Keepers) ball->AddCollider(keeper);
}

// Compares addresses among the players, the keepers and the ball. Spectators, items and characters
// have no link here and give null.
CMatchActor* CStageActors::LinkOf(const CActor* actor) const {
    for (const auto& link : m_PlayerLinks)
        if (link->GetActor() == actor) return link.get();
    for (const auto& link : m_KeeperLinks)
        if (link->GetActor() == actor) return link.get();
    if (m_pBallLink != nullptr && m_pBallLink->GetActor() == actor) return m_pBallLink.get();
    return nullptr;
}

// Players, keepers and the ball answer with their own link. For others a single spare link is
// kept: asking again for the same actor returns it, asking for a different one destroys it and
// makes a new one. A caller must not keep the pointer across such a change.
CMatchActor* CStageActors::FollowLinkOf(CActor* actor) {
    if (actor == nullptr) return nullptr;
    if (CMatchActor* own = LinkOf(actor)) return own;
    if (m_pFollowLink == nullptr || m_pFollowLink->GetActor() != actor)
        m_pFollowLink.reset(new CActorLink<CMatchActor>(actor));
    return m_pFollowLink.get();
}

// Lets go of the spare link if it belongs to this actor; a null actor stands for whoever is
// followed.
void CStageActors::ForgetFollowed(const CActor* actor) {
    if (m_pFollowLink == nullptr || (actor != nullptr && m_pFollowLink->GetActor() != actor)) return;
    CMatchCamera* camera = m_Mode.View().GetCurrentCamera();
    // The current camera may still follow the spare link, so it is turned to the local player
    // before the link is deleted.
    if (camera != nullptr && camera->GetFollowTarget() == m_pFollowLink.get())
        camera->SetTarget(m_Mode.GetLocalPlayer());
    m_pFollowLink.reset();
}

// Finds the player by searching the stage's own links, so a link from elsewhere, or null, gives
// null instead of a wrong cast.
CPlayer* CStageActors::FindPlayer(const CMatchPlayer* link) const {
    for (const auto& entry : m_PlayerLinks)
        if (entry.get() == link) return entry->GetPlayer();
    return nullptr;
}

namespace {

// The characters' lists as the main task steps them: the spectators' periodic step (every 15
// seconds of the clock: random actions) and the characters' frame (the map tasks no game
// client steps, the removal of the dead).
class CNpcStageLink : public CMatchActorList {
public:
    // SetNpcStage makes two of these per stage: the first does only the spectators' periodic step,
    // the second only the characters' frame.
    CNpcStageLink(CNpcStage& stage, bool spectators) : m_Stage(stage), m_bSpectators(spectators) {}
    void Update(float dt) override {
        if (m_bSpectators) return;
        m_Stage.Npcs().StepTasks(dt);
        // Runs after the tasks, so a character that dies during the step is removed in the same
        // frame.
        m_Stage.RemoveDead();
    }
    void PeriodicStep() override {
        if (m_bSpectators) m_Stage.Spectators().PickRandomActions();
    }

private:
    CNpcStage& m_Stage;
    bool m_bSpectators;
};

}  // namespace

// Takes ownership of the stage and replaces the former one; null just removes it. Whatever points
// to the old stage is cleared before it is deleted, and the new one is announced only once it is
// held here.
void CStageActors::SetNpcStage(CNpcStage* stage) {
    // The characters are reported to the mission mode only when this stage belongs to it, not
    // merely because a mission mode object exists.
    MissionMode* mission = &m_Mode == MISSIONMODE ? MISSIONMODE : nullptr;
    if (mission != nullptr) mission->SetNpcs(nullptr);
    for (int i = 0; i < 2; ++i) {
        // A list that someone else has put into the mode is not cleared.
        if (m_Mode.m_pActorLists[i] == m_pNpcLinks[i].get()) m_Mode.m_pActorLists[i] = nullptr;
        m_pNpcLinks[i].reset(stage != nullptr ? new CNpcStageLink(*stage, i == 0) : nullptr);
    }
    // Deletes the former stage, which neither the mode's lists nor the mission mode refer to any
    // longer.
    m_pNpcStage.reset(stage);
    if (stage != nullptr)
        for (int i = 0; i < 2; ++i) m_Mode.m_pActorLists[i] = m_pNpcLinks[i].get();
    if (mission == nullptr || stage == nullptr) return;
    // The characters know their host before the mission mode gets hold of them.
    stage->MissionNpcs().SetHost(&mission->MissionActors());
    mission->SetNpcs(&stage->MissionNpcs());
}

void CStageActors::BuildNpcStage(const CStageData& stage) {
    if (m_pNpcStage == nullptr) return;
    // The crowd's file is named after the map's folder ("Resource/map/pitch/" is "pitch").
    std::string folder = stage.m_MapFolder.c_str();
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // The separators at the end had to go first, or the name would come out empty. From
    // "Resource/map/pitch" the last separator is at index 12, so the name starts at 13. Without a
    // separator the search gives npos, which plus 1 wraps to 0 and keeps the whole string.
    folder = folder.substr(folder.find_last_of("/\\") + 1);
    m_pNpcStage->Build(stage, folder.c_str(), m_Mode.m_TeamSizeClass, m_Mode.m_ModeType != MODE_MISSION);
    // The tasks start only once the characters they step have been built.
    m_pNpcStage->StartTasks();
}

void CStageActors::ResetForKickOff() {
    for (const auto& entry : m_Players) entry.second->ResetForKickOff();
    if (m_pNpcStage != nullptr) m_pNpcStage->ResetForKickOff();
    if (m_pBall != nullptr) {
        m_pBall->ResetState(nullptr);
        // The ball may hang under another node when play restarts; it goes back under the world
        // root, and nothing is done if it is already there.
        if (m_Mode.Scene().m_pWorldRoot != nullptr && m_pBall->GetParent() != m_Mode.Scene().m_pWorldRoot)
            m_Mode.Scene().m_pWorldRoot->AddChild(m_pBall);
    }
    for (CActor* keeper : m_Keepers) keeper->ResetForKickOff();
}

void CStageActors::GiveBall(CMatchPlayer* link) {
    CPlayer* player = FindPlayer(link);
    // An unknown link must not reach ChangeOwner as null, since null is how TakeBallFromHolder
    // frees the ball.
    if (m_pBall != nullptr && player != nullptr) m_pBall->ChangeOwner(player);
}

void CStageActors::TakeBallFromHolder() {
    if (m_pBall == nullptr || m_pBall->m_pHolder == nullptr) return;
    m_pBall->ChangeOwner(nullptr);
}

// Players hear of every half by name. Keepers get the name only when it is not "Half": for the
// break they are stopped, together with the players and the ball, and the method returns before
// SetHalf.
void CStageActors::ApplyHalf(const OrvoString& half) {
    for (const auto& entry : m_Players) entry.second->ApplyHalf(half);
    if (half == "Half") {
        // The break's whistle: play stops where it stands until the reset behind the cover.
        for (const auto& entry : m_Players) entry.second->StopForBreak();
        for (CActor* keeper : m_Keepers)
            if (CGoalKeeper* goalKeeper = CGoalKeeper::Of(keeper)) goalKeeper->StopForBreak();
        if (m_pBall != nullptr) m_pBall->StopForBreak();
        return;
    }
    for (CActor* keeper : m_Keepers)
        if (CGoalKeeper* goalKeeper = CGoalKeeper::Of(keeper)) goalKeeper->SetHalf(half);
}

void CStageActors::ResetKeepers() {
    for (CActor* keeper : m_Keepers) keeper->ResetForKickOff();
}

// Spreads a goal over the actors. The score changes only inside raiseScore, which sits between the
// two keeper adjustments, so the caller must not raise it beforehand.
void CStageActors::OnGoal(int32_t scoringTeam, int32_t comboValue, bool adjustKeepers,
                          void (*raiseScore)(void*), void* context) {
    // The keepers' score adjustment follows the score: the one for the lead before the goal
    // comes off, the one for the lead after it goes on.
    if (adjustKeepers) AdjustKeepersForLead(-1.0f);
    if (raiseScore != nullptr) raiseScore(context);
    // A keeper whose side was level and concedes first loses the record for lead 0 and then gains
    // the one for lead -1.
    if (adjustKeepers) AdjustKeepersForLead(1.0f);
    CActor* kicker = m_pBall != nullptr ? m_pBall->m_pLastToucher : nullptr;
    CActor* passer = m_pBall != nullptr ? m_pBall->m_pPassGiver : nullptr;
    const float concede = SETTINGS != nullptr ? SETTINGS->GetGoalFuryBonus() : 0.0f;
    for (const auto& entry : m_Players) {
        CPlayer* player = entry.second;
        if (player->GetTeam() == scoringTeam) {
            if (comboValue > 0) player->OnEvent(7, comboValue);
            if (player == kicker) player->OnEvent(0, 1);
            // The ball needs no null check here: the player equals the passer, which is null when
            // there is no ball.
            if (player == passer && m_pBall->m_AssistCounter > 0) player->OnEvent(1, 0);
        } else {
            player->AddFury(concede, 0);
            // The last toucher belongs to the side that conceded, so this is an own goal: the same
            // event 0, but with value 0 instead of 1.
            if (player == kicker) player->OnEvent(0, 0);
        }
    }
    // A goal nobody scored (the ball last played by a keeper's punch) counts all the same: the
    // server hears of it through the first player of the side that conceded it.
    if (kicker == nullptr && raiseScore != nullptr)
        for (const auto& entry : m_Players)
            if (entry.second->GetTeam() != scoringTeam) {
                entry.second->ReportGoalAgainst();
                // One report is enough, so the loop ends with the first player found.
                break;
            }
    for (CActor* keeper : m_Keepers)
        if (CGoalKeeper* goalKeeper = CGoalKeeper::Of(keeper)) goalKeeper->OnGoal(scoringTeam);
}

// Looks up each keeper's record for the lead its side has now and applies it with the sign: -1
// takes it off, 1 puts it on. A record comes off cleanly only while the lead is the one it was
// applied for; otherwise a remainder would stay on the keeper and build up goal by goal.
void CStageActors::AdjustKeepersForLead(float sign) {
    if (SYSTEMINFO == nullptr) return;
    for (CActor* actor : m_Keepers) {
        CGoalKeeper* keeper = CGoalKeeper::Of(actor);
        if (keeper == nullptr) continue;
        // A fresh record for each keeper, so that no numbers carry over from the one before.
        KeeperAntiAIRecord record;
        SYSTEMINFO->GetAntiAIGoals(keeper->m_AntiAIKey, m_Mode.GetScoreLead(keeper->m_Side), record);
        keeper->ApplyAntiAIRecord(record, sign);
    }
}

// Moves the players only; the keepers stay where they are and the ball is marked out of play.
void CStageActors::PlaceAtStart() {
    for (const auto& entry : m_Players) {
        CPlayer* player = entry.second;
        player->PlaceAt(player->m_vSpawnPos, player->m_fSpawnHeading);
    }
    if (m_pBall != nullptr) m_pBall->m_bOutOfPlay = true;
}

// Must cover the same actors as RestoreStates: a kind added to one and not to the other would come
// back in a state that does not fit the rest.
void CStageActors::SaveStates() {
    for (const auto& entry : m_Players) entry.second->SaveState();
    for (CActor* keeper : m_Keepers) keeper->SaveState();
    if (m_pBall != nullptr) m_pBall->SaveState();
    if (m_pItems != nullptr) m_pItems->SaveAll();
    if (m_pNpcStage != nullptr) m_pNpcStage->SaveAll();
}

void CStageActors::RestoreStates() {
    for (const auto& entry : m_Players) entry.second->RestoreState();
    for (CActor* keeper : m_Keepers) keeper->RestoreState();
    if (m_pBall != nullptr) m_pBall->RestoreState();
    if (m_pItems != nullptr) m_pItems->RestoreAll();
    if (m_pNpcStage != nullptr) m_pNpcStage->RestoreAll();
}

void CStageActors::RemoveDeadItems() {
    if (m_pItems != nullptr) m_pItems->RemoveDead();
}

void CStageActors::EnableAgents(bool on) {
    // Switches the shared match AI as a whole, not single actors of this stage.
    MatchAI().EnableAgents(on);
}
