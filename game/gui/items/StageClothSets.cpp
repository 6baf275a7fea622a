// The wardrobe's coordination sets: the boys' and girls' set lists, the composition panel with
// the chosen set's slots and the candidate parts from the bag, the description with the summed
// attribute bonuses, the compose request, the help, and the new set that can be worn or given.

#include <algorithm>
#include <string>

#include "api/ZuriRURIWidgets.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageClothPanels.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Composition runs as a chain: the chosen set decides the slots and the candidate parts, the
// player moves candidates into slots, and OnSetCombine sends the drawn slots to the server.
// Handlers change requested values, and the refresh steps draw what differs from the drawn copies.
// A slot holds -1 when the set does not use it, 0 when it waits for a part, and otherwise the
// object id of the part. m_nSetSelection holds -1 for nothing, a slot number, or 100 plus a
// candidate's index. The server's answer sets m_nNewSet, which opens the window of the new set.
constexpr int kListRows = 5;
// The first candidate shown is kept as a cell index, so scrolling multiplies and divides by this
// width.
constexpr int kCandidateColumns = 6;

std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str() != nullptr ? text.c_str() : "");
}

// Returns a pointer into the system table, or null when the table is absent or has no such set.
const SetCombineInfo* SetRecord(int32_t set) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_SetCombineTable.find(set);
    return found != SYSTEMINFO->m_SetCombineTable.end() ? &found->second : nullptr;
}

// The attribute text of a bonus type filled with a level.
std::u16string AttributeText(int32_t type, int32_t level) {
    return GuiText_Format(GuiText(710 + type), {CGuiTextValue(int64_t(level))});
}

}  // namespace

// ---- The set lists ----

void CClothSetsPanel::BuildSetLists() {
    // Clearing first keeps a repeated call from listing the sets twice.
    for (auto& list : m_Stage.m_SetLists) list.clear();
    if (SYSTEMINFO == nullptr) return;
    for (const auto& [set, record] : SYSTEMINFO->m_SetCombineTable) {
        const CItemInfo* item = Item(set);
        if (item == nullptr) continue;
        // The requirement is read as a bit mask, with 0 meaning no restriction. So 1 puts a set in
        // list 0, 2 in list 1, and 0 becomes 3 and puts it in both.
        const int32_t mask = item->ReqSex == 0 ? 3 : item->ReqSex;
        if ((mask & 1) != 0) m_Stage.m_SetLists[0].push_back(set);
        if ((mask & 2) != 0) m_Stage.m_SetLists[1].push_back(set);
    }
}

// Falls back to the empty image for an id without an item record, so m_Stage.Icon is asked for
// known items alone.
std::string CClothSetsPanel::SetIcon(int32_t itemId) {
    return Item(itemId) != nullptr ? m_Stage.Icon(itemId) : kEmptyImage;
}

// Takes an index into the whole candidate list, not a cell number; callers add m_nFirstCandidate.
// The pointer goes stale when the list is refilled and refers to another item after a sort.
const CItemObject* CClothSetsPanel::Candidate(int32_t n) const {
    return n >= 0 && size_t(n) < m_Stage.m_Candidates.size() ? &m_Stage.m_Candidates[size_t(n)] : nullptr;
}

// ---- The composition panel ----

