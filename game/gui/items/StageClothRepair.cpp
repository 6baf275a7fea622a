// The wardrobe's repair of worn-out items (durations and prices from the item's repair price
// list, scaled by the bonus grade and the payment kind) and the separation of a composed set
// into its parts.

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/ZuriRURIWidgets.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageClothPanels.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// Handlers here store the player's wish in the wardrobe's state, and the refresh steps compare
// each requested value with its drawn twin and touch the widgets where the two differ. An object
// id in m_nRepair or m_nSeparate opens the matching window, and -1 closes it on the next refresh.
// RefreshRepair turns the price list into a map from days to price, the combo box picks a key of
// that map, and ConfirmRepair sends the choice. Separation follows the same path with a scrolled
// list of parts. The two OK handlers reset drawn values so that the item grid is drawn again.
constexpr int kRepairAction = 1;

// Price factors by grade row and payment kind; totals past the table take its last row.
const float kRepairFactors[4][4] = {
    {1.0f, 1.0f, 0.5f, 0.0f}, {1.0f, 2.0f, 1.0f, 0.0f}, {1.0f, 6.0f, 3.0f, 0.0f}, {1.0f, 20.0f, 10.0f, 0.0f}};
// Indexed by payment kind 0 to 2. Kind 3 has a column in the factor table but no image, so
// RefreshRepair checks against 3 before it reads this array.
const char* const kPaymentImages[3] = {"set:shop_07 image:icon_part", "set:shop_07 image:icon_star",
                                       "set:shop_07 image:icon_coin"};

// Widening char by char is enough because std::to_string yields plain ASCII digits and a minus
// sign.
std::u16string Number(int64_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// Splits at any one of the separator characters and skips empty tokens, so "100/7;;180/15" with
// "/;" gives 100, 7, 180, 15. A token that does not start with a number becomes 0, and a null text
// gives an empty list.
std::vector<int64_t> Numbers(const char* text, const char* separators) {
    std::vector<int64_t> numbers;
    std::string copy(text != nullptr ? text : "");
    size_t at = 0;
    // The bound includes copy.size(): after a trailing separator, at equals the size, substr
    // returns an empty token and the loop ends.
    while (at <= copy.size()) {
        const size_t end = copy.find_first_of(separators, at);
        const std::string token = copy.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!token.empty()) numbers.push_back(std::strtoll(token.c_str(), nullptr, 10));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return numbers;
}

// OnComboBox reads the number back out of this text, so the days must stay at its front.
std::u16string DaysItem(int32_t days) {
    return Number(days) + GuiText(1411);
}

}  // namespace

// ---- Repair ----

bool CClothRepairPanel::OnFix(const ORVOGUI::CEventArgs& args) {
    // Other buttons are reported as handled but change nothing.
    if (gui::MouseButton(args) != 0) return true;
    if (const CItemObject* object = m_Stage.ObjectAt(m_Stage.m_nShownTab, m_Stage.m_nSelection))
        m_Stage.m_nRepair = int32_t(object->GetObjectId());
    return true;
}

