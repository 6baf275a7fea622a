// The character screen's creation: the default characters and their models, the chooser with
// its flights and picking, the profile tips, the name entry with its checks, and the creation
// request and replies.

#include <algorithm>
#include <cstdlib>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/menu/StageCharacter.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "kernel/parsexml.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using stagekit::Below;
using stagekit::CPickRay;
using stagekit::Render;

namespace {

// These window names are shared between methods, so a button disabled in one place is enabled
// again under the same name elsewhere: CheckName and OnCheckNameResult pair up on check, random
// and back, and CreateCharacter pairs with OnCreateCharacterError and OnNewCharacterComplete on
// the create button.
constexpr const char* kRoot = "gui_character";
constexpr const char* kNameBox = "gui_character_name_input_text";
constexpr const char* kCheck = "gui_character_name_input_check";
constexpr const char* kRandom = "gui_character_name_input_random";
constexpr const char* kBack = "gui_character_bg_back";
constexpr const char* kCreateOk = "gui_character_name_show_ok";
constexpr const char* kMakeNode = "make_character_node";
// The order is the record's part order: attribute i fills parts[i], which is packed at byte 68 + 4
// * i. "upper" is entry 2 and so lands at byte 76. Reordering the names would send the items in
// the wrong equipment places.
constexpr const char* const kPartAttributes[CNewCharacterRecord::kParts] = {
    "hair",           "face",           "upper",
    "lower",          "shoes",          "pr",
    "accessory_face", "accessory_body", "accessory_hand",
    "accessory_arm",  "accessory_foot", "accessory_back"};
constexpr int kRandomNameLetters = 5;
// A name filter that allows no random name at all must not hang the screen.
constexpr int kRandomNameTries = 1000;
constexpr uint32_t kDefaultFace = 7;
// Clip ids are a base plus the default character's index: 3 to 14 for the chosen pose and 20 to 31
// for the idle one. BuildCreationModels registers them and AnimateDefaultCharacters computes them
// again, so both must use these bases. The gap keeps the ranges apart for up to 17 characters.
constexpr int kClipChosen = 3;
constexpr int kClipIdle = 20;

// Expression frames by default character, one table for the chosen character and one for the
// others. Character 1, for instance, wears frame 4 while chosen and frame 7 otherwise.
const int32_t kSelectedFaces[CStageCharacter::kDefaultCharacters] = {7, 4, 4, 7, 4, 7, 5, 0, 7, 5, 7, 4};
const int32_t kIdleFaces[CStageCharacter::kDefaultCharacters] = {0, 7, 7, 0, 7, 0, 7, 7, 0, 7, 0, 7};

void ShowMessage(CGuiStateView& view, int32_t text) {
    view.ShowText(text);
}

void ShowErrorCode(CGuiStateView& view, int32_t code) {
    view.ShowMessageA(("Error : " + std::to_string(code)).c_str(), gui::MessageFont());
}

// A missing attribute becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string Attribute(ORVO_CXmlElem& element, const char* name) {
    const char* value = element[name];
    return value != nullptr ? value : "";
}

// The table is keyed from 1 while default characters count from 0, so callers pass k + 1. The
// result points into the table itself and is null when there is no system info or no such entry.
const CCharInfo* Profile(int32_t index) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_CharInfoTable.find(index);
    return found != SYSTEMINFO->m_CharInfoTable.end() ? &found->second : nullptr;
}

// Without a game application there is no filter to ask, and every name passes here.
bool NameAllowed(const std::u16string& name) {
    return GameApp() == nullptr || GameApp()->IsNameAllowed(name.c_str());
}

}  // namespace

// ---- The default characters ----

