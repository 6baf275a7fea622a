// The mission mode's side of its stage's actors: what they ask and report, and the mode's work
// on them.

#include "modes/MissionActors.h"

#include <cstdlib>
#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "match/MatchAI.h"
#include "match/MatchSound.h"
#include "match/TrackedNode.h"
#include "modes/MissionData.h"
#include "modes/MissionMode.h"
#include "modes/StageActors.h"
#include "system/GameApp.h"

namespace {

// Yields null both when there are no stage actors and when they are of another class, so callers
// test the result before using it.
CStageActors* Actors(CMatchStageActors* actors) {
    return dynamic_cast<CStageActors*>(actors);
}

// A computer player's attribute of the process, or the settings' default for 0.
float ComputerAttribute(const MissionPlayInfo& play, int32_t index) {
    // Zero means "not given" here, so a process can't ask for a real 0 while the settings exist.
    // Without settings the 0 is returned as it is.
    if (play.Values[index] != 0.0f || SETTINGS == nullptr) return play.Values[index];
    switch (index) {
        case 0:
            // The weak kick's limit is a share of the full power: a maximum of 20 and a limit of
            // 0.5 would give 10.
            return SETTINGS->GetKickPowerMax() * SETTINGS->GetWeakKickLimit();
        case 1:
        case 3:
            return 100.0f;
        case 2:
            return SETTINGS->GetKickPowerMax();
        case 4:
            return SETTINGS->GetPlayerLowSpeed();
        case 5:
            return SETTINGS->GetStealBallMissRate();
        case 6:
            return SETTINGS->GetPlayerHighSpeed();
        case 7:
            return SETTINGS->GetPushMissRate();
        case 8:
            return SETTINGS->GetAZoneEffectArea();
        case 9:
            return SETTINGS->GetAZoneActiveArea();
        case 10:
            return SETTINGS->GetFuryIncrease();
        // Takes index 11 and any higher one, so a new attribute needs its own case or it starts
        // with this value.
        default:
            return SETTINGS->GetFuryInit();
    }
}

// Any other group, an empty one included, counts as not male and gives the created player gender
// 2.
bool IsMaleGroup(const OrvoString& group) {
    return group == "Boy" || group == "Man" || group == "Grandfa";
}

// The twelve avatar part numbers of a set-up text ("n n n ..."), 0 where it has none.
void AvatarOf(const OrvoWString& text, int32_t (&avatar)[kEquipSlots]) {
    // A text "3 0 12" fills the first three slots and leaves the others 0. A part that isn't a
    // number also reads as 0, and parts beyond the last slot are ignored.
    const OrvoStringVector parts = OrvoStringUtil::Split(text.ToString(), OrvoString(" "));
    for (int i = 0; i < kEquipSlots; ++i)
        avatar[i] =
            size_t(i) < parts.size() ? int32_t(std::strtol(parts[size_t(i)].c_str(), nullptr, 10)) : 0;
}

void PutDown(CPlayer& player) {
    player.m_bGoalOverNotice = false;
    player.m_fCharge = 0.0f;
}

}  // namespace

CMissionActors::~CMissionActors() = default;

void CMissionActors::SetPlayersGoalOver(bool on, bool computerOnly) {
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr) return;
    // computerOnly spares only the human players; the keepers below get the notice in either case.
    for (const auto& entry : actors->m_Players)
        if (!computerOnly || entry.second->m_bAI) entry.second->m_bGoalOverNotice = on;
    for (CActor* keeper : actors->m_Keepers) keeper->m_bGoalOverNotice = on;
}

// Null without a usable stage or when the stage has no such player, so the methods that work on
// the local player do nothing then.
CPlayer* CMissionActors::LocalStagePlayer() const {
    const auto* actors = dynamic_cast<const CStageActors*>(m_Mode.m_pStageActors);
    return actors != nullptr ? actors->FindPlayer(m_Mode.GetLocalPlayer()) : nullptr;
}

