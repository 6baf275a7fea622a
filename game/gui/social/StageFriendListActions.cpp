// The friend list's relation changes: one at a time (the pending operation), the two-step
// changes, the confirmation box, the register field, the row commands and the server's answers.

#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "kernel/print.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// The question of each pending operation; 0 for none.
int32_t QuestionOf(int32_t pending) {
    // PENDING_BLOCK, PENDING_FRIEND and PENDING_COMMENT give 0 because they put no question in the
    // box: a player with no relation yet is added or blocked straight away.
    switch (pending) {
        case CStageFriendList::PENDING_BLOCK_FRIEND:
            return 1503;
        case CStageFriendList::PENDING_RELEASE:
            return 1519;
        case CStageFriendList::PENDING_BEFRIEND_BLOCKED:
            return 1505;
        case CStageFriendList::PENDING_DELETE:
            return 1518;
        default:
            return 0;
    }
}

}  // namespace

// Sets state only; RefreshMessage shows the box and picks its text later from m_nPending.
// DelFriend and DelEnemy may therefore call this before they set m_nPending. The id is kept apart
// from m_nSelected, which the row commands clear at once.
void CStageFriendList::OpenMessage(uint32_t id) {
    m_bMessageVisible = true;
    m_bMessageRefresh = true;
    m_nPendingId = id;
}

bool CStageFriendList::MayAsk() {
    if (!m_Request.IsWaiting()) return true;
    // Begin is called on a wait already running just to have a stalled request told again; its
    // result is ignored and nothing is sent.
    m_Request.Begin(View());
    return false;
}

// Adjusts the local character by a difference, not to an absolute value: a friend added gives 3, a
// friend deleted takes 3 away, and blocking or releasing changes nothing. Without an own character
// the change is dropped.
void CStageFriendList::ChangeManner(int32_t change) {
    if (CAccountChar* own = OwnCharacter()) own->m_Manner += change;
}

// ---- Changes ----

void CStageFriendList::AddFriend(uint32_t id, bool confirm) {
    // PENDING_BEFRIEND_BLOCKED passes as well as PENDING_NONE because OnMSG_DelEnemyOK calls back
    // here for the second step. Another pending change makes the call return without a message.
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BEFRIEND_BLOCKED)) return;
    const CRelationInfo* record = FindRelation(id);
    if (record == nullptr) {
        // In the second step PENDING_BEFRIEND_BLOCKED is kept; OnMSG_AddFriendOK accepts either
        // value as the end of the change.
        if (m_nPending == PENDING_NONE) m_nPending = PENDING_FRIEND;
        if (GAMECLIENT != nullptr && m_Request.Begin(View())) GAMECLIENT->SendAddFriend(id);
    } else if (record->isFriend) {
        ShowMessage(View(), 1500);
    } else {
        // Must be set before DelEnemy runs. DelEnemy marks a change as PENDING_RELEASE when none
        // is pending, and OnMSG_DelEnemyOK would then stop after the release instead of going on
        // to befriend.
        m_nPending = PENDING_BEFRIEND_BLOCKED;
        m_nPendingId = id;
        if (confirm)
            OpenMessage(id);
        else
            DelEnemy(id, false);
    }
}

// Mirror of AddFriend, reached up to twice for a friend. The first call finds the friend record,
// sets PENDING_BLOCK_FRIEND and asks or deletes; the second comes from OnMSG_DelFriendOK, finds no
// record and sends the block.
void CStageFriendList::AddEnemy(uint32_t id, bool confirm) {
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BLOCK_FRIEND)) return;
    const CRelationInfo* record = FindRelation(id);
    if (record == nullptr) {
        if (m_nPending == PENDING_NONE) m_nPending = PENDING_BLOCK;
        if (GAMECLIENT != nullptr && m_Request.Begin(View())) GAMECLIENT->SendAddEnemy(id);
    } else if (record->isFriend) {
        m_nPending = PENDING_BLOCK_FRIEND;
        m_nPendingId = id;
        if (confirm)
            OpenMessage(id);
        else
            DelFriend(id, false);
    } else {
        ShowMessage(View(), 1502);
    }
}

