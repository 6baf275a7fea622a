#pragma once

// Passers-by: map NPCs that walk a configured line of points back and forth, all passers of a
// match in step. Each walks one leg, waits until every passer has arrived, stands 150 frames
// and sets off again; on the way they now and then drop an item box and stand in the ball's way.
// With points p0..pn-1 the legs are p0->pn-1, p1->pn-2, ..., pn-1->p0, then again.
//
//   "PassersStand" (150 frames) -> "PassersWalk" (one leg) -> "PassersWait" (all arrived)
//
// The two masks (every passer's bit, and the bits of those not walking) belong to the match's
// NPC manager, so one match's passers never wait for another's.
//
// Main thread only.

#include <memory>

#include "npc/MapCharacter.h"

class CGameEffectNode;

class CPassers : public CMapCharacter {
public:
    CPassers(const CMapNpcDesc& desc, const CMapCharacterRow& row);
    ~CPassers() override;
    int Update(float time, bool originOnly, bool descend) override;
    uint64_t HashState(uint64_t hash) const override;

    void StartNextWalk();
    bool HasArrived() const;
    bool AllWaiting() const;
    void SetWaiting(bool waiting);
    void RemoveRunEffect();

    uint32_t m_Bit = 1;
    // A child of this passer while it runs; it goes first when the passer goes.
    std::unique_ptr<CGameEffectNode> m_pRunEffect;
    int32_t m_DropPeriod = 0;
    int32_t m_ChanceDivisor = 0;
    std::vector<OrvoVec3> m_Path;
    int32_t m_Target = 0;
    int32_t m_Current = 0;
};