bool CStageCharacter::ReadDefaultCharacters(const char* path) {
    // Only a file that can't be parsed gives false. A document without the character list gives
    // true and leaves the records as they were. Characters beyond the twelfth are ignored.
    ORVO_CXmlElemList document, characters;
    if (!document.ParseFile(path)) return false;
    if (!document.GetChildElemList("DefaultCharacter", "Character", characters)) return true;
    for (unsigned k = 0; k < characters.GetElemNum() && k < unsigned(kDefaultCharacters); ++k) {
        ORVO_CXmlElem element;
        CNewCharacterRecord& record = m_DefaultCharacters[k];
        // Resetting first means that a second read leaves nothing of the old record behind, and
        // that an element which can't be fetched yields an empty record instead of a stale one.
        record = CNewCharacterRecord();
        if (!characters.GetElem(k, element)) continue;
        record.sex = OrvoStringConverter::ToInt(OrvoString(Attribute(element, "sex").c_str()));
        for (int i = 0; i < CNewCharacterRecord::kParts; ++i)
            record.parts[i] =
                OrvoStringConverter::ToUInt(OrvoString(Attribute(element, kPartAttributes[i]).c_str()));
        const OrvoStringVector gifts =
            OrvoStringUtil::Split(OrvoString(Attribute(element, "gift").c_str()), OrvoString("\t\n "), 0);
        // A single gift id is no gift list.
        if (gifts.size() >= 2)
            for (size_t g = 0; g < gifts.size() && g < size_t(CNewCharacterRecord::kGifts); ++g)
                record.gifts[g] = OrvoStringConverter::ToUInt(gifts[g]);
        // The bonus comes from the profile table and not from this file, so the table and
        // m_bKqEdition must be set before the read; otherwise the bonus stays 0.
        const CCharInfo* profile = Profile(int32_t(k) + 1);
        record.bonus = m_bKqEdition && profile != nullptr ? profile->Bonus : 0;
    }
    return true;
}

// Needs the records from ReadDefaultCharacters, whose part ids the models are built from. The clip
// list is filled first because each model is handed a pointer to it, so the list has to outlive
// the models.
void CStageCharacter::BuildCreationModels() {
    m_AnimList.Clear();
    m_AnimList.Append(CGUIAnimEntry(0, OrvoString("breathing"), 0));
    m_AnimList.Append(CGUIAnimEntry(1, OrvoString("jump_01"), 1));
    for (int k = 0; k < kDefaultCharacters; ++k) {
        // Even indices take a "w" clip and odd ones an "m" clip, numbered in pairs from 1: index 0
        // gives "w001_sp", index 1 "m001_sp" and index 6 "w004_sp".
        const std::string clip = gui::Named(k % 2 == 0 ? "w%03d_sp" : "m%03d_sp", k / 2 + 1);
        m_AnimList.Append(CGUIAnimEntry(k + kClipChosen, OrvoString(clip.c_str()), k + kClipChosen));
    }
    for (int k = 0; k < kDefaultCharacters; ++k)
        m_AnimList.Append(
            CGUIAnimEntry(k + kClipIdle, OrvoString(k % 2 == 0 ? "rest_w" : "rest_w02"), k + kClipIdle));
    std::copy(std::begin(kSelectedFaces), std::end(kSelectedFaces), m_iSelectedFaces);
    std::copy(std::begin(kIdleFaces), std::end(kIdleFaces), m_iIdleFaces);
    for (int k = 0; k < kDefaultCharacters; ++k) {
        m_pDefaultModels[k].reset(
            CGUICharacter::BuildFromItems(nullptr, m_DefaultCharacters[k].parts, &m_AnimList));
        CGUICharacter* model = m_pDefaultModels[k].get();
        // A model that couldn't be built leaves its place empty; the index still counts, so the
        // other characters keep their nodes, clips and camera flights.
        if (model == nullptr) continue;
        model->SetExpressionFrame(kDefaultFace);
        if (OrvoNode* place = SceneNode(gui::Named("default_player%d_node", k))) {
            // The model is hung beside its place node, not under it, and takes over that node's
            // matrix, so it stands at the same spot relative to the shared parent.
            if (place->GetParent() != nullptr) place->GetParent()->AddChild(model);
            model->SetMatrix(place->GetMatrix());
        }
        // Characters outside the selectable range are built all the same but neither drawn nor
        // updated.
        const bool shown = k >= m_iMakeMin && k <= m_iMakeMax;
        model->EnableRender(shown);
        model->EnableUpdate(shown);
    }
}

// Restarts the clip and face of all the models from m_iMakeIndex, so the index must be changed
// before the call. With index 6, model 6 plays clip 9 and model 5 plays clip 25.
void CStageCharacter::AnimateDefaultCharacters() {
    for (int k = 0; k < kDefaultCharacters; ++k) {
        CGUICharacter* model = m_pDefaultModels[k].get();
        if (model == nullptr) continue;
        const bool chosen = k == m_iMakeIndex;
        model->SetExpressionFrame(uint32_t(chosen ? m_iSelectedFaces[k] : m_iIdleFaces[k]));
        model->PlayAnimationById(k + (chosen ? kClipChosen : kClipIdle));
    }
}

