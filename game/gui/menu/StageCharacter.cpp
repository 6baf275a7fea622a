// The character screen: construction and lifecycle, the states, the slot view with its models,
// profile, moves and picking, play, and the server's lists and records. Creation is in
// StageCharacterCreate.cpp, deletion and the quit question in StageCharacterDelete.cpp.

#include "gui/menu/StageCharacter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using stagekit::Below;
using stagekit::CPickRay;
using stagekit::Render;

namespace {

constexpr const char* kRoot = "gui_character";
constexpr const char* kMessage = "gui_character_msg";
constexpr const char* kDelete = "gui_character_del";
constexpr const char* kPlay = "gui_character_info_play";
constexpr const char* kInfo = "gui_character_info";

// Offsets of the character record that this screen reads.
constexpr size_t kNameOffset = 4;
// These are byte offsets into the stored record. The name takes 32 two-byte units from 4 to 67, so
// the birthday starts right behind it.
constexpr size_t kBirthdayOffset = 68;
constexpr size_t kBirthdayBytes = 32;
constexpr size_t kGamesOffset = 116;
constexpr size_t kWinsOffset = 120;
constexpr size_t kGoalsOffset = 144;
constexpr size_t kAssistsOffset = 148;
// Of the twelve equipment slots only the first six have a default item that stands in when nothing
// is equipped.
constexpr int kBaseParts = 6;
constexpr size_t kChatBlockOffset = 928;
constexpr size_t kClubOffset = 1056;
constexpr int kEquipSlots = 12;
constexpr int32_t kChatBlockFramesPerSecond = 30;

// Expression frames and clips of the slot view.
constexpr uint32_t kFaceIdle = 0;
constexpr uint32_t kFaceSelected = 4;
constexpr int32_t kClipBreathing = 0;
constexpr int32_t kClipJump = 1;

constexpr int kTextSelectDb = 307;
constexpr int kTextSelectUsing = 309;
constexpr int kTextSelectRefused = 308;
constexpr int kEventLobby = 6;

CAccountInfo* Account() {
    return SYSTEMINFO != nullptr ? &SYSTEMINFO->m_Account : nullptr;
}

// Null without an account or for an index outside the slots, which includes the -1 that Selected()
// can return. Callers that dereference the result at once must already know that the index is
// good.
CAccountChar* Slot(int slot) {
    CAccountInfo* account = Account();
    return account != nullptr && slot >= 0 && slot < CStageCharacter::kSlots ? &account->m_Chars[slot]
                                                                             : nullptr;
}

CItemInfo* Item(uint32_t id) {
    return SYSTEMINFO != nullptr && id != 0 ? SYSTEMINFO->GetItemInfo(int32_t(id)) : nullptr;
}

void ShowMessage(CGuiStateView& view, const std::u16string& text) {
    view.ShowText(text);
}

void ShowErrorCode(CGuiStateView& view, int32_t code) {
    view.ShowMessageA(("Error : " + std::to_string(code)).c_str(), gui::MessageFont());
}

// Whether a character's introduction is still to be shown: not once it has played.
void NoteIntroduction(CGuiStateView& view, uint32_t charId, uint32_t games) {
    // The flag moves one way. A character with games played gets "false"; one without keeps
    // whatever is in the file, and a missing entry reads as "true" and is then written out. A
    // stored "false" is therefore never turned back into "true" here.
    const std::u16string path = CStageCharacter::InfoFilePath(view);
    if (path.empty()) return;
    const std::u16string key = platform::Utf8ToUtf16(std::to_string(int32_t(charId)));
    if (games != 0) {
        ProfileFile_Write(path, "ShowInfo", key, u"false");
        return;
    }
    const std::u16string shown = ProfileFile_Read(path, "ShowInfo", key, u"true", 40);
    if (OrvoStringConverter::ToBool(OrvoString(platform::Utf16ToUtf8(shown).c_str())))
        ProfileFile_Write(path, "ShowInfo", key, u"true");
}

}  // namespace

// ---- The new-character record ----

std::u16string CNewCharacterRecord::Name() const {
    // The length is bounded by the array as well as by the terminator, so a name that fills every
    // unit is still read correctly.
    size_t length = 0;
    while (length < size_t(kNameUnits) && name[length] != 0) ++length;
    return std::u16string(name, length);
}

void CNewCharacterRecord::SetName(const std::u16string& text) {
    // Clearing the whole array first removes the tail of a longer earlier name, and copying at
    // most kNameUnits - 1 units leaves the last one zero as terminator. Longer text is cut.
    std::memset(name, 0, sizeof name);
    const size_t length = std::min(text.size(), size_t(kNameUnits - 1));
    for (size_t i = 0; i < length; ++i) name[i] = text[i];
}

void CNewCharacterRecord::Pack(uint8_t out[kSize]) const {
    // The layout is fixed: name from 0, sex at 64, parts from 68, gifts from 116, bonus at 196. So
    // the name has room for 32 units, the parts for 12 and the gifts for 20; larger counts would
    // make one field overwrite the next. The fill makes any bytes between fields zero.
    std::memset(out, 0, kSize);
    for (int i = 0; i < kNameUnits; ++i) Block_WriteU16(out, size_t(2 * i), name[i]);
    Block_WriteI32(out, 64, sex);
    for (int i = 0; i < kParts; ++i) Block_WriteU32(out, 68 + 4 * size_t(i), parts[i]);
    for (int i = 0; i < kGifts; ++i) Block_WriteU32(out, 116 + 4 * size_t(i), gifts[i]);
    Block_WriteI32(out, 196, bonus);
}

// ---- Construction and names ----