void CClothSetsPanel::RefreshComposition() {
    if (m_Stage.m_bCombineOpen != m_Stage.m_bDrawnCombineOpen) {
        m_Stage.m_bDrawnCombineOpen = m_Stage.m_bCombineOpen;
        gui::Show("gui_cloth_combine_root", m_Stage.m_bCombineOpen);
        if (m_Stage.m_bCombineOpen) {
            m_Stage.m_bSetListOpen = true;
            m_Stage.m_bDrawnSetListOpen = false;
            m_Stage.m_nChosenSet = -1;
            // The value -2 is one that the requested side does not take, so the comparison fails
            // even when the request is -1.
            m_Stage.m_nDrawnChosenSet = -2;
            m_Stage.m_nFirstCandidate = 0;
            m_Stage.m_nDrawnFirstCandidate = -2;
            m_Stage.m_nSetSelection = -1;
            m_Stage.m_nDrawnSetSelection = -2;
            const CAccountChar* own = OwnChar();
            // Opens with the list that fits the player's character; without a character it is list
            // 1.
            m_Stage.m_nShownList = own != nullptr && own->GetSex() == 1 ? 0 : 1;
            m_Stage.m_nDrawnShownList = -2;
            for (int i = 0; i < CStageCloth::kSlots; ++i) {
                m_Stage.m_SetSlots[i] = -1;
                m_Stage.m_DrawnSetSlots[i] = 0;
            }
        }
    }
    if (!m_Stage.m_bCombineOpen) return;
    // The order matters. The chosen set fills the slots and candidates that the later steps draw,
    // and RefreshCandidates may correct the first candidate, which RefreshSetSelection uses to
    // find the marked cell.
    RefreshChosenSet();
    RefreshSetList();
    RefreshCandidates();
    RefreshSetSlots();
    RefreshSetSelection();
}

// Runs once per change of the chosen set and rebuilds what depends on it. Choosing the set that is
// already chosen therefore leaves the filled slots alone.
void CClothSetsPanel::RefreshChosenSet() {
    if (m_Stage.m_nChosenSet == m_Stage.m_nDrawnChosenSet) return;
    m_Stage.m_nDrawnChosenSet = m_Stage.m_nChosenSet;
    std::u16string name;
    std::string icon = kEmptyImage;
    if (m_Stage.m_nChosenSet == -1) {
        for (int i = 0; i < CStageCloth::kSlots; ++i) {
            m_Stage.m_SetSlots[i] = -1;
            // Makes RefreshSetSlots redraw on this pass, even if the new slots equal the old ones,
            // since the description text depends on the set too.
            m_Stage.m_DrawnSetSlots[i] = -2;
        }
        m_Stage.m_Candidates.clear();
    } else {
        if (const CItemInfo* item = Item(m_Stage.m_nChosenSet)) {
            name = Wide(item->Name);
            icon = SetIcon(m_Stage.m_nChosenSet);
        }
        if (const SetCombineInfo* record = SetRecord(m_Stage.m_nChosenSet)) {
            for (int i = 0; i < CStageCloth::kSlots; ++i) {
                // Each bit of ReqSlot stands for one slot. The value 5 has bits 0 and 2, so slots
                // 0 and 2 become 0 and wait for a part, while the others become -1.
                m_Stage.m_SetSlots[i] = (record->ReqSlot & (1 << i)) != 0 ? 0 : -1;
                m_Stage.m_DrawnSetSlots[i] = -2;
            }
            m_Stage.m_Candidates.clear();
            if (const CAccountChar* own = OwnChar())
                for (const auto& [id, object] : own->m_Inventory) {
                    // A candidate must be a part listed by the set, lie at bag position 100 or
                    // above, have started and not have run out.
                    const bool part = std::find(record->Items.begin(), record->Items.end(),
                                                object.GetItemId()) != record->Items.end();
                    if (part && object.GetBagPosition() >= 100 && IsStarted(object) && !IsOverdue(object))
                        m_Stage.m_Candidates.push_back(object);
                }
        }
    }
    gui::Show("gui_cloth_combine_l_sel_item_rank", m_Stage.m_nChosenSet != -1);
    gui::SetImage("gui_cloth_combine_l_sel_item_label", icon);
    for (const char* window : {"gui_cloth_combine_l_sel_name", "gui_cloth_combine_r_iteminfo_name",
                               "gui_cloth_combine_r_iteminfo_name_bg"})
        gui::SetText(window, name);
    // The old scroll position belonged to another candidate list, so the view goes back to the top
    // and is redrawn.
    m_Stage.m_nFirstCandidate = 0;
    m_Stage.m_nDrawnFirstCandidate = -2;
}

