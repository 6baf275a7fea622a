#pragma once

// Stage 1, the character screen: the account's three character slots as 3D characters in the
// screen's scene ("/gui/3d/scn_character.xml"), the selected one's profile panel, moving
// between slots (arrows, the Left and Right keys, clicks on a character; each move a camera
// flight), play with the selected character (the server confirms it, the lobby follows),
// creation from the default characters of "Resource\xml\DefaultCharacter.xml" with a named,
// filtered and server-checked name, deletion guarded by a typed code and a question, and the
// quit question. While the lobby and room-list screens are shown it stays active as their 3D
// background (state 3).
//
// The screen's state is its enter argument (OnEnter):
//   0 after log-on, waiting for the log-on screen's flight     7 to the previous slot, first leg
//   1 flight back to the room list, then the lobby              8 flight into the chooser
//   2 flight back from the lobby to the slot view               9 the creation chooser
//   3 background of the lobby and the room list                10 flight to the name entry
//   4 the slot view                                            11 name entry
//   5 waiting for a flight, then 4                             12 name confirmation
//   6 to the next slot, first leg                              13 waiting for the create button
// A flight's end (OnCameraAnimaionOver with camera 0) moves the state on.
//
// It keeps the account's character data in SYSTEMINFO: the header and records the server
// sends, each slot's state (-1 empty, 0 asked for, 1 received, 2 shown) and its items-complete
// flag; a slot's model is built once both its data and its item objects have arrived. Replies
// about a character no slot holds change nothing, and a last-used slot that is no slot selects
// slot 0. Requests: 0x3015 and 0x3016 for each occupied slot of a list; 0x804E (the adapter
// text) and 0x3020 to play; 0x305C, 0x80AC (and 0x80AF, 0x80AD with a club) once play is
// accepted; 0x8029 to check a name; 0x301E to create; 0x301F to delete. While a deletion or a
// play answer is awaited the screen ignores keys, clicks and its buttons.
//
// Scene nodes (under the root of scene part 0): "player%d_select_node", "empty%d_select_node"
// with the mesh "empty", "arrow%d_select_node", "arrow%d_select_l_node" and "_r_node" with
// their meshes, "make_character_node", "default_player%d_node", "arrow_make_l_node" and
// "arrow_make_r_node" with theirs. A node, mesh or window the scene or layout lacks is
// skipped. The info file (the GUI state's info.ini) keeps, section "ShowInfo", whether a
// character's introduction is still to be shown.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/GUIAnimList.h"
#include "gui/shared/RequestWait.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CGUICharacter;
class OrvoNode;

// One default character and the payload of the creation request (200 bytes, little-endian):
// 0 name (UTF-16, 32 units, at most 31 and a terminator, the rest zero), 64 sex, 68 the twelve
// part item ids in equipment order, 116 twenty gift item ids (0 for none), 196 bonus.
struct CNewCharacterRecord {
    static constexpr size_t kSize = 200;
    static constexpr int kNameUnits = 32;
    static constexpr int kParts = 12;
    static constexpr int kGifts = 20;

    char16_t name[kNameUnits] = {};
    int32_t sex = 0;
    uint32_t parts[kParts] = {};
    uint32_t gifts[kGifts] = {};
    int32_t bonus = 0;

    std::u16string Name() const;
    // NUL-terminated, cut to 31 units, the rest of the field zero.
    void SetName(const std::u16string& text);
    void Pack(uint8_t out[kSize]) const;
};

class CStageCharacter : public CStageBase, public CCharacterView {
public:
    static constexpr int kDefaultCharacters = 12;
    static constexpr int kSlots = 3;
    static constexpr int kDeleteCodeLength = 4;

    enum ERequest {
        REQUEST_NONE = 0,
        REQUEST_FIRST_EMPTY = 1,
        REQUEST_FIRST = 2,
        REQUEST_CREATE = 3,
        REQUEST_DELETE = 5,
        REQUEST_PLAY = 6
    };
    // The user data of the yes/no window "gui_character_msg".
    enum EQuestion { QUESTION_DELETE = 1, QUESTION_QUIT = 2 };

    CStageCharacter();
    ~CStageCharacter() override;

    static std::vector<std::string> HandlerNames();
    // The GUI state's info file; empty without a user data folder.
    static std::u16string InfoFilePath(CGuiStateView& view);

    // ---- The stage ----
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseClick(ORVO_UEvent* event) override;
    int OnMouseMove(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int state) override;
    void OnCreate() override;
    void Update() override;
    void ResumeCB() override;
    void Release() override;
    const char* GetName() override { return "gui_character"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("character"); }
    const char* GetSceneFile() override;
    void BuildLayout(bool force, const char* parent) override;

    // ---- Replies of the server (through the game client) ----
    void OnCharacterList(const uint8_t* header, bool ok);
    void OnCharacterData(uint32_t charId, const uint8_t* record, bool ok);
    void OnGameAddCharItemObjectEnd(uint32_t charId);
    void OnSelectCharacterOK(uint32_t charId);
    void OnSelectCharacterError(int32_t code);
    void OnCreateCharacterOK(uint32_t charId);
    void OnCreateCharacterError(int32_t code);
    void OnCheckNameResult(int32_t result);
    void OnDeleteCharacterOK(uint32_t charId);
    void OnDeleteCharacterError(int32_t code);

