// The mission screen: its pages, handlers, control bar, message box, say box and control choice.

#include "gui/inmatch/StageMission.h"

#include <cstring>

#include "data/AccountInfo.h"
#include "data/GameShellServices.h"
#include "data/ItemInfo.h"
#include "data/MissionInfo.h"
#include "data/SystemInfo.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "match/MissionControl.h"
#include "match/MissionTable.h"
#include "platform/TextCodec.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

using namespace social;

namespace {

using gui::Enable;
using gui::Exists;
using gui::SetImageAnew;

// Each page is one bit, so a set of pages fits in one mask. SwitchPage takes both the page's own
// bits and the pages to close in this form, and m_VisibleMask records the open pages in the same
// bits.
enum EMissionPage : uint16_t {
    PAGE_LIST = 0x1,
    PAGE_MISSION = 0x2,
    PAGE_FAILED = 0x4,
    PAGE_CTRL = 0x8,
    PAGE_RESULT = 0x10,
    PAGE_PAUSE = 0x20,
    PAGE_CONTROL = 0x40,
    PAGE_SAY = 0x80,
    PAGE_DESCRIPTION = 0x100,
    // The background has no bit of the mask; it only closes with the pages that close it.
    PAGE_BG = 0x200,
};

// This links a page's bit to its window. OnEnter, SwitchPage and StartSelected find the windows to
// hide only by walking this table, so a page missing from it would stay on screen when a mask asks
// to close it.
const struct {
    uint16_t bit;
    const char* window;
} kPages[] = {{PAGE_LIST, "gui_mission_list"},
              {PAGE_MISSION, "gui_mission_mission"},
              {PAGE_FAILED, "gui_mission_failed"},
              {PAGE_CTRL, "gui_mission_ctrl"},
              {PAGE_RESULT, "gui_mission_result"},
              {PAGE_PAUSE, "gui_mission_pause"},
              {PAGE_CONTROL, "gui_mission_control"},
              {PAGE_SAY, "gui_mission_say"},
              {PAGE_DESCRIPTION, "gui_mission_description"},
              {PAGE_BG, "gui_mission_bg"}};

// The position here is the bit number in a button mask: bit 0 is OK, bits 1 and 2 are yes and no,
// bits 3 and 4 are confirm and cancel. ShowMessageBox runs over exactly five entries, so its loop
// has to change with this table.
const char* const kMessageButtons[] = {"gui_mission_message_ok", "gui_mission_message_yes",
                                       "gui_mission_message_no", "gui_mission_message_confirm",
                                       "gui_mission_message_cancel"};
// The buttons of each message text (bits in kMessageButtons' order).
constexpr uint32_t kQuitText = 1347, kFinishFirstText = 1364, kLobbyText = 1373;

// The control bar's last state, shared by every panel of a game.
struct CMissionCtrlState {
    // It starts at 0, a value for which SetCtrlState has no case, so the first state with a case
    // is always carried out.
    int32_t m_Last = 0;
};

// Returns a reference, so SetCtrlState writes the shared value through it. The value belongs to
// the game context and not to the panel, so it is not reset when a panel is made or destroyed.
int32_t& LastCtrl() {
    return OrvoGameContext().Part<CMissionCtrlState>().m_Last;
}

// Only the direct children are switched; the named window keeps its own visibility. A page can
// therefore be closed while its window still counts as shown.
void ShowChildren(const char* name, bool shown) {
    ZURIRURI::CWidget window = gui::Widget(name);
    const unsigned count = window.GetChildCount();
    for (unsigned i = 0; i < count; ++i) window.GetChildByIndex(i).SetVisible(shown);
}

// Gives 0 while there is no SYSTEMINFO, so the control settings are then read and written under
// character 0.
int32_t LocalCharacterId() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : 0;
}

