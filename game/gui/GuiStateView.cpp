// The shared parts' view of the GUI state (gui/shared/GuiStateView.h), over the one GUI state
// and its screens.

#include "gui/shared/GuiStateView.h"

#include "gui/GUIState.h"
#include "gui/shared/ScreenViews.h"
#include "system/GameClient.h"

namespace {

// Finds a screen through the current GUI state at each call, so no pointer is kept across a
// shut-down. The result may be null, and the callers below test it before use.
template <class T>
T* Screen(EStageId id) {
    CGUIState* state = GUIState();
    return state != nullptr ? state->GetStageAs<T>(id) : nullptr;
}

CGUICamera* Camera(int k) {
    CGUIState* state = GUIState();
    return state != nullptr ? state->GetGuiCamera(k) : nullptr;
}

}  // namespace

CGuiStateView* GuiView() {
    return GUIState();
}

// ---- The state ----

bool GUIState_IsUp() {
    return GUIState() != nullptr;
}

bool GUIState_IsLoaded() {
    return GUIState() != nullptr && GUIState()->IsLoaded();
}

// Gives -1 without a state, so a comparison with a real stage, as in GUIState_InviteToRoom, fails.
int32_t GUIState_CurrentMainStage() {
    return GUIState() != nullptr ? GUIState()->CurrentMainStage() : -1;
}

uint32_t GUIState_OverlayMask() {
    return GUIState() != nullptr ? GUIState()->OverlayMask() : 0;
}

void GUIState_AwaitSecondAnswer() {
    if (CGUIState* state = GUIState()) state->SetOverlayBits(CGUIState::kWaitSecond);
}

// The two directions are not mirror images: true sets the kWaitAnswer bit, while false goes
// through the state's EndWait instead of clearing that bit directly.
void GUIState_ShowWaiting(bool waiting) {
    CGUIState* state = GUIState();
    if (state == nullptr) return;
    if (waiting)
        state->SetOverlayBits(CGUIState::kWaitAnswer);
    else
        state->EndWait();
}

bool GUIState_IsStageShown(int32_t id) {
    return GUIState() != nullptr && GUIState()->IsStageShown(id);
}

bool GUIState_IsStageActive(int32_t id) {
    return GUIState() != nullptr && GUIState()->IsStageActive(id);
}

// Works without a GUI state. An id outside the stage table is written as its number, so -1 gives
// "-1" and the table is not read out of range.
std::string GUIState_StageName(int32_t id) {
    return id >= 0 && id < STAGE_COUNT ? StageInfo(id).layout : std::to_string(id);
}

void GUIState_ChangeStage(int32_t id, int32_t argument) {
    if (CGUIState* state = GUIState()) state->ChangeStage(id, argument);
}

void GUIState_CloseStage(int32_t id) {
    if (CGUIState* state = GUIState()) state->CloseStage(id);
}

void GUIState_PlayCameraAnimation(int camera, const char* animation, bool forward) {
    if (CGUIState* state = GUIState()) state->PlayCameraAnimation(camera, animation, forward);
}

OrvoCamera* GUIState_Camera(int k) {
    return Camera(k);
}

// A camera that cannot be found counts as standing still.
bool GUIState_IsCameraMoving(int k) {
    const CGUICamera* camera = Camera(k);
    return camera != nullptr && camera->m_bAnimating;
}

Orvo2DView* GUIState_2DView() {
    return GUIState() != nullptr ? GUIState()->Get2DView() : nullptr;
}

void GUIState_PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox) {
    if (CGUIState* state = GUIState()) state->PlaceImeWindow(on, editbox);
}

void GUIState_ShowMessageA(const char* text, const char* font) {
    if (CGUIState* state = GUIState()) state->ShowMessageA(text, font);
}

// ---- What the shared parts ask of particular screens ----

uint32_t GUIState_RecordChatPartner(const std::u16string& name, uint32_t id) {
    CMailboxView* mailbox = Screen<CMailboxView>(STAGE_MAILBOX);
    return mailbox != nullptr ? mailbox->RecordChatPartner(name, id) : 0;
}

// The stage change comes first and asks for the write panel; the mailbox is looked up afterwards
// and given the recipient. If no mailbox is found, the stage change has still been requested.
void GUIState_WriteMailTo(const std::u16string& name, uint32_t id) {
    CGUIState* state = GUIState();
    if (state == nullptr) return;
    state->ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_WRITE_TO);
    if (CMailboxView* mailbox = Screen<CMailboxView>(STAGE_MAILBOX)) mailbox->WriteTo(name, id);
}

// Both kinds of relation go through the friend list screen, so without that screen the request is
// dropped.
void GUIState_AddRelation(uint32_t characterId, bool block) {
    CFriendListView* friends = Screen<CFriendListView>(STAGE_FRIEND_LIST);
    if (friends == nullptr) return;
    if (block)
        friends->AddEnemy(characterId, false);
    else
        friends->AddFriend(characterId, false);
}

// Sends only while the room is the main stage and a client exists.
void GUIState_InviteToRoom(uint32_t characterId, uint32_t channel) {
    if (GUIState_CurrentMainStage() != STAGE_ROOM || GAMECLIENT == nullptr) return;
    // Zeroed first, so the record and the serial taken from it have defined values even when no
    // room view fills them.
    uint8_t record[CRoomView::kInviteRecordSize] = {};
    if (CRoomView* room = Screen<CRoomView>(STAGE_ROOM)) room->GetInviteInfo(record);
    // The serial is stored low byte first: bytes 0x34 and 0x12 at 70 and 71 give 0x1234. The shift
    // binds tighter than the OR.
    const uint16_t serial = uint16_t(record[70] | record[71] << 8);
    GAMECLIENT->SendRoomInvite(characterId, channel, serial, record, CRoomView::kInviteRecordSize);
}

// The array parameter is really a pointer, so its length is not checked at the call: the caller
// must supply six entries. Without a room view they stay as they were, so they should be set
// beforehand.
void GUIState_RoomPlayerIds(uint32_t ids[6]) {
    static_assert(CRoomView::kSeats == 6, "the room has six seats");
    if (CRoomView* room = Screen<CRoomView>(STAGE_ROOM)) room->FillPlayerIds(ids);
}

// Without a room list the result is false and out is left untouched.
bool GUIState_RoomRow(int row, CRoomRow& out) {
    CRoomlistView* rooms = Screen<CRoomlistView>(STAGE_ROOMLIST);
    return rooms != nullptr && rooms->GetRoomRow(row, out);
}

// Gives -1 when there is no friend list screen.
int32_t GUIState_FriendRowGroup(int row) {
    const CFriendListView* friends = Screen<CFriendListView>(STAGE_FRIEND_LIST);
    return friends != nullptr ? friends->GetRowGroup(row) : -1;
}

bool GUIState_FindLobby(int32_t id, CLobbyRecord& out) {
    CLobbyView* lobby = Screen<CLobbyView>(STAGE_LOBBY);
    return lobby != nullptr && lobby->FindLobby(id, out);
}
