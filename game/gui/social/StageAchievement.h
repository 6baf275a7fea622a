#pragma once

// The achievement screen (stage 27, an overlay): the milestones the selected character is close
// to, one text per page with page arrows. The pages come from the achievement tips (SYSTEMINFO)
// against the character's statistics; a tip's text is filled with the count still missing, as
// a value, never used as a format.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CStageAchievement : public CStageBase, public CAchievementView {
public:
    static constexpr size_t kPageUnits = 1000;

    CStageAchievement();

    void OnEnter(int argument) override;
    void Update() override { RefreshPage(); }
    const char* GetName() override { return "gui_achievement"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("achievement"); }

    // The pages anew from the tips and the selected character; answers their count.
    int32_t BuildPages();
    // The pages rebuilt for the main menu's notice; their count.
    int32_t CheckNewAchievements() override { return BuildPages(); }
    void RefreshPage();

    int32_t m_nPage = 1;
    int32_t m_nShownPage = 0;
    int32_t m_nPageCount = 0;
    std::map<int32_t, std::u16string> m_Pages;

    // Handlers, bound by name (the layout's events reach them through the GUI).
    bool OnClose(const ORVOGUI::CEventArgs& args);
    bool OnPageUp(const ORVOGUI::CEventArgs& args);
    bool OnPageDown(const ORVOGUI::CEventArgs& args);
};
