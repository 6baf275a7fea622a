#pragma once

// The GUI state as the screens see it. The screens of every family stand on gui/shared and never
// on the GUI state's own header (gui/GUIState.h), which sits above them: the state makes every
// screen and hands it the view below (CGuiStateView, CStageBase::View()); the screens reach the
// state through it and one another through the views of gui/shared/ScreenViews.h.
//
// The free functions after the view are the shared parts' (the stage base, chat, tips, item tools,
// the scripted player), which live beside the state and find it in the context: whether the state
// is up and loaded, which screens are current, shown and active, the overlay mask, switching and
// closing screens, camera moves, the message box, the input method's window, and the few answers
// the shared parts need of particular screens. Each does nothing (or answers empty, 0, false, -1 or
// null) while there is no GUI state.

#include <cstdint>
#include <string>

#include "gui/shared/StageIds.h"

class CStageBase;
class Orvo2DView;
class OrvoCamera;
class OrvoModelNode;
class OrvoMovieNode;
class OrvoNode;
namespace ZURIRURI {
class CWidget;
}

// What the tips read of a room-list row.
struct CRoomRow {
    std::u16string name;
    uint16_t mapId = 0;
    uint16_t mode = 0;
};

// What the tips read of a lobby row: its type, display number and name.
struct CLobbyRecord {
    uint32_t id = 0;
    int32_t number = 0;
    std::u16string name;
};

// What a screen asks of the GUI state. The overlay mask tells the screens which overlays are
// open and whether an answer is awaited (the bits are gui/GUIState.h's); the main stages are the
// current screen and the one the GUI comes back to.
class CGuiStateView {
public:
    // Overlay-mask bits the state itself sets and clears.
    static constexpr uint32_t kWaitAnswer = 0x1;
    static constexpr uint32_t kWaitSecond = 0x2;
    static constexpr uint32_t kCameraAnimating = 0x4;
    static constexpr uint32_t kItemPending = 0x8;
    static constexpr uint32_t kCameraAtRest = 0x1000000;
    static constexpr uint32_t kEntryClearedBits = 0x1FFFF;

    // The server refused the practice, mission or quest room the player asked for while the
    // screens were away: the single-player room leaves the refusal's value and code, and the
    // room list reports it once, when it is shown again.
    struct CJoinFailure {
        bool m_bPending = false;
        uint32_t m_Value = 0;
        uint32_t m_Code = 0;
    };

    // ---- Screens ----
    virtual void ChangeStage(int32_t id, int32_t argument) = 0;
    virtual void SetStageActive(int32_t id, bool active) = 0;
    virtual void ApplyStageVisibility() = 0;
    // A screen leaves: its slot goes inactive and every screen is shown as the slots now say.
    virtual void CloseStage(int32_t id) = 0;
    virtual CStageBase* GetStage(int32_t id) const = 0;
    // A screen of this family by its slot (null for none or another kind); another family's
    // screen is reached by its view (gui/shared/ScreenViews.h).
    template <class T>
    T* GetStageAs(int32_t id) const {
        return dynamic_cast<T*>(GetStage(id));
    }
    virtual bool IsStageShown(int32_t id) const = 0;
    virtual bool IsStageActive(int32_t id) const = 0;
    virtual int32_t CurrentMainStage() const = 0;
    virtual int32_t PreviousMainStage() const = 0;
    virtual void SetPreviousMainStage(int32_t id) = 0;
    // A screen that is no slot of its own becomes the current main one (a started game's), the
    // current one the previous.
    virtual void EnterMainStage(int32_t id) = 0;
    // The screen a menu command opens once the current one has left.
    virtual int32_t MenuTargetStage() const = 0;
    virtual void SetMenuTargetStage(int32_t id) = 0;
    virtual void NotifyGameStart() = 0;
    // The state's own steps: leaving for a match steps it on.
    virtual int NextStep() = 0;
    virtual int GetStep() const = 0;

    // ---- Overlays, waits and message boxes ----
    virtual uint32_t OverlayMask() const = 0;
    virtual void SetOverlayBits(uint32_t bits) = 0;
    virtual void ClearOverlayBits(uint32_t bits) = 0;
    void EndWait() { ClearOverlayBits(kWaitAnswer); }
    // The screens wait for a server's answer under the waiting indicator (overlay bit 0), or no
    // longer.
    void ShowWaiting(bool waiting);
    // The message box with the text; while a message that ends the program is up, it stays and
    // the text is not shown (it would take the place of why the game ends).
    virtual void ShowMessageA(const char* text, const char* font) = 0;
    virtual void ShowMessage(const std::u16string& text, const char* font) = 0;
    // The same, with the text set also before the GUI is loaded; OK ends the program.
    virtual void ShowMessageLocked(const std::u16string& text, const char* font) = 0;
    // The message box with a text, or a text of the tables by its id, in the message font: how a
    // screen tells the player something.
    void ShowText(const std::u16string& text);
    void ShowText(int32_t textId);
    // Whether the message box is up with a message whose OK ends the program.
    virtual bool TerminalMessageShown() const = 0;
    virtual void OpenOptions() = 0;
    virtual void CloseOptions() = 0;
    virtual void CloseMailbox() = 0;
    virtual void OpenTutorial() = 0;