// The strings are the names by which the layout finds its handlers, so their spelling, however
// odd, must match the layout. A new handler needs a row here as well as its declaration.
const CStageHandlerEntry<CMissionPanel> kHandlers[] = {
    {"OnSelectClick", &CMissionPanel::OnSelectClick},
    {"OnSelectDbBClick", &CMissionPanel::OnSelectDbBClick},
    {"OnSelectEnter", &CMissionPanel::OnSelectEnter},
    {"OnSelectLeave", &CMissionPanel::OnSelectLeave},
    {"OnButtonEnter", &CMissionPanel::OnButtonEnter},
    {"OnButtonExit", &CMissionPanel::OnButtonExit},
    {"OnButtonBack", &CMissionPanel::OnButtonBack},
    {"OnButtonStart", &CMissionPanel::OnButtonStart},
    {"OnButtonGuide", &CMissionPanel::OnButtonGuide},
    {"OnButtonStop", &CMissionPanel::OnButtonStop},
    {"OnButtonPause", &CMissionPanel::OnButtonPause},
    {"OnButtonSkip", &CMissionPanel::OnButtonSkip},
    {"OnButtonPlayAgain", &CMissionPanel::OnButtonPlayAgain},
    {"OnButtonResume", &CMissionPanel::OnButtonResume},
    {"OnButtonRestart", &CMissionPanel::OnButtonRestart},
    {"OnButtonRetry", &CMissionPanel::OnButtonRetry},
    {"OnButtonQuit", &CMissionPanel::OnButtonQuit},
    {"OnButtonQuitDesc", &CMissionPanel::OnButtonQuitDesc},
    {"OnCtrlBGEnter", &CMissionPanel::OnCtrlBGEnter},
    {"OnCtrlBGLeave", &CMissionPanel::OnCtrlBGLeave},
    {"OnClickMessageOK", &CMissionPanel::OnClickMessageOK},
    {"OnClickMessageYes", &CMissionPanel::OnClickMessageYes},
    {"OnClickMessageNo", &CMissionPanel::OnClickMessageNo},
    {"OnClickMessageConfirm", &CMissionPanel::OnClickMessageConfirm},
    {"OnClickMessageCancel", &CMissionPanel::OnClickMessageCancel},
    {"OnButtonV", &CMissionPanel::OnButtonV},
    {"OnButtonOneHand", &CMissionPanel::OnButtonOneHand},
    {"OnButtonTwoHand", &CMissionPanel::OnButtonTwoHand},
    {"OnOneHandEnter", &CMissionPanel::OnOneHandEnter},
    {"OnTwoHandEnter", &CMissionPanel::OnTwoHandEnter},
    {"OnOneHandLeave", &CMissionPanel::OnOneHandLeave},
    {"OnTwoHandLeave", &CMissionPanel::OnTwoHandLeave},
    {"TipsEnter", &CMissionPanel::OnTipsEnter},
    {"TipsLeave", &CMissionPanel::OnTipsLeave},
    {"TipsMove", &CMissionPanel::OnTipsMove},
};

}  // namespace

// The host is kept as a plain pointer, is not deleted by the panel and may be null; the methods
// test it before use. Binding ties the handler table to this very object.
CMissionPanel::CMissionPanel(CMissionScreenHost* host) : m_pHost(host) {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

// Releases the icons even if Release was not called before. After a Release the list is empty and
// this does nothing.
CMissionPanel::~CMissionPanel() {
    ReleaseRewardIcons();
}

// The path is kept in a member because the caller gets a bare pointer into it. The pointer holds
// until the next call rebuilds the string or the panel goes.
const char* CMissionPanel::GetLayoutFile() {
    m_strPath = GameShell().GetLanguageFolder() + "/gamegui/Mission/gui_layout_mission.xml";
    return m_strPath.c_str();
}

int32_t CMissionPanel::LastCtrlState() {
    return LastCtrl();
}

// ---- Stage ----

int CMissionPanel::OnKeyUp(ORVO_UEvent* event) {
    // The key closes the say box only while that box is open; a null event is ignored. The return
    // value is 1 whether or not the key was used.
    if (m_bSayOpen && event != nullptr && event->key.scan_code == 0x39) CloseSay();
    return 1;
}

void CMissionPanel::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    // With the children of the root window hidden, no page can be seen until SwitchPage shows them
    // again. The message box has a window of its own and is closed separately.
    ShowChildren("gui_mission", false);
    ShowChildren("gui_mission_msg", false);
    // Every page starts closed, whatever its layout shows: opening the pages shows every page
    // window, and a page whose windows were left shown would open with it.
    for (const auto& page : kPages) ShowChildren(page.window, false);
    // Clears the nine page bits, 0x1 to 0x100, to agree with the windows just hidden. Update
    // relies on this: in process state 0 it opens the list only when the list, mission and control
    // bits are all clear.
    m_VisibleMask &= uint16_t(~0x1FFu);
}

