// The room list's create-room dialog with its map carousel, quick start, the automatic rooms of
// an event channel and the practice prompt.

#include <cstdlib>

#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/StagePicking.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// The mission records the practice prompt waits for.
constexpr uint32_t kWaitRecords = CGuiStateView::kWaitSecond;
// Overlay bit held for as long as the practice prompt is up; UpdatePracticePrompt sets and clears
// it together with the window.
constexpr uint32_t kPromptBit = 0x8;
// Byte offset in the selected character's data of the number OnMissionResult reads as games
// played.
constexpr size_t kFirstStatistic = 116;
// Marks a random choice and is not browsed: the arrows go back to list 0 or 4 before they pick a
// map.
constexpr int kRandomMapList = 1;
constexpr int kNormalMapList = 0;
constexpr int kCoopMapList = 4;
// In animation speed units; StartCarousel negates it to play a move backwards.
constexpr float kCarouselSpeed = 0.5f;
const char* const kLeftMiddle = "roomlist_creat_l_mid";
const char* const kMiddleRight = "roomlist_creat_mid_r";
const char* const kCreateButtons[] = {"gui_roomlist_create_map_right", "gui_roomlist_create_map_left",
                                      "gui_roomlist_create_create", "gui_roomlist_create_random",
                                      "gui_roomlist_create_back"};

// The position matters: UserLimitOf turns index i into a limit of i + 2, and CreateRoom tells the
// co-op modes apart by comparing with entries 0 and 2. The combos show these same strings, so the
// leading space must stay.
const std::u16string kNumbers[] = {u" 1 v 1", u" 2 v 1", u" 2 v 2", u" 3 v 2", u" 3 v 3"};

// The user limit of a player-number text: " 1 v 1" 2 ... " 3 v 3" 6; any other text 6.
int32_t UserLimitOf(const std::u16string& text) {
    // The limit is the sum of both sides: " 3 v 2" is entry 3 and gives 5.
    for (int i = 0; i < 5; ++i)
        if (text == kNumbers[i]) return i + 2;
    return 6;
}

// Map -1 is the random choice and has its own text, 8999; other ids are offsets from the map name
// base.
std::u16string MapName(int32_t mapId) {
    return GuiText(mapId == -1 ? 8999 : int32_t(kMapNameTextBase) + mapId);
}

// Puts a map's display name into its one-line window or its two line windows.
void ShowMapName(const std::u16string& name, const char* one, const char* first, const char* second) {
    // A name without a break clears the two line windows and a broken one clears the single
    // window, so a previous map's name never shows through.
    const size_t breakAt = name.find(u'\n');
    if (breakAt == std::u16string::npos) {
        gui::SetText(first, u"");
        gui::SetText(second, u"");
        gui::SetText(one, name);
        return;
    }
    // The line break of these texts is two characters, beginning with the newline.
    const size_t tail = name.size() >= breakAt + 2 ? name.size() - breakAt - 2 : 0;
    gui::SetText(first, name.substr(0, breakAt));
    // With the break at 3 in a text of 9 characters the tail is 9 - 3 - 2 = 4 characters. If the
    // newline is the last character the tail is 0 and the second line is empty.
    gui::SetText(second, name.substr(name.size() - tail));
    gui::SetText(one, u"");
}

// Null when the system data is not there or the id has no entry; callers then show no picture,
// title or model.
const CMapInfo* MapRecord(int32_t mapId) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_MapInfoTable.find(mapId);
    return found != SYSTEMINFO->m_MapInfoTable.end() ? &found->second : nullptr;
}

}  // namespace

// ---- The dialog ----

const std::vector<int32_t>& CStageRoomlist::MapList(int32_t list) const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no list to give.
    static const std::vector<int32_t> kNone;
    if (SYSTEMINFO == nullptr || list < 0 || list >= kMapConfigTypeCount) return kNone;
    return SYSTEMINFO->m_MapConfigLists[list];
}

