/*
 * Runs the replay screen: two lists of replay files, the player's own and the official ones, each
 * found by a folder search spread over several frames and shown a page at a time. Handlers for
 * rows, pages, tabs and panels mostly just record a wanted state; Update then runs the refresh
 * chain, which compares it with what was last shown and redraws the difference. The page fills
 * read each visible file's info into m_PageBuffer, and the info and edit panels take their texts
 * from there, so a fill has to come before the panels. Playing reads the whole file, checks that
 * this game can build its match, hands the bytes to the recorder and then moves the GUI state on.
 */
#include "gui/progress/StageReplay.h"

#include <algorithm>
#include <cstdio>

#include "Object/OrvoNode.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "kernel/print.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/ReplayRecorder.h"

namespace {

using gui::EventUserData;
using gui::IsLeftClick;
using gui::MessageFont;
using gui::Named;
using gui::SetText;
using gui::SetUserData;

constexpr uint32_t kChineseLanguage = 2052;
constexpr uint32_t kShortTitle = 16, kLongTitle = 29, kDescriptionLimit = 200;
// In pixels. PlacePanel divides it by the screen width before using it as a position.
constexpr float kOddRowOffset = -348.0f;

// Stays in place for an empty row, an unreadable file or a map the table does not hold.
const char* const kDefaultImage = "set:Default image:image";
// StartSearch appends the file pattern directly to the result, so both folders have to end with a
// path separator.
std::string FolderOf(int tab) {
    return tab == CStageReplay::TAB_OWN ? CStageReplay::OwnFolder()
                                        : std::string(CStageReplay::kOfficialFolder);
}
// Marks a row whose maker has the selected character's name; other readable rows use the colour
// below.
const char* const kOwnColour = "FF4C62C2";
const char* const kOtherColour = "FF000000";
// A listed file whose info cannot be read shows its file name in this colour.
const char* const kDamagedColour = "FFFF0000";

// The sort headers: the column's window and its descending and ascending arrows.
const char* const kSortHeaders[3][3] = {
    {"gui_replay_date", "gui_replay_date_down", "gui_replay_date_up"},
    {"gui_replay_number", "gui_replay_number_down", "gui_replay_number_up"},
    {"gui_replay_mode", "gui_replay_mode_down", "gui_replay_mode_up"}};

// The mode names of the list rows and of the official panel, by the header's mode index.
int32_t RowModeText(uint32_t mode) {
    // Modes 1 and 4 share one name and are settled before the co-op test. A mode without a name
    // gives -1, because the 0 from PlayedNameText would pass ModeName's test as a text id.
    if (mode == 1 || mode == 4) return 2100;
    if (roommodes::IsCoop(mode)) return 2118;
    const int32_t text = roommodes::PlayedNameText(mode);
    return text != 0 ? text : -1;
}

// Stricter than the list rows: a mode of 16 or more gets no name here, without asking the shared
// lookup.
int32_t OfficialModeText(uint32_t mode) {
    return mode >= 16 ? -1 : RowModeText(mode);
}

// A negative id means no name and gives an empty text.
std::u16string ModeName(int32_t text) {
    return text >= 0 ? GuiText(text) : std::u16string();
}

// The larger side comes first: 5 players give "3V2", and 1 and 2 both give "1V1". A count of 0 or
// above 6 gives an empty text, which leaves empty brackets after the mode name in the row.
const char* TeamSize(uint32_t players) {
    static const char* const kSizes[] = {"1V1", "1V1", "2V1", "2V2", "3V2", "3V3"};
    return players >= 1 && players <= 6 ? kSizes[players - 1] : "";
}

// The date is one decimal number with the digits YYYYMMDDhhmmss: 20240315093005 becomes
// "2024-03-15 09:30:05". The year stands in the highest digits, so comparing two such numbers
// compares their times, which Earlier relies on. The parts are not checked against a calendar; 0
// gives "0000-00-00 00:00:00".
std::u16string DateText(int64_t date) {
    return progress::Format("%04d-%02d-%02d %02d:%02d:%02d", int(date / 10000000000 % 10000),
                            int(date / 100000000 % 100), int(date / 1000000 % 100), int(date / 10000 % 100),
                            int(date / 100 % 100), int(date % 100));
}

// The map of an id: its name and picture; none for an id the map table does not hold.
bool FindMap(int32_t id, std::u16string& name, std::string& picture) {
    // On failure both outputs keep what the caller put in them, so callers can set their defaults
    // first.
    if (SYSTEMINFO == nullptr) return false;
    const auto map = SYSTEMINFO->m_MapInfoTable.find(id);
    if (map == SYSTEMINFO->m_MapInfoTable.end()) return false;
    name = platform::Utf8ToUtf16(map->second.Name.c_str());
    picture = map->second.Image.c_str();
    return true;
}

// "a", then "," and each further non-empty text.
std::u16string Joined(const std::vector<std::u16string>& texts) {
    // {"A", "", "C"} gives "A,C": a missing second player leaves no doubled comma. An empty list
    // gives an empty text.
    std::u16string out = texts.empty() ? std::u16string() : texts[0];
    for (size_t i = 1; i < texts.size(); ++i)
        if (!texts[i].empty()) out += u"," + texts[i];
    return out;
}

// Codes 1 and 2 order by date, 3 and 4 by players, 5 and 6 by mode; the odd code of each pair
// ascends and the even one descends. The comparisons must stay strict, since std::sort requires
// that equal entries compare false both ways. Entries with equal keys may end up in any order.
bool Earlier(const std::unique_ptr<CReplayEntry>& a, const std::unique_ptr<CReplayEntry>& b, int comparator) {
    switch (comparator) {
        case 1:
            return a->m_Header.date < b->m_Header.date;
        case 2:
            return a->m_Header.date > b->m_Header.date;
        case 3:
            return a->m_Header.players < b->m_Header.players;
        case 4:
            return a->m_Header.players > b->m_Header.players;
        case 5:
            return a->m_Header.mode < b->m_Header.mode;
        default:
            return a->m_Header.mode > b->m_Header.mode;
    }
}

}  // namespace

