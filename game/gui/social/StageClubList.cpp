// The club screen's club list: paging, sorting by a column, the name search, a club's
// information (fetched once and cached), the rights help and the list's tab of a member.

#include <algorithm>

#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageClubPanels.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// A strict "a comes before b" test, as std::sort needs it: for two clubs that compare equal it
// must be false both ways round.
typedef bool (*ClubOrder)(const CClubListEntry&, const CClubListEntry&);

bool NameBefore(const CClubListEntry& a, const CClubListEntry& b) {
    return a.Name() < b.Name();  // unit by unit, unsigned
}

// Indexed by the sort key. Odd keys sort upwards and even keys downwards, in pairs for level,
// name, points and members, so key 4 gives the names from last to first. Key 0 means unsorted and
// has no function, so it must not reach std::sort.
const ClubOrder kClubOrders[9] = {
    nullptr,
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Level() < b.Level(); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Level() > b.Level(); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return NameBefore(a, b); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return NameBefore(b, a); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Points() < b.Points(); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Points() > b.Points(); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Members() < b.Members(); },
    [](const CClubListEntry& a, const CClubListEntry& b) { return a.Members() > b.Members(); },
};

// The classes as the help's columns 1 to 4 take them: leader, officer, normal, in prison.
const int32_t kHelpClasses[4] = {4, 3, 0, 1};

// Gives an empty text when there is no system data or the table lacks the level, so callers can
// draw the result without a check. The table's text is read as 16-bit units up to its first zero.
std::u16string LevelName(uint16_t level) {
    if (SYSTEMINFO == nullptr) return std::u16string();
    const auto found = SYSTEMINFO->m_GuildLevelTable.find(level);
    return found != SYSTEMINFO->m_GuildLevelTable.end()
               ? std::u16string(reinterpret_cast<const char16_t*>(found->second.GUILD_Level_name.c_str()))
               : std::u16string();
}

std::u16string Decimal(int64_t value) {
    return Ascii(std::to_string(value));
}

}  // namespace

// ---- The list ----

void CStageClub::OnGuildList(uint32_t count, const uint8_t* records) {
    // The answer replaces the former list. The records lie back to back, kSize bytes each, and
    // null records leave the list empty. What the pages draw is m_ShownClubs, which takes over
    // these clubs in UseFullClubList or in a search.
    m_Clubs.clear();
    for (uint32_t i = 0; records != nullptr && i < count && i < kMaxClubs; ++i) {
        CClubListEntry entry;
        std::copy(records + CClubListEntry::kSize * i, records + CClubListEntry::kSize * (i + 1),
                  entry.bytes);
        m_Clubs.push_back(entry);
    }
}

void CClubListPanel::SortClubList() {
    // Keeps the null entry of key 0 and anything past the table's end from being called.
    if (m_Stage.m_nSortKey < 1 || m_Stage.m_nSortKey > 8) return;
    std::sort(m_Stage.m_ShownClubs.begin(), m_Stage.m_ShownClubs.end(), kClubOrders[m_Stage.m_nSortKey]);
    // The requested page differs from the shown one, so the next UpdateClubList draws page 1 again
    // even if it was already open. The selection is dropped because its index now means another
    // club.
    m_Stage.m_Page = {1, 0};
    m_Stage.m_Selection = {-1, -2};
}

void CClubListPanel::UseFullClubList() {
    // A copy, so sorting or filtering the shown clubs leaves m_Clubs complete and in the order
    // received.
    m_Stage.m_ShownClubs = m_Stage.m_Clubs;
}

bool CClubListPanel::OnClubListSort(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t key = int32_t(gui::EventUserData(args));
    // A second click on the same column turns the order round: a column that carries key 3 gives
    // 3, then 4, then 3 again. This needs odd keys in the columns' user data.
    m_Stage.m_nSortKey = m_Stage.m_nSortKey == key ? key + 1 : key;
    SortClubList();
    return true;
}

bool CClubListPanel::OnClubList(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args))
        m_Stage.m_Selection.requested =
            int32_t(gui::EventUserData(args)) - 1 + (m_Stage.m_Page.shown - 1) * CStageClub::kLines;
    return true;
}