// Counts the tabs that carry a mode. The mode arrows wrap at this number, so the filled tabs have
// to be the first ones in m_LabelModes.
int32_t CStageRoomlist::CreateTabCount() const {
    int32_t n = 0;
    for (int32_t mode : m_LabelModes) n += mode != kNoTab ? 1 : 0;
    return n;
}

// Steps over a tab with mode 0, since a room cannot be made for all modes: with tabs 0, 1, 6 and
// index 0 the result is 1. The stored index is not changed, and an index out of range counts as 0.
int32_t CStageRoomlist::CreateMode() const {
    int32_t index = m_nCreateModeIndex;
    if (index < 0 || index >= kTabs) index = 0;
    if (m_LabelModes[index] == 0 && index + 1 < kTabs) ++index;
    return m_LabelModes[index];
}

// Puts the dialog back to its first mode and first map and builds that map's model. The windows
// are filled separately by FillCreateCombos, where RefreshCreateMode changes the list if the mode
// needs the other one.
void CStageRoomlist::EnterCreate() {
    gui::Show("gui_roomlist", false);
    for (int i = 1; i <= 3; ++i) gui::Show(gui::Named("gui_roomlist_create_coop%d", i), false);
    m_nCreateModeIndex = 0;
    m_nCreateMapIndex = 0;
    m_nCreateMapList = m_LabelModes[0] == 15 ? kCoopMapList : kNormalMapList;
    const std::vector<int32_t>& list = MapList(m_nCreateMapList);
    // Only the low 16 bits of a list entry are the map id, read as signed: 0x00010005 gives 5. An
    // empty list gives map 0.
    m_nCreateMap = list.empty() ? 0 : int32_t(int16_t(list.front() & 0xFFFF));
    BuildMapPreview(false);
}

// Prepares the dialog's windows for a new room: password off, player combos filled, a name
// suggested. RefreshCreateMode comes last, as it chooses the visible combo and may start the
// carousel and refresh the map once more.
void CStageRoomlist::FillCreateCombos() {
    gui::Show("gui_roomlist", true);
    gui::Show("gui_roomlist_create", true);
    gui::Show("gui_roomlist_list", false);
    SetNodeShown("roomlist_create_node", true);
    gui::SetChecked("gui_roomlist_create_pw", false);
    gui::SetText("gui_roomlist_create_pw_text", u"");
    gui::Show("gui_roomlist_create_pw_disable", true);
    gui::Show("gui_roomlist_create_pw_text", false);
    // Ordinary modes offer even teams only, mode 6 all five sizes, and mode 15 the three that
    // CreateRoom translates into modes of their own.
    struct {
        const char* name;
        std::vector<std::u16string> items;
    } combos[] = {{"gui_roomlist_create_player", {kNumbers[0], kNumbers[2], kNumbers[4]}},
                  {"gui_roomlist_create_player_friend",
                   {kNumbers[0], kNumbers[1], kNumbers[2], kNumbers[3], kNumbers[4]}},
                  {"gui_roomlist_create_player_coop", {kNumbers[0], kNumbers[1], kNumbers[2]}}};
    for (const auto& combo : combos) {
        ResetCombo(combo.name, "12", "11");
        gui::Enable(combo.name, true);
        for (const std::u16string& item : combo.items) AddComboItem(combo.name, item.c_str());
    }
    ZURIRURI::CListboxWidget(gui::Widget("gui_roomlist_create_player__auto_droplist__"))
        .SetCurTextFormat(ZURIRURI::CListboxWidget::TF_CENTRED);
    // Suggests one of five room names, texts 2150 to 2154; the player can type over it.
    gui::SetText("gui_roomlist_create_name_text", GuiText(2150 + std::rand() % 5));
    gui::Raise("gui_roomlist_create_name_text");
    gui::SetMaxLength("gui_roomlist_create_name_text", 31);
    RefreshCreateMap();
    RefreshCreateMode();
}