void CClothSetsPanel::RefreshSetList() {
    if (m_Stage.m_bSetListOpen != m_Stage.m_bDrawnSetListOpen) {
        m_Stage.m_bDrawnSetListOpen = m_Stage.m_bSetListOpen;
        gui::Show("gui_cloth_combine_r_itemlist", m_Stage.m_bSetListOpen);
    }
    if (!m_Stage.m_bSetListOpen) return;
    if (m_Stage.m_nShownList != m_Stage.m_nDrawnShownList) {
        m_Stage.m_nDrawnShownList = m_Stage.m_nShownList;
        m_Stage.m_nSetListRow = 0;
        m_Stage.m_nDrawnSetListRow = -2;
        // The window named after the list on display is hidden and the other one is shown: with
        // list 0, "boy" is hidden and "girl" visible.
        gui::Show("gui_cloth_combine_r_itemlist_boy", m_Stage.m_nShownList != 0);
        gui::Show("gui_cloth_combine_r_itemlist_girl", m_Stage.m_nShownList != 1);
    }
    if (m_Stage.m_nSetListRow == m_Stage.m_nDrawnSetListRow) return;
    m_Stage.m_nDrawnSetListRow = m_Stage.m_nSetListRow;
    // The mask keeps the index at 0 or 1.
    const std::vector<int32_t>& list = m_Stage.m_SetLists[m_Stage.m_nShownList & 1];
    // At least five rows are counted, so a short list still draws blank rows and the limit n -
    // kListRows cannot go below 0.
    const int32_t n = std::max(int32_t(list.size()), kListRows);
    gui::Show("gui_cloth_combine_r_itemlist_scroll_big", n > kListRows);
    // Keeps the last page full: with 7 sets and row 4 the row becomes 2. The drawn row moves
    // along, so no second redraw follows.
    if (m_Stage.m_nSetListRow > n - kListRows)
        m_Stage.m_nSetListRow = m_Stage.m_nDrawnSetListRow = n - kListRows;
    if (n > kListRows) {
        ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_cloth_combine_r_itemlist_scroll_big"));
        bar.SetDocumentSize(float(n));
        bar.SetScrollPosition(float(m_Stage.m_nSetListRow));
    }
    for (int r = 0; r < kListRows; ++r) {
        // Rows past the end of the list get -1 and are hidden and emptied below.
        const size_t at = size_t(m_Stage.m_nSetListRow + r);
        const int32_t set = at < list.size() ? list[at] : -1;
        const std::string area = gui::Named("gui_cloth_combine_r_itemlist_empty%d", r);
        const std::string rank = gui::Named("gui_cloth_combine_r_itemlist_item_rank%d", r);
        const std::string label = gui::Named("gui_cloth_combine_r_itemlist_item_label%d", r);
        const std::string name = gui::Named("gui_cloth_combine_r_itemlist_item_name_text%d", r);
        const std::string left = gui::Named("gui_cloth_combine_r_itemlist_item_l_text%d", r);
        const std::string right = gui::Named("gui_cloth_combine_r_itemlist_item_r_text%d", r);
        gui::Show(area, set != -1);
        gui::Show(rank, set != -1);
        // Stores the set id on the row's window, where OnSetListSelect reads it back as the
        // choice.
        SetData(area, set);
        const CItemInfo* item = set != -1 ? Item(set) : nullptr;
        gui::SetImage(label, set != -1 ? SetIcon(set) : kEmptyImage);
        gui::SetText(name, item != nullptr ? Wide(item->Name) : u"");
        gui::SetText(left, set != -1 ? GuiText(m_Stage.m_nShownList == 0 ? 1416 : 1417) : u"");
        const SetCombineInfo* record = set != -1 ? SetRecord(set) : nullptr;
        // Counts the used slots from the same bits that RefreshChosenSet turns into slots, so
        // ReqSlot 5 is shown as 2 pieces.
        int pieces = 0;
        for (int i = 0; record != nullptr && i < CStageCloth::kSlots; ++i)
            pieces += (record->ReqSlot & (1 << i)) != 0;
        gui::SetText(
            right, record != nullptr ? GuiText_Format(GuiText(1418), {CGuiTextValue(int64_t(pieces))}) : u"");
    }
}

