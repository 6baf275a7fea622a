#pragma once

// The people and the dog around the pitch, and their two lists:
//   CCommonSpectator (type 8, idle "DefaultAction"): the crowd of "CommonSpectators.xml"; each
//     lives in its move area and, once its default action time has passed, starts random
//     entries of its action list. It never reacts to the ball and never drops items.
//   CMapSpectator (type 5, idle "RotateWaist"): the map's own spectators, each on a free stage
//     spectator place; it turns its waist to the ball, catches or bounces it, may run to another
//     place every 15 seconds of play (dropping items on the way in game mode 2). The one of group
//     "Dog" is what the dog item sends after a player.
//   CCommonSpectatorList ("CommonSpectatorController") and CSpectatorManager ("SpectatorRoot",
//     with the set of occupied stage places that the walking NPCs share).
// Draws that repeat until a free or distant place comes up give up after kSpectatorDrawLimit
// draws and keep the place they have, the same on every peer.
//
//   activity: 0 idle, 1 moving, 2 playing with the ball, 6 turning, 8 biting, 9 waiting,
//             11 cheering, 12 booing, 13 bored
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "actor/ActorList.h"
#include "match/MapLocation.h"
#include "npc/NpcActor.h"
#include "npc/NpcConfig.h"

inline constexpr int32_t kSpectatorDrawLimit = 64;

class CSpectatorList;

struct SpectatorActionEntry {
    enum EKind : int32_t { NOACTION = 0, MOVING = 1, EYECATCH = 2, CHEERING = 3, BOO = 4, BORING = 5 };
    int32_t m_Kind = NOACTION;
    int32_t m_Group = 0;
    std::vector<OrvoString> m_Animations;
};

struct CSpectatorArea {
    OrvoVec3 m_Min{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Max{0.0f, 0.0f, 0.0f};
    int32_t m_Type = 0;
};

class CSpectator : public CNpcActor {
public:
    CSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group, CSpectatorList* list,
               const CSpectatorArea& area, float defaultAngle, int32_t side,
               const OrvoString& defaultAnimation, float defaultActionTime, bool hittable, int32_t scatter);

    int Update(float time, bool originOnly, bool descend) override;
    void SnapToGround() override;
    void ResetForKickOff() override {}
    const OrvoString& GetActorName() const override { return m_strName; }

    virtual void PickRandomAction();
    virtual void OnBallHit();
    virtual void CatchBall();
    virtual void StartThrow(int32_t kind);
    virtual void StartNoAction() {}
    virtual void StartMoving(const OrvoString& clip);
    virtual void StartEyeCatch(const OrvoString& /*clip*/) {}
    virtual void StartCheering(const OrvoString& clip);
    virtual void StartBoo(const OrvoString& clip);
    virtual void StartBoring(const OrvoString& clip);
    virtual void ChooseMoveTarget() {}
    virtual void UpdateGround(bool ground);

    void ReleaseBall(const OrvoVec3& target);
    bool ChaseTarget(CActor* player, int32_t itemId);
    bool AddActionEntry(const SpectatorActionEntry& entry);
    static int32_t ActionKindFromName(const OrvoString& name);
    bool IsDog() const { return m_strGroup.Cmp("Dog") == 0; }
    // The group's sound of a kind ("Catch", "Throw", "Hit"); nothing for the dog or another group.
    void PlayGroupSound(const char* kind) const;
    // Applies an item drop entry of the map spectator file for the match's game mode and side size.
    void LoadItemDrop(const std::vector<CSpectatorDropSpec>& drops, int32_t sideSize);

    void SaveState() override;
    void RestoreState() override;
    uint64_t HashState(uint64_t hash) const override;

    CSpectatorList* m_pList;
    std::vector<SpectatorActionEntry> m_Actions;
    bool m_bGround = true;
    CMapLocation m_Home;
    CActor* m_pChaseTarget = nullptr;
    bool m_bDropPending = false;
    int32_t m_AutoDropType = -1;
    OrvoNode* m_pWaist = nullptr;
    float m_fWaistAngle = 0.0f;
    float m_fDefaultActionTime;
    float m_fDefaultAngle;
    CSpectatorArea m_Area;
    OrvoString m_strDefaultAnimation;
    int32_t m_Activity = 0;
    bool m_bBusy = false;
    bool m_bHoldingBall = false;
    int32_t m_GroundCounter = 0;

protected:
    // Starts a chosen action on slot 0 with the parameter (only the fields when none runs).
    void StartOnMain(const char* action, const OrvoString& parameter, int32_t activity);

private:
    CMapLocation m_SavedHome;
    CActor* m_pSavedChaseTarget = nullptr;
    bool m_bSavedDropPending = false;
    float m_fSavedWaistAngle = 0.0f;
};

class CCommonSpectator : public CSpectator {
public:
    CCommonSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group,
                     CSpectatorList* list, const CSpectatorArea& area, float defaultAngle, int32_t side,
                     const OrvoString& defaultAnimation, float defaultActionTime);
    int32_t GetType() const override { return ACTORTYPE_COMMON_SPECTATOR; }
    void AttachOverlays() override;
    void ChooseMoveTarget() override;
    OrvoVec3 DrawAreaPoint() const;
};

class CMapSpectator : public CSpectator {
public:
    CMapSpectator(const OrvoString& model, const OrvoString& name, const OrvoString& group,
                  CSpectatorList* list);
    int32_t GetType() const override { return ACTORTYPE_SPECTATOR; }
    void ResetForKickOff() override;
    void AttachOverlays() override;
    void PickRandomAction() override;
    void ChooseMoveTarget() override;
    void SaveState() override;
    void RestoreState() override;

    int32_t m_LocationIndex = -1;

private:
    int32_t m_SavedLocationIndex = -1;
};

class CSpectatorList : public CActorList {
public:
    explicit CSpectatorList(const OrvoString& name) : CActorList(name) {}
    virtual void PickRandomActions();
    // False (the list stays as it is) for a file that is refused.
    virtual bool Load(const char* /*path*/) { return true; }
};

class CCommonSpectatorList : public CSpectatorList {
public:
    CCommonSpectatorList() : CSpectatorList(OrvoString("CommonSpectatorController")) {}
    bool Load(const char* path) override;
};

class CSpectatorManager : public CSpectatorList {
public:
    CSpectatorManager();
    ~CSpectatorManager() override;
    // The side size (players on the smaller side, 1 to 3, else 0) picks a drop entry's "VS".
    bool Load(const char* path) override;
    void SetSideSize(int32_t size) { m_SideSize = size; }

    bool IsOccupied(int32_t index) const;
    void Occupy(int32_t index) { m_Occupied.push_back(index); }
    void Release(int32_t index);
    const std::vector<int32_t>& GetOccupied() const { return m_Occupied; }

    // The manager of the match being built or played (the last one made); null when none.
    static CSpectatorManager* Current();

private:
    std::vector<int32_t> m_Occupied;
    int32_t m_SideSize = 0;
};

// The stage's spectator places: count and the place of an index.
int32_t Spectator_LocationCount();
const CMapLocation* Spectator_Location(int32_t index);
