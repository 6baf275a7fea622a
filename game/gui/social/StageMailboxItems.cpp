// The mailbox's items and club entries: the item put on a mail, the gift and system-item panels,
// the delivery of an item on a first reading, wearing and viewing it, the screen an item left
// or reached, and the club entries with their answers.

#include <cstring>
#include <ctime>
#include <optional>

#include "data/BlockField.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/MailItemLinks.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageMailbox.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using itemscreen::Item;
using namespace social;

namespace {

// Type 12 is the one type that OnClickEquip equips directly; every other type is opened as a
// package first and equipped when that succeeds.
constexpr int32_t kEmblemTab = 12;
constexpr int32_t kMenuBackpack = STAGE_BACKPACK;
// The network client's pending-request bits of an equip and of an unwrap.

// The type text of a bag tab or item type; 0 for those without one.
int32_t TypeText(int32_t type) {
    // Indexed by tab or type, 0 to 17. The numbers don't run in step with the index: 6 gives 2709,
    // 7 jumps to 2713, and 15 goes back to 2710. The zeros at 12 to 14 hold those places so that
    // 15 to 17 stay aligned.
    static const int32_t kTexts[] = {2703, 2704, 2705, 2706, 2707, 2708, 2709, 2713, 2714,
                                     2715, 2716, 2717, 0,    0,    0,    2710, 2711, 2712};
    // Negative types are expected here: OpenItemMail passes -1 when the item has no info.
    return type >= 0 && type < int32_t(sizeof kTexts / sizeof kTexts[0]) ? kTexts[type] : 0;
}

void SetTypeText(const std::string& window, int32_t type) {
    if (const int32_t text = TypeText(type)) gui::SetText(window, Text(text));
}

}  // namespace

// ---- Sending an item ----

void CStageMailbox::SetAttachment(uint32_t objectId, int32_t tab) {
    CAccountChar* own = OwnCharacter();
    const auto found = own != nullptr ? own->m_Inventory.find(objectId) : CItemObjectMap::iterator();
    // The default iterator made for a missing character is never compared, since own is tested
    // first.
    const CItemObject* object = own != nullptr && found != own->m_Inventory.end() ? &found->second : nullptr;
    const CItemInfo* item = object != nullptr ? Item(object->GetItemId()) : nullptr;
    // An object that has left the inventory, an item without info and one that can't be exchanged
    // all end here, before the attachment fields are touched.
    if (item == nullptr || !item->CanExchange) {
        ShowMessage(View(), 2728);
        CloseMailbox();
        return;
    }
    FillFriendLists();
    HideMessage();
    gui::Raise("gui_mailbox");
    SetTypeText("gui_mailbox_senditem_item_type", tab);
    gui::SetText("gui_mailbox_senditem_item_name", platform::Utf8ToUtf16(item->Name.c_str()));
    ShowAmount("gui_mailbox_senditem_item_day_icon", "gui_mailbox_senditem_item_day", object);
    gui::SetImage("gui_mailbox_senditem_item_lable", itemscreen::IconImage(*item));
    // Set only once all checks have passed, so a refused item is never stored as the attachment by
    // this call.
    m_nAttachmentTab = tab;
    m_nAttachment = objectId;
}

// Gives "left/total" in days. For a 30-day item: "30/30" before it starts, "12/30" with 12 days
// left, "0/30" once overdue. An item without a duration gives "-/-", and so does a null object,
// which leaves at that first return before anything dereferences it.
std::string CStageMailbox::FormatDuration(const CItemObject* object) {
    const uint16_t days = object != nullptr ? itemscreen::Duration(*object) : 0;
    if (days == 0) return "-/-";
    const std::string n = std::to_string(days);
    if (itemscreen::IsOverdue(*object)) return "0/" + n;
    const double start = itemscreen::StartDate(*object);
    // Written as a negated comparison so that a start date that is not a number also counts as not
    // started.
    if (!itemscreen::IsStarted(*object) || !(start > 1.0)) return n + "/" + n;
    const std::optional<int64_t> left = itemscreen::DaysLeft(days, start);
    // When DaysLeft has no value, the full period is shown instead.
    return left ? std::to_string(*left) + "/" + n : n + "/" + n;
}