CStageCharacter::CStageCharacter() {
    static const CStageHandlerEntry<CStageCharacter> kHandlers[] = {
        {"MBU_back", &CStageCharacter::OnBackClick},
        {"MBU_delete", &CStageCharacter::OnDeleteClick},
        {"MBU_make", &CStageCharacter::OnMakeClick},
        {"MBU_new_ok", &CStageCharacter::OnNewOkClick},
        {"MBU_input_check", &CStageCharacter::OnInputCheckClick},
        {"MBU_input_random", &CStageCharacter::OnInputRandomClick},
        {"MBU_confirm_no", &CStageCharacter::OnConfirmNoClick},
        {"MBU_confirm_yes", &CStageCharacter::OnConfirmYesClick},
        {"MBU_create", &CStageCharacter::OnCreateClick},
        {"MBU_play", &CStageCharacter::OnPlayClick},
        {"TC_input", &CStageCharacter::OnNameInput},
        {"MC_undone", &CStageCharacter::OnUndone},
        {"MC_delete_yes", &CStageCharacter::OnDeleteYesClick},
        {"MC_delete_no", &CStageCharacter::OnDeleteNoClick},
        {"MC_del_confirm", &CStageCharacter::OnDeleteConfirmClick},
        {"MC_del_cancel", &CStageCharacter::OnDeleteCancelClick},
        {"MBU_exit", &CStageCharacter::OnExitClick},
        {"A_name", &CStageCharacter::OnImeOn},
        {"DA_name", &CStageCharacter::OnImeOff},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // 2052 is the Windows language id of Simplified Chinese. The maximum counts characters in the
    // edit box, while OnEnterKey compares the minimum with UTF-8 bytes: one Chinese character
    // takes three bytes and passes a minimum of 2, whereas elsewhere a plain Latin name needs
    // three letters.
    const bool chinese = GameApp() != nullptr && GameApp()->GetLanguageId() == 2052;
    m_iMaxNameLength = chinese ? 8 : 16;
    m_iMinNameBytes = chinese ? 2 : 3;
    const int32_t edition = stagekit::Edition();
    m_iMakeMin = 0;
    m_iMakeStart = edition == 1 || edition == 2 || edition == 4 ? 2 : 6;
    m_iMakeMax = edition == 4 ? 5 : 11;
    m_bKqEdition = edition == 4;
}

CStageCharacter::~CStageCharacter() {
    // The models went with Release, which the GUI state calls before its scene goes.
    m_AnimList.Clear();
}

// The same names, in the same order, as the constructor's table. A handler added or renamed in one
// has to be changed in the other too.
std::vector<std::string> CStageCharacter::HandlerNames() {
    return {"MBU_back",         "MBU_delete",     "MBU_make",        "MBU_new_ok",   "MBU_input_check",
            "MBU_input_random", "MBU_confirm_no", "MBU_confirm_yes", "MBU_create",   "MBU_play",
            "TC_input",         "MC_undone",      "MC_delete_yes",   "MC_delete_no", "MC_del_confirm",
            "MC_del_cancel",    "MBU_exit",       "A_name",          "DA_name"};
}

std::u16string CStageCharacter::InfoFilePath(CGuiStateView& view) {
    // Without a user data folder there is no info file (never one at the root).
    if (GameApp() == nullptr || GameApp()->GetUserDataFolder()[0] == 0) return std::u16string();
    return view.GetInfoIniPath();
}

const char* CStageCharacter::GetSceneFile() {
    const char* folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    // The path is kept in a member because the caller receives a bare pointer into it; that
    // pointer holds until the next call rebuilds the string or the screen goes.
    m_strScenePath = std::string(folder) + "/gui/3d/scn_character.xml";
    return m_strScenePath.c_str();
}

// ---- Small helpers ----

int CStageCharacter::Selected() const {
    const CAccountInfo* account = Account();
    return account != nullptr ? account->m_SelectedChar : -1;
}

int32_t CStageCharacter::SlotCharacter(int slot) {
    const CAccountInfo* account = Account();
    return account != nullptr ? account->GetCharacterNumber(slot) : -1;
}

int CStageCharacter::SlotOfCharacter(int32_t charId) const {
    // -1 marks an empty slot, so searching for it would find the first empty slot instead of a
    // character.
    if (charId == -1) return -1;
    for (int n = 0; n < kSlots; ++n)
        if (SlotCharacter(n) == charId) return n;
    return -1;
}

OrvoNode* CStageCharacter::SceneNode(const std::string& name) const {
    return OrvoNode::DynamicCast(Below(m_Parts[0].m_pRoot, name));
}

void CStageCharacter::Flight(const std::string& name, bool forward) {
    // Flights run on camera 0, the only camera whose end OnCameraAnimaionOver acts on. The name
    // and direction of the latest one are remembered.
    m_strLastFlight = name;
    m_bLastFlightForward = forward;
    View().PlayCameraAnimation(0, name.c_str(), forward);
}

void CStageCharacter::ShowSelectionMarkers(int slot) {
    // Any index that is no slot, such as -1, matches nothing and so hides the arrows of every
    // slot.
    for (int n = 0; n < kSlots; ++n) Render(SceneNode(gui::Named("arrow%d_select_node", n)), n == slot);
}

// ---- States ----

void CStageCharacter::OnEnter(int state) {
    // Arranges widgets and scene for a state and records it in m_nEnterArg, which the input
    // handlers and OnCameraAnimaionOver test. Only the two states that fly away from the lobby or
    // the creation area start their flight here. For a slot change the caller starts it after this
    // call, so that the flight's end finds the new state.
    ORVO_Print("Character On.state %d", state);
    View().DetachPreview(Get2DView());
    m_bShowProfile = false;
    m_nEnterArg = state;
    const int sel = Selected();
    switch (state) {
        case STATE_AFTER_LOGON:
            ShowWidgetChildren(View(), OrvoString(kRoot), false);
            UpdateProfileTips();
            break;
        case STATE_TO_LOBBY:
        case STATE_BACK_TO_SLOTS:
            Render(SceneNode("make_character_node"), false);
            // Both flights are played backwards. With slot 1 selected they are
            // "camera_player1_list" for STATE_TO_LOBBY and "camera_character_01" for
            // STATE_BACK_TO_SLOTS.
            Flight(
                gui::Named(state == STATE_TO_LOBBY ? "camera_player%d_list" : "camera_character_%02d", sel),
                false);
            gui::Show(kRoot, false);
            ShowWidgetChildren(View(), OrvoString(kRoot), false);
            // Setting the state back to received makes the next UpdateSlots build the selected
            // model anew. If that call is skipped just below, the rebuild happens when the flight
            // ends and STATE_SLOTS is entered.
            if (CAccountChar* selected = Slot(sel)) selected->m_State = CHARSTATE_RECEIVED;
            if (state == STATE_BACK_TO_SLOTS || gui::CurrentLobbyId() != uint32_t(kEventLobby))
                UpdateSlots(-1);
            break;
        case STATE_BEHIND_LOBBY:
            ShowWidgetChildren(View(), OrvoString(kRoot), false);
            Render(SceneNode("make_character_node"), false);
            // Behind the lobby and the room list only the characters stay; the slot view's
            // arrows come back with it.
            ShowSelectionMarkers(-1);
            break;
        case STATE_SLOTS:
            View().AttachPreview(Get2DView());
            gui::Show(kRoot, true);
            gui::Show("gui_character_bg", false);
            gui::Show("gui_character_main", true);
            ShowWidgetChildren(View(), OrvoString("gui_character_main"), false);
            gui::Show(kMessage, false);
            gui::Show("gui_character_exit", true);
            // Back in the slot view from creation (whichever way the flight went), the creation
            // area no longer stands before the slots.
            Render(SceneNode("make_character_node"), false);
            UpdateSlots(-1);
            ShowSelectionMarkers(Selected());
            break;
        case STATE_TO_NEXT_SLOT:
        case STATE_TO_PREVIOUS_SLOT:
        case STATE_TO_NAME_ENTRY:
            gui::Show(kRoot, false);
            break;
        case STATE_TO_CHOOSER:
        case STATE_CHOOSER:
        case STATE_NAME_ENTRY:
        case STATE_NAME_CONFIRM:
        case STATE_NAME_SHOWN:
            EnterCreationState(state);
            break;
        default:
            break;
    }
    // Runs for every state, so no change of state leaves the deletion box open.
    gui::Show(kDelete, false);
}

void CStageCharacter::OnCameraAnimaionOver(int camera) {
    if (camera != 0) return;
    const int sel = Selected();
    switch (m_nEnterArg) {
        case STATE_AFTER_LOGON:
            View().CloseStage(STAGE_LOGON);
            // The state is entered before the flight starts. When that flight ends, m_nEnterArg is
            // STATE_SLOTS, which has no case here, and the chain stops.
            OnEnter(STATE_SLOTS);
            Flight(gui::Named("camera_select_mid_player%d", sel), true);
            ShowSelectionMarkers(sel);
            break;
        case STATE_TO_LOBBY:
            // The screen is put back into the slot view before the lobby opens, so the arrival
            // leaves no flying state behind in m_nEnterArg.
            OnEnter(STATE_SLOTS);
            View().SetStageActive(STAGE_ROOMLIST, false);
            View().ChangeStage(STAGE_LOBBY, STAGEENTER_ENTERING);
            View().ApplyStageVisibility();
            break;
        case STATE_BACK_TO_SLOTS:
        case STATE_FLYING:
            OnEnter(STATE_SLOTS);
            break;
        case STATE_TO_NEXT_SLOT:
        case STATE_TO_PREVIOUS_SLOT: {
            // The second leg's direction is the first leg's state's, read before state 5 replaces it.
            const bool next = m_nEnterArg == STATE_TO_NEXT_SLOT;
            ShowSelectionMarkers(m_iTargetSlot);
            OnEnter(STATE_FLYING);
            // The selection moves between the two legs, because the first leg is named after the
            // old slot and the second after the new one. Going next from slot 0 plays
            // "camera_player0_mid" and then "camera_mid_player1", both forwards; going to the
            // previous slot plays "camera_mid_player0" and then "camera_player2_mid", both
            // backwards. The end of the second leg finds STATE_FLYING and enters the slot view.
            if (CAccountInfo* account = Account()) account->m_SelectedChar = m_iTargetSlot;
            Flight(gui::Named(next ? "camera_mid_player%d" : "camera_player%d_mid", m_iTargetSlot), next);
            break;
        }
        case STATE_TO_CHOOSER:
            UpdateMakeArrows();
            OnEnter(STATE_CHOOSER);
            break;
        case STATE_TO_NAME_ENTRY:
            OnEnter(STATE_NAME_ENTRY);
            break;
        default:
            break;
    }
}

// ---- Lifecycle ----

void CStageCharacter::BuildLayout(bool force, const char* parent) {
    CStageBase::BuildLayout(force, parent);
    ReadDefaultCharacters("Resource\\xml\\DefaultCharacter.xml");
}

void CStageCharacter::OnCreate() {
    CStageBase::OnCreate();
    BuildCreationModels();
    ZURIRURI::CEditboxWidget(gui::Widget("gui_character_name_input_text"))
        .SetMaxTextLen(unsigned(m_iMaxNameLength));
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_character_msg_text")).SetReadOnly(true, false);
    ZURIRURI::CEditboxWidget(gui::Widget("gui_character_del_psw")).SetMaxTextLen(kDeleteCodeLength);
    m_iRequestState = REQUEST_NONE;
    m_bCreatePending = false;
    m_iNewCharacterId = 0;
    // No slot has been accepted by the server yet. OnSelectCharacterOK and ResumeCB set this
    // index, and the slot changes compare their target with it.
    m_iConfirmedSlot = -1;
}

void CStageCharacter::Update() {
    // Sampled once per update for OnMouseClick, which needs to know about a box that was closed
    // after this point.
    m_bBoxWasOpen = BoxOpen();
    UpdateProfileTips();
}

bool CStageCharacter::BoxOpen() const {
    return gui::IsShown(kMessage) || gui::IsShown(kDelete) || View().IsStageShown(STAGE_MESSAGE);
}

void CStageCharacter::ResumeCB() {
    // Marking each held character as received makes the next UpdateSlots rebuild its model from
    // the current equipment; nothing is rebuilt here.
    for (int n = 0; n < kSlots; ++n)
        if (SlotCharacter(n) != -1) Slot(n)->m_State = CHARSTATE_RECEIVED;
    const int sel = Selected();
    ShowSelectionMarkers(sel);
    m_iConfirmedSlot = sel;
    // With true as second argument FillProfile refreshes only the record's display values and
    // leaves the widgets alone.
    if (Slot(sel) != nullptr && SlotCharacter(sel) != -1) FillProfile(sel, true);
}

void CStageCharacter::Release() {
    // The slot models were built with the address of m_AnimList, so they are destroyed before the
    // list is cleared.
    for (auto& model : m_pSlotModels) model.reset();
    for (auto& model : m_pDefaultModels) model.reset();
    m_AnimList.Clear();
}

// ---- The slot view ----

void CStageCharacter::UpdateSlots(int slot) {
    // Brings models, empty-slot markers and the selected slot's panel into line with the account;
    // -1 means all slots, another index only that slot's model. A record's state drives the work:
    // received data is built into a model once and then marked shown, and later calls only restart
    // the idle pose. To force a rebuild, set the state back to CHARSTATE_RECEIVED before calling.
    if (!View().IsLoaded() || Account() == nullptr) return;
    for (int n = 0; n < kSlots; ++n) {
        if (slot != -1 && slot != n) continue;
        CAccountChar& record = *Slot(n);
        const int32_t id = SlotCharacter(n);
        if (id == -1) {
            m_pSlotModels[n].reset();
        } else if (record.m_DisplayFlag && record.m_State == CHARSTATE_RECEIVED) {
            // A build needs both the record, which sets the state, and the items, which set
            // m_DisplayFlag. Each of the two messages calls this method, so whichever comes second
            // triggers the build.
            m_pSlotModels[n].reset();
            uint32_t objects[kEquipSlots] = {}, base[kEquipSlots] = {};
            for (int i = 0; i < kEquipSlots; ++i) objects[i] = record.GetEquippedObject(i);
            // Only the base parts have defaults; the other six entries stay zero.
            for (int i = 0; i < kBaseParts; ++i) base[i] = record.GetDefaultItem(i);
            m_pSlotModels[n].reset(CGUICharacter::BuildFromObjects(nullptr, objects, base, &m_AnimList));
            CGUICharacter* model = m_pSlotModels[n].get();
            if (model != nullptr) {
                if (m_Parts[0].m_pRoot != nullptr) m_Parts[0].m_pRoot->AddChild(model);
                // Without the slot's place node the model keeps the matrix it was built with.
                if (OrvoNode* place = SceneNode(gui::Named("player%d_select_node", n)))
                    model->SetMatrix(place->GetMatrix());
                model->SetExpressionFrame(kFaceIdle);
                model->PlayAnimationById(kClipBreathing);
            }
            // Set even when no model could be built, so a failed build is not repeated on every
            // call.
            record.m_State = CHARSTATE_SHOWN;
        } else if (record.m_State == CHARSTATE_SHOWN && m_pSlotModels[n] != nullptr) {
            m_pSlotModels[n]->SetExpressionFrame(kFaceIdle);
            m_pSlotModels[n]->PlayAnimationById(kClipBreathing);
        }
        // The marker follows the model and not the account: a slot whose character still waits for
        // its data or items shows it as well.
        Render(SceneNode(gui::Named("empty%d_select_node", n)), m_pSlotModels[n] == nullptr);
    }
    const int sel = Selected();
    CAccountChar* selected = Slot(sel);
    if (selected == nullptr) return;
    if (SlotCharacter(sel) == -1) {
        gui::Show(kInfo, false);
        for (const char* create :
             {"gui_character_create", "gui_character_create_bg0", "gui_character_create_bg1"})
            gui::Show(create, true);
        bool any = false;
        for (int n = 0; n < kSlots; ++n) any = any || SlotCharacter(n) > 0;
        if (m_bKqEdition && any) {
            gui::Show("gui_character_create_bg0", false);
            gui::Show("gui_character_create_bg1", false);
        }
        return;
    }
    // A record that is received but not yet built matches neither test, so the panel stays as it
    // was until the items arrive.
    if (selected->m_State == CHARSTATE_EMPTY) gui::Show(kInfo, false);
    if (selected->m_State == CHARSTATE_SHOWN) {
        if (CGUICharacter* model = m_pSlotModels[sel].get()) {
            // Comes after the loop on purpose: the loop gave the model the idle face and breathing
            // clip, and this replaces them for the selected slot.
            model->SetExpressionFrame(kFaceSelected);
            model->PlayAnimationById(kClipJump);
        }
        FillProfile(sel, false);
        gui::Show(kInfo, true);
        gui::Show(kMessage, false);
    }
    gui::Show("gui_character_create", false);
}

void CStageCharacter::FillProfile(int slot, bool emblemsAlways) {
    // The slot must be valid, since the record is dereferenced unchecked. The work has two halves:
    // first the display values in the record, then the widgets from those values and the raw data.
    // With emblemsAlways the emblems are looked up even before the items have arrived, and the
    // method ends after the first half.
    CAccountChar& record = *Slot(slot);
    const uint32_t experience = record.GetExperience();
    int32_t icon[2] = {0, 2};
    if (SYSTEMINFO != nullptr) SYSTEMINFO->GetLevelIcon(experience, icon);
    record.m_Display[0] = icon[0];
    record.m_Display[4] = icon[1];
    // Ends as the highest kind that has an emblem, and picks which of the four name labels carries
    // the name. With emblems of kinds 1 and 3 the name goes into label 3; with none it goes into
    // label 0. The other labels are emptied.
    int last = 0;
    for (int kind = 1; kind <= 3; ++kind) {
        const bool known = (emblemsAlways || record.m_DisplayFlag) && SYSTEMINFO != nullptr;
        record.m_Display[kind] = known ? SYSTEMINFO->GetOwnEmblem(kind) : 0;
        if (record.m_Display[kind] != 0) last = kind;
    }
    if (emblemsAlways) return;
    // The images are reset first because the loop below skips missing emblems and icons; without
    // this the previous character's would stay visible.
    gui::SetImage("gui_character_name_emblem2_1", "set:Default image:image");
    for (int t = 0; t < 4; ++t)
        gui::SetImage(gui::Named("gui_character_name_emblem%d", t), "set:Default image:image");
    for (int t = 0; t < 4; ++t) {
        const uint32_t v = uint32_t(record.m_Display[t]);
        if (v == 0) continue;
        if (t == 2) {
            // The club emblem: the background item in the high half, the foreground in the low.
            const struct {
                uint32_t item;
                const char* window;
            } layers[] = {{v >> 16, "gui_character_name_emblem2"},
                          {v & 0xFFFF, "gui_character_name_emblem2_1"}};
            // A value of 0x00050007 draws item 5 as the background and item 7 over it. A half that
            // is zero finds no item and leaves its window at the default image.
            for (const auto& layer : layers) {
                CItemInfo* item = Item(layer.item);
                if (item == nullptr || !item->LoadIconScheme()) continue;
                const uint32_t number = OrvoStringConverter::ToUInt(item->Icon);
                gui::SetImage(layer.window, gui::Named("set:%05d image:%05d", int(number), int(number)));
            }
            continue;
        }
        CItemInfo* item = Item(v);
        if (item == nullptr || !item->LoadIconScheme()) continue;
        const uint32_t number = OrvoStringConverter::ToUInt(item->Icon);
        gui::SetImage(gui::Named("gui_character_name_emblem%d", t),
                      gui::Named("set:00%d image:00%d", int(number), int(number)));
    }
    std::u16string name;
    // The name ends at the first zero unit or after 32 units, so a record that fills the field
    // without a terminator is still read within bounds.
    for (size_t i = 0; i < 32; ++i) {
        const uint16_t unit = Block_ReadU16(record.m_Data, kNameOffset + 2 * i);
        if (unit == 0) break;
        name.push_back(char16_t(unit));
    }
    for (int t = 0; t < 4; ++t)
        gui::SetText(gui::Named("gui_character_info_name%d", t), t == last ? name : std::u16string());
    const CItemInfo* level = Item(uint32_t(record.m_Display[0]));
    gui::SetTextA("gui_character_info_level", level != nullptr ? level->Name.c_str() : "");
    ORVO_Print("Update - m_iSelectCharacterIndex:%d ", slot);
    const char* birthday = reinterpret_cast<const char*>(record.m_Data + kBirthdayOffset);
    // The birthday is bounded in the same way: strnlen stops at the end of its 32 bytes if no
    // terminator comes earlier.
    gui::SetTextA("gui_character_info_birthday", std::string(birthday, strnlen(birthday, kBirthdayBytes)));
    const uint32_t games = Block_ReadU32(record.m_Data, kGamesOffset);
    const uint32_t wins = Block_ReadU32(record.m_Data, kWinsOffset);
    gui::SetTextA("gui_character_info_games", std::to_string(games));
    gui::SetTextA("gui_character_info_wins", std::to_string(wins));
    gui::SetTextA("gui_character_info_goals", std::to_string(Block_ReadU32(record.m_Data, kGoalsOffset)));
    gui::SetTextA("gui_character_info_assistant",
                  std::to_string(Block_ReadU32(record.m_Data, kAssistsOffset)));
    char rate[32] = "0%";
    if (games != 0) {
        // The rate is computed in tenths of a percent and truncated: 2 wins in 3 games give 666,
        // shown as 66.6%. The 64-bit product keeps a large win count from overflowing, and without
        // games the text stays "0%", which avoids a division by zero.
        const uint32_t permille = uint32_t(uint64_t(wins) * 1000u / games);
        std::snprintf(rate, sizeof rate, "%5.1f%%", double(float(permille) * 0.1f));
    }
    gui::SetTextA("gui_character_info_rate", rate);
    if (!m_bKqEdition) return;
    for (const char* field : {"name0", "name1", "name2", "name3", "level", "birthday", "games", "wins",
                              "goals", "assistant", "rate"})
        gui::Widget(std::string("gui_character_info_") + field).SetProperty("TextColor", "FFFFFFFF");
}

void CStageCharacter::SelectNextSlot() {
    const int sel = Selected();
    if (Slot(sel) == nullptr) return;
    m_iTargetSlot = (sel + 1) % kSlots;
    // For an empty target, or the slot the server last accepted, the selection and panel change
    // before the camera moves. For any other target the selection changes only when the first leg
    // ends. The flight below uses the local sel either way, so it still starts from the old slot.
    if (SlotCharacter(m_iTargetSlot) == -1 || m_iTargetSlot == m_iConfirmedSlot) {
        Account()->m_SelectedChar = m_iTargetSlot;
        UpdateSlots(-1);
    }
    // The state goes first: the end of the flight looks at m_nEnterArg to choose the second leg.
    OnEnter(STATE_TO_NEXT_SLOT);
    Flight(gui::Named("camera_player%d_mid", sel), true);
}

void CStageCharacter::SelectPreviousSlot() {
    const int sel = Selected();
    if (Slot(sel) == nullptr) return;
    // With three slots, adding 2 and wrapping is one step back: from 0 to 2, and from 2 to 1.
    m_iTargetSlot = (sel + 2) % kSlots;
    if (SlotCharacter(m_iTargetSlot) == -1 || m_iTargetSlot == m_iConfirmedSlot) {
        Account()->m_SelectedChar = m_iTargetSlot;
        UpdateSlots(-1);
    }
    OnEnter(STATE_TO_PREVIOUS_SLOT);
    Flight(gui::Named("camera_mid_player%d", sel), false);
}

// ---- Input ----

int CStageCharacter::OnMouseMove(ORVO_UEvent* event) {
    if (event == nullptr || m_nEnterArg != STATE_SLOTS || gui::IsShown(kMessage) || gui::IsShown(kDelete))
        return 1;
    const int sel = Selected();
    const CPickRay ray(View(), float(event->mmove.x), float(event->mmove.y));
    for (const char* side : {"l", "r"}) {
        OrvoHierarchy* arrow = SceneNode(gui::Named("arrow%d_select_", sel) + side + "_node");
        const std::string mesh = std::string("arrow_select_") + side;
        // The test is made against the plain mesh even while its "_on" twin is the one shown, so
        // the highlight does not change the area that reacts.
        const bool hit = ray.Hits(Below(arrow, mesh), arrow);
        Render(Below(arrow, mesh + "_on"), hit);
        Render(Below(arrow, mesh), !hit);
    }
    return 1;
}

int CStageCharacter::OnMouseClick(ORVO_UEvent* event) {
    if (event == nullptr || event->mclick.key != 0) return 1;
    // A click whose button closed a box (its OK, Yes or No) is the box's: the box was open when
    // the frame began, though the button's handler closed it before the click reached the scene.
    if (Selected() < 0 || m_bBoxWasOpen || BoxOpen() || IsBusy()) return 1;
    ORVO_Print("---select %d", Selected());
    const float x = float(event->mclick.up_x), y = float(event->mclick.up_y);
    if (m_nEnterArg == STATE_SLOTS) ClickSlotView(x, y);
    if (m_nEnterArg == STATE_CHOOSER) ClickChooser(x, y);
    return 1;
}

bool CStageCharacter::ClickSlotView(float x, float y) {
    const CPickRay ray(View(), x, y);
    const int sel = Selected();
    // PlayCharacter disables the play button while its request is out. Testing the button here
    // means the slot cannot be changed during that wait either.
    const bool playable = gui::IsEnabled(kPlay);
    OrvoHierarchy* left = SceneNode(gui::Named("arrow%d_select_l_node", sel));
    OrvoHierarchy* right = SceneNode(gui::Named("arrow%d_select_r_node", sel));
    // The left arrow leads to the next slot and the right arrow to the previous one; OnKeyUp gives
    // the arrow keys the same sense.
    if (ray.Hits(Below(left, "arrow_select_l"), left) && playable) SelectNextSlot();
    if (ray.Hits(Below(right, "arrow_select_r"), right) && playable) SelectPreviousSlot();
    OrvoHierarchy* emptySelected = Below(SceneNode(gui::Named("empty%d_select_node", sel)), "empty");
    if (SlotCharacter(sel) == -1 && ray.Hits(emptySelected, emptySelected)) StartCreation();
    for (int n = 0; n < kSlots; ++n) {
        // The distance decides the direction around the ring of three slots. With slot 2 selected,
        // a click on slot 0 gives -2 and goes next, because (2 + 1) % 3 is 0; with slot 0
        // selected, a click on slot 2 gives 2 and goes back.
        const int d = n - sel;
        if (SlotCharacter(n) == -1) {
            OrvoHierarchy* marker = SceneNode(gui::Named("empty%d_select_node", n));
            if (!ray.Hits(Below(marker, "empty"), marker) || !gui::IsEnabled(kPlay)) continue;
            if (d == 1 || d == -2) SelectNextSlot();
            if (d == 2 || d == -1) SelectPreviousSlot();
            continue;
        }
        const CAccountChar& record = *Slot(n);
        uint32_t objects[kEquipSlots] = {}, items[kEquipSlots] = {};
        // The hit test needs the parts the model wears, so the list is put together from the same
        // sources as in UpdateSlots: equipped objects first, then the default item for each base
        // part left at zero.
        for (int i = 0; i < kEquipSlots; ++i) objects[i] = record.GetEquippedObject(i);
        if (SYSTEMINFO != nullptr) SYSTEMINFO->ExpandEquipTokens(objects, items);
        for (int i = 0; i < kBaseParts; ++i)
            if (items[i] == 0) items[i] = record.GetDefaultItem(i);
        if (!stagekit::HitsCharacterParts(ray, m_pSlotModels[n].get(), items)) continue;
        if (gui::IsEnabled(kPlay)) {
            if (d == 0) PlayCharacter();
            if (d == 1 || d == -2) SelectNextSlot();
            if (d == 2 || d == -1) SelectPreviousSlot();
        }
        // The first character hit takes the click, even when the disabled play button kept it from
        // doing anything.
        return true;
    }
    return false;
}

int CStageCharacter::OnKeyUp(ORVO_UEvent* event) {
    if (IsBusy()) return 1;
    const int code = stagekit::KeyCode(event);
    const bool message = gui::IsShown(kMessage), deleting = gui::IsShown(kDelete);
    if (code == stagekit::kKeyEscape && m_nEnterArg == STATE_SLOTS && !message && !deleting) AskExit();
    if (code == stagekit::kKeyEscape && m_nEnterArg == STATE_NAME_CONFIRM) OnEnter(STATE_NAME_ENTRY);
    if (stagekit::IsEnterKey(code)) OnEnterKey();
    if ((code == stagekit::kKeyLeft || code == stagekit::kKeyRight) && m_nEnterArg == STATE_SLOTS &&
        !message && gui::IsEnabled(kPlay)) {
        if (code == stagekit::kKeyLeft)
            SelectNextSlot();
        else
            SelectPreviousSlot();
    }
    return 1;
}

void CStageCharacter::OnEnterKey() {
    switch (m_nEnterArg) {
        case STATE_SLOTS:
            if (gui::IsShown(kDelete)) {
                OnDeleteConfirm();
                gui::Show(kDelete, false);
            } else if (!gui::IsShown(kMessage)) {
                if (SlotCharacter(Selected()) == -1 && Slot(Selected()) != nullptr)
                    StartCreation();
                else if (gui::IsEnabled(kPlay))
                    PlayCharacter();
            }
            break;
        case STATE_NAME_ENTRY:
            // Enter obeys the check button: it does nothing while that button is disabled. The
            // minimum is measured in UTF-8 bytes, not in characters.
            if (platform::Utf16ToUtf8(gui::Text("gui_character_name_input_text")).size() >=
                    size_t(m_iMinNameBytes) &&
                gui::IsEnabled("gui_character_name_input_check"))
                CheckName();
            break;
        case STATE_NAME_CONFIRM:
            OnConfirmYes();
            break;
        case STATE_NAME_SHOWN:
            if (gui::IsEnabled("gui_character_name_show_ok")) CreateCharacter();
            break;
        default:
            break;
    }
}

// ---- Play ----

void CStageCharacter::PlayCharacter() {
    const std::string adapter = GameApp() != nullptr ? GameApp()->GetMacAddressText() : std::string();
    ORVO_Print("m_iSelectCharacterOKIndex====%d", m_iSelectCharacterOKIndex);
    const int sel = Selected();
    // A slot the server has already accepted goes straight to the lobby without a new request. The
    // test for sel >= 0 matters because -1 stands for "none" on both sides and would otherwise
    // compare equal.
    if (sel == m_iSelectCharacterOKIndex && sel >= 0) {
        View().ChangeStage(STAGE_LOBBY, STAGEENTER_ENTERING);
        return;
    }
    const int32_t id = SlotCharacter(sel);
    // The empty slot is tested first, so Begin is not called when there is nothing to send. A
    // request that has begun is ended by either answer, OnSelectCharacterOK or
    // OnSelectCharacterError.
    if (id == -1 || !m_Request.Begin(View())) return;
    ORVO_Print("m_iSelectCharacterIndex====%d", sel);
    if (GAMECLIENT != nullptr) {
        std::vector<uint8_t> bytes(adapter.begin(), adapter.end());
        // The text is sent with its terminating zero, so an empty adapter text still gives one
        // byte of data.
        bytes.push_back(0);
        GAMECLIENT->SendSelectCharacterData(uint32_t(id), bytes.data(), uint32_t(bytes.size()));
        GAMECLIENT->SendSelectCharacter(uint32_t(id));
    }
    gui::Enable(kPlay, false);
    // Tells OnSelectCharacterOK that the player asked to play, so that it goes on to the lobby.
    m_iRequestState = REQUEST_PLAY;
}

void CStageCharacter::OnSelectCharacterOK(uint32_t charId) {
    m_Request.End(View());
    const int slot = SlotOfCharacter(int32_t(charId));
    if (slot < 0) {
        // An acceptance of a character this account does not hold selects nothing.
        ORVO_Print("CStageCharacter: play accepted for character %d, which no slot holds\n", int32_t(charId));
        m_iRequestState = REQUEST_NONE;
        gui::Enable(kPlay, true);
        return;
    }
    if (auto* mailbox = View().GetStageAs<CMailboxView>(STAGE_MAILBOX)) mailbox->ClearMailLists(2);
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->SendGetMailList(1);
        GAMECLIENT->SendGetGuildCommandList();
    }
    if (SYSTEMINFO != nullptr) SYSTEMINFO->ResetQuestProgress();
    // All three indices are set before UpdateSlots, which draws the panel for the selected slot.
    // m_iSelectCharacterOKIndex is what lets PlayCharacter skip the request next time.
    m_iConfirmedSlot = slot;
    Account()->m_SelectedChar = slot;
    m_iSelectCharacterOKIndex = slot;
    UpdateSlots(-1);
    // An acceptance that does not come from the play request selects the character but stays on
    // this screen. The state must be read before it is cleared below.
    if (m_iRequestState == REQUEST_PLAY) {
        View().SetMailIndicator(0);
        View().ChangeStage(STAGE_LOBBY, STAGEENTER_ENTERING);
    }
    m_iRequestState = REQUEST_NONE;
    gui::Enable(kPlay, true);
    // A club id of -1 means the character has no club, and nothing is requested.
    const int32_t club = Block_ReadI32(Slot(slot)->m_Data, kClubOffset);
    if (club != -1 && GAMECLIENT != nullptr) {
        GAMECLIENT->SendGetGuildInfo(uint32_t(club));
        GAMECLIENT->SendGetGuildMemberList(uint32_t(club));
    }
}