void CMissionPanel::OnCreate() {
    CStageBase::OnCreate();
    const struct {
        const char* window;
        ORVOGUI::EBasePoint point;
    } points[] = {
        {"gui_mission_list", ORVOGUI::EBasePoint(5)},  {"gui_mission_mission", ORVOGUI::EBasePoint(5)},
        {"gui_mission_pause", ORVOGUI::EBasePoint(5)}, {"gui_mission_description", ORVOGUI::EBasePoint(5)},
        {"gui_mission_bg", ORVOGUI::EBasePoint(5)},    {"gui_mission_msg", ORVOGUI::EBasePoint(5)},
        {"gui_mission_ctrl", ORVOGUI::EBasePoint(1)},  {"gui_mission_control", ORVOGUI::EBasePoint(1)},
        {"gui_mission_say", ORVOGUI::EBasePoint(5)},   {"gui_mission_result", ORVOGUI::EBasePoint(6)},
        {"gui_mission_failed", ORVOGUI::EBasePoint(5)}};
    for (const auto& p : points) gui::Widget(p.window).SetBasePointAlignment(p.point);
}

// Polls the mode's process state and turns its changes into pages and control bar states.
// m_LastProcessState holds the state already dealt with, so that a page is not opened again on
// every frame.
void CMissionPanel::Update() {
    if (m_pHost == nullptr) return;
    const int32_t state = m_pHost->GetProcessState();
    switch (state) {
        case 0:
            m_LastProcessState = 0;
            // The mask test keeps the player on a mission or control page that was opened from the
            // list; without it the next update would throw them back to the list. Until the host
            // has records nothing is opened.
            if (m_pHost->HasRecords() && (m_VisibleMask & (PAGE_LIST | PAGE_MISSION | PAGE_CONTROL)) == 0) {
                ShowList(true);
                SetCtrlState(1);
            }
            break;
        // Process states 3, 4 and 5 become control bar states 4, 5 and 6. Only 6 enables buttons,
        // so the player can pause, stop or open the guide in process state 5 but not in 3 or 4.
        case 3:
        case 4:
        case 5:
            if (m_LastProcessState != state) {
                m_LastProcessState = state;
                SetCtrlState(state + 1);
            }
            break;
        case 8:
            // State 8 is noted as handled only once the result is ready. Until then each update
            // comes back here, and the repeated SetCtrlState(9) returns early. Afterwards this
            // line keeps the result or failed page from being opened a second time.
            if (m_LastProcessState == 8) break;
            SetCtrlState(9);
            if (!m_pHost->IsResultReady()) break;
            m_LastProcessState = 8;
            if (m_pHost->IsSucceeded()) {
                ShowResult(true);
                SetCtrlState(10);
            } else {
                ShowFailed(true);
                SetCtrlState(11);
            }
            break;
        default:
            // Noting the other states too lets a later return to 3, 4, 5 or 8 count as a change.
            m_LastProcessState = state;
            break;
    }
}

void CMissionPanel::Release() {
    ReleaseRewardIcons();
}

// Both Release and the destructor come here. Clearing the list at the end makes the second call
// harmless, so no scheme is unloaded twice. An id whose item can no longer be found is simply
// dropped.
void CMissionPanel::ReleaseRewardIcons() {
    for (int32_t id : m_RewardIcons)
        if (CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(id) : nullptr)
            item->UnloadIconScheme();
    m_RewardIcons.clear();
}

// ---- Pages ----

void CMissionPanel::SwitchPage(uint16_t own, const std::vector<const char*>& windows, uint16_t closes,
                               bool show) {
    // Leave and OnEnter hide the children of the root window, the page windows among them, so they
    // must be shown again before a page can appear. What is then seen depends on each page
    // window's own children.
    ShowChildren("gui_mission", true);
    // The pages in closes are closed whether the page itself is being opened or closed.
    // ShowPause(false), for example, also closes the failed, result and list pages.
    for (const auto& page : kPages)
        if (closes & page.bit) {
            ShowChildren(page.window, false);
            // The 0x1FF leaves the background out of the mask: for PAGE_BG, 0x200 & 0x1FF is 0 and
            // nothing is cleared, while PAGE_FAILED clears 0x4.
            m_VisibleMask &= uint16_t(~(page.bit & 0x1FF));
        }
    // The page's own windows come after the closing, so a window that is in both sets ends up as
    // show asks.
    for (const char* window : windows) ShowChildren(window, show);
    if (show)
        m_VisibleMask |= own;
    else
        m_VisibleMask &= uint16_t(~own);
}

