/*
 * Turns the achievement tips that fit the character's statistics into numbered text pages and
 * shows one at a time. BuildPages fills the map and resets the page counters; OnEnter does not
 * call it, so it has to run beforehand for there to be pages. The arrow handlers only change
 * m_nPage, and RefreshPage, run on entry and at each Update, redraws once that differs from
 * m_nShownPage.
 */
#include "gui/social/StageAchievement.h"

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"

using namespace social;

namespace {

const CStageHandlerEntry<CStageAchievement> kHandlers[] = {
    {"Close", &CStageAchievement::OnClose},
    {"PageUp", &CStageAchievement::OnPageUp},
    {"PageDn", &CStageAchievement::OnPageDown},
};

}  // namespace

CStageAchievement::CStageAchievement() {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

int32_t CStageAchievement::BuildPages() {
    m_nPage = 1;
    // 0 is no valid page, so the next RefreshPage sees a difference from page 1 and redraws, even
    // if an older page 1 was on screen.
    m_nShownPage = 0;
    m_nPageCount = 0;
    m_Pages.clear();
    const CAccountChar* own = OwnCharacter();
    if (SYSTEMINFO == nullptr || own == nullptr) return 0;
    for (const auto& [id, tip] : SYSTEMINFO->m_AchieveTipTable) {
        const int offset = CSystemInfo::AchieveTipStatisticOffset(tip.type);
        if (offset < 0) continue;
        const int32_t statistic = Block_ReadI32(own->m_Data, size_t(offset));
        if (statistic < tip.min || statistic > tip.max) continue;
        const int32_t textId = int32_t(uint32_t(id) + kAchieveTipTextBase);
        // With a Value of 100 and a statistic of 95, the text is filled with 5. Widening to 64
        // bits before subtracting keeps the difference from overflowing. A Value of 0 means that
        // the text takes no number.
        std::u16string text =
            tip.Value != 0 ? TextWith(textId, {int64_t(tip.Value) - int64_t(statistic)}) : Text(textId);
        // The count is raised before use, so the keys start at 1 as m_nPage does.
        m_Pages[++m_nPageCount] = GuiText_Cut(std::move(text), kPageUnits + 1);
    }
    return m_nPageCount;
}

void CStageAchievement::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    ShowWidgetChildren(View(), OrvoString("gui_achievement"), true);
    gui::Raise("gui_achievement");
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_achievement_systemmail_text"))
        .SetReadOnly(true, false);
    RefreshPage();
}

void CStageAchievement::RefreshPage() {
    if (m_nPage == m_nShownPage) return;
    m_nShownPage = m_nPage;
    const auto page = m_Pages.find(m_nShownPage);
    if (m_nPageCount > 0) {
        // With three pages, page 1 disables the left arrow and page 3 the right one. The page
        // handlers test no range themselves and rely on this.
        gui::Enable("gui_achievement_systemmail_arrow_l", m_nShownPage != 1);
        gui::Enable("gui_achievement_systemmail_arrow_r", m_nShownPage != m_nPageCount);
        gui::SetText("gui_achievement_systemmail_text",
                     page != m_Pages.end() ? page->second : std::u16string());
        gui::SetTextA("gui_achievement_systemmail_page", gui::Named("%d/%d", m_nShownPage, m_nPageCount));
    } else {
        gui::Enable("gui_achievement_systemmail_arrow_l", false);
        gui::Enable("gui_achievement_systemmail_arrow_r", false);
        gui::SetText("gui_achievement_systemmail_text", u"");
        gui::SetText("gui_achievement_systemmail_page", u"");
    }
}

bool CStageAchievement::OnClose(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ShowWidgetChildren(View(), OrvoString("gui_achievement"), false);
    View().CloseStage(STAGE_ACHIEVEMENT);
    return true;
}

bool CStageAchievement::OnPageUp(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) --m_nPage;
    return true;
}

bool CStageAchievement::OnPageDown(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ++m_nPage;
    return true;
}
