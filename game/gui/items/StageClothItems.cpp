// The wardrobe's items: the bag grid of the current tab, the worn slots and the model, the
// selection and the information panel, the delete confirmation, the cell events, the item
// actions with their requests, drag and drop between the grid and the worn slots, and the
// answers of the game client.

#include <string>

#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURIWidgets.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageClothPanels.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Positions in a tab's bag below this number are worn slots and those from it up are bag cells.
// The widgets carry the same numbering in their user data, which is why one comparison with
// kFirstBag tells a worn slot from a grid cell throughout these methods.
constexpr int32_t kFirstBag = 100;

bool IsSetKind(const CItemObject& object) {
    return object.GetKind() == 'd' || object.GetKind() == 'e';
}

// Decimal digits and the minus sign are plain ASCII, so widening each char to char16_t one by one
// gives valid UTF-16. Text with other characters must go through platform::Utf8ToUtf16 instead.
std::u16string Number(int64_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// Gives 0 when there is no own character. MaskSex then fails for every item, while ExactSex still
// passes items that require no sex.
uint8_t OwnSex() {
    const CAccountChar* own = OwnChar();
    return own != nullptr ? own->GetSex() : 0;
}

}  // namespace

// ---- Lookups ----

CItemObject* CStageCloth::ObjectAt(int32_t tab, int32_t position) const {
    // The lookup takes two steps: the tab's bag maps a position to an object id, and the inventory
    // maps that id to the object. A missing character, a tab out of range, a free position or an
    // id the inventory lacks all give null, so callers can pass an unchecked selection. The
    // pointer leads into the inventory's own entry; what has to outlast a request is kept as an
    // object id, as m_nDeleteObject is.
    CAccountChar* own = OwnChar();
    if (own == nullptr || tab < 0 || tab >= kBagTabCount) return nullptr;
    const auto at = own->m_BagTabs[tab].find(int16_t(position));
    if (at == own->m_BagTabs[tab].end()) return nullptr;
    const auto object = own->m_Inventory.find(at->second);
    return object != own->m_Inventory.end() ? &object->second : nullptr;
}

int32_t CStageCloth::FirstFreePosition(int32_t tab) const {
    const CAccountChar* own = OwnChar();
    // Counts up from 100 until the tab's bag has no entry: with 100, 101 and 103 taken the result
    // is 102. Without a character or with a bad tab it is 100. Nothing is reserved, so two calls
    // for one tab give the same position until the bag changes.
    int32_t position = kFirstBag;
    if (own == nullptr || tab < 0 || tab >= kBagTabCount) return position;
    while (own->m_BagTabs[tab].count(int16_t(position)) != 0) ++position;
    return position;
}

int32_t CStageCloth::BonusTotal(const CItemObject& object) const {
    int32_t total = 0;
    for (uint16_t id : object.m_Values) {
        const auto bonus =
            SYSTEMINFO != nullptr ? SYSTEMINFO->m_BonusInfoTable.find(id) : CBonusInfoTable::const_iterator();
        // The null test has to come first: without SYSTEMINFO the iterator is a default one, which
        // may not be compared with a table's end. Ids the table does not hold add nothing to the
        // total.
        if (SYSTEMINFO != nullptr && bonus != SYSTEMINFO->m_BonusInfoTable.end()) total += bonus->second.Plus;
    }
    return int32_t(int16_t(total));
}

// The user data of a grid cell names its place on the screen, so the scroll offset is added: cell
// 103 with m_nFirstCell at 10 is bag position 113. A worn slot's object lies in the bag tab of the
// same number at the position of the same number, hence u is passed twice.
CItemObject* CStageCloth::CellObject(intptr_t u) const {
    if (u >= kFirstBag) return ObjectAt(m_nShownTab, int32_t(u) + m_nFirstCell);
    return ObjectAt(int32_t(u), int32_t(u));
}

CItemObject* CStageCloth::SelectedObject() const {
    // Covers bag cells alone and gives null while a worn slot is selected, so the wear, open, gift
    // and delete buttons do nothing then. SelectionObject is the lookup that handles both cases.
    return m_nSelection >= kFirstBag ? ObjectAt(m_nShownTab, m_nSelection) : nullptr;
}

bool CStageCloth::ExactSex(int32_t reqSex) const {
    // Compares for equality, with 0 meaning no requirement. A requirement of 3 would fail here for
    // a character whose sex is 1, although MaskSex accepts it.
    return reqSex == 0 || reqSex == OwnSex();
}

bool CStageCloth::MaskSex(int32_t reqSex) const {
    // Treats the requirement as a set of bits, and 0 as both of them. A requirement of 2 against
    // sex 1 gives 2 & 1 = 0 and fails; a requirement of 0 becomes 3, and 3 & 1 = 1 passes.
    return ((reqSex == 0 ? 3 : reqSex) & OwnSex()) != 0;
}