// Sets two title widgets, numbered 0 and 1, each with a plain and a "_kq" variant; edition 4 shows
// the latter. For "list" and edition 4, "gui_mission_list_tital0" is hidden and
// "gui_mission_list_tital0_kq" is shown.
void CMissionPanel::ShowTitles(const char* page) {
    const bool kq = GameShell().GetEdition() == 4;
    for (int i = 0; i < 2; ++i) {
        const std::string plain = std::string("gui_mission_") + page + "_tital" + std::to_string(i);
        // An edition's layout may hold its own variant only.
        if (Exists(plain)) gui::Show(plain, !kq);
        if (Exists(plain + "_kq")) gui::Show(plain + "_kq", kq);
    }
}

void CMissionPanel::ShowList(bool show) {
    SwitchPage(PAGE_LIST, {"gui_mission_bg", "gui_mission_list"},
               PAGE_MISSION | PAGE_FAILED | PAGE_RESULT | PAGE_PAUSE | PAGE_CTRL | PAGE_CONTROL | PAGE_SAY |
                   PAGE_DESCRIPTION,
               show);
    if (!show) return;
    FillList();
    // The first opening after a start or an exit only finds out whether the player may leave yet.
    // If not, the offer is noted, and a later opening that finds the way free shows it once. With
    // five of the six required missions cleared the offer is noted; after the sixth, the next
    // opening makes it. A player who could leave from the start gets no offer.
    if (m_bListEntryCheck) {
        m_bListEntryCheck = false;
        if (!CanLeaveMissions()) m_bLobbyOfferPending = true;
    } else if (m_bLobbyOfferPending && CanLeaveMissions()) {
        m_bLobbyOfferPending = false;
        ShowMessage(kLobbyText);
    }
    ShowTitles("list");
}

void CMissionPanel::ShowMissionPage(bool show) {
    SwitchPage(PAGE_MISSION, {"gui_mission_bg", "gui_mission_mission"},
               PAGE_FAILED | PAGE_RESULT | PAGE_LIST | PAGE_PAUSE | PAGE_CTRL | PAGE_CONTROL | PAGE_SAY |
                   PAGE_DESCRIPTION,
               show);
    if (!show) return;
    FillMissionPage();
    // The pause page uses the mission window too, so both operations set both pairs of buttons.
    // Otherwise the pair left by the other page would stay: start and back belong here, resume and
    // restart to the pause.
    for (const char* name : {"gui_mission_mission_start", "gui_mission_mission_back"}) gui::Show(name, true);
    for (const char* name : {"gui_mission_pause_resume", "gui_mission_pause_restart"}) gui::Show(name, false);
    ShowTitles("list");
}

void CMissionPanel::ShowPause(bool show) {
    // The pause lies over the mission window, so both bits, 0x22 together, are set and cleared as
    // one. PAGE_CTRL is not among the closed pages, so the control bar stays on screen during the
    // pause.
    SwitchPage(PAGE_PAUSE | PAGE_MISSION, {"gui_mission_bg", "gui_mission_mission", "gui_mission_pause"},
               PAGE_FAILED | PAGE_RESULT | PAGE_LIST | PAGE_CONTROL | PAGE_SAY | PAGE_DESCRIPTION, show);
    if (!show) return;
    FillMissionPage();
    for (const char* name : {"gui_mission_mission_start", "gui_mission_mission_back"}) gui::Show(name, false);
    for (const char* name : {"gui_mission_pause_resume", "gui_mission_pause_restart"}) gui::Show(name, true);
    ShowTitles("list");
}

void CMissionPanel::ShowDescription(bool show) {
    // The background is closed here, since this page does not use it, while the control bar is
    // left as it is.
    SwitchPage(
        PAGE_DESCRIPTION, {"gui_mission_description"},
        PAGE_BG | PAGE_MISSION | PAGE_RESULT | PAGE_LIST | PAGE_CONTROL | PAGE_SAY | PAGE_PAUSE | PAGE_FAILED,
        show);
    if (show) ShowTitles("description");
}

void CMissionPanel::ShowResult(bool show) {
    // Without a client the page still opens, but no record is requested.
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetMissionRecord(uint32_t(LocalCharacterId()));
    SwitchPage(PAGE_RESULT, {"gui_mission_result"},
               PAGE_BG | PAGE_MISSION | PAGE_FAILED | PAGE_LIST | PAGE_PAUSE | PAGE_CONTROL | PAGE_SAY |
                   PAGE_DESCRIPTION,
               show);
    if (!show) return;
    if (m_pHost != nullptr) FillResult(m_pHost->GetResultBlock());
    m_bAdvanceSelection = true;
    ShowTitles("result");
}

void CMissionPanel::ShowFailed(bool show) {
    SwitchPage(PAGE_FAILED, {"gui_mission_failed"},
               PAGE_BG | PAGE_MISSION | PAGE_RESULT | PAGE_LIST | PAGE_CONTROL | PAGE_SAY | PAGE_DESCRIPTION |
                   PAGE_PAUSE,
               show);
}

