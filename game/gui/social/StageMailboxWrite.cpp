// The mailbox's reading, writing and sending: opening a record, the links of system mails,
// replies and mails to named players, the recipient's id and mailbox room, the send answers,
// and the table of player names the chat panel shares.

#include "gui/shared/GuiStateView.h"
#include "gui/shared/MailItemLinks.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// The numbers a system mail carries as its title. OpenRecord parses the title into m_nLinkCode and
// compares it with these to pick a link button, and OnClickFix compares again to pick the menu.
constexpr int32_t kLinkClothes = 5458474;
constexpr int32_t kLinkAccessories = 5458475;
constexpr int32_t kLinkShop = 5458476;
constexpr int32_t kMenuClothes = MENU_WARDROBE_CLOTHES;
constexpr int32_t kMenuAccessories = MENU_WARDROBE_ACCESSORIES;
constexpr int32_t kMenuItemStore = STAGE_ITEM_STORE;

void MenuCommand(CGuiStateView& view, int32_t command) {
    if (auto* menu = view.GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(command);
}

// Raises or clears the wait overlay. SendMail raises it, and the answer handlers below clear it
// when the send ends.
void SetWait(CGuiStateView& view, bool on) {
    if (on)
        view.SetOverlayBits(CGuiStateView::kWaitAnswer);
    else
        view.ClearOverlayBits(CGuiStateView::kWaitAnswer);
}

}  // namespace

// ---- Opening a record ----

bool CStageMailbox::OnClickReadMail(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const uint32_t id = gui::EventUserData(args);
    for (const CMailRecord& record : ActiveMails())
        if (record.id == id) {
            // OpenRecord edits the stored mails and re-sorts them while it still reads its
            // argument, so it gets a copy and not a reference into the list being walked.
            const CMailRecord copy = record;
            OpenRecord(copy);
            return true;
        }
    return true;
}

// Fills and shows the panel that fits the mail's type, then handles the first reading: the stored
// record is marked, the server is told and the list is put in order again.
void CStageMailbox::OpenRecord(const CMailRecord& record) {
    m_nEntryId = record.id;
    switch (record.type) {
        case TYPE_SYSTEM: {
            gui::SetText("gui_mailbox_systemmail_text", record.body);
            gui::SetTextA("gui_mailbox_systemmail_date", record.date);
            // A system mail's title is a decimal link code, not text to show. atoi gives 0 for a
            // title that does not start with a number, which matches no link, so both buttons stay
            // hidden.
            m_nLinkCode = std::atoi(platform::Utf16ToUtf8(record.title).c_str());
            const bool fix = m_nLinkCode == kLinkClothes || m_nLinkCode == kLinkAccessories;
            const bool shop = m_nLinkCode == kLinkShop;
            // The link buttons stay visible but disabled while the main stage is the room, so the
            // mail cannot lead out of it.
            const bool room = View().CurrentMainStage() == STAGE_ROOM;
            gui::Show("gui_mailbox_systemmail_item_fix", fix);
            gui::Show("gui_mailbox_systemmail_item_shop", shop);
            if (fix) gui::Enable("gui_mailbox_systemmail_item_fix", !room);
            if (shop) gui::Enable("gui_mailbox_systemmail_item_shop", !room);
            ShowPanel(PANEL_SYSTEM);
            break;
        }
        case TYPE_PLAYER:
            gui::SetText("gui_mailbox_readmail_from", record.senderName);
            gui::SetText("gui_mailbox_readmail_text", record.body);
            gui::SetTextA("gui_mailbox_readmail_date", record.date);
            m_nCurrentSender = uint32_t(record.sender);
            // Keeping the pair lets a later new mail to this name skip the id request in SendMail.
            // The reply itself uses m_nCurrentSender.
            KeepName(record.senderName, uint32_t(record.sender));
            ShowPanel(PANEL_READ);
            break;
        case TYPE_GIFT:
        case TYPE_SYSTEM_ITEM:
            OpenItemMail(record, record.type == TYPE_SYSTEM_ITEM);
            break;
        // Types without a case of their own land here, and the record's extra value and type are
        // stored along with the sender.
        default:
            gui::SetText("gui_mailbox_guildmail_from", record.senderName);
            gui::SetText("gui_mailbox_guildmail_text", record.body);
            gui::SetTextA("gui_mailbox_guildmail_date", record.date);
            m_nEntryClub = record.extra;
            m_nEntryType = record.type;
            m_nCurrentSender = uint32_t(record.sender);
            ShowPanel(PANEL_CLUB_ENTRY);
            break;
    }
    m_nCurrentMail = record.id;
    // A mail read before stops here. Going on would take kUnreadBonus off its sort key a second
    // time and report the reading again.
    if (record.read) return;
    for (CMailRecord& listed : ActiveMails())
        if (listed.id == record.id) {
            listed.key -= kUnreadBonus;
            listed.read = 1;
        }
    if (GAMECLIENT != nullptr) GAMECLIENT->SendReadMail(record.id);
    if ((record.type == TYPE_GIFT || record.type == TYPE_SYSTEM_ITEM))
        View().SetOverlayBits(CGuiStateView::kWaitSecond);
    // The key must already be lowered when the mail is re-sorted, and the list is redrawn last so
    // that it shows the new order.
    ResortMail(record.id);
    RefreshList();
}