// Brings the dialog in line with the mode from CreateMode. The map is changed only when the mode
// needs another list and the chosen map is not in it.
void CStageRoomlist::RefreshCreateMode() {
    gui::Enable("gui_roomlist_create_mode_left", true);
    gui::Enable("gui_roomlist_create_mode_right", true);
    const int32_t mode = CreateMode();
    const roommodes::CCreateMode* shown = roommodes::FindCreateMode(mode);
    const int32_t firstTip = roommodes::CreateTipText(mode);
    // The three tips are consecutive texts, starting at the one for this mode.
    for (int i = 0; i < 3; ++i)
        gui::SetText(gui::Named("gui_roomlist_coop_tips_%d_text", i + 1), GuiText(firstTip + i));
    gui::SetText("gui_roomlist_create_player", kNumbers[2]);
    gui::SetText("gui_roomlist_create_player_friend", kNumbers[2]);
    gui::SetText("gui_roomlist_create_player_coop", kNumbers[0]);
    // Exactly one of the three player combos is visible. CreateRoom reads the combo by the same
    // test on modes 6 and 15, so the two must be changed together.
    gui::Show("gui_roomlist_create_player", mode != 6 && mode != 15);
    gui::Show("gui_roomlist_create_player_friend", mode == 6);
    gui::Show("gui_roomlist_create_player_coop", mode == 15);
    gui::SetText("gui_roomlist_create_mode_name", shown != nullptr ? GuiText(shown->nameText) : u"");
    gui::Show("gui_roomlist_create_itemo", shown != nullptr && shown->itemo);
    gui::Show("gui_roomlist_create_gko", shown != nullptr && shown->gko);
    gui::Show("gui_roomlist_create_itemx", shown != nullptr && shown->itemx);
    gui::Show("gui_roomlist_create_gkx", shown != nullptr && shown->gkx);
    gui::Show("gui_roomlist_create_stake", shown != nullptr && shown->stake);
    // An unknown mode empties the description, while a description of -1 leaves the window's text
    // as it is.
    if (shown == nullptr)
        gui::SetText("gui_roomlist_create_mod_text", u"");
    else if (shown->description != -1)
        gui::SetText("gui_roomlist_create_mod_text", GuiText(shown->description));
    gui::Show("gui_roomlist_create_random", mode != 15);
    gui::Show("gui_roomlist_create_coop", mode != 1);
    const int32_t wanted = mode == 15 ? kCoopMapList : kNormalMapList;
    if (wanted == m_nCreateMapList) return;
    const std::vector<int32_t>& list = MapList(wanted);
    bool contained = false;
    // A random choice is never kept across a change of list: contained stays false and the new
    // list's first map is taken. A map found in both lists is kept, along with the old list
    // number, which the arrows work out again.
    if (m_nCreateMapList != kRandomMapList)
        for (int32_t entry : list) contained = contained || int32_t(int16_t(entry & 0xFFFF)) == m_nCreateMap;
    if (contained) return;
    m_nCreateMapList = wanted;
    m_nCreateMapIndex = 0;
    m_nCreateMap = list.empty() ? 0 : int32_t(int16_t(list.front() & 0xFFFF));
    StartCarousel(kLeftMiddle, true, 1);
    RefreshCreateMap();
}

// Shows the chosen map and sets the buttons. While the carousel state is not 0 it only disables
// the five buttons, so whoever sets the state back to 0 must call this again to enable them.
void CStageRoomlist::RefreshCreateMap() {
    if (m_nMapAnimState != 0) {
        for (const char* button : kCreateButtons) gui::Enable(button, false);
        return;
    }
    gui::Enable("gui_roomlist_create_map_right", true);
    gui::Enable("gui_roomlist_create_map_left", true);
    gui::Enable("gui_roomlist_create_back", true);
    // Random is pointless when the map is already random; the arrows enable it again by choosing a
    // normal list.
    gui::Enable("gui_roomlist_create_random", m_nCreateMapList != kRandomMapList);
    const CMapInfo* map = MapRecord(m_nCreateMap);
    gui::SetImage("gui_roomlist_create_map", map != nullptr ? map->Image.c_str() : "");
    gui::Show("gui_roomlist_mapname", true);
    gui::SetText("gui_roomlist_create_maptital_text",
                 map != nullptr ? platform::Utf8ToUtf16(map->Name.c_str()) : u"");
    ShowMapName(MapName(m_nCreateMap), "gui_roomlist_gi_mapname_1", "gui_roomlist_gi_mapname_2_0",
                "gui_roomlist_gi_mapname_2_1");
    // The create button is left to this call, because it depends on the password box as well as on
    // the carousel.
    StepPasswordBox();
}