std::string CStageReplay::OwnFolder() {
    return CReplayRecorder::Folder();
}

CStageReplay::CStageReplay() : CProgressStage(STAGE_REPLAY) {
    // Static, so the table is built once; Bind then ties the member functions to this instance
    // under these names.
    static const CStageHandlerEntry<CStageReplay> kHandlers[] = {
        {"TypeChange", &CStageReplay::OnTypeChange},
        {"PageSort", &CStageReplay::OnPageSort},
        {"PageUP", &CStageReplay::OnPageUp},
        {"PageDown", &CStageReplay::OnPageDown},
        {"Replay", &CStageReplay::OnReplay},
        {"Close", &CStageReplay::OnClose},
        {"InfoOpen", &CStageReplay::OnInfoOpen},
        {"InfoEdit", &CStageReplay::OnInfoEdit},
        {"InfoDelete", &CStageReplay::OnInfoDelete},
        {"InfoClose", &CStageReplay::OnInfoClose},
        {"OfficialInfoOpen", &CStageReplay::OnOfficialInfoOpen},
        {"OfficialInfoClose", &CStageReplay::OnOfficialInfoClose},
        {"MovieSelect", &CStageReplay::OnMovieSelect},
        {"SelectEnter", &CStageReplay::OnSelectEnter},
        {"SelectLeave", &CStageReplay::OnSelectLeave},
        {"EditConfirm", &CStageReplay::OnEditConfirm},
        {"EditCancel", &CStageReplay::OnEditCancel},
        {"IMEOn", &CStageReplay::OnImeOn},
        {"IMEOff", &CStageReplay::OnImeOff},
        {"MDC_Select", &CStageReplay::OnDoubleClick},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // Without an application object the longer title limit applies. InitWidgets later gives the
    // chosen limit to the title's edit box.
    const bool chinese = GameApp() != nullptr && uint32_t(GameApp()->GetLanguageId()) == kChineseLanguage;
    m_nTitleLimit = chinese ? kShortTitle : kLongTitle;
    m_nDescriptionLimit = kDescriptionLimit;
}

CStageReplay::~CStageReplay() {
    // CloseAll also switches the stage off in the shared GUI state, so that state must still exist
    // when the stage is destroyed.
    CloseAll();
}

// ---- Stage operations ----

void CStageReplay::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    Reset();
}

// Puts the screen back to its first state on every entry. Each "shown" value is set to something
// its wanted value cannot equal at that point (row -2 against -1, page 0 against 1, tab 2 against
// the own tab), so the first refresh draws everything instead of finding nothing changed.
void CStageReplay::Reset() {
    StartSearch();
    View().ShowWaiting(true);
    // 0 means the folders are still being read. Update turns it to 1 once, when both searches have
    // ended.
    m_nSearchState = 0;
    m_nSelectedRow = -1;
    m_nShownSelectedRow = -2;
    m_nHoveredRow = -1;
    m_nShownHoveredRow = -2;
    m_nPage = 1;
    m_nShownPage = 0;
    for (CWanted& panel : m_Panels) panel = CWanted();
    for (int32_t& sort : m_Sort) sort = SORT_NONE;
    m_nTab = TAB_OWN;
    m_nShownTab = 2;
}

void CStageReplay::SetShown(bool shown, bool active) {
    // As the base, except that the root appears only when the search is over.
    for (CStageScenePart& part : m_Parts) {
        if (part.m_pRoot == nullptr) continue;
        part.m_pRoot->EnableRender(shown);
        part.m_pRoot->EnableUpdate(active);
    }
    // Just the hiding is done here. InitWidgets does the showing, when Update finds the search
    // finished, so that no half-filled list appears.
    if (!shown) ShowWidgetByName(OrvoString(GetName()), false);
    if (m_p2DView != nullptr) {
        m_p2DView->EnableRender(shown);
        m_p2DView->EnableUpdate(active);
    }
}

void CStageReplay::Update() {
    // While files are still being found, nothing but the search runs. In the frame that ends it,
    // the widgets get their row numbers and limits first, SortEntries(0) then counts the pages
    // without reordering anything, and the refresh chain draws the first page in the same frame.
    if (m_nSearchState == 0) {
        if (!ContinueSearch()) return;
        View().ShowWaiting(false);
        m_nSearchState = 1;
        InitWidgets();
        SortEntries(0);
    }
    RefreshChain();
}

// ---- The search ----

void CStageReplay::StartSearch() {
    // Entries are closed before their list is dropped. First already stands on a file when it
    // succeeds, so that file is examined here; ContinueSearch begins with Next and would skip it.
    // A folder with no match counts as finished at once.
    for (int tab = 0; tab < 2; ++tab) {
        for (auto& entry : m_Lists[tab]) entry->Close();
        m_Lists[tab].clear();
        m_bSearching[tab] = m_Searches[tab].First(FolderOf(tab) + "*.rzk");
        if (m_bSearching[tab]) Examine(tab);
    }
}