std::string CStageCloth::Icon(int32_t itemId) {
    CItemInfo* item = Item(itemId);
    if (item == nullptr || !item->LoadIconScheme()) return kEmptyImage;
    // Each successful load adds an entry, even for an id already in the list, so an item drawn in
    // two cells or drawn again later appears several times. An item whose icon fails to load
    // leaves no entry and shows the empty image.
    m_Icons.push_back(itemId);
    return IconImage(*item);
}

std::string CStageCloth::GradeMark(int32_t total) const {
    // Totals up to 2 give the first mark, 3 and 4 the second, 5 and more the third. ShowStatus
    // repeats these limits with other images, so a change here has to be made there too, or the
    // grid and the panel will disagree.
    return total < 3   ? "set:change_cloth_10 image:rare"
           : total < 5 ? "set:change_cloth_10 image:very"
                       : "set:change_cloth_10 image:extra";
}

void CStageCloth::Say(int32_t textId) const {
    View().ShowText(textId);
}

// ---- Requests ----

void CStageCloth::Wear(const CItemObject& object, int32_t slot) {
    if (GAMECLIENT == nullptr) return;
    // The pending bit is set before the request goes out, as in the other requests here. The
    // object stays where it is in the meantime; grid and selection follow in OnGameEquipOK.
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(uint16_t(slot), object.GetObjectId());
}

// Names the slot to empty and the bag position to fill, not the object. Callers pick a free
// position beforehand, either through FirstFreePosition or from the empty cell the item was
// dropped on.
void CStageCloth::TakeOff(int32_t slot, int32_t position) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_UNLOAD;
    GAMECLIENT->SendUnloadItem(uint16_t(slot), uint16_t(position));
}

void CStageCloth::Unwrap(const CItemObject& object) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_OPEN;
    GAMECLIENT->SendOpenPackage(object.GetObjectId());
}

// ---- The bag grid ----

void CStageCloth::RefreshGrid() {
    if (m_nCurrentTab != m_nShownTab) {
        // The selection the reset chose belongs to this tab: only a change from a drawn tab drops it.
        if (m_nSelection >= kFirstBag && m_nShownTab != -2) m_nSelection = -1;
        m_nShownTab = m_nCurrentTab;
        m_nFirstCell = 0;
        // Any value other than the 0 just set to m_nFirstCell would do: the mismatch gets the
        // method past the comparison below, so the new tab's cells are drawn in this same call.
        m_nDrawnFirstCell = 1;
        for (int i = 0; i < kTabSlots; ++i)
            gui::Show(gui::Named("gui_cloth_lab_up%d", i), m_TabIds[i] == m_nCurrentTab);
    }
    // This comparison decides whether the cells are redrawn. The game client's answers put -1 into
    // m_nDrawnFirstCell to force a redraw although the scroll position stays the same.
    if (m_nFirstCell == m_nDrawnFirstCell) return;
    m_nDrawnFirstCell = m_nFirstCell;
    // The selection frames depend on which positions the cells show, so a redrawn grid also makes
    // RefreshInfo run again, even when the selection itself is unchanged.
    m_nDrawnSelection = -2;
    const CAccountChar* own = OwnChar();
    const CBagSlotMap* bag = own != nullptr && m_nShownTab >= 0 ? &own->m_BagTabs[m_nShownTab] : nullptr;
    const int32_t d = bag != nullptr && !bag->empty() ? bag->rbegin()->first : 0;
    // Turns the last occupied position into a count of rows, with at least the three visible ones.
    // Position 113 gives (113 - 95) / 5 = 3 rows. Position 114 ends its row, since 115 divides by
    // 5, so 3 becomes 4 and an empty row follows to drop items into. An empty bag gives d = 0 and
    // ends at 3.
    const int32_t e = d >= kFirstBag ? (d - 95) / kColumns : 0;
    const int32_t rows = std::max((d + 1) % kColumns == 0 ? e + 1 : e, 3);
    int32_t firstRow = m_nFirstCell / kColumns;
    // The bag may have shrunk since the last scroll. With 4 rows left and the view starting at row
    // 2, the start goes back to row 1 and both copies become 5; setting both keeps the next frame
    // from drawing the grid again.
    if (firstRow > rows - 3) {
        firstRow = rows - 3;
        m_nFirstCell = m_nDrawnFirstCell = firstRow * kColumns;
    }
    ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_cloth_scroll_big"));
    bar.SetVisible(rows > 3);
    if (rows > 3) {
        bar.SetDocumentSize(float(rows));
        bar.SetScrollPosition(float(firstRow));
    }
    for (int i = 0; i < kCells; ++i) {
        std::string icon = kEmptyImage, mark = kEmptyImage, cover = kEmptyImage;
        if (const CItemObject* object = ObjectAt(m_nShownTab, kFirstBag + m_nFirstCell + i)) {
            if (Item(object->GetItemId()) != nullptr) icon = Icon(object->GetItemId());
            // A set's own mark goes before the grade mark. For other objects the grade appears
            // only once they are started, so a wrapped item does not give away its bonuses in the
            // grid.
            if (IsSetKind(*object))
                mark = "set:change_cloth_13 image:set";
            else if (IsStarted(*object) && !object->m_Values.empty())
                mark = GradeMark(BonusTotal(*object));
            // Wrapped is tested before overdue, so an object that has not been started gets the
            // wrapping whatever its dates say.
            if (!IsStarted(*object))
                cover = "set:change_cloth_10 image:wrap";
            else if (IsOverdue(*object))
                cover = "set:change_cloth_08 image:item_big_disable";
        }
        gui::SetImage(gui::Named("gui_cloth_select_label%d", i), icon);
        gui::SetImage(gui::Named("gui_cloth_wrap%d", i), cover);
        gui::SetImage(gui::Named("gui_cloth_rate%d", i), mark);
    }
}

