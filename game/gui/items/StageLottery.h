#pragma once

// The prize draw (stage 8): the player pays for one draw and the server picks the prize, which
// arrives as a bought item object with up to two bonuses. While the request travels a ball
// rolls in the shop scene and three arrows blink; once both the answer has come and 150 frames
// have passed, the ball slows down and the prize shows with its name, its rarity word (by the
// sum of its bonuses' pluses), its bonus icons and levels and a preview; the player takes it
// and the screen is ready for the next draw.
//
// The draw's price is the first price of the first item from 60010 upward (in steps of 10)
// priced for the character's VIP class; its last amount/value pair gives the amount shown and
// the value sent. A draw whose value is 0 is never sent. The prize's bag position is the first
// free one from 100 in bag tab 5 of the selected character.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/items/StageItemGrid.h"

class CGUICharacter;
class CItemObject;
class CItemPreview;
class OrvoModelNode;
struct CItemScreenEvent;

class CStageLottery : public CStageItemGrid {
public:
    static constexpr int32_t kShopKind = 4;
    static constexpr int32_t kFirstPriceItem = 60010;
    static constexpr int32_t kPriceItemStep = 10;
    static constexpr int32_t kPrizeBagTab = 5;
    static constexpr int32_t kRollFrames = 150;
    static constexpr int kMaxBonuses = 2;

    enum EDrawState : int32_t {
        DRAW_IDLE = 0,
        DRAW_SHOWN = 1,
        DRAW_ROLLING = 2,
        DRAW_ARRIVED = 3,
        DRAW_STOPPED = 4,
        DRAW_TAKING = 5,
        DRAW_FAILED = 6,
    };
    enum EBallPhase : int32_t {
        BALL_START = 0,
        BALL_MIDDLE = 1,
        BALL_END = 2,
        BALL_FINISH = 3,
        BALL_IDLE = 4
    };

    CStageLottery();
    ~CStageLottery() override;

    // ---- Stage operations ----
    int OnMouseDragMove(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_lottery"; }
    const char* GetLayoutFile() override;
    const char* GetSceneFile() override { return kShopSceneFile; }
    const char* GetBackButtonName() override { return "lottery_Back"; }

    // ---- Entry points ----
    // The draw's answer: the money kind paid and its new amount, the prize object and its bonus
    // ids (as many as the object names, at most two are taken).
    void OnLotteryResult(int32_t moneyKind, int64_t newAmount, const CItemObject* prize,
                         const std::vector<uint16_t>& bonusIds);
    void OnLotteryError(int32_t itemId, int32_t errorId);
    void OnItemEvent(const CItemScreenEvent& event);

    // ---- Screen operations ----
    void Open();
    void SetupPanels();
    void BuildScene();
    // Finds the draw's price; false when no item is priced for the character.
    bool FindDrawPrice(int32_t& paymentKind, std::string& amount, uint16_t& value) const;
    void ShowPageLabels();
    void ShowPrizeInfo();
    void RevealPrize();
    void ClearPrize();
    void StartBall();
    void EndBallLoop();
    void StepBall();
    void BlinkArrows();
    bool IsTwoZeroFiveTwo() const;

    // ---- State ----
    int32_t m_nPage = 0;
    int32_t m_nDrawState = DRAW_IDLE;
    int32_t m_nPrizeItem = 0;
    int32_t m_nBonusCount = 0;
    int32_t m_BonusIndex[kMaxBonuses] = {};
    int32_t m_BonusPlus[kMaxBonuses] = {};
    int32_t m_nArrow = -1;
    int32_t m_nFrames = 0;
    int32_t m_nBallPhase = BALL_IDLE;
    bool m_bOverCharacter = false;
    bool m_bInFlight = false;
    bool m_bFinished = false;
    uint16_t m_nDrawValue = 0;
    std::unique_ptr<OrvoModelNode> m_pBall;

private:
    bool OnTakePR(const ORVOGUI::CEventArgs& args);
    bool OnRotatePR(const ORVOGUI::CEventArgs& args);
    bool OnPageChange(const ORVOGUI::CEventArgs& args);
    bool OnBackButtonMouseUp(const ORVOGUI::CEventArgs& args);
    bool OnMouseOverCharacter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeaveCharacter(const ORVOGUI::CEventArgs& args);

    // Plays a clip of the ball once or looping, after removing the others.
    void PlayBall(const char* clip, bool loop);
    // Whether the ball's current clip has stopped (a ball without clips has).
    bool BallStopped() const;
    bool BallLoops() const;
    void DestroyScene();

    std::string m_strBallClip;
    bool m_bBallLooping = false;
};
