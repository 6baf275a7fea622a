#pragma once

// The mailbox (stage 26, an overlay over the current main screen): the character's mails and
// the club entries (join requests and invitations) as the server delivers them, ordered unread
// first and newest first and shown ten rows to a page; reading (a first reading tells the
// server, which then delivers a mailed item), writing, replying and writing to a player another
// screen names, with the mail word filter, the recipient's id (asked for by name once and kept)
// and the check that the recipient's mailbox has room; sending an item of the inventory;
// receiving, wearing and viewing mailed items; answering club entries; deleting one mail or all
// of them in batches; and the new-mail notice, which fetches the list again with a sound.
//
// A row's windows keep the id of the record they show, never its address, so a row clicked
// after the lists changed finds the record by id or nothing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"
#include "kernel/scheduler.h"
#include "system/ClientScreens.h"

class CItemObject;
class CStageMailbox;
struct CItemScreenEvent;

struct CMailRecord {
    uint32_t id = 0;
    int32_t sender = -1;
    std::u16string senderName;
    std::u16string title;
    std::u16string body;
    std::string date;
    uint32_t key = 0;
    uint8_t read = 0;
    int32_t type = 0;
    int32_t attachment = 0;
    uint32_t item = 0;
    int32_t extra = -1;
};

// The new-mail notice: counts down by 10 each run, then fetches the list (with the new-mail
// sound) unless all mails are being deleted.
class CNewMailTask : public ORVO_CTask {
public:
    explicit CNewMailTask(CStageMailbox& mailbox) : ORVO_CTask(0, "Unknown"), m_Mailbox(mailbox) {}
    unsigned Execute(unsigned handle, unsigned time, void* data) override;
    int32_t m_nCountdown = 0;

private:
    CStageMailbox& m_Mailbox;
};

// One batch of the deletion of all mails.
class CDeleteAllMailTask : public ORVO_CTask {
public:
    explicit CDeleteAllMailTask(CStageMailbox& mailbox) : ORVO_CTask(0, "Unknown"), m_Mailbox(mailbox) {}
    unsigned Execute(unsigned handle, unsigned time, void* data) override;

private:
    CStageMailbox& m_Mailbox;
};

class CStageMailbox : public CStageBase, public CMailboxCalls, public CMailboxView {
public:
    static constexpr int kRows = 10;
    static constexpr size_t kDeleteBatch = 10;
    static constexpr unsigned kBatchDelay = 33;
    static constexpr uint32_t kUnreadBonus = 1000000000u;
    static constexpr size_t kNameUnits = 24;
    // The name table and each list hold at most this many entries.
    static constexpr size_t kMaxNames = 4096;
    static constexpr size_t kMaxRecords = 4096;

    enum EType {
        TYPE_SYSTEM = 0,
        TYPE_PLAYER = 1,
        TYPE_GIFT = 2,
        TYPE_SYSTEM_ITEM = 3,
        TYPE_JOIN_REQUEST = 4,
        TYPE_CLUB_OTHER = 5,
        TYPE_OWN_APPLICATION = 6,
        TYPE_INVITATION = 7,
    };

    CStageMailbox();
    ~CStageMailbox() override;

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    const char* GetName() override { return "gui_mailbox"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("mailbox"); }

    // ---- Lists and panels ----
    std::vector<CMailRecord>& ActiveMails();
    void ShowPanel(int32_t mode);
    void CloseMailbox();
    // 0 the mails, 1 the club entries, 2 both.
    void ClearMails(int32_t which);
    void ClearMailLists(int which) override { ClearMails(which); }
    void RefreshList();
    void ResetHighlight();
    void ShowNotice(const std::u16string& text);
    void AskConfirm(const std::u16string& text);
    void HideMessage();
    // The record of the id moved to its place again (after its key changed).
    void ResortMail(uint32_t id);
    void DeleteMail(uint32_t id);

    // ---- Writing ----
    // Opens panel 7's recipient on a player another screen names (right after opening the
    // mailbox with argument 7).
    void WriteTo(const std::u16string& name, uint32_t id) override;
    // A non-zero id is kept for the name: -1 when it was new or replaced another, the id when
    // it was already kept. Id 0 asks: the kept id, 0 for none.
    uint32_t RecordChatPartner(const std::u16string& name, uint32_t id) override;
    void FillFriendLists();
    void UpdateSendButton();
    void SendMail();
    bool IsWaitingForId() const { return m_bWaitingForId; }

    // ---- Items ----
    // Panel 5's item (right after opening the mailbox with argument 5).
    void SetAttachment(uint32_t objectId, int32_t tab) override;
    static std::string FormatDuration(const CItemObject* object);
    void OnRecvItemOK(const CItemObject& object);
    void RecvItem();
    void OnGameEquipOK();
    void OnGameEquipError();
    void EquipOpenedItem(uint32_t objectId);
    void OnGameOpenPackageError();
    // The item results of the client (deferred and direct), by type.
    void OnItemEvent(const CItemScreenEvent& event);