bool CStageCloth::OnBigBlue(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CScrollbarWidget bar(gui::EventWindow(args));
    // The bar counts rows and may stand between two of them. Adding 0.5 before the cut rounds to
    // the nearest row, and multiplying keeps the first cell at the start of a row: 1.6 becomes row
    // 2 and cell 10, 1.4 becomes row 1 and cell 5.
    m_nFirstCell = int32_t(bar.GetScrollPosition() + 0.5f) * kColumns;
    return true;
}

bool CStageCloth::OnTabChanged(const ORVOGUI::CEventArgs& args) {
    // Changes the requested tab alone; RefreshGrid notices the difference from m_nShownTab, drops
    // a bag selection and scrolls to the top.
    if (gui::MouseButton(args) == 0) m_nCurrentTab = int32_t(DataOf(args) & 0xFFFF);
    return true;
}

// ---- Worn slots and the model ----

void CStageCloth::RefreshWorn() {
    const CAccountChar* own = OwnChar();
    uint32_t objects[kSlots] = {}, base[kSlots] = {};
    if (own != nullptr) EquipLists(*own, objects, base);
    bool same = true;
    // Compares object ids over all kSlots slots, not just those with a tab on this page, so a
    // change in a slot that is not displayed rebuilds the model as well. While the ids stay equal,
    // the costly rebuild is skipped.
    for (int i = 0; i < kSlots; ++i) same = same && objects[i] == m_Outfit[i];
    if (same) return;
    for (int i = 0; i < kSlots; ++i) m_Outfit[i] = objects[i];
    BuildModel();
    for (int i = 0; i < kTabSlots; ++i) {
        // The widgets are numbered by place on the page, the outfit by slot, and m_TabIds
        // translates between them. A negative entry means the place is unused, so its widgets are
        // hidden.
        const int32_t t = m_TabIds[i];
        const std::string rate = gui::Named("gui_cloth_say_select_rate%d", i);
        const std::string label = gui::Named("gui_cloth_say_select_label%d", i);
        bool locked = false;
        if (t < 0) {
            gui::Show(rate, false);
            gui::Show(label, false);
        } else {
            std::string icon = kEmptyImage, mark = kEmptyImage;
            const auto object =
                own != nullptr ? own->m_Inventory.find(objects[t]) : CItemObjectMap::const_iterator();
            // Testing own first keeps the default iterator from being compared when there is no
            // character. An id of 0 stands for an empty slot and leaves both images empty.
            if (own != nullptr && objects[t] != 0 && object != own->m_Inventory.end()) {
                const CItemInfo* item = Item(object->second.GetItemId());
                if (item != nullptr) icon = Icon(object->second.GetItemId());
                if (IsSetKind(object->second))
                    mark = "set:change_cloth_13 image:set";
                else if (!object->second.m_Values.empty())
                    mark = GradeMark(BonusTotal(object->second));
                // The lock appears when the object listed for this slot is of another type. If
                // slot 2 lists an object whose item has Type 1, slot 2 is shown locked.
                locked = item != nullptr && item->Type != t;
            }
            gui::Show(rate, true);
            gui::SetImage(rate, mark);
            gui::Show(label, true);
            gui::SetImage(label, icon);
        }
        gui::Show(gui::Named("gui_cloth_say_select_lock%d", i), locked);
    }
}

// ---- Selection and information panel ----