// Runs in two stages: a changed m_nRepair rebuilds the whole window, then a changed m_nRepairDays
// rewrites the price alone. The second stage also runs right after a rebuild, because the rebuild
// resets the drawn days.
void CClothRepairPanel::RefreshRepair() {
    if (m_Stage.m_nRepair != m_Stage.m_nDrawnRepair) {
        m_Stage.m_nDrawnRepair = m_Stage.m_nRepair;
        gui::Show("gui_cloth_fix", m_Stage.m_nRepair != -1);
        if (m_Stage.m_nRepair != -1) {
            // Payment -1 stands for "no usable price". It stays that way unless the object, its
            // item record and a non-empty price list are all found, and it then closes the window
            // below.
            m_Stage.m_nRepairPayment = -1;
            CAccountChar* own = OwnChar();
            // The default iterator is a mere placeholder for a missing character; the own !=
            // nullptr test in the next statement keeps it from being compared or read.
            const auto object = own != nullptr ? own->m_Inventory.find(uint32_t(m_Stage.m_nRepair))
                                               : CItemObjectMap::iterator();
            const CItemInfo* item = own != nullptr && object != own->m_Inventory.end()
                                        ? Item(object->second.GetItemId())
                                        : nullptr;
            const CItemPriceList* list =
                item != nullptr
                    ? item->GetPriceList(CItemInfo::PriceListNumber(MemberFlag(*own), kRepairAction))
                    : nullptr;
            if (list != nullptr && !list->empty()) {
                const CItemPriceEntry& entry = list->front();
                // Maps the bonus total to a factor row: 0 gives row 0, 1 and 2 give row 1, 3 and 4
                // give row 2, and 5 or more gives row 3. With a total of 3 and payment kind 2 the
                // factor is 1.0, with a total of 5 it is 10.0.
                const int32_t row = std::min((1 + m_Stage.BonusTotal(object->second)) / 2, 3);
                m_Stage.m_nRepairPayment = entry.PAYMENT;
                m_Stage.m_fRepairFactor = row >= 0 && entry.PAYMENT >= 0 && entry.PAYMENT < 4
                                              ? kRepairFactors[row][entry.PAYMENT]
                                              : 0.0f;
                m_Stage.m_RepairPrices.clear();
                // The price text holds pairs of price, then days. "100/7;180/15" offers 7 days for
                // 100 and 15 days for 180, before the factor.
                const std::vector<int64_t> numbers = Numbers(entry.PRICE.c_str(), "/;\n");
                // The i + 1 bound drops a last number without a partner. The days are the key, so
                // a repeated duration keeps its later price, and the conversion to int cuts
                // fractions: 25 at factor 0.5 becomes 12.
                for (size_t i = 0; i + 1 < numbers.size(); i += 2)
                    m_Stage.m_RepairPrices[int32_t(numbers[i + 1])] =
                        int32_t(float(numbers[i]) * m_Stage.m_fRepairFactor);
                ZURIRURI::CComboboxWidget combo(gui::Widget("gui_cloth_fix_day_combox"));
                combo.RemoveAllItems();
                combo.SetCurItemTextCol(0xFF000000);
                combo.SetCurItemSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
                combo.SetCurItemSelTextCol(0xFFFFFFFF);
                // Without a pair of numbers no duration is offered and nothing can be chosen.
                m_Stage.m_nRepairDays =
                    m_Stage.m_RepairPrices.empty() ? 0 : m_Stage.m_RepairPrices.begin()->first;
                gui::SetText("gui_cloth_fix_day_combox",
                             m_Stage.m_RepairPrices.empty() ? u"" : DaysItem(m_Stage.m_nRepairDays));
                // Forces the price text below to be written even when the new item starts with the
                // same duration as the previous one.
                m_Stage.m_nDrawnRepairDays = -1;
                for (const auto& [days, price] : m_Stage.m_RepairPrices) {
                    const std::u16string text = DaysItem(days);
                    combo.AddItemW(reinterpret_cast<const unsigned short*>(text.c_str()));
                }
                // Without any price pair the item is treated like one without a price list, and
                // the window closes.
                if (m_Stage.m_RepairPrices.empty()) m_Stage.m_nRepairPayment = -1;
            }
            gui::SetImage("gui_cloth_fix_type", m_Stage.m_nRepairPayment >= 0 && m_Stage.m_nRepairPayment < 3
                                                    ? kPaymentImages[m_Stage.m_nRepairPayment]
                                                    : kEmptyImage);
            // The drawn value still holds the object id, so the next refresh sees a difference and
            // hides the window shown above.
            if (m_Stage.m_nRepairPayment == -1) m_Stage.m_nRepair = -1;
        }
    }
    if (m_Stage.m_nRepairDays == m_Stage.m_nDrawnRepairDays) return;
    m_Stage.m_nDrawnRepairDays = m_Stage.m_nRepairDays;
    // A duration that is not a key of the map shows the price 0.
    const auto price = m_Stage.m_RepairPrices.find(m_Stage.m_nRepairDays);
    gui::SetText("gui_cloth_fix_price", Number(price != m_Stage.m_RepairPrices.end() ? price->second : 0));
}

bool CClothRepairPanel::OnComboBox(const ORVOGUI::CEventArgs& args) {
    const std::string text = platform::Utf16ToUtf8(gui::Text(gui::EventName(args)));
    // Takes the digits before the first space of the chosen entry, as DaysItem wrote them. The
    // price follows on the next refresh.
    m_Stage.m_nRepairDays = int32_t(std::strtol(text.substr(0, text.find(' ')).c_str(), nullptr, 10));
    return true;
}

