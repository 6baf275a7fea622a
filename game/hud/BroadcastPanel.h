#pragma once

// The broadcast panel of a normal match (panel 2): banners that slide in from the screen edges,
// hold for 90 frames and slide out again. On the right the goal notices (scorer with the goals
// of the match and of the career, the assister below, or the own-goal banner); on the left the
// local player's achievements (Achievements.h), two banners that take single entries in turn
// or come in together for an entry of two; at the bottom the bonuses of a shown achievement.
// A new notice, entry or bonus waiting cuts the hold of its area's banner short.
//
// Each area is a small state machine (0 sliding in, 2 holding, 4 leaving, 5 parked) stepped
// once per match frame; the panel keeps each area's position and moves its windows with it.

#include <cstdint>
#include <deque>
#include <string>

#include "hud/Achievements.h"
#include "hud/MatchPanelSlot.h"

struct CBroadcastNotice {
    int32_t m_Goals = 0;
    int32_t m_Assists = 0;
    int32_t m_CareerGoals = 0;
    int32_t m_CareerAssists = 0;
    std::u16string m_strScorer = u"can't find player";
    std::u16string m_strAssister = u"can't find player";
    int32_t m_OwnGoal = 0;
};

class CGameBroadcastPanel : public CInMatchPanel {
public:
    enum EState { SLIDE_IN = 0, HOLD = 2, LEAVE = 4, PARKED = 5 };
    static constexpr int32_t kHold = 90;
    static constexpr float kSideStep = 0.04f;
    static constexpr float kSidePark = 0.32f;
    static constexpr float kBonusStep = 0.053333335f;
    static constexpr float kBonusPark = 0.16333333f;
    static constexpr float kBonusIn = 0.0033333334f;

    const char* GetName() override { return "gui_game_broadcast"; }
    const char* LayoutTail() const override { return "/gamegui/Game/gui_layout_game_broadcast.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    void Update() override;

    void SetActive(bool active) { m_bActive = active; }
    // A goal: the names and career totals from the mode's players (the seat is the match id).
    size_t AddGoalNotice(int32_t goals, int32_t assists, int32_t scorer, int32_t assister, int32_t ownGoal);
    void AddNotice(const CBroadcastNotice& notice) { m_Notices.push_back(notice); }
    // The assist of the goal queued last, while it waits and has no assister yet.
    void AddAssistToLastNotice(int32_t assists, int32_t assister);
    const CBroadcastNotice* LastNotice() const { return m_Notices.empty() ? nullptr : &m_Notices.back(); }
    // The statistic checks (the selected character's only).
    void CheckGoalAchievement(int32_t count, int32_t character);
    void CheckAssistAchievement(int32_t count, int32_t character);
    void CheckCountAchievement(int32_t table, int32_t count, int32_t character);

    // Digits of a banner number: kind 0 big, 1 small, 2 medium.
    void SetBannerNumber(const char* code, uint32_t n, int32_t kind);
    void ShowBonus(int32_t type);
    void ShowGoalNotice(const CBroadcastNotice& notice);
    void ShowAchievementTop(int32_t id) { ShowAchievement(id, true); }
    void ShowAchievementBottom(int32_t id) { ShowAchievement(id, false); }

    // The images of a number's digit windows, by window name.
    static void BigDigits(const std::string& code, uint32_t n, std::string (&names)[3],
                          std::string (&images)[3], bool (&shown)[3]);
    static std::string LineDigit(int32_t kind, uint32_t n, int i);

    CAchievementTables& Achievements() { return m_Achievements; }
    int32_t GetState(int area) const { return m_States[area]; }
    float GetRightX() const { return m_fRight; }
    float GetLeftX(bool top) const { return m_fLeft[top ? 0 : 1]; }
    float GetBonusY() const { return m_fBonus; }
    bool IsPaired() const { return m_bPair; }
    size_t NoticeCount() const { return m_Notices.size(); }
    // Shows and sounds so far (one per banner that came in).
    int32_t GetShowCount() const { return m_Shows; }

    enum EArea { RIGHT = 0, UPPER = 1, LOWER = 2, PAIR = 3, BONUS = 4 };

private:
    void ShowAchievement(int32_t id, bool top);
    void Announce(int32_t& hold);
    void StepRight();
    void StepLeft(bool top);
    void StepPair();
    void StepBonus();
    void MoveRight(float dx);
    void MoveLeft(int which, float dx);
    void MoveBonus(float dy);

    std::deque<CBroadcastNotice> m_Notices;
    std::deque<int32_t> m_Bonuses;
    CAchievementTables m_Achievements;
    int32_t m_States[5] = {PARKED, PARKED, PARKED, PARKED, PARKED};
    int32_t m_Holds[4] = {};
    bool m_bPair = false;
    bool m_bLeftOrder = true;
    bool m_bActive = true;
    float m_fRight = kSidePark;
    float m_fLeft[2] = {-kSidePark, -kSidePark};
    float m_fBonus = kBonusPark;
    int32_t m_Shows = 0;
};