// "remaining/duration" of an object; "-/-" without a running duration.
std::u16string CStageCloth::TimeText(const CItemObject& object) const {
    // The order of the tests matters: no duration comes first, then overdue, then not started, so
    // an overdue object reads 0 of its days before its start is looked at. A start date of 1.0 or
    // less counts as no day used yet.
    const int32_t days = Duration(object);
    const bool activated = IsStarted(object), wornOut = IsOverdue(object);
    if (days == 0) return u"-/-";
    if (wornOut) return u"0/" + Number(days);
    if (!activated) return u"-/-";
    if (StartDate(object) <= 1.0) return Number(days) + u"/" + Number(days);
    const int64_t now = GAMECLIENT != nullptr ? GAMECLIENT->GetServerTime() : 0;
    // Whole days only, since the integer division drops the rest. An object of 30 days started 36
    // hours ago has 129600 / 86400 = 1 day elapsed and reads 29/30.
    const int64_t elapsed = (now - OleDateToSeconds(StartDate(object))) / 86400;
    return Number(days - elapsed) + u"/" + Number(days);
}

// The bonus icons and levels: one bonus in the single pair, several in the two pairs (the last
// one in the second).
void CStageCloth::ShowBonuses(const CItemObject& object) {
    const bool several = object.m_Values.size() > 1;
    for (const char* window : {"gui_cloth_sx_01", "gui_cloth_lv_01", "gui_cloth_sx_02", "gui_cloth_lv_02"})
        gui::Show(window, several);
    gui::Show("gui_cloth_sx_03", !several);
    gui::Show("gui_cloth_lv_03", !several);
    bool first = true;
    // The first bonus is written to both the two-pair widgets and the single pair, and visibility
    // set above decides which is seen. Each later bonus writes the second pair, so with three the
    // third replaces the second. The backgrounds are set in every pass and the last pass decides:
    // one bonus leaves BG04 visible, several leave BG03.
    for (uint16_t id : object.m_Values) {
        const auto bonus = SYSTEMINFO->m_BonusInfoTable.find(id);
        const bool known = bonus != SYSTEMINFO->m_BonusInfoTable.end();
        const int32_t index = known ? bonus->second.Index : 0;
        const std::u16string plus = Number(known ? bonus->second.Plus : 0);
        char image[64];
        // The images exist per group of ten, so the index is cut to its ten and padded to three
        // digits: 47 selects image 040. An unknown bonus counts as index 0 and image 000.
        std::snprintf(image, sizeof image, "set:change_cloth_14 image:%03d", index - index % 10);
        for (const char* window :
             {first ? "gui_cloth_sx_01" : "gui_cloth_sx_02", first ? "gui_cloth_sx_03" : ""})
            if (*window != 0) gui::SetImage(window, image);
        for (const char* window :
             {first ? "gui_cloth_lv_01" : "gui_cloth_lv_02", first ? "gui_cloth_lv_03" : ""})
            if (*window != 0) gui::SetText(window, plus);
        gui::Show("gui_cloth_down_right_BG03", !first);
        gui::Show("gui_cloth_down_right_BG04", first);
        first = false;
    }
}

// Returns the status image and, on the way, shows the bonus widgets or the sign for an object
// without bonuses. It hides nothing that belongs to another case, so RefreshInfo has to hide all
// of these windows before the call.
std::string CStageCloth::ShowStatus(const CItemObject& object) {
    const bool activated = IsStarted(object);
    std::string status;
    if (!activated) {
        status = "set:change_cloth_08 image:wrapped";
    } else if (IsSetKind(object)) {
        status = "set:change_cloth_11 image:set";
    } else if (!object.m_Values.empty()) {
        const int32_t total = BonusTotal(object);
        status = total > 4   ? "set:change_cloth_08 image:extra"
                 : total > 2 ? "set:change_cloth_11 image:very"
                             : "set:change_cloth_08 image:rare";
        ShowBonuses(object);
    } else {
        gui::Show("gui_cloth_sx_00", true);
        status = "set:change_cloth_08 image:normal";
    }
    // Being worn out overrides the image chosen above, but the bonuses already shown stay, so the
    // panel still tells what an expired item carries.
    return activated && IsOverdue(object) ? "set:change_cloth_08 image:wornout" : status;
}

void CStageCloth::ShowButtons(const CItemObject& object) const {
    const bool activated = IsStarted(object), wornOut = IsOverdue(object);
    // The position alone tells worn from stored. It splits the buttons into Remove for a worn
    // object and Wear, Gift and Delete for one in the bag, while Fix depends on expiry and shows
    // for both.
    const bool inBag = object.GetBagPosition() >= kFirstBag;
    gui::Show("gui_cloth_Open", !activated);
    gui::Show("gui_cloth_Wear", activated && !wornOut && inBag);
    gui::Show("gui_cloth_Fix", wornOut);
    gui::Show("gui_cloth_Remove", !inBag);
    gui::Show("gui_cloth_Gift", inBag);
    gui::Show("gui_cloth_Delete", inBag);
    gui::Show("gui_cloth_Saparate", IsSetKind(object));
    const int32_t edition = stagekit::Edition();
    // Separate and compose share the choice by kind: a set shows the first, anything else the
    // second. Separating further needs a started, unexpired set in the bag and an edition other
    // than 3 and 4; composing is enabled in edition 0 alone.
    gui::Enable("gui_cloth_Saparate", activated && !wornOut && inBag && edition != 3 && edition != 4);
    gui::Show("gui_cloth_compose", !IsSetKind(object));
    gui::Enable("gui_cloth_compose", edition == 0);
}