void CStageCharacter::OnSelectCharacterError(int32_t code) {
    m_Request.End(View());
    if (code == 1) {
        // The server refused the character: the player learns it, and may choose again.
        ORVO_Print("$$$$$$$$$$$$$$$$$$$$$$$$$44SELECT_ERROR_UNKNOW$$$$$$$$$$$$$$$$$$$$$$$$$$$44\n");
        ShowMessage(View(), stagekit::Text(kTextSelectRefused));
        m_iRequestState = REQUEST_NONE;
        gui::Enable(kPlay, true);
        return;
    }
    if (code == 0)
        ShowMessage(View(), stagekit::Text(kTextSelectDb));
    else if (code == 2)
        ShowMessage(View(), stagekit::Text(kTextSelectUsing));
    else
        ShowErrorCode(View(), code);
    m_iRequestState = REQUEST_NONE;
    ORVO_Print("m_iSelectCharacterOKIndexError====%d", m_iSelectCharacterOKIndex);
    // Forgets the accepted slot, so PlayCharacter can no longer take its direct way to the lobby.
    // The refusal with code 1 returns earlier and keeps it.
    m_iSelectCharacterOKIndex = -1;
}

// ---- The server's lists and records ----

void CStageCharacter::OnCharacterList(const uint8_t* header, bool ok) {
    CAccountInfo* account = Account();
    if (account == nullptr) return;
    if (!ok || header == nullptr) {
        account->StoreAccountHeader(header, 0);
        return;
    }
    // Read before the header is stored, since storing it can set the selection. A negative
    // selection marks the first list of the session.
    const bool first = account->m_SelectedChar < 0;
    // The result is a bit mask with one bit per slot whose character must be requested: 5 asks for
    // slots 0 and 2.
    const unsigned requests = account->StoreAccountHeader(header, 1);
    if (first) {
        if (account->m_SelectedChar < 0) {
            // The slot used last is no slot of the account: the screen needs one selected.
            ORVO_Print("CStageCharacter: the last slot %d of the account is no slot; slot 0 taken\n",
                       account->GetLastSelectedSlot());
            account->m_SelectedChar = 0;
        }
        // After a first list with a character in the selected slot, the update below is skipped;
        // the slots are drawn as the requested data and items come in. With an empty selected slot
        // the state is simply cleared.
        m_iRequestState = SlotCharacter(account->m_SelectedChar) == -1 ? REQUEST_FIRST_EMPTY : REQUEST_FIRST;
    }
    for (int n = 0; n < kSlots; ++n) {
        if ((requests & (1u << n)) == 0 || GAMECLIENT == nullptr) continue;
        const uint32_t id = uint32_t(SlotCharacter(n));
        GAMECLIENT->SendGetCharacterData(id);
        GAMECLIENT->m_CharacterDataReceived = false;
        GAMECLIENT->SendGetCharacterItems(id);
    }
    if (m_iRequestState == REQUEST_FIRST_EMPTY)
        m_iRequestState = REQUEST_NONE;
    else if (m_iRequestState != REQUEST_FIRST)
        UpdateSlots(-1);
}