void CClothSetsPanel::RefreshCandidates() {
    if (m_Stage.m_nFirstCandidate == m_Stage.m_nDrawnFirstCandidate) return;
    m_Stage.m_nDrawnFirstCandidate = m_Stage.m_nFirstCandidate;
    // Adding a full row before dividing leaves at least one blank cell at the end: 17 candidates
    // need 3 rows, 18 need 4. There are never fewer than the 3 rows on display.
    const int32_t rows =
        std::max((int32_t(m_Stage.m_Candidates.size()) + kCandidateColumns) / kCandidateColumns, 3);
    gui::Show("gui_cloth_combine_l_coorditem_scroll_big", rows > 3);
    int32_t firstRow = m_Stage.m_nFirstCandidate / kCandidateColumns;
    // With 20 candidates there are 4 rows, so the first row can be at most 1. A first candidate of
    // 18, which is row 3, is pulled back to row 1 and cell 6.
    if (firstRow > rows - 3) {
        firstRow = rows - 3;
        m_Stage.m_nFirstCandidate = m_Stage.m_nDrawnFirstCandidate = firstRow * kCandidateColumns;
    }
    if (rows > 3) {
        ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_cloth_combine_l_coorditem_scroll_big"));
        bar.SetDocumentSize(float(rows));
        bar.SetScrollPosition(float(firstRow));
    }
    for (int j = 0; j < CStageCloth::kCandidateCells; ++j) {
        const CItemObject* candidate = Candidate(m_Stage.m_nFirstCandidate + j);
        gui::SetImage(gui::Named("gui_cloth_combine_l_coorditem_item_rank%d", j),
                      candidate != nullptr && !candidate->m_Values.empty()
                          ? m_Stage.GradeMark(m_Stage.BonusTotal(*candidate))
                          : kEmptyImage);
        gui::SetImage(gui::Named("gui_cloth_combine_l_coorditem_item_label%d", j),
                      candidate != nullptr ? SetIcon(candidate->GetItemId()) : kEmptyImage);
        gui::Show(gui::Named("gui_cloth_combine_l_coorditem_item_select%d", j), candidate != nullptr);
    }
}

