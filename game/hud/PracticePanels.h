#pragma once

// Two small in-match panels over a match mode's flow:
// - CGamePracticePanel (practice mode, slot 3): the goal count in large digits (one, two or
//   three digit widgets; from 1000 on the display stays at 999), the button that opens the
//   tutorial book (slot 4) and the stop question whose Yes ends the practice. While the
//   question is open it swallows every key-up.
// - CQuestObjectivePanel (quest mode, slot 5): up to seven objectives of the quest with their
//   progress in colour, Q to show and hide the list, and the abandon button that asks the
//   kind-7 question of the message box.

#include <cstdint>
#include <string>

#include "OrvoGUIGeometry.h"
#include "hud/MatchPanelSlot.h"

class CQuestInfo;

class CGamePracticePanel : public CInMatchPanel {
public:
    CGamePracticePanel();
    const char* GetName() override { return "gui_game_practice"; }
    const char* LayoutTail() const override { return "/gamegui/Practise/gui_layout_game_practice.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    int OnKeyUp(ORVO_UEvent* event) override;

    void AddGoal();
    void ShowGoals();
    void ShowStopQuestion(bool shown);
    uint32_t GetGoals() const { return m_Goals; }
    bool IsQuestionOpen() const { return m_bQuestionOpen; }
    // The digit widgets and the digit each shows for a count ("" hidden), in the order
    // 1_2, 2_1, 2_2, 3_0, 3_1, 3_2; false from 1000 on (the display is left as it was).
    static bool DigitsFor(uint32_t goals, std::string (&digits)[6]);

    bool OnMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeave(const ORVOGUI::CEventArgs& args);
    bool OnClickStop(const ORVOGUI::CEventArgs& args);
    bool OnClickTutorial(const ORVOGUI::CEventArgs& args);
    bool OnClickNo(const ORVOGUI::CEventArgs& args);
    bool OnClickYes(const ORVOGUI::CEventArgs& args);

private:
    bool m_bQuestionOpen = false;
    uint32_t m_Goals = 0;
};

class CQuestObjectivePanel : public CInMatchPanel {
public:
    static constexpr int kRows = 7;
    static constexpr int kKeyQ = 16;
    struct CEntry {
        int32_t m_Number = 0;
        int32_t m_Operator = -1;
        int32_t m_Target = 0;
        int32_t m_Current = 0;
    };

    CQuestObjectivePanel();
    const char* GetName() override { return "gui_quest_objects"; }
    const char* LayoutTail() const override { return "/gamegui/Quest/gui_layout_quest_objects.xml"; }
    void OnCreate() override;
    void OnEnter(int) override {}
    int OnKeyUp(ORVO_UEvent* event) override;
    void Update() override;
    void Hide();

    // The list from an objectives record: operators and targets by number (-1: none).
    void BuildList(const int32_t* operators, const int32_t* targets, int32_t count);
    const CEntry& GetEntry(int i) const { return m_Entries[i]; }
    bool IsShown() const { return m_bShown; }
    // A row's progress part and its colour ("" keeps the colour) for an operator.
    static std::u16string Progress(int32_t op, int32_t current, int32_t target, std::string& colour);
    // The give-up button's question for a quest (a text id; 0 asks nothing).
    static int32_t QuitQuestion(const CQuestInfo& quest, bool freeQuest);

    bool OnQuit(const ORVOGUI::CEventArgs& args);

private:
    CEntry m_Entries[kRows];
    bool m_bShown = true;
};