// Tabs 15 and 17 are shown by count, everything else by duration, including 16. A null object
// takes tab -1 and so ends as "-/-" with the time icon.
void CStageMailbox::ShowAmount(const char* iconWindow, const char* textWindow, const CItemObject* object) {
    const int32_t tab = object != nullptr ? object->GetBagTab() : -1;
    if (tab == 15 || tab == 17) {
        gui::SetImage(iconWindow, "set:actioncoach_03 image:icon_number");
        gui::SetTextA(textWindow, std::to_string(object->GetCount()));
    } else {
        gui::SetImage(iconWindow, "set:actioncoach_03 image:icon_time");
        gui::SetTextA(textWindow, FormatDuration(object));
    }
}

void CStageMailbox::ReleaseOrigin(int32_t refresh) {
    // Depends on the panel still being the sending one, so call this before m_nPanel changes.
    if (m_nPanel != PANEL_SEND_ITEM) return;
    // The cast gives null when the main stage doesn't implement the interface, and then nobody is
    // told.
    if (auto* origin = dynamic_cast<CMailItemOrigin*>(View().GetStage(View().CurrentMainStage())))
        origin->OnMailItemReleased(refresh);
}

void CStageMailbox::RefreshOriginAfterItem() {
    // The counterpart of ReleaseOrigin for the two receiving panels; with any other panel open the
    // main stage is not told.
    if ((m_nPanel != PANEL_GIFT && m_nPanel != PANEL_SYSTEM_ITEM)) return;
    if (auto* origin = dynamic_cast<CMailItemOrigin*>(View().GetStage(View().CurrentMainStage())))
        origin->OnMailItemArrived();
}

// ---- Receiving an item ----

void CStageMailbox::ReleaseIcon() {
    // Zero means that no icon scheme is held, which makes repeated calls harmless.
    if (m_nIconItem == 0) return;
    if (CItemInfo* item = Item(m_nIconItem)) item->UnloadIconScheme();
    m_nIconItem = 0;
}

// Fills the gift or the system-item windows, which share their name endings, so the prefix picks
// the set. The buttons start hidden and the amount empty; OnRecvItemOK fills them in when the item
// arrives.
void CStageMailbox::OpenItemMail(const CMailRecord& record, bool system) {
    const std::string prefix = system ? "gui_mailbox_systemitem" : "gui_mailbox_reciveitem";
    gui::Show(prefix + "_item_equip", false);
    gui::Show(prefix + "_item_view", false);
    gui::SetText(prefix + "_item_day", u"");
    gui::SetImage(prefix + "_item_day_icon", kDefaultImage);
    // A mail already read shows text 2724 where the amount would be.
    if (record.read) gui::SetText(prefix + "_item_day", Text(2724));
    if (!system) gui::SetText("gui_mailbox_reciveitem_from", record.senderName);
    gui::SetText(prefix + (system ? "_text" : "_item_text"), record.body);
    gui::SetTextA(prefix + "_date", record.date);
    m_nCurrentSender = uint32_t(record.sender);
    // May be null for an unknown item id; each use below allows for that, and the panel still
    // opens with an empty name and the default picture.
    CItemInfo* item = Item(int32_t(record.item));
    SetTypeText(prefix + "_item_type", item != nullptr ? item->Type : -1);
    if (system && item != nullptr) {
        if (item->Type >= 0 && item->Type <= 12) gui::Enable(prefix + "_item_equip", false);
        // The view button is shown but stays disabled until OnRecvItemOK enables it.
        if (item->Type >= 15 && item->Type <= 17) {
            gui::Show(prefix + "_item_view", true);
            gui::Enable(prefix + "_item_view", false);
        }
    }
    // Must come before m_nIconItem is overwritten, or the id of the scheme still loaded would be
    // lost and it would never be unloaded.
    ReleaseIcon();
    m_nIconItem = int32_t(record.item);
    gui::SetText(prefix + "_item_name",
                 item != nullptr ? platform::Utf8ToUtf16(item->Name.c_str()) : std::u16string());
    // The id is kept only if the load succeeds, so that ReleaseIcon never unloads a scheme that
    // this panel did not load.
    if (item != nullptr && item->LoadIconScheme()) {
        gui::SetImage(prefix + "_item_lable", itemscreen::IconImage(*item));
    } else {
        m_nIconItem = 0;  // nothing is held
        gui::SetImage(prefix + "_item_lable", kDefaultImage);
    }
    ShowPanel(system ? PANEL_SYSTEM_ITEM : PANEL_GIFT);
}

