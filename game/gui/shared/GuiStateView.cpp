// The shared parts' calls on the GUI state (gui/shared/GuiStateView.h): each a null-safe call on
// the view of the GUI state or of one of its screens (gui/shared/ScreenViews.h).

#include "gui/shared/GuiStateView.h"

#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

namespace {

template <class T>
T* Screen(EStageId id) {
    CGuiStateView* state = GuiView();
    return state != nullptr ? state->GetStageAs<T>(id) : nullptr;
}

}  // namespace

// ---- The view ----

CGuiStateView* GuiView() {
    return OrvoGameContext().Object<CGuiStateView>();
}

void CGuiStateView::ShowWaiting(bool waiting) {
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

// ---- The state ----

bool GUIState_IsUp() {
    return GuiView() != nullptr;
}

bool GUIState_IsLoaded() {
    return GuiView() != nullptr && GuiView()->IsLoaded();
}

int32_t GUIState_CurrentMainStage() {
    return GuiView() != nullptr ? GuiView()->CurrentMainStage() : -1;
}

uint32_t GUIState_OverlayMask() {
    return GuiView() != nullptr ? GuiView()->OverlayMask() : 0;
}

void GUIState_AwaitSecondAnswer() {
    if (CGuiStateView* state = GuiView()) state->SetOverlayBits(CGuiStateView::kWaitSecond);
}

void GUIState_ShowWaiting(bool waiting) {
    CGuiStateView* state = GuiView();
    if (state == nullptr) return;
    if (waiting)
        state->SetOverlayBits(CGuiStateView::kWaitAnswer);
    else
        state->EndWait();
}

bool GUIState_IsStageShown(int32_t id) {
    return GuiView() != nullptr && GuiView()->IsStageShown(id);
}

bool GUIState_IsStageActive(int32_t id) {
    return GuiView() != nullptr && GuiView()->IsStageActive(id);
}

std::string GUIState_StageName(int32_t id) {
    return id >= 0 && id < STAGE_COUNT ? StageInfo(id).layout : std::to_string(id);
}

void GUIState_ChangeStage(int32_t id, int32_t argument) {
    if (CGuiStateView* state = GuiView()) state->ChangeStage(id, argument);
}

void GUIState_CloseStage(int32_t id) {
    if (CGuiStateView* state = GuiView()) state->CloseStage(id);
}

void GUIState_PlayCameraAnimation(int camera, const char* animation, bool forward) {
    if (CGuiStateView* state = GuiView()) state->PlayCameraAnimation(camera, animation, forward);
}

OrvoCamera* GUIState_Camera(int k) {
    return GuiView() != nullptr ? GuiView()->GetCamera(k) : nullptr;
}

bool GUIState_IsCameraMoving(int k) {
    return GuiView() != nullptr && GuiView()->IsCameraMoving(k);
}

Orvo2DView* GUIState_2DView() {
    return GuiView() != nullptr ? GuiView()->Get2DView() : nullptr;
}

void GUIState_PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox) {
    if (CGuiStateView* state = GuiView()) state->PlaceImeWindow(on, editbox);
}

void GUIState_ShowMessageA(const char* text, const char* font) {
    if (CGuiStateView* state = GuiView()) state->ShowMessageA(text, font);
}

void GUIState_ShowMessage(const std::u16string& text) {
    if (CGuiStateView* state = GuiView()) state->ShowMessage(text, gui::MessageFont());
}

void GUIState_ShowMessageText(int32_t textId) {
    if (CGuiStateView* state = GuiView()) state->ShowMessage(GuiText(textId), gui::MessageFont());
}

// ---- What the shared parts ask of particular screens ----

uint32_t GUIState_RecordChatPartner(const std::u16string& name, uint32_t id) {
    CMailboxView* mailbox = Screen<CMailboxView>(STAGE_MAILBOX);
    return mailbox != nullptr ? mailbox->RecordChatPartner(name, id) : 0;
}

void GUIState_WriteMailTo(const std::u16string& name, uint32_t id) {
    CGuiStateView* state = GuiView();
    if (state == nullptr) return;
    state->ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_WRITE_TO);
    if (CMailboxView* mailbox = Screen<CMailboxView>(STAGE_MAILBOX)) mailbox->WriteTo(name, id);
}

void GUIState_AddRelation(uint32_t characterId, bool block) {
    CFriendListView* friends = Screen<CFriendListView>(STAGE_FRIEND_LIST);
    if (friends == nullptr) return;
    if (block)
        friends->AddEnemy(characterId, false);
    else
        friends->AddFriend(characterId, false);
}

void GUIState_InviteToRoom(uint32_t characterId, uint32_t channel) {
    if (GUIState_CurrentMainStage() != STAGE_ROOM || GAMECLIENT == nullptr) return;
    uint8_t record[CRoomView::kInviteRecordSize] = {};
    if (CRoomView* room = Screen<CRoomView>(STAGE_ROOM)) room->GetInviteInfo(record);
    const uint16_t serial = uint16_t(record[70] | record[71] << 8);
    GAMECLIENT->SendRoomInvite(characterId, channel, serial, record, CRoomView::kInviteRecordSize);
}

void GUIState_RoomPlayerIds(uint32_t ids[6]) {
    static_assert(CRoomView::kSeats == 6, "the room has six seats");
    if (CRoomView* room = Screen<CRoomView>(STAGE_ROOM)) room->FillPlayerIds(ids);
}

bool GUIState_RoomRow(int row, CRoomRow& out) {
    CRoomlistView* rooms = Screen<CRoomlistView>(STAGE_ROOMLIST);
    return rooms != nullptr && rooms->GetRoomRow(row, out);
}

int32_t GUIState_FriendRowGroup(int row) {
    const CFriendListView* friends = Screen<CFriendListView>(STAGE_FRIEND_LIST);
    return friends != nullptr ? friends->GetRowGroup(row) : -1;
}

bool GUIState_FindLobby(int32_t id, CLobbyRecord& out) {
    CLobbyView* lobby = Screen<CLobbyView>(STAGE_LOBBY);
    return lobby != nullptr && lobby->FindLobby(id, out);
}
