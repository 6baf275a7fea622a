// The mailbox: frame, lists and their rows, panels, arrival and order of mails, deletion, the
// new-mail notice, keys and closing. Reading, writing and sending are in StageMailboxWrite.cpp,
// items and club entries in StageMailboxItems.cpp.

#include "gui/social/StageMailbox.h"

#include <cstdio>

#include "Common/OrvoAssert.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/MailItemLinks.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageFriendList.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "system/GameClient.h"
#include "system/SoundManager.h"

using namespace social;

namespace {

const CStageHandlerEntry<CStageMailbox> kHandlers[] = {
    {"OnClickStageClose", &CStageMailbox::OnClickStageClose},
    {"OnClickShowMailList", &CStageMailbox::OnClickShowMailList},
    {"OnClickMaillist", &CStageMailbox::OnClickMaillist},
    {"OnClickGMaillist", &CStageMailbox::OnClickGMaillist},
    {"OnClickReadMail", &CStageMailbox::OnClickReadMail},
    {"OnClickNewMail", &CStageMailbox::OnClickNewMail},
    {"OnClickMailReply", &CStageMailbox::OnClickMailReply},
    {"OnClickSendMail", &CStageMailbox::OnClickSendMail},
    {"Text_check", &CStageMailbox::OnTextCheck},
    {"OnClickDeleteMail", &CStageMailbox::OnClickDeleteMail},
    {"OnClickDeleteAll", &CStageMailbox::OnClickDeleteAll},
    {"OnClickMessageYes", &CStageMailbox::OnClickMessageYes},
    {"OnClickMessageNo", &CStageMailbox::OnClickMessageNo},
    {"OnClickMessageOK", &CStageMailbox::OnClickMessageOK},
    {"OnClickSelect", &CStageMailbox::OnClickSelect},
    {"OnClickSelect2", &CStageMailbox::OnClickSelect2},
    {"OnClickSelect3", &CStageMailbox::OnClickSelect3},
    {"OnMouseDragBigScrollBar", &CStageMailbox::OnMouseDragBigScrollBar},
    {"IMEOn", &CStageMailbox::OnImeOn},
    {"IMEOff", &CStageMailbox::OnImeOff},
    {"OnClickEquip", &CStageMailbox::OnClickEquip},
    {"OnClickView", &CStageMailbox::OnClickView},
    {"OnClickFix", &CStageMailbox::OnClickFix},
    {"OnClickShop", &CStageMailbox::OnClickShop},
    {"OnClickMailAccept", &CStageMailbox::OnClickMailAccept},
    {"OnClickDeclineMail", &CStageMailbox::OnClickDeclineMail},
};

constexpr int kEscape = 1;
constexpr int kTab = 15;
constexpr int32_t kNewMailCountdown = 39;
constexpr int32_t kCountdownStep = 10;
constexpr unsigned kNoticeDuration = 5000;
constexpr unsigned kNoticePeriod = 1000;
constexpr int kNewMessageSound = 14;  // "SYS_NewMessage" in the system group
constexpr int32_t kStatusValue = 2;   // the GUI state's mail notice: an unread mail is listed

// The read button of a row, normal, under the pointer and pushed: a read record, an unread one.
const char* const kReadLooks[3] = {"set:mailbox_04 image:read_normal", "set:mailbox_04 image:read_on",
                                   "set:mailbox_04 image:read_down"};
const char* const kUnreadLooks[3] = {"set:mailbox_10 image:get_normal", "set:mailbox_10 image:get_on",
                                     "set:mailbox_10 image:get_down"};

// A row's icon by its record's type, read or not; null for a type without one (it keeps what it
// showed).
const char* RowIcon(const CMailRecord& record) {
    switch (record.type) {
        case CStageMailbox::TYPE_SYSTEM:
        case CStageMailbox::TYPE_PLAYER:
            return record.read ? "set:mailbox_08 image:list_icon_message"
                               : "set:mailbox_04 image:list_icon_message";
        case CStageMailbox::TYPE_GIFT:
        case CStageMailbox::TYPE_SYSTEM_ITEM:
            return record.read ? "set:mailbox_08 image:list_icon_gift"
                               : "set:mailbox_04 image:list_icon_gift";
        case CStageMailbox::TYPE_JOIN_REQUEST:
            return "set:mailbox_08 image:list_icon_accept";
        case CStageMailbox::TYPE_INVITATION:
            return "set:mailbox_08 image:list_icon_invite";
        default:
            return nullptr;
    }
}

// ShowPanel walks this list to show one sub-panel and hide the others, so a panel missing here
// would stay on screen.
const char* const kSubPanels[] = {"gui_mailbox_newmail",    "gui_mailbox_readmail", "gui_mailbox_replymail",
                                  "gui_mailbox_systemmail", "gui_mailbox_senditem", "gui_mailbox_reciveitem",
                                  "gui_mailbox_systemitem", "gui_mailbox_guildmail"};

// The sub-panel of a mode 1 to 8 or 10.
const char* SubPanelOf(int32_t mode) {
    switch (mode) {
        case CStageMailbox::PANEL_NEW:
        case CStageMailbox::PANEL_WRITE_TO:
            return "gui_mailbox_newmail";
        case CStageMailbox::PANEL_READ:
            return "gui_mailbox_readmail";
        case CStageMailbox::PANEL_SYSTEM:
            return "gui_mailbox_systemmail";
        case CStageMailbox::PANEL_REPLY:
            return "gui_mailbox_replymail";
        case CStageMailbox::PANEL_SEND_ITEM:
            return "gui_mailbox_senditem";
        case CStageMailbox::PANEL_GIFT:
            return "gui_mailbox_reciveitem";
        case CStageMailbox::PANEL_SYSTEM_ITEM:
            return "gui_mailbox_systemitem";
        default:
            return "gui_mailbox_guildmail";
    }
}

// The windows that make up one row, with the row number put into each name. RefreshList shows or
// hides them together.
const char* const kRowWindows[] = {"gui_mailbox_list_read%d", "gui_mailbox_list_select%d",
                                   "gui_mailbox_list_select%d_2", "gui_mailbox_list_mail%d",
                                   "gui_mailbox_name%d_text"};

}  // namespace