void CMissionPanel::ShowControlPage(bool show) {
    SwitchPage(PAGE_CONTROL, {"gui_mission_control"},
               PAGE_BG | PAGE_MISSION | PAGE_RESULT | PAGE_LIST | PAGE_PAUSE | PAGE_FAILED | PAGE_SAY |
                   PAGE_DESCRIPTION,
               show);
    if (!show) return;
    // The tick starts off at every opening, and its mark is hidden to match. A value saved earlier
    // is not read back here.
    m_bSkipCheck = false;
    gui::Show("gui_mission_control_v", false);
    // The saved control type picks the half that is lit: 1 lights the two-hand half, and any other
    // value the one-hand half.
    m_HandMode = ReadMissionControlType(LocalCharacterId());
    ShowChildren("gui_mission_control_two", m_HandMode == 1);
    ShowChildren("gui_mission_control_one", m_HandMode != 1);
}

void CMissionPanel::ShowMessage(int32_t textId) {
    // The masks follow kMessageButtons: 0x6 is yes and no, 0x1 is OK, and 0x18 is confirm and
    // cancel. A text id without a case of its own gets OK, so its box can still be closed.
    const uint32_t buttons = textId == int32_t(kQuitText)          ? 0x6u
                             : textId == int32_t(kFinishFirstText) ? 0x1u
                             : textId == int32_t(kLobbyText)       ? 0x18u
                                                                   : 0x1u;
    ShowMessageBox(GuiText(textId), buttons);
    // Must follow ShowMessageBox, which sets the id to 0 for boxes such as the notice that have no
    // text id.
    m_MessageText = textId;
}

void CMissionPanel::ShowNotice(const std::u16string& text) {
    ShowMessageBox(text, 0x1u);
}

void CMissionPanel::ShowMessageBox(const std::u16string& text, uint32_t buttons) {
    m_MessageText = 0;
    ShowChildren("gui_mission_msg", true);
    // Raises the box so that it lies in front of the page it was opened over.
    gui::Widget("gui_mission_msg").Rise();
    gui::SetTextW(gui::Widget("gui_mission_message_text"), text);
    // The buttons are set after ShowChildren, which would otherwise bring hidden ones back. With
    // 0x18, bits 3 and 4 are set, so confirm and cancel are shown and the first three are hidden.
    for (int i = 0; i < 5; ++i) gui::Show(kMessageButtons[i], (buttons >> i) & 1u);
}

void CMissionPanel::SetCtrlState(int32_t state) {
    // A repeated state does nothing, which lets Update ask for one on every frame. The comparison
    // is with the state last set by any panel, not by this one alone.
    if (state == LastCtrl()) return;
    LastCtrl() = state;
    switch (state) {
        case 1:
        case 2:
        case 8:
        case 9:
        case 10:
        case 11:
            ShowChildren("gui_mission_ctrl", false);
            m_VisibleMask &= uint16_t(~PAGE_CTRL);
            break;
        case 3:
        case 4:
        case 5:
        case 7:
        case 6:
            ShowChildren("gui_mission_ctrl", true);
            m_VisibleMask |= PAGE_CTRL;
            // State 6 passes 11, which is 1 + 2 + 8: pause, stop and guide are enabled, and skip
            // is hidden. The other shown states pass 0, so the bar is visible but cannot be used.
            // This comes after ShowChildren, which would show the skip button again.
            SetCtrlButtons(state == 6 ? 11 : 0);
            break;
        default:
            break;
    }
}

void CMissionPanel::SetCtrlButtons(uint16_t mask) {
    gui::Enable("gui_mission_ctrl_pause", mask & 1u);
    gui::Enable("gui_mission_ctrl_stop", mask & 2u);
    gui::Enable("gui_mission_ctrl_skip", mask & 4u);
    // Skip disappears when its bit is off, while the other three buttons stay visible and are only
    // disabled.
    gui::Show("gui_mission_ctrl_skip", mask & 4u);
    gui::Enable("gui_mission_ctrl_guide", mask & 8u);
    m_CtrlMask = mask;
}