// On each side either the plain arrow or the gray one is drawn: gray at the end of the range,
// plain while a move that way is possible. At index 11 with a maximum of 11 the right arrow is
// gray. The "_on" meshes are switched off here.
void CStageCharacter::UpdateMakeArrows() {
    OrvoHierarchy* left = SceneNode("arrow_make_l_node");
    OrvoHierarchy* right = SceneNode("arrow_make_r_node");
    Render(Below(left, "arrow_make_l"), m_iMakeMin < m_iMakeIndex);
    Render(Below(left, "arrow_make_l_gray"), m_iMakeIndex == m_iMakeMin);
    Render(Below(left, "arrow_make_l_on"), false);
    Render(Below(right, "arrow_make_r"), m_iMakeIndex < m_iMakeMax);
    Render(Below(right, "arrow_make_r_gray"), m_iMakeIndex == m_iMakeMax);
    Render(Below(right, "arrow_make_r_on"), false);
}

// Moves the node that carries the creation arrows. Callers pair it with a camera flight in the
// same direction, so that the arrows arrive with the camera.
void CStageCharacter::PlayMakeAnimation(const std::string& name, bool forward) {
    stagekit::PlayMove(SceneNode(kMakeNode), name.c_str(), forward);
}

// ---- The creation states ----

void CStageCharacter::EnterCreationState(int state) {
    // The name comes from the record being created and not from the edit box.
    // ChooseDefaultCharacter resets it with the whole record, while CheckName stores the typed
    // one, so a return from the confirmation or a failed creation finds the typed name again.
    const std::u16string name = m_NewCharacter.Name();
    switch (state) {
        // Entered at the start, on each move between characters and on the way back from the name
        // entry. The windows stay hidden during the flight. Clearing the pending flag and id stops
        // an earlier creation from matching in OnNewCharacterComplete.
        case STATE_TO_CHOOSER:
            gui::Show(kRoot, false);
            Render(SceneNode(kMakeNode), true);
            m_bCreatePending = false;
            m_iNewCharacterId = 0;
            break;
        case STATE_CHOOSER:
            gui::Show(kRoot, true);
            gui::Show("gui_character_bg", true);
            gui::Show("gui_character_main", false);
            gui::Show("gui_character_new", true);
            gui::Show("gui_character_name", false);
            gui::Show("gui_character_exit", false);
            m_bShowProfile = true;
            // No character has index -1, so UpdateProfileTips fills the texts again even if the
            // same character is still chosen.
            m_iProfileIndex = -1;
            break;
        case STATE_NAME_ENTRY:
            gui::Show(kRoot, true);
            gui::Show("gui_character_bg", true);
            gui::Show("gui_character_exit", false);
            gui::Show("gui_character_new", false);
            gui::Show("gui_character_name", true);
            gui::Show("gui_character_name_input", true);
            gui::Show("gui_character_name_confirm", false);
            gui::Show("gui_character_name_show", false);
            gui::SetText(kNameBox, name);
            gui::Raise(kNameBox);
            break;
        case STATE_NAME_CONFIRM:
            gui::Show("gui_character_name_confirm", true);
            gui::Show("gui_character_name_show", false);
            gui::SetText("gui_character_name_confirm_text", name);
            gui::Raise("gui_character_name_confirm_text");
            break;
        // OnBack does nothing in this state. It is left by the server's answer: an error leads
        // back to the name entry, a completed character to the slot view.
        case STATE_NAME_SHOWN:
            for (const char* hidden : {"gui_character_bg", "gui_character_exit", "gui_character_name_input",
                                       "gui_character_name_confirm"})
                gui::Show(hidden, false);
            gui::Show("gui_character_name_show", true);
            gui::SetText("gui_character_name_show_text", name);
            break;
        default:
            break;
    }
}

void CStageCharacter::StartCreation() {
    // In this edition a single occupied slot is enough to refuse creation.
    if (m_bKqEdition) {
        for (int n = 0; n < kSlots; ++n)
            if (SlotCharacter(n) > 0) {
                ShowMessage(View(), 304);
                return;
            }
    }
    m_iMakeIndex = m_iMakeStart;
    AnimateDefaultCharacters();
    OnEnter(STATE_TO_CHOOSER);
    // The flight is named from the default character to the slot, so going to the chooser plays it
    // backward and OnBack plays it forward. From slot 1 with start index 6 it is
    // "camera_default6_player1".
    Flight(gui::Named("camera_default%d_player%d", m_iMakeIndex, Selected()), false);
    PlayMakeAnimation(gui::Named("arrow%d_make", m_iMakeIndex), false);
    UpdateMakeArrows();
}