// Follows the link of the system mail opened last. With a code that is neither of the two, the
// click just closes the mailbox.
bool CStageMailbox::OnClickFix(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (m_nLinkCode == kLinkClothes) MenuCommand(View(), kMenuClothes);
    if (m_nLinkCode == kLinkAccessories) MenuCommand(View(), kMenuAccessories);
    CloseMailbox();
    return true;
}

bool CStageMailbox::OnClickShop(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The store's tab is chosen before the menu switches to the store.
    if (auto* store = dynamic_cast<CTabbedStage*>(View().GetStage(STAGE_ITEM_STORE))) store->PresetTab(1);
    MenuCommand(View(), kMenuItemStore);
    CloseMailbox();
    return true;
}

// ---- Writing ----

bool CStageMailbox::OnClickMailReply(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The name is taken from the panel the reply starts on, so both tests must run before
    // PANEL_REPLY is shown.
    if (m_nPanel == PANEL_READ)
        gui::SetText("gui_mailbox_replymail_from", gui::Text("gui_mailbox_readmail_from"));
    if (m_nPanel == PANEL_GIFT)
        gui::SetText("gui_mailbox_replymail_from", gui::Text("gui_mailbox_reciveitem_from"));
    ShowPanel(PANEL_REPLY);
    return true;
}

bool CStageMailbox::OnClickNewMail(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ShowPanel(PANEL_NEW);
    // FillFriendLists picks its combo box from m_nPanel, so the panel has to be switched first.
    FillFriendLists();
    return true;
}

// Addresses a new mail to a given player. The caller must have opened the mailbox on
// PANEL_WRITE_TO, or FillFriendLists finds no list to fill. Keeping the id here lets SendMail go
// straight to the limit check.
void CStageMailbox::WriteTo(const std::u16string& name, uint32_t id) {
    FillFriendLists();
    HideMessage();
    gui::SetText("gui_mailbox_newmail_friendlist", name);
    gui::Raise("gui_mailbox");
    KeepName(name, id);
}

// Remembers a name's id unless the name is already known; the first id stays. At kMaxNames the
// entry at the front of the map makes room, which need not be the oldest one.
void CStageMailbox::KeepName(const std::u16string& name, uint32_t id) {
    if (m_Names.count(name) != 0) return;
    if (m_Names.size() >= kMaxNames) m_Names.erase(m_Names.begin());
    m_Names[name] = id;
}

// Looks up or updates a name, depending on the id. Id 0 is a pure lookup that returns the stored
// id or 0. Otherwise the result is the id if that pair was already stored, and 0xFFFFFFFF if it
// was added or changed. For a new name, 7 returns 0xFFFFFFFF, 7 again returns 7, and 0 then
// returns 7. Unlike KeepName, it replaces an old id.
uint32_t CStageMailbox::RecordChatPartner(const std::u16string& name, uint32_t id) {
    const auto found = m_Names.find(name);
    if (id == 0) return found != m_Names.end() ? found->second : 0;
    if (found != m_Names.end() && found->second == id) return id;
    // A changed id reuses its entry, so room is made just for a new name.
    if (found == m_Names.end() && m_Names.size() >= kMaxNames) m_Names.erase(m_Names.begin());
    m_Names[name] = id;
    return uint32_t(-1);
}

