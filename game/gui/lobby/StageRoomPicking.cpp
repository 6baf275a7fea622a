// The waiting room's mouse picking in the scene (team signs, recruit markers, characters), the
// player information panel ("gui_room_pi") with its record, manner and icons, and the cards
// used on players.

#include "Math/OrvoAABB.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoView.h"
#include "api/ZuriRURIMain.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/LobbyWidgets.h"
#include "kernel/event.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/PendingRequests.h"

using namespace lobbygui;

namespace {

// Index into m_BagTabs of the tab the cards are looked up in. Lookup, use and consumption must
// agree on it, because the bag position kept between request and reply has meaning only within
// this tab.
constexpr int32_t kCardTab = 17;
// 0x720 is bits 5, 8, 9 and 10 of the overlay mask. One of them being set is enough for Pick to
// ignore the click.
constexpr uint32_t kOverlayBlocks = 0x720;

// Ties a card's item id to its button and to the text number shown when using it on a player
// fails.
struct CCard {
    int32_t itemId;
    const char* button;
    int32_t failureText;
};
const CCard kCards[] = {
    {8505, "gui_room_pi_red", 1357}, {8506, "gui_room_pi_yellow", 1354}, {8507, "gui_room_pi_green", 1356}};
// The red card takes its own path: it is sent with SendUseItem, without a target, and the kick
// follows in OnUseCardOK once the use has been accepted.
constexpr int32_t kRedCard = 8505;

// The slots whose items are the parts of a character that a click can hit.
constexpr int kPickedSlots[] = {0, 2, 3, 5};

// HitsSeat receives this type as a const void*, so whatever pointer is handed to it must really
// point to a CRay.
struct CRay {
    OrvoVec3 start, direction;
};

// May return null, for instance while SYSTEMINFO does not exist, so callers test the result before
// touching bags or inventory.
CAccountChar* OwnCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// Whether the ray meets the world box of any mesh of the node or below it.
bool HitsNode(const OrvoHierarchy* node, const CRay& ray) {
    // Null counts as a miss, which lets callers pass the result of a node search straight in.
    if (node == nullptr) return false;
    if (const OrvoEntity* entity = dynamic_cast<const OrvoEntity*>(node)) {
        const OrvoMeshPtr& mesh = entity->GetMesh();
        // An entity without a mesh is no hit by itself, but its children are still searched below.
        if (!mesh.IsNull()) {
            OrvoAABB box;
            const OrvoMat4A16 world = entity->GetWorldMatrix();
            // The mesh's box is carried into world space and stays axis aligned, so a rotated mesh
            // can be hit slightly outside its visible shape.
            box.FromTransformedAABB(mesh->GetAABB(), world);
            // Required by the call but not used afterwards: the search answers hit or miss and
            // does not look for the nearest mesh.
            float scale = 0.0f;
            if (box.RayIntersection(ray.start, ray.direction, scale)) return true;
        }
    }
    // Depth-first walk over the first child and its siblings, ending at the first hit.
    for (const OrvoHierarchy* child = node->GetChild(0u); child != nullptr; child = child->GetSibling())
        if (HitsNode(child, ray)) return true;
    return false;
}

}  // namespace

// ---- Picking ----

bool CRoomPickingPanel::IsPickable(int32_t seat) const {
    // The seat index is not checked here, so callers must stay within 0 to kSeats - 1. A person's
    // seat becomes pickable once joinDelay has reached 0, a computer player's at once.
    const CRoomSeat& s = m_Stage.m_Seats[seat];
    return s.occupied && (s.joinDelay == 0 || s.ai);
}

// Tests the sub-hierarchies named by the models of the worn items, not the whole character. The
// avatar's twelve items are first expanded, since an item set has to be resolved into the slots it
// fills.
bool CRoomPickingPanel::HitsSeat(int32_t seat, const void* rayData) const {
    const CRay& ray = *static_cast<const CRay*>(rayData);
    const CRoomSeat& s = m_Stage.m_Seats[seat];
    if (s.character == nullptr || SYSTEMINFO == nullptr) return false;
    uint32_t items[12] = {}, slots[12] = {};
    for (int i = 0; i < 12; ++i) items[i] = s.avatar.Item(i);
    SYSTEMINFO->ExpandItemSets(items, slots);
    for (int slot : kPickedSlots) {
        // An empty slot 5 is skipped before the lookup. For the other picked slots, an id without
        // item data is skipped by the null test below.
        if (slot == 5 && slots[5] == 0) continue;
        const CItemInfo* item = SYSTEMINFO->GetItemInfo(int32_t(slots[slot]));
        if (item == nullptr) continue;
        if (HitsNode(s.character->GetSubHierarchy(item->Model), ray)) return true;
    }
    return false;
}

