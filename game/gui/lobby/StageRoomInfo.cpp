// The waiting room's information panel ("gui_room_gi") with its mode, map and player-number
// parts, the main screen's player-number box, and the room's 3D ground: the map preview and the
// two goalkeepers.

#include "Animation/OrvoAnimation.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoNode.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/RoomModes.h"
#include "kernel/print.h"
#include "platform/Report.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

// RefreshInfoPanel raises this overlay bit while a map change is under way and clears it once the
// room screen is shown again.
constexpr uint32_t kGroundChangeBit = 0x4;
// These two are indices into SYSTEMINFO->m_MapConfigLists; MapList picks one of them by whether
// the mode is co-op.
constexpr int kNormalMapList = 0;
constexpr int kCoopMapList = 4;

// ComboOf relies on the order: entry 1 serves mode 6, entry 2 the co-op modes and entry 0 the
// remaining modes. Its callers need the very pointers held here, because RefreshInfoPanelMode
// compares pointers and not the text.
const char* const kInfoCombos[3] = {"gui_room_gi_map_player", "gui_room_gi_map_player_friend",
                                    "gui_room_gi_map_player_coop"};

// One row of what the panel shows for a mode. The flags switch the icon widgets with the same
// suffix, while name and note are text ids handed to GuiText.
struct CModeIcons {
    uint16_t mode;
    bool itemo, gko, itemx, gkx, stake;
    int32_t name;
    int32_t note;  // -1 leaves the note as it is
};
// A mode that has no row here and is not co-op, such as 5, leaves icons, name and note as they
// were.
const CModeIcons kModeIcons[] = {
    {1, true, true, false, false, false, 2100, 2114}, {2, true, true, false, false, false, 2101, 2115},
    {3, false, false, true, true, false, 2102, 2116}, {4, true, true, false, false, true, 2103, -1},
    {6, true, true, false, false, false, 2112, 2117},
};
// Chosen through roommodes::IsCoop and not by its mode field, so this one row serves every co-op
// mode, not just 16.
const CModeIcons kCoopIcons = {16, true, true, false, false, false, 2118, 2119};

// The result points into the table itself and is null for an unknown id or when there is no
// SYSTEMINFO, so callers must test it.
const CMapInfo* MapRecord(int32_t mapId) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_MapInfoTable.find(mapId);
    return found != SYSTEMINFO->m_MapInfoTable.end() ? &found->second : nullptr;
}

// Id -1 stands for a random map (see OnMapRandom) and has its own text, 8999. Other ids are
// offsets from kMapNameTextBase.
std::u16string MapName(int32_t mapId) {
    return GuiText(mapId == -1 ? 8999 : int32_t(kMapNameTextBase) + mapId);
}

// The combo box that holds the player number of a mode.
const char* ComboOf(uint32_t mode) {
    // Mode 6 is tested before the co-op check. The result must stay an element of kInfoCombos,
    // since RefreshInfoPanelMode finds the visible box by comparing pointers.
    return mode == 6 ? kInfoCombos[1] : roommodes::IsCoop(mode) ? kInfoCombos[2] : kInfoCombos[0];
}

// The items are written with roommodes::NumberText; the chosen text is later turned back into a
// number with roommodes::LimitOfText.
void FillCombo(const char* name, const std::vector<int32_t>& limits, const char* editBorder) {
    ResetCombo(name, editBorder, "11");
    for (int32_t limit : limits) AddComboItem(name, roommodes::NumberText(limit).c_str());
}

// Each row holds the name pattern of a shader in the goalkeeper's model, with the model name in
// place of %s, and the fixed name that its clone gets in ApplyKeeperSkin.
const char* const kKeeperShaders[3][2] = {{"%s_body/clothesout", "skinClothSet"},
                                          {"%s_body/shoe", "skinShoes"},
                                          {"%s_body/trousers", "skinTrousers"}};

}  // namespace

// ---- The information panel ----