void CMissionActors::SetUpLocalPlayer(const MissionProcessInfo& process) {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    // The reset comes before the placing, so the process's position and heading have the last
    // word.
    player->ResetForKickOff();
    player->PlaceAt(process.PlayerPos, process.PlayerRotateAngle);
    // Nothing is written until KeepOwnValues has run, since before that there are no own values to
    // fall back on.
    for (int i = 0; i < kMissionPlayValues && m_Mode.m_bOwnValuesKept; ++i) {
        const float given = process.HasPlayInfo ? process.PlayInfo.Values[i] : 0.0f;
        // Writing the own value where the process gives 0 undoes an earlier process's change: with
        // an own value of 100, a process giving 150 sets 150, and a following one giving 0 sets
        // 100 again.
        player->SetAttributeBase(i, given != 0.0f ? given : m_Mode.m_OwnValues[i]);
    }
}

void CMissionActors::SetLocalItemSlots(int32_t slots) {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    // Items go before the limit changes, so none held under the old limit remain beyond a smaller
    // new one.
    player->ClearHeldItems();
    player->m_HeldItemLimit = slots;
}

// Must run before a process's values are applied to the player. Run later, it would record those
// as his own, and SetUpLocalPlayer would restore the wrong figures.
void CMissionActors::KeepOwnValues() {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    for (int i = 0; i < kMissionPlayValues; ++i) m_Mode.m_OwnValues[i] = player->GetAttribute(i);
    m_Mode.m_bOwnValuesKept = true;
}

void CMissionActors::PlaceLocalPlayer(const OrvoVec3& position, float heading) {
    CPlayer* player = LocalStagePlayer();
    if (player == nullptr) return;
    player->ResetForKickOff();
    player->PlaceAt(position, heading);
}

void CMissionActors::SetUpBall(const MissionProcessInfo& process) {
    auto* actors = dynamic_cast<CStageActors*>(m_Mode.m_pStageActors);
    CBall* ball = actors != nullptr ? actors->m_pBall : nullptr;
    if (ball == nullptr) return;
    // A process without a ball only switches it off; its holder and position stay as they were
    // until a process with a ball sets them.
    if (!process.HasBall) {
        ball->SetActive(false);
        return;
    }
    ball->ClearHolder();
    ball->Stop();
    // WTranslate is given a difference, so it must be worked out before m_Position is overwritten:
    // from x 1 to x 4 the move is 3. The node, m_Position and the physics body each get the new
    // place, and leaving one out would let them disagree.
    ball->WTranslate(process.BallPos - ball->m_Position);
    ball->m_Position = process.BallPos;
    ball->SetPhysicsPosition(process.BallPos);
    ball->SetActive(true);
}

void CMissionActors::DeleteOwnedEffects() {
    while (!m_OwnedEffects.empty()) {
        // Each effect was given the address of its slot, so it is deleted while that slot still
        // exists and the slot is removed afterwards. Deleting a null slot does nothing.
        delete m_OwnedEffects.back();
        m_OwnedEffects.pop_back();
    }
}

void CMissionActors::SetUpEffects(const MissionProcessInfo& process) {
    // The previous process's effects go first, even when there is no world root to hang new ones
    // on.
    DeleteOwnedEffects();
    if (m_Mode.Scene().m_pWorldRoot == nullptr) return;
    for (const MissionEffectInfo& info : process.Effects) {
        // The slot is made first so that its address can be handed to the effect. Slots must
        // therefore keep their addresses while later ones are added and for as long as the effects
        // live.
        m_OwnedEffects.push_back(nullptr);
        auto* effect = new CTrackedEffect(&m_OwnedEffects.back(), info.Name, false);
        m_Mode.Scene().m_pWorldRoot->AddChild(effect);
        effect->Translate(info.Translate);
        effect->RotateY(info.RotateAngle);
    }
}

size_t CMissionActors::GetOwnedEffectCount() const {
    size_t count = 0;
    // A slot may be null while it is still in the container, so the container's size could be more
    // than the number of live effects.
    for (const auto* effect : m_OwnedEffects) count += effect != nullptr ? 1 : 0;
    return count;
}

// ---- The process's players and keepers ----