void CStageMailbox::OnRecvItemOK(const CItemObject& object) {
    ORVO_Print("------CStageMailbox::RecvItem-------\n");
    View().ClearOverlayBits(CGuiStateView::kWaitSecond);
    // Enables the button on both panels, whichever is open. While the main stage is the room, this
    // step is skipped.
    if (View().CurrentMainStage() != STAGE_ROOM) {
        gui::Enable("gui_mailbox_systemitem_item_view", true);
        gui::Enable("gui_mailbox_reciveitem_item_view", true);
    }
    const CItemInfo* item = Item(object.GetItemId());
    const CAccountChar* own = OwnCharacter();
    const int32_t sex = own != nullptr ? own->GetSex() : 0;
    // A ReqSex of 0 fits everyone. Without a character sex is 0, so only such items offer the
    // equip button.
    if (item != nullptr && (item->ReqSex == 0 || item->ReqSex == sex))
        for (const char* equip : {"gui_mailbox_systemitem_item_equip", "gui_mailbox_reciveitem_item_equip"}) {
            gui::Show(equip, true);
            gui::Enable(equip, true);
        }
    // Remembered for the buttons: OnClickEquip and OnClickView choose their action by this type,
    // and the object id is what gets equipped or opened.
    m_nReceivedType = item != nullptr ? item->Type : 0;
    m_nReceivedObject = object.GetObjectId();
    // Has to follow the loop above, which enables the buttons: an item already started ends up
    // with its button visible but disabled.
    if (itemscreen::IsStarted(object)) {
        gui::Enable("gui_mailbox_systemitem_item_equip", false);
        gui::Enable("gui_mailbox_reciveitem_item_equip", false);
    }
    RefreshOriginAfterItem();
    if (m_nPanel == PANEL_GIFT)
        ShowAmount("gui_mailbox_reciveitem_item_day_icon", "gui_mailbox_reciveitem_item_day", &object);
    else if (m_nPanel == PANEL_SYSTEM_ITEM)
        ShowAmount("gui_mailbox_systemitem_item_day_icon", "gui_mailbox_systemitem_item_day", &object);
}

// The failure path, despite its name: OnItemEvent calls it for ITEMEVENT_MAIL_ITEM_FAILED. It ends
// the wait, shows message 2727 and closes the mailbox.
void CStageMailbox::RecvItem() {
    ORVO_Print("------CStageMailbox::RecvItem-------\n");
    View().ClearOverlayBits(CGuiStateView::kWaitSecond);
    ShowMessage(View(), 2727);
    CloseMailbox();
}

// Type 12 is equipped in one step. Other types take two: the package is opened here, and its
// success event leads through OnItemEvent to EquipOpenedItem. The mailbox stays open until the
// result closes it.
bool CStageMailbox::OnClickEquip(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || GAMECLIENT == nullptr) return true;
    if (m_nReceivedType == kEmblemTab) {
        GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
        GAMECLIENT->SendEquipItem(uint16_t(kEmblemTab), m_nReceivedObject);
    } else {
        GAMECLIENT->m_PendingRequests |= PENDING_OPEN;
        GAMECLIENT->SendOpenPackage(m_nReceivedObject);
    }
    return true;
}

// The second step after a package was opened. The type still comes from the mailed item, while the
// object id is that of the opened one.
void CStageMailbox::EquipOpenedItem(uint32_t objectId) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(uint16_t(m_nReceivedType), objectId);
}

void CStageMailbox::OnGameEquipOK() {
    // The model is rebuilt on the main stage under the overlay, so that it shows the newly worn
    // item.
    if (CStageBase* main = View().GetStage(View().CurrentMainStage())) main->BuildPlayerModel();
    CloseMailbox();
}

void CStageMailbox::OnGameEquipError() {
    ORVO_Print("CStageMailbox::OnGameEquipError\n");
    CloseMailbox();
}

void CStageMailbox::OnGameOpenPackageError() {
    ORVO_Print("CStageMailbox::OnGameOpenPackageError\n");
    CloseMailbox();
}

void CStageMailbox::OnItemEvent(const CItemScreenEvent& event) {
    switch (event.type) {
        case ITEMEVENT_EQUIP_OK:
            OnGameEquipOK();
            break;
        case ITEMEVENT_EQUIP_ERROR:
            OnGameEquipError();
            break;
        case ITEMEVENT_OPEN_PACKAGE_OK:
            // The second field carries the id of the opened object; an event with fewer fields
            // falls back to the id received with the mail.
            EquipOpenedItem(event.fields.size() > 1 ? uint32_t(event.fields[1]) : m_nReceivedObject);
            break;
        case ITEMEVENT_OPEN_PACKAGE_ERROR:
            OnGameOpenPackageError();
            break;
        case ITEMEVENT_RECV_ITEM:
            if (event.record != nullptr) OnRecvItemOK(*event.record);
            break;
        case ITEMEVENT_MAIL_ITEM_FAILED:
            RecvItem();
            break;
        default:
            break;
    }
}