int CStageRoom::OnMouseClick(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    // The position is that of the button's release, not of the press.
    m_pPickingPanel->Pick(float(event->mclick.up_x), float(event->mclick.up_y), event->mclick.key);
    return 1;
}

void CRoomPickingPanel::Pick(float x, float y, uint32_t button) {
    CGuiStateView& state = m_Stage.View();
    if (Lobby_IsEventLobby() || (state.OverlayMask() & kOverlayBlocks) != 0) return;
    // Picking works only in the room itself: an open player panel, an open "gui_room_gi", a
    // running match or another enter state makes the click do nothing.
    if (gui::IsShown("gui_room_pi") || gui::IsShown("gui_room_gi") || m_Stage.m_bInMatch ||
        m_Stage.m_nEnterArg != CStageRoom::STATE_IN_ROOM)
        return;
    OrvoCamera* camera = state.GetCamera(0);
    if (camera == nullptr) return;
    const ORVOGUI::CVector2 share = gui::ScreenShare(x, y);
    CRay ray;
    // The screen share is flipped vertically for the camera: a click at a share of 0.25 is cast at
    // 0.75.
    if (!camera->CaptureRay(OrvoVec2(share.x, 1.0f - share.y), ray.start, ray.direction)) return;
    if (button == kLeftButton) {
        const int32_t own = GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : -1;
        // Picks the team sign by the parity opposite to the own seat: seat 0 or 2 gives sign 1,
        // seat 1 or 3 gives sign 0. Without an own seat, sign 0 is tested.
        const int32_t sign = own < 0 ? 0 : (own + 1) % 2;
        if (HitsNode(lobbyscene::FindNode(m_Stage, gui::Named("room_paizi%d", sign).c_str()), ray))
            m_Stage.m_pSeatsPanel->RequestTeamChange();
        for (int n = 0; n < CStageRoom::kSeats; ++n) {
            if (!m_Stage.m_Seats[n].occupied) {
                OrvoNode* marker =
                    lobbyscene::FindNode(m_Stage, gui::Named("recruit%d_room_node", n).c_str());
                const OrvoHierarchy* part =
                    marker != nullptr ? marker->GetSubHierarchy(OrvoString("recruit")) : nullptr;
                // An empty seat is hit through the "recruit" part of its marker, and a hit asks
                // for that seat and ends the click. A missing marker leaves part null, which is a
                // miss.
                if (HitsNode(part, ray)) {
                    if (GAMECLIENT != nullptr) GAMECLIENT->RequestSeat(n, int32_t(m_Stage.m_RoomInfo.mode));
                    return;
                }
                continue;
            }
            if (!IsPickable(n) || !HitsSeat(n, &ray)) continue;
            // The loop goes on after a hit, so if the ray passes through several characters, the
            // one in the highest seat is the one remembered.
            m_Stage.m_nPanelUserId = m_Stage.m_Seats[n].userId;
            if (m_Stage.m_Seats[n].ai && m_Stage.m_nCoopHintWaitFrames != 0)
                m_Stage.m_pRolesPanel->ShowCoopHint(n, true);
        }
        return;
    }
    if (button != kRightButton) return;
    // Unlike the left button, the right one stops at the first seat hit, in seat order and not by
    // distance. A person gets the information panel, a computer player at most the co-op hint.
    for (int n = 0; n < CStageRoom::kSeats; ++n) {
        if (!IsPickable(n) || !HitsSeat(n, &ray)) continue;
        m_Stage.m_nPanelUserId = m_Stage.m_Seats[n].userId;
        if (m_Stage.m_Seats[n].ai) {
            if (m_Stage.m_nCoopHintWaitFrames != 0) m_Stage.m_pRolesPanel->ShowCoopHint(n, true);
        } else {
            m_Stage.OpenPlayerPanel(n);
        }
        return;
    }
}

