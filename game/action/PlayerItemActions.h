#pragma once

// The actions the players' items start: on a target player "Ink" (darkened, its fury drained),
// "Ice" (frozen in a block that stops players and the ball), "Magnet" (pulls the players near)
// and "Invisible" (see-through for its side, hidden from the other); on the user "GKIncitant"
// (its side's keeper marked while the item's effect lasts), "CallMapNPC" (a map character
// called) and "ALLDance" (the whole pitch dances).
//
// The item use writes the item id into the action's parameter; the timed ones last the frames
// of the item's first effect entry (unknown id: -1, so they end on their first step). The
// effect and model nodes an action shows are its own and go with it.
//
// Main thread only.

#include <cstdint>

#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoColor.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Action.h"
#include "actor/Actor.h"
#include "actor/Ball.h"
#include "match/TrackedNode.h"

class CGameEffectNode;
class CPlayer;
class OrvoModelNode;

// What the timed item actions share: the item's id and frames (a timed-effect record) and the
// count of steps since the entry.
class CItem_Player_Timed : public CPlayerAction {
public:
    explicit CItem_Player_Timed(CActionOwner* owner) : CPlayerAction(owner) {}
    int32_t GetItemId() const { return m_Effect.m_Id; }
    int32_t GetDuration() const { return m_Effect.m_Frames; }
    int32_t GetCounter() const { return m_Counter; }

protected:
    // The id from the parameter and the frames of its first effect entry, when the table has it.
    void ReadItem();
    // One more step; true once the steps exceed the item's frames.
    bool CountOut() { return ++m_Counter > m_Effect.m_Frames; }

    CTimedEffect m_Effect;
    int32_t m_Counter = 0;
};

// The player darkened; it loses 0.3 fury a step for 5 s, and the players within 3 see a falling
// arrow (fury gain key 0).
class CItem_Player_Ink : public CItem_Player_Timed {
public:
    explicit CItem_Player_Ink(CActionOwner* owner);
    ~CItem_Player_Ink() override;
    const char* GetName() const override { return "Ink"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    CGameEffectNode* m_pEffect = nullptr;
};

// Frozen in a block of ice that pushes the other players out and stops the ball; it lasts the
// frames of the configuration for the match's player count, and a rushing player breaks it.
class CItem_Player_Ice : public CPlayerAction, public CBallObstacle {
public:
    explicit CItem_Player_Ice(CActionOwner* owner) : CPlayerAction(owner) {}
    ~CItem_Player_Ice() override;
    const char* GetName() const override { return "Ice"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    bool StopsBallPath(const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point, OrvoVec3& normal) override;
    void ForgetBall(CBall* ball) override {
        if (ball == m_pBall) m_pBall = nullptr;
    }
    int32_t GetFramesLeft() const { return m_FramesLeft; }
    // Frames of ice for a match of that many players (the configuration values 900-902).
    static int32_t FramesFor(int32_t players);

private:
    // The other players pushed out; true when one of them rushed into the block.
    bool PushPlayers();

    OrvoModelNode* m_pIce = nullptr;
    OrvoSharedPtr<OrvoPhyBaseGeom> m_Box;
    CBall* m_pBall = nullptr;
    int32_t m_FramesLeft = 0;
    int32_t m_ItemId = 0;
    int32_t m_Duration = -1;
    OrvoVec3 m_vContact{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_vNormal{0.0f, 0.0f, 0.0f};
};

// After 15 frames the players between 1.2 and 10 away who may be moved come 0.1 nearer a frame.
class CItem_Player_Magnet : public CItem_Player_Timed {
public:
    explicit CItem_Player_Magnet(CActionOwner* owner) : CItem_Player_Timed(owner) {}
    ~CItem_Player_Magnet() override;
    const char* GetName() const override { return "Magnet"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;

private:
    CGameEffectNode* m_pEffect = nullptr;
};

// Half see-through for the local player's side; for the other side drawn only for a flash every
// 3 s. Its end is in the destructor, so a slot reset ends it too.
class CItem_Player_Invisible : public CItem_Player_Timed {
public:
    explicit CItem_Player_Invisible(CActionOwner* owner);
    ~CItem_Player_Invisible() override;
    const char* GetName() const override { return "Invisible"; }
    void Step(float dt) override;

private:
    OrvoColor m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Fps = 60;
    bool m_bOwnSide = false;
};

// The effect over the keeper of the user's side while the item's effect on the keeper lasts;
// the keeper's timed effect of the item ends with the action.
class CItem_Player_GKIncitant : public CItem_Player_Timed {
public:
    explicit CItem_Player_GKIncitant(CActionOwner* owner) : CItem_Player_Timed(owner) {}
    ~CItem_Player_GKIncitant() override;
    const char* GetName() const override { return "GKIncitant"; }
    void EntryAction() override;
    void Step(float dt) override;

private:
    // The keeper of the side, looked up in the world each time (it may go before the action).
    CActor* Keeper() const;

    // The effect hangs in the world's effect root, which a kick-off empties: it clears this
    // pointer when it goes first.
    CTrackedEffect* m_pEffect = nullptr;
    int32_t m_KeeperSide = -1;
};

// Calls the map character of the item (7000 "BigMama" on the other side's keeper, 7001
// "ChiefMonk"), then ends.
class CItem_Player_CallMapNPC : public CPlayerAction {
public:
    explicit CItem_Player_CallMapNPC(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "CallMapNPC"; }
    void EntryAction() override;
    void Step(float dt) override;
};

// 300 ticks: the scene darkens, for 120 ticks the other players who may be stopped lose the
// ball and stand, then they dance; the user poses. Half time or a goal ends it at once.
class CItem_Player_ALLDance : public CPlayerAction {
public:
    explicit CItem_Player_ALLDance(CActionOwner* owner) : CPlayerAction(owner) {}
    const char* GetName() const override { return "ALLDance"; }
    void EntryAction() override;
    void Step(float dt) override;
    void QuitAction() override;
    uint32_t GetTicks() const { return m_Ticks; }

private:
    void KnockOff(CPlayer& other);
    void StepFade();

    uint32_t m_Ticks = 0;
    int32_t m_FadeState = 0;
    float m_fFade = 1.0f;
    bool m_bDancing = false;
    int32_t m_ItemId = 0;
};