    // ---- Server answers ----
    void AddMail(uint32_t mailId, int32_t sender, const char16_t* name, const char16_t* title,
                 const char16_t* body, const char* date, int32_t attachment, uint32_t item,
                 uint32_t read) override;
    void OnMailLimitAnswer(uint32_t recipient, uint32_t capacity, uint32_t held) override;
    void OnCharIdAnswer(const char16_t* name, uint32_t charId, uint32_t result) override;
    void OnSendMailOK() override;
    void OnSendMailError() override;
    void AddClubEntry(uint32_t entry, uint32_t club, uint32_t other, const char16_t* name,
                      const char16_t* kind, const char* date, const char16_t* body) override;

    // ---- The new-mail notice and the deletion of all ----
    int32_t GetNotifierCountdown() const { return m_NewMailTask.m_nCountdown; }
    // Counter 39, scheduled every second for five seconds.
    void StartNotifier();
    // The notice's end: the list fetched again with the sound, or kept for after a deletion.
    void NotifyNewMail();
    // One batch of at most ten deletions; false when none are left.
    bool DeleteBatch();

    // The sort key of a date text of six numbers (year, month, day, hour, minute, second).
    static uint32_t SortKey(const std::string& date, bool fixedPositions);
    static int32_t TypeOf(int32_t sender, const std::u16string& title, int32_t attachment);

    std::vector<CMailRecord> m_Mails;
    std::vector<CMailRecord> m_ClubEntries;
    std::map<std::u16string, uint32_t> m_Names;
    int32_t m_nActiveKind = 0;
    int32_t m_nPanel = PANEL_LIST;
    uint32_t m_nAttachment = 0;
    int32_t m_nAttachmentTab = 0;
    std::u16string m_strOutgoing;
    bool m_bHasOutgoing = false;
    bool m_bWaitingForId = false;
    bool m_bMessageShown = false;
    bool m_bDeletingAll = false;
    bool m_bNewMailPending = false;
    uint32_t m_nCurrentSender = 0;
    uint32_t m_nCurrentMail = 0;
    int32_t m_nIconItem = 0;
    int32_t m_nReceivedType = 0;
    uint32_t m_nReceivedObject = 0;
    uint32_t m_nEntryId = 0;
    int32_t m_nEntryClub = 0;
    int32_t m_nEntryType = 0;
    int32_t m_nTextLimit = 2000;
    int32_t m_nLinkCode = 0;

    // Handlers, bound by name (the layout's events reach them through the GUI).
    bool OnClickStageClose(const ORVOGUI::CEventArgs& args);
    bool OnClickShowMailList(const ORVOGUI::CEventArgs& args);
    bool OnClickMaillist(const ORVOGUI::CEventArgs& args);
    bool OnClickGMaillist(const ORVOGUI::CEventArgs& args);
    bool OnClickReadMail(const ORVOGUI::CEventArgs& args);
    bool OnClickNewMail(const ORVOGUI::CEventArgs& args);
    bool OnClickMailReply(const ORVOGUI::CEventArgs& args);
    bool OnClickSendMail(const ORVOGUI::CEventArgs& args);
    bool OnTextCheck(const ORVOGUI::CEventArgs& args);
    bool OnClickDeleteMail(const ORVOGUI::CEventArgs& args);
    bool OnClickDeleteAll(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageYes(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageNo(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageOK(const ORVOGUI::CEventArgs& args);
    bool OnClickSelect(const ORVOGUI::CEventArgs& args);
    bool OnClickSelect2(const ORVOGUI::CEventArgs& args);
    bool OnClickSelect3(const ORVOGUI::CEventArgs& args);
    bool OnMouseDragBigScrollBar(const ORVOGUI::CEventArgs& args);
    bool OnClickEquip(const ORVOGUI::CEventArgs& args);
    bool OnClickView(const ORVOGUI::CEventArgs& args);
    bool OnClickFix(const ORVOGUI::CEventArgs& args);
    bool OnClickShop(const ORVOGUI::CEventArgs& args);
    bool OnClickMailAccept(const ORVOGUI::CEventArgs& args);
    bool OnClickDeclineMail(const ORVOGUI::CEventArgs& args);

private:
    void InitWidgets();
    void Highlight(int row);
    // Inserts before the first record whose key is not higher (newcomers first among equals).
    static void Insert(std::vector<CMailRecord>& list, CMailRecord record);
    void OpenRecord(const CMailRecord& record);
    void OpenItemMail(const CMailRecord& record, bool system);
    bool IsSenderRefused(uint32_t sender) const;
    void KeepName(const std::u16string& name, uint32_t id);
    void ReleaseIcon();
    void ReleaseOrigin(int32_t refresh);
    void RefreshOriginAfterItem();
    void OpenBackpackTab(int32_t tab);
    void ShowAmount(const char* iconWindow, const char* textWindow, const CItemObject* object);
    // The recipient and body windows of the open panel (false for panels that send nothing).
    bool SendWindows(std::string& recipient, std::string& body, std::string& button) const;

    CNewMailTask m_NewMailTask;
    CDeleteAllMailTask m_DeleteAllTask;
};
