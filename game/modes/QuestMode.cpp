#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "gui/shared/ProgressAccount.h"
#include "match/MatchAI.h"
#include "match/MatchTasks.h"
#include "modes/GameMode.h"
#include "modes/ModeLoading.h"
#include "modes/OwnActions.h"
#include "net/KOGClient.h"
#include "platform/Clock.h"
#include "system/GameClient.h"

namespace {

const char* const kQuestGroups[] = {"Map",       "Player", "Ball",      "NPC", "GoalKeeper",
                                    "Indicator", "Effect", "Interface", "Item"};

int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

}  // namespace

QuestMode::QuestMode() : GameMode(MODE_QUEST, "QuestMode") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<QuestMode>(), this);
    m_BuildOptions.m_bAIAttributes = false;
    m_BuildOptions.m_bSecondZoneLoad = false;
    m_BuildOptions.m_bStartItemBoxes = false;
    m_BuildOptions.m_MainTaskName = "Quest";
}

QuestMode::~QuestMode() {
    m_ContextEntry.Leave();
}

std::vector<GameMode::CGuiLocation> QuestMode::GuiLocations() const {
    return {{"QuestGUI", "/gamegui/Game"},
            {"QuestGUI", "/gamegui/Quest"},
            {"Interface", "./Resource/interface/game"},
            {"Effect", "/effect/quest"}};
}

const char* const* QuestMode::ResourceGroups() const {
    return kQuestGroups;
}

void QuestMode::AfterCommonLoad() {
    Clock().m_RedZoneLength = m_Setup.m_bRedZone ? 11 * Fps() : 0;
}

void QuestMode::InitCB() {
    m_StartTimeUs = platform::NowMicroseconds();
    EnterMatch();
    m_bGivenUp = false;
}

bool QuestMode::CheckMatchTiming() const {
    const int32_t fps = int32_t(SETTINGS != nullptr ? SETTINGS->GetFps() : 60u);
    if (GAMECLIENT == nullptr || fps <= 0) return true;
    const double played = double(GAMECLIENT->m_FrameIndex) / double(fps);
    const double elapsed = double(platform::NowMicroseconds() - m_StartTimeUs) / 1e6;
    return played <= elapsed * kTimingSlack + kTimingLeeway;
}

void QuestMode::StartFirstHalf() {
    EnableMatchInput();
    View().SwitchCamera(0, true, 1);
}

void QuestMode::ExecCB() {
    CMatchMode::ExecCB();
    MatchAI().Update();
    UpdateTeamMarkers();
}

void QuestMode::StartPlay() {
    AttachGuiRoot();
    if (m_pMainTask != nullptr) m_pMainTask->Start(Clock().m_MatchLength);
    // The server takes the quest's fee (or a free quest) once its match is under way: a stage
    // that could not be built never gets here, and costs nothing.
    if (GAMECLIENT != nullptr && SYSTEMINFO != nullptr && !SYSTEMINFO->m_IsReplay && m_QuestId > 0)
        GAMECLIENT->SendQuestStart(uint32_t(SYSTEMINFO->GetLocalCharacterId()), uint32_t(m_QuestId));
    StartIntro();
    LinkScene();
}

void QuestMode::AddStat(int32_t type, int32_t value) {
    if (type == 0) {
        m_Stats[0] = value;
        return;
    }
    if (type < 1 || type > 18) return;
    m_Stats[type] += value;
    if (type == 1 || type == 13) {
        m_Stats[19] += type == 1 ? value : -value;
        m_Stats[0] = m_Stats[19] > 0 ? 1 : 0;
    }
    if (type >= 2 && type <= 6) m_Stats[20 + type - 2] += value;
    if (type >= 14 && type <= 18) m_Stats[20 + type - 14] -= value;
}

// Giving up is a choice of a match that plays: a Yes that comes after the whistle (or a second
// one) changes nothing, and the quest ends as the server recorded it.
void QuestMode::Abandon() {
    if (m_bGivenUp || Clock().m_MatchPhase == PHASE_ENDED) return;
    m_bGivenUp = true;
    if (GAMECLIENT != nullptr && SYSTEMINFO != nullptr && m_QuestId > 0)
        GAMECLIENT->SendQuestQuit(uint32_t(SYSTEMINFO->GetLocalCharacterId()), uint32_t(m_QuestId), 0);
    EndMatch(END_RESULT);
}

bool QuestMode::ObjectivesMet() const {
    const CQuestObjectivesInfo* record =
        SYSTEMINFO != nullptr ? SYSTEMINFO->GetQuestObjectives(m_QuestId) : nullptr;
    if (record == nullptr) return false;
    CQuestObjectivesInfo statistics;
    for (int i = 0; i < kQuestObjectiveSlots && i < kStats; ++i) statistics.value[i] = m_Stats[i];
    uint8_t met[kQuestObjectiveSlots] = {};
    return SYSTEMINFO->CheckQuestObjectives(m_QuestId, statistics, met);
}

