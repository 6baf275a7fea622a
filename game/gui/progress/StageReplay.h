#pragma once

// The replay browser (stage 19, an overlay; root "gui_replay"): the player's own replays of
// "./Replay/" and the official ones of "./Resource/Replay/" on two tabs, six a page, sorted by
// date, number of players or mode; an information panel per tab, the editing of an own replay's
// title and description (written back into its file), deletion, and the start of a playback
// (official replays need the replay ticket). Every entry searches both folders anew, ten files
// per folder a frame, with the GUI state's wait bit set; the root shows when the search is over.
// Listed files stay open until they are closed, deleted or searched again.
//
// Handlers change wanted values (tab, page, selection, hover, panels); Update redraws each part
// whose wanted value differs from the one last shown.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/progress/ProgressStage.h"
#include "gui/progress/ReplayEntry.h"
#include "platform/FolderSearch.h"
#include "system/ReplayFile.h"

class CStageReplay : public CProgressStage {
public:
    static constexpr int kRows = 6;
    static constexpr int kFilesPerFrame = 10;
    // The player's replays (CReplayRecorder::Folder) and the installation's official ones.
    static std::string OwnFolder();
    static constexpr const char* kOfficialFolder = "./Resource/Replay/";

    enum ETab { TAB_OWN = 0, TAB_OFFICIAL = 1 };
    enum ESort { SORT_NONE = -1, SORT_DESCENDING = 0, SORT_ASCENDING = 1 };

    CStageReplay();
    ~CStageReplay() override;

    void Reset() override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override { CloseAll(); }
    // Escape closes the title editor when it is open, else the browser.
    int OnKeyUp(ORVO_UEvent* event) override;
    void SetShown(bool shown, bool active) override;

    void StartSearch();
    // One frame's share of the search; true once both folders are searched.
    bool ContinueSearch();
    void SortEntries(int comparator);
    bool SaveInfoEdit();
    // Plays the selected replay back with the players, map and computer players its file holds;
    // a file the game cannot play is reported and left listed.
    void PlaySelected();
    // Why the game cannot play a replay of that set-up (it lacks its match's length or settings,
    // or its map or a computer player's attribute record is not in the game's data); empty when
    // it can.
    static std::string Unplayable(const CReplayMatchSetup& setup);
    void DeleteSelected();
    void CloseAll();

    const std::vector<std::unique_ptr<CReplayEntry>>& GetEntries(int tab) const { return m_Lists[tab == 1]; }
    bool IsSearching() const { return m_nSearchState == 0; }
    int32_t GetTab() const { return m_nTab; }
    int32_t GetPage() const { return m_nPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetSelectedRow() const { return m_nSelectedRow; }
    int32_t GetSortState(int column) const { return m_Sort[column]; }
    const CReplayInfoRecord& GetPageRecord(int row) const { return m_PageBuffer[size_t(row)]; }
    bool IsPanelWanted(int panel) const { return m_Panels[panel].wanted; }

    enum EPanel { PANEL_OWN_INFO, PANEL_OFFICIAL_INFO, PANEL_EDIT, PANEL_COUNT };

private:
    struct CWanted {
        bool wanted = false;
        bool shown = true;
    };

    bool OnTypeChange(const ORVOGUI::CEventArgs& args);
    bool OnPageSort(const ORVOGUI::CEventArgs& args);
    bool OnPageUp(const ORVOGUI::CEventArgs& args);
    bool OnPageDown(const ORVOGUI::CEventArgs& args);
    bool OnReplay(const ORVOGUI::CEventArgs& args);
    bool OnClose(const ORVOGUI::CEventArgs& args);
    bool OnInfoOpen(const ORVOGUI::CEventArgs& args);
    bool OnInfoEdit(const ORVOGUI::CEventArgs& args);
    bool OnInfoDelete(const ORVOGUI::CEventArgs& args);
    bool OnInfoClose(const ORVOGUI::CEventArgs& args);
    bool OnOfficialInfoOpen(const ORVOGUI::CEventArgs& args);
    bool OnOfficialInfoClose(const ORVOGUI::CEventArgs& args);
    bool OnMovieSelect(const ORVOGUI::CEventArgs& args);
    bool OnSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnSelectLeave(const ORVOGUI::CEventArgs& args);
    bool OnEditConfirm(const ORVOGUI::CEventArgs& args);
    bool OnEditCancel(const ORVOGUI::CEventArgs& args);
    bool OnDoubleClick(const ORVOGUI::CEventArgs& args);

    void Examine(int tab);
    void InitWidgets();
    void RefreshChain();
    void RefreshHeaders();
    void RefreshSelection();
    void FillMyPage();
    void FillOfficialPage();
    void RefreshMyInfo();
    void RefreshOfficialInfo();
    void RefreshEditPanel();
    void PlacePanel(const char* panel, const char* arrows);
    // The entry a row of the current page shows on a tab; null past the list.
    CReplayEntry* EntryOfRow(int tab, int row) const;
    // A row of the current page that shows an entry, else -1.
    int32_t ValidRow(uintptr_t row) const;
    void CountPages();
    void OpenInfoPanel();

    int32_t m_nSearchState = 1;
    int32_t m_nHoveredRow = -1;
    int32_t m_nShownHoveredRow = -2;
    int32_t m_nSelectedRow = -1;
    int32_t m_nShownSelectedRow = -2;
    int32_t m_nPage = 1;
    int32_t m_nShownPage = 0;
    int32_t m_nPageCount = 1;
    int32_t m_Sort[3] = {SORT_NONE, SORT_NONE, SORT_NONE};
    CWanted m_Panels[PANEL_COUNT];
    bool m_bListDirty = false;
    int32_t m_nTab = TAB_OWN;
    int32_t m_nShownTab = 2;
    platform::FolderSearch m_Searches[2];
    bool m_bSearching[2] = {false, false};
    std::array<CReplayInfoRecord, kRows> m_PageBuffer;
    uint32_t m_nTitleLimit = 29;
    uint32_t m_nDescriptionLimit = 200;
    std::vector<std::unique_ptr<CReplayEntry>> m_Lists[2];
};