bool CClubListPanel::OnClubListDouble(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Works out the selection itself, so it does not depend on a single click having come first.
    m_Stage.m_Selection.requested =
        int32_t(gui::EventUserData(args)) - 1 + (m_Stage.m_Page.shown - 1) * CStageClub::kLines;
    const int32_t at = m_Stage.m_Selection.requested;
    // The last page can have empty lines, whose index lies past the end of the list. An entry with
    // id -1 stands for no club.
    if (at < 0 || size_t(at) >= m_Stage.m_ShownClubs.size() ||
        m_Stage.m_ShownClubs[size_t(at)].Id() == uint32_t(-1))
        return true;
    ShowClubInfo(int32_t(m_Stage.m_ShownClubs[size_t(at)].Id()));
    // UpdateClubInfo keeps the information hidden until this is set, even when the club's record
    // is cached.
    m_Stage.m_bInfoAllowed = true;
    return true;
}

bool CClubListPanel::OnClubListSearch(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::u16string text = gui::Text("gui_club_club_list_search");
    m_Stage.m_ShownClubs.clear();
    // Searches the full list and not the last result, so a shorter text can bring clubs back and
    // an empty one brings back all of them. The text may stand anywhere in the name, and capitals
    // count.
    for (const CClubListEntry& entry : m_Stage.m_Clubs)
        if (text.empty() || entry.Name().find(text) != std::u16string::npos)
            m_Stage.m_ShownClubs.push_back(entry);
    m_Stage.m_Page = {1, 0};
    m_Stage.m_Selection = {-1, -2};
    return true;
}

bool CClubListPanel::OnClubListReturn(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The shown club has to go as well: as long as its information is drawn, UpdateClubInfo asks
    // for the list to be hidden.
    m_Stage.m_ClubShown.requested = -1;
    m_Stage.m_bInfoAllowed = false;
    m_Stage.m_ClubListVisible.requested = 1;
    return true;
}

void CClubListPanel::UpdateClubList() {
    if (m_Stage.m_ClubListVisible.Changed()) {
        m_Stage.m_ClubListVisible.shown = m_Stage.m_ClubListVisible.requested;
        gui::Show("gui_club_club_list_root", m_Stage.m_ClubListVisible.shown != 0);
        if (m_Stage.m_ClubListVisible.shown == 0) return;
        gui::SetText("gui_club_club_list_search", u"");
    }
    if (m_Stage.m_ClubListVisible.shown == 0) return;
    // Rounds up, so one club over a full page opens another page. An empty list still counts as
    // one page and reads "1/1".
    const int32_t pages = std::max<int32_t>(
        1, int32_t((m_Stage.m_ShownClubs.size() + CStageClub::kLines - 1) / CStageClub::kLines));
    if (m_Stage.m_Page.Changed() || m_Stage.m_bDirty) {
        m_Stage.m_Page.shown = m_Stage.m_Page.requested;
        // A new page marks the screen dirty too, the flag on which UpdateClubInfo also redraws.
        m_Stage.m_bDirty = true;
        gui::Enable("gui_club_club_list_back_button", m_Stage.m_Page.shown > 1);
        gui::Enable("gui_club_club_list_next_button", m_Stage.m_Page.shown < pages);
        gui::SetTextA("gui_club_club_list_page_number", gui::Named("%d/%d", m_Stage.m_Page.shown, pages));
        for (int n = 1; n <= CStageClub::kLines; ++n) {
            const int64_t at = int64_t(m_Stage.m_Page.shown - 1) * CStageClub::kLines + n - 1;
            const bool filled = at >= 0 && at < int64_t(m_Stage.m_ShownClubs.size());
            const CClubListEntry* entry = filled ? &m_Stage.m_ShownClubs[size_t(at)] : nullptr;
            gui::SetText(gui::Named("gui_club_club_list_%02d_lv", n),
                         entry != nullptr ? LevelName(entry->Level()) : u"");
            gui::SetText(gui::Named("gui_club_club_list_%02d_name", n),
                         entry != nullptr ? entry->Name() : u"");
            gui::SetText(gui::Named("gui_club_club_list_%02d_pt", n),
                         entry != nullptr ? Decimal(entry->Points()) : u"");
            gui::SetText(gui::Named("gui_club_club_list_%02d_num", n),
                         entry != nullptr ? Decimal(entry->Members()) + u"/" + Decimal(entry->Limit()) : u"");
            // The emblem packs two item numbers: the front in the upper 16 bits, the back in the
            // lower. 0x00050003 is front 5 on back 3.
            gui::SetImage(gui::Named("gui_club_club_list_%02d_emblem_front", n),
                          entry != nullptr ? ItemImage(int32_t(entry->Emblem() >> 16)) : kDefaultImage);
            gui::SetImage(gui::Named("gui_club_club_list_%02d_emblem_back", n),
                          entry != nullptr ? ItemImage(int32_t(entry->Emblem() & 0xFFFF)) : kDefaultImage);
            gui::Show(gui::Named("gui_club_club_list_%02d_select", n), entry != nullptr);
        }
    }
    // Two keys share an arrow: 5 and 6 both give (key + 1) / 2 = 3. With key 0 no arrow is shown.
    for (int arrow = 1; arrow <= 4; ++arrow)
        gui::Show(gui::Named("gui_club_club_list_tital_arrow%d", arrow),
                  m_Stage.m_nSortKey != 0 && (m_Stage.m_nSortKey + 1) / 2 == arrow);
    m_Stage.DrawSelectedLine("gui_club_club_list_line_%02d_bg%d");
}