// The caller has already lowered m_iMakeIndex. Each pair of neighbours has one flight, named from
// the lower to the higher index, so going from 6 to 5 plays "camera_default5_default6" backward.
void CStageCharacter::MakeMovePrevious() {
    const int i = m_iMakeIndex;
    OnEnter(STATE_TO_CHOOSER);
    AnimateDefaultCharacters();
    Flight(gui::Named("camera_default%d_default%d", i, i + 1), false);
    PlayMakeAnimation(gui::Named("arrow%d_arrow%d_make", i, i + 1), false);
}

// The caller has already raised m_iMakeIndex, hence the i - 1: going from 6 to 7 plays
// "camera_default6_default7" forward.
void CStageCharacter::MakeMoveNext() {
    const int i = m_iMakeIndex;
    OnEnter(STATE_TO_CHOOSER);
    AnimateDefaultCharacters();
    Flight(gui::Named("camera_default%d_default%d", i - 1, i), true);
    PlayMakeAnimation(gui::Named("arrow%d_arrow%d_make", i - 1, i), true);
}

void CStageCharacter::ChooseDefaultCharacter() {
    if (m_iMakeIndex < 0 || m_iMakeIndex >= kDefaultCharacters) return;
    // Copies the whole record, parts, gifts and bonus included. The file supplies no name, so the
    // name entry begins with an empty box.
    m_NewCharacter = m_DefaultCharacters[m_iMakeIndex];
    OnEnter(STATE_TO_NAME_ENTRY);
    Flight(gui::Named("camera_default%d_name%d", m_iMakeIndex, m_iMakeIndex), true);
}

void CStageCharacter::OnBack() {
    switch (m_nEnterArg) {
        case STATE_CHOOSER:
            Flight(gui::Named("camera_default%d_player%d", m_iMakeIndex, Selected()), true);
            ShowWidgetChildren(View(), OrvoString(kRoot), false);
            OnEnter(STATE_FLYING);
            break;
        case STATE_NAME_ENTRY:
            // The same flight that ChooseDefaultCharacter plays forward runs backward here.
            // Stepping back from the confirmation needs no flight, because only the windows
            // change.
            OnEnter(STATE_TO_CHOOSER);
            Flight(gui::Named("camera_default%d_name%d", m_iMakeIndex, m_iMakeIndex), false);
            break;
        case STATE_NAME_CONFIRM:
            OnEnter(STATE_NAME_ENTRY);
            break;
        default:
            break;
    }
}

bool CStageCharacter::ClickChooser(float x, float y) {
    const CPickRay ray(View(), x, y);
    OrvoHierarchy* left = SceneNode("arrow_make_l_node");
    OrvoHierarchy* right = SceneNode("arrow_make_r_node");
    // Arrows are tested before characters, so an arrow in front of a character gets the click. The
    // range test comes first, which keeps a grayed arrow from moving the index past its limit.
    if (m_iMakeIndex > m_iMakeMin && ray.Hits(Below(left, "arrow_make_l"), left)) {
        --m_iMakeIndex;
        MakeMovePrevious();
        return true;
    }
    if (m_iMakeIndex < m_iMakeMax && ray.Hits(Below(right, "arrow_make_r"), right)) {
        ++m_iMakeIndex;
        MakeMoveNext();
        return true;
    }
    // Every default character in sight answers: the chosen one is taken, another becomes the
    // chosen one (the chooser moves to it as to a neighbour). The first one hit acts.
    for (int k = std::max(m_iMakeMin, 0); k <= m_iMakeMax && k < kDefaultCharacters; ++k) {
        const CNewCharacterRecord& record = m_DefaultCharacters[k];
        if (!stagekit::HitsCharacterParts(ray, m_pDefaultModels[k].get(), record.parts)) continue;
        if (k == m_iMakeIndex) {
            ChooseDefaultCharacter();
        } else {
            const bool previous = k < m_iMakeIndex;
            m_iMakeIndex = k;
            if (previous)
                MakeMovePrevious();
            else
                MakeMoveNext();
        }
        return true;
    }
    return false;
}