// The server hears how the quest ended: cleared when its objectives hold, failed when they do
// not, quit when the player gave up.
void QuestMode::ReportEnd() {
    m_bObjectivesMet = !m_bGivenUp && ObjectivesMet();
    CGameClient* client = GAMECLIENT;
    // A give-up was told the server as it was chosen.
    if (client == nullptr || SYSTEMINFO == nullptr || m_QuestId <= 0 || m_bGivenUp) return;
    const uint32_t character = uint32_t(SYSTEMINFO->GetLocalCharacterId()), quest = uint32_t(m_QuestId);
    if (m_bObjectivesMet && CMatchMode::Current() == this)
        client->SendQuestResult(character, quest, 0);
    else
        client->SendQuestFail(character, quest, 0);
}

void QuestMode::EndMatch(int32_t kind) {
    // The match ends once: a later call (the whistle after a give-up) reports nothing again.
    if (Clock().m_MatchPhase == PHASE_ENDED) return CMatchMode::EndMatch(kind);
    CMatchMode::EndMatch(kind);
    // The objectives, their give-up button and its open question go with the play they belong to.
    Panels().SetPanelShown(5, false);
    Panels().HideNotice(7);
    if (Clock().m_EndReason == END_RESULT) ReportEnd();
    if (GAMECLIENT != nullptr) GAMECLIENT->SendMatchReady();
    if (Clock().m_EndReason == END_RESULT) ShowResultEffect();
}

void QuestMode::ShowResultEffect() {
    Clock().m_EndPhaseLength = int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u) + 3;
    if (Scene().m_p2DEffectRoot != nullptr) Scene().m_p2DEffectRoot->DeleteAllChildren();
    const bool failed = m_bGivenUp || !m_bObjectivesMet;
    const bool kq = GameShell().GetEdition() == 4;
    if (failed) {
        PlaceResultEffect(kq ? "eff_mission_failed_kq" : "eff_mission_failed", -250.0f);
    } else {
        PlaceResultEffect(kq ? "eff_mission_completed01_kq" : "eff_mission_completed01", -100.0f);
        PlaceResultEffect("eff_mission_got_attribute", -200.0f);
    }
    PlayResultVoice(!failed);
}

void QuestMode::ExitCB() {
    // The stage goes with the quest it was built for.
    CMatchMode::ExitCB();
    m_QuestId = -1;
    m_RoomResult = Clock().m_EndReason == END_RESULT ? 3 : Clock().m_EndReason == END_KICKED ? 4 : 0;
    ModeLoading_ReturnToRoom(m_RoomResult);
}