// There are two ways to qualify: a count of at least 1 in the selected character's data, or all
// six listed missions cleared. Without a selected character the second way still applies; without
// a mission table it fails.
bool CMissionPanel::CanLeaveMissions() const {
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (own != nullptr) {
        int32_t plays = 0;
        // The count is a 32-bit value at byte 116 of a raw data block. Copying it out avoids
        // reading an integer through a pointer that may not be aligned.
        std::memcpy(&plays, own->m_Data + 116, sizeof(plays));
        if (plays >= 1) return true;
    }
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr) return false;
    int completed = 0;
    for (int32_t id : {0, 5, 10, 15, 20, 25}) {
        const MissionInfo& mission = table->FindById(id);
        // The conditional covers the whole condition, so a mission adds 1 only if it exists and is
        // cleared. An id missing from the table adds 0 and so keeps the player in.
        completed += !Mission_IsNull(mission) && mission.m_Cleared ? 1 : 0;
    }
    return completed >= 6;
}

// Opens the box over the current pages without SwitchPage, so nothing else is closed. Input is
// taken from the mission until CloseSay gives it back.
void CMissionPanel::ShowSay(const OrvoWString& text) {
    m_bSayOpen = true;
    if (m_pHost != nullptr) m_pHost->SetInputEnabled(false);
    ShowChildren("gui_mission_say", true);
    m_VisibleMask |= PAGE_SAY;
    // The text is copied by its stated length and does not depend on a terminator.
    gui::SetTextW(gui::Widget("gui_mission_say_text"), std::u16string(text.c_str(), size_t(text.Length())));
}

// Undoes ShowSay and also tells the host to let the talker go on. The text is emptied, so the old
// line cannot show when the box is next opened.
void CMissionPanel::CloseSay() {
    m_bSayOpen = false;
    if (m_pHost != nullptr) {
        m_pHost->SetInputEnabled(true);
        m_pHost->ResumeTalker();
    }
    ShowChildren("gui_mission_say", false);
    m_VisibleMask &= uint16_t(~PAGE_SAY);
    gui::SetTextW(gui::Widget("gui_mission_say_text"), std::u16string());
}

// ---- Handlers ----

const MissionInfo& CMissionPanel::SelectedRecord() const {
    // With no host, no table or a negative cell this gives the shared null record instead of a
    // pointer, so callers test it with Mission_IsNull before starting anything.
    const MissionTable* table = m_pHost != nullptr ? m_pHost->GetMissionTable() : nullptr;
    if (table == nullptr || m_SelectedCell < 0) return NULLMISSION;
    return table->GetMissionByPosition(GetCellName(m_SelectedCell));
}

void CMissionPanel::StartSelected(uint16_t closes) {
    const MissionInfo& mission = SelectedRecord();
    // A mission that is not started (its script cannot be played) keeps its page, over which
    // the mission's box says why: nothing is played, and no result or reward follows.
    if (m_pHost != nullptr && !m_pHost->StartMission(mission.MISSIONID) && !m_pHost->StartRefusal().empty()) {
        // The box names the document by its file; the console's report keeps its whole path.
        std::string why = m_pHost->StartRefusal();
        // Looks for the last slash at or before the first comma and space, so slashes in the
        // reason itself are kept. For "a/b/m.txt, x/y" the comma is at 9 and the slash at 3, which
        // leaves "m.txt, x/y". Without a comma the whole text is searched.
        const size_t folder = why.rfind('/', why.find(", "));
        if (folder != std::string::npos) why.erase(0, folder + 1);
        ShowNotice(platform::Utf8ToUtf16("This mission cannot be played: " + why + "."));
        return;
    }
    // The mission page closes with its background, as closing it by its page operation does.
    if ((closes & PAGE_MISSION) != 0) closes |= PAGE_BG;
    for (const auto& page : kPages)
        if (closes & page.bit) {
            ShowChildren(page.window, false);
            m_VisibleMask &= uint16_t(~page.bit);
        }
}

bool CMissionPanel::OnSelectClick(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The old cell loses its frame before the new one is drawn, so a second click on the same cell
    // leaves it framed. Cells count along rows of five: cell 13 is row 2, column 3.
    if (m_SelectedCell != -1)
        SetImageAnew(GetListCellWidget(m_SelectedCell / 5, m_SelectedCell % 5, "_select"), kDefaultImage);
    // The low 16 bits of the window's user data are the cell number, so a click cannot produce the
    // -1 that stands for no selection.
    m_SelectedCell = int32_t(gui::EventUserData(args) & 0xFFFFu);
    if (gui::EventWindow(args).IsValid()) {
        ZURIRURI::CWidget window = gui::EventWindow(args);
        gui::SetImage(window, "set:mission_02 image:select_s");
    }
    return true;
}