// Reads a limited number of files per call so that the game keeps drawing: each pass takes at most
// one file from each folder, so a call examines at most 2 * kFilesPerFrame files. Returns true
// once both folders are exhausted.
bool CStageReplay::ContinueSearch() {
    for (int pass = 0; pass < kFilesPerFrame; ++pass) {
        for (int tab = 0; tab < 2; ++tab) {
            if (!m_bSearching[tab]) continue;
            m_bSearching[tab] = m_Searches[tab].Next();
            if (m_bSearching[tab]) Examine(tab);
        }
    }
    // A folder that ended in an earlier frame is closed again on each call until the other one
    // ends, so Close has to bear repeated calls.
    for (int tab = 0; tab < 2; ++tab)
        if (!m_bSearching[tab]) m_Searches[tab].Close();
    return !m_bSearching[0] && !m_bSearching[1];
}

// Folders are passed over, and so is a file for which CReplayEntry::Examine returns null. A file
// that is listed can still have unreadable info; the page fills find that out and mark it damaged.
void CStageReplay::Examine(int tab) {
    const platform::FolderEntry& found = m_Searches[tab].Entry();
    if (found.isFolder) return;
    if (std::unique_ptr<CReplayEntry> entry = CReplayEntry::Examine(FolderOf(tab), found.name))
        m_Lists[tab].push_back(std::move(entry));
}

// Frees every entry, so no CReplayEntry pointer may be kept across this call. It also stops
// searches that are still running, because the screen can be left before they end. The lists stay
// empty until the next OnEnter searches again.
void CStageReplay::CloseAll() {
    for (auto& list : m_Lists) {
        for (auto& entry : list) entry->Close();
        list.clear();
    }
    for (int tab = 0; tab < 2; ++tab) {
        m_Searches[tab].Close();
        m_bSearching[tab] = false;
    }
    View().SetStageActive(STAGE_REPLAY, false);
}

void CStageReplay::InitWidgets() {
    ShowWidgetByName(OrvoString(GetName()), true);
    ShowWidgetChildren(View(), OrvoString(GetName()), true);
    gui::Widget(GetName()).Rise();
    // OnTypeChange reads these numbers back: 1 selects the official tab and anything else the own
    // one.
    SetUserData("gui_replay_label_mymovie", 0);
    SetUserData("gui_replay_label_officialmovie", 1);
    // Gives each header window the sort code that a click on it asks for. In the date column the
    // title and the up arrow give 2 (descending) and the down arrow gives 1 (ascending). The down
    // arrow is visible while the list descends, so clicking the visible arrow reverses the order.
    // The next columns use 3 and 4, then 5 and 6.
    for (int column = 0; column < 3; ++column)
        for (int k = 0; k < 3; ++k)
            SetUserData(kSortHeaders[column][k], uintptr_t(2 * column + (k == 1 ? 1 : 2)));
    // The row number on the page, not the index in the list; ValidRow and EntryOfRow combine it
    // with the current page.
    for (int r = 0; r < kRows; ++r)
        for (const char* format : {"gui_replay_player_%d_info", "gui_replay_official_%d_info",
                                   "gui_replay_player_%d_select", "gui_replay_official_%d_select"})
            SetUserData(Named(format, r), uintptr_t(r));
    ZURIRURI::CEditboxWidget(gui::Widget("gui_replay_player_edit_name")).SetMaxTextLen(m_nTitleLimit);
    // The two info boxes are for reading. The edit box further down stays writable but gets the
    // same length limit, so a description that can be typed also fits the panel.
    for (const char* box : {"gui_replay_player_info_text", "gui_replay_official_info_text"}) {
        ZURIRURI::CMultiLineEditboxWidget text(gui::Widget(box));
        text.SetReadOnly(true);
        text.SetLineColorMode(true);
        text.SetDynamicLineSpacing(true);
        text.SetMaxTextLen(m_nDescriptionLimit);
    }
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_replay_player_edit_text"))
        .SetMaxTextLen(m_nDescriptionLimit);
    for (const char* box :
         {"gui_replay_player_info_text", "gui_replay_official_info_text", "gui_replay_player_edit_text"}) {
        gui::SmallScrollbarLook(std::string(box) + "__auto_vscrollbar__");
    }
}

// ---- Sorting and pages ----

void CStageReplay::SortEntries(int comparator) {
    // The comparison serves as the index: list 0 holds the own replays and list 1 the official
    // ones.
    auto& list = m_Lists[m_nTab == TAB_OFFICIAL];
    // Any code outside 1 to 6 leaves the order alone, yet the page, selection and panels are still
    // reset below. Callers pass 0 for just that. The list holds owning pointers, so sorting moves
    // no entry in memory.
    if (comparator >= 1 && comparator <= 6)
        std::sort(list.begin(), list.end(),
                  [comparator](const auto& a, const auto& b) { return Earlier(a, b, comparator); });
    m_nPage = 1;
    // Page 0 is never a current page, so RefreshHeaders sees a change and marks the list dirty.
    // Without this, sorting while already on page 1 would leave the old rows on screen.
    m_nShownPage = 0;
    CountPages();
    m_nSelectedRow = -1;
    // The open panels describe a row whose entry may have changed, so they close together with the
    // selection.
    m_Panels[PANEL_OWN_INFO].wanted = false;
    m_Panels[PANEL_OFFICIAL_INFO].wanted = false;
}

void CStageReplay::CountPages() {
    const size_t entries = m_Lists[m_nTab == TAB_OFFICIAL].size();
    // Rounds up: kRows entries make one page and kRows + 1 make two. An empty list still counts as
    // one page, which keeps m_nPage at 1 or more and shows "1/1".
    m_nPageCount = std::max<int32_t>(1, int32_t((entries + kRows - 1) / kRows));
}

