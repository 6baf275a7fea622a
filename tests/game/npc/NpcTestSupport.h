#pragma once

// What the NPCs' tests stand on: the ball's fixture (engine, pitch, ball, stage data, world)
// with the NPC figure's clips loaded, the demo pitch's four spectator places on the stage, and
// the three lists of a match: "MapNPCRoot", "SpectatorRoot" and "CommonSpectatorController".
// A frame steps the scene, the tasks nobody else steps and the lists' removal of the dead; the
// frame hash covers the world's actors and both spectator lists.

#include <cstdio>
#include <memory>
#include <vector>

#include "demo/DemoNpcs.h"
#include "game/actor/BallTestSupport.h"
#include "match/StageData.h"
#include "npc/NpcActor.h"
#include "npc/Spectators.h"

namespace npctest {

class NpcEngineTest : public balltest::BallEngineTest {
protected:
    void SetUp() override {
        BallEngineTest::SetUp();
        if (HasFatalFailure()) return;
        m_NpcClips = OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
            OrvoString(demo::kNpcClipsName), OrvoString("Animation"), 0xFFFFFFFFu));
        ASSERT_FALSE(m_NpcClips.IsNull());
        ResetPlaces();
        m_BallWorld.m_pItems = &Items();
        MakeLists();
    }

    void TearDown() override {
        delete m_pBall;
        m_pBall = nullptr;
        m_BallWorld.m_pBall = nullptr;
        delete m_pItems;
        m_pItems = nullptr;
        m_BallWorld.m_pItems = nullptr;
        DropLists();
        m_NpcClips.SetNull();
        BallEngineTest::TearDown();
    }

    // The demo pitch's four spectator places (a sleeping monk adds his own).
    void ResetPlaces() {
        m_pStage->m_SpectatorLocations.Clear();
        for (int i = 0; i < 4; ++i) {
            CMapLocation place;
            place.m_Position = OrvoVec3(-15.0f + 10.0f * float(i), 0.0f, 13.5f);
            place.SetFloat(0, 3.14159265f);
            m_pStage->m_SpectatorLocations.Append(place);
        }
    }

    void MakeLists() {
        m_pNpcs = new CMapNpcManager();
        m_pSpectators = new CSpectatorManager();
        m_pCrowd = new CCommonSpectatorList();
        for (CActorList* list : {static_cast<CActorList*>(m_pNpcs), static_cast<CActorList*>(m_pSpectators),
                                 static_cast<CActorList*>(m_pCrowd)})
            m_pRoot->AddChild(list->GetNode());
        m_BallWorld.m_pNpcs = m_pNpcs;
    }

    void DropLists() {
        m_BallWorld.m_pNpcs = nullptr;
        delete m_pNpcs;
        delete m_pSpectators;
        delete m_pCrowd;
        m_pNpcs = nullptr;
        m_pSpectators = nullptr;
        m_pCrowd = nullptr;
    }

    static std::vector<CMapNpcInfo> Entries(const demo::NpcEntry* entries, size_t count) {
        std::vector<CMapNpcInfo> infos;
        for (size_t i = 0; i < count; ++i) {
            CMapNpcInfo info;
            info.m_Name = OrvoString(entries[i].type);
            info.m_Model = OrvoString(demo::kNpcModelName);
            info.m_Group = OrvoString(entries[i].group);
            info.m_Shadow = OrvoString("play_shadow");
            info.m_Position[0] = entries[i].x;
            info.m_Position[2] = entries[i].z;
            info.m_External = OrvoString(entries[i].file);
            infos.push_back(info);
        }
        return infos;
    }

    static std::string MapFile(const char* pattern, const char* map) {
        char path[256];
        std::snprintf(path, sizeof path, pattern, map);
        return path;
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            BallStep(1);
            m_pNpcs->StepTasks(kFrame);
            m_pNpcs->RemoveDead();
            Items().RemoveDead();
        }
    }

    uint64_t Hash() const {
        uint64_t hash = BallFrameHash();
        hash = m_pSpectators->HashState(hash);
        return m_pCrowd->HashState(hash);
    }

    CMapNpc* Npc(const char* name) const { return dynamic_cast<CMapNpc*>(m_pNpcs->Find(name)); }

    OrvoAnimationSourcePtr m_NpcClips;
    CMapNpcManager* m_pNpcs = nullptr;
    CSpectatorManager* m_pSpectators = nullptr;
    CCommonSpectatorList* m_pCrowd = nullptr;
};

}  // namespace npctest