namespace {

// The default look of a computer player by body kind: twelve part ids, the hair drawn from the
// C library's generator (looks never decide play).
void DefaultLook(int32_t bodyKind, int32_t look[kMatchLookParts]) {
    const int32_t o = bodyKind == 1 ? 0 : 5000;
    const int32_t hair = (bodyKind == 1 ? 50000 : 51000) + std::rand() % 6;
    const int32_t parts[kMatchLookParts] = {10000 + o, hair,  20000 + o, 30000 + o, 40000 + o, 60000,
                                            76010,     78010, 75010,     0,         79010,     0};
    for (int i = 0; i < kMatchLookParts; ++i) look[i] = parts[i];
}

// The body kind of the local character (its record's sex byte; 1 without a character).
int32_t LocalBodyKind() {
    const CAccountChar* character = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    return character != nullptr ? int32_t(character->GetSex()) : 1;
}

// The quest's look of the player, by its body kind: a record of kind 1 replaces the look.
void ApplyPlayerAvatar(const CQuestPlayerEntry& place, CMatchEntry& entry) {
    const OrvoString& key = LocalBodyKind() == 1 ? place.AvatarBoy : place.AvatarGirl;
    const CQuestAvatarInfo* avatar = SYSTEMINFO->FindPlayerAvatar(key.c_str());
    if (avatar == nullptr || avatar->Type != 1) return;
    for (int i = 0; i < kMatchLookParts && i < kQuestAvatarSlots; ++i) entry.m_Look[i] = avatar->Parts[i];
}

// The quest's abilities of a lone player live in the selected character's second set of maps
// (OwnActions.h), where the skill bar reads them while the mode's flags say the quest supplies
// them.
constexpr int kUltimateKind = kOwnUltimateKind;
constexpr int kAbilityKind = kOwnAbilityKind;
constexpr int16_t kFirstAbilityPosition = kOwnFirstAbilitySlot;

// The next free object key of the quest's kinds (keys count from 1).
uint32_t NextQuestKey(const CAccountChar& character) {
    uint32_t key = 0;
    for (int kind : {kUltimateKind, kAbilityKind})
        if (!character.m_TabInventories[kind].empty())
            key = std::max(key, character.m_TabInventories[kind].rbegin()->first);
    return key + 1;
}

// The quest's items of a lone player: the local character's items of kinds 13 and 14 give way
// to the record's (a record of kind 1), each a new object keyed from 1: the three kind-14 ids
// at positions 14 to 16, then the kind-13 id at position 13. True when the record applied.
bool ApplyPlayerItems(const CQuestPlayerEntry& place) {
    const CQuestItemInfo* record = SYSTEMINFO->FindPlayerItem(place.Item.c_str());
    CAccountChar* character = SYSTEMINFO->m_Account.GetSelectedChar();
    if (record == nullptr || record->Type != 1 || character == nullptr) return false;
    for (int kind : {kUltimateKind, kAbilityKind}) {
        character->m_TabInventories[kind].clear();
        character->m_TabSlots[kind].clear();
    }
    uint32_t key = 0;
    for (int i = 0; i < kQuestItemSlots; ++i)
        if (record->Items[i] != 0)
            OwnActions_Put(*character, ++key, record->Items[i], kAbilityKind,
                           int16_t(kFirstAbilityPosition + i));
    if (record->UltimateItem != 0)
        OwnActions_Put(*character, ++key, record->UltimateItem, kUltimateKind, int16_t(kUltimateKind));
    return true;
}

// The quest's skills of a lone player (a record of kind 1): its first three skills become the
// special actions at positions 14 to 16, each a fresh object in place of what was bound there.
// True when the record applied.
bool ApplyPlayerSkills(const CQuestPlayerEntry& place) {
    const CQuestSkillInfo* record = SYSTEMINFO->FindPlayerSkill(place.Skill.c_str());
    CAccountChar* character = SYSTEMINFO->m_Account.GetSelectedChar();
    if (record == nullptr || record->Type != 1 || character == nullptr) return false;
    for (int i = 0; i < 3; ++i)
        if (record->Skills[i] != 0)
            OwnActions_Put(*character, NextQuestKey(*character), record->Skills[i], kAbilityKind,
                           int16_t(kFirstAbilityPosition + i));
    return true;
}

// A quest's computer player takes the items of its item record into the match beside its own
// (none), and wears the emblems of its emblem record on its name tag: a record of kind 1 its
// own, one of kind 2 the local player's, any other none.
void GiveComputerItems(const CQuestAIEntry& ai, const CMatchEntry& local, CMatchEntry& entry) {
    const CQuestItemInfo* items = SYSTEMINFO->FindAIItem(ai.Item.c_str());
    for (int i = 0; i < kMatchCarriedItems && i < kQuestItemSlots && items != nullptr; ++i)
        entry.m_ExtraItems[i] = items->Type == 1   ? items->Items[i]
                                : items->Type == 2 ? local.m_CarriedItems[i]
                                                   : 0;
    const CQuestEmblemInfo* emblems = SYSTEMINFO->FindAIEmblem(ai.AIEmblem.c_str());
    for (int i = 0; i < kMatchIcons && i < kQuestEmblemSlots && emblems != nullptr; ++i)
        entry.m_IconIds[i] = emblems->Type == 1   ? emblems->Emblems[i]
                             : emblems->Type == 2 ? local.m_IconIds[i]
                                                  : 0;
}

// The first free seat (0-5) whose parity is the team's.
int32_t FreeSeat(const CMatchEntryTable& players, int32_t team) {
    for (int32_t seat = team == 1 ? 1 : 0; seat < 6; seat += 2)
        if (players.find(seat) == players.end()) return seat;
    return -1;
}

}  // namespace

