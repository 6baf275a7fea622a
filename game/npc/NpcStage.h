#pragma once

// The characters' side of a match stage, for the modes: the three lists ("MapNPCRoot",
// "SpectatorRoot", "CommonSpectatorController") hung under the world root; the stage build
// (the map's NPC and task entries, its spectator file and "Resource/map/<map>/xml/
// CommonSpectators.xml"); the start of play; the kick-off (the map NPCs and the map spectators
// are reset, the crowd is not); the main match task's clock (the map spectators pick random
// actions whenever the remaining frames are a multiple of 15 seconds); saving and restoring
// every member; the removal of the dead each frame. The spectator lists enter the frame hash
// through this object for as long as it lives (the map NPCs through the world's NPC list). The
// mission's characters (MissionNpcSet.h) live in the NPC list too; the set that knows them goes
// before the lists.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "match/MatchHash.h"
#include "npc/MissionNpcSet.h"
#include "npc/NpcActor.h"
#include "npc/Spectators.h"

class CStageData;

class CNpcStage : public CMatchHashSource {
public:
    explicit CNpcStage(OrvoNode* worldRoot);
    // The lists go (with their members) in reverse order of creation.
    ~CNpcStage() override;
    CNpcStage(const CNpcStage&) = delete;
    CNpcStage& operator=(const CNpcStage&) = delete;

    // The map's characters and spectators; withSpectators false for the mission mode.
    void Build(const CStageData& stage, const char* mapName, int32_t sideSize, bool withSpectators);
    void StartTasks() { m_pNpcs->StartTasks(); }
    void ResetForKickOff();
    void OnMatchClock(int32_t remainingFrames);
    void SaveAll();
    void RestoreAll();
    void RemoveDead();
    uint64_t HashState(uint64_t hash) const override;

    CMapNpcManager& Npcs() const { return *m_pNpcs; }
    CSpectatorManager& Spectators() const { return *m_pSpectators; }
    CCommonSpectatorList& Crowd() const { return *m_pCrowd; }
    CMissionNpcSet& MissionNpcs() const { return *m_pMission; }

private:
    // In this order, so that they go in reverse.
    std::unique_ptr<CMapNpcManager> m_pNpcs;
    std::unique_ptr<CSpectatorManager> m_pSpectators;
    std::unique_ptr<CCommonSpectatorList> m_pCrowd;
    std::unique_ptr<CMissionNpcSet> m_pMission;
};