const std::vector<int32_t>& CRoomInfoPanel::MapList(uint16_t mode) const {
    // Static because the method returns a reference; a plain local would be gone by the time the
    // caller reads it.
    static const std::vector<int32_t> kNone;
    if (SYSTEMINFO == nullptr) return kNone;
    return SYSTEMINFO->m_MapConfigLists[roommodes::IsCoop(mode) ? kCoopMapList : kNormalMapList];
}

// The message is two 16-bit values, map first and mode second. The random map -1 therefore travels
// as 65535.
void CRoomInfoPanel::SendRoomMap(int16_t mapId, uint16_t mode) {
    const uint16_t data[2] = {uint16_t(mapId), mode};
    if (GAMECLIENT != nullptr) GAMECLIENT->SendRoomMap(data);
}

// Opening the panel withdraws the player's ready state and stops automatic ready until
// CloseInfoPanel turns it on again. The refresh is asked not to rebuild the 3D map preview.
bool CRoomInfoPanel::OnInfoOpen(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    gui::Show("gui_room_gi", true);
    if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
    m_Stage.EnableAutoReady(false);
    RefreshInfoPanel(false);
    m_Stage.m_nInfoPanelOpen = 1;
    return true;
}

bool CRoomInfoPanel::OnInfoClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) CloseInfoPanel();
    return true;
}

// Undoes what OnInfoOpen set up, for both the close button and OnInfoApply. Edits left in
// m_EditRoomInfo are not reverted here; the next refresh that gets past the map-change check
// overwrites them.
void CRoomInfoPanel::CloseInfoPanel() {
    m_Stage.m_nInfoPanelOpen = 0;
    m_Stage.EnableAutoReady(true);
    gui::Show("gui_room_gi", false);
}

void CRoomInfoPanel::RefreshInfoPanel(bool rebuildPreview) {
    CGuiStateView& state = m_Stage.View();
    // During a map change the room screen is only hidden and the rest is skipped, so another call
    // is needed once the state is back to 0 to fill the panel, clear the bit and show the screen.
    if (m_Stage.m_nMapChangeState != 0) {
        state.SetOverlayBits(kGroundChangeBit);
        gui::Show("gui_room", false);
        return;
    }
    // Drops unsaved edits. This has to come before the map and mode refreshes below, because for
    // the captain those read the edited copy.
    m_Stage.m_EditRoomInfo = m_Stage.m_RoomInfo;
    gui::SetText("gui_room_gi_number_text", GuiText_Format(u"%d", {m_Stage.m_RoomInfo.roomNumber}));
    if (rebuildPreview) m_Stage.BuildMapPreview(false);
    // All three boxes are filled whatever the mode is; RefreshInfoPanelMode later shows just the
    // one that fits. Filling must come first, since that call also writes the current number into
    // them.
    FillCombo(kInfoCombos[0], {2, 4, 6}, "7");
    FillCombo(kInfoCombos[1], {2, 3, 4, 5, 6}, "7");
    FillCombo(kInfoCombos[2], {2, 3, 4}, "7");
    const bool captain = m_Stage.IsOwnCaptain();
    gui::Show("gui_room_gi_master", captain);
    gui::Show("gui_room_gi_player", !captain);
    for (const char* combo : kInfoCombos) gui::Enable(combo, captain);
    if (captain) {
        gui::SetMaxLength("gui_room_gi_master_name_text", 31);
        gui::SetText("gui_room_gi_master_name_text", m_Stage.m_RoomInfo.name);
        gui::SetChecked("gui_room_gi_master_pw", m_Stage.m_RoomInfo.passworded);
        // The box starts empty even when the room has a password. OnInfoApply takes an empty box
        // to mean that the password stays as it is.
        gui::SetText("gui_room_gi_master_pw_text", u"");
        gui::Show("gui_room_gi_master_pw_disable", !m_Stage.m_RoomInfo.passworded);
        gui::Show("gui_room_gi_master_pw_text", m_Stage.m_RoomInfo.passworded);
        if (m_Stage.m_RoomInfo.passworded) gui::Raise("gui_room_gi_master_pw_text");
    } else {
        gui::SetText("gui_room_gi_player_name_text", m_Stage.m_RoomInfo.name);
        gui::Show("gui_room_gi_player_pw", m_Stage.m_RoomInfo.passworded);
    }
    RefreshInfoPanelMap();
    RefreshInfoPanelMode(false);
    state.ClearOverlayBits(kGroundChangeBit);
    gui::Show("gui_room", true);
    for (const char* button : {"gui_room_main_info", "gui_room_main_change", "gui_room_main_invite"})
        gui::Show(button, !Lobby_IsEventLobby());
    gui::Show("gui_room_create_coop", m_Stage.m_RoomInfo.mode != 1);
    const int32_t m = m_Stage.m_EditRoomInfo.mode;
    for (int i = 1; i <= roommodes::kTipsPerMode; ++i)
        gui::SetText(gui::Named("gui_room_coop_tips_%d_text", i), GuiText(roommodes::TipText(m, i)));
    gui::SetText("gui_room_coop_tips_4_text", GuiText(roommodes::TipText(m, 1)));
}

