/*
 * Fills the normal loading panel when it is entered: the loading state picks the list or the bare
 * screen by the state number, and the rows are written once here from the match set-up. Later
 * changes to a row or to the two labels come from the loading state, by widget name.
 */
#include "loading/LoadingPanel.h"

#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "loading/MatchSetup.h"
#include "system/GameApp.h"

namespace {

constexpr int kTextLoading = 3800;
constexpr int kTextWaiting = 3801;

}  // namespace

const char* CLoadingNormalPanel::GetLayoutFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    // Held in a member because the caller gets a raw pointer into it; the next call rewrites the
    // string.
    m_strPath = std::string(folder) + "/loading/common/gui_layout_load_nm.xml";
    return m_strPath.c_str();
}

void CLoadingNormalPanel::OnEnter(int state) {
    m_nEnterArg = state;
    if (state == 0) {
        gui::Show("gui_loading_Normal_list", true);
        // The seats of the room's computer players are listed too (they are kept in a table of
        // their own); having nothing to load, they wait from the start.
        const CMatchPlayerTable& players = MatchSetup(1).m_Players;
        const CMatchPlayerTable& computers = MatchSetup(1).m_Computers;
        for (int i = 0; i < kRows; ++i) {
            // Rows go by seat number, so a free seat leaves a blank row: with a human in 0 and a
            // computer in 2, row 1 stays empty. A seat found in both tables shows the human.
            const auto seat = players.find(i);
            const auto computer = computers.find(i);
            const bool human = seat != players.end(), present = human || computer != computers.end();
            gui::SetText(gui::Named("gui_loading_Normal_list_name%d", i), human     ? seat->second.Name()
                                                                          : present ? computer->second.Name()
                                                                                    : std::u16string());
            gui::SetText(gui::Named("gui_loading_Normal_list_mod%d", i), human ? stagekit::Text(kTextLoading)
                                                                         : present
                                                                             ? stagekit::Text(kTextWaiting)
                                                                             : std::u16string());
        }
    } else if (state == 1) {
        gui::Show("gui_loading_Normal_list", false);
    }
    gui::Show("gui_loading_loading", true);
    gui::Show("gui_loading_waiting", false);
}