void CMissionActors::ForgetPlayers() {
    // These pointers and slot records belong to players about to leave the stage. Kept, they could
    // point at removed players or give an old identifier to whoever takes the slot next.
    m_pTalkerPlayer = nullptr;
    m_pLastKicker = m_pLastPasser = nullptr;
    m_PlayerIds.clear();
    m_PlayerScripts.clear();
}

void CMissionActors::RemoveProcessPlayers() {
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    ForgetPlayers();
    if (actors == nullptr) return;
    // The controller keeps pointers to the players it steers.
    MatchAI().Reset();
    // The slots are gathered first because RemovePlayer changes the container this loop walks
    // through. The local player's slot is left out, so he stays from process to process.
    std::vector<int32_t> slots;
    for (const auto& entry : actors->m_Players)
        if (entry.first != m_Mode.m_LocalSlot) slots.push_back(entry.first);
    for (int32_t slot : slots) actors->RemovePlayer(slot);
}

void CMissionActors::CreateProcessPlayers(const MissionProcessInfo& process) {
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr || m_Mode.Scene().m_pWorldRoot == nullptr) return;
    // Slots count up from 1 past those already taken: with the local player in slot 2, three
    // computer players get 1, 3 and 4.
    int32_t slot = 1;
    for (const auto& entry : process.AIPlayers) {
        const MissionAIPlayerInfo& info = entry.second;
        while (actors->m_Players.count(slot) != 0) ++slot;
        CPlayerSetup setup;
        setup.m_pParent = m_Mode.Scene().m_pWorldRoot;
        setup.m_Slot = slot;
        setup.m_EntryId = info.ID;
        setup.m_Team = info.Team != 0 ? 1 : 0;
        // A text number of 0 or less, or no application, gives no name, and the set-up then keeps
        // its default one.
        const char16_t* name =
            info.Name > 0 && GameApp() != nullptr ? GameApp()->GetText(info.Name) : nullptr;
        if (name != nullptr) setup.m_Character.m_strName = OrvoWString(name);
        setup.m_Character.m_Gender = IsMaleGroup(info.Group) ? 1 : 2;
        // Bounded by both counts, so neither the character's attributes nor the process's values
        // are read or written past their end.
        for (int i = 0; i < kPlayerAttributes && i < kMissionPlayValues; ++i) {
            setup.m_Character.m_Attributes[i] = ComputerAttribute(info.Play, i);
            setup.m_Character.m_FlagsA[i] = 1;
        }
        setup.m_EmblemIds[0] = info.Emblem;
        // A player without a script file is steered by an agent and registered with the controller
        // below; one with a script file gets neither.
        setup.m_bAI = info.ScriptFile.IsEmpty();
        setup.m_strModel = m_Mode.m_BuildOptions.m_strPlayerModel;
        CPlayer* player = new CPlayer(setup);
        int32_t avatar[kEquipSlots];
        AvatarOf(info.Setup, avatar);
        player->SetAvatar(avatar);
        if (setup.m_bAI) {
            player->SetAgent(MatchAI().CreateAgent(*player, info.AIStyle));
            MatchAI().AddPlayer(player, setup.m_Team);
        }
        actors->AddPlayer(player);
        player->PlaceAt(info.Position, info.Angles);
        PutDown(*player);
        // Kept by slot for MissionIdOf, which reports events under the mission's identifier, and
        // for StartPlayerScripts, which needs the file name.
        m_PlayerIds[slot] = info.ID;
        m_PlayerScripts[slot] = info.ScriptFile;
        ++slot;
    }
}

CGoalKeeper* CMissionActors::FindKeeperNamed(const OrvoWString& name) const {
    const CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr) return nullptr;
    const OrvoString wanted = name.ToString();
    for (CActor* actor : actors->m_Keepers)
        if (actor->GetActorName() == wanted) return CGoalKeeper::Of(actor);
    return nullptr;
}