// Pages count from 1 and rows from 0, so row 0 of page 2 is index kRows. The page is the current
// one whichever tab is asked for. Rows out of range or past the end of the list give null. The
// list keeps ownership, so the pointer lasts until the entry is erased or the list is cleared.
CReplayEntry* CStageReplay::EntryOfRow(int tab, int row) const {
    if (row < 0 || row >= kRows || m_nPage < 1) return nullptr;
    const auto& list = m_Lists[tab == TAB_OFFICIAL];
    const size_t index = size_t(m_nPage - 1) * kRows + size_t(row);
    return index < list.size() ? list[index].get() : nullptr;
}

// Turns a widget's user data into a selection. The range is tested on the unsigned value before it
// is narrowed to int, and a row without an entry on the last page gives -1, so clicking it clears
// the selection.
int32_t CStageReplay::ValidRow(uintptr_t row) const {
    return row < uintptr_t(kRows) && EntryOfRow(m_nTab, int(row)) != nullptr ? int32_t(row) : -1;
}

// ---- The refresh chain ----

void CStageReplay::RefreshChain() {
    // The order matters. RefreshHeaders can mark the list dirty after a tab or page change, the
    // fills use that mark to reload m_PageBuffer, and the panels then copy from the buffer. With
    // the panels first, they would show the records of the page just left.
    RefreshHeaders();
    RefreshSelection();
    FillMyPage();
    FillOfficialPage();
    RefreshMyInfo();
    RefreshOfficialInfo();
    RefreshEditPanel();
}

void CStageReplay::RefreshHeaders() {
    if (m_nTab != m_nShownTab) {
        m_nShownTab = m_nTab;
        const bool own = m_nTab == TAB_OWN;
        for (const char* window : {"gui_replay_label_big0", "gui_replay_player", "gui_replay_my_bg"})
            gui::Show(window, own);
        for (const char* window : {"gui_replay_label_big1", "gui_replay_official", "gui_replay_official_bg"})
            gui::Show(window, !own);
        // The rows of the newly shown tab still hold what they last displayed, so they need a fill
        // even if the page number stays the same.
        m_bListDirty = true;
    }
    // Set on every refresh without a comparison, so handlers can change m_Sort without marking
    // anything.
    for (int column = 0; column < 3; ++column) {
        gui::Show(kSortHeaders[column][0], m_Sort[column] == SORT_NONE);
        gui::Show(kSortHeaders[column][1], m_Sort[column] == SORT_DESCENDING);
        gui::Show(kSortHeaders[column][2], m_Sort[column] == SORT_ASCENDING);
    }
    if (m_nPage != m_nShownPage) {
        m_nShownPage = m_nPage;
        gui::Widget("gui_replay_pageup").SetEnabled(m_nPage != 1);
        // The button states are renewed on a page change alone. Code that changes m_nPageCount
        // must therefore also make m_nShownPage differ from m_nPage, as SortEntries and
        // DeleteSelected do.
        gui::Widget("gui_replay_pagedown").SetEnabled(m_nPage != m_nPageCount);
        SetText("gui_replay_page_text", progress::Format("%d/%d", m_nPage, m_nPageCount));
        m_bListDirty = true;
    }
}

// Works on the current tab's widgets alone. That is why OnTypeChange resets the shown row: the
// other tab's markers may be out of date.
void CStageReplay::RefreshSelection() {
    const std::string prefix = m_nTab == TAB_OFFICIAL ? "gui_replay_official_" : "gui_replay_player_";
    if (m_nSelectedRow != m_nShownSelectedRow) {
        m_nShownSelectedRow = m_nSelectedRow;
        gui::Widget("gui_replay_play").SetEnabled(m_nSelectedRow >= 0 && m_nSelectedRow < kRows);
        // The row number becomes a single character in the widget name, so this naming holds for
        // at most ten rows.
        for (int r = 0; r < kRows; ++r)
            for (const char* side : {"l", "r"})
                gui::Show(prefix + char('0' + r) + "_select_" + side, r == m_nSelectedRow);
    }
    if (m_nHoveredRow != m_nShownHoveredRow) {
        m_nShownHoveredRow = m_nHoveredRow;
        const bool official = m_nTab == TAB_OFFICIAL;
        // Rewrites the background of all rows, which also restores the row the mouse has just
        // left.
        for (int r = 0; r < kRows; ++r) {
            const bool on = r == m_nHoveredRow;
            const char* left = official ? (on ? "set:replay_06 image:movie_official_on_l"
                                              : "set:replay_05 image:movie_official_normal_l")
                                        : (on ? "set:replay_04 image:movie_my_on_l"
                                              : "set:replay_03 image:movie_my_normal_l");
            const char* right = official ? (on ? "set:replay_02 image:movie_official_on_r"
                                               : "set:replay_02 image:movie_official_normal_r")
                                         : (on ? "set:replay_01 image:movie_my_on_r"
                                               : "set:replay_01 image:movie_my_normal_r");
            gui::SetImage(prefix + char('0' + r) + "_bg_l", left);
            gui::SetImage(prefix + char('0' + r) + "_bg_r", right);
        }
    }
}

