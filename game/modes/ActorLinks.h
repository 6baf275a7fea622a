#pragma once

// The real actors behind the interfaces through which the match stage sees them (MatchActors.h):
// a field player, the ball and a goalkeeper, each answered by a link that forwards to it. The
// links own nothing; the stage's actors (StageActors.h) own both the actors and their links.

#include "match/MatchActors.h"

class CActor;
class CBall;
class CGoalKeeper;
class CPlayer;

// What a link answers of any actor.
template <class Interface>
class CActorLink : public Interface {
public:
    explicit CActorLink(CActor* actor) : m_pActor(actor) {}
    OrvoNode* GetNode() override;
    const OrvoVec3& GetPosition() const override;
    float GetHeading() const override;
    int32_t GetTeam() const override;
    int32_t GetBallState() const override;
    int32_t GetActorType() const override;
    OrvoString GetActionName() const override;
    OrvoAABB GetWorldBox() const override;
    int32_t GetHeldItemCount() const override;
    int32_t GetMaxHeldItems() const override;
    void TakeItem(int32_t itemId, int32_t count) override;
    CActor* GetActor() const { return m_pActor; }

protected:
    CActor* m_pActor;
};

class CPlayerLink : public CActorLink<CMatchPlayer> {
public:
    explicit CPlayerLink(CPlayer* player);
    void AddControl(const CNetCommand& command) override;
    void AddAbilityControl(const uint8_t record[8]) override;
    void AddItemControl(const uint8_t record[8]) override;
    void UseSpecialAbility(int32_t id) override;
    void UseUltimate(const OrvoVec3& target, int32_t value) override;
    bool CanUseItem() const override;
    bool GetFirstItem(int32_t& itemId, uint8_t& value) const override;
    uint8_t UseItem(int32_t itemId) override;
    float GetCharge() const override;
    void TakeActionRecord(const CPlayerActionRecord& record) override;
    int32_t GetPitchSide() const override;
    CPlayer* GetPlayer() const { return m_pPlayer; }

private:
    CPlayer* m_pPlayer;
};

class CBallLink : public CActorLink<CMatchBall> {
public:
    // The holder and reference answers are found among the stage's links.
    typedef CMatchActor* (*Finder)(void* context, CActor* actor);
    CBallLink(CBall* ball, Finder finder, void* context);
    CMatchActor* GetHolder() const override;
    CMatchActor* GetReferenceActor() const override;
    void SetKick(float power, float angle, float height, float spin) override;
    void Stop() override;
    void SetPreviousPosition(const OrvoVec3& position) override;

private:
    CBall* m_pBall;
    Finder m_Finder;
    void* m_pContext;
};

class CKeeperLink : public CActorLink<CMatchKeeper> {
public:
    explicit CKeeperLink(CGoalKeeper* keeper);
    OrvoWString GetKeeperName() const override;
};