void CMissionActors::SetUpKeepers(const MissionProcessInfo& process) {
    for (const auto& entry : process.GoalKeepers) {
        const MissionGoalKeeperInfo& info = entry.second;
        // The team indexes the mode's keeper names, so any value but 0 and 1 is skipped before the
        // lookup.
        if (info.Team < 0 || info.Team > 1) continue;
        CGoalKeeper* keeper = FindKeeperNamed(m_Mode.m_KeeperNames[info.Team]);
        if (keeper == nullptr) continue;
        // Three cases: with no main action keeping goal is added, a different one is told to go
        // over to it, and a keeper already keeping goal is left undisturbed.
        CAction* main = keeper->GetAction(0);
        if (main == nullptr)
            keeper->AddAction("GoalKeeping");
        else if (std::strcmp(main->GetName(), "GoalKeeping") != 0)
            main->ActionQuitNext("GoalKeeping");
        // Brings back what RetireKeepersAndBall switched off, activity and both markers. A keeper
        // whose team the process doesn't list stays as he was.
        keeper->SetActive(true);
        keeper->ShowMarker(1, true);
        keeper->ShowMarker(5, true);
        // A resource file "abc" loads "Resource/goalkeeper/xml/abc.xml".
        keeper->LoadConfig(
            ("Resource/goalkeeper/xml/" + std::string(info.ResourceFile.c_str()) + ".xml").c_str());
        const char16_t* name =
            info.Name > 0 && GameApp() != nullptr ? GameApp()->GetText(info.Name) : nullptr;
        if (name != nullptr) {
            // The mode's name and the keeper's are changed together, because the next process
            // finds the keeper by the mode's name. If only one changed, FindKeeperNamed would no
            // longer match them.
            m_Mode.m_KeeperNames[info.Team] = OrvoWString(name);
            keeper->m_strName = m_Mode.m_KeeperNames[info.Team].ToString();
        }
        keeper->ResetForKickOff();
        MatchAI().AddGoalKeeper(keeper);
    }
}

// Keepers and ball remain stage actors and are only switched off, so the pointers to them stay
// valid and SetUpKeepers and SetUpBall can bring them back.
void CMissionActors::RetireKeepersAndBall() {
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr) return;
    for (CActor* keeper : actors->m_Keepers) {
        keeper->ResetActions();
        keeper->SetActive(false);
        keeper->ShowMarker(1, false);
        keeper->ShowMarker(5, false);
    }
    if (CBall* ball = actors->m_pBall) {
        ball->ChangeOwner(nullptr);
        ball->SetActive(false);
        ball->ShowMarker(3, false);
    }
}

void CMissionActors::StartProcessAI(const MissionProcessInfo& process) {
    // Process players and keepers register with the controller as they are set up; the local
    // player, who outlives the processes, is added here, on team 0.
    if (CPlayer* local = LocalStagePlayer()) MatchAI().AddPlayer(local, 0);
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (process.HasBall && actors != nullptr && actors->m_pBall != nullptr)
        MatchAI().SetBall(actors->m_pBall);
}

void CMissionActors::ResumePlayerTalker() {
    if (m_pTalkerPlayer != nullptr) m_pTalkerPlayer->ResumeScript();
    // Cleared after resuming, so a second call does not resume the same script again.
    m_pTalkerPlayer = nullptr;
}

void CMissionActors::ResetLocalPlayer() {
    if (CPlayer* local = LocalStagePlayer()) local->ResetForKickOff();
}

void CMissionActors::KeepLastKick() {
    const CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr || actors->m_pBall == nullptr) return;
    // Copies who touched and passed the ball as of now, because the ball's own fields can change
    // with later play. Without a stage or ball the earlier values stay.
    m_pLastKicker = actors->m_pBall->m_pLastToucher;
    m_pLastPasser = actors->m_pBall->m_pPassGiver;
}

// Hands each player's own position and heading back to PlaceAt, so everyone goes through the
// placing step without being sent to a new spot.
void CMissionActors::SetDownPlayers() {
    if (const CStageActors* actors = Actors(m_Mode.m_pStageActors))
        for (const auto& entry : actors->m_Players)
            entry.second->PlaceAt(entry.second->m_Position, entry.second->m_fHeading);
}

// ---- The players' scripts ----

