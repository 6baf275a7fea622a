#include "loading/LoadingPanel.h"

#include "gui/StageKit.h"
#include "loading/MatchSetup.h"
#include "system/GameApp.h"

namespace {

constexpr int kTextLoading = 3800;

}  // namespace

std::vector<std::string> CLoadingNormalPanel::WidgetNames() {
    std::vector<std::string> names = {"gui_load_nm", "gui_loading_Normal_list",
                                      "gui_loading_Normal_load_text", "gui_loading_loading",
                                      "gui_loading_waiting"};
    for (int i = 0; i < kRows; ++i) {
        names.push_back(stagekit::Named("gui_loading_Normal_list_name%d", i));
        names.push_back(stagekit::Named("gui_loading_Normal_list_mod%d", i));
    }
    return names;
}

const char* CLoadingNormalPanel::GetLayoutFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    m_strPath = std::string(folder) + "/loading/common/gui_layout_load_nm.xml";
    return m_strPath.c_str();
}

void CLoadingNormalPanel::OnEnter(int state) {
    m_nEnterArg = state;
    if (state == 0) {
        stagekit::Show("gui_loading_Normal_list", true);
        const CMatchPlayerTable& players = MatchSetup(1).m_Players;
        for (int i = 0; i < kRows; ++i) {
            const auto seat = players.find(i);
            const bool present = seat != players.end();
            stagekit::SetText(stagekit::Named("gui_loading_Normal_list_name%d", i),
                              present ? seat->second.Name() : std::u16string());
            stagekit::SetText(stagekit::Named("gui_loading_Normal_list_mod%d", i),
                              present ? stagekit::Text(kTextLoading) : std::u16string());
        }
    } else if (state == 1) {
        stagekit::Show("gui_loading_Normal_list", false);
    }
    stagekit::Show("gui_loading_loading", true);
    stagekit::Show("gui_loading_waiting", false);
}