void CStageMailbox::FillFriendLists() {
    const char* list = m_nPanel == PANEL_NEW || m_nPanel == PANEL_WRITE_TO ? "gui_mailbox_newmail_friendlist"
                       : m_nPanel == PANEL_SEND_ITEM                       ? "gui_mailbox_senditem_friendlist"
                                                                           : nullptr;
    if (list == nullptr) return;
    ZURIRURI::CComboboxWidget combo(gui::Widget(list));
    // The old items go before the friend list is looked up, so without that stage the box is left
    // empty and not stale.
    combo.RemoveAllItems();
    const CStageFriendList* friends = View().GetStageAs<CStageFriendList>(STAGE_FRIEND_LIST);
    if (friends == nullptr) return;
    for (const auto& [id, record] : friends->GetRelations()) {
        // The relations also hold records that are not friends.
        if (!record.isFriend) continue;
        combo.SetCurItemTextCol(0xFF000000);
        combo.SetCurItemSelBrushImage("Default", "text_select_bg", 0xFF607FFF);
        combo.SetCurItemSelTextCol(0xFFFFFFFF);
        combo.AddItemW(reinterpret_cast<const unsigned short*>(record.name.c_str()));
    }
}

// Names the windows of the current panel for the button check and the send. An empty recipient
// marks a reply, which has no name field. Panels that cannot send return false and leave the
// strings untouched.
bool CStageMailbox::SendWindows(std::string& recipient, std::string& body, std::string& button) const {
    switch (m_nPanel) {
        case PANEL_NEW:
        case PANEL_WRITE_TO:
            recipient = "gui_mailbox_newmail_friendlist";
            body = "gui_mailbox_newmail_text";
            button = "gui_mailbox_newmail_send";
            return true;
        case PANEL_REPLY:
            recipient.clear();
            body = "gui_mailbox_replymail_text";
            button = "gui_mailbox_replymail_send";
            return true;
        case PANEL_SEND_ITEM:
            recipient = "gui_mailbox_senditem_friendlist";
            body = "gui_mailbox_senditem_item_text";
            button = "gui_mailbox_senditem_item_send";
            return true;
        default:
            return false;
    }
}

void CStageMailbox::UpdateSendButton() {
    std::string recipient, body, button;
    if (!SendWindows(recipient, body, button)) return;
    const bool named = recipient.empty() || !gui::Text(recipient).empty();  // a reply goes to the sender
    // The body needs at least two UTF-16 units: "a" keeps the button disabled, "ab" enables it.
    gui::Enable(button, named && gui::Text(body).size() >= 2);
}

bool CStageMailbox::OnTextCheck(const ORVOGUI::CEventArgs&) {
    UpdateSendButton();
    return true;
}

bool CStageMailbox::OnClickSendMail(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) SendMail();
    return true;
}

// Starts a send that finishes over several server answers. The filtered text waits in
// m_strOutgoing while the recipient's id is found, locally or by request, and the mailbox limit is
// checked; OnMailLimitAnswer then sends it.
void CStageMailbox::SendMail() {
    std::string recipientWindow, bodyWindow, button;
    if (!SendWindows(recipientWindow, bodyWindow, button)) return;
    // An attachment belongs to the item panel alone. Clearing it here keeps one left from an
    // earlier item mail out of a plain mail.
    if (m_nPanel != PANEL_SEND_ITEM) m_nAttachment = 0;
    m_strOutgoing = gui::Text(bodyWindow);
    m_bHasOutgoing = true;
    const std::u16string recipient = recipientWindow.empty() ? std::u16string() : gui::Text(recipientWindow);
    SetWait(View(), true);
    // On refusal the text goes back into the window as FilterMail left it, and the panel stays
    // open for editing.
    if (!FilterMail(m_strOutgoing)) {
        ShowNotice(Text(2702));
        SetWait(View(), false);
        gui::SetText(bodyWindow, m_strOutgoing);
        return;
    }
    if (GAMECLIENT == nullptr) return;
    // A reply already has its recipient's id from the opened mail.
    if (m_nPanel == PANEL_REPLY) {
        GAMECLIENT->SendCheckMailLimit(m_nCurrentSender);
        return;
    }
    const auto known = m_Names.find(recipient);
    if (known != m_Names.end()) {
        GAMECLIENT->SendCheckMailLimit(known->second);
        return;
    }
    // An unknown name costs one more round trip: OnCharIdAnswer continues with the limit check.
    m_bWaitingForId = true;
    ORVO_Print("ASKID: %s\n", platform::Utf16ToUtf8(recipient).c_str());
    GAMECLIENT->SendGetCharIdByName(recipient.c_str());
}