    // ---- What screens keep for one another ----
    // The shop page or kind a menu command or a shop opened last.
    virtual int32_t ShopKind() const = 0;
    virtual void SetShopKind(int32_t kind) = 0;
    // The room an accepted invitation names; -1 for none.
    virtual int32_t InviteSerial() const = 0;
    virtual void SetInviteSerial(int32_t serial) = 0;
    // The menu's new-mail button's state.
    virtual int32_t MailIndicator() const = 0;
    virtual void SetMailIndicator(int32_t value) = 0;
    // Set by the option screen to go back to the character choice; read and cleared by the
    // lobby, cleared on the first entry.
    virtual bool ReturnToCharacterSelection() const = 0;
    virtual void SetReturnToCharacterSelection(bool on) = 0;
    // The pending refusal, which is then forgotten.
    virtual CJoinFailure TakeJoinFailure() = 0;

    // ---- Scene, cameras, movies and files ----
    virtual bool IsLoaded() const = 0;
    virtual void PlayCameraAnimation(int camera, const char* animation, bool forward) = 0;
    // GUI camera k (0 to 2), null for none; whether it flies.
    virtual OrvoCamera* GetCamera(int k) const = 0;
    virtual bool IsCameraMoving(int k) const = 0;
    virtual OrvoModelNode* GetSceneModel() const = 0;
    virtual Orvo2DView* Get2DView() const = 0;
    virtual OrvoMovieNode* CreateMovieNode(const char* path) = 0;
    virtual void AttachPreview(OrvoNode* parent) = 0;
    virtual void DetachPreview(OrvoNode* parent) = 0;
    virtual const char16_t* GetInfoIniPath() = 0;
    virtual void SetCartoonRendering(int32_t mode) = 0;
    // An edit box asks for the input method (on) or gives it back; the method is on while at
    // least one asks.
    virtual void PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox) = 0;

protected:
    ~CGuiStateView() = default;
};

// The GUI state of the current game context as its view (the state stands in the context's slot of
// the view as well as in its own); null while none exists. For the parts that live beside the
// state rather than in it (the global layer's chat and tips, the item tips, the waiting watch,
// the scripted player) and the shared helpers below: a screen uses the view it was handed.
CGuiStateView* GuiView();

// The screen of a slot as T (a screen's class or one of its views); null without a GUI state or
// for another kind.
template <class T>
T* GuiStageAs(int32_t id) {
    CGuiStateView* view = GuiView();
    return view != nullptr ? view->GetStageAs<T>(id) : nullptr;
}

// ---- The state ----
bool GUIState_IsUp();
bool GUIState_IsLoaded();
// The current main stage; -1 without a GUI state.
int32_t GUIState_CurrentMainStage();
uint32_t GUIState_OverlayMask();
// Sets the overlay mask's bit of an awaited club, shop or item answer.
void GUIState_AwaitSecondAnswer();
// The screens wait for a server's answer under the waiting indicator (overlay bit 0), or no
// longer.
void GUIState_ShowWaiting(bool waiting);
bool GUIState_IsStageShown(int32_t id);
bool GUIState_IsStageActive(int32_t id);
// The stage's name, its layout's ("lobby", "roomlist"), with or without a GUI state; the number
// outside 0 to 29.
std::string GUIState_StageName(int32_t id);
void GUIState_ChangeStage(int32_t id, int32_t argument);
void GUIState_CloseStage(int32_t id);
void GUIState_PlayCameraAnimation(int camera, const char* animation, bool forward);
// GUI camera k (0 to 2), and whether it is moving; null and false for none.
OrvoCamera* GUIState_Camera(int k);
bool GUIState_IsCameraMoving(int k);
Orvo2DView* GUIState_2DView();
void GUIState_PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox);

// The message box with a text (UTF-8 in the given font, UTF-16 or a text of the tables by its
// id in the message font): how a screen tells the player something.
void GUIState_ShowMessageA(const char* text, const char* font);
void GUIState_ShowMessage(const std::u16string& text);
void GUIState_ShowMessageText(int32_t textId);

// ---- What the shared parts ask of particular screens ----
// The mailbox keeps the names of chat partners: the id of a name, recording `id` when it is
// not 0 (0 for an unknown name or without the mailbox).
uint32_t GUIState_RecordChatPartner(const std::u16string& name, uint32_t id);
// The mailbox opened on a new mail to the name.
void GUIState_WriteMailTo(const std::u16string& name, uint32_t id);
// The friend list asks the server to befriend or block the character.
void GUIState_AddRelation(uint32_t characterId, bool block);
// While the room is the current screen, the character is invited to it on the channel.
void GUIState_InviteToRoom(uint32_t characterId, uint32_t channel);
// The room's six players' ids (zeros without a room).
void GUIState_RoomPlayerIds(uint32_t ids[6]);
// A row of the room list's page (false for none).
bool GUIState_RoomRow(int row, CRoomRow& out);
// The lobby group of a row of the friend list; -1 for none.
int32_t GUIState_FriendRowGroup(int row);
// A lobby of the lobby screen's lists by its id (false for none).
bool GUIState_FindLobby(int32_t id, CLobbyRecord& out);