void CStageReplay::FillMyPage() {
    // Both fills share one dirty flag. The fill of the hidden tab returns before clearing it, so
    // the mark survives until the visible tab's fill uses it.
    if (!m_bListDirty || m_nTab != TAB_OWN) return;
    m_bListDirty = false;
    const CAccountChar* own = progress::SelectedCharacter();
    const std::u16string ownName = own != nullptr ? progress::CharacterName(*own) : std::u16string();
    for (int r = 0; r < kRows; ++r) {
        const std::string row = Named("gui_replay_player_%d", r);
        CReplayEntry* entry = EntryOfRow(TAB_OWN, r);
        CReplayInfoRecord& record = m_PageBuffer[size_t(r)];
        // Cleared before anything is read, so a row without an entry keeps no record from the
        // previous page.
        record.Clear();
        std::u16string title, maker, time, mode, ground;
        std::string picture = kDefaultImage;
        const char* colour = kOtherColour;
        gui::Show(row, entry != nullptr);
        if (entry != nullptr) {
            // Date, mode and team size come from the header read during the search, so they appear
            // even when the info below cannot be read.
            time = DateText(entry->m_Header.date);
            mode = ModeName(RowModeText(entry->m_Header.mode)) + u" (" +
                   platform::Utf8ToUtf16(TeamSize(entry->m_Header.players)) + u")";
            // The file is read again on each fill, which is how a saved edit reaches the list. The
            // damaged mark set here is also what OnInfoEdit and SaveInfoEdit test before they
            // allow a change.
            if (entry->ReadInfo(record)) {
                entry->m_bDamaged = false;
                title = record.Text(CReplayInfoRecord::TITLE);
                maker = record.Text(CReplayInfoRecord::MAKER);
                // Without a selected character ownName is empty; the first test keeps a replay
                // with an empty maker from being marked as the player's own.
                if (!ownName.empty() && maker == ownName) colour = kOwnColour;
                std::string image;
                if (FindMap(record.MapId(), ground, image)) picture = image;
            } else {
                entry->m_bDamaged = true;
                title = entry->m_FileName;
                colour = kDamagedColour;
            }
        }
        // Written for empty rows as well, which removes the texts and picture of the previous
        // page.
        SetText(row + "_name", title);
        gui::Widget(row + "_name").SetProperty("TextColor", colour);
        SetText(row + "_time", time);
        SetText(row + "_maker", maker);
        SetText(row + "_mode", mode);
        SetText(row + "_ground", ground);
        gui::SetImage(row + "_pic", picture);
    }
}

void CStageReplay::FillOfficialPage() {
    if (!m_bListDirty || m_nTab != TAB_OFFICIAL) return;
    m_bListDirty = false;
    for (int r = 0; r < kRows; ++r) {
        const std::string row = Named("gui_replay_official_%d", r);
        CReplayEntry* entry = EntryOfRow(TAB_OFFICIAL, r);
        CReplayInfoRecord& record = m_PageBuffer[size_t(r)];
        record.Clear();
        gui::Show(row, entry != nullptr);
        std::u16string ground;
        std::string picture = kDefaultImage;
        if (entry != nullptr) {
            // An official file with unreadable info shows its file name too, but unlike an own one
            // its colour is not changed.
            entry->m_bDamaged = !entry->ReadInfo(record);
            std::string image;
            if (!entry->m_bDamaged && FindMap(record.MapId(), ground, image)) picture = image;
        }
        SetText(row + "_name", entry != nullptr && entry->m_bDamaged ? entry->m_FileName
                                                                     : record.Text(CReplayInfoRecord::TITLE));
        SetText(row + "_l_league", record.Text(CReplayInfoRecord::LEFT_LEAGUE));
        SetText(row + "_r_league", record.Text(CReplayInfoRecord::RIGHT_LEAGUE));
        // Side 0 is the left team and side 1 the right; players are numbered from 1 in both the
        // record and the widget names.
        for (int n = 1; n <= 3; ++n)
            for (int side = 0; side < 2; ++side)
                SetText(row + (side == 0 ? "_l_player" : "_r_player") + char('0' + n),
                        record.Text(CReplayInfoRecord::Player(side, n)));
        gui::SetImage(row + "_pic", picture);
    }
}

// Shows the arrow of the selected row and moves the panel sideways for odd rows: at a width of 800
// the offset is -348 / 800 = -0.435, at 1600 it is -0.2175. Without settings a width of 800 is
// assumed. Callers make sure first that a row is selected.
void CStageReplay::PlacePanel(const char* panel, const char* arrows) {
    for (int r = 0; r < kRows; ++r) gui::Show(std::string(arrows) + char('0' + r), r == m_nSelectedRow);
    const float width =
        SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : 800.0f;
    gui::Widget(panel).SetPosition(m_nSelectedRow % 2 == 0 ? 0.0f : kOddRowOffset / width, 0.0f, false);
}

void CStageReplay::RefreshMyInfo() {
    if (m_nTab != TAB_OWN) return;
    CWanted& panel = m_Panels[PANEL_OWN_INFO];
    // Wanted and shown being equal means nothing to do, so the texts are filled once per opening.
    // To refill a panel that is already open, a handler sets shown to false.
    if (panel.wanted == panel.shown) return;
    panel.shown = panel.wanted;
    gui::Show("gui_replay_player_info", panel.wanted);
    if (!panel.wanted || m_nSelectedRow < 0 || m_nSelectedRow >= kRows) return;
    const CReplayInfoRecord& record = m_PageBuffer[size_t(m_nSelectedRow)];
    SetText("gui_replay_player_info_name", record.Text(CReplayInfoRecord::TITLE));
    // Copies the text FillMyPage put in the row, another reason for the fill to run earlier in the
    // chain.
    SetText("gui_replay_player_info_time",
            gui::TextW(gui::Widget(Named("gui_replay_player_%d_time", m_nSelectedRow))));
    for (int side = 0; side < 2; ++side) {
        const char* format =
            side == 0 ? "gui_replay_player_info_l_text%d" : "gui_replay_player_info_r_text%d";
        for (int n = 1; n <= 3; ++n)
            SetText(Named(format, n - 1), record.Text(CReplayInfoRecord::Player(side, n)));
        SetText(Named(format, 3),
                record.Text(side == 0 ? CReplayInfoRecord::LEFT_LEAGUE : CReplayInfoRecord::RIGHT_LEAGUE));
    }
    SetText("gui_replay_player_info_text", record.Description());
    PlacePanel("gui_replay_player_info", "gui_replay_player_info_arrow_");
}