const CItemObject* CStageCloth::SelectionObject() const {
    if (m_nSelection >= kFirstBag) return ObjectAt(m_nShownTab, m_nSelection);
    const CAccountChar* own = OwnChar();
    if (m_nSelection < 0 || m_nSelection >= kSlots || own == nullptr) return nullptr;
    uint32_t objects[kSlots] = {}, base[kSlots] = {};
    // For a worn slot the object comes from the equipment list, not from the slot's own bag tab. A
    // slot covered by an object kept under another slot's number is therefore resolved as well.
    EquipLists(*own, objects, base);
    const auto found = own->m_Inventory.find(objects[m_nSelection]);
    return objects[m_nSelection] != 0 && found != own->m_Inventory.end() ? &found->second : nullptr;
}

void CStageCloth::RefreshInfo() {
    if (m_nSelection == m_nDrawnSelection) return;
    m_nDrawnSelection = m_nSelection;
    // Frames are reset on all cells and worn slots, so the old one needs no remembering. With
    // m_nFirstCell at 5, selection 107 puts the frame on cell 2; if the selected position is
    // scrolled out of view, no cell is framed.
    for (int i = 0; i < kCells; ++i)
        gui::SetImage(gui::Named("gui_cloth_select_side%d", i), kFirstBag + m_nFirstCell + i == m_nSelection
                                                                    ? "set:actioncoach_07 image:select"
                                                                    : "set:change_cloth_10 image:side");
    for (int j = 0; j < kTabSlots; ++j)
        gui::SetImage(gui::Named("gui_cloth_say_select_side%d", j),
                      m_TabIds[j] >= 0 && m_TabIds[j] == m_nSelection ? "set:actioncoach_07 image:select"
                                                                      : "set:change_cloth_10 image:side");
    // Everything that depends on the object is hidden first, because ShowStatus and ShowBonuses
    // mainly turn things on. Without this, the previous selection's bonuses and buttons would
    // remain, above all when nothing is selected now.
    for (const char* window :
         {"gui_cloth_sx_00", "gui_cloth_sx_01", "gui_cloth_lv_01", "gui_cloth_sx_02", "gui_cloth_lv_02",
          "gui_cloth_sx_03", "gui_cloth_lv_03", "gui_cloth_Open", "gui_cloth_Wear", "gui_cloth_Fix",
          "gui_cloth_Remove", "gui_cloth_Gift", "gui_cloth_Delete", "gui_cloth_Info", "gui_cloth_Saparate",
          "gui_cloth_down_right_BG03", "gui_cloth_down_right_BG04"})
        gui::Show(window, false);
    gui::Enable("gui_cloth_Saparate", false);
    ShowEnable("gui_cloth_compose", true, false);
    if (m_pPreview != nullptr) m_pPreview->Clear();
    const CItemObject* object = SelectionObject();
    const CItemInfo* item = object != nullptr ? Item(object->GetItemId()) : nullptr;
    // The blank defaults are what the panel shows without an object. An object whose item is
    // unknown keeps the empty name but still gets its time, status and buttons.
    std::u16string name, time;
    std::string status = kEmptyImage;
    if (object != nullptr) {
        if (m_pPreview != nullptr) m_pPreview->ShowItemById(object->GetItemId());
        if (item != nullptr)
            name = platform::Utf8ToUtf16(item->Name.c_str() != nullptr ? item->Name.c_str() : "");
        time = TimeText(*object);
        status = ShowStatus(*object);
        ShowButtons(*object);
    }
    gui::SetText("gui_cloth_name_text_shadow", name);
    gui::SetText("gui_cloth_name_text", name);
    gui::SetText("gui_cloth_time_text", time);
    gui::SetImage("gui_cloth_object_status", status);
}

// ---- The delete confirmation ----

void CStageCloth::RefreshMessage() {
    // The drawn copy starts at 0 and the request at -1, so with these initial values the first
    // call differs and hides the message window. Value 0 is the delete question.
    if (m_nMessage == m_nDrawnMessage) return;
    m_nDrawnMessage = m_nMessage;
    gui::Show("gui_cloth_msg", m_nMessage != -1);
    if (m_nMessage == -1) return;
    gui::Show("gui_cloth_message_yes", m_nMessage < 1);
    gui::Show("gui_cloth_message_no", m_nMessage < 1);
    gui::Show("gui_cloth_message_ok", m_nMessage > 1);
    gui::SetText("gui_cloth_message_text", m_nMessage == 0 ? GuiText(1401) : u"");
}