void CStageFriendList::AddFriendByName(const std::u16string& name, bool confirm) {
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BEFRIEND_BLOCKED)) return;
    // A name already in the table goes through the id version, so a blocked player's name starts
    // the release-then-befriend change. An unknown name has no id here and is sent to the server
    // as text.
    if (const CRelationInfo* record = FirstByName(name)) {
        AddFriend(record->id, confirm);
        return;
    }
    if (m_nPending == PENDING_NONE) m_nPending = PENDING_FRIEND;
    if (GAMECLIENT != nullptr && m_Request.Begin(View())) GAMECLIENT->SendAddFriendByName(name.c_str());
}

void CStageFriendList::AddEnemyByName(const std::u16string& name, bool confirm) {
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BLOCK_FRIEND)) return;
    if (const CRelationInfo* record = FirstByName(name)) {
        AddEnemy(record->id, confirm);
        return;
    }
    if (m_nPending == PENDING_NONE) m_nPending = PENDING_BLOCK;
    if (GAMECLIENT != nullptr && m_Request.Begin(View())) GAMECLIENT->SendAddEnemyByName(name.c_str());
}

void CStageFriendList::DelFriend(uint32_t id, bool confirm) {
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BLOCK_FRIEND)) return;
    const CRelationInfo* record = FindRelation(id);
    // An id that is no longer listed, or that belongs to a blocked player, ends the call before
    // the box opens or anything is sent.
    if (record == nullptr || !record->isFriend) return;
    if (confirm)
        OpenMessage(id);
    else if (GAMECLIENT != nullptr && m_Request.Begin(View()))
        GAMECLIENT->SendDeleteFriend(id);
    // Reached with and without confirmation. A plain delete goes from PENDING_NONE to
    // PENDING_DELETE, which also selects question 1518 for the box; as the first half of a block
    // it stays PENDING_BLOCK_FRIEND.
    if (m_nPending == PENDING_NONE) m_nPending = PENDING_DELETE;
}

void CStageFriendList::DelEnemy(uint32_t id, bool confirm) {
    if (!MayAsk() || (m_nPending != PENDING_NONE && m_nPending != PENDING_BEFRIEND_BLOCKED)) return;
    const CRelationInfo* record = FindRelation(id);
    if (record == nullptr || record->isFriend) return;
    if (confirm)
        OpenMessage(id);
    else if (GAMECLIENT != nullptr && m_Request.Begin(View()))
        GAMECLIENT->SendDeleteEnemy(id);
    if (m_nPending == PENDING_NONE) m_nPending = PENDING_RELEASE;
}

// ---- The confirmation box ----

void CStageFriendList::RefreshMessage() {
    gui::Show("gui_friendlist_msg", m_bMessageVisible);
    if (!m_bMessageRefresh) return;
    // The text is set once per opening, while visibility is applied at each call. An operation
    // without a question leaves the previous text in place.
    if (const int32_t question = QuestionOf(m_nPending))
        gui::SetText("gui_friendlist_msg_text", Text(question));
    m_bMessageRefresh = false;
}

bool CStageFriendList::OnMessageYes(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    switch (m_nPending) {
        case PENDING_BLOCK_FRIEND:
            DelFriend(m_nPendingId, false);
            break;
        case PENDING_RELEASE:
            // DelEnemy refuses to run while PENDING_RELEASE is set, so the state goes back to none
            // first and DelEnemy sets it again once the request is on its way. The two-step cases
            // keep their state, since the delete functions accept it and the answer needs it to
            // continue.
            m_nPending = PENDING_NONE;
            DelEnemy(m_nPendingId, false);
            break;
        case PENDING_BEFRIEND_BLOCKED:
            DelEnemy(m_nPendingId, false);
            break;
        case PENDING_DELETE:
            m_nPending = PENDING_NONE;
            DelFriend(m_nPendingId, false);
            break;
        default:
            break;
    }
    m_bMessageVisible = false;
    return true;
}

bool CStageFriendList::OnMessageNo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bMessageVisible = false;
    // Clearing the pending operation is what lets the next change start; otherwise the guards of
    // the change functions would go on refusing.
    m_nPending = PENDING_NONE;
    return true;
}

// ---- Row commands ----