int32_t CMissionActors::MissionIdOf(const CPlayer* player) const {
    // 0 stands for the local player, other players have the identifier their process gave them,
    // and -1 means no player or a slot without a record.
    if (player == nullptr) return -1;
    if (player->GetSlot() == m_Mode.m_LocalSlot) return 0;
    const auto found = m_PlayerIds.find(player->GetSlot());
    return found != m_PlayerIds.end() ? found->second : -1;
}

void CMissionActors::StartPlayerScripts(bool guide) {
    CStageActors* actors = Actors(m_Mode.m_pStageActors);
    if (actors == nullptr) return;
    for (const auto& entry : actors->m_Players) {
        const auto script = m_PlayerScripts.find(entry.first);
        // The local player's script has a fixed name whatever his slot; a player without a
        // recorded script passes an empty one to the path.
        const char* name = entry.first == m_Mode.m_LocalSlot ? "realplayer"
                           : script != m_PlayerScripts.end() ? script->second.c_str()
                                                             : "";
        entry.second->RunScript(
            MissionData_ActorScriptPath(m_Mode.m_MissionName.c_str(), name, m_Mode.m_CurrentProcess, guide)
                .c_str());
    }
}

void CMissionActors::StopPlayerScripts() {
    if (CStageActors* actors = Actors(m_Mode.m_pStageActors))
        for (const auto& entry : actors->m_Players) entry.second->StopScript();
}

bool CMissionActors::ArePlayerGuidesOver() const {
    const CStageActors* actors = Actors(m_Mode.m_pStageActors);
    // With no stage there is nobody to wait for, so the guides count as over.
    if (actors == nullptr) return true;
    for (const auto& entry : actors->m_Players) {
        const CScriptRunner* script = entry.second->GetScriptRunner();
        // One computer player whose script has lines and is still running is enough to answer
        // false; a missing or empty script holds nothing up.
        if (entry.second->m_bAI && script != nullptr && script->HasLines() &&
            script->GetState() == CScriptRunner::STATE_RUNNING)
            return false;
    }
    return true;
}

// ---- What the actors ask and report ----

int32_t CMissionActors::GetMissionState() const {
    return m_Mode.m_ProcessState;
}

uint32_t CMissionActors::GetMissionCollideLayers() const {
    return m_Mode.GetPlayerCollideMask();
}

uint32_t CMissionActors::GetMissionBallCollideMask() const {
    return m_Mode.GetBallCollideMask();
}

int32_t CMissionActors::GetMissionGoalLayers() const {
    return m_Mode.m_GoalLayer;
}

bool CMissionActors::IsMissionWon() const {
    // The success flag alone is not enough: the process must also have reached its result.
    return m_Mode.m_ProcessState == MISSIONSTATE_RESULT && m_Mode.m_bSuccess;
}

void CMissionActors::ShowMissionSay(const OrvoWString& text) {
    m_Mode.Say(text);
}

void CMissionActors::CheckProcessNpcEvent(int32_t npcNumber, int32_t actorType) {
    m_Mode.CheckProcessNpcEvent(npcNumber, actorType);
}

void CMissionActors::Say(const OrvoWString& text) {
    m_Mode.Say(text);
}

void CMissionActors::SetTalker(int32_t npcNumber) {
    m_Mode.m_Talker = npcNumber;
}

void CMissionActors::OnMissionTarget(const OrvoString& tag, CActor* ball) {
    // Hits on a target count only while the process runs, and a ball is required because its type
    // goes into the event.
    if (m_Mode.m_ProcessState != MISSIONSTATE_RUNNING || ball == nullptr) return;
    m_Mode.CheckProcessSurfaceEvent(tag, ball->GetType());
}

void CMissionActors::OnMissionEvent(int32_t kind, int32_t amount, int32_t id) {
    // The record takes the amount before the identifier. Unlike a target hit, the event is passed
    // on whatever the process's state.
    m_Mode.CheckProcessAction(kind, MissionEventRecord{amount, id});
}

void CMissionActors::CountMissionBall(CPlayer* player) {
    const int32_t id = MissionIdOf(player);
    // Only an unknown player (-1) is dropped; the local player's 0 is a valid identifier and is
    // counted.
    if (id >= 0) m_Mode.CheckProcessPlayerEvent(id, ACTORTYPE_BALL);
}