// ---- Tasks ----

unsigned CNewMailTask::Execute(unsigned, unsigned, void*) {
    // The countdown skips the first runs of the task. From 39 it goes to 29, 19, 9 and -1 over
    // four silent runs, and a fifth run would notify.
    if (m_nCountdown > 0) {
        m_nCountdown -= kCountdownStep;
        return 0;
    }
    m_Mailbox.NotifyNewMail();
    return 0;
}

unsigned CDeleteAllMailTask::Execute(unsigned, unsigned, void*) {
    // Each run deletes one batch and, while mails remain, schedules the same task again after
    // kBatchDelay. The chain ends when DeleteBatch returns false.
    if (m_Mailbox.DeleteBatch())
        ORVO_ScheduleTaskS(E_TASK_TIME, this, CStageMailbox::kBatchDelay, 1, 1, nullptr);
    return 0;
}

// ---- Stage ----

CStageMailbox::CStageMailbox() : m_NewMailTask(*this), m_DeleteAllTask(*this) {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

CStageMailbox::~CStageMailbox() {
    // Both tasks are members that refer back to this mailbox, so a scheduled one must not outlive
    // it. Each is terminated until its reference count is zero or Terminate returns false.
    for (ORVO_CTask* task :
         {static_cast<ORVO_CTask*>(&m_NewMailTask), static_cast<ORVO_CTask*>(&m_DeleteAllTask)})
        while (task->GetRefCounter() != 0 && task->Terminate(true)) {
        }
    m_Names.clear();
    m_Mails.clear();
    m_ClubEntries.clear();
}

void CStageMailbox::OnCreate() {
    CStageBase::OnCreate();
    InitWidgets();
    gui::Show("gui_mailbox", false);  // the GUI state shows it when the mailbox opens
    // These edit boxes are inner parts of the two recipient combo boxes, so their change event is
    // connected here in code. Looking up a missing handler name yields null and the subscription
    // is skipped.
    for (const char* box : {"gui_mailbox_newmail_friendlist__auto_editbox__",
                            "gui_mailbox_senditem_friendlist__auto_editbox__"})
        if (CStageEventHandler* check = m_HandlerMap["Text_check"])
            gui::Widget(box).SubscribeEvent("TextChanged", *check);
    m_bWaitingForId = false;
}

void CStageMailbox::InitWidgets() {
    // Has to be set before the writing boxes below take it as their maximum length.
    m_nTextLimit = LanguageId() == 2052 ? 1000 : 2000;
    for (const char* box : {"gui_mailbox_readmail_text", "gui_mailbox_reciveitem_item_text",
                            "gui_mailbox_systemmail_text", "gui_mailbox_systemitem_text"})
        ZURIRURI::CMultiLineEditboxWidget(gui::Widget(box)).SetReadOnly(true, false);
    for (const char* list : {"gui_mailbox_newmail_friendlist", "gui_mailbox_senditem_friendlist"}) {
        ZURIRURI::CComboboxWidget combo(gui::Widget(list));
        combo.SetMaxTextLen(kNameUnits);
        gui::Widget(std::string(list) + "__auto_button__").SetClippedByParent(false);
    }
    HideMessage();
    gui::BigScrollbarLook("gui_mailbox_scroll_big");
    SetScrollbar("gui_mailbox_scroll_big", float(kRows), 1.0f);
    SetScrollbarRange("gui_mailbox_scroll_big", 0.0f, 0.0f);
    for (const char* box :
         {"gui_mailbox_newmail_text", "gui_mailbox_replymail_text", "gui_mailbox_senditem_item_text"})
        gui::SetMaxLength(box, unsigned(m_nTextLimit));
    for (const char* box :
         {"gui_mailbox_newmail_text", "gui_mailbox_readmail_text", "gui_mailbox_replymail_text",
          "gui_mailbox_systemmail_text", "gui_mailbox_systemitem_text", "gui_mailbox_senditem_item_text",
          "gui_mailbox_reciveitem_item_text"})
        gui::SmallScrollbarLook(std::string(box) + "__auto_vscrollbar__");
    for (const char* box : {"gui_mailbox_newmail_friendlist__auto_droplist__",
                            "gui_mailbox_senditem_friendlist__auto_droplist__"})
        gui::SmallScrollbarLook(std::string(box) + "__auto_vscrollbar__");
    for (const char* box : {"gui_mailbox_readmail_text", "gui_mailbox_systemmail_text",
                            "gui_mailbox_systemitem_text", "gui_mailbox_reciveitem_item_text"})
        gui::SmallScrollbarLook(std::string(box) + "__auto_hscrollbar__");
    // ShowPanel also shows the root window gui_mailbox. That is why OnCreate hides it after
    // InitWidgets; the other way round, the mailbox would stand open from the start.
    ShowPanel(PANEL_LIST);
}

void CStageMailbox::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    gui::Raise("gui_mailbox");
    // The argument is a panel mode. Any other value leaves the panel that was last shown.
    if ((argument >= PANEL_LIST && argument <= PANEL_WRITE_TO) || argument == PANEL_CLUB_LIST ||
        argument == PANEL_CLUB_ENTRY)
        ShowPanel(argument);
}