bool CStageCloth::OnDelete(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CItemObject* object = SelectedObject();
    if (object == nullptr) return true;
    // Keeps the id, not the pointer or the position, since the selection and the bag may change
    // before the answer. Nothing is sent until ConfirmDelete.
    m_nDeleteObject = object->GetObjectId();
    m_nMessage = 0;
    return true;
}

void CStageCloth::ConfirmDelete() {
    // Only the object the question named, and only while it still lies in the bag: a click on
    // another cell, a tab change or a wear in between must not make "yes" drop something else.
    CAccountChar* own = OwnChar();
    const auto object = own != nullptr ? own->m_Inventory.find(m_nDeleteObject) : CItemObjectMap::iterator();
    // Besides the object's own conditions, the question must have been drawn: a "yes" that arrives
    // before RefreshMessage has shown it deletes nothing. The id and the message are cleared
    // whatever the outcome, so a second "yes" finds id 0.
    if (m_nDrawnMessage == 0 && own != nullptr && m_nDeleteObject != 0 && object != own->m_Inventory.end() &&
        object->second.GetBagPosition() >= kFirstBag && GAMECLIENT != nullptr) {
        GAMECLIENT->m_PendingRequests |= PENDING_DROP;
        GAMECLIENT->SendDropItem(m_nDeleteObject);
    }
    m_nDeleteObject = 0;
    m_nMessage = -1;
}

bool CStageCloth::OnMsgYes(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) ConfirmDelete();
    return true;
}

bool CStageCloth::OnMsgNo(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) {
        m_nMessage = -1;
        m_nDeleteObject = 0;
    }
    return true;
}

// ---- Cell events ----

bool CStageCloth::OnCellEnter(const ORVOGUI::CEventArgs& args) {
    m_strUnderMouse = gui::EventName(args);
    // Hovering alone prepares a drag: the cell under the mouse becomes the source, which
    // OnMouseDragStart picks up. During a drag the source is frozen and just the target follows
    // the mouse.
    if (!m_bDragging) m_strDragSource = m_strUnderMouse;
    const intptr_t u = DataOf(args);
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    CTipsPanel* tips = Tips();
    if (tips == nullptr) return true;
    const int32_t tab = u < kFirstBag ? int32_t(u) : m_nShownTab;
    if (const CItemObject* object = CellObject(u))
        tips->ShowItemObjectTip(object->GetObjectId(), tab, mouse.x, mouse.y, u < kFirstBag ? 2 : 1);
    else
        tips->ClearTip();
    return true;
}

bool CStageCloth::OnCellLeave(const ORVOGUI::CEventArgs&) {
    // Keeps the source while dragging, because the drag leaves its own cell at once and
    // OnMouseDragEnd still needs to know where it began.
    if (!m_bDragging) m_strDragSource.clear();
    m_strUnderMouse.clear();
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

bool CStageCloth::OnCellDown(const ORVOGUI::CEventArgs& args) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    const intptr_t u = DataOf(args);
    if (u > 99) {
        // The selection holds the bag position, not the cell on the screen, so it stays on the
        // same object when the grid scrolls. Clicking a worn slot selects the slot number and also
        // requests that slot's tab.
        m_nSelection = int32_t(u) + m_nFirstCell;
    } else {
        m_nSelection = int32_t(u);
        m_nCurrentTab = int32_t(u);
    }
    // The second button acts at once, by the object's state: a wrapped one in the bag is
    // unwrapped, an overdue one goes to repair, another is worn if the sex fits, and a worn one is
    // taken off.
    if (gui::MouseButton(args) == 1) {
        // The current tab may have just changed: the worn slot's own bag is the tab's.
        CItemObject* object = ObjectAt(m_nCurrentTab, m_nSelection);
        const CItemInfo* item = object != nullptr ? Item(object->GetItemId()) : nullptr;
        if (object != nullptr && m_nSelection >= kFirstBag && item == nullptr) {
            // An object of an item the game's tables do not know can be neither opened nor worn.
            Say(1400);
        } else if (object != nullptr && m_nSelection >= kFirstBag) {
            const int32_t reqSex = item->ReqSex;
            if (!IsStarted(*object)) {
                if (ExactSex(reqSex))
                    Unwrap(*object);
                else
                    Say(1412);
            } else if (IsOverdue(*object)) {
                // Holds the object's id, not a position; -1 means that no repair is requested.
                m_nRepair = int32_t(object->GetObjectId());
            } else if (MaskSex(reqSex)) {
                Wear(*object, m_nCurrentTab);
            } else {
                Say(1400);
            }
        } else if (object != nullptr) {
            // The item returns to the bag tab of its own slot, so the free position is looked up
            // there and not in the tab still shown.
            TakeOff(int32_t(u), FirstFreePosition(int32_t(u)));
        }
    }
    if (m_bDragging) {
        // A press during a drag abandons it. The cell under the mouse is made the source after
        // ClearDrag, so that a new drag can begin there without the mouse leaving and entering
        // again.
        ClearDrag();
        m_strDragSource = m_strUnderMouse;
        m_strUnderMouse.clear();
    }
    return true;
}