// ---- The player information panel ----

void CStageRoom::OpenPlayerPanel(int32_t n) {
    const CRoomSeat& seat = m_Seats[n];
    m_nPanelUserId = seat.userId;
    gui::Show("gui_room_pi", true);
    gui::Raise("gui_room_pi");
    // Kept beyond the panel's opening because OnUseCardOK needs it to find the slot to kick after
    // a red card.
    m_nCardTargetSlot = seat.slotIndex;
    const bool own = GAMECLIENT != nullptr && seat.slotIndex == GAMECLIENT->Room().m_nOwnSlot;
    // On the own panel the cards, the captain's buttons, add and whisper are all hidden.
    if (own) {
        m_pPickingPanel->ShowCardButtons(false);
        gui::Show("gui_room_pi_master", false);
        gui::Show("gui_room_pi_player", true);
        gui::Show("gui_room_pi_add", false);
        gui::Show("gui_room_pi_whisper", false);
    } else {
        m_pPickingPanel->ShowCardButtons(true);
        const bool captain = IsOwnCaptain();
        gui::Show("gui_room_pi_master", captain);
        gui::Show("gui_room_pi_player", !captain);
        if (captain) {
            // The captain's buttons carry the slot index, while add and whisper below carry the
            // seat index. The handlers read them accordingly, so the two must not be swapped.
            gui::SetUserData("gui_room_pi_master_ban", uintptr_t(seat.slotIndex));
            gui::SetUserData("gui_room_pi_master_change", uintptr_t(seat.slotIndex));
        }
        gui::SetUserData("gui_room_pi_add", uintptr_t(n));
        gui::SetUserData("gui_room_pi_whisper", uintptr_t(n));
        gui::Show("gui_room_pi_add", true);
        gui::Show("gui_room_pi_whisper", true);
    }
    const CRoomAvatar& a = seat.avatar;
    gui::SetText("gui_room_pi_name", a.Name());
    gui::SetText("gui_room_pi_comment", a.Comment());
    gui::SetText("gui_room_pi_game", GuiText_Format(GuiText(2106), {a.Games()}));
    // Guards the division: a player without games gets text 2108 instead of a ratio.
    if (a.Games() != 0) {
        // The integer division cuts the percentage to one decimal before scaling: 1 win in 3 games
        // gives 1000 / 3 = 333, shown from 33.3.
        const double ratio = double(uint32_t(a.Wins()) * 1000u / uint32_t(a.Games())) * 0.1;
        gui::SetText("gui_room_pi_wins", GuiText_Format(GuiText(2107), {ratio}));
    } else {
        gui::SetText("gui_room_pi_wins", GuiText_Format(GuiText(2108), {}));
    }
    gui::SetText("gui_room_pi_goal", GuiText_Format(GuiText(2109), {a.Goals()}));
    gui::SetText("gui_room_pi_assist", GuiText_Format(GuiText(2110), {a.Assists()}));
    gui::SetText("gui_room_pi_disconnections", GuiText_Format(GuiText(2111), {a.Disconnections()}));
    // OnUseCard compares this with the own character's number and sends it as the target of the
    // yellow and green cards.
    m_nCardTargetCharId = a.CharacterId();
    const int32_t m = a.Manner();
    // The upper limits are inclusive: 30 is still bad, 31 normal, 70 good, and 100 or more great.
    const char* manner = m <= 0    ? "manner_verybad"
                         : m <= 30 ? "manner_bad"
                         : m <= 69 ? "manner_normal"
                         : m <= 99 ? "manner_good"
                                   : "manner_great";
    gui::SetImage("gui_room_manner", std::string("set:actioncoach_03  image:") + manner);
    m_pPickingPanel->ShowPlayerIcons(seat);
}