// The captain sees the mode being edited, other players the room's actual mode. With keepCombos
// the number boxes keep their text, so stepping through the modes does not undo a number the
// captain has already picked.
void CRoomInfoPanel::RefreshInfoPanelMode(bool keepCombos) {
    const bool captain = m_Stage.IsOwnCaptain();
    const uint16_t mode = captain ? m_Stage.m_EditRoomInfo.mode : m_Stage.m_RoomInfo.mode;
    // The arrows appear just for modes 1 to 3, the same modes that OnModeLeft and OnModeRight
    // cycle through.
    const bool arrows = captain && mode >= 1 && mode <= 3;
    gui::Show("gui_room_gi_mode_l", arrows);
    gui::Show("gui_room_gi_mode_r", arrows);
    // A pointer comparison, which works because ComboOf returns entries of this same array.
    for (const char* combo : kInfoCombos) gui::Show(combo, combo == ComboOf(mode));
    gui::Show("gui_room_main_changestars", roommodes::IsCoop(mode));
    gui::Enable("gui_room_main_changestars", captain);
    // Starts from the co-op row, if it applies, and lets a matching row of the table replace it.
    // If neither fits, the pointer stays null and the icons are not touched.
    const CModeIcons* icons = roommodes::IsCoop(mode) ? &kCoopIcons : nullptr;
    for (const CModeIcons& m : kModeIcons)
        if (m.mode == mode) icons = &m;
    if (icons != nullptr) {
        gui::Show("gui_room_gi_mode_itemo", icons->itemo);
        gui::Show("gui_room_gi_mode_gko", icons->gko);
        gui::Show("gui_room_gi_mode_itemx", icons->itemx);
        gui::Show("gui_room_gi_mode_gkx", icons->gkx);
        gui::Show("gui_room_gi_mode_stake", icons->stake);
        gui::SetText("gui_room_gi_mode_name", GuiText(icons->name));
        if (icons->note != -1) gui::SetText("gui_room_gi_map_mod_text", GuiText(icons->note));
    }
    if (!keepCombos) {
        const int32_t limit = m_Stage.m_EditRoomInfo.userLimit;
        const std::u16string& text = roommodes::NumberText(limit);
        // A number is written only to a box that offers it. A limit of 5, for example, sets the
        // mode 6 box and leaves the first box alone, as that one lists 2, 4 and 6.
        if (limit == 2 || limit == 4 || limit == 6) gui::SetText(kInfoCombos[0], text);
        if (limit >= 2 && limit <= 6) gui::SetText(kInfoCombos[1], text);
        const uint16_t m = m_Stage.m_EditRoomInfo.mode;
        // In co-op the mode itself carries the player number: 17 means 4, 18 means 2, and any
        // other mode gives 3.
        gui::SetText(kInfoCombos[2], roommodes::NumberText(m == 17 ? 4 : m == 18 ? 2 : 3));
    }
    const int32_t m = m_Stage.m_EditRoomInfo.mode;
    for (int i = 1; i <= roommodes::kTipsPerMode; ++i)
        gui::SetText(gui::Named("gui_room_coop_tips_%d_text", i), GuiText(roommodes::TipText(m, i)));
}

