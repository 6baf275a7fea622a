#pragma once

// The closing screen of a quest match (the quest mode's panel 4): success or failure, the
// quest's name and grade, the reward tier that applies with its price and reward text, the
// objectives with a tick or cross each (five rows, scrolled), and on success the rewarded
// attribute's styling and reward digits. "MC_Quit" lets the quest mode's result step go on.
//
// The attribute bar's level-by-level fill is left out: the client keeps no points per attribute
// to fill it from.

#include <cstdint>
#include <map>
#include <string>

#include "hud/MatchPanelSlot.h"

class CQuestInfo;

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

    bool IsSuccess() const { return m_bSuccess; }
    int32_t GetObjectiveCount() const { return int32_t(m_Objectives.size()); }

    bool OnScroll(const ORVOGUI::CEventArgs& args);
    bool OnQuit(const ORVOGUI::CEventArgs& args);

private:
    void Fill(const CQuestInfo* quest);
    void DrawRows();

    int32_t m_QuestId = -1;
    bool m_bSuccess = false;
    uint8_t m_Met[25] = {};
    int32_t m_Scroll = 0;
    int32_t m_FirstShown = -1;
    std::map<int32_t, int32_t> m_Objectives;
};
