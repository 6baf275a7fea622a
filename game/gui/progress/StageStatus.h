#pragma once

// The player status screen (stage 17, root "gui_status"), an overlay over the lobby screens and
// the waiting room: the selected character's profile with its level and emblems, statistics and
// shares, the grade bars, the four body parts with their training levels and reward values, the
// character's chart beside a star's, and the model. A simple and a complex view (remembered per
// character in "info.ini", section "Status"), the self comment edited through the word filter
// and sent to the server, and a way on to the quest screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/progress/ProgressStage.h"

class CAccountChar;
class CGUICharacter;
class CRadarChartNode;

class CStageStatus : public CProgressStage {
public:
    // One attribute line: the level byte, the bonus of the equipment, boosters and club, and the
    // value of Levelup_C at level + bonus. Lines in the order heart A, heart B, brain A,
    // brain B, leg A, leg B, foot A, foot B.
    struct CLine {
        int32_t level = 0;
        int32_t bonus = 0;
        int32_t value = 0;
    };
    static constexpr int kLines = 8;

    CStageStatus();
    ~CStageStatus() override;

    void Reset() override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;

    void LoadState();
    void Draw();
    void ConfirmComment();
    void Close();

    const CLine& GetLine(int i) const { return m_Lines[i]; }
    bool IsComplexView() const { return m_bComplex; }
    bool IsEditing() const { return m_bEditing; }
    int32_t GetStarIndex() const { return m_nStar; }
    CRadarChartNode* GetPlayerChart() const { return m_pPlayerChart.get(); }
    CRadarChartNode* GetStarChart() const { return m_pStarChart.get(); }
    CGUICharacter* GetModel() const { return m_pModel.get(); }

private:
    bool OnModeChange(const ORVOGUI::CEventArgs& args);
    bool OnClose(const ORVOGUI::CEventArgs& args);
    bool OnEdit(const ORVOGUI::CEventArgs& args);
    bool OnChange(const ORVOGUI::CEventArgs& args);
    bool OnConfirm(const ORVOGUI::CEventArgs& args);
    bool OnCancel(const ORVOGUI::CEventArgs& args);
    bool OnGotoQuest(const ORVOGUI::CEventArgs& args);

    void ComputeLines(const CAccountChar& own);
    void DrawLevel(CAccountChar& own);
    void DrawStatistics(const CAccountChar& own);
    void DrawGrades(const CAccountChar& own);
    void DrawParts(const CAccountChar& own);
    void BuildModel(const CAccountChar& own);
    void BuildPlayerChart();
    void DestroySceneObjects();

    CAccountChar* m_pOwn = nullptr;
    std::unique_ptr<CRadarChartNode> m_pPlayerChart;
    std::unique_ptr<CRadarChartNode> m_pStarChart;
    std::unique_ptr<CGUICharacter> m_pModel;
    int32_t m_nStar = 1;
    int32_t m_nStarShown = 0;
    CLine m_Lines[kLines];
    bool m_bComplex = false;
    bool m_bEditing = false;
};