// ---- A club's information ----

void CClubListPanel::ShowClubInfo(int32_t club, bool waiting) {
    // A cached club needs no request: UpdateClubInfo draws it from the cache at its next run.
    if (m_Stage.Cached(uint32_t(club)) != nullptr) {
        m_Stage.m_ClubShown.requested = club;
        return;
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetGuildInfo(uint32_t(club));
    if (waiting) m_Stage.SetWaiting(true);
    // Nothing is shown until the answer comes; OnGuildInfo then asks for the club itself and ends
    // the waiting.
    m_Stage.m_ClubShown.requested = -1;
}

void CStageClub::OnGuildInfo(uint32_t club, const uint8_t* info, const uint8_t* extra, uint32_t length,
                             const char16_t* text) {
    SetWaiting(false);
    // Makes room only for a club that is new to the cache. The entry given up is the first in the
    // container's order, and a club already there is refreshed in place.
    if (m_Cache.size() >= kMaxClubs && Cached(club) == nullptr) m_Cache.erase(m_Cache.begin());
    CClubRecord& record = m_Cache[club];
    record.id = club;
    // The record joins both parts: info fills bytes 0 to 303, extra bytes 304 to 331. The member
    // count at 308 is therefore byte 4 of extra. A part that is null leaves the cached bytes as
    // they were.
    if (info != nullptr) std::copy(info, info + 304, record.info);
    if (extra != nullptr) std::copy(extra, extra + 28, record.info + 304);
    record.explanation.clear();
    // Ends at the given length or at the first zero, whichever comes first.
    for (uint32_t i = 0; text != nullptr && i < length && text[i] != 0; ++i)
        record.explanation.push_back(text[i]);
    m_ClubShown.requested = int32_t(club);
    m_ClubListVisible.requested = 0;
    m_bDirty = true;
}

void CClubListPanel::UpdateClubInfo() {
    if (!m_Stage.m_ClubShown.Changed() && !m_Stage.m_bDirty) return;
    m_Stage.m_ClubShown.shown = m_Stage.m_ClubShown.requested;
    // The record is looked up anew at each redraw, since it may have left the cache meanwhile, as
    // when the club was disbanded. The information is then hidden.
    const CClubRecord* record = m_Stage.m_ClubShown.shown != -1 && m_Stage.m_bInfoAllowed
                                    ? m_Stage.Cached(uint32_t(m_Stage.m_ClubShown.shown))
                                    : nullptr;
    if (record == nullptr) {
        gui::Show("gui_club_club_info_root", false);
        return;
    }
    gui::Show("gui_club_club_info_root", true);
    m_Stage.m_ClubListVisible.requested = 0;
    const uint32_t emblem = record->U32(148);
    const std::string back = ItemImageUnloaded(int32_t(emblem & 0xFFFF));
    const std::string front = ItemImageUnloaded(int32_t(emblem >> 16));
    // An empty image name leaves the widget's present image in place.
    if (!back.empty()) gui::SetImage("gui_club_club_info_emblem1", back);
    if (!front.empty()) gui::SetImage("gui_club_club_info_emblem0", front);
    const std::u16string name = ReadName(record->At(8), 0);
    gui::SetText("gui_club_club_info_name", name);
    gui::SetText("gui_club_club_info_name_shadow", name);
    gui::SetText("gui_club_club_info_explain", record->explanation);
    // In the order of texts 6060 to 6064, each of which takes one value: the member count at index
    // 3 goes into text 6063.
    const std::u16string values[5] = {name, LevelName(record->U16(152)), Decimal(record->U32(140)),
                                      Decimal(record->U16(308)), ReadName(record->At(76), 0)};
    for (int i = 0; i < 5; ++i) {
        const std::u16string line = TextWith(6060 + i, {values[i]});
        for (int j = 0; j < 2; ++j) gui::SetText(gui::Named("gui_club_club_info_info%d_%d", i, j), line);
    }
}

// ---- The rights help ----

bool CClubListPanel::OnHelpScroll(const ORVOGUI::CEventArgs& args) {
    m_Stage.m_HelpScroll.requested = RoundScrollbar(gui::EventWindow(args).GetName());
    return true;
}

void CClubListPanel::UpdateHelp() {
    if (m_Stage.m_Help.Changed()) {
        m_Stage.m_Help.shown = m_Stage.m_Help.requested;
        gui::Show("gui_club_help_root", m_Stage.m_Help.shown != 0);
        if (m_Stage.m_Help.shown == 0) return;
        // Requested and shown differ, so opening the help draws it from the first right even if it
        // was last closed there.
        m_Stage.m_HelpScroll = {0, -1};
    }
    if (m_Stage.m_Help.shown == 0 || !m_Stage.m_HelpScroll.Changed()) return;
    m_Stage.m_HelpScroll.shown = m_Stage.m_HelpScroll.requested;
    // Puts the bar on the whole step that RoundScrollbar gave, so that it agrees with the rows
    // drawn.
    if (gui::IsShown("gui_club_help_explain_scrollbar"))
        ZURIRURI::CScrollbarWidget(gui::Widget("gui_club_help_explain_scrollbar"))
            .SetScrollPosition(float(m_Stage.m_HelpScroll.shown));
    // Nine rights fit at once. Scrolled to 5, the rows show rights 5 to 13 with texts 6205 to
    // 6213.
    for (int e = 0; e < 9; ++e) {
        const int32_t right = m_Stage.m_HelpScroll.shown + e;
        gui::SetText(gui::Named("gui_club_help_explain_text_%02d", e + 1), Text(6200 + right));
        for (int column = 1; column <= 4; ++column) {
            // A class that the duty table lacks has no rights and gets no marks in its column.
            uint32_t rights = 0;
            if (SYSTEMINFO != nullptr) {
                const auto duty = SYSTEMINFO->m_GuildDutyTable.find(kHelpClasses[column - 1]);
                if (duty != SYSTEMINFO->m_GuildDutyTable.end()) rights = uint32_t(duty->second);
            }
            // The range is checked before the shift, because shifting a 32-bit value by 32 or more
            // is undefined. The shift binds tighter than the &, so this tests bit "right" alone.
            gui::Show(gui::Named("gui_club_help_explain_yes%d_%02d", column, e + 1),
                      right >= 0 && right < 32 && (rights >> right & 1u) != 0);
        }
    }
}

// ---- A member's club list (panel 109) ----

void CClubListPanel::ShowClubListTab() {
    m_Stage.m_pOwnPanel->ShowOwnPanel("gui_club_club_right_clublist_root", 4);
    // Right 14 decides whether the change button is there at all.
    gui::Show("gui_club_clublist_change", (m_Stage.m_nRights >> 14 & 1u) != 0);
    // Forces the next UpdateClubList to take the list as newly opened: it shows the root, empties
    // the search text and draws page 1.
    m_Stage.m_ClubListVisible = {1, 0};
    m_Stage.m_Page = {1, -2};
    m_Stage.m_Selection.requested = -1;
    UseFullClubList();
}

// Hides the change button while a club's information is open and brings it back with the list, for
// members with right 14.
void CClubListPanel::UpdateClubListChange() {
    gui::Show("gui_club_clublist_change",
              m_Stage.m_ClubShown.shown == -1 && (m_Stage.m_nRights >> 14 & 1u) != 0);
}