// ---- Buttons ----

bool CStageCloth::OnWear(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CItemObject* object = SelectedObject();
    if (object == nullptr) return true;
    const CItemInfo* item = Item(object->GetItemId());
    if (!ExactSex(item != nullptr ? item->ReqSex : 0)) {
        Say(1400);
        return true;
    }
    // Bag tabs and worn slots share their numbers, so the object's tab serves as the slot to
    // equip.
    Wear(*object, object->GetBagTab());
    return true;
}

bool CStageCloth::OnRemove(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // For a worn selection the slot is also the position in its bag tab. If the shown tab has
    // moved on to another slot, the lookup finds nothing at that position and no request is sent.
    if (ObjectAt(m_nShownTab, m_nSelection) != nullptr && m_nSelection >= 0 && m_nSelection < kFirstBag)
        TakeOff(m_nShownTab, FirstFreePosition(m_nShownTab));
    return true;
}

bool CStageCloth::OnReset(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Sends one request per worn object, over slots of both pages. The free positions cannot clash
    // although no answer has come yet, because each slot is emptied into its own tab's bag.
    for (int32_t tab = 0; tab < kSlots; ++tab)
        if (ObjectAt(tab, tab) != nullptr) TakeOff(tab, FirstFreePosition(tab));
    return true;
}

bool CStageCloth::OnOpen(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CItemObject* object = SelectedObject();
    if (object == nullptr) return true;
    const CItemInfo* item = Item(object->GetItemId());
    if (item == nullptr)
        Say(1400);  // an item the game's tables do not know: its sex is none to match
    else if (ExactSex(item->ReqSex))
        Unwrap(*object);
    else
        Say(1412);
    return true;
}

bool CStageCloth::OnGift(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CItemObject* object = SelectedObject();
    const CAccountChar* own = OwnChar();
    if (object == nullptr || own == nullptr) return true;
    if (own->GetStarPoints() < 1) {
        Say(2722);
        return true;
    }
    // A gift has to be still wrapped; the star point test above comes first, so a player without
    // points gets that message even for an opened item.
    if (IsStarted(*object)) {
        Say(2723);
        return true;
    }
    CGuiStateView& state = View();
    // Id and tab are read out before the stage changes, so nothing after ChangeStage depends on
    // the object pointer.
    const uint32_t objectId = object->GetObjectId();
    const int32_t tab = object->GetBagTab();
    state.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_SEND_ITEM);
    if (CMailboxView* mailbox = state.GetStageAs<CMailboxView>(STAGE_MAILBOX))
        mailbox->SetAttachment(objectId, tab);
    return true;
}

// ---- Drag and drop ----

int CStageCloth::OnMouseDragStart(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    if (!m_bDragging && !m_strDragSource.empty()) {
        const intptr_t u = DataOf(m_strDragSource);
        const CItemObject* object = CellObject(u);
        // An empty cell or an object of an unknown item starts no drag. The tip is cleared below
        // in either case.
        if (object != nullptr && Item(object->GetItemId()) != nullptr) {
            const std::string label = u >= kFirstBag
                                          ? gui::Named("gui_cloth_select_label%d", int(u) - kFirstBag)
                                          : gui::Named("gui_cloth_say_select_label%d", 0);
            std::string image = label;
            // A worn slot's user data is a slot number, while its label is numbered by place, so
            // the place is searched in m_TabIds: if entry 2 holds 8, slot 8 uses label 2. Bag
            // cells need no search, as cell 103 has label 3.
            for (int i = 0; u < kFirstBag && i < kTabSlots; ++i)
                if (m_TabIds[i] == int32_t(u)) image = gui::Named("gui_cloth_say_select_label%d", i);
            HangDragIcon(View(), *m_pDragIcon, image);
            m_bDragging = true;
        }
    }
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return 1;
}