void CRoomPickingPanel::ShowPlayerIcons(const CRoomSeat& seat) {
    // Resets the four widgets first, so that icons of the player shown before do not survive the
    // early return or a failed lookup below.
    for (int i = 0; i < 4; ++i) {
        gui::SetImage(gui::Named("gui_room_pi_emblem%d", i), DefaultImage());
        gui::SetUserData(gui::Named("gui_room_pi_emblem%d", i), 0);
    }
    const int32_t ids[4] = {seat.levelIcon, seat.emblems[0], seat.emblems[1], seat.emblems[2]};
    int k = 0;
    for (int32_t id : ids) k += id != 0 ? 1 : 0;
    if (k == 0 || SYSTEMINFO == nullptr) return;
    // All four ids are counted, but two are placed: the level icon and the first emblem. With one
    // or two ids set they go to widgets 1 and 2, with three or four to widgets 0 and 1.
    const int first = k <= 2 ? 1 : 0;
    const int32_t shown[2] = {seat.levelIcon, seat.emblems[0]};
    for (int i = 0; i < 2; ++i) {
        const int32_t id = shown[i];
        CItemInfo* item = id != 0 ? SYSTEMINFO->GetItemInfo(id) : nullptr;
        // An id of 0, an unknown item or an icon scheme that does not load leaves the widget at
        // its default image.
        if (item == nullptr || !item->LoadIconScheme()) continue;
        const std::string widget = gui::Named("gui_room_pi_emblem%d", first + i);
        // The id goes behind two fixed zeros in both parts, so 123 becomes "set:00123
        // image:00123".
        gui::SetImage(widget, gui::Named("set:00%d", id) + gui::Named(" image:00%d", id));
        gui::SetUserData(widget, uintptr_t(uint32_t(id)));
        if (i == 0) gui::SetText("gui_room_pi_level", platform::Utf8ToUtf16(item->Name.c_str()));
    }
}

void CRoomPickingPanel::ClosePlayerPanel() {
    if (!m_Stage.View().IsLoaded()) return;
    ShowCardButtons(false);
    gui::Show("gui_room_pi", false);
    // -1 stands for no selected player.
    m_Stage.m_nPanelUserId = -1;
}

bool CRoomPickingPanel::OnPlayerPanelClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ClosePlayerPanel();
    return true;
}

bool CRoomPickingPanel::OnPlayerPanelChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_Stage.m_RoomInfo.valid == 0) return true;
    const uintptr_t slot = gui::EventUserData(args);
    // The comparison is unsigned, so a negative slot index stored as user data turns into a huge
    // value and is refused.
    if (slot < uintptr_t(CStageRoom::kSeats) && GAMECLIENT != nullptr)
        GAMECLIENT->SendSlotChange(uint8_t(slot));
    ClosePlayerPanel();
    return true;
}

bool CRoomPickingPanel::OnPlayerPanelWhisper(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || m_Stage.m_RoomInfo.valid == 0) return true;
    ClosePlayerPanel();
    // Reading the seat after closing works because ClosePlayerPanel rewrites the user data of the
    // card buttons only, not that of the whisper button.
    const uintptr_t seat = gui::EventUserData(args);
    if (seat < uintptr_t(CStageRoom::kSeats) && m_Stage.m_Seats[seat].occupied)
        m_Stage.WhisperTo(m_Stage.m_Seats[seat].avatar.Name());
    return true;
}

// ---- Cards ----

int16_t CRoomPickingPanel::FindCardBagPosition(int32_t itemId, int32_t tab) const {
    // Returns the first position in the tab whose object has this item id, or -1 for no character,
    // a tab out of range or no such card.
    const CAccountChar* own = OwnCharacter();
    if (own == nullptr || tab < 0 || tab >= kBagTabCount) return -1;
    for (const auto& [position, objectId] : own->m_BagTabs[tab]) {
        const auto object = own->m_Inventory.find(objectId);
        // A bag entry whose object is not in the inventory is passed over.
        if (object != own->m_Inventory.end() && object->second.GetItemId() == itemId) return position;
    }
    return -1;
}

void CRoomPickingPanel::ShowCardButtons(bool visible) {
    for (const CCard& card : kCards) {
        const bool owned = FindCardBagPosition(card.itemId, kCardTab) != -1;
        gui::Show(card.button, owned && visible);
        // A card that is not owned gets -1, for which OnUseCard finds no bag position and so does
        // nothing.
        gui::SetUserData(card.button, owned ? uintptr_t(card.itemId) : uintptr_t(-1));
    }
    gui::Show("gui_room_pi_vip", false);
    gui::SetUserData("gui_room_pi_vip", uintptr_t(-1));
}