// Steps backwards through 1, 3, 2 and back to 1; other modes stay as they are. Only the edited
// copy changes, and nothing is sent until OnInfoApply.
bool CRoomInfoPanel::OnModeLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    uint16_t& mode = m_Stage.m_EditRoomInfo.mode;
    mode = mode == 1 ? 3 : mode == 2 ? 1 : mode == 3 ? 2 : mode;
    RefreshInfoPanelMode(true);
    return true;
}

// The opposite cycle to OnModeLeft: 1, 2, 3 and back to 1.
bool CRoomInfoPanel::OnModeRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    uint16_t& mode = m_Stage.m_EditRoomInfo.mode;
    mode = mode == 1 ? 2 : mode == 2 ? 3 : mode == 3 ? 1 : mode;
    RefreshInfoPanelMode(true);
    return true;
}

// The id is narrowed to 16 bits, which keeps -1 intact. Only the panel's picture and name follow;
// the 3D preview is built from m_RoomInfo and does not change here.
void CRoomInfoPanel::SetEditMap(int32_t mapId) {
    m_Stage.m_EditRoomInfo.mapId = int16_t(mapId);
    RefreshInfoPanelMap();
}

bool CRoomInfoPanel::OnMapLeft(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::vector<int32_t>& list = MapList(m_Stage.m_EditRoomInfo.mode);
    if (list.empty()) return true;
    // Stays -1 if the edited map is not in the list, as after a random choice. Only the low 16
    // bits of a list entry are compared as the map id.
    int32_t position = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (int16_t(list[i] & 0xFFFF) == m_Stage.m_EditRoomInfo.mapId) position = int32_t(i);
    // Both "not found" and the first position wrap to the end. With the list 10, 20, 30, map 20
    // leads to 10, while 10 and -1 both lead to 30.
    SetEditMap(int16_t((position < 1 ? list.back() : list[size_t(position - 1)]) & 0xFFFF));
    return true;
}

bool CRoomInfoPanel::OnMapRight(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const std::vector<int32_t>& list = MapList(m_Stage.m_EditRoomInfo.mode);
    if (list.empty()) return true;
    // The list size serves as "not found", so that the step below falls to the first entry. With
    // 10, 20, 30, both 30 and -1 lead to 10.
    size_t position = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (int16_t(list[i] & 0xFFFF) == m_Stage.m_EditRoomInfo.mapId) position = i;
    SetEditMap(int16_t((position + 1 >= list.size() ? list.front() : list[position + 1]) & 0xFFFF));
    return true;
}

// Sets the id -1, for which MapName returns the text 8999 instead of a map's own name.
bool CRoomInfoPanel::OnMapRandom(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) SetEditMap(-1);
    return true;
}