int CStageMailbox::OnKeyUp(ORVO_UEvent* event) {
    const int key = event != nullptr ? event->key.scan_code : 0;
    // Escape undoes one level at a time: first an open message, then the panel. The item and
    // write-to panels close the whole mailbox instead of going back to the list, as
    // OnClickShowMailList does for them too.
    if (key == kEscape) {
        if (m_bMessageShown)
            HideMessage();
        else if (m_nPanel == PANEL_LIST || m_nPanel == PANEL_SEND_ITEM || m_nPanel == PANEL_WRITE_TO)
            CloseMailbox();
        else if (m_nPanel >= PANEL_NEW && m_nPanel <= PANEL_SYSTEM_ITEM)
            ShowPanel(PANEL_LIST);
    } else if (key == kTab) {
        // Only the new-mail and send-item panels have a text and a recipient to switch between.
        // For the others text stays null and Tab does nothing.
        const char* text = m_nPanel == PANEL_NEW         ? "gui_mailbox_newmail_text"
                           : m_nPanel == PANEL_SEND_ITEM ? "gui_mailbox_senditem_item_text"
                                                         : nullptr;
        const char* list =
            m_nPanel == PANEL_NEW ? "gui_mailbox_newmail_friendlist" : "gui_mailbox_senditem_friendlist";
        if (text != nullptr) gui::Raise(gui::Widget(text).IsActive() ? list : text);
    }
    return 0;
}

// ---- Lists ----

