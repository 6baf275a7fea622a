#pragma once

// The attribute training screen (stage 13, root "gui_tc"): four body-part groups of two
// attributes each, raised together by one level for full stars. The screen lists each group's
// level, next level and cost, shows the selected group's values at this level and the next,
// asks in its own message panel and sends one level-up request per attribute; the server's
// answers (deferred item events 20 and 21) raise the level and take the stars.
//
// Groups: 0 heart (codes 2 "KICKPOWER" and 10 "FURYINC"), 1 brain (1 "STARPOINTUP" and 3
// "KICKPREISION"), 2 leg (4 "DRIBBLESPEED" and 6 "RUNNINGSPEED"), 3 foot (5 "KEEPING" and 7
// "BALANCE"). The enter argument is the screen's state as on the skill screen. The contents are
// refreshed only when the GUI state applies the stage visibility.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/progress/ProgressStage.h"

class CGUICharacter;
struct CItemScreenEvent;

class CStageTC : public CProgressStage {
public:
    static constexpr int kGroups = 4;
    static constexpr int kMaxLevel = 10;

    struct CGroupRecord {
        int32_t level = 0;
        int32_t cost = 0;
        bool canLevelUp = true;
    };

    CStageTC();
    ~CStageTC() override;

    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override;
    void Release() override;
    void SetShown(bool shown, bool active) override;
    void BuildPlayerModel() override;
    void OnItemEvent(const CItemScreenEvent& event);

    void Refresh();
    void RefreshGroups();
    void RefreshChecks();
    void AskLevelUp();
    // Opens the panel when it exists and is hidden; bits 0 OK, 1 yes, 2 no, 3 cancel.
    void ShowMessage(const std::u16string& text, const char* font, uint32_t buttons, uintptr_t context);
    void ConfirmLevelUp();

    int32_t GetSelectedGroup() const { return m_nSelectedGroup; }
    void SelectGroup(int32_t group) { m_nSelectedGroup = group; }
    const CGroupRecord& GetGroup(int g) const { return m_Groups[g]; }
    CGUICharacter* GetModel() const { return m_pModel.get(); }

private:
    bool OnClickDone(const ORVOGUI::CEventArgs& args);
    bool OnClickAttribute(const ORVOGUI::CEventArgs& args);
    bool OnEnterAttribute(const ORVOGUI::CEventArgs& args);
    bool OnLeaveAttribute(const ORVOGUI::CEventArgs& args);
    bool OnClickLevelup(const ORVOGUI::CEventArgs& args);
    bool OnClickYes(const ORVOGUI::CEventArgs& args);
    bool OnClickNo(const ORVOGUI::CEventArgs& args);
    bool OnClickNothing(const ORVOGUI::CEventArgs& args);

    std::unique_ptr<CGUICharacter> m_pModel;
    std::string m_strHovered;
    int32_t m_nSelectedGroup = 0;
    CGroupRecord m_Groups[kGroups];
};
