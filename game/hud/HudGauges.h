#pragma once

// The animated members of the head-up display: the match clock (a hand that turns once per
// half, stands still in the half-time break and stops after the match), the fury bar (a fan
// swept by the fury, refreshed once a second, flashing when full), the kick gauge (a fill that
// follows the kick charge, overflowing and flashing at full charge) and a side's score display
// (two digits 0 to 99 with two aura effects that follow ball possession). Each reads the HUD
// world (HudWorld.h) in its per-frame update, then runs its base update.

#include <cstdint>

#include "hud/HudNodes.h"
#include "match/MatchMode.h"

class CHudClock : public CHudNode {
public:
    CHudClock(OrvoNode* parent, const char* name, const char* texture, int32_t alignment, float depth);
    int Update(float time, bool originOnly, bool descend) override;

    float GetHandStep() const { return m_fHandStep; }
    uint32_t GetFrameCounter() const { return m_FrameCounter; }
    int32_t GetStartDelay() const { return m_StartDelay; }
    // The hand's angle about z so far (radians, clockwise negative).
    float GetHandAngle() const { return m_fHandAngle; }
    Orvo2DRect* GetHand() const { return m_pHand; }
    Orvo2DRect* GetPeriodLabel() const { return m_pPeriod; }

private:
    void TurnHand(float angle);

    Orvo2DRect* m_pDial;
    Orvo2DRect* m_pHand;
    Orvo2DRect* m_pPeriod;
    float m_fHandStep = 0.0f;
    float m_fHandAngle = 0.0f;
    uint32_t m_FrameCounter = 0;
    int32_t m_StartDelay = 0;
};

class CHudFuryBar : public CHudNode {
public:
    struct CFanPoint {
        float x, y, u, v;
    };
    static constexpr int kVertices = 5;

    CHudFuryBar(const char* name, const char* texture, int32_t alignment, float depth);
    ~CHudFuryBar() override;
    int Update(float time, bool originOnly, bool descend) override;
    // The fan from the local player's fury, and the flash attached when the fury is full.
    void RefreshFill();

    const OrvoVec3* GetPositions() const { return m_Positions; }
    const OrvoVec2* GetTexCoords() const { return m_TexCoords; }
    int32_t GetFlashCell() const { return m_FlashCell; }
    bool IsFlashAttached() const { return m_pFlash->GetParent() == this; }
    // The sweep angles A2, A3, A4 relative to P1.
    float GetSweep(int k) const { return m_Sweep[k]; }

private:
    Orvo2DRect* m_pFrame;
    Orvo2DRect* m_pFlash;
    Orvo2DEntity* m_pFill;
    int32_t m_FlashCell = 0;
    float m_A1 = 0.0f;
    float m_Sweep[5] = {};
    OrvoVec3 m_Positions[kVertices];
    OrvoVec2 m_TexCoords[kVertices];
};

class CHudGauge : public CHudNode {
public:
    static constexpr int32_t kFillPixels = 151;
    static constexpr int32_t kOverflowLimit = 33;

    CHudGauge(OrvoNode* parent, const char* texture, int32_t side, int32_t alignment);
    int Update(float time, bool originOnly, bool descend) override;
    void Refresh();

    int32_t GetOverflow() const { return m_Overflow; }
    bool IsFull() const { return m_bFull; }
    // The fill's width in pixels after the last refresh.
    float GetFillWidth() const { return m_fFillWidth; }
    Orvo2DRect* GetFill() const { return m_pFill; }
    Orvo2DRect* GetFlash() const { return m_pFlash; }
    // The flash cell shared by every gauge of the current game (starts at 1).
    static int32_t FlashIndex();

private:
    Orvo2DRect* m_pBackground;
    Orvo2DRect* m_pFill;
    Orvo2DRect* m_pFrame;
    Orvo2DRect* m_pFlash;
    int32_t m_Overflow = 0;
    int32_t m_FullFrames = 0;
    bool m_bFull = false;
    float m_fFillWidth = 0.0f;
};

// A side's score display. It is the side's team marker: the mode's frame step tells it who has
// the ball, and it shows the side's score, which the mode raises on a goal.
class CHudQiEffect : public CHudNode, public CMatchTeamMarker {
public:
    CHudQiEffect(OrvoNode* parent, const char* texture, int32_t team, int32_t alignment, float depth);
    using CHudNode::Update;

    void SetNumber(uint32_t number);
    void Increment();
    void SetPossession(bool held);
    uint32_t GetNumber() const { return m_Number; }
    // The team marker's frame step: the score follows the mode's, the aura the possession.
    void Update(bool hasBall) override;
    // The score the display follows (null: none).
    void FollowScore(const int32_t* score) { m_pScore = score; }

    Orvo2DRect* GetUnits() const { return m_pUnits; }
    Orvo2DRect* GetTens() const { return m_pTens; }
    CGameEffectNode* GetAura() const { return m_pAura; }
    CGameEffectNode* GetPossessionEffect() const { return m_pPossession; }
    static CHudCell DigitCell(uint32_t digit);

private:
    uint32_t m_Number = 0;
    int32_t m_Team;
    Orvo2DRect* m_pBackground;
    Orvo2DRect* m_pUnits;
    Orvo2DRect* m_pTens;
    CGameEffectNode* m_pAura = nullptr;
    CGameEffectNode* m_pPossession = nullptr;
    const int32_t* m_pScore = nullptr;
};