// Compares the whole slot array with its drawn copy, so one changed slot redraws all slots, the
// description and the compose button.
void CClothSetsPanel::RefreshSetSlots() {
    if (std::equal(std::begin(m_Stage.m_SetSlots), std::end(m_Stage.m_SetSlots),
                   std::begin(m_Stage.m_DrawnSetSlots)))
        return;
    // Besides marking the slots as drawn, this copy is what OnSetCombine sends later.
    std::copy(std::begin(m_Stage.m_SetSlots), std::end(m_Stage.m_SetSlots),
              std::begin(m_Stage.m_DrawnSetSlots));
    std::u16string text;
    const CItemInfo* set = m_Stage.m_nChosenSet != -1 ? Item(m_Stage.m_nChosenSet) : nullptr;
    if (set != nullptr) {
        text = Wide(set->Name) + u"\n";
        // The text for wearing the full set is found through the set's Bonus number and left out
        // when the table has no entry.
        const auto group = SYSTEMINFO->m_BonusSetGroupTable.find(set->Bonus);
        if (group != SYSTEMINFO->m_BonusSetGroupTable.end()) {
            const OrvoWString& groupText = group->second;
            text += u"\n" + GuiText(630) + u"\n" +
                    std::u16string(groupText.c_str() != nullptr ? groupText.c_str() : u"") + u"\n";
        }
    }
    // Bonuses of the same type are added up over all filled slots: two parts with +3 and +5 of one
    // type give a single line with 8. The map also orders the lines by type.
    std::map<int32_t, int32_t> sums;
    bool belongs = false, empty = false;
    for (int i = 0; i < CStageCloth::kSlots; ++i) {
        std::string mark = kEmptyImage, icon = kEmptyImage;
        const int32_t slot = m_Stage.m_SetSlots[i];
        gui::Show(gui::Named("gui_cloth_combine_l_coordslot_item_gray%d", i), slot == -1);
        // The two flags decide on the compose button: some slot must belong to the set, and none
        // of those may still be 0. Slots {12, -1, 40} allow it when the rest are -1, {12, 0, 40}
        // do not.
        if (slot != -1) belongs = true;
        if (slot == 0) empty = true;
        if (slot > 0)
            for (const CItemObject& candidate : m_Stage.m_Candidates) {
                // Slots store object ids, not list indices, so the part is searched for by id and
                // sorting the candidates does not disturb the filled slots.
                if (candidate.GetObjectId() != uint32_t(slot)) continue;
                icon = SetIcon(candidate.GetItemId());
                if (!candidate.m_Values.empty()) mark = m_Stage.GradeMark(m_Stage.BonusTotal(candidate));
                for (uint16_t id : candidate.m_Values) {
                    const auto bonus = SYSTEMINFO->m_BonusInfoTable.find(id);
                    if (bonus != SYSTEMINFO->m_BonusInfoTable.end())
                        sums[bonus->second.Type] += bonus->second.Plus;
                }
            }
        gui::SetImage(gui::Named("gui_cloth_combine_l_coordslot_item_rank%d", i), mark);
        gui::SetImage(gui::Named("gui_cloth_combine_l_coordslot_item_label%d", i), icon);
    }
    for (const auto& [type, sum] : sums) text += u"\n" + AttributeText(type, sum);
    gui::Enable("gui_cloth_combine_l_coordslot_compose", belongs && !empty);
    gui::SetText("gui_cloth_combine_r_iteminfo_describe", text);
}

// Marks at most one place, since slot numbers and candidate numbers share one value: with the
// first candidate at 6, cell 2 is marked when the selection is 108.
void CClothSetsPanel::RefreshSetSelection() {
    if (m_Stage.m_nSetSelection == m_Stage.m_nDrawnSetSelection) return;
    m_Stage.m_nDrawnSetSelection = m_Stage.m_nSetSelection;
    for (int i = 0; i < CStageCloth::kSlots; ++i)
        gui::SetImage(gui::Named("gui_cloth_combine_l_coordslot_item_select_side%d", i),
                      m_Stage.m_nSetSelection == i ? "set:actioncoach_07 image:select"
                                                   : "set:change_cloth_10 image:side");
    for (int j = 0; j < CStageCloth::kCandidateCells; ++j)
        gui::SetImage(gui::Named("gui_cloth_combine_l_coorditem_item_select_side%d", j),
                      m_Stage.m_nSetSelection == 100 + m_Stage.m_nFirstCandidate + j
                          ? "set:actioncoach_07 image:select"
                          : "set:change_cloth_10 image:side");
}

void CClothSetsPanel::RefreshHelp() {
    if (m_Stage.m_bHelpOpen == m_Stage.m_bDrawnHelpOpen) return;
    m_Stage.m_bDrawnHelpOpen = m_Stage.m_bHelpOpen;
    gui::Show("gui_cloth_combine_sethelp", m_Stage.m_bHelpOpen);
}

// ---- Composition handlers ----

bool CClothSetsPanel::OnCombine(const ORVOGUI::CEventArgs& args) {
    // Raises the request alone; the reset of the panel happens in RefreshComposition when it sees
    // the change.
    if (gui::MouseButton(args) == 0) m_Stage.m_bCombineOpen = true;
    return true;
}

bool CClothSetsPanel::OnCombineClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_bCombineOpen = false;
    return true;
}

bool CClothSetsPanel::OnCombineSelect(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_bSetListOpen = true;
    return true;
}

bool CClothSetsPanel::OnSetListClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_bSetListOpen = false;
    return true;
}