// The state is what StepCarousel continues from: 1 and 2 for a move to the left, 3 and 4 for a
// move to the right. With fromEnd the animation starts at its end and runs backwards.
void CStageRoomlist::StartCarousel(const char* animation, bool fromEnd, int32_t state) {
    m_nMapAnimState = state;
    stagekit::PlayAnimation(lobbyscene::FindNode(*this, "roomlist_create_node"), animation, fromEnd,
                            fromEnd ? -kCarouselSpeed : kCarouselSpeed);
}

void CStageRoomlist::StepCarousel() {
    if (m_nMapAnimState == 0) return;
    OrvoNode* node = lobbyscene::FindNode(*this, "roomlist_create_node");
    const char* running = m_nMapAnimState <= 2 ? kLeftMiddle : kMiddleRight;
    if (!lobbyscene::IsAnimationStopped(node, running)) return;
    switch (m_nMapAnimState) {
        case 1:
            // The click has already changed m_nCreateMap; the model is exchanged only here,
            // between the two legs, so the first leg still carries the old map. State 3 does the
            // same for the other direction.
            BuildMapPreview(false);
            StartCarousel(kMiddleRight, true, 2);
            break;
        case 3:
            BuildMapPreview(false);
            StartCarousel(kLeftMiddle, false, 4);
            break;
        default:
            // The state must be 0 before the refresh, which otherwise would only disable the
            // buttons again.
            m_nMapAnimState = 0;
            RefreshCreateMap();
            break;
    }
}

// Polls the password tick instead of handling its event, and switches the windows only when it
// differs from the remembered value. Raising the text window on each call would be needless. The
// create button is set each time, as it also follows the typed text.
void CStageRoomlist::StepPasswordBox() {
    const bool ticked = gui::IsChecked("gui_roomlist_create_pw");
    if (ticked != m_bCreatePasswordBox) {
        m_bCreatePasswordBox = ticked;
        gui::Show("gui_roomlist_create_pw_disable", !ticked);
        gui::Show("gui_roomlist_create_pw_text", ticked);
        if (ticked) gui::Raise("gui_roomlist_create_pw_text");
    }
    // A room asked to have a password is made only with one.
    if (m_nMapAnimState == 0)
        gui::Enable("gui_roomlist_create_create",
                    !ticked || !gui::Text("gui_roomlist_create_pw_text").empty());
}

// Replaces the dialog's map and land models with those of the chosen map; releaseOnly stops after
// removing the old ones. The characters go before their resource group, the reverse of the order
// in which they are made.
void CStageRoomlist::BuildMapPreview(bool releaseOnly) {
    m_pMapPreview.reset();
    m_pLandPreview.reset();
    lobbyscene::DestroyGroup("map_preview_create");
    if (releaseOnly) return;
    const CMapInfo* map = MapRecord(m_nCreateMap);
    // A random map has no model to show unless the table holds a record for it; a record without a
    // preview folder also leaves the place empty.
    if (map == nullptr || map->PreViewCreate.Length() == 0) return;
    const char* const folders[] = {map->PreViewCreate.c_str()};
    lobbyscene::LoadGroup("map_preview_create", folders, 1);
    OrvoNode* parent = lobbyscene::FindNode(*this, "roomlist_create_node");
    if (parent == nullptr) return;
    const struct {
        const char* model;
        const char* place;
        std::unique_ptr<CGUICharacter>* slot;
    } parts[] = {{"map.ovm", "map_create_node", &m_pMapPreview},
                 {"land_map.ovm", "land_create_node", &m_pLandPreview}};
    for (const auto& part : parts) {
        *part.slot = std::make_unique<CGUICharacter>(part.model, nullptr);
        // The parent gets a plain pointer while the member keeps the unique_ptr, so the character
        // lives until the next reset.
        parent->AddChild(part.slot->get());
        // A scene without the place node is tolerated: the character then keeps its own matrix.
        if (OrvoNode* place = OrvoNode::DynamicCast(parent->GetSubHierarchy(OrvoString(part.place))))
            (*part.slot)->SetMatrix(place->GetMatrix());
        (*part.slot)->SetRenderState(ORVORENDERSTATE_TOON, 0);
    }
}