// Sends nothing without an item, a payment kind or a client, but closes the window in each case.
void CClothRepairPanel::ConfirmRepair() {
    if (m_Stage.m_nRepair != -1 && m_Stage.m_nRepairPayment >= 0 && GAMECLIENT != nullptr) {
        uint32_t factor = 0;
        // The request carries the factor as the raw bits of the float, not as a rounded integer:
        // 0.5f goes out as 0x3F000000. A plain cast would turn it into 0.
        std::memcpy(&factor, &m_Stage.m_fRepairFactor, sizeof factor);
        // The flag is raised before the send, so it is already set when the answer comes in.
        GAMECLIENT->m_PendingRequests |= PENDING_FIX;
        GAMECLIENT->SendFixItem(uint32_t(m_Stage.m_nRepair), uint8_t(m_Stage.m_nRepairPayment), factor,
                                uint16_t(m_Stage.m_nRepairDays));
    }
    m_Stage.m_nRepair = -1;
}

bool CClothRepairPanel::OnFixConfirm(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) ConfirmRepair();
    return true;
}

bool CClothRepairPanel::OnFixCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_nRepair = -1;
    return true;
}

// The drawn values are set to something the requested ones do not hold, which makes the grid
// redraw. The selection needs -2 for this, since -1 is a real value that means nothing is
// selected.
void CStageCloth::OnGameFixItemOK(int32_t charId, int32_t paymentKind, int64_t balance) {
    m_nDrawnFirstCell = -1;
    m_nDrawnSelection = -2;
    const CAccountChar* own = OwnChar();
    // The balance is applied just when the answer names the player's own character.
    if (own != nullptr && own->GetCharacterNumber() == charId) ApplyBalance(paymentKind, balance);
}

// ---- Separation ----

bool CClothRepairPanel::OnSeparate(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const CItemObject* object = m_Stage.ObjectAt(m_Stage.m_nShownTab, m_Stage.m_nSelection);
    // Kinds 'd' and 'e' are the ones whose member text is read as a list of part ids in
    // RefreshSeparation.
    const bool set = object != nullptr && (object->GetKind() == 'd' || object->GetKind() == 'e');
    // An object that cannot be separated sets -1, which also closes a window left open for an
    // earlier set.
    m_Stage.m_nSeparate = set && IsStarted(*object) ? int32_t(object->GetObjectId()) : -1;
    return true;
}