std::vector<CMailRecord>& CStageMailbox::ActiveMails() {
    // The list on screen, chosen by m_nActiveKind, which ShowPanel sets. An unknown kind is
    // reported and then treated as the mail list.
    if (m_nActiveKind == 1) return m_ClubEntries;
    if (m_nActiveKind != 0) ORVO_REPORT("0", "Unknown mailstype");
    return m_Mails;
}

// 0 clears the mails, 1 the club entries and 2 both. The rows on screen stay as they are until the
// next RefreshList.
void CStageMailbox::ClearMails(int32_t which) {
    if (which == 0 || which == 2) m_Mails.clear();
    if (which == 1 || which == 2) m_ClubEntries.clear();
}

// Turns a date into one number that grows with time, by chaining year, month, day, hour, minute
// and second. "2010-03-05 12:30:45" gives year 3, then 39, 1214, 29148, 1748910 and finally
// 104934645. Months and days count from 1, yet the order holds: December of year 3 gives 48 and
// the next January 49.
uint32_t CStageMailbox::SortKey(const std::string& date, bool fixedPositions) {
    int v[6] = {};
    if (fixedPositions) {
        // Offsets of the parts in a date laid out as "2010-03-05 12:30:45"; atoi stops at each
        // separator. A shorter date leaves its missing parts at 0 and is not read past its end.
        static const size_t kAt[6] = {0, 5, 8, 11, 14, 17};
        for (int i = 0; i < 6; ++i)
            if (kAt[i] < date.size()) v[i] = std::atoi(date.c_str() + kAt[i]);
    } else {
        // Reads numbers parted by any run of non-digits, so the parts may vary in width, as in
        // "2010/3/5 1:02:03". Parts after the point where reading stops stay 0.
        std::sscanf(date.c_str(), "%d%*[^0-9]%d%*[^0-9]%d%*[^0-9]%d%*[^0-9]%d%*[^0-9]%d", &v[0], &v[1], &v[2],
                    &v[3], &v[4], &v[5]);
    }
    uint32_t key = uint32_t(v[0]) - 2007u;
    key = key * 12u + uint32_t(v[1]);
    key = key * 31u + uint32_t(v[2]);
    key = key * 24u + uint32_t(v[3]);
    key = key * 60u + uint32_t(v[4]);
    return key * 60u + uint32_t(v[5]);
}

int32_t CStageMailbox::TypeOf(int32_t sender, const std::u16string& title, int32_t attachment) {
    // Any nonzero attachment counts as an item, including the -1 that AddMail later turns away.
    const bool item = attachment != 0;
    if (sender == -1 || title == u"SYSTEM") return item ? TYPE_SYSTEM_ITEM : TYPE_SYSTEM;
    return item ? TYPE_GIFT : TYPE_PLAYER;
}

void CStageMailbox::Insert(std::vector<CMailRecord>& list, CMailRecord record) {
    // Keeps the list in falling key order, newest first. The search stops at the first key that is
    // not greater, so a new record goes ahead of those with an equal key.
    auto at = list.begin();
    while (at != list.end() && at->key > record.key) ++at;
    list.insert(at, std::move(record));
}

// Applies the own character's friend mode to a sender. Without the friend list stage the relation
// counts as 0, and without an own character no mode bit is set.
bool CStageMailbox::IsSenderRefused(uint32_t sender) const {
    const CStageFriendList* friends = View().GetStageAs<CStageFriendList>(STAGE_FRIEND_LIST);
    const int32_t relation = friends != nullptr ? friends->GetRelation(sender) : 0;
    const CAccountChar* own = OwnCharacter();
    const uint32_t bits = own != nullptr ? ReadU32(own->m_Data, kFriendModeOffset) : 0;
    // A blocked sender is refused whatever the mode says. Bit 0x02 then decides for friends and
    // 0x10 for everyone else, so mode 0x10 lets friends through and 0x12 refuses both.
    if (relation == CStageFriendList::RELATION_BLOCKED) return true;
    if (relation == CStageFriendList::RELATION_FRIEND) return (bits & 0x02) != 0;
    return (bits & 0x10) != 0;
}