// The index counts from 0 and the windows from 1, so index 1 shows gui_roomlist_create_coop2. At
// most one panel is left visible; -1 hides all three.
void CStageRoomlist::ShowCreateCoopTip(int32_t index, bool show) {
    for (int i = 0; i < 3; ++i) {
        const std::string panel = gui::Named("gui_roomlist_create_coop%d", i + 1);
        const bool shown = show && i == index;
        gui::Show(panel, shown);
        if (shown) gui::Raise(panel);
    }
}

// Everything that can refuse the room locally is checked before the request begins. A refusal
// after that point would leave a request waiting for an answer to something never sent.
void CStageRoomlist::CreateRoom() {
    const std::u16string name = gui::Text("gui_roomlist_create_name_text");
    if (GameApp() != nullptr && !GameApp()->IsRoomNameAllowed(name.c_str())) {
        ShowMessageText(View(), 2105);
        return;
    }
    int32_t mode = CreateMode();
    const char* combo = mode == 6    ? "gui_roomlist_create_player_friend"
                        : mode == 15 ? "gui_roomlist_create_player_coop"
                                     : "gui_roomlist_create_player";
    const std::u16string number = gui::Text(combo);
    int32_t limit = UserLimitOf(number);
    if (mode == 15) {
        // Co-op sends a mode for each size and a fixed limit of 2. For " 2 v 2" UserLimitOf gives
        // 4, but mode 17 and limit 2 are sent; " 1 v 1" sends 18 and " 2 v 1" sends 16.
        mode = number == kNumbers[0] ? 18 : number == kNumbers[2] ? 17 : 16;
        limit = 2;
    }
    const bool ticked = gui::IsChecked("gui_roomlist_create_pw");
    const std::u16string password = gui::Text("gui_roomlist_create_pw_text");
    // The box asks for a password: a room is not made passworded without one.
    if (ticked && password.empty()) return;
    // One room at a time: a second click while the server has not answered sends nothing.
    if (!m_RoomRequest.Begin(View())) return;
    if (GAMECLIENT != nullptr)
        GAMECLIENT->CreateRoom(name.c_str(), ticked ? password.c_str() : nullptr, limit,
                               uint16_t(m_nCreateMap), uint16_t(mode));
    if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_NORMAL;
}

// ---- Dialog handlers ----

bool CStageRoomlist::OnNew(const ORVOGUI::CEventArgs& args) {
    // The camera runs forward here and the same animation runs backward in OnCreateBack.
    if (!gui::IsLeftClick(args)) return true;
    EnterState(STATE_CREATE_OPENING);
    View().PlayCameraAnimation(0, "camera_list_create", true);
    SetNodeShown("roomlist_create_node", true);
    return true;
}

bool CStageRoomlist::OnCreateBack(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    EnterState(STATE_CREATE_CLOSING);
    View().PlayCameraAnimation(0, "camera_list_create", false);
    SetNodeShown("roomlist_list_node", true);
    return true;
}

bool CStageRoomlist::OnCreateRoom(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) CreateRoom();
    return true;
}

// Nothing to do on the event: StepPasswordBox reads the tick itself.
bool CStageRoomlist::OnCreatePassword(const ORVOGUI::CEventArgs&) {
    return true;
}