// ---- The profile tips ----

void CStageCharacter::UpdateProfileTips() {
    gui::Show("gui_character_tips", m_bShowProfile);
    // Texts are rewritten only when the chosen character has changed, which makes repeated calls
    // cheap.
    if (!m_bShowProfile || m_iProfileIndex == m_iMakeIndex) return;
    // Noted before the lookup, so a character without a profile is looked up once and not on each
    // call; the texts shown before then stay.
    m_iProfileIndex = m_iMakeIndex;
    const CCharInfo* profile = Profile(m_iMakeIndex + 1);
    if (profile == nullptr) return;
    // The entries refer to the profile's own strings without copying them, so the list is good
    // only while the table entry exists.
    const struct {
        const char* window;
        const OrvoString& text;
    } texts[] = {
        {"gui_character_tips_name_text", profile->Name},
        {"gui_character_tips_sex_text", profile->Sex},
        {"gui_character_tips_kq_sex_text1", profile->Sex},
        {"gui_character_tips_kq_sex_text2", profile->Sex},
        {"gui_character_tips_hobby_text", profile->Hobby},
        {"gui_character_tips_dream_text", profile->Dream},
        {"gui_character_tips_food_text", profile->Favorite},
        {"gui_character_Explanation_text", profile->Discribe},
        {"gui_character_tips_kq_Explanation_text", profile->Discribe},
    };
    for (const auto& text : texts) gui::SetTextA(text.window, text.text.c_str());
    for (const char* window :
         {"gui_character_tips_kq_positionBonus_text1", "gui_character_tips_kq_positionBonus_text2"})
        gui::SetText(window, stagekit::Text(45));
    for (const char* window :
         {"gui_character_tips_kq_description_text1", "gui_character_tips_kq_description_text2"})
        gui::SetText(window, stagekit::Text(46));
    // Both sets of tip windows have been filled by now, and the edition decides which one is seen.
    gui::Show("gui_character_tips_kq", m_bKqEdition);
    gui::Show("gui_character_tips_normal", !m_bKqEdition);
    const char* const kBonusWindows[3][2] = {
        {"gui_character_tips_kq_attacker", "gui_character_tips_kq_iconattacker"},
        {"gui_character_tips_kq_helper", "gui_character_tips_kq_iconhelper"},
        {"gui_character_tips_kq_defender", "gui_character_tips_kq_icondefender"}};
    // Bonus 1, 2 and 3 pick the first, second and third pair of windows. Bonus 2 shows the two
    // helper windows, and 0 or any other value hides all six.
    for (int b = 0; b < 3; ++b)
        for (const char* window : kBonusWindows[b]) gui::Show(window, profile->Bonus == b + 1);
}

// ---- The name ----

std::u16string CStageCharacter::MakeRandomName() const {
    for (int attempt = 0; attempt < kRandomNameTries; ++attempt) {
        std::u16string letters;
        for (int i = 0; i < kRandomNameLetters; ++i) {
            if (std::rand() % 2 != 0)
                letters.push_back(char16_t(u'a' + std::rand() % 26));
            else
                letters.push_back(char16_t(u'0' + std::rand() % 10));
        }
        // Only the five random characters go through the filter here; the prefix is added
        // afterwards, and CheckName filters the complete name.
        if (NameAllowed(letters)) return stagekit::Text(320) + letters;
    }
    return std::u16string();
}

void CStageCharacter::CheckName() {
    gui::Raise(kCheck);
    const std::u16string name = gui::Text(kNameBox);
    if (!NameAllowed(name)) {
        ShowMessage(View(), 312);
        return;
    }
    // SetName cuts the text to 31 units, and the server is sent this stored copy, not the text in
    // the box.
    m_NewCharacter.SetName(name);
    // If the wait can't begin, nothing is sent and the buttons stay enabled, since no reply would
    // come to enable them again.
    if (!m_Request.Begin(View())) return;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendCheckNewName(m_NewCharacter.name);
    // Back is blocked as well, because a positive reply enters the confirmation and must not
    // arrive after the player has left the name entry.
    for (const char* button : {kCheck, kRandom, kBack}) gui::Enable(button, false);
}