void CStageReplay::RefreshOfficialInfo() {
    if (m_nTab != TAB_OFFICIAL) return;
    CWanted& panel = m_Panels[PANEL_OFFICIAL_INFO];
    if (panel.wanted == panel.shown) return;
    panel.shown = panel.wanted;
    gui::Show("gui_replay_official_info", panel.wanted);
    // The entry is needed besides the record because the date and the mode come from its header.
    CReplayEntry* entry = EntryOfRow(TAB_OFFICIAL, m_nSelectedRow);
    if (!panel.wanted || entry == nullptr) return;
    const CReplayInfoRecord& record = m_PageBuffer[size_t(m_nSelectedRow)];
    SetText("gui_replay_official_info_name", record.Text(CReplayInfoRecord::TITLE));
    SetText("gui_replay_official_info_time", DateText(entry->m_Header.date));
    SetText("gui_replay_official_info_league", Joined({record.Text(CReplayInfoRecord::LEFT_LEAGUE),
                                                       record.Text(CReplayInfoRecord::RIGHT_LEAGUE)}));
    for (int side = 0; side < 2; ++side)
        SetText(side == 0 ? "gui_replay_official_info_homeplayers" : "gui_replay_official_info_awayplayers",
                Joined({record.Text(CReplayInfoRecord::Player(side, 1)),
                        record.Text(CReplayInfoRecord::Player(side, 2)),
                        record.Text(CReplayInfoRecord::Player(side, 3))}));
    std::u16string ground;
    std::string picture;
    // The result can be ignored: ground starts empty and stays so for an unknown map, which blanks
    // the field.
    FindMap(record.MapId(), ground, picture);
    SetText("gui_replay_official_info_ground", ground);
    SetText("gui_replay_official_info_mode", ModeName(OfficialModeText(entry->m_Header.mode)));
    SetText("gui_replay_official_info_text", record.Description());
    PlacePanel("gui_replay_official_info", "gui_replay_official_info_arrow_");
}

void CStageReplay::RefreshEditPanel() {
    CWanted& panel = m_Panels[PANEL_EDIT];
    // The boxes are filled once, when the panel opens. Filling them on each refresh would
    // overwrite what the player is typing.
    if (panel.wanted == panel.shown) return;
    panel.shown = panel.wanted;
    gui::Show("gui_replay_player_edit", panel.wanted);
    if (!panel.wanted || m_nSelectedRow < 0 || m_nSelectedRow >= kRows) return;
    const CReplayInfoRecord& record = m_PageBuffer[size_t(m_nSelectedRow)];
    ZURIRURI::CEditboxWidget name(gui::Widget("gui_replay_player_edit_name"));
    gui::SetTextW(name, record.Text(CReplayInfoRecord::TITLE));
    // The largest index lies beyond the text and puts the caret at its end.
    name.SetCaratIndex(unsigned(-1));
    ZURIRURI::CMultiLineEditboxWidget text(gui::Widget("gui_replay_player_edit_text"));
    gui::SetTextW(text, record.Description());
    text.SetCaratIndex(unsigned(-1));
}

// ---- Editing, playing, deleting ----

bool CStageReplay::SaveInfoEdit() {
    // Returns true when the file has been rewritten; on false OnEditConfirm leaves the edit panel
    // open with the player's text. A damaged entry is refused because its record was never read
    // properly.
    CReplayEntry* entry = EntryOfRow(TAB_OWN, m_nSelectedRow);
    if (entry == nullptr || entry->m_bDamaged) return false;
    std::u16string title = gui::TextW(gui::Widget("gui_replay_player_edit_name"));
    std::u16string description = gui::TextW(gui::Widget("gui_replay_player_edit_text"));
    // A multi-line box ends its text with a line break of its own.
    if (!description.empty() && description.back() == u'\n') description.pop_back();
    if (title.empty()) return false;
    // Both calls are made before either result is tested, so both texts get masked. Joining them
    // with && would skip the description whenever the title fails. The masked texts go back into
    // the boxes, and the player has to confirm again.
    const bool cleanTitle = progress::MaskProhibited(title);
    const bool cleanDescription = progress::MaskProhibited(description);
    if (!cleanTitle || !cleanDescription) {
        gui::SetTextW(gui::Widget("gui_replay_player_edit_name"), title);
        gui::SetTextW(gui::Widget("gui_replay_player_edit_text"), description);
        View().ShowText(2500);
        return false;
    }
    // Works on a copy, so the buffer behind the panels stays as it was if the rewrite fails. The
    // copy also carries over the fields the panel does not edit, such as the players and the map.
    CReplayInfoRecord record = m_PageBuffer[size_t(m_nSelectedRow)];
    record.SetText(CReplayInfoRecord::TITLE, title);
    record.SetDescription(description);
    std::string error;
    if (!entry->RewriteInfo(record, &error)) {
        ORVO_Print("Replay %s: not rewritten: %s\n", entry->Path().c_str(), error.c_str());
        return false;
    }
    m_PageBuffer[size_t(m_nSelectedRow)] = record;
    return true;
}

