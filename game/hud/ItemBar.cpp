/*
 * Two paths run through the item bar. Held items flow from the local player through
 * RefreshFromPlayer and RefreshIcons into m_Cells, the widgets and m_Icons, which has one entry
 * for each icon scheme loaded here and not yet given back. Input flows the other way: key, pad and
 * click handlers end in UseItem, which queues a command on the match mode and leaves the cells
 * alone. Update sets the button's enabled state, and the handlers read it back from the widget, so
 * the widget itself is the gate.
 */
#include "hud/ItemBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actor/Player.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "hud/HudTips.h"
#include "hud/HudWorld.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"

namespace {

CPlayer* LocalPlayer() {
    return Hud_LocalPlayer();
}

// Both Ctrl keys count: 29 is the left one's scan code, 157 the right one's (29 + 128).
bool IsCtrl(const ORVO_UEvent* event) {
    return event != nullptr && (event->key.scan_code == 29 || event->key.scan_code == 157);
}

}  // namespace

CGameItemBar::CGameItemBar() {
    static const CStageHandlerEntry<CGameItemBar> kHandlers[] = {
        {"OnMouseEnter", &CGameItemBar::OnMouseEnter},
        {"OnMouseLeave", &CGameItemBar::OnMouseLeave},
        {"OnMouseClickBarButton", &CGameItemBar::OnMouseClickBarButton},
        {"TipsEnter", &CGameItemBar::OnTipsEnter},
        {"TipsLeave", &CGameItemBar::OnTipsLeave},
        {"TipsMove", &CGameItemBar::OnTipsMove}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// Inside a destructor the virtual call resolves to this class's Release. It may follow an earlier
// Release, which left the list empty, so no icon scheme is unloaded twice.
CGameItemBar::~CGameItemBar() {
    Release();
}

void CGameItemBar::OnCreate() {
    CStageBase::OnCreate();
    gui::Widget("gui_game_item").SetBasePointAlignment(ORVOGUI::E_BP_CENTER_TOP);
}

// Cells at or past the capacity are only hidden and disabled: with a capacity of 2, cells 0 and 1
// are set up and cell 2 is skipped.
void CGameItemBar::LayOut(int32_t capacity) {
    for (int n = 0; n < kCells; ++n) {
        ZURIRURI::CWidget cell = gui::Widget(gui::Named("game_item_barbutton%d_window", n));
        const bool used = n < capacity;
        cell.SetVisible(used);
        cell.SetEnabled(used);
        if (!used) continue;
        cell.SetRiseOnClick(false, false);
        cell.SetAlpha(1.0f - 0.3f * float(n));
        gui::SetUserData(gui::Named("game_item_barbutton%d_label", n), 0);
    }
}

void CGameItemBar::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_strHovered.clear();
    m_bRefresh = true;
    const CPlayer* player = LocalPlayer();
    LayOut(player != nullptr ? player->m_HeldItemLimit : kCells);
    ZURIRURI::CWidget button = gui::Widget("game_item_barbutton0");
    // The user data pointer carries a number, not an address, and must not be dereferenced: the
    // tip id sits above the low 16 bits, which stay zero.
    button.SetUserData(reinterpret_cast<void*>(uintptr_t(kTipId) << 16));
    // The button starts disabled, and Update turns it on once the player and the mode allow a use.
    button.SetEnabled(false);
    RefreshFromPlayer();
}

// m_Icons decides whether a reference is held, so an empty cell's 0 or an unlisted id unloads
// nothing. One entry goes per call: two cells with the same item have two entries and give back
// one each.
void CGameItemBar::GiveBack(int32_t item) {
    if (item < 1 || item > 100000) return;
    const auto found = std::find(m_Icons.begin(), m_Icons.end(), item);
    if (found == m_Icons.end()) return;
    if (SYSTEMINFO != nullptr)
        if (CItemInfo* info = SYSTEMINFO->GetItemInfo(item)) info->UnloadIconScheme();
    m_Icons.erase(found);
}

void CGameItemBar::RefreshIcons(const std::vector<int32_t>& held, int32_t capacity) {
    const int32_t cells = std::min(std::max(capacity, 0), int32_t(kCells));
    for (int n = 0; n < cells; ++n) {
        const int32_t x = n < int(held.size()) ? held[size_t(n)] : 0;
        if (m_Cells[n] == x) continue;
        // The old icon is given back and the cell zeroed before the new item is tried, so each
        // failing branch below leaves the cell empty without further clean-up.
        GiveBack(m_Cells[n]);
        ZURIRURI::CWidget label = gui::Widget(gui::Named("game_item_barbutton%d_label", n));
        m_Cells[n] = 0;
        std::string image;
        if (x >= 6000 && x <= 8033) {
            CItemInfo* info = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(x) : nullptr;
            if (info != nullptr && info->LoadIconScheme()) {
                m_Icons.push_back(x);
                const int icon = std::atoi(info->Icon.c_str());
                char text[48];
                // Both numbers are padded to five digits: an Icon of "123" gives "set:00123
                // image:00123".
                std::snprintf(text, sizeof text, "set:%05d image:%05d", icon, icon);
                image = text;
                m_Cells[n] = x;
            } else {
                ORVO_Print("<<<Request failed>>>\n");
            }
        } else if (x != 0) {
            ORVO_Print(x <= 100000 ? "<<<ID[%d] is not ItemID>>>\n" : "<<<ID[%d] overflowed>>>\n", int(x));
        }
        gui::SetImage(label, image);
        gui::SetUserData(label, uint32_t(m_Cells[n]));
    }
}

void CGameItemBar::EnableButton(bool on) {
    gui::Widget("game_item_barbutton0").SetEnabled(on);
}

bool CGameItemBar::IsButtonEnabled() const {
    ZURIRURI::CWidget button = gui::Widget("game_item_barbutton0");
    return button.IsValid() && !button.IsDisabled(true);
}

// Compares the held ids, padded with 0, against the cells. If the cells show 6001, 6002, 0 and the
// first item is used, the held list is 6002 alone, cell 0 differs and the bar is rebuilt as 6002,
// 0, 0.
void CGameItemBar::RefreshFromPlayer() {
    const CPlayer* player = LocalPlayer();
    // Without a player m_bRefresh stays set, so the first call that finds one still refreshes.
    if (player == nullptr) return;
    std::vector<int32_t> held;
    for (int32_t i = 0; i < player->GetHeldItemCount(); ++i)
        if (const CHeldItem* item = player->GetHeldItem(i)) held.push_back(item->m_ItemId);
    bool changed = m_bRefresh;
    for (int n = 0; n < kCells && !changed; ++n)
        changed = GetCell(n) != (n < int(held.size()) ? held[size_t(n)] : 0);
    if (!changed) return;
    m_bRefresh = false;
    RefreshIcons(held, player->m_HeldItemLimit);
}

// The null tests come first in the chain because the later terms read through both pointers.
void CGameItemBar::Update() {
    const CPlayer* player = LocalPlayer();
    const CMatchMode* mode = CMatchMode::Current();
    EnableButton(player != nullptr && player->CanUseItem() && mode != nullptr &&
                 mode->Commands().m_bItemReady);
}

// One unload for each entry matches the one load made when it was pushed.
void CGameItemBar::Release() {
    for (int32_t item : std::vector<int32_t>(m_Icons))
        if (SYSTEMINFO != nullptr)
            if (CItemInfo* info = SYSTEMINFO->GetItemInfo(item)) info->UnloadIconScheme();
    m_Icons.clear();
    for (int32_t& cell : m_Cells) cell = 0;
}

void CGameItemBar::UseItem() {
    const CPlayer* player = LocalPlayer();
    CMatchMode* mode = CMatchMode::Current();
    if (mode != nullptr && player != nullptr && !player->HasNoHeldItems()) mode->Commands().QueueItemUse();
}

// The press only changes the key's picture; the release uses the item. The gate is tested on both,
// so a button disabled in between queues nothing on release.
void CGameItemBar::Press(bool down) {
    if (!IsButtonEnabled()) return;
    gui::Widget("game_item_ctrlkey").SetMandatoryStateImagery(down ? "Pushed" : "Normal");
    if (!down) UseItem();
}

// Returning 1 for every key lets the event go on to others, even when Ctrl was handled here.
int CGameItemBar::OnKeyEvent(ORVO_UEvent* event) {
    if (IsCtrl(event)) Press(true);
    return 1;
}

int CGameItemBar::OnKeyUp(ORVO_UEvent* event) {
    if (IsCtrl(event)) Press(false);
    return 1;
}

int CGameItemBar::OnJoystickKeyDown(ORVO_UEvent* event) {
    if (event != nullptr && event->jbtn.btn == 0) Press(true);
    return 1;
}

int CGameItemBar::OnJoystickKeyUp(ORVO_UEvent* event) {
    if (event != nullptr && event->jbtn.btn == 0) Press(false);
    return 1;
}

bool CGameItemBar::OnMouseEnter(const ORVOGUI::CEventArgs& args) {
    hudtips::SetMouseOutside(false);
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (window.IsValid() && window.GetName() != nullptr) m_strHovered = window.GetName();
    if (hudtips::HasTip(args)) Tips_Enter(args);
    return true;
}

bool CGameItemBar::OnMouseLeave(const ORVOGUI::CEventArgs& args) {
    hudtips::SetMouseOutside(true);
    m_strHovered.clear();
    if (hudtips::HasTip(args)) Tips_Leave();
    return true;
}

bool CGameItemBar::OnMouseClickBarButton(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args) && IsButtonEnabled()) UseItem();
    return true;
}