// Sends only what differs from m_RoomInfo, except for the password. A refused name returns before
// anything is sent and leaves the panel open with the captain's input.
bool CRoomInfoPanel::OnInfoApply(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_Stage.m_EditRoomInfo.name = gui::Text("gui_room_gi_master_name_text");
    if (GameApp() != nullptr && !GameApp()->IsRoomNameAllowed(m_Stage.m_EditRoomInfo.name.c_str())) {
        ShowMessageText(m_Stage.View(), 2105);
        return true;
    }
    CGameClient* client = GAMECLIENT;
    if (m_Stage.m_EditRoomInfo.name != m_Stage.m_RoomInfo.name && client != nullptr)
        client->SendRoomName(m_Stage.m_EditRoomInfo.name.c_str());
    // Read before the mode is changed below, because the edited mode decides which box holds the
    // number.
    const std::u16string number = gui::Text(ComboOf(m_Stage.m_EditRoomInfo.mode));
    const int32_t limit = roommodes::LimitOfText(number);
    // A result of 0 keeps the earlier limit.
    if (limit != 0) m_Stage.m_EditRoomInfo.userLimit = limit;
    const bool coop = roommodes::IsCoop(m_Stage.m_EditRoomInfo.mode);
    // In co-op the chosen number selects the mode, which goes out with the map. The limit set here
    // is never sent, since SendRoomMode is skipped for co-op.
    if (coop) {
        m_Stage.m_EditRoomInfo.mode = roommodes::CoopModeOfText(number);
        m_Stage.m_EditRoomInfo.userLimit = 2;
    }
    // Map and mode share one message, so a change to either sends both.
    if (m_Stage.m_EditRoomInfo.mode != m_Stage.m_RoomInfo.mode ||
        m_Stage.m_EditRoomInfo.mapId != m_Stage.m_RoomInfo.mapId)
        SendRoomMap(m_Stage.m_EditRoomInfo.mapId, m_Stage.m_EditRoomInfo.mode);
    if (!coop && m_Stage.m_EditRoomInfo.userLimit != m_Stage.m_RoomInfo.userLimit && client != nullptr)
        client->SendRoomMode(uint8_t(m_Stage.m_EditRoomInfo.userLimit));
    m_Stage.m_EditRoomInfo.passworded = gui::IsChecked("gui_room_gi_master_pw");
    const std::u16string password = gui::Text("gui_room_gi_master_pw_text");
    // An unticked box sends an empty password on each apply. A ticked box with no text sends
    // nothing, so a captain who changes other settings need not type the password again.
    if (client != nullptr) {
        if (!m_Stage.m_EditRoomInfo.passworded)
            client->SendRoomPassword(u"");
        else if (!password.empty())
            client->SendRoomPassword(password.c_str());
    }
    CloseInfoPanel();
    return true;
}

// ---- The main screen's player-number box ----

void CRoomInfoPanel::RefreshPlayerNumCombo() {
    if (!m_Stage.View().IsLoaded()) return;
    const char* combo = "gui_room_player_num_combox";
    const char* button = "gui_room_player_num_combox__auto_button__";
    ResetCombo(combo, "12", "11");
    if (Lobby_IsEventLobby()) {
        gui::Enable(combo, false);
        gui::Show(button, false);
    } else if (m_Stage.IsOwnCaptain()) {
        gui::Enable(combo, m_Stage.m_nPlayerNumLock < 1);
        gui::Show(button, true);
    } else {
        gui::Enable(combo, false);
        gui::Show(button, false);
    }
    for (int32_t limit : roommodes::NumberItems(m_Stage.m_RoomInfo.mode))
        AddComboItem(combo, roommodes::NumberText(limit).c_str());
    const uint16_t mode = m_Stage.m_RoomInfo.mode;
    // Co-op modes show the number tied to the mode: 16 gives 3, 17 gives 4 and 18 gives 2.
    // Otherwise the user limit is shown if it lies between 2 and 6.
    if (mode == 16 || mode == 17 || mode == 18)
        gui::SetText(combo, roommodes::NumberText(mode == 16 ? 3 : mode == 17 ? 4 : 2));
    else if (m_Stage.m_RoomInfo.userLimit >= 2 && m_Stage.m_RoomInfo.userLimit <= 6)
        gui::SetText(combo, roommodes::NumberText(m_Stage.m_RoomInfo.userLimit));
}