void CStageCharacter::OnCharacterData(uint32_t charId, const uint8_t* record, bool ok) {
    const int slot = SlotOfCharacter(int32_t(charId));
    if (slot < 0) return;
    CAccountChar& own = *Slot(slot);
    if (!ok || record == nullptr) {
        own.ClearData();
        return;
    }
    // The record names its own character: one that is not the message's is not stored.
    if (Block_ReadI32(record, 0) != int32_t(charId)) {
        ORVO_Print("CStageCharacter: the data of character %d holds character %d; dropped\n", int32_t(charId),
                   Block_ReadI32(record, 0));
        return;
    }
    own.StoreData(record);
    // Makes UpdateSlots rebuild the model from the new record, provided the items have arrived
    // too.
    own.m_State = CHARSTATE_RECEIVED;
    NoteIntroduction(View(), charId, Block_ReadU32(own.m_Data, kGamesOffset));
    UpdateSlots(-1);
    if (GlobalGUI() != nullptr) {
        CChatLimits& limits = GlobalGUI()->GetChatLimits();
        for (int k = 0; k < CChatLimits::kBlocks; ++k) {
            // The record holds seconds and the counters hold frames: 60 seconds become 1800. The
            // product is taken in 64 bits, because from 71,582,789 seconds on it no longer fits
            // the signed 32-bit counter and is capped.
            const uint32_t seconds = Block_ReadU32(own.m_Data, kChatBlockOffset + 4 * size_t(k));
            // A block longer than the counter can hold stays the longest it can.
            const uint64_t frames = uint64_t(seconds) * kChatBlockFramesPerSecond;
            limits.blocks[k] = frames > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(frames);
        }
    }
    const int32_t club = Block_ReadI32(own.m_Data, kClubOffset);
    if (club != -1)
        if (CClubView* screen = View().GetStageAs<CClubView>(STAGE_CLUB)) screen->LookUpClub(club);
}

void CStageCharacter::OnGameAddCharItemObjectEnd(uint32_t charId) {
    ORVO_Print("-------CStageCharacter::OnGameAddCharItemObjectEnd:%d---------", int32_t(charId));
    for (int n = 0; n < kSlots; ++n) {
        // An id of -1 would match every empty slot and mark it as having items, so it is ruled out
        // first.
        if (int32_t(charId) == -1 || SlotCharacter(n) != int32_t(charId)) continue;
        Slot(n)->m_DisplayFlag = true;
        UpdateSlots(n);
    }
    // Called whether or not a slot held the character, and after the slot's model has been
    // updated.
    OnNewCharacterComplete(charId);
}

// ---- Handlers ----

bool CStageCharacter::OnPlayClick(const ORVOGUI::CEventArgs& args) {
    // PlayCharacter does not test IsBusy itself. This handler, OnMouseClick and OnKeyUp each do so
    // before they reach it.
    if (gui::MouseButton(args) == 0 && !IsBusy()) PlayCharacter();
    return true;
}

bool CStageCharacter::OnUndone(const ORVOGUI::CEventArgs&) {
    return true;
}