bool QuestMode::SetupQuest(int32_t questId) {
    CQuestInfo* quest = SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(questId) : nullptr;
    if (quest == nullptr) return false;
    m_QuestId = questId;
    Commands().m_bItemRecordApplied = Commands().m_bSkillRecordApplied = false;
    // The quest screen spends a free quest and a double reward the character has left.
    const CAccountChar* own = SYSTEMINFO->m_Account.GetSelectedChar();
    m_bFreeQuest = own != nullptr && progress::FreeQuestsLeft(*own) > 0;
    m_bDoubleRewards = own != nullptr && progress::DoubleRewardsLeft(*own) > 0;
    CMatchSetup& setup = m_Setup;
    setup.m_ModeCodeIndex = int32_t(GetGameModeIndex(uint16_t(0x5000 | (quest->VSMode & 0xFFFF))));
    setup.m_MatchLength = quest->GameTime * Fps();
    setup.m_ExtraValue = quest->StartTime;
    setup.m_MapId = quest->Map;
    setup.m_PlayMapId = quest->Map;
    setup.m_ResultValues[0] = quest->Blue;
    setup.m_ResultValues[1] = quest->Red;
    setup.m_bWholeLength = true;
    setup.m_bRedZone = true;
    int32_t humans = 0;
    for (const auto& entry : setup.m_Players) humans += entry.second.m_bComputer ? 0 : 1;
    m_bAlone = humans < 2;
    const CMatchEntry* local = nullptr;
    for (auto& [slot, entry] : setup.m_Players) {
        if (entry.m_bComputer) continue;
        if (slot == setup.m_LocalSlot) local = &entry;
        if (!m_bAlone) continue;
        if (!quest->Players.empty()) {
            ApplyPlayerAvatar(quest->Players.front(), entry);
            if (ApplyPlayerItems(quest->Players.front())) Commands().m_bItemRecordApplied = true;
            if (ApplyPlayerSkills(quest->Players.front())) Commands().m_bSkillRecordApplied = true;
        }
        for (const CQuestPlayerEntry& place : quest->Players) {
            const CQuestAttributeInfo* record = SYSTEMINFO->FindPlayerAttribute(place.AttributeIndex.c_str());
            if (record == nullptr || record->Type != 1) continue;
            for (int i = 0; i < kMatchAttributes && i < kQuestAttributeSlots; ++i) {
                entry.m_Attributes[i] = record->Values[i];
                entry.m_AttributeFlags[i] = uint8_t(record->Levels[i]);
            }
            break;
        }
    }
    const CMatchEntry localCopy = local != nullptr ? *local : CMatchEntry();
    for (const CQuestAIEntry& ai : quest->AIs) {
        const int32_t seat = FreeSeat(setup.m_Players, ai.Team);
        if (seat < 0) continue;
        CMatchEntry entry;
        entry.m_Slot = seat;
        entry.m_Team = ai.Team == 1 ? 1 : 0;
        entry.m_EntryId = seat;
        entry.m_strName = ai.name;
        entry.m_bComputer = true;
        entry.m_AILevel = std::atoi(ai.AIStyle.c_str());
        const CQuestAvatarInfo* avatar = SYSTEMINFO->FindAIAvatar(ai.AIAvatar.c_str());
        // The figure's body speaks and dances: a copy of the local player's is of its body.
        entry.m_BodyKind = int8_t(avatar == nullptr   ? 1
                                  : avatar->Type == 2 ? localCopy.m_BodyKind
                                                      : avatar->Sex);
        if (avatar != nullptr && avatar->Type == 1) {
            for (int i = 0; i < kMatchLookParts && i < kQuestAvatarSlots; ++i)
                entry.m_Look[i] = avatar->Parts[i];
        } else if (avatar != nullptr && avatar->Type == 2) {
            for (int i = 0; i < kMatchLookParts; ++i) entry.m_Look[i] = localCopy.m_Look[i];
        } else {
            DefaultLook(avatar != nullptr ? avatar->Sex : 1, entry.m_Look);
        }
        const CQuestAttributeInfo* record = SYSTEMINFO->FindAIAttribute(ai.AttributeIndex.c_str());
        const int32_t kind = record != nullptr ? record->Type : 0;
        for (int i = 0; i < kMatchAttributes && i < kQuestAttributeSlots; ++i) {
            const float own = localCopy.m_Attributes[i];
            entry.m_Attributes[i] = kind == 1   ? record->Values[i]
                                    : kind == 2 ? own
                                    : kind == 3 ? own * record->Values[i]
                                                : entry.m_Attributes[i];
            entry.m_AttributeFlags[i] = kind == 1 || kind == 3 ? uint8_t(record->Levels[i]) : uint8_t(1);
        }
        if (kind == 0) {
            static const float kDefaults[kMatchAttributes] = {20.0f, 100.0f, 60.0f, 100.0f, 0.8f, 50.0f,
                                                              1.0f,  50.0f,  1.2f,  1.0f,   3.0f, 0.0f};
            for (int i = 0; i < kMatchAttributes; ++i) entry.m_Attributes[i] = kDefaults[i];
        }
        GiveComputerItems(ai, localCopy, entry);
        setup.m_Players[seat] = entry;
    }
    setup.m_PlayerCount = int32_t(setup.m_Players.size());
    for (int32_t& stat : m_Stats) stat = 0;
    AddStat(1, quest->Blue);
    AddStat(13, quest->Red);
    return true;
}
