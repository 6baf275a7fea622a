/*
 * Builds a mission's characters in the stage's NPC list and resolves the numbers and names by
 * which the mission mode and the characters' scripts refer to them. Creation runs from Describe
 * through Make, which puts the character in the list; the coach is then kept in its own pointer
 * and the others in m_Npcs. Calls by number go through Find, and a character's ball event or turn
 * to talk is turned into a number by NumberOf before it reaches the host. DeleteNpcs empties only
 * m_Npcs, so the coach outlasts it.
 */
#include "npc/MissionNpcSet.h"

#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "match/MissionRecords.h"

namespace {

// Exactly three spellings count; a mixed form such as "cOACH" is treated as an ordinary name.
bool IsCoachName(const OrvoWString& name) {
    return name.Cmp(u"COACH") == 0 || name.Cmp(u"Coach") == 0 || name.Cmp(u"coach") == 0;
}

}  // namespace

CMapNpcDesc CMissionNpcSet::Describe(const OrvoString& model, const OrvoString& group,
                                     const OrvoString& type) const {
    CMapNpcDesc desc;
    // The cast gives null when the list is not a CMapNpcManager; CMapNpc::Update tests for that
    // before it reads the manager's ball surface.
    desc.m_pManager = dynamic_cast<CMapNpcManager*>(&m_List);
    desc.m_pParent = m_List.GetNode();
    desc.m_strModel = model;
    desc.m_strGroup = group;
    desc.m_strType = type;
    return desc;
}

CMissionNpc* CMissionNpcSet::Make(const CMapNpcDesc& desc, int32_t id, const OrvoString& anim, bool guider,
                                  int32_t ballMode, const OrvoString& scriptName) {
    CMissionNpc* npc = new CMissionNpc(&desc, id, anim, guider, ballMode);
    npc->m_strScriptName = scriptName;
    // The character gets its cast before it enters the list, so it can already reach the set once
    // the list holds it.
    npc->SetCast(this);
    m_List.Add(npc);
    return npc;
}

void CMissionNpcSet::CreateCoach(const OrvoWString& name) {
    // A second call keeps the existing coach and ignores the new name.
    if (m_pCoach != nullptr) return;
    const CMapNpcDesc desc = Describe(OrvoString("Ntr01"), OrvoString("Man"), name.ToString());
    m_pCoach = Make(desc, kMissionCoachId, OrvoString("tr_jiaolianA_1"), true, 1, OrvoString("coach"));
}

void CMissionNpcSet::ResetCoach(const OrvoVec3& position, const char* scriptFile) {
    if (m_pCoach == nullptr) return;
    m_pCoach->ResetForKickOff();
    m_pCoach->Translate(position);
    // The node has just been moved, so the logical position is taken from it before a script
    // starts and measures from the old place.
    m_pCoach->UpdatePositionFromNode();
    m_pCoach->m_bGoalOverNotice = false;
    if (scriptFile != nullptr && scriptFile[0] != '\0') m_pCoach->RunScript(scriptFile);
}

int32_t CMissionNpcSet::CreateNpc(const MissionNpcInfo& info) {
    CMapNpcDesc desc = Describe(info.Model, info.Group, info.Name.ToString());
    desc.m_Position = info.Position;
    desc.m_Rotation = OrvoVec3(0.0f, info.Angles, 0.0f);
    desc.m_Side = info.Team;
    desc.m_Emblems[0] = info.Emblem;
    desc.m_bHittable = info.DropItem;
    CMissionNpc* npc = Make(desc, info.ID, info.DefaultAnim, info.Guider, info.GetBallType, info.ScriptFile);
    // The constructor places only the node from the description; this brings the logical position
    // into line with it.
    npc->UpdatePositionFromNode();
    if (!info.Setup.IsEmpty()) npc->SetAvatar(info.Setup);
    // Ids are not checked for duplicates: with two entries of id 7, Find(7) gives the one created
    // first, while DeleteNpcs removes both.
    m_Npcs.push_back(CEntry{info.ID, npc});
    return info.ID;
}

void CMissionNpcSet::DeleteNpcs() {
    if (m_Npcs.empty()) return;
    for (const CEntry& entry : m_Npcs) {
        entry.m_pNpc->m_bAlive = false;
        // The coach stays: it must not keep looking at, or aiming at, a character that goes.
        if (m_pCoach != nullptr && m_pCoach->m_pLookAtActor == entry.m_pNpc) {
            m_pCoach->m_pLookAtActor = nullptr;
            m_pCoach->m_LookAtMode = -1;
            m_pCoach->ResetActions();
        }
    }
    // The entries hold plain pointers, so they are dropped before the list removes the characters
    // marked dead above.
    m_Npcs.clear();
    m_List.RemoveDead();
}

