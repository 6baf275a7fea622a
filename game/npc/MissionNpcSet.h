#pragma once

// The mission's characters as the mission mode sees them: the coach (number 1000) and the NPCs
// of the current process (numbered by their entries' ids), all mission NPCs of the stage's NPC
// list. The set answers the mode's calls and is the characters' cast: it finds the actors their
// scripts name and passes their ball events, say-box texts and waits to the mode.
//
// The set belongs to the stage (NpcStage.h) and lives no longer than its NPC list; the list
// owns the characters, the set only knows them. Lookups walk the set in creation order.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "match/MissionNpcs.h"
#include "npc/MissionNpc.h"

class CActorList;

class CMissionNpcSet : public CMissionNpcs, public CMissionNpcCast {
public:
    explicit CMissionNpcSet(CActorList& list) : m_List(list) {}
    CMissionNpcSet(const CMissionNpcSet&) = delete;
    CMissionNpcSet& operator=(const CMissionNpcSet&) = delete;

    // The mode the characters speak to (null: nobody hears them).
    void SetHost(CMissionNpcHost* host) { m_pHost = host; }

    // ---- The mode's calls ----
    void CreateCoach(const OrvoWString& name) override;
    void ResetCoach(const OrvoVec3& position, const char* scriptFile) override;
    int32_t CreateNpc(const MissionNpcInfo& info) override;
    void DeleteNpcs() override;
    int32_t GetNpcCount() const override { return int32_t(m_Npcs.size()); }
    int32_t GetNpcNumber(int32_t index) const override;
    OrvoString GetScriptName(int32_t number) const override;
    void StartScript(int32_t number, const char* file) override;
    void StopScripts() override;
    int32_t GetScriptState(int32_t number) const override;
    bool IsGuider(int32_t number) const override;
    void ResumeScript(int32_t number) override;
    void SetGoalOver(bool on) override;
    int32_t FindByName(const OrvoWString& name) const override;
    CActor* FindActorNamed(const OrvoWString& name) const override { return FindActor(name); }

    // ---- The characters' calls ----
    CActor* FindActor(const OrvoWString& name) const override;
    int32_t NumberOf(const CMissionNpc* npc) const override;
    void ReportBallEvent(const CMissionNpc* npc) override;
    void Say(const OrvoWString& text) override;
    void SetTalker(const CMissionNpc* npc) override;

    CMissionNpc* GetCoach() const { return m_pCoach; }
    // The character of a number; null when none.
    CMissionNpc* Find(int32_t number) const;

private:
    struct CEntry {
        int32_t m_Number;
        CMissionNpc* m_pNpc;
    };
    CMissionNpc* Make(const CMapNpcDesc& desc, int32_t id, const OrvoString& anim, bool guider,
                      int32_t ballMode, const OrvoString& scriptName);
    CMapNpcDesc Describe(const OrvoString& model, const OrvoString& group, const OrvoString& type) const;

    CActorList& m_List;
    CMissionNpcHost* m_pHost = nullptr;
    CMissionNpc* m_pCoach = nullptr;
    std::vector<CEntry> m_Npcs;
};