bool CRoomInfoPanel::OnChangeNumber(const ORVOGUI::CEventArgs&) {
    const int32_t number = roommodes::LimitOfText(gui::Text("gui_room_player_num_combox"));
    if (m_Stage.IsCoopMode()) {
        // The reverse of the mapping in RefreshPlayerNumCombo; a number other than 2, 3 or 4 falls
        // back to mode 16. The map is sent along unchanged.
        const uint16_t mode = number == 3 ? 16 : number == 4 ? 17 : number == 2 ? 18 : 16;
        if (mode != m_Stage.m_RoomInfo.mode) SendRoomMap(m_Stage.m_RoomInfo.mapId, mode);
        return true;
    }
    if (number == m_Stage.m_RoomInfo.userLimit) return true;
    // The lock must be set before the refresh, which then disables the box. As the refresh reads
    // m_RoomInfo, it also puts the current limit back in place of the number just picked.
    m_Stage.m_nPlayerNumLock = 30;
    RefreshPlayerNumCombo();
    // The room cannot be made smaller than the players already in it: picking 2 with 3 players
    // inside only adds a chat line. The lock set above still holds in that case.
    if (uint32_t(number) < uint32_t(m_Stage.m_RoomInfo.playerCount)) {
        AddSystemLine(GuiText(2170));
        return true;
    }
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->SendCancelReady();
        GAMECLIENT->SendRoomMode(uint8_t(number));
    }
    return true;
}

// ---- The map part of the panel ----

void CRoomInfoPanel::RefreshInfoPanelMap() {
    const bool captain = m_Stage.IsOwnCaptain();
    const int32_t mapId = captain ? m_Stage.m_EditRoomInfo.mapId : m_Stage.m_RoomInfo.mapId;
    gui::Enable("gui_room_gi_map_l", captain);
    gui::Enable("gui_room_gi_map_r", captain);
    gui::Enable("gui_room_gi_map_random", captain && !roommodes::IsCoop(m_Stage.m_EditRoomInfo.mode));
    const CMapInfo* map = MapRecord(mapId);
    gui::SetImage("gui_room_gi_map_map", map != nullptr ? map->Image.c_str() : "");
    const std::u16string name = MapName(mapId);
    const size_t breakAt = name.find(u'\n');
    if (breakAt == std::u16string::npos) {
        gui::SetText("gui_room_gi_mapname_2_0", u"");
        gui::SetText("gui_room_gi_mapname_2_1", u"");
        gui::SetText("gui_room_gi_mapname_1", name);
        return;
    }
    // The line break of these texts is two characters, beginning with the newline.
    const size_t tail = name.size() >= breakAt + 2 ? name.size() - breakAt - 2 : 0;
    gui::SetText("gui_room_gi_mapname_2_0", name.substr(0, breakAt));
    gui::SetText("gui_room_gi_mapname_2_1", name.substr(name.size() - tail));
    gui::SetText("gui_room_gi_mapname_1", u"");
}

// ---- The map preview and the goalkeepers ----

void CStageRoom::BuildMapPreview(bool releaseOnly) {
    if (!View().IsLoaded()) return;
    for (auto& model : m_pMapPreview) model.reset();
    lobbyscene::DestroyGroup("map_preview_room");
    if (releaseOnly) return;
    const CMapInfo* map = MapRecord(m_RoomInfo.mapId);
    if (map == nullptr || map->PreViewRoom.Length() == 0) return;
    const char* const folders[] = {map->PreViewRoom.c_str()};
    lobbyscene::LoadGroup("map_preview_room", folders, 1);
    // Each row gives a model file, a node of the scene and the node below it that takes the model.
    // The side nodes carry both a land and a map model, the middle one only land.
    const struct {
        const char* model;
        const char* parent;
        const char* child;
    } placement[5] = {{"land_map_l.ovm", "l_node", "land_l_node"},
                      {"land_map_m.ovm", "m_node", "land_m_node"},
                      {"land_map_r.ovm", "r_node", "land_r_node"},
                      {"room_map_l.ovm", "l_node", "map_l_node"},
                      {"room_map_r.ovm", "r_node", "map_r_node"}};
    for (int i = 0; i < 5; ++i) {
        m_pMapPreview[i] = std::make_unique<CGUICharacter>(placement[i].model, nullptr);
        OrvoNode* parent = lobbyscene::FindNode(*this, placement[i].parent);
        OrvoNode* child = parent != nullptr
                              ? OrvoNode::DynamicCast(parent->GetSubHierarchy(OrvoString(placement[i].child)))
                              : nullptr;
        // If either node is missing, the model is still created and kept in m_pMapPreview but is
        // not attached to the scene.
        if (child != nullptr) child->AddChild(m_pMapPreview[i].get());
        m_pMapPreview[i]->SetRenderState(ORVORENDERSTATE_TOON, 0);
    }
}