void CClothRepairPanel::RefreshSeparation() {
    if (m_Stage.m_nSeparate != m_Stage.m_nDrawnSeparate) {
        m_Stage.m_nDrawnSeparate = m_Stage.m_nSeparate;
        gui::Show("gui_cloth_saparate", m_Stage.m_nSeparate != -1);
        if (m_Stage.m_nSeparate == -1) return;
        m_Stage.m_nPartRow = 0;
        // Differs from row 0, so the list is drawn on this same call.
        m_Stage.m_nDrawnPartRow = 1;
        for (int32_t& part : m_Stage.m_Parts) part = 0;
        CAccountChar* own = OwnChar();
        const auto object = own != nullptr ? own->m_Inventory.find(uint32_t(m_Stage.m_nSeparate))
                                           : CItemObjectMap::iterator();
        if (own != nullptr && object != own->m_Inventory.end()) {
            const CItemObject& set = object->second;
            const int64_t now = GAMECLIENT != nullptr ? GAMECLIENT->GetServerTime() : 0;
            // Remaining days are the duration minus the full days since the start. With a duration
            // of 30 and a start 907200 seconds ago (10.5 days), 10 days are taken off and 20
            // remain. The one value is shown for all parts.
            m_Stage.m_nPartDays = int32_t(Duration(set) - (now - OleDateToSeconds(StartDate(set))) / 86400);
            int n = 0;
            if (set.GetKind() == 'd' || set.GetKind() == 'e')
                for (int64_t id : Numbers(set.GetMemberText().c_str(), ";")) {
                    // Skips zero ids, repeats, and anything beyond kSlots, which would write past
                    // the array. Since n moves on just for accepted ids, the parts lie packed at
                    // the front with zeros behind them.
                    if (id == 0 || n == CStageCloth::kSlots ||
                        std::find(m_Stage.m_Parts, m_Stage.m_Parts + n, int32_t(id)) != m_Stage.m_Parts + n)
                        continue;
                    m_Stage.m_Parts[n++] = int32_t(id);
                }
        }
    }
    if (m_Stage.m_nSeparate == -1 || m_Stage.m_nPartRow == m_Stage.m_nDrawnPartRow) return;
    m_Stage.m_nDrawnPartRow = m_Stage.m_nPartRow;
    int parts = 0;
    for (int32_t part : m_Stage.m_Parts) parts += part != 0;
    // The scroll range has one blank row after the last part.
    const int32_t n = parts + 1;
    ZURIRURI::CScrollbarWidget bar(gui::Widget("gui_cloth_saparate_scroll"));
    bar.SetVisible(parts > CStageCloth::kPartRows);
    // Pulls the row back when the page would run past the end. The drawn row was stored before
    // this, so a corrected row is drawn once more on the next refresh.
    if (n < m_Stage.m_nPartRow + CStageCloth::kPartRows)
        m_Stage.m_nPartRow = std::max(n - CStageCloth::kPartRows, 0);
    bar.SetDocumentSize(float(n));
    bar.SetScrollPosition(float(m_Stage.m_nPartRow));
    for (int r = 1; r <= CStageCloth::kPartRows; ++r) {
        const std::string icon = gui::Named("gui_cloth_saparate_select_labe0%d", r);
        const std::string name = gui::Named("gui_cloth_saparate_name_text0%d", r);
        const std::string type = gui::Named("gui_cloth_saparate_type_text0%d", r);
        const std::string time = gui::Named("gui_cloth_saparate_time_text0%d", r);
        gui::SetImage(icon, kEmptyImage);
        for (const std::string& box : {name, type, time}) gui::SetText(box, u"");
        const int index = m_Stage.m_nPartRow + r - 1;
        // Rows past the last part get id 0 and keep the blank look set just above.
        const int32_t id = index >= 0 && index < CStageCloth::kSlots ? m_Stage.m_Parts[index] : 0;
        const CItemInfo* item = id != 0 ? Item(id) : nullptr;
        if (item == nullptr) continue;
        gui::SetImage(icon, m_Stage.Icon(id));
        gui::SetText(name, platform::Utf8ToUtf16(item->Name.c_str() != nullptr ? item->Name.c_str() : ""));
        if (item->Type >= 0 && item->Type < CStageCloth::kSlots)
            gui::SetText(type, GuiText(2703 + item->Type));
        gui::SetText(time, Number(m_Stage.m_nPartDays));
    }
}

bool CClothRepairPanel::OnSetList(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CScrollbarWidget bar(gui::EventWindow(args));
    // Rounds to the nearest whole row, 2.6 to 3, and puts the bar there too, so that bar and list
    // agree.
    m_Stage.m_nPartRow = int32_t(bar.GetScrollPosition() + 0.5f);
    bar.SetScrollPosition(float(m_Stage.m_nPartRow));
    return true;
}

bool CClothRepairPanel::OnSetSeparate(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // Holds the first free position of each tab, with the tab as index, because the parts go back
    // into the bag by tab.
    uint32_t positions[CStageCloth::kSlots] = {};
    for (int tab = 0; tab < CStageCloth::kSlots; ++tab)
        positions[tab] = uint32_t(m_Stage.FirstFreePosition(tab));
    if (m_Stage.m_nSeparate != -1 && GAMECLIENT != nullptr) {
        GAMECLIENT->m_PendingRequests |= PENDING_SET_SEPARATE;
        GAMECLIENT->SendSeparateSetItem(uint32_t(m_Stage.m_nSeparate), positions);
    }
    m_Stage.m_nSeparate = -1;
    return true;
}

bool CClothRepairPanel::OnSetClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.m_nSeparate = -1;
    return true;
}

// The selection is a number within a tab, so after the bag has changed it could point at another
// item; it is cleared and the grid redrawn.
void CStageCloth::OnSeparateSetItemOK() {
    m_nDrawnFirstCell = -1;
    m_nSelection = -1;
}