// Result 0 accepts the name. Result 2 shows the same text as a refusal by the local filter, and
// results without a text of their own appear as a bare number. The buttons come back whatever the
// result.
void CStageCharacter::OnCheckNameResult(int32_t result) {
    m_Request.End(View());
    if (result == 0)
        OnEnter(STATE_NAME_CONFIRM);
    else if (result == 1)
        ShowMessage(View(), 311);
    else if (result == 2)
        ShowMessage(View(), 312);
    else
        ShowErrorCode(View(), result);
    for (const char* button : {kCheck, kRandom, kBack}) gui::Enable(button, true);
}

// ---- The creation ----

void CStageCharacter::CreateCharacter() {
    uint8_t record[CNewCharacterRecord::kSize];
    m_NewCharacter.Pack(record);
    if (!m_Request.Begin(View())) return;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendCreateCharacter(record, CNewCharacterRecord::kSize);
    m_iRequestState = REQUEST_CREATE;
    // The button stays disabled after a successful reply too, until the new character is complete,
    // so one confirmation can't send two requests.
    gui::Enable(kCreateOk, false);
}

// Success only records the id. The new character's data and items have still to arrive, so the
// screen moves on in OnNewCharacterComplete.
void CStageCharacter::OnCreateCharacterOK(uint32_t charId) {
    m_Request.End(View());
    m_bCreatePending = true;
    m_iNewCharacterId = int32_t(charId);
}

void CStageCharacter::OnCreateCharacterError(int32_t code) {
    m_Request.End(View());
    gui::Enable(kCreateOk, true);
    OnEnter(STATE_NAME_ENTRY);
    // Codes 0 to 3 map to texts 301 to 304, so code 2 shows text 303; other codes are shown as
    // numbers.
    if (code >= 0 && code <= 3)
        ShowMessage(View(), 301 + code);
    else
        ShowErrorCode(View(), code);
    m_iRequestState = REQUEST_NONE;
}

void CStageCharacter::OnNewCharacterComplete(uint32_t charId) {
    // Characters that were not just created are ignored. Both ids are compared as signed 32-bit
    // values, the form in which the reply's id was stored.
    if (!m_bCreatePending || int32_t(charId) != m_iNewCharacterId) return;
    gui::Enable(kCreateOk, true);
    gui::Show(kRoot, false);
    m_iTargetSlot = SlotOfCharacter(int32_t(charId));
    // The state is set before the flight is asked for, since the flight's end moves the screen on
    // from the state it finds.
    OnEnter(STATE_FLYING);
    ShowWidgetChildren(View(), OrvoString(kRoot), false);
    Flight(gui::Named("camera_name%d_player%d", m_iMakeIndex, m_iTargetSlot), true);
    if (m_iTargetSlot >= 0 && SYSTEMINFO != nullptr) SYSTEMINFO->m_Account.m_SelectedChar = m_iTargetSlot;
    ShowSelectionMarkers(m_iTargetSlot);
    const std::u16string path = InfoFilePath(View());
    // The key is the character id in decimal. Without a user data folder the path is empty and
    // nothing is written.
    if (!path.empty())
        ProfileFile_Write(path, "ShowInfo", platform::Utf8ToUtf16(std::to_string(int32_t(charId))), u"true");
}

// ---- Handlers ----

bool CStageCharacter::OnBackClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnBack();
    return true;
}

bool CStageCharacter::OnMakeClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && m_iRequestState != REQUEST_DELETE) StartCreation();
    return true;
}

bool CStageCharacter::OnNewOkClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) ChooseDefaultCharacter();
    return true;
}

bool CStageCharacter::OnInputCheckClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) CheckName();
    return true;
}

bool CStageCharacter::OnInputRandomClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const std::u16string name = MakeRandomName();
    // An empty result means that no allowed name was found, and the text already in the box is
    // kept.
    if (!name.empty()) gui::SetText(kNameBox, name);
    return true;
}

bool CStageCharacter::OnConfirmNoClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnConfirmNo();
    return true;
}

bool CStageCharacter::OnConfirmYesClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnConfirmYes();
    return true;
}

bool CStageCharacter::OnCreateClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) CreateCharacter();
    return true;
}

bool CStageCharacter::OnNameInput(const ORVOGUI::CEventArgs&) {
    // The minimum counts UTF-8 bytes, not characters: with the default of 3, "ab" is too short,
    // while a single Chinese character of three bytes is enough.
    const size_t bytes = platform::Utf16ToUtf8(gui::Text(kNameBox)).size();
    gui::Enable(kCheck, bytes >= size_t(m_iMinNameBytes));
    return true;
}
