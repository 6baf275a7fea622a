/*
 * Ties the map NPCs, the two spectator lists and the mission set into one object with the lifetime
 * of a stage. Build loads the spectators first, then creates the NPCs and their tasks. Saving,
 * restoring and removing the dead go to the three lists in turn, while the kick-off leaves out the
 * crowd and the clock reaches the map spectators alone.
 */
#include "npc/NpcStage.h"

#include <string>

#include "match/StageData.h"

CNpcStage::CNpcStage(OrvoNode* worldRoot)
    : m_pNpcs(std::make_unique<CMapNpcManager>()),
      m_pSpectators(std::make_unique<CSpectatorManager>()),
      m_pCrowd(std::make_unique<CCommonSpectatorList>()),
      m_pMission(std::make_unique<CMissionNpcSet>(*m_pNpcs)) {
    if (worldRoot != nullptr) {
        worldRoot->AddChild(m_pNpcs->GetNode());
        worldRoot->AddChild(m_pSpectators->GetNode());
        worldRoot->AddChild(m_pCrowd->GetNode());
    }
    // Registered last: HashState reads both spectator lists, so they have to exist before the hash
    // can ask for them.
    MatchHash_Register(this);
}

CNpcStage::~CNpcStage() {
    MatchHash_Unregister(this);
}

void CNpcStage::Build(const CStageData& stage, const char* mapName, int32_t sideSize, bool withSpectators) {
    // A map without a spectator file or a folder name has no spectators of that kind.
    if (withSpectators) {
        m_pSpectators->SetSideSize(sideSize);
        if (!stage.m_SpectatorSettingFile.IsEmpty())
            m_pSpectators->Load(stage.m_SpectatorSettingFile.c_str());
        if (mapName != nullptr && mapName[0] != '\0')
            m_pCrowd->Load(("Resource/map/" + std::string(mapName) + "/xml/CommonSpectators.xml").c_str());
    }
    m_pNpcs->CreateNpcs(stage.m_MapNpcs.Ptr(), stage.m_MapNpcs.Num());
    m_pNpcs->CreateTasks(stage.m_MapTaskNames.Ptr(), stage.m_MapTaskNames.Num());
}

void CNpcStage::ResetForKickOff() {
    m_pSpectators->ResetAll();
    m_pNpcs->ResetAll();
}

void CNpcStage::OnMatchClock(int32_t remainingFrames) {
    const int32_t period = 15 * int32_t(Npc_Fps());
    // At 30 frames a second the period would be 450, so 900, 450 and also 0 remaining frames make
    // the spectators pick.
    if (remainingFrames % period == 0) m_pSpectators->PickRandomActions();
}

void CNpcStage::SaveAll() {
    m_pNpcs->SaveAll();
    m_pSpectators->SaveAll();
    m_pCrowd->SaveAll();
}

void CNpcStage::RestoreAll() {
    m_pNpcs->RestoreAll();
    m_pSpectators->RestoreAll();
    m_pCrowd->RestoreAll();
}

void CNpcStage::RemoveDead() {
    m_pNpcs->RemoveDead();
    m_pSpectators->RemoveDead();
    m_pCrowd->RemoveDead();
}

uint64_t CNpcStage::HashState(uint64_t hash) const {
    hash = m_pSpectators->HashState(hash);
    return m_pCrowd->HashState(hash);
}