// Follows the same release-then-load order as BuildMapPreview, and also stops after the release
// when the room info is not valid.
void CStageRoom::BuildKeeperModels(bool releaseOnly) {
    if (!View().IsLoaded()) return;
    for (std::unique_ptr<CGUICharacter>& keeper : m_pKeeperModels) keeper.reset();
    lobbyscene::DestroyGroup("GoalKeeper");
    if (releaseOnly || m_RoomInfo.valid == 0) return;
    const CMapInfo* map = MapRecord(m_RoomInfo.mapId);
    if (map == nullptr) return;
    const char* const folders[] = {"./Resource/goalkeeper/common", map->GKModelDir.c_str()};
    // The common folder is always loaded. The count of 1 leaves out the second entry when the map
    // names no goalkeeper folder of its own.
    lobbyscene::LoadGroup("GoalKeeper", folders, map->GKModelDir.Length() == 0 ? 1 : 2);
    // The index picks both the scene node and the skin frame, so goalkeeper0_node gets frame 0 and
    // goalkeeper1_node frame 1.
    for (int i = 0; i < 2; ++i) {
        m_pKeeperModels[i] = std::make_unique<CGUICharacter>(map->GKModel, &m_KeeperAnims);
        ApplyKeeperSkin(m_pKeeperModels[i].get(), map->GKModel, i);
        OrvoNode* place = lobbyscene::FindNode(*this, gui::Named("goalkeeper%d_node", i).c_str());
        if (place != nullptr) {
            place->AddChild(m_pKeeperModels[i].get());
            lobbyscene::ShowNode(place, true);
        }
    }
}

// Gives one goalkeeper its own look by setting a frame on copies of its clothes, shoes and
// trousers shaders. If the body or its mesh copy cannot be had, the model keeps its original skin.
void CStageRoom::ApplyKeeperSkin(CGUICharacter* model, const OrvoString& name, int32_t frame) {
    if (model == nullptr) return;
    const std::string bodyName = std::string(name.c_str()) + "_body";
    OrvoEntity* body = dynamic_cast<OrvoEntity*>(model->GetSubHierarchy(OrvoString(bodyName.c_str())));
    if (body == nullptr) return;
    // Both goalkeepers come from the same model but need different frames, so the shader copies go
    // onto a mesh cloned for this one.
    OrvoMeshPtr mesh = body->CloneMesh(OrvoString(), false);
    if (mesh.IsNull()) return;
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    for (const auto& shader : kKeeperShaders) {
        // For a model named "gk" the first row gives "gk_body/clothesout", which is cloned under
        // the name "skinClothSet".
        const std::string original = platform::Formatf(shader[0], name.c_str());
        OrvoShaderPtr clone =
            mesh->CloneShader(OrvoString(original.c_str()), OrvoString(shader[1]), false, OrvoString());
        // A model lacking one of the three shaders still gets the others.
        if (clone.IsNull()) continue;
        clone->SetCurrentFrame(unsigned(frame));
        // The fixed name is free again for the next goalkeeper; this mesh keeps its copy.
        if (shaders != nullptr) {
            OrvoResourcePtr registered = shaders->Get(OrvoString(shader[1]), OrvoString());
            if (!registered.IsNull()) shaders->Remove(registered);
        }
    }
}