bool CStageRoomlist::OnModeLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t n = CreateTabCount();
    // Without tabs the wrap below would give index -1.
    if (n <= 0) return true;
    // The second step is there to pass the tab with mode 0. With tabs 0, 1, 6, 15 and index 1, the
    // first step lands on 0 and the second wraps to 3.
    for (int step = 0; step < 2; ++step) {
        m_nCreateModeIndex = m_nCreateModeIndex <= 0 ? n - 1 : m_nCreateModeIndex - 1;
        if (m_LabelModes[m_nCreateModeIndex] != 0) break;
    }
    RefreshCreateMode();
    return true;
}

bool CStageRoomlist::OnModeRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t n = CreateTabCount();
    if (n <= 0) return true;
    // Mirror of OnModeLeft: from index 3 of tabs 0, 1, 6, 15 the first step wraps to 0 and the
    // second goes on to 1.
    for (int step = 0; step < 2; ++step) {
        m_nCreateModeIndex = m_nCreateModeIndex >= n - 1 ? 0 : m_nCreateModeIndex + 1;
        if (m_LabelModes[m_nCreateModeIndex] != 0) break;
    }
    RefreshCreateMode();
    return true;
}

bool CStageRoomlist::OnMapLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_nMapAnimState != 0) return true;
    // Chosen afresh from the mode, since the list number may be the random one or belong to the
    // previous mode.
    m_nCreateMapList = CreateMode() == 15 ? kCoopMapList : kNormalMapList;
    const std::vector<int32_t>& list = MapList(m_nCreateMapList);
    if (list.empty()) return true;
    // Wraps to the last map, also from an index too large for this list: with five maps 0 becomes
    // 4, 3 becomes 2 and 9 becomes 4.
    m_nCreateMapIndex = m_nCreateMapIndex <= 0 || m_nCreateMapIndex > int32_t(list.size())
                            ? int32_t(list.size()) - 1
                            : m_nCreateMapIndex - 1;
    m_nCreateMap = int32_t(int16_t(list[size_t(m_nCreateMapIndex)] & 0xFFFF));
    StartCarousel(kLeftMiddle, true, 1);
    RefreshCreateMap();
    return true;
}

bool CStageRoomlist::OnMapRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_nMapAnimState != 0) return true;
    m_nCreateMapList = CreateMode() == 15 ? kCoopMapList : kNormalMapList;
    const std::vector<int32_t>& list = MapList(m_nCreateMapList);
    if (list.empty()) return true;
    // With five maps 3 becomes 4, while 4, 9 or a negative index becomes 0.
    m_nCreateMapIndex =
        m_nCreateMapIndex >= int32_t(list.size()) - 1 || m_nCreateMapIndex < 0 ? 0 : m_nCreateMapIndex + 1;
    m_nCreateMap = int32_t(int16_t(list[size_t(m_nCreateMapIndex)] & 0xFFFF));
    StartCarousel(kMiddleRight, false, 3);
    RefreshCreateMap();
    return true;
}

bool CStageRoomlist::OnRandomMap(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_nMapAnimState != 0) return true;
    // The list index is left alone, so the next arrow click goes on from the last map browsed.
    m_nCreateMap = -1;
    m_nCreateMapList = kRandomMapList;
    StartCarousel(kMiddleRight, false, 3);
    RefreshCreateMap();
    return true;
}

bool CStageRoomlist::OnCoopTipsEnter(const ORVOGUI::CEventArgs& args) {
    // Each tip window carries its panel index, counted from 0, as user data.
    ShowCreateCoopTip(int32_t(gui::EventUserData(args)), true);
    return true;
}

bool CStageRoomlist::OnCoopTipsLeave(const ORVOGUI::CEventArgs&) {
    ShowCreateCoopTip(-1, false);
    return true;
}

// ---- Quick start and the event channel ----

bool CStageRoomlist::OnQuickStart(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    ORVO_Print("CStageRoomlist::MBU_quickstart,frameIndex:%d\n",
               GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0);
    // Shares the one request slot with CreateRoom, so a click while either is unanswered sends
    // nothing.
    if (!m_RoomRequest.Begin(View())) return true;
    if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_NORMAL;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendQuickJoin(uint16_t(m_nFilter));
    ORVO_Print("m_isJoiningRoom = true\n");
    return true;
}

