#pragma once

// The item box: a spot of the pitch that keeps producing thrown items from a weighted table.
// Its configuration file gives the period ("Freq", frames, in the first top-level element) and
// the table ("ITEM" elements with "ID" and "Ratio" under "Transport"): each item the stage
// allows is in the table Ratio times, so a uniform draw from the shared generator is a weighted
// one. The box spawns one item at a time; when the item is taken or expires, the box counts
// the period down and spawns again. In mission play it never spawns. A period that is missing,
// no number or outside kLeastPeriod to kLongestPeriod frames is reported with the file's line
// and kDefaultPeriod is taken; an ITEM whose ID is no item the players can use, or whose Ratio
// is no weight, is reported and left out.
//
//   state steps: SpawnItem -> (item out: none) -> Countdown -> SpawnItem
//
// Main thread only.

#include <cstdint>

#include "actor/Actor.h"

class CGameEffectNode;

class CItemBox : public CActor {
public:
    typedef void (CItemBox::*StateStep)();

    // The box stands at the position text read as a vector; its model does not render.
    CItemBox(OrvoNode* parent, const OrvoString& model, const OrvoString& position, const char* configuration,
             int32_t unused);
    ~CItemBox() override;

    // Ten seconds, a second and an hour at sixty frames a second.
    static constexpr int32_t kDefaultPeriod = 600;
    static constexpr int32_t kLeastPeriod = 60;
    static constexpr int32_t kLongestPeriod = 216000;

    int32_t GetType() const override { return ACTORTYPE_ITEM_BOX; }
    int Update(float time, bool originOnly, bool descend) override;
    // The found ground difference also moves the stored position.
    void SnapToGround() override;
    void OnSpawnedRemoved(CActor* actor) override;
    void ForgetMarker(const OrvoNode* node) override;
    uint64_t HashState(uint64_t hash) const override;

    virtual void Countdown();
    virtual void SpawnItem();

    StateStep m_pStep = nullptr;
    OrvoVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    CGameEffectNode* m_pEffect = nullptr;
    int32_t m_Period = 0;
    OrvoNode* m_pParent = nullptr;
    int32_t m_Countdown = 100;
    // Items this box put on the pitch, and those of them a player took (the statistics of a
    // match; no decision reads them, so they stay out of the frame hash).
    int32_t m_SpawnedCount = 0;
    int32_t m_TakenCount = 0;

private:
    // The effect on show replaced by the named one at the box (under the box's own holder node,
    // so that the replacement never touches a sibling in the middle of the scene's update).
    void ShowEffect(const char* name);
    void LoadConfiguration(const char* file);

    OrvoNode* m_pEffectHolder = nullptr;
};