// Builds a record from a server mail, decides whether to keep it, and sorts it into m_Mails. Null
// strings are taken as empty.
void CStageMailbox::AddMail(uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title,
                            const char16_t* body, const char* date, int32_t attachment, uint32_t item,
                            uint32_t read) {
    CMailRecord record;
    record.id = mailId;
    record.sender = sender;
    record.senderName = name != nullptr ? name : u"";
    record.title = title != nullptr ? title : u"";
    // Carriage returns are dropped, so lines in the stored body end with the newline alone.
    for (const char16_t* c = body; c != nullptr && *c != 0; ++c)
        if (*c != u'\r') record.body.push_back(*c);
    record.date = date != nullptr ? date : "";
    record.attachment = attachment;
    record.item = item;
    record.read = read != 0 ? 1 : 0;
    // The bonus makes an unread mail sort as newer than its date. Code that marks a mail read has
    // to lower the key and call ResortMail, or the mail keeps its place among the unread ones.
    record.key = SortKey(record.date, true) + (record.read ? 0u : kUnreadBonus);
    record.type = TypeOf(sender, record.title, attachment);
    // Gifts, and items from sender -1 not titled ACHIEVE_MENT, carry their id at the end of the
    // body, for example "(MailID:57)".
    const bool suffix =
        (record.type == TYPE_GIFT) || (sender == -1 && attachment != 0 && record.title != u"ACHIEVE_MENT");
    if (suffix) record.body += Ascii(gui::Named("(MailID:%d)", int(mailId)));
    // The friend mode applies to plain player mails only; gifts and system mails are not tested
    // against it.
    const bool refused = record.type == TYPE_PLAYER && IsSenderRefused(uint32_t(sender));
    // An item mail whose attachment is -1 and a refused mail are never listed. The server is asked
    // to delete them at once.
    if (((record.type == TYPE_GIFT || record.type == TYPE_SYSTEM_ITEM) && attachment == -1) || refused) {
        if (GAMECLIENT != nullptr) GAMECLIENT->SendDeleteMail(mailId);
        return;
    }
    // The whole list may be requested again, so a mail already held can arrive twice. The first
    // record stays, with any changes made to it since.
    for (const CMailRecord& listed : m_Mails)
        if (listed.id == mailId) return;
    // With the list full the mail is left out, but no delete request is sent for it.
    if (m_Mails.size() >= kMaxRecords) return;
    Insert(m_Mails, std::move(record));
    // The record is kept even before the stage is loaded; only the drawing waits.
    if (View().IsLoaded()) RefreshList();
}

// Moves a record to its place after its key has changed. It searches the active list only, so the
// list that holds the id must be the one on show.
void CStageMailbox::ResortMail(uint32_t id) {
    std::vector<CMailRecord>& list = ActiveMails();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            // The record is moved out before erase destroys its slot. Both changes invalidate the
            // iterator, so the loop has to end right after them.
            CMailRecord record = std::move(*it);
            list.erase(it);
            Insert(list, std::move(record));
            return;
        }
}

void CStageMailbox::DeleteMail(uint32_t id) {
    // Searches the mails only, not the club entries. The request goes out only for a listed id, so
    // a repeated call for the same mail sends nothing.
    for (auto it = m_Mails.begin(); it != m_Mails.end(); ++it)
        if (it->id == id) {
            m_Mails.erase(it);
            if (GAMECLIENT != nullptr) GAMECLIENT->SendDeleteMail(id);
            return;
        }
}

// ---- The rows ----