// Driven by m_nEventCountdown: -1 asks for a quick join, -2 means it has been asked, a positive
// value counts down by one a call, and 0 creates the event room and starts again at 200. If the
// request slot is taken, -1 stays and is tried again on the next call.
void CStageRoomlist::StepEventChannel() {
    if (m_nEventCountdown == -1) {
        // The screen's own request: the channel's rooms are joined without the player's click.
        if (m_RoomRequest.Begin(View(), false)) {
            if (GAMECLIENT != nullptr) GAMECLIENT->SendQuickJoin(uint16_t(m_nFilter));
            m_nEventCountdown = -2;
        }
    } else if (m_nEventCountdown > 0) {
        --m_nEventCountdown;
    } else if (m_nEventCountdown == 0) {
        const CLobbyChannelRow& channel = Lobby_Current();
        const std::u16string name = channel.EventRoomName();
        // The row holds the limit less one, so a stored 3 makes a room for 4.
        if (GAMECLIENT != nullptr)
            GAMECLIENT->CreateRoom(name.c_str(), nullptr, channel.EventUserLimitMinusOne() + 1,
                                   uint16_t(channel.EventMapId()), uint16_t(channel.EventMode()));
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_NORMAL;
        m_nEventCountdown = kEventFrames;
    }
    // The picture changes every second step: 200 gives image 0, 199 and 198 give 3, 197 gives 2.
    // The cast makes the shift unsigned; -1 and -2 both give image 3.
    gui::SetImage("gui_roomlist_event_run",
                  gui::Named("set:event_01 image:run_%d", int((uint32_t(m_nEventCountdown) >> 1) % 4)));
}

// ---- The practice prompt ----

void CStageRoomlist::OnMissionResult(uint32_t count, const uint8_t* records) {
    View().ClearOverlayBits(kWaitRecords);
    uint32_t n = 0;
    for (uint32_t i = 0; i < count && records != nullptr; ++i) {
        // Records are 20 bytes long with the mission number at byte 4, so record 2 is read at byte
        // 44.
        const uint32_t mission = Block_ReadU32(records, 20 * size_t(i) + 4);
        n += mission <= 25 && mission % 5 == 0 ? 1 : 0;
    }
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    // Without a selected character the count is taken as 1, which keeps the prompt away.
    const int32_t games = own != nullptr ? Block_ReadI32(own->m_Data, kFirstStatistic) : 1;
    m_bPracticePrompt = games == 0 && n < 6;
    UpdatePracticePrompt();
}

// Makes the window and the overlay bit agree with m_bPracticePrompt; call it after each change of
// that flag. If the window does not exist the bit is not touched.
void CStageRoomlist::UpdatePracticePrompt() {
    if (!gui::Exists("gui_roomlist_practice")) return;
    gui::Show("gui_roomlist_practice", m_bPracticePrompt);
    CGuiStateView& state = View();
    if (m_bPracticePrompt) {
        gui::Raise("gui_roomlist_practice");
        state.SetOverlayBits(kPromptBit);
    } else {
        state.ClearOverlayBits(kPromptBit);
    }
}

// Accepts the practice: the prompt and its overlay bit are cleared, "false" is written for this
// character under ShowInfo, and the mission mode is set before the game start is announced.
bool CStageRoomlist::OnPracticeYes(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    CGuiStateView& state = View();
    state.EnterMainStage(state.MenuTargetStage());
    m_bPracticePrompt = false;
    UpdatePracticePrompt();
    if (SYSTEMINFO != nullptr) {
        ProfileFile_Write(state.GetInfoIniPath(), "ShowInfo",
                          platform::Utf8ToUtf16(std::to_string(SYSTEMINFO->GetLocalCharacterId())), u"false");
        SYSTEMINFO->m_ModeType = MODE_MISSION;
    }
    state.NotifyGameStart();
    state.NextStep();
    state.NextStep();
    return true;
}

// The refusal is not written to the profile, so the next mission result can bring the prompt back.
bool CStageRoomlist::OnPracticeNo(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bPracticePrompt = false;
    UpdatePracticePrompt();
    return true;
}