// Why this game cannot play the replay's match (empty when it can): the map and the computer
// players' attribute records the match was built from must be in the game's data, or its stage
// would not build.
std::string CStageReplay::Unplayable(const CReplayMatchSetup& setup) {
    if (SYSTEMINFO == nullptr) return "there is no game data";
    if (setup.MatchLength() <= 0)
        return "it was saved by an older game, without the length of its match, which its frames need";
    if (setup.m_Settings.empty())
        return "it was saved without the settings of its match, which its frames need";
    // A map id of -1 passes without a lookup; any other id must be in the table.
    if (setup.m_MapId != -1 && SYSTEMINFO->m_MapInfoTable.count(setup.m_MapId) == 0)
        return "its map " + std::to_string(setup.m_MapId) + " is not in the map table";
    for (const auto& [slot, record] : setup.m_Players) {
        // A zero byte here marks a player who is not computer-controlled, so no attribute record
        // is needed.
        if (record[CReplayMatchSetup::kPlayerComputerOffset] == 0) continue;
        // The id is stored in little-endian order inside the raw player record. A negative id
        // names no attribute record and is accepted.
        const int32_t id =
            int32_t(platform::LoadU32LE(record.data() + CReplayMatchSetup::kPlayerAIConfigOffset));
        if (id >= 0 && SYSTEMINFO->FindAIAttribute(std::to_string(id).c_str()) == nullptr)
            return "the computer player of slot " + std::to_string(slot) + " names attribute record " +
                   std::to_string(id) + ", which the game does not have";
    }
    return "";
}

void CStageReplay::PlaySelected() {
    // Official replays need the ticket item on the selected character. It is just looked for here;
    // this method does not use it up.
    if (m_nTab == TAB_OFFICIAL) {
        const CAccountChar* own = progress::SelectedCharacter();
        if (own == nullptr || !progress::HoldsSpecialItem(*own, progress::kReplayTicket)) {
            View().ShowText(58);
            return;
        }
    }
    CReplayEntry* entry = EntryOfRow(m_nTab, m_nSelectedRow);
    std::vector<uint8_t> bytes;
    if (entry == nullptr || REPLAYRECORDER == nullptr ||
        !entry->ReadAll(bytes, CReplayRecorder::kMaxFileSize))
        return;
    // The playback builds its stage from the players, the map and the computer players' records
    // of the file, whichever room the game was in last.
    CReplayContents contents;
    // Collects the reason for a refusal, whether from reading the file or from Unplayable. Any
    // text here stops the playback before the recorder or the GUI state is touched.
    std::string why;
    if (ReplayFile_Read(bytes.data(), bytes.size(), contents, why)) why = Unplayable(contents.m_Setup);
    if (!why.empty()) {
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "Replay: %s is not played: %s\n", entry->Path().c_str(), why.c_str());
        View().ShowText(platform::Utf8ToUtf16("This replay cannot be played: " + why + "."));
        return;
    }
    // The recorder gets the raw bytes and loads them itself; `contents` served for the check
    // alone. The state changes below wait for its success, so a refused file leaves the player on
    // this screen.
    if (!REPLAYRECORDER->LoadReplayBytes(bytes.data(), bytes.size())) return;
    CGuiStateView& state = View();
    // Recorded before NextStep moves the state on, while the current main stage is still the one
    // to return to.
    state.SetPreviousMainStage(state.CurrentMainStage());
    if (SYSTEMINFO != nullptr) {
        SYSTEMINFO->m_IsReplay = true;
        SYSTEMINFO->m_ModeType = MODE_NORMAL;
    }
    state.NotifyGameStart();
    state.NextStep();
    state.NextStep();
}

void CStageReplay::DeleteSelected() {
    auto& list = m_Lists[m_nTab == TAB_OFFICIAL];
    CReplayEntry* entry = EntryOfRow(m_nTab, m_nSelectedRow);
    if (entry == nullptr) return;
    // Copied because erasing the list element destroys the entry. The entry is closed before its
    // file is removed, since Windows normally refuses to delete a file that is still open.
    const std::string path = entry->Path();
    entry->Close();
    // The same index as in EntryOfRow, which has just shown that it lies inside the list.
    list.erase(list.begin() + long(size_t(m_nPage - 1) * kRows + size_t(m_nSelectedRow)));
    CountPages();
    // Deleting the sole entry of page 3 of 3 leaves two pages, so the page becomes 2 and the shown
    // page 1. The difference makes RefreshHeaders renew the page text and buttons and refill the
    // rows, which is needed even when the page number does not change.
    if (m_nPage > m_nPageCount) m_nPage = m_nPageCount;
    m_nShownPage = m_nPage - 1;
    platform::RemoveFile(path);
}

// ---- Handlers ----

void CStageReplay::OpenInfoPanel() {
    // Setting shown to false makes an already open panel count as changed, so it is filled again
    // for the newly chosen row.
    CWanted& panel = m_Panels[m_nTab == TAB_OFFICIAL ? PANEL_OFFICIAL_INFO : PANEL_OWN_INFO];
    panel.shown = false;
    panel.wanted = true;
}

bool CStageReplay::OnTypeChange(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    m_nTab = EventUserData(args) == 1 ? TAB_OFFICIAL : TAB_OWN;
    // Comes after the tab change because SortEntries works on the current tab's list. Code 0 keeps
    // that list's order.
    SortEntries(0);
    m_nSelectedRow = -1;
    // The selection may have been -1 before as well; -2 makes RefreshSelection redraw the markers
    // on the new tab's widgets regardless.
    m_nShownSelectedRow = -2;
    for (int32_t& sort : m_Sort) sort = SORT_NONE;
    return true;
}