bool CRoomPickingPanel::OnUseCard(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    const int32_t itemId = int32_t(gui::EventUserData(args));
    // The position is looked up afresh, as the button carries only the item id.
    const int16_t position = FindCardBagPosition(itemId, kCardTab);
    CAccountChar* own = OwnCharacter();
    if (position == -1 || own == nullptr) return true;
    // The position was just found in this same tab, so operator[] reads an existing entry and
    // inserts none.
    const uint32_t objectId = own->m_BagTabs[kCardTab][position];
    // Item and position are remembered for the reply handlers, which are given only the object id.
    m_Stage.m_nCardItemId = itemId;
    m_Stage.m_nCardBagPos = position;
    // A card cannot be used on oneself: message 1353 appears and no request goes out.
    if (own->GetCharacterNumber() == m_Stage.m_nCardTargetCharId) {
        ShowMessageText(m_Stage.View(), 1353);
        return true;
    }
    m_Stage.View().ShowWaiting(true);
    if (GAMECLIENT == nullptr) return true;
    if (itemId == kRedCard) {
        GAMECLIENT->m_PendingRequests |= PENDING_USE;
        GAMECLIENT->SendUseItem(objectId);
    } else {
        GAMECLIENT->m_PendingRequests |= PENDING_USE_TO_CHAR;
        GAMECLIENT->SendUseItemToChar(uint32_t(m_Stage.m_nCardTargetCharId), objectId);
    }
    return true;
}

// Takes the amount off the stack, or removes the card altogether when nothing would be left. If
// either the bag entry or the object is missing, neither is changed.
void CRoomPickingPanel::ConsumeCard(int16_t position, uint32_t objectId, int32_t tab, int32_t amount) {
    CAccountChar* own = OwnCharacter();
    if (own == nullptr || tab < 0 || tab >= kBagTabCount) return;
    CBagSlotMap& bag = own->m_BagTabs[tab];
    const auto slot = bag.find(position);
    const auto object = own->m_Inventory.find(objectId);
    if (slot == bag.end() || object == own->m_Inventory.end()) return;
    const int32_t count = int16_t(object->second.GetCount());
    // A count of 5 less 1 leaves 4 in the record. A count of 1, or 2 less 2, goes on to the
    // removal below.
    if (count != 1 && count - amount > 0) {
        const uint16_t left = uint16_t(count - amount);
        // The count is written low byte first: 299, or 0x012B, is stored as 0x2B and 0x01.
        object->second.m_Record[12] = uint8_t(left);
        object->second.m_Record[13] = uint8_t(left >> 8);
        return;
    }
    // Object and bag entry go together, so that the tab keeps no position pointing at a removed
    // object.
    own->m_Inventory.erase(object);
    bag.erase(slot);
}

void CStageRoom::OnUseCardOK(uint32_t objectId) {
    View().ShowWaiting(false);
    // Consumption has to come before the buttons are refreshed, otherwise the button of a last
    // card would stay visible.
    m_pPickingPanel->ConsumeCard(int16_t(m_nCardBagPos), objectId, kCardTab, 1);
    m_pPickingPanel->ShowCardButtons(true);
    if (m_nCardItemId == kRedCard && GAMECLIENT != nullptr) {
        // The range test comes before the conversion to unsigned, so a negative slot never reaches
        // GetRoomSlot.
        const KOGRoomSlot* target = m_nCardTargetSlot >= 0 && m_nCardTargetSlot < kSeats
                                        ? GAMECLIENT->Room().GetRoomSlot(uint32_t(m_nCardTargetSlot))
                                        : nullptr;
        if (target != nullptr) {
            m_nKickTargetUserId = int32_t(target->userId);
            GAMECLIENT->KickOutSlot(uint32_t(m_nCardTargetSlot));
        }
    }
}

void CStageRoom::OnUseCardOnPlayerOK(uint32_t objectId) {
    View().ShowWaiting(false);
    m_pPickingPanel->ConsumeCard(int16_t(m_nCardBagPos), objectId, kCardTab, 1);
    m_pPickingPanel->ShowCardButtons(true);
}

void CStageRoom::OnUseCardOnPlayerError() {
    View().ShowWaiting(false);
    // The card was not consumed, so its button comes back if it is still owned.
    m_pPickingPanel->ShowCardButtons(true);
    for (const CCard& card : kCards)
        if (card.itemId == m_nCardItemId) ShowMessageText(View(), card.failureText);
}