void CStageMailbox::RefreshList() {
    std::vector<CMailRecord>& list = ActiveMails();
    const std::string bar = "gui_mailbox_scroll_big";
    ZURIRURI::CScrollbarWidget(gui::Widget(bar)).SetDocumentSize(float(list.size()));
    gui::Show(bar, list.size() > size_t(kRows));
    // The scroll position is a fraction and is rounded to the nearest record: 2.6 makes record 3
    // the top row.
    const size_t first = size_t(ZURIRURI::CScrollbarWidget(gui::Widget(bar)).GetScrollPosition() + 0.5f);
    for (int row = 0; row < kRows; ++row) {
        const size_t at = first + size_t(row);
        // Rows beyond the end of the list are hidden, as when 3 records leave the rows from 3
        // onward empty.
        if (at >= list.size()) {
            for (const char* pattern : kRowWindows) gui::Show(gui::Named(pattern, row), false);
            continue;
        }
        const CMailRecord& record = list[at];
        for (const char* pattern : kRowWindows) gui::Show(gui::Named(pattern, row), true);
        // The row's windows carry the record's id, not its index, since the same row shows another
        // record after scrolling, sorting or deletion.
        for (const char* pattern : {"gui_mailbox_list_read%d", "gui_mailbox_list_select%d",
                                    "gui_mailbox_list_select%d_2", "gui_mailbox_name%d_text"})
            gui::SetUserData(gui::Named(pattern, row), record.id);
        const std::string name = gui::Named("gui_mailbox_name%d_text", row);
        const bool system = record.type == TYPE_SYSTEM || record.type == TYPE_SYSTEM_ITEM;
        SetTextColor(name, system ? "FFFCAC00" : "FF000000");
        // System mails show a fixed name in their own colour instead of the sender's name.
        gui::SetText(name, system ? Text(2725) : record.senderName);
        const std::string read = gui::Named("gui_mailbox_list_read%d", row);
        const char* const* looks = record.read ? kReadLooks : kUnreadLooks;
        gui::SetProperty(read, "NormalImage", looks[0]);
        gui::SetProperty(read, "HoverImage", looks[1]);
        gui::SetProperty(read, "PushedImage", looks[2]);
        if (const char* icon = RowIcon(record))
            gui::SetImage(gui::Named("gui_mailbox_list_mail%d", row), icon);
    }
    // "Total" counts what the list shows; the menu's notice tells of the unread mails.
    gui::SetText("gui_mailbox_page_text", TextWith(2700, {int32_t(list.size())}));
    // The notice counts unread records in m_Mails even while the club list is shown, so changing
    // lists does not alter it.
    int32_t unread = 0;
    for (const CMailRecord& record : m_Mails) unread += record.read ? 0 : 1;
    View().SetMailIndicator(unread > 0 ? kStatusValue : 0);
    gui::Enable("gui_mailbox_del", !list.empty());
}

void CStageMailbox::ResetHighlight() {
    for (int row = 0; row < kRows; ++row) {
        gui::SetImage(gui::Named("gui_mailbox_list_select%d", row), "set:mailbox_04 image:list_unselect01");
        gui::SetImage(gui::Named("gui_mailbox_list_select%d_2", row), "set:mailbox_04 image:list_unselect02");
    }
}

// At most one row is marked: the old mark is cleared first, and a row outside the list, such as
// -1, leaves none.
void CStageMailbox::Highlight(int row) {
    ResetHighlight();
    if (row < 0 || row >= kRows) return;
    gui::SetImage(gui::Named("gui_mailbox_list_select%d", row), "set:mailbox_04 image:list_select01");
    gui::SetImage(gui::Named("gui_mailbox_list_select%d_2", row), "set:mailbox_04 image:list_select02");
}

bool CStageMailbox::OnClickSelect(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::string name = gui::EventWindow(args).GetName();
    // atoi reads the digits after the prefix and stops at the next other character, so
    // "gui_mailbox_list_select3" and "gui_mailbox_list_select3_2" both give row 3. OnClickSelect2
    // relies on this.
    Highlight(std::atoi(name.c_str() + std::string("gui_mailbox_list_select").size()));
    return true;
}

bool CStageMailbox::OnClickSelect2(const ORVOGUI::CEventArgs& args) {
    return OnClickSelect(args);
}

bool CStageMailbox::OnClickSelect3(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::string name = gui::EventWindow(args).GetName();
    const size_t at = std::string("gui_mailbox_name").size();
    // Takes the single character after the prefix: "gui_mailbox_name4_text" gives 4. This works
    // for one-digit rows only, so kRows must not exceed 10. A name without that character clears
    // the mark.
    Highlight(name.size() > at ? name[at] - '0' : -1);
    return true;
}

bool CStageMailbox::OnMouseDragBigScrollBar(const ORVOGUI::CEventArgs&) {
    // The rows do not move by themselves; RefreshList reads the new scroll position and fills them
    // again.
    RefreshList();
    return true;
}

// ---- Panels ----

