// The waiting room's seat view (characters, name tags, markers, role labels, team clubs), the
// team change, and the computer players of the co-op modes.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Object/OrvoNode.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/lobby/LobbyScene.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/PlayerTag.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/print.h"
#include "net/KOGClient.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

using namespace lobbygui;

namespace {

constexpr float kTagSize = 14.0f;
// Byte offset in the avatar record where SetAiInfo stores a computer player's attribute index.
constexpr size_t kAttributeIndexOffset = 260;

// Reads at most 32 UTF-16 units and stops at a zero. From offset 4 that covers bytes 4 to 67,
// ending right where the comment field at 68 begins, so an unterminated name cannot run into it.
std::u16string AvatarText(const uint8_t* bytes, size_t offset) {
    std::u16string text;
    for (size_t i = 0; i < 32; ++i) {
        const char16_t c = char16_t(Block_ReadU16(bytes, offset + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// Cuts the text to 31 units so that the field's last unit remains for the terminator. No
// terminator is written, so the target bytes must already be zero.
void PutAvatarText(uint8_t* bytes, size_t offset, const std::u16string& text) {
    const std::u16string cut = text.size() > 31 ? text.substr(0, 31) : text;
    for (size_t i = 0; i < cut.size(); ++i) Block_WriteU16(bytes, offset + 2 * i, uint16_t(cut[i]));
}

// The computer players' outfit when their avatar gives none, by body type.
const uint32_t kDefaultOutfit[2][12] = {
    {10000, 50000, 20000, 30000, 40000, 60000, 76010, 78010, 75010, 0, 79010, 0},
    {15000, 51000, 25000, 35000, 45000, 60000, 76010, 78010, 75010, 0, 79010, 0},
};

// One entry of the server's computer player list, 8 bytes long. An index of 0 means that no
// computer player has been chosen for the place yet.
struct CAIRecord {
    uint32_t id = 0;
    uint16_t index = 0;
    uint16_t place = 0;
};

// Reads the id from bytes 0 to 3, the index from 4 and 5, and the place from 6 and 7. Null yields
// a record of zeros, whose index 0 the callers treat as not chosen.
CAIRecord ReadAIRecord(const uint8_t* record) {
    CAIRecord r;
    if (record == nullptr) return r;
    r.id = Block_ReadU32(record, 0);
    r.index = Block_ReadU16(record, 4);
    r.place = Block_ReadU16(record, 6);
    return r;
}

// The format must hold exactly one %d for the seat: "ready%d_room_node" with 2 looks up
// "ready2_room_node".
OrvoNode* SeatNode(const CStageBase& stage, const char* format, int n) {
    return lobbyscene::FindNode(stage, gui::Named(format, n).c_str());
}

}  // namespace

// ---- The avatar record ----

int32_t CRoomAvatar::CharacterId() const {
    // The offsets in these accessors are the record's layout. SetAiInfo writes the same ones when
    // it builds a computer player's record, so a change here has to be made there too.
    return Block_ReadI32(bytes, 0);
}
std::u16string CRoomAvatar::Name() const {
    return AvatarText(bytes, 4);
}
std::u16string CRoomAvatar::Comment() const {
    return AvatarText(bytes, 68);
}
uint8_t CRoomAvatar::BodyType() const {
    return bytes[164];
}
// Twelve 4-byte ids starting at 168, the last at 212. A slot out of range reads as 0.
uint32_t CRoomAvatar::Item(int slot) const {
    return slot >= 0 && slot < 12 ? Block_ReadU32(bytes, 168 + 4 * size_t(slot)) : 0;
}
int32_t CRoomAvatar::Games() const {
    return Block_ReadI32(bytes, 332);
}
int32_t CRoomAvatar::Wins() const {
    return Block_ReadI32(bytes, 336);
}
int32_t CRoomAvatar::Goals() const {
    return Block_ReadI32(bytes, 344);
}
int32_t CRoomAvatar::Assists() const {
    return Block_ReadI32(bytes, 348);
}
int32_t CRoomAvatar::Disconnections() const {
    return Block_ReadI32(bytes, 368);
}
int32_t CRoomAvatar::Manner() const {
    return Block_ReadI32(bytes, 372);
}
// -1 stands for no club, as RefreshTeamClubs relies on.
int32_t CRoomAvatar::ClubId() const {
    return Block_ReadI32(bytes, 424);
}
// Reads three words from 332 on, so n = 0 and n = 1 are the same bytes as Games and Wins. An index
// out of range gives 0.
uint32_t CRoomAvatar::Experience(int n) const {
    return n >= 0 && n < 3 ? Block_ReadU32(bytes, 332 + 4 * size_t(n)) : 0;
}

// ---- The seat view ----

void CRoomSeatsPanel::RefreshSeats(int32_t seat) {
    // Passing -1 rebuilds all occupied seats, another number just that one. Empty seats are
    // cleared on each call, and the button rule, role labels and clubs are brought up to date
    // either way.
    if (!m_Stage.View().IsLoaded() || m_Stage.m_RoomInfo.valid == 0) return;
    int32_t readyCount = 0;
    for (int n = 0; n < CStageRoom::kSeats; ++n) {
        CRoomSeat& s = m_Stage.m_Seats[n];
        if (s.occupied) {
            // Counted over all seats even when one is rebuilt, since the button rule needs the
            // whole room. Computer players are seated as ready and must not add to the count.
            if (!s.ai && s.ready) ++readyCount;
            if (seat == -1 || seat == n) RebuildSeat(n);
            continue;
        }
        m_Stage.HideSeatCharacter(s);
        m_Stage.DeleteTag(s);
        RefreshSeatMarkers(n, false);
    }
    m_Stage.ApplyButtonRule(readyCount);
    RefreshRoleLabels();
    RefreshTeamClubs();
    CGuiStateView& state = m_Stage.View();
    // While the room list stage is active, the room's window is not brought up by a refresh.
    if (!state.IsStageActive(STAGE_ROOMLIST)) gui::Show("gui_room", true);
}

void CRoomSeatsPanel::RebuildSeat(int32_t n) {
    CRoomSeat& s = m_Stage.m_Seats[n];
    const bool eventLobby = Lobby_IsEventLobby();
    uint32_t items[12] = {};
    for (int i = 0; i < 12; ++i) items[i] = s.avatar.Item(i);
    // Ownership leaves the seat for the call, and the reset takes over whatever comes back. Using
    // get() here would let reset delete a character that the builder may have handed back. The
    // seat animations are passed only when there was no previous character.
    CGUICharacter* previous = s.character.release();
    s.character.reset(
        CGUICharacter::BuildFromItems(previous, items, previous != nullptr ? nullptr : &m_Stage.m_SeatAnims));
    if (s.character != nullptr) {
        // A character that is already attached stays where it is. Adding it again on each refresh
        // would be needless.
        if (s.character->GetParent() == nullptr)
            if (OrvoNode* place = SeatNode(m_Stage, "player%d_room_node", n))
                place->AddChild(s.character.get());
        lobbyscene::ShowNode(s.character.get(), true);
        // Outside the event lobby a captain has no ready state to show and gets the fixed
        // animation 20 and expression 7 instead.
        const bool looksAsPlayer = eventLobby || !s.captain;
        if (looksAsPlayer) {
            const uint8_t body = s.avatar.BodyType();
            // The animation ids depend on the body type: type 1 uses 16 when ready and 10
            // otherwise, type 2 uses 6 and 0. Another type starts no animation here.
            if (body == 1) s.character->PlayAnimationById(s.ready ? 16 : 10);
            if (body == 2) s.character->PlayAnimationById(s.ready ? 6 : 0);
            s.character->SetExpressionFrame(s.ready ? 7 : 0);
        } else {
            s.character->PlayAnimationById(20);
            s.character->SetExpressionFrame(7);
        }
    }
    // The captain gets the ready sign in the event lobby only.
    lobbyscene::ShowNode(SeatNode(m_Stage, "ready%d_room_node", n),
                         eventLobby ? s.ready : s.ready && !s.captain);
    // The old tag is taken down through the stage before the new one is assigned, since its root
    // hangs in the scene.
    m_Stage.DeleteTag(s);
    // A ready player's tag is darkened to 135/255, about 0.53. Odd seats put the shade in the
    // first colour component and even seats in the third, so the teams differ.
    const float shade = s.ready ? 135.0f / 255.0f : 1.0f;
    const OrvoColor colour = n % 2 == 1 ? OrvoColor(shade, 0, 0, 1) : OrvoColor(0, 0, shade, 1);
    const std::string name = platform::Utf16ToUtf8(s.avatar.Name());
    s.tag = std::make_unique<CPlayerTag>(OrvoString(name.c_str()), colour, kTagSize,
                                         SETTINGS != nullptr ? SETTINGS->GetFontFile() : "");
    if (!eventLobby) {
        s.tag->SetPositionBadge(s.position);
        const uint32_t icons[CPlayerTag::kIcons] = {uint32_t(s.levelIcon), uint32_t(s.emblems[0]),
                                                    uint32_t(s.emblems[1]), uint32_t(s.emblems[2])};
        s.tag->SetIcons(icons);
        // A computer player is no network peer, so its ping is given as 0 rather than asked for.
        s.tag->SetPing(s.ai ? 0 : GAMECLIENT != nullptr ? GAMECLIENT->GetPeerLatency(uint32_t(s.userId)) : 0);
    }
    // Attached only if the scene has the name node and the tag has a root.
    if (OrvoNode* place = SeatNode(m_Stage, "player%d_name_node", n))
        if (s.tag->GetRoot() != nullptr) place->AddChild(s.tag->GetRoot());
    RefreshSeatMarkers(n, true);
}

void CRoomSeatsPanel::RefreshSeatMarkers(int32_t n, bool occupied) {
    const CRoomSeat& s = m_Stage.m_Seats[n];
    const bool eventLobby = Lobby_IsEventLobby();
    if (occupied) {
        // The test for a computer player keeps one whose id happens to equal the own user id from
        // being marked as oneself.
        const bool own = GAMECLIENT != nullptr && uint32_t(s.userId) == GAMECLIENT->GetUserID() && !s.ai;
        lobbyscene::ShowNode(SeatNode(m_Stage, "player%d_huwan_node", n), !eventLobby && s.captain);
        // The captain's marker takes precedence over the arrow: an own seat that is also captain
        // shows the former and the ring, but no arrow.
        lobbyscene::ShowNode(SeatNode(m_Stage, "player%d_arrow_node", n), !eventLobby && own && !s.captain);
        lobbyscene::ShowNode(SeatNode(m_Stage, "player%d_ring_node", n), own);
        lobbyscene::ShowNode(SeatNode(m_Stage, "busy%d_room_node", n), false);
        lobbyscene::ShowNode(SeatNode(m_Stage, "recruit%d_room_node", n), false);
        return;
    }
    for (const char* marker : {"player%d_huwan_node", "player%d_arrow_node", "player%d_ring_node",
                               "ready%d_room_node", "busy%d_room_node"})
        lobbyscene::ShowNode(SeatNode(m_Stage, marker, n), false);
    const uint16_t mode = m_Stage.m_RoomInfo.mode;
    // The condition reads as (mode 16 or 17) ? (seat 0 or 2) : (seat below the user limit). With a
    // limit of 4 in another mode, empty seats 0 to 3 show the recruit marker.
    const bool recruit = mode == 16 || mode == 17 ? n == 0 || n == 2 : n < m_Stage.m_RoomInfo.userLimit;
    lobbyscene::ShowNode(SeatNode(m_Stage, "recruit%d_room_node", n), recruit);
}

void CRoomSeatsPanel::RefreshRoleLabels() {
    static const char* const kLabels[3] = {"gui_room_role_label_attacker", "gui_room_role_label_helper",
                                           "gui_room_role_label_defender"};
    static const char* const kWords[3] = {"attacker", "helper", "defender"};
    // A missing client also gives -1, so below the early return GAMECLIENT is known to exist.
    const int32_t own = GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : -1;
    if (own == -1) {
        for (const char* label : kLabels) gui::SetImage(label, DefaultImage());
        return;
    }
    const int32_t position = int32_t(GAMECLIENT->Room().GetSeatState(uint32_t(own)));
    // Stored before the range test, so m_nRole can hold a value outside 0 to 2, in which case the
    // labels keep their images.
    m_Stage.m_nRole = position;
    if (position < 0 || position > 2) return;
    const bool ready = GAMECLIENT->Room().IsOwnSeatReady();
    for (int i = 0; i < 3; ++i) {
        // Builds the image name from word, state and readiness: position 1 and ready gives
        // "helper_down_gray" and "attacker_normal_gray" from "room_10", while not ready gives
        // "helper_down" from "room_01".
        const std::string image =
            std::string(kWords[i]) + (i == position ? "_down" : "_normal") + (ready ? "_gray" : "");
        gui::SetImage(kLabels[i], Image(ready ? "room_10" : "room_01", image));
    }
}

// Shows a club for a side only if all its occupied seats belong to the same one. The sides are the
// even seats (left) and the odd seats (right).
void CRoomSeatsPanel::RefreshTeamClubs() {
    static const char* const kSides[2][3] = {
        {"gui_room_main_club_l_name", "gui_room_main_club_l_emblem0", "gui_room_main_club_l_emblem1"},
        {"gui_room_main_club_r_name", "gui_room_main_club_r_emblem0", "gui_room_main_club_r_emblem1"}};
    for (int side = 0; side < 2; ++side) {
        // -1 means that no occupied seat has been seen yet, -2 that the side has no common club.
        // Both end below 1 and clear the display.
        int32_t club = -1;
        bool first = true;
        for (int n = side; n < CStageRoom::kSeats; n += 2) {
            const CRoomSeat& s = m_Stage.m_Seats[n];
            if (!s.occupied) continue;
            const int32_t id = s.avatar.ClubId();
            if (first) {
                club = id == -1 ? -2 : id;
                // Once club is -2 it stays so, because no real id equals it. Clubs 7, 7, 9 run 7,
                // 7, -2, and 7, none, 7 runs 7, -2, -2.
                first = false;
            } else if (id == -1 || (club != -1 && club != id)) {
                club = -2;
            } else {
                club = id;
            }
        }
        const char* const* windows = kSides[side];
        if (club < 1) {
            gui::SetText(windows[0], u"");
            gui::SetImage(windows[1], DefaultImage());
            gui::SetImage(windows[2], DefaultImage());
            continue;
        }
        // The club's name and emblem word come from the club screen's list.
        const CClubView* clubs = m_Stage.View().GetStageAs<CClubView>(STAGE_CLUB);
        gui::SetText(windows[0], clubs != nullptr ? clubs->GetClubName(club) : std::u16string());
        const uint32_t emblem = clubs != nullptr ? clubs->GetClubEmblem(club) : 0;
        // The emblem word packs two item ids, the upper 16 bits for the first image and the lower
        // 16 for the second: 0x00120034 gives 18 and 52.
        const uint32_t halves[2] = {emblem >> 16, emblem & 0xFFFF};
        for (int i = 0; i < 2; ++i) {
            CItemInfo* item = halves[i] != 0 && SYSTEMINFO != nullptr
                                  ? SYSTEMINFO->GetItemInfo(int32_t(halves[i]))
                                  : nullptr;
            // A half of 0, an unknown item or an icon that does not load falls back to the default
            // image, so no earlier club's emblem remains.
            if (item != nullptr && item->LoadIconScheme())
                gui::SetImage(windows[1 + i], Image(item->Icon.c_str(), item->Icon.c_str()));
            else
                gui::SetImage(windows[1 + i], DefaultImage());
        }
    }
}

void CRoomSeatsPanel::RequestTeamChange() {
    // Shared by the change button and the team sign in the scene, so the checks sit here. A
    // negative own slot must be refused before it is narrowed to a byte.
    if (m_Stage.m_RoomInfo.valid == 0 || GAMECLIENT == nullptr || GAMECLIENT->Room().m_nOwnSlot < 0) return;
    GAMECLIENT->SendSlotChange(uint8_t(GAMECLIENT->Room().m_nOwnSlot));
}

bool CRoomSeatsPanel::OnChange(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) RequestTeamChange();
    return true;
}

// ---- Computer players ----

void CRoomSeatsPanel::OnAIRecord(const uint8_t* bytes, bool update) {
    const CAIRecord record = ReadAIRecord(bytes);
    ORVO_Print(update ? "OnAIUpdate:id:%d, pos:%d, para:%d\n" : "OnAIJoin:id:%d, pos:%d, para:%d\n",
               int32_t(record.id), int32_t(record.place), int32_t(record.index));
    // Index 0 brings no computer player to seat, so the seats are left as they are.
    if (bytes == nullptr || record.index == 0) return;
    // Frees the seat this computer player held before, so that an update which moves or replaces
    // it does not leave it in two seats. The refresh that follows takes the old character and tag
    // away before the new entry is placed.
    for (CRoomSeat& seat : m_Stage.m_Seats)
        if (seat.userId == int32_t(record.id) && seat.ai) seat.occupied = false;
    RefreshSeats(-1);
    // The pending request counts as answered even if SetAiInfo fails below.
    if (update) AIChoiceDone(record.id);
    if (!SetAiInfo(record.id, record.index, record.place))
        ORVO_Print("Setai_infoError.AI ID:%d, INDEX:%d, POS:%d\n", int32_t(record.id), int32_t(record.index),
                   int32_t(record.place));
    // Recounting comes after the new seat is filled, and the second refresh then shows it.
    m_Stage.RecountPlayers();
    RefreshSeats(-1);
}

void CStageRoom::OnAIJoin(const uint8_t* record) {
    m_pSeatsPanel->OnAIRecord(record, false);
}

void CStageRoom::OnAIUpdate(const uint8_t* record) {
    m_pSeatsPanel->OnAIRecord(record, true);
}

void CRoomSeatsPanel::AIChoiceDone(uint32_t aiId) {
    // An id that is not pending changes nothing, and one entry is removed per answer.
    const auto found = std::find(m_Stage.m_PendingAIIds.begin(), m_Stage.m_PendingAIIds.end(), int32_t(aiId));
    if (found != m_Stage.m_PendingAIIds.end()) m_Stage.m_PendingAIIds.erase(found);
}

void CStageRoom::OnAILeft(uint32_t aiId) {
    ORVO_Print("OnAILeft:id:%d\n", int32_t(aiId));
    // The ai flag is tested as well, so a person with the same number keeps the seat.
    for (CRoomSeat& seat : m_Seats)
        if (seat.userId == int32_t(aiId) && seat.ai) seat.occupied = false;
    RecountPlayers();
    m_pSeatsPanel->RefreshSeats(-1);
}

void CStageRoom::OnAIOperError(uint32_t operation, uint32_t code) {
    // The failure is only logged. Seats and pending ids stay as they were.
    ORVO_Print("OnAIOperError.aiOper:%d ErrCode:%d\n", int32_t(operation), int32_t(code));
}

void CStageRoom::OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) {
    ORVO_Print("OnAIInfo:num:%d\n", int32_t(count));
    // The list replaces all computer players, so those seated so far are freed before the records
    // are read.
    for (CRoomSeat& seat : m_Seats)
        if (seat.ai) seat.occupied = false;
    m_pSeatsPanel->RefreshSeats(-1);
    bool needsChoice = false;
    // Null records skip the loop whatever the count says. Record i starts at byte 8 * i, so the
    // third is read from byte 16.
    for (uint32_t i = 0; i < count && records != nullptr; ++i) {
        const CAIRecord record = ReadAIRecord(records + 8 * size_t(i));
        ORVO_Print("AI %d: id:%d, pos%d, para:%d\n", int32_t(i), int32_t(record.id), int32_t(record.place),
                   int32_t(record.index));
        if (record.index == 0) {
            needsChoice = true;
        } else if (!m_pSeatsPanel->SetAiInfo(record.id, record.index, record.place)) {
            ORVO_Print("Setai_infoError.AI ID:%d, INDEX:%d, POS:%d\n", int32_t(record.id),
                       int32_t(record.index), int32_t(record.place));
        }
    }
    // Only the captain's client asks, so the room does not send the request once per player. The
    // whole list is passed on, so a single record without an index leads to a new choice for each
    // record.
    if (needsChoice && IsOwnCaptain()) m_pSeatsPanel->RequestAIChange(count, roomMode, records);
    RecountPlayers();
    m_pSeatsPanel->RefreshSeats(-1);
}

// Turns an entry of the computer player list into an avatar record, a room slot and a seat. The
// table lookups all come before the first change, so an unknown index returns false with the seats
// untouched.
bool CRoomSeatsPanel::SetAiInfo(uint32_t aiId, uint16_t aiIndex, uint16_t place) {
    if (SYSTEMINFO == nullptr || GAMECLIENT == nullptr) return false;
    const auto entry = SYSTEMINFO->m_AIListTable.find(int32_t(aiIndex));
    if (entry == SYSTEMINFO->m_AIListTable.end()) {
        ORVO_Print("No ai index:%d\n", int32_t(aiIndex));
        return false;
    }
    const AIListInfo& ai = entry->second;
    // These tables are searched by text, so the numeric indices are turned into decimal strings
    // first.
    const std::string attribute = std::to_string(ai.Attribute_Index),
                      avatarIndex = std::to_string(ai.Avatar_Index),
                      itemIndex = std::to_string(ai.Item_Index),
                      emblemIndex = std::to_string(ai.Emblem_Index);
    if (SYSTEMINFO->FindAIAttribute(attribute.c_str()) == nullptr) {
        ORVO_Print("No ai attr index:%d\n", ai.Attribute_Index);
        return false;
    }
    const CQuestAvatarInfo* avatar = SYSTEMINFO->FindAIAvatar(avatarIndex.c_str());
    if (avatar == nullptr) {
        ORVO_Print("No ai avatar index:%d\n", ai.Avatar_Index);
        return false;
    }
    // The item entry is only checked for existence. The outfit below comes from the avatar entry
    // or the default table.
    if (SYSTEMINFO->FindAIItem(itemIndex.c_str()) == nullptr) {
        ORVO_Print("No ai item index:%d\n", ai.Item_Index);
        return false;
    }
    const CQuestEmblemInfo* emblem = SYSTEMINFO->FindAIEmblem(emblemIndex.c_str());
    if (emblem == nullptr) {
        ORVO_Print("No ai emblem index:%d\n", ai.Emblem_Index);
        return false;
    }
    // Built in the layout of a player's avatar record, so the CRoomAvatar accessors read a
    // computer player like a person.
    CRoomAvatar record;
    // The Style value takes the place of the character id that CharacterId reads.
    Block_WriteI32(record.bytes, 0, ai.Style);
    PutAvatarText(record.bytes, 4, platform::Utf8ToUtf16(ai.Name.c_str()));
    PutAvatarText(record.bytes, 68, platform::Utf8ToUtf16(ai.Commet.c_str()));
    record.bytes[164] = uint8_t(avatar->Sex);
    for (int i = 0; i < 12; ++i) {
        // Only avatar type 1 brings its own parts. Otherwise the default outfit is used, row 0 for
        // Sex 1 and row 1 for other values.
        const uint32_t item =
            avatar->Type == 1 ? uint32_t(avatar->Parts[i]) : kDefaultOutfit[avatar->Sex == 1 ? 0 : 1][i];
        Block_WriteU32(record.bytes, 168 + 4 * size_t(i), item);
    }
    Block_WriteI32(record.bytes, kAttributeIndexOffset, ai.Attribute_Index);
    KOGRoomSlot slot;
    slot.inUse = 1;
    slot.userId = aiId;
    slot.secondId = uint32_t(-2);
    // A computer player has no slot of its own: the room data gets 255 here, the seat view -1
    // below.
    slot.slotIndex = 255;
    slot.seat = -1;
    slot.master = 0;
    slot.hasData = 1;
    // The slot's data array must hold at least CRoomAvatar::kSize bytes.
    std::memcpy(slot.data, record.bytes, CRoomAvatar::kSize);
    // The room chooses the seat from mode and place and returns it. A negative result means that
    // it was not seated, and the seat view is then left alone.
    const int32_t seat = GAMECLIENT->Room().SetAISlot(int32_t(m_Stage.m_RoomInfo.mode), place, slot);
    if (seat < 0) {
        ORVO_Print("SetAiInfo Error:%d\n", seat);
        return false;
    }
    CRoomSeat fresh;
    fresh.occupied = true;
    // A computer player is always shown as ready, while RefreshSeats leaves it out of the ready
    // count.
    fresh.ready = true;
    fresh.ai = true;
    fresh.position = ai.Position;
    fresh.userId = int32_t(aiId);
    fresh.slotIndex = -1;
    fresh.avatar = record;
    // The entry's first emblem becomes the level icon and the next three the ordinary emblems, the
    // order the name tag is given them in.
    fresh.levelIcon = emblem->Emblems[0];
    fresh.emblems[0] = emblem->Emblems[1];
    fresh.emblems[1] = emblem->Emblems[2];
    fresh.emblems[2] = emblem->Emblems[3];
    fresh.levelIconFrame = 0;
    // fresh is moved into the seat and must not be read afterwards.
    m_Stage.ReplaceSeat(seat, std::move(fresh), true, true);
    return true;
}

void CRoomSeatsPanel::RequestAIChange(uint32_t count, uint32_t roomMode, const uint8_t* records) {
    if (SYSTEMINFO == nullptr || GAMECLIENT == nullptr || records == nullptr) return;
    std::vector<int32_t> candidates;
    for (const auto& [index, entry] : SYSTEMINFO->m_AIListTable) candidates.push_back(index);
    // Places for which nothing is found keep index 0, the value that means not chosen.
    std::vector<int32_t> chosen(count, 0);
    // Which computer players are asked for is no matter of play: the ordinary generator.
    auto takeRandom = [&candidates]() {
        // Without this test the modulo below would divide by zero. A drawn index is removed from
        // the candidates, so it cannot be chosen twice.
        if (candidates.empty()) return 0;
        const size_t at = size_t(std::rand()) % candidates.size();
        const int32_t value = candidates[at];
        candidates.erase(candidates.begin() + std::ptrdiff_t(at));
        return value;
    };
    if (roomMode == 17 && count > 0) {
        chosen[0] = takeRandom();
        // In mode 17 the others are sought among the indices with the same last two digits as the
        // first. If 205 is drawn, the series is 5 and 5, 105, 305 and so on are tried, 205 itself
        // being already taken.
        const int32_t series = chosen[0] % 100;
        for (uint32_t i = 1; i < count; ++i) {
            const size_t steps = candidates.size();
            for (size_t step = 0; step < steps; ++step) {
                const int32_t tried = series + 100 * int32_t(step);
                const auto found = std::find(candidates.begin(), candidates.end(), tried);
                if (found != candidates.end()) {
                    chosen[i] = tried;
                    candidates.erase(found);
                    break;
                }
                // Past 10000 the series is given up and a remaining candidate is drawn at random.
                // For series 5 that is at step 100, when 10005 is no candidate either.
                if (tried > 10000) {
                    chosen[i] = takeRandom();
                    break;
                }
            }
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) chosen[i] = takeRandom();
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CAIRecord record = ReadAIRecord(records + 8 * size_t(i));
        // The place is cut to its low byte and the choice to 16 bits, the width the index has in
        // the server's records.
        GAMECLIENT->SendAIOperation(uint32_t(m_Stage.m_RoomInfo.roomNumber), record.id,
                                    uint16_t(record.place & 0xFF), uint16_t(chosen[i]));
        ORVO_Print("RequestAIChange: id:%d, pos:%d, para:%d\n", int32_t(record.id), int32_t(record.place),
                   chosen[i]);
        // Remembered until OnAIUpdate brings the answer for this id and AIChoiceDone takes it out.
        m_Stage.m_PendingAIIds.push_back(int32_t(record.id));
    }
}

bool CRoomSeatsPanel::OnUpdateAI(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Sends the room's present map and mode again unchanged, then hides the co-op hint, with -1 in
    // place of a seat.
    m_Stage.m_pInfoPanel->SendRoomMap(m_Stage.m_RoomInfo.mapId, m_Stage.m_RoomInfo.mode);
    m_Stage.m_pRolesPanel->ShowCoopHint(-1, false);
    return true;
}