bool CClothSetsPanel::OnSetListSelect(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Only stores the id. Slots, candidates and texts follow in RefreshChosenSet on the next
    // refresh.
    m_Stage.m_nChosenSet = int32_t(DataOf(args));
    m_Stage.m_bSetListOpen = false;
    return true;
}

bool CClothSetsPanel::OnSetSex(const ORVOGUI::CEventArgs& args) {
    // Any non-zero window data means list 1. A change also sends the list back to its first row in
    // RefreshSetList.
    if (gui::MouseButton(args) == 0) m_Stage.m_nShownList = DataOf(args) != 0 ? 1 : 0;
    return true;
}

bool CClothSetsPanel::OnSetListBigBlue(const ORVOGUI::CEventArgs& args) {
    // Rounds to the nearest row; the refresh then moves the bar to that whole row.
    m_Stage.m_nSetListRow =
        int32_t(ZURIRURI::CScrollbarWidget(gui::EventWindow(args)).GetScrollPosition() + 0.5f);
    return true;
}

bool CClothSetsPanel::OnSetBigBlue(const ORVOGUI::CEventArgs& args) {
    // The bar counts rows while the state counts cells, so position 1.6 becomes row 2 and first
    // candidate 12.
    m_Stage.m_nFirstCandidate =
        int32_t(ZURIRURI::CScrollbarWidget(gui::EventWindow(args)).GetScrollPosition() + 0.5f) *
        kCandidateColumns;
    return true;
}

bool CClothSetsPanel::OnSetTypeSort(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The sort is stable, so parts of one tab keep their earlier order. Sorting by value and then
    // by type gives tabs with the strongest parts first in each.
    std::stable_sort(
        m_Stage.m_Candidates.begin(), m_Stage.m_Candidates.end(),
        [](const CItemObject& a, const CItemObject& b) { return a.GetBagTab() < b.GetBagTab(); });
    m_Stage.m_nFirstCandidate = 0;
    // Needed when the view already stands at the top: the first candidate is then unchanged, but
    // the cells hold other items.
    m_Stage.m_nDrawnFirstCandidate = -2;
    return true;
}

bool CClothSetsPanel::OnSetValueSort(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    std::stable_sort(m_Stage.m_Candidates.begin(), m_Stage.m_Candidates.end(),
                     [this](const CItemObject& a, const CItemObject& b) {
                         // Higher totals come first, and equal totals keep their order.
                         return m_Stage.BonusTotal(a) > m_Stage.BonusTotal(b);
                     });
    m_Stage.m_nFirstCandidate = 0;
    m_Stage.m_nDrawnFirstCandidate = -2;
    return true;
}

bool CClothSetsPanel::OnSetSelect(const ORVOGUI::CEventArgs& args) {
    const intptr_t u = DataOf(args);
    // The slot number comes from the window's data and is used as an array index, so anything
    // outside the array is ignored.
    if (u < 0 || u >= CStageCloth::kSlots) return true;
    // A button other than 0 takes the part out of the slot. Slots at -1 do not belong to the set,
    // and stay that way and cannot be selected.
    if (gui::MouseButton(args) != 0 && m_Stage.m_SetSlots[u] != -1) m_Stage.m_SetSlots[u] = 0;
    if (m_Stage.m_SetSlots[u] != -1) m_Stage.m_nSetSelection = int32_t(u);
    return true;
}

// The candidate's bag tab is the slot it goes into, and a part already there is replaced. The
// selection moves from the candidate to that slot. An index without a candidate, or a tab beyond
// the slots, changes nothing.
void CClothSetsPanel::PutCandidate(int32_t n) {
    const CItemObject* candidate = Candidate(n);
    if (candidate == nullptr || candidate->GetBagTab() >= CStageCloth::kSlots) return;
    m_Stage.m_SetSlots[candidate->GetBagTab()] = int32_t(candidate->GetObjectId());
    m_Stage.m_nSetSelection = candidate->GetBagTab();
}