void CStageMailbox::OpenBackpackTab(int32_t tab) {
    // The tab is preset before the menu changes the stage. Either stage may be absent, and its
    // step is then skipped.
    if (auto* backpack = dynamic_cast<CTabbedStage*>(View().GetStage(STAGE_BACKPACK)))
        backpack->PresetTab(tab);
    if (auto* menu = View().GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(kMenuBackpack);
}

bool CStageMailbox::OnClickView(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Types 15, 16 and 17 map to backpack tabs 0, 1 and 2. Other types only close the mailbox.
    if (m_nReceivedType >= 15 && m_nReceivedType <= 17) OpenBackpackTab(m_nReceivedType - 15);
    CloseMailbox();
    return true;
}

// ---- Club entries ----

void CStageMailbox::AddClubEntry(uint32_t entry, uint32_t club, uint32_t other, const char16_t* name,
                                 const char16_t* kind, const char* date, const char16_t* body) {
    CMailRecord record;
    record.id = entry;
    record.sender = int32_t(other);
    record.senderName = name != nullptr ? name : u"";
    record.title = kind != nullptr ? kind : u"";
    // Carriage returns are dropped, so "a\r\nb" is kept as "a\nb"; a null body stays empty.
    for (const char16_t* c = body; c != nullptr && *c != 0; ++c)
        if (*c != u'\r') record.body.push_back(*c);
    record.date = date != nullptr ? date : "";
    // Club entries count as read from the start, and no unread bonus is added to their key here.
    record.read = 1;
    record.extra = int32_t(club);
    record.key = SortKey(record.date, false);
    // The kind arrives as a number in text form: "4" becomes an invitation. Text that is no number
    // gives 0 and falls to TYPE_CLUB_OTHER, like any unlisted number.
    const int32_t number = std::atoi(platform::Utf16ToUtf8(record.title).c_str());
    record.type = number == 1   ? TYPE_JOIN_REQUEST
                  : number == 2 ? TYPE_CLUB_OTHER
                  : number == 3 ? TYPE_OWN_APPLICATION
                  : number == 4 ? TYPE_INVITATION
                                : TYPE_CLUB_OTHER;
    // The player's own applications go to the club screen and never enter this list, so the
    // duplicate check and the limit below don't apply to them.
    if (record.type == TYPE_OWN_APPLICATION) {
        if (auto* clubScreen = View().GetStageAs<CStageClub>(STAGE_CLUB))
            clubScreen->TakeApplication(club, entry);
        return;
    }
    // An entry delivered again is ignored; the one first listed stays unchanged.
    for (const CMailRecord& listed : m_ClubEntries)
        if (listed.id == entry) return;
    if (m_ClubEntries.size() >= kMaxRecords) return;
    Insert(m_ClubEntries, std::move(record));
    // Entries may arrive before the GUI is loaded; they are stored all the same and only the
    // redraw is left out.
    if (View().IsLoaded()) RefreshList();
}

// A join request is answered with the applicant's id as well, an invitation with club and entry
// alone. Other types send nothing, yet still return to the club list.
bool CStageMailbox::OnClickMailAccept(const ORVOGUI::CEventArgs&) {
    if (GAMECLIENT != nullptr) {
        if (m_nEntryType == TYPE_JOIN_REQUEST)
            GAMECLIENT->SendGuildJoinAnswer(uint32_t(m_nEntryClub), m_nEntryId, m_nCurrentSender, true);
        else if (m_nEntryType == TYPE_INVITATION)
            GAMECLIENT->SendGuildInviteAccept(uint32_t(m_nEntryClub), m_nEntryId);
    }
    ShowPanel(PANEL_CLUB_LIST);
    return true;
}

bool CStageMailbox::OnClickDeclineMail(const ORVOGUI::CEventArgs&) {
    if (GAMECLIENT != nullptr) {
        // Declining a join request uses the same call as accepting it, with false as the last
        // argument, whereas an invitation has a separate refusal call.
        if (m_nEntryType == TYPE_JOIN_REQUEST)
            GAMECLIENT->SendGuildJoinAnswer(uint32_t(m_nEntryClub), m_nEntryId, m_nCurrentSender, false);
        else if (m_nEntryType == TYPE_INVITATION)
            GAMECLIENT->SendGuildInviteRefuse(uint32_t(m_nEntryClub), m_nEntryId);
    }
    ShowPanel(PANEL_CLUB_LIST);
    return true;
}