int32_t CMissionNpcSet::GetNpcNumber(int32_t index) const {
    return index >= 0 && index < int32_t(m_Npcs.size()) ? m_Npcs[size_t(index)].m_Number : -1;
}

CMissionNpc* CMissionNpcSet::Find(int32_t number) const {
    // The coach takes his number first; an entry with the same id is reached only while there is
    // no coach.
    if (number == kMissionCoachId && m_pCoach != nullptr) return m_pCoach;
    for (const CEntry& entry : m_Npcs)
        if (entry.m_Number == number) return entry.m_pNpc;
    return nullptr;
}

OrvoString CMissionNpcSet::GetScriptName(int32_t number) const {
    const CMissionNpc* npc = Find(number);
    return npc != nullptr ? npc->m_strScriptName : OrvoString();
}

void CMissionNpcSet::StartScript(int32_t number, const char* file) {
    if (CMissionNpc* npc = Find(number)) npc->RunScript(file);
}

void CMissionNpcSet::StopScripts() {
    if (m_pCoach != nullptr) m_pCoach->StopScript();
    for (const CEntry& entry : m_Npcs) entry.m_pNpc->StopScript();
}

// An unknown number and a character without a runner both read as stopped, so a caller need not
// test for them first.
int32_t CMissionNpcSet::GetScriptState(int32_t number) const {
    const CMissionNpc* npc = Find(number);
    const CScriptRunner* runner = npc != nullptr ? npc->GetScriptRunner() : nullptr;
    return runner != nullptr ? runner->GetState() : int32_t(MISSIONNPC_SCRIPT_STOPPED);
}

bool CMissionNpcSet::IsGuider(int32_t number) const {
    const CMissionNpc* npc = Find(number);
    return npc != nullptr && npc->m_bGuider;
}

void CMissionNpcSet::ResumeScript(int32_t number) {
    if (CMissionNpc* npc = Find(number)) npc->ResumeScript();
}

void CMissionNpcSet::SetGoalOver(bool on) {
    if (m_pCoach != nullptr) m_pCoach->m_bGoalOverNotice = on;
    for (const CEntry& entry : m_Npcs) entry.m_pNpc->m_bGoalOverNotice = on;
}

// The entries are searched before the coach, so an NPC that shares the coach's name wins here.
int32_t CMissionNpcSet::FindByName(const OrvoWString& name) const {
    const OrvoString narrow = name.ToString();
    for (const CEntry& entry : m_Npcs)
        if (entry.m_pNpc->m_strName.Cmp(narrow.c_str()) == 0) return entry.m_Number;
    if (m_pCoach != nullptr && m_pCoach->m_strName.Cmp(narrow.c_str()) == 0) return kMissionCoachId;
    return -1;
}

// The order decides which actor a shared name means: the coach's fixed spellings, the local
// player, the set's own characters, then any actor of the world. Without a coach, his spellings
// fall through to the later steps.
CActor* CMissionNpcSet::FindActor(const OrvoWString& name) const {
    if (IsCoachName(name) && m_pCoach != nullptr) return m_pCoach;
    const CActorWorld* world = ActorWorld();
    if (name.Cmp(u"REALPLAYER") == 0) return world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (CMissionNpc* npc = Find(FindByName(name))) return npc;
    return world != nullptr ? world->FindActorByName(name.ToString().c_str()) : nullptr;
}

int32_t CMissionNpcSet::NumberOf(const CMissionNpc* npc) const {
    if (npc != nullptr && npc == m_pCoach) return kMissionCoachId;
    for (const CEntry& entry : m_Npcs)
        if (entry.m_pNpc == npc) return entry.m_Number;
    return -1;
}

// A character outside the set has number -1 and its event is dropped.
void CMissionNpcSet::ReportBallEvent(const CMissionNpc* npc) {
    const int32_t number = NumberOf(npc);
    if (m_pHost != nullptr && number >= 0) m_pHost->CheckProcessNpcEvent(number, ACTORTYPE_BALL);
}

void CMissionNpcSet::Say(const OrvoWString& text) {
    if (m_pHost != nullptr) m_pHost->Say(text);
}

void CMissionNpcSet::SetTalker(const CMissionNpc* npc) {
    const int32_t number = NumberOf(npc);
    if (m_pHost != nullptr && number >= 0) m_pHost->SetTalker(number);
}