void CStageMailbox::ShowPanel(int32_t mode) {
    // Other methods read the mode later: Escape, Tab, the Yes button, HideMessage and CloseMailbox
    // all act by it.
    m_nPanel = mode;
    if (mode < PANEL_LIST || mode > PANEL_CLUB_ENTRY) return;
    if (mode == PANEL_LIST || mode == PANEL_CLUB_LIST) {
        const bool club = mode == PANEL_CLUB_LIST;
        gui::Show("gui_mailbox", true);
        gui::Show("gui_mailbox_list", true);
        gui::Show("gui_mailbox_mail", false);
        gui::Show("gui_mailbox_mlist", !club);
        gui::Show("gui_mailbox_glist", club);
        // Has to be set before RefreshList, which picks its records through ActiveMails.
        m_nActiveKind = club ? 1 : 0;
        if (club) {
            // The club entries are fetched anew at each visit, so the list is drawn empty first
            // and fills as the answers arrive.
            m_ClubEntries.clear();
            if (GAMECLIENT != nullptr) GAMECLIENT->SendGetGuildCommandList();
        }
        RefreshList();
        return;
    }
    gui::Show("gui_mailbox_list", false);
    gui::Show("gui_mailbox_mail", true);
    const char* panel = SubPanelOf(mode);
    for (const char* other : kSubPanels) gui::Show(other, std::string(other) == panel);
    // Only the writing panels are emptied. PANEL_WRITE_TO shares its window with PANEL_NEW but
    // leaves the recipient box alone, so a name put there beforehand survives.
    if (mode == PANEL_NEW) {
        gui::SetText("gui_mailbox_newmail_text", u"");
        gui::SetText("gui_mailbox_newmail_friendlist", u"");
    } else if (mode == PANEL_WRITE_TO) {
        gui::SetText("gui_mailbox_newmail_text", u"");
    } else if (mode == PANEL_REPLY) {
        gui::SetText("gui_mailbox_replymail_text", u"");
    } else if (mode == PANEL_SEND_ITEM) {
        gui::SetText("gui_mailbox_senditem_friendlist", u"");
        gui::SetText("gui_mailbox_senditem_item_text", u"");
    }
}

// ---- The message box ----

void CStageMailbox::ShowNotice(const std::u16string& text) {
    gui::SetText("gui_mailbox_message_text", text);
    // While this is set, Escape closes the message and not the panel behind it.
    m_bMessageShown = true;
    gui::Show("gui_mailbox_message_ok", true);
    gui::Show("gui_mailbox_message_yes", false);
    gui::Show("gui_mailbox_message_no", false);
    gui::Show("gui_mailbox_msg", true);
}

// Uses the same box as ShowNotice with the other buttons. The question itself is not remembered;
// OnClickMessageYes works out its meaning from the current panel.
void CStageMailbox::AskConfirm(const std::u16string& text) {
    gui::SetText("gui_mailbox_message_text", text);
    m_bMessageShown = true;
    gui::Show("gui_mailbox_message_ok", false);
    gui::Show("gui_mailbox_message_yes", true);
    gui::Show("gui_mailbox_message_no", true);
    gui::Show("gui_mailbox_msg", true);
}

void CStageMailbox::HideMessage() {
    // This also runs when no message is open, from InitWidgets and CloseMailbox, and on the
    // send-item panel it lets go of the item as well.
    gui::Show("gui_mailbox_msg", false);
    m_bMessageShown = false;
    // Panel 5's item came from the wardrobe or another item screen, which lets its selection go.
    if (m_nPanel == PANEL_SEND_ITEM)
        if (auto* wardrobe = dynamic_cast<CMailItemOrigin*>(View().GetStage(STAGE_CLOTH)))
            wardrobe->OnMailItemReleased(0);
}

bool CStageMailbox::OnClickDeleteMail(const ORVOGUI::CEventArgs&) {
    AskConfirm(Text(2720));
    return true;
}

bool CStageMailbox::OnClickDeleteAll(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) AskConfirm(Text(2718));
    return true;
}

bool CStageMailbox::OnClickMessageNo(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) HideMessage();
    return true;
}

bool CStageMailbox::OnClickMessageOK(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) HideMessage();
    return true;
}