bool CStageReplay::OnPageSort(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    int a = int(EventUserData(args));
    for (int32_t& sort : m_Sort) sort = SORT_NONE;
    // Codes come in pairs per column: 3 gives column (3 - 1) / 2 = 1 with remainder 1, ascending
    // by players; 6 gives column 2 with remainder 0, descending by mode. The SORT_ constants have
    // to match these remainders. The other columns were reset just above, so one column at most
    // shows an arrow.
    if (a >= 1 && a <= 6)
        m_Sort[(a - 1) / 2] = a % 2;
    else
        a = 0;
    SortEntries(a);
    return true;
}

bool CStageReplay::OnPageUp(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // Stops at the first page. Just the number changes here; the next Update redraws the rows. The
    // selection is dropped because a row number means another entry on another page.
    m_nPage = std::max(1, m_nPage - 1);
    m_nSelectedRow = -1;
    return true;
}

bool CStageReplay::OnPageDown(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    m_nPage = std::min(m_nPageCount, m_nPage + 1);
    m_nSelectedRow = -1;
    return true;
}

bool CStageReplay::OnReplay(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) PlaySelected();
    return true;
}

int CStageReplay::OnKeyUp(ORVO_UEvent* event) {
    if (stagekit::KeyCode(event) != stagekit::kKeyEscape) return 1;
    // The first Escape closes the edit panel and discards its text; with no edit panel open,
    // Escape leaves the screen. Here 0 is returned when the key was used and 1 when it was not.
    if (m_Panels[PANEL_EDIT].wanted) {
        m_Panels[PANEL_EDIT].wanted = false;
        return 0;
    }
    CloseAll();
    View().ApplyStageVisibility();
    return 0;
}

bool CStageReplay::OnClose(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // CloseAll marks the stage inactive, and ApplyStageVisibility then acts on that mark, so the
    // two must stay in this order.
    CloseAll();
    View().ApplyStageVisibility();
    return true;
}

bool CStageReplay::OnInfoOpen(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // As in OpenInfoPanel, this forces a refill when the panel is already open for another row.
    m_Panels[PANEL_OWN_INFO].shown = false;
    m_Panels[PANEL_OWN_INFO].wanted = true;
    m_nSelectedRow = ValidRow(EventUserData(args));
    return true;
}

bool CStageReplay::OnInfoEdit(const ORVOGUI::CEventArgs& args) {
    const CReplayEntry* entry = EntryOfRow(TAB_OWN, m_nSelectedRow);
    if (IsLeftClick(args) && entry != nullptr && !entry->m_bDamaged) m_Panels[PANEL_EDIT].wanted = true;
    return true;
}

bool CStageReplay::OnInfoDelete(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // Must come before the selection is cleared, since DeleteSelected finds its entry through
    // m_nSelectedRow.
    DeleteSelected();
    m_Panels[PANEL_OWN_INFO].wanted = false;
    m_nSelectedRow = -1;
    return true;
}

bool CStageReplay::OnInfoClose(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) m_Panels[PANEL_OWN_INFO].wanted = false;
    return true;
}

bool CStageReplay::OnOfficialInfoOpen(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    m_Panels[PANEL_OFFICIAL_INFO].shown = false;
    m_Panels[PANEL_OFFICIAL_INFO].wanted = true;
    m_nSelectedRow = ValidRow(EventUserData(args));
    return true;
}

bool CStageReplay::OnOfficialInfoClose(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) m_Panels[PANEL_OFFICIAL_INFO].wanted = false;
    return true;
}

bool CStageReplay::OnMovieSelect(const ORVOGUI::CEventArgs& args) {
    // A left click just selects the row; any other button also opens the current tab's info panel
    // for it.
    if (!IsLeftClick(args)) OpenInfoPanel();
    m_nSelectedRow = ValidRow(EventUserData(args));
    return true;
}

bool CStageReplay::OnSelectEnter(const ORVOGUI::CEventArgs& args) {
    // Tests the range alone, without asking whether the row has an entry. RefreshSelection does
    // the drawing.
    m_nHoveredRow = EventUserData(args) < uintptr_t(kRows) ? int32_t(EventUserData(args)) : -1;
    return true;
}

bool CStageReplay::OnSelectLeave(const ORVOGUI::CEventArgs&) {
    m_nHoveredRow = -1;
    return true;
}

bool CStageReplay::OnEditConfirm(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args) || !SaveInfoEdit()) return true;
    m_Panels[PANEL_EDIT].wanted = false;
    // Makes FillMyPage read the rewritten file again, so the row shows the new title.
    m_bListDirty = true;
    // Makes shown differ from wanted in either case. An open info panel is thus refilled with the
    // new texts after the page fill, and a closed one is simply hidden again.
    m_Panels[PANEL_OWN_INFO].shown = !m_Panels[PANEL_OWN_INFO].wanted;
    return true;
}

bool CStageReplay::OnEditCancel(const ORVOGUI::CEventArgs& args) {
    if (IsLeftClick(args)) m_Panels[PANEL_EDIT].wanted = false;
    return true;
}

bool CStageReplay::OnDoubleClick(const ORVOGUI::CEventArgs& args) {
    if (!IsLeftClick(args)) return true;
    // Selects first because PlaySelected works from m_nSelectedRow. An empty row gives -1, for
    // which no entry is found and nothing is played.
    m_nSelectedRow = ValidRow(EventUserData(args));
    PlaySelected();
    return true;
}