bool CClothSetsPanel::OnSetItem(const ORVOGUI::CEventArgs& args) {
    // Cell plus scroll offset gives the list index: cell 3 with first candidate 6 is candidate 9,
    // selected as 109.
    const int32_t n = int32_t(DataOf(args)) + m_Stage.m_nFirstCandidate;
    // A button other than 0 puts the part in at once. Button 0 selects it for OnCombineItemSelect,
    // as does any button on a cell without a candidate.
    if (gui::MouseButton(args) != 0 && Candidate(n) != nullptr)
        PutCandidate(n);
    else
        m_Stage.m_nSetSelection = 100 + n;
    return true;
}

// Values below 100 are slots or no selection, so there is no candidate to put in.
bool CClothSetsPanel::OnCombineItemSelect(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && m_Stage.m_nSetSelection >= 100)
        PutCandidate(m_Stage.m_nSetSelection - 100);
    return true;
}

bool CClothSetsPanel::OnCombineReset(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    for (int32_t& slot : m_Stage.m_SetSlots)
        if (slot != -1) slot = 0;
    return true;
}

bool CClothSetsPanel::OnSetSelectEnter(const ORVOGUI::CEventArgs& args) {
    const intptr_t u = DataOf(args);
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    CTipsPanel* tips = Tips();
    const CAccountChar* own = OwnChar();
    if (tips == nullptr) return true;
    // An index outside the slots counts as an unused slot and clears the tip.
    const int32_t slot = u >= 0 && u < CStageCloth::kSlots ? m_Stage.m_SetSlots[u] : -1;
    // The tip is given an object id, so the part must still be in the inventory; otherwise any
    // older tip is cleared.
    if (own != nullptr && slot > 0 && own->m_Inventory.count(uint32_t(slot)) != 0)
        tips->ShowItemObjectTip(uint32_t(slot), int32_t(u), mouse.x, mouse.y, 2);
    else
        tips->ClearTip();
    return true;
}

bool CClothSetsPanel::OnSetItemEnter(const ORVOGUI::CEventArgs& args) {
    // An empty cell gives null here and clears the tip of the cell visited before.
    const CItemObject* candidate = Candidate(int32_t(DataOf(args)) + m_Stage.m_nFirstCandidate);
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    CTipsPanel* tips = Tips();
    if (tips == nullptr) return true;
    if (candidate != nullptr)
        tips->ShowItemObjectTip(candidate->GetObjectId(), candidate->GetBagTab(), mouse.x, mouse.y, 1);
    else
        tips->ClearTip();
    return true;
}

bool CClothSetsPanel::OnSetTipLeave(const ORVOGUI::CEventArgs&) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

bool CClothSetsPanel::OnSetHelp(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_bHelpOpen = true;
    return true;
}

bool CClothSetsPanel::OnSetHelpClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_bHelpOpen = false;
    return true;
}

bool CClothSetsPanel::OnSetCombine(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    uint32_t parts[CStageCloth::kSlots] = {};
    // Sends the slots as last drawn, the same state by which RefreshSetSlots enabled the button.
    // Both -1 and 0 go out as 0.
    for (int i = 0; i < CStageCloth::kSlots; ++i)
        parts[i] = m_Stage.m_DrawnSetSlots[i] > 0 ? uint32_t(m_Stage.m_DrawnSetSlots[i]) : 0u;
    const CItemInfo* set = m_Stage.m_nChosenSet != -1 ? Item(m_Stage.m_nChosenSet) : nullptr;
    if (set == nullptr) return true;
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->m_PendingRequests |= PENDING_SET_COMBINE;
        GAMECLIENT->SendCombineSetItem(uint32_t(m_Stage.m_nChosenSet),
                                       uint32_t(m_Stage.FirstFreePosition(set->Type)), parts);
    }
    // Dropping the chosen set makes the next refresh clear slots and candidates, so the parts just
    // sent are no longer offered.
    m_Stage.m_nChosenSet = -1;
    m_Stage.m_nSetSelection = -1;
    return true;
}

