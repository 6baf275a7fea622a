#pragma once

// The quest screen (stage 18, root "gui_quest"): the quests of the quest table by attribute
// category, six rows at a time (new and hot quests first, each group by quest index), the
// selected character's four attribute levels with their experience bars and its attribute chart
// beside a star player's, and the start of the selected quest. It keeps the selected quest,
// which the single-player room reads when it makes the quest room. The server's quest record
// (wins per quest, the coins and the free-quest and double-reward counters) refreshes it.
//
// Categories: 0 heart, 1 brain, 2 leg, 3 foot, 4 all. Redraws compare a wanted value with the
// one last shown (the star player, the extra background) in Update.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/progress/ProgressStage.h"
#include "gui/shared/ScreenViews.h"

class CAccountChar;
class CQuestInfo;
class CRadarChartNode;

class CStageQuest : public CProgressStage, public CQuestView {
public:
    static constexpr int kRows = 6;
    static constexpr int kAllCategories = 4;

    enum EMessage { MESSAGE_NONE, MESSAGE_AT_MAXIMUM, MESSAGE_PRICE, MESSAGE_FREE, MESSAGE_DOUBLE };

    CStageQuest();
    ~CStageQuest() override;

    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override { UpdateCharts(); }
    void ResumeCB() override { OnEnter(1); }
    void Release() override;

    // The server's answer: ignored for another character than the selected one. Records are 20
    // bytes (quest index at byte 4, wins at byte 12); the caller vouches for `count` of them.
    void OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                       uint32_t count, const uint8_t* records);

    void RefreshList();
    void RefreshStatus();
    void UpdateCharts();
    void CheckStart();
    void ConfirmMessage();
    void StartQuest();
    void ChangeCategory(int32_t category);

    // The filtered quests in row order.
    std::vector<CQuestInfo*> FilteredQuests() const;
    // The current grade of a quest: the highest used grade whose wins needed the quest's wins
    // reach; 0 when none does.
    static int32_t CurrentGrade(const CQuestInfo& quest);

    int32_t GetSelectedQuest() const override { return m_nSelectedQuest; }
    int32_t GetCategory() const { return m_nCategory; }
    int32_t GetFirstRow() const { return m_nFirstRow; }
    int32_t GetFilteredCount() const { return m_nFilteredCount; }
    int32_t GetMessageKind() const { return m_nMessageKind; }
    bool IsMessageShown() const { return m_bMessage; }
    CRadarChartNode* GetCharacterChart() const { return m_pCharacterChart.get(); }
    CRadarChartNode* GetStarChart() const { return m_pStarChart.get(); }

    int32_t m_nWantedStar = 1;
    int32_t m_nShownStar = 0;
    bool m_bExtraBackgroundWanted = false;
    bool m_bExtraBackgroundShown = false;

private:
    bool OnClose(const ORVOGUI::CEventArgs& args);
    bool OnType(const ORVOGUI::CEventArgs& args);
    bool OnRowClick(const ORVOGUI::CEventArgs& args);
    bool OnRowDoubleClick(const ORVOGUI::CEventArgs& args);
    bool OnChange(const ORVOGUI::CEventArgs& args);
    bool OnStart(const ORVOGUI::CEventArgs& args);
    bool OnScroll(const ORVOGUI::CEventArgs& args);
    bool OnMessageYes(const ORVOGUI::CEventArgs& args);
    bool OnMessageNo(const ORVOGUI::CEventArgs& args);
    bool OnExtraClose(const ORVOGUI::CEventArgs& args);
    bool OnExtraOpen(const ORVOGUI::CEventArgs& args);

    void FillRow(int row, CQuestInfo* quest);
    void ShowMessagePanel(EMessage kind, const std::u16string& text);
    void HideMessagePanel();
    void BuildCharacterChart(const CAccountChar& character);
    // The level of the quest's own attribute.
    uint8_t OwnAttributeLevel(const CQuestInfo& quest) const;

    int32_t m_nCategory = kAllCategories;
    int32_t m_nFirstRow = 0;
    int32_t m_nSelectedQuest = -1;
    int32_t m_nFilteredCount = 0;
    std::unique_ptr<CRadarChartNode> m_pCharacterChart;
    std::unique_ptr<CRadarChartNode> m_pStarChart;
    bool m_bMessage = false;
    int32_t m_nMessageKind = MESSAGE_NONE;
    CAccountChar* m_pCharacter = nullptr;
};
