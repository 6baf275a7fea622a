#pragma once

// The closing screen of a quest match (the quest mode's panel 4): success or failure, the
// quest's name and grade, the reward tier that applies with its price and reward text, the
// objectives with a tick or cross each (five rows, scrolled), and on success the rewarded
// attribute's bar, which fills by 3 points a frame from the character's level and points taken
// when the panel was made (before the match) up to those of the record the server sent after
// it, level by level. "MC_Quit" lets the quest mode's result step go on.
//
// The reward tier's text and points are its double-reward ones while the quest mode plays for
// double rewards; a free quest shows "Free" whatever its price; the loading state's reward state
// (the time online) halves or cancels the points.
//
// A level whose need the level-up table lacks (0) shows a full bar and ends the fill at the
// target at once, as does a record that stands below the start: the fill never runs away.

#include <cstdint>
#include <map>
#include <string>

#include "hud/MatchPanelSlot.h"

class CQuestGrade;
class CQuestInfo;

// What the panel shows of the reward tier that applies: its text, its price and the points of
// the rewarded attribute, after the quest mode's free-quest and double-reward flags and the
// loading state's reward state (1 halves the points, 2 cancels them).
struct CQuestRewardView {
    std::u16string m_Text;
    // -1: no price mark (a free quest, or a price of no kind the panel knows).
    int32_t m_PriceType = -1;
    // The price shown: above 0 a number, else "Free" for a free quest or "None".
    int32_t m_Price = 0;
    bool m_bFree = false;
    bool m_bDouble = false;
    uint32_t m_Points = 0;
};

// The attribute bar's fill: the level and points shown and the ones to reach.
struct CQuestBar {
    uint32_t m_Level = 0;
    uint32_t m_Points = 0;
    uint32_t m_TargetLevel = 0;
    uint32_t m_TargetPoints = 0;
    bool m_bAnimating = false;
    bool m_bLevelUp = false;
};

class CQuestResultPanel : public CInMatchPanel {
public:
    static constexpr int kRows = 5;

    CQuestResultPanel();
    const char* GetName() override { return "gui_questresult"; }
    const char* LayoutTail() const override { return "/gamegui/Quest/gui_layout_questresult.xml"; }
    void OnCreate() override;
    void Reset() override;
    void OnEnter(int argument) override;
    void Update() override { Refresh(); }
    void Refresh();

    // The reward tier of a quest for a completion count: the highest valid tier whose count is
    // not above it; 0 with none.
    static int RewardTier(const CQuestInfo& quest, int32_t completions);
    // The four reward digit images, thousands first ("" hidden).
    static void RewardDigits(uint32_t points, std::string (&digits)[4]);
    static const char* GradeImage(int32_t grade);
    static CQuestRewardView RewardView(const CQuestGrade& tier, bool freeQuest, bool doubleRewards,
                                       int32_t rewardState);
    // The loading state's reward state (its online-time tier; 0 without a loading state).
    static int32_t RewardState();
    // One frame of the fill, with the points each level needs; false once it has stopped.
    static bool StepBar(CQuestBar& bar, int32_t (*need)(int part, int level), int part);
    // The bar's width in pixels (of 206) for a level's points.
    static float BarWidth(const CQuestBar& bar, int32_t need);

    bool IsSuccess() const { return m_bSuccess; }
    const CQuestBar& GetBar() const { return m_Bar; }
    // Reset ran since the panel was made: the result step shows it once.
    bool WasShown() const { return m_bShown; }
    int32_t GetObjectiveCount() const { return int32_t(m_Objectives.size()); }

    bool OnScroll(const ORVOGUI::CEventArgs& args);
    bool OnQuit(const ORVOGUI::CEventArgs& args);

private:
    void Fill(const CQuestInfo* quest);
    void FillBar(int32_t attribute);
    void DrawBar();
    void DrawRows();

    int32_t m_QuestId = -1;
    bool m_bSuccess = false;
    uint8_t m_Met[25] = {};
    int32_t m_Scroll = 0;
    int32_t m_FirstShown = -1;
    std::map<int32_t, int32_t> m_Objectives;
    int32_t m_Attribute = -1;
    uint32_t m_StartLevel[4] = {};
    uint32_t m_StartPoints[4] = {};
    CQuestBar m_Bar;
    bool m_bShown = false;
};