// ---- The new set ----

void CStageCloth::OnCombineSetItemOK(const CItemObject* object) {
    if (object == nullptr) return;
    m_nNewSet = int32_t(object->GetObjectId());
    m_nNewSetTab = object->GetBagTab();
    m_nDrawnFirstCell = -1;
    m_nSelection = -1;
}

void CClothSetsPanel::RefreshNewSet() {
    if (m_Stage.m_nNewSet == m_Stage.m_nDrawnNewSet) return;
    m_Stage.m_nDrawnNewSet = m_Stage.m_nNewSet;
    // Valid ids are above 0, so both 0 and -1 hide the window.
    gui::Show("gui_cloth_combine_setget", m_Stage.m_nNewSet > 0);
    if (m_Stage.m_nNewSet <= 0) return;
    const CAccountChar* own = OwnChar();
    const auto found = own != nullptr ? own->m_Inventory.find(uint32_t(m_Stage.m_nNewSet))
                                      : CItemObjectMap::const_iterator();
    if (own == nullptr || found == own->m_Inventory.end()) {
        // The set is no longer in the inventory. The drawn value still holds its id, so the next
        // refresh notices the -1 and hides the window.
        m_Stage.m_nNewSet = -1;
        return;
    }
    CItemInfo* item = Item(found->second.GetItemId());
    if (item == nullptr || !item->LoadIconScheme()) return;
    m_Stage.m_Icons.push_back(found->second.GetItemId());
    gui::SetImage("gui_cloth_combine_setget_item_label", IconImage(*item));
    gui::SetText("gui_cloth_combine_setget_name", Wide(item->Name));
    std::u16string text = Wide(item->Name) + u"\n";
    // Adds up the new set's own bonus values by type, as RefreshSetSlots does for the parts. Ids
    // missing from the bonus table are skipped.
    std::map<int32_t, int32_t> sums;
    for (uint16_t id : found->second.m_Values) {
        const auto bonus = SYSTEMINFO->m_BonusInfoTable.find(id);
        if (bonus != SYSTEMINFO->m_BonusInfoTable.end()) sums[bonus->second.Type] += bonus->second.Plus;
    }
    for (const auto& [type, sum] : sums) text += u"\n" + AttributeText(type, sum);
    // Without a single known bonus, one fixed text takes the place of the attribute lines.
    if (sums.empty()) text += u"\n" + GuiText(709);
    gui::SetText("gui_cloth_combine_setget_describe", text);
}

bool CClothSetsPanel::OnSetGetClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_nNewSet = -1;
    return true;
}

bool CClothSetsPanel::OnSetGift(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0 || m_Stage.m_nNewSet <= 0) return true;
    CGuiStateView& state = m_Stage.View();
    // The id is copied before the stage changes, so the attachment does not depend on what the
    // change does to m_nNewSet.
    const uint32_t object = uint32_t(m_Stage.m_nNewSet);
    state.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_SEND_ITEM);
    // The mailbox can be fetched once it is the current stage, hence the change first. If it is
    // not available, no item is attached.
    if (CMailboxView* mailbox = state.GetStageAs<CMailboxView>(STAGE_MAILBOX))
        mailbox->SetAttachment(object, m_Stage.m_nNewSetTab);
    return true;
}

bool CClothSetsPanel::OnSetWear(const ORVOGUI::CEventArgs& args) {
    // Works on the drawn id, which is the set the player sees in the window.
    if (gui::MouseButton(args) != 0 || m_Stage.m_nDrawnNewSet <= 0) return true;
    // The id is kept in m_nWearObject, because m_nNewSet is cleared below to close the window.
    m_Stage.m_nWearObject = m_Stage.m_nDrawnNewSet;
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->m_PendingRequests |= PENDING_OPEN;
        GAMECLIENT->SendOpenPackage(uint32_t(m_Stage.m_nWearObject));
    }
    m_Stage.m_nNewSet = -1;
    return true;
}