// ---- Answers ----

void CStageMailbox::OnCharIdAnswer(const char16_t* name, uint32_t charId, uint32_t result) {
    m_bWaitingForId = false;
    if (result == 0) {
        // Result 0 means the name was found. Storing the pair spares the request for the next mail
        // to this player.
        KeepName(name != nullptr ? name : u"", charId);
        if (GAMECLIENT != nullptr) GAMECLIENT->SendCheckMailLimit(charId);
        return;
    }
    // Any other answer ends the send as an unknown name does, so the wait cannot stay set.
    SetWait(View(), false);
    ShowNotice(Text(2701));
    // Dropping the text makes OnMailLimitAnswer ignore a limit that arrives later.
    m_strOutgoing.clear();
    m_bHasOutgoing = false;
}

void CStageMailbox::OnMailLimitAnswer(uint32_t recipient, uint32_t capacity, uint32_t held) {
    if (!m_bHasOutgoing) return;  // a limit nobody asked for sends nothing
    // Just the low 16 bits of both counts are compared, and the mailbox must have a free place: 49
    // held of 50 sends, 50 of 50 is refused.
    if (uint16_t(held) < uint16_t(capacity)) {
        // The wait stays up after sending; OnSendMailOK or OnSendMailError clears it.
        if (GAMECLIENT != nullptr) GAMECLIENT->SendMail(recipient, m_nAttachment, u"", m_strOutgoing.c_str());
        m_strOutgoing.clear();
        m_bHasOutgoing = false;
        return;
    }
    ShowNotice(Text(2719));
    SetWait(View(), false);
}

void CStageMailbox::OnSendMailOK() {
    if (m_nPanel == PANEL_SEND_ITEM || m_nPanel == PANEL_WRITE_TO)
        CloseMailbox();
    else
        ShowPanel(PANEL_LIST);
    ShowMessage(View(), 2721);
    SetWait(View(), false);
    // The rest removes a sent item from the player's own bag.
    if (m_nAttachment == 0) return;
    if (CAccountChar* own = OwnCharacter()) {
        const auto object = own->m_Inventory.find(m_nAttachment);
        const int32_t tab = m_nAttachmentTab;
        if (object != own->m_Inventory.end() && tab >= 0 && tab < kBagTabCount) {
            const auto slot = own->m_BagTabs[tab].find(object->second.GetBagPosition());
            // The item and its bag slot go together or not at all. The slot is found through the
            // item's bag position, so that is read before either is erased.
            if (slot != own->m_BagTabs[tab].end()) {
                own->m_BagTabs[tab].erase(slot);
                own->m_Inventory.erase(object);
            }
        }
    }
    m_nAttachment = 0;
    // The argument tells the outcome: 1 after a delivered item, 0 after a failed send.
    ReleaseOrigin(1);
}

void CStageMailbox::OnSendMailError() {
    ShowMessage(View(), 2726);
    const bool attached = m_nAttachment != 0;
    if (m_nPanel == PANEL_SEND_ITEM || m_nPanel == PANEL_WRITE_TO)
        CloseMailbox();
    else
        ShowPanel(PANEL_LIST);
    if (attached) ReleaseOrigin(0);
    SetWait(View(), false);
}