int CStageCloth::OnMouseDragEnd(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    if (m_bDragging && !m_strUnderMouse.empty()) {
        const intptr_t s = DataOf(m_strDragSource), t = DataOf(m_strUnderMouse);
        CItemObject* source = CellObject(s);
        if (s >= kFirstBag && source != nullptr) {
            const CItemInfo* item = Item(source->GetItemId());
            // Dropping on the grid asks for a move to the position now under the mouse: cell 107
            // with m_nFirstCell at 5 means 112. On a worn slot the drop counts only if the slot
            // belongs to the shown tab; others are ignored without a message.
            if (t >= kFirstBag && GAMECLIENT != nullptr) {
                GAMECLIENT->m_PendingRequests |= PENDING_MOVE;
                GAMECLIENT->SendMoveItem(source->GetObjectId(), uint16_t(t + m_nFirstCell));
            } else if (t == m_nShownTab) {
                if (MaskSex(item != nullptr ? item->ReqSex : 0))
                    Wear(*source, m_nShownTab);
                else
                    Say(1400);
            }
        } else if (s < kFirstBag && source != nullptr && t >= kFirstBag) {
            CItemObject* target = ObjectAt(m_nShownTab, int32_t(t) + m_nFirstCell);
            if (target == nullptr) {
                TakeOff(int32_t(s), int32_t(t) + m_nFirstCell);
            } else {
                // The cell is occupied and cannot receive the worn item, so the request is to wear
                // the object lying there, subject to its sex requirement.
                const CItemInfo* item = Item(target->GetItemId());
                if (MaskSex(item != nullptr ? item->ReqSex : 0))
                    Wear(*target, m_nShownTab);
                else
                    Say(1400);
            }
        }
    }
    if (m_bDragging) RemoveDragIcon(*m_pDragIcon);
    // Runs for every end of a drag, whether or not a request went out. The cell now under the
    // mouse becomes the next source, since no enter event may follow while the mouse rests on it.
    m_strDragSource = m_strUnderMouse;
    m_bDragging = false;
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return 1;
}

// ---- Answers ----

void CStageCloth::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0, so a short event cannot read past the end of
    // the list.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    switch (event.type) {
        case ITEMEVENT_FIX_ITEM_OK:
            OnGameFixItemOK(int32_t(field(0)), int32_t(field(2)), field(5));
            return;
        case ITEMEVENT_DROP_ITEM_OK:
            OnGameDropItemOK();
            return;
        case ITEMEVENT_EQUIP_OK:
            OnGameEquipOK(int32_t(field(1)), uint32_t(field(2)));
            return;
        case ITEMEVENT_UNLOAD_OK:
            OnGameUnloadOK(int32_t(field(2)));
            return;
        case ITEMEVENT_OPEN_PACKAGE_OK:
            OnGameOpenPackageOK(uint32_t(field(1)));
            return;
        case ITEMEVENT_MOVE_ITEM_OK:
            OnGameMoveItemOK(int32_t(field(3)));
            return;
        case ITEMEVENT_ITEM_TIME_OUT:
            OnGameItemTimeout();
            return;
        case ITEMEVENT_SEPARATE_SET_OK:
            OnSeparateSetItemOK();
            return;
        case ITEMEVENT_COMBINE_SET_OK:
            OnCombineSetItemOK(event.record);
            return;
        default:
            return;
    }
}

void CStageCloth::OnGameEquipOK(int32_t slot, uint32_t objectId) {
    // Ends the wait for a new set to be worn, once the id that comes back is the awaited one.
    // Selecting the slot moves the panel from the bag cell to the worn object; the forced grid
    // redraw refreshes the panel too.
    if (m_nWearObject != -1 && uint32_t(m_nWearObject) == objectId) m_nWearObject = -1;
    m_nDrawnFirstCell = -1;
    m_nSelection = slot;
}

void CStageCloth::OnGameUnloadOK(int32_t emptiedSlot) {
    m_nDrawnFirstCell = -1;
    m_nSelection = emptiedSlot;
}

void CStageCloth::OnGameDropItemOK() {
    m_nDrawnFirstCell = -1;
    m_nSelection = -1;
}

void CStageCloth::OnGameMoveItemOK(int32_t position2) {
    m_nDrawnFirstCell = -1;
    m_nSelection = position2;
    m_nDrawnSelection = -1;
}

void CStageCloth::OnGameOpenPackageOK(uint32_t objectId) {
    // A new set unwrapped to be worn is put on at once, in the tab it was made for.
    if (m_nWearObject != -1 && uint32_t(m_nWearObject) == objectId && GAMECLIENT != nullptr) {
        // m_nWearObject stays set here. OnGameEquipOK clears it when the same id is confirmed as
        // worn.
        GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
        GAMECLIENT->SendEquipItem(uint16_t(m_nNewSetTab), objectId);
    }
    m_nDrawnFirstCell = -1;
    m_nDrawnSelection = -2;
}

void CStageCloth::OnGameItemTimeout() {
    // Keeps the selection and just invalidates both drawn copies, so covers, time text and buttons
    // are worked out again for objects that may have expired.
    m_nDrawnFirstCell = -1;
    m_nDrawnSelection = -2;
}

void CStageCloth::OnMailItemReleased(int32_t refresh) {
    // A nonzero argument also drops the selection, which empties the information panel; with 0 the
    // grid is redrawn around the current selection.
    if (refresh != 0) m_nSelection = -1;
    m_nDrawnFirstCell = -1;
}

void CStageCloth::OnMailItemArrived() {
    m_nDrawnFirstCell = -1;
}
