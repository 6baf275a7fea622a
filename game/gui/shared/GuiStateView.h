#pragma once

// The GUI state as the screens see it. The screens of every family stand on gui/shared and never
// on the GUI state's own header (gui/GUIState.h), which sits above them: the state makes every
// screen and hands it the view below (CGuiStateView, CStageBase::View()); the screens reach the
// state through it and one another through the views of gui/shared/ScreenViews.h.
//
// The parts that live beside the state reach it through a source of its view (CGuiViewSource):
// the global layer's chat and tips (and the scripted player) are lent the view by the state
// while it exists; the network client's screens, installed for the program's life, ask the GUI
// for its state. The helpers after it ask particular screens, through a view, what the shared
// parts need.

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
    // A club, shop or item answer is awaited.
    void AwaitSecondAnswer() { SetOverlayBits(kWaitSecond); }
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

// What reaches the GUI state from beside it rather than from within (a screen uses the view it
// was handed instead, CStageBase::View()): the view of the state while one exists, null before
// it is made and after it has gone.
class CGuiViewSource {
public:
    virtual CGuiStateView* StateView() const = 0;
    // The screen of a slot as T (a screen's class or one of its views); null without a state or
    // for another kind.
    template <class T>
    T* StateStage(int32_t id) const {
        CGuiStateView* view = StateView();
        return view != nullptr ? view->GetStageAs<T>(id) : nullptr;
    }

protected:
    ~CGuiViewSource() = default;
};

// A part the GUI state lends its view to for the state's life (the global layer's panels): the
// state sets it when it is made and clears it when it goes.
class CGuiViewUser : public CGuiViewSource {
public:
    void SetStateView(CGuiStateView* view) { m_pStateView = view; }
    CGuiStateView* StateView() const final { return m_pStateView; }

protected:
    ~CGuiViewUser() = default;

private:
    CGuiStateView* m_pStateView = nullptr;
};

// ---- What the shared parts ask of particular screens, through the view ----
namespace guiview {

// The mailbox keeps the names of chat partners: the id of a name, recording `id` when it is
// not 0 (0 for an unknown name or without the mailbox).
uint32_t RecordChatPartner(CGuiStateView& view, const std::u16string& name, uint32_t id);
// The mailbox opened on a new mail to the name.
void WriteMailTo(CGuiStateView& view, const std::u16string& name, uint32_t id);
// The friend list asks the server to befriend or block the character.
void AddRelation(CGuiStateView& view, uint32_t characterId, bool block);
// While the room is the current screen, the character is invited to it on the channel.
void InviteToRoom(CGuiStateView& view, uint32_t characterId, uint32_t channel);
// The room's six players' ids (left as they are without a room).
void RoomPlayerIds(CGuiStateView& view, uint32_t ids[6]);
// A row of the room list's page (false for none).
bool RoomRow(CGuiStateView& view, int row, CRoomRow& out);
// The lobby group of a row of the friend list; -1 for none.
int32_t FriendRowGroup(CGuiStateView& view, int row);
// A lobby of the lobby screen's lists by its id (false for none).
bool FindLobby(CGuiStateView& view, int32_t id, CLobbyRecord& out);

}  // namespace guiview
