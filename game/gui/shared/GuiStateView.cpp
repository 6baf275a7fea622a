// The view's own helpers and the shared parts' questions to particular screens through it
// (gui/shared/ScreenViews.h).

#include "gui/shared/GuiStateView.h"

#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

// ---- The view ----

void CGuiStateView::ShowWaiting(bool waiting) {
    // Only kWaitAnswer is passed on either way; a wait begun with AwaitSecondAnswer has its own
    // bit and is not ended here.
    if (waiting)
        SetOverlayBits(kWaitAnswer);
    else
        EndWait();
}

void CGuiStateView::ShowText(const std::u16string& text) {
    ShowMessage(text, gui::MessageFont());
}

void CGuiStateView::ShowText(int32_t textId) {
    ShowMessage(GuiText(textId), gui::MessageFont());
}

// ---- What the shared parts ask of particular screens ----

namespace guiview {

uint32_t RecordChatPartner(CGuiStateView& view, const std::u16string& name, uint32_t id) {
    CMailboxView* mailbox = view.GetStageAs<CMailboxView>(STAGE_MAILBOX);
    return mailbox != nullptr ? mailbox->RecordChatPartner(name, id) : 0;
}

void WriteMailTo(CGuiStateView& view, const std::u16string& name, uint32_t id) {
    // The screen change comes first and the mailbox is looked up afterwards, so the name and id
    // are given to the mailbox once its writing panel has been asked for.
    view.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_WRITE_TO);
    if (CMailboxView* mailbox = view.GetStageAs<CMailboxView>(STAGE_MAILBOX)) mailbox->WriteTo(name, id);
}

void AddRelation(CGuiStateView& view, uint32_t characterId, bool block) {
    CFriendListView* friends = view.GetStageAs<CFriendListView>(STAGE_FRIEND_LIST);
    if (friends == nullptr) return;
    if (block)
        friends->AddEnemy(characterId, false);
    else
        friends->AddFriend(characterId, false);
}

void InviteToRoom(CGuiStateView& view, uint32_t characterId, uint32_t channel) {
    if (view.CurrentMainStage() != STAGE_ROOM || GAMECLIENT == nullptr) return;
    // Zeroed first, so bytes the room does not fill in are sent as 0.
    uint8_t record[CRoomView::kInviteRecordSize] = {};
    if (CRoomView* room = view.GetStageAs<CRoomView>(STAGE_ROOM)) room->GetInviteInfo(record);
    // The serial is stored low byte first: bytes 0x34 and 0x12 at 70 and 71 give 0x1234. It is
    // sent both on its own and inside the record.
    const uint16_t serial = uint16_t(record[70] | record[71] << 8);
    GAMECLIENT->SendRoomInvite(characterId, channel, serial, record, CRoomView::kInviteRecordSize);
}

void RoomPlayerIds(CGuiStateView& view, uint32_t ids[6]) {
    // An array parameter is only a pointer and carries no length, so this check stops the build if
    // the seat count ever departs from the six entries callers provide.
    static_assert(CRoomView::kSeats == 6, "the room has six seats");
    if (CRoomView* room = view.GetStageAs<CRoomView>(STAGE_ROOM)) room->FillPlayerIds(ids);
}

bool RoomRow(CGuiStateView& view, int row, CRoomRow& out) {
    CRoomlistView* rooms = view.GetStageAs<CRoomlistView>(STAGE_ROOMLIST);
    // Without a room list the call is skipped and `out` keeps its old contents, so read it only
    // when the result is true.
    return rooms != nullptr && rooms->GetRoomRow(row, out);
}

int32_t FriendRowGroup(CGuiStateView& view, int row) {
    const CFriendListView* friends = view.GetStageAs<CFriendListView>(STAGE_FRIEND_LIST);
    return friends != nullptr ? friends->GetRowGroup(row) : -1;
}

bool FindLobby(CGuiStateView& view, int32_t id, CLobbyRecord& out) {
    CLobbyView* lobby = view.GetStageAs<CLobbyView>(STAGE_LOBBY);
    // The same rule as in RoomRow: without the lobby screen the answer is false and `out` is not
    // touched.
    return lobby != nullptr && lobby->FindLobby(id, out);
}

}  // namespace guiview