bool CMissionPanel::OnSelectDbBClick(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Selects the cell first, because the mission page is filled from the current selection.
    OnSelectClick(args);
    if (m_SelectedCell != -1) ShowMissionPage(true);
    return true;
}

bool CMissionPanel::OnSelectEnter(const ORVOGUI::CEventArgs& args) {
    return OnTipsEnter(args);
}

bool CMissionPanel::OnSelectLeave(const ORVOGUI::CEventArgs& args) {
    return OnTipsLeave(args);
}

bool CMissionPanel::OnButtonEnter(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowMissionPage(true);
    return true;
}

void CMissionPanel::Leave() {
    ShowChildren("gui_mission", false);
    if (m_pHost != nullptr) m_pHost->LeaveMissions();
}

// "To the lobby": the screens come back on the lobby's room list, whichever screen the missions
// were started from.
void CMissionPanel::LeaveForTheLobby() {
    // The host is told where to go before Leave, whose last step is to make it leave the missions.
    if (m_pHost != nullptr) m_pHost->ReturnToRoomList();
    Leave();
}

bool CMissionPanel::OnButtonExit(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int edition = GameShell().GetEdition();
    // Only editions 1 and 4 hold the player back until CanLeaveMissions agrees; in the others the
    // exit works at once.
    if (edition != 1 && edition != 4) {
        LeaveForTheLobby();
    } else if (CanLeaveMissions()) {
        LeaveForTheLobby();
        // Sets the entry check up again, so the next visit to the list decides afresh whether to
        // note a lobby offer.
        m_bListEntryCheck = true;
        m_bLobbyOfferPending = false;
    } else {
        ShowMessage(kFinishFirstText);
    }
    return true;
}

bool CMissionPanel::OnButtonBack(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowList(true);
    return true;
}

bool CMissionPanel::OnButtonStart(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_SelectedCell == -1) return true;
    if (Mission_IsNull(SelectedRecord())) return false;
    StartSelected(PAGE_MISSION | PAGE_PAUSE | PAGE_FAILED);
    return true;
}

bool CMissionPanel::OnButtonGuide(const ORVOGUI::CEventArgs& args) {
    // The page opens only if the host really paused the mission. Closing it through
    // OnButtonQuitDesc resumes the mission, so the two handlers form a pair.
    if (!gui::IsLeftClick(args) || m_pHost == nullptr || !m_pHost->PauseMission()) return true;
    FillDescriptionText();
    ShowDescription(true);
    return true;
}

bool CMissionPanel::OnButtonStop(const ORVOGUI::CEventArgs& args) {
    // The mission stays paused while the question is open; both yes and no resume it.
    if (gui::IsLeftClick(args) && m_pHost != nullptr && m_pHost->PauseMission()) ShowMessage(kQuitText);
    return true;
}

bool CMissionPanel::OnButtonPause(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr || !m_pHost->PauseMission()) return true;
    ShowPause(true);
    // State 7 keeps the bar visible with its buttons disabled, so pause, stop and guide cannot be
    // pressed during the pause.
    SetCtrlState(7);
    return true;
}

bool CMissionPanel::OnButtonSkip(const ORVOGUI::CEventArgs& args) {
    // Skipping works only in process state 3; in any other state the click is ignored.
    if (!gui::IsLeftClick(args) || m_pHost == nullptr || m_pHost->GetProcessState() != 3) return true;
    ShowChildren("gui_mission_result", false);
    m_VisibleMask &= uint16_t(~PAGE_RESULT);
    m_pHost->SkipCommand();
    return true;
}

bool CMissionPanel::OnButtonPlayAgain(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_SelectedCell == -1) return true;
    if (Mission_IsNull(SelectedRecord())) return false;
    StartSelected(PAGE_RESULT);
    return true;
}

bool CMissionPanel::OnButtonResume(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    m_pHost->ResumeMission();
    // Set here directly because Update touches the bar only when the process state differs from
    // the last one it noted. State 6 enables pause, stop and guide again.
    SetCtrlState(6);
    ShowPause(false);
    ShowChildren("gui_mission_failed", false);
    m_VisibleMask &= uint16_t(~PAGE_FAILED);
    return true;
}

bool CMissionPanel::OnButtonRestart(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    if (Mission_IsNull(SelectedRecord())) return false;
    for (const char* window : {"gui_mission_pause", "gui_mission_failed", "gui_mission_result"})
        ShowChildren(window, false);
    m_VisibleMask &= uint16_t(~(PAGE_PAUSE | PAGE_FAILED | PAGE_RESULT));
    SetCtrlState(1);
    // The mission may still be paused from the pause page, so it is resumed before the restart is
    // asked for.
    m_pHost->ResumeMission();
    m_pHost->RestartMission();
    return true;
}