    // ---- The slot view (StageCharacter.cpp) ----
    // Slot -1 refreshes all three.
    void UpdateSlots(int slot);
    void SelectNextSlot();
    void SelectPreviousSlot();
    void PlayCharacter();
    void ShowSelectionMarkers(int slot);

    // ---- Creation (StageCharacterCreate.cpp) ----
    bool ReadDefaultCharacters(const char* path);
    void StartCreation();
    void MakeMovePrevious();
    void MakeMoveNext();
    void ChooseDefaultCharacter();
    void CheckName();
    void CreateCharacter();
    void OnConfirmYes() { OnEnter(13); }
    void OnConfirmNo() { OnEnter(11); }
    void OnBack();
    void UpdateProfileTips();
    void UpdateMakeArrows();
    void AnimateDefaultCharacters();
    // The random name: text 320 and five letters and digits the name filter allows.
    std::u16string MakeRandomName() const;

    // ---- Deletion and quitting (StageCharacterDelete.cpp) ----
    void OpenDeleteDialog();
    // Whether the typed code matches the shown one (letters also in lower case).
    static bool CodeMatches(const char* code, const std::string& typed);
    void OnDeleteConfirm();
    void OnMessageYes();
    void AskExit();

    // ---- State ----
    CNewCharacterRecord m_DefaultCharacters[kDefaultCharacters];
    CNewCharacterRecord m_NewCharacter;
    int32_t m_iSelectedFaces[kDefaultCharacters] = {};
    int32_t m_iIdleFaces[kDefaultCharacters] = {};
    int32_t m_iMakeIndex = 0;
    int32_t m_iTargetSlot = 0;
    // The camera flight last asked for and its direction.
    std::string m_strLastFlight;
    bool m_bLastFlightForward = false;
    CGUIAnimList m_AnimList;
    int32_t m_iConfirmedSlot = -1;
    int32_t m_iRequestState = REQUEST_NONE;
    // The models are the screen's; they stand in its scene and go before the clip list they use.
    std::unique_ptr<CGUICharacter> m_pDefaultModels[kDefaultCharacters];
    std::unique_ptr<CGUICharacter> m_pSlotModels[kSlots];
    int32_t m_iMaxNameLength = 16;
    int32_t m_iMinNameBytes = 3;
    bool m_bShowProfile = false;
    int32_t m_iProfileIndex = -1;
    bool m_bCreatePending = false;
    // The play, name check, creation or deletion the server has yet to answer (one at a time).
    CRequestWait m_Request;
    int32_t m_iNewCharacterId = 0;
    char m_szDeleteCode[kDeleteCodeLength + 1] = {};
    int32_t m_iMakeMin = 0;
    int32_t m_iMakeStart = 6;
    int32_t m_iMakeMax = 11;
    // The slot whose character the server confirmed for play (-1 none); the log-on screen
    // clears it when it hands over.
    int32_t m_iSelectCharacterOKIndex = -1;
    bool m_bKqEdition = false;
    // Whether the question, the delete dialog or the common message box was open at the last
    // update.
    bool m_bBoxWasOpen = false;

private:
    bool BoxOpen() const;
    // Handlers bound by name.
    bool OnBackClick(const ORVOGUI::CEventArgs& args);
    bool OnDeleteClick(const ORVOGUI::CEventArgs& args);
    bool OnMakeClick(const ORVOGUI::CEventArgs& args);
    bool OnNewOkClick(const ORVOGUI::CEventArgs& args);
    bool OnInputCheckClick(const ORVOGUI::CEventArgs& args);
    bool OnInputRandomClick(const ORVOGUI::CEventArgs& args);
    bool OnConfirmNoClick(const ORVOGUI::CEventArgs& args);
    bool OnConfirmYesClick(const ORVOGUI::CEventArgs& args);
    bool OnCreateClick(const ORVOGUI::CEventArgs& args);
    bool OnPlayClick(const ORVOGUI::CEventArgs& args);
    bool OnNameInput(const ORVOGUI::CEventArgs& args);
    bool OnUndone(const ORVOGUI::CEventArgs& args);
    bool OnDeleteYesClick(const ORVOGUI::CEventArgs& args);
    bool OnDeleteNoClick(const ORVOGUI::CEventArgs& args);
    bool OnDeleteConfirmClick(const ORVOGUI::CEventArgs& args);
    bool OnDeleteCancelClick(const ORVOGUI::CEventArgs& args);
    bool OnExitClick(const ORVOGUI::CEventArgs& args);

    bool IsBusy() const { return m_iRequestState == REQUEST_DELETE || m_iRequestState == REQUEST_PLAY; }
    int Selected() const;
    // The character id of a slot; -1 for an empty slot or no slot.
    static int32_t SlotCharacter(int slot);
    int SlotOfCharacter(int32_t charId) const;
    void FillProfile(int slot, bool emblemsAlways);
    void EnterCreationState(int state);
    void BuildCreationModels();
    void OnNewCharacterComplete(uint32_t charId);
    void PlayMakeAnimation(const std::string& name, bool forward);
    void Flight(const std::string& name, bool forward);
    bool ClickSlotView(float x, float y);
    bool ClickChooser(float x, float y);
    void OnEnterKey();
    OrvoNode* SceneNode(const std::string& name) const;

    std::string m_strScenePath;
};