bool CStageMailbox::OnClickMessageYes(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // In a reading panel Yes means the open mail, in the mail list it means all mails. HideMessage
    // comes before ShowPanel because it still looks at the current mode.
    if (m_nPanel == PANEL_READ || m_nPanel == PANEL_SYSTEM || m_nPanel == PANEL_GIFT ||
        m_nPanel == PANEL_SYSTEM_ITEM) {
        DeleteMail(m_nCurrentMail);
        HideMessage();
        ShowPanel(PANEL_LIST);
    } else if (m_nPanel == PANEL_LIST) {
        // Set before the task starts, so that a new-mail notice in the meantime is put off until
        // DeleteBatch has finished.
        m_bDeletingAll = true;
        ORVO_ScheduleTaskS(E_TASK_TIME, &m_DeleteAllTask, 1, 1, 1, &m_Mails);
        // The waiting display stays until DeleteBatch finds the list empty and takes it down.
        View().ShowWaiting(true);
        HideMessage();
    }
    return true;
}

// ---- Deleting all and the new-mail notice ----

bool CStageMailbox::DeleteBatch() {
    // Sends delete requests for the first kDeleteBatch mails, or for all if fewer remain, and
    // returns whether more are left. An already empty list goes straight to the closing steps.
    const size_t n = m_Mails.size() > kDeleteBatch ? kDeleteBatch : m_Mails.size();
    for (size_t i = 0; i < n; ++i)
        if (GAMECLIENT != nullptr) GAMECLIENT->SendDeleteMail(m_Mails[i].id);
    // The records go after their ids have been sent, without waiting for an answer.
    m_Mails.erase(m_Mails.begin(), m_Mails.begin() + std::ptrdiff_t(n));
    if (!m_Mails.empty()) return true;
    View().ShowWaiting(false);
    m_bDeletingAll = false;
    // However many notices came during the deletion, one list request makes up for them.
    if (m_bNewMailPending) {
        if (GAMECLIENT != nullptr) GAMECLIENT->SendGetMailList(1);
        m_bNewMailPending = false;
    }
    RefreshList();
    return false;
}

void CStageMailbox::StartNotifier() {
    // Each start sets the countdown again, so the silent runs come before every notice and not
    // just the first.
    m_NewMailTask.m_nCountdown = kNewMailCountdown;
    ORVO_ScheduleTaskS(E_TASK_TIME, &m_NewMailTask, 0, kNoticeDuration, kNoticePeriod, nullptr);
}

void CStageMailbox::NotifyNewMail() {
    // AddMail puts arriving mails into m_Mails, which DeleteBatch empties from the front. A list
    // fetched now would have its new mails deleted with the old ones, so the request is only
    // noted.
    if (m_bDeletingAll) {
        m_bNewMailPending = true;
        return;
    }
    if (CSoundManager* sound = SoundManager()) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        sound->PlaySe3D(sound->GroupId(CSoundManager::SYSTEM), kNewMessageSound, origin, false);
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetMailList(1);
}

// ---- Closing ----

void CStageMailbox::CloseMailbox() {
    // The steps before View().CloseMailbox() still depend on the panel: HideMessage and
    // ReleaseOrigin act on m_nPanel, so it must not change before them.
    m_bWaitingForId = false;
    ReleaseIcon();
    HideMessage();
    ResetHighlight();
    if (m_nPanel == PANEL_SEND_ITEM) ReleaseOrigin(0);
    View().CloseMailbox();
    // With no mails left there is nothing to announce, so the notice is cleared without waiting
    // for a RefreshList.
    if (m_Mails.empty()) View().SetMailIndicator(0);
    // In the room, closing the mailbox switches the automatic ready back on.
    if (View().CurrentMainStage() == STAGE_ROOM)
        if (auto* room = View().GetStageAs<CRoomView>(STAGE_ROOM)) room->EnableAutoReady(true);
}

bool CStageMailbox::OnClickStageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) CloseMailbox();
    return true;
}

bool CStageMailbox::OnClickShowMailList(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // These two panels have no list to go back to, so the button leaves the mailbox altogether.
    if (m_nPanel == PANEL_SEND_ITEM || m_nPanel == PANEL_WRITE_TO) {
        CloseMailbox();
        return true;
    }
    ResetHighlight();
    // Goes back to the kind of list that was open before; for the club list this also requests its
    // entries again.
    ShowPanel(m_nActiveKind == 1 ? PANEL_CLUB_LIST : PANEL_LIST);
    return true;
}

bool CStageMailbox::OnClickMaillist(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowPanel(PANEL_LIST);
    return true;
}

bool CStageMailbox::OnClickGMaillist(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ShowPanel(PANEL_CLUB_LIST);
    return true;
}