bool CMissionPanel::OnButtonRetry(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    m_pHost->RestartMission();
    ShowFailed(false);
    return true;
}

bool CMissionPanel::OnButtonQuit(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    m_pHost->EndMission();
    ShowFailed(false);
    ShowChildren("gui_mission_result", false);
    m_VisibleMask &= uint16_t(~PAGE_RESULT);
    return true;
}

bool CMissionPanel::OnButtonQuitDesc(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    m_pHost->ResumeMission();
    ShowDescription(false);
    return true;
}

bool CMissionPanel::OnCtrlBGEnter(const ORVOGUI::CEventArgs&) {
    // The mission takes no input while the pointer is over the bar; OnCtrlBGLeave turns it on
    // again.
    if (m_pHost != nullptr) m_pHost->SetInputEnabled(false);
    return true;
}

bool CMissionPanel::OnCtrlBGLeave(const ORVOGUI::CEventArgs&) {
    if (m_pHost != nullptr) m_pHost->SetInputEnabled(true);
    return true;
}

bool CMissionPanel::OnClickMessageOK(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowChildren("gui_mission_msg", false);
    return true;
}

bool CMissionPanel::OnClickMessageYes(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_pHost == nullptr) return true;
    // The question was opened on a paused mission, so the pause is lifted before the mission is
    // ended.
    m_pHost->ResumeMission();
    m_pHost->EndMission();
    // Closed before ShowList, which may open the lobby offer in this same box; closing it
    // afterwards would hide that offer.
    ShowChildren("gui_mission_msg", false);
    ShowList(true);
    SetCtrlState(8);
    return true;
}

bool CMissionPanel::OnClickMessageNo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ShowChildren("gui_mission_msg", false);
    if (m_pHost != nullptr) m_pHost->ResumeMission();
    return true;
}

bool CMissionPanel::OnClickMessageConfirm(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    Leave();
    m_bListEntryCheck = true;
    m_bLobbyOfferPending = false;
    return true;
}

bool CMissionPanel::OnClickMessageCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowChildren("gui_mission_msg", false);
    return true;
}

bool CMissionPanel::OnButtonV(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Only the flag and its mark change here. The value is saved by ChooseControl, when a hand is
    // chosen.
    m_bSkipCheck = !m_bSkipCheck;
    gui::Show("gui_mission_control_v", m_bSkipCheck);
    return true;
}

// Saves both settings for the local character and sets option 0 at once; 0 means one hand and 1
// means two hands. The handlers call it before they check the mission, so the choice is kept even
// if no mission starts.
void CMissionPanel::ChooseControl(int32_t choice) {
    const int32_t character = LocalCharacterId();
    WriteMissionSkipControl(character, m_bSkipCheck);
    WriteMissionControlType(character, choice);
    if (SYSTEMINFO != nullptr) SYSTEMINFO->SetOption(0, uint32_t(choice));
}

bool CMissionPanel::OnButtonOneHand(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ChooseControl(0);
    if (Mission_IsNull(SelectedRecord())) return false;
    StartSelected(PAGE_MISSION | PAGE_PAUSE | PAGE_CONTROL | PAGE_FAILED);
    return true;
}

bool CMissionPanel::OnButtonTwoHand(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ChooseControl(1);
    if (Mission_IsNull(SelectedRecord())) return false;
    StartSelected(PAGE_MISSION | PAGE_PAUSE | PAGE_CONTROL | PAGE_FAILED);
    return true;
}

bool CMissionPanel::OnOneHandEnter(const ORVOGUI::CEventArgs&) {
    // Pointing at a half only lights it and puts out the other; nothing is saved until the click.
    m_HandMode = 0;
    ShowChildren("gui_mission_control_one", true);
    ShowChildren("gui_mission_control_two", false);
    return true;
}

bool CMissionPanel::OnTwoHandEnter(const ORVOGUI::CEventArgs&) {
    m_HandMode = 1;
    ShowChildren("gui_mission_control_one", false);
    ShowChildren("gui_mission_control_two", true);
    return true;
}

// Does nothing, so the half last pointed at stays lit after the pointer has left it. The layout's
// handler name still needs a method to bind to.
bool CMissionPanel::OnOneHandLeave(const ORVOGUI::CEventArgs&) {
    return true;
}

bool CMissionPanel::OnTwoHandLeave(const ORVOGUI::CEventArgs&) {
    return true;
}