bool CStageFriendList::OnFriend(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    AddFriend(m_nSelected, true);
    // The selection can go while the box is still open, because the change works on m_nPendingId
    // from here on.
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnBlock(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    AddEnemy(m_nSelected, true);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnDelete(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    DelFriend(m_nSelected, true);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnRelease(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    DelEnemy(m_nSelected, true);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnInfo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_nPending != PENDING_NONE) return true;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetOnlinePlayerData(m_nSelected);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnWhisper(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    Close();
    // The whisper target is set just for the room list and the room; opened from elsewhere, the
    // command closes the list and does no more.
    if (m_nContext == CONTEXT_ROOMLIST || m_nContext == CONTEXT_ROOM)
        if (CChatPanel* chat = GlobalChat()) chat->SetWhisperTarget(SelectedName());
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnMemo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    Close();
    // Name and id are taken while m_nSelected still holds the player, ahead of the stage change
    // and the reset below.
    const std::u16string name = SelectedName();
    const uint32_t id = m_nSelected;
    View().ChangeStage(STAGE_MAILBOX, CStageMailbox::PANEL_WRITE_TO);
    if (auto* mailbox = View().GetStageAs<CStageMailbox>(STAGE_MAILBOX)) mailbox->WriteTo(name, id);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnJoin(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ShowMessage(View(), 1101);
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnInvite(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (m_nContext == CONTEXT_ROOM && GAMECLIENT != nullptr) {
        // Zeroed so that a defined record is sent even when the room stage is not available. The
        // 16-bit value at offset 70 is also passed on its own, so the record must be at least 72
        // bytes long.
        uint8_t record[CRoomView::kInviteRecordSize] = {};
        if (auto* room = View().GetStageAs<CRoomView>(STAGE_ROOM)) room->GetInviteInfo(record);
        GAMECLIENT->SendRoomInvite(m_nSelected, uint32_t(OwnGroup()), ReadU16(record, 70), record,
                                   CRoomView::kInviteRecordSize);
    }
    m_nSelected = uint32_t(-1);
    return true;
}

bool CStageFriendList::OnRowClick(const ORVOGUI::CEventArgs& args) {
    if (m_nPending != PENDING_NONE) return true;
    const uint32_t id = RowId(args);
    // A left click asks for the player's data if he is on line and leaves nothing selected. Button
    // 1 keeps the row selected, and the menu commands then act on that m_nSelected.
    if (gui::IsLeftClick(args)) {
        m_nSelected = id;
        const CRelationInfo* record = FindRelation(id);
        if (record != nullptr && record->online && GAMECLIENT != nullptr)
            GAMECLIENT->SendGetOnlinePlayerData(id);
        m_nSelected = uint32_t(-1);
    } else if (gui::MouseButton(args) == 1) {
        m_nSelected = id;
    }
    return true;
}

bool CStageFriendList::OnRegister(const ORVOGUI::CEventArgs& args) {
    // The click is tested first, so that other events do not make MayAsk tell a stalled request
    // again. Returning here also leaves the typed name in the field, whereas the paths below clear
    // it, even when the name is refused.
    if (!gui::IsLeftClick(args) || !MayAsk() || m_nPending != PENDING_NONE) return true;
    const std::u16string name = gui::Text("gui_friendlist_register_text");
    if (name.empty()) {
        ShowMessage(View(), 1508);
        m_nSelected = uint32_t(-1);
    } else if (name == OwnName()) {
        ShowMessage(View(), 1515);
    } else if (m_nListMode == 1) {
        AddFriendByName(name, true);
    } else {
        AddEnemyByName(name, true);
    }
    m_bRegisterClear = true;
    return true;
}

// ---- Answers ----

void CStageFriendList::OnMSG_AddFriendOK(uint32_t charId, const char16_t* name, uint32_t online,
                                         const uint8_t* status, uint32_t length) {
    m_Request.End(View());
    ORVO_Print("CStageFriendList::OnMSG_AddFriendOK:%d\n", int32_t(charId));
    CRelationInfo record;
    record.id = charId;
    record.name = name != nullptr ? name : u"";
    record.isFriend = 1;
    // The status is read only at its exact size of 24 bytes. With another length, say 20, the
    // friend is still added but not marked on line.
    if (online != 0 && status != nullptr && length == kStatusSize) {
        record.online = 1;
        record.TakeStatus(status);
    }
    // Replaces any record already held for this id, so a repeated answer does not list the player
    // twice.
    m_Relations[charId] = record;
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
    // The table is updated whatever is pending, but the message and the reset belong to a change
    // that was waiting for this answer.
    if (m_nPending == PENDING_BEFRIEND_BLOCKED || m_nPending == PENDING_FRIEND) {
        m_nPending = PENDING_NONE;
        ShowMessage(View(), 1501);
    }
    CountRelations();
    ChangeManner(3);
}

void CStageFriendList::OnMSG_DelFriendOK(uint32_t charId, const char16_t*) {
    // The wait has to end before the second step: AddEnemy below asks MayAsk, which refuses while
    // a request is in flight.
    m_Request.End(View());
    ORVO_Print("CStageFriendList::OnMSG_DelFriendOK:%d\n", int32_t(charId));
    // Erased before AddEnemy is called, which would otherwise find the friend record and ask for
    // the deletion again. With the record gone it sends the block without a second question,
    // despite the true argument.
    m_Relations.erase(charId);
    m_bListRefresh = true;
    SetListRebuildOfPlayers();
    if (m_nPending == PENDING_BLOCK_FRIEND) {
        AddEnemy(m_nPendingId, true);
    } else if (m_nPending == PENDING_DELETE) {
        ShowMessage(View(), 1513);
        m_nPending = PENDING_NONE;
    }
    CountRelations();
    // Steps back when the last row of a page has gone. With m_nPageStart 8 and 8 friends left, 8
    // >= 8 moves to 0; on the first page the second test fails, so the start never turns negative.
    // CountRelations must run first.
    if (m_nPageStart >= m_nFriendCount && m_nPageStart >= kRows) {
        m_nPageStart -= kRows;
        m_bListRefresh = true;
    }
    ChangeManner(-3);
    m_bCardVisible = false;
}

void CStageFriendList::OnMSG_AddEnemyOK(uint32_t charId, const char16_t* name) {
    m_Request.End(View());
    ORVO_Print("CStageFriendList::OnMSG_AddEnemyOK:%d\n", int32_t(charId));
    CRelationInfo record;
    record.id = charId;
    record.name = name != nullptr ? name : u"";
    // isFriend keeps its default here, which has to be 0 for DelEnemy and AddFriend to take the
    // record as a blocked player.
    m_Relations[charId] = record;
    m_bListRefresh = true;
    if (m_nPending == PENDING_BLOCK_FRIEND || m_nPending == PENDING_BLOCK) {
        m_nPending = PENDING_NONE;
        ShowMessage(View(), 1504);
    }
    CountRelations();
}

void CStageFriendList::OnMSG_DelEnemyOK(uint32_t charId, const char16_t*) {
    m_Request.End(View());
    ORVO_Print("CStageFriendList::OnMSG_DelEnemyOK:%d\n", int32_t(charId));
    m_Relations.erase(charId);
    m_bListRefresh = true;
    if (m_nPending == PENDING_RELEASE) {
        ShowMessage(View(), 1514);
        m_nPending = PENDING_NONE;
    } else if (m_nPending == PENDING_BEFRIEND_BLOCKED) {
        // Second step of befriending a blocked player: the record is already erased, so AddFriend
        // goes straight to its request. PENDING_BEFRIEND_BLOCKED stays set until that is answered.
        AddFriend(m_nPendingId, true);
    }
    CountRelations();
    if (m_nPageStart >= m_nBlockCount && m_nPageStart >= kRows) {
        m_nPageStart -= kRows;
        m_bListRefresh = true;
    }
    m_bCardVisible = false;
}

// If this refuses the second step of a two-step change, the release is not undone: the player ends
// up neither blocked nor a friend.
void CStageFriendList::OnMSG_AddFriendError() {
    m_Request.End(View());
    ShowMessage(View(), 1510);
    m_nPending = PENDING_NONE;
}

// The friend stays in the table, and a block that was waiting on the deletion is given up with the
// pending state.
void CStageFriendList::OnMSG_DelFriendError() {
    m_Request.End(View());
    ShowMessage(View(), 1511);
    m_nPending = PENDING_NONE;
}

// After a refused second step the former friend stays deleted, and the 3 points taken by
// OnMSG_DelFriendOK are not given back.
void CStageFriendList::OnMSG_AddEnemyError() {
    m_Request.End(View());
    ShowMessage(View(), 1509);
    m_nPending = PENDING_NONE;
}

void CStageFriendList::OnMSG_DelEnemyError() {
    m_Request.End(View());
    ShowMessage(View(), 1512);
    m_nPending = PENDING_NONE;
}
