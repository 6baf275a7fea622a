/*
 * Checks the list bodies that servers send and turns them into the channel, lobby, room and player
 * records held by the game context, and also queues byte blocks in recycled boxes. A list update
 * measures the entire body first, then clears the old map, then inserts, so the insert loops can
 * read without further bounds checks. Where a key repeats, the entry read first stays. Lobbies
 * live inside a channel record, so the channel list has to be filled before a lobby update has any
 * effect. Pointers from the getters last until the next fill of their map.
 */
#include "net/KOGNetData.h"

#include <cstring>

#include "net/KOGFieldLayout.h"
#include "state/GameContext.h"

namespace {

// Stops at the first zero unit or after `units` units, so a name that fills its field needs no
// terminator. The caller must have checked that 2 * units bytes are readable, 64 by default.
std::u16string ReadName(const uint8_t* p, size_t units = 32) {
    std::u16string s;
    for (size_t i = 0; i < units; ++i) {
        char16_t c = char16_t(KOGGet16(p + 2 * i));
        if (!c) break;
        s.push_back(c);
    }
    return s;
}

// Steps through the map in key order, so n is a position and not a key, and the cost grows with n.
template <class Map>
const typename Map::mapped_type* NthValue(const Map& m, size_t n) {
    if (n >= m.size()) return nullptr;
    auto it = m.begin();
    std::advance(it, n);
    return &it->second;
}

// Size of a room record of the lists at `p` with `left` bytes remaining, or 0 when it does not fit.
uint64_t ListRoomSize(const uint8_t* p, uint64_t left) {
    if (left < 80) return 0;
    // The sum is 64-bit, so a huge data length cannot wrap round to a small size. With 3 users and
    // 10 data bytes it is 80 + 12 + 10 = 102. A record that fits is at least 80, which leaves 0
    // free to mean failure.
    uint64_t size = 80 + 4ull * p[0x49] + KOGGet32(p + 0x4C);
    return size <= left ? size : 0;
}

void ReadListRoom(const uint8_t* p, KOGLobbyRoom& room) {
    room.m_nStatus = p[0];
    room.m_strName = ReadName(p + 2);
    room.m_bPassword = p[0x42];
    room.m_nRoomNumber = KOGGet16(p + 0x44);
    room.m_nUserLimit = p[0x48];
    room.m_nUserCount = p[0x49];
    room.m_nRoomDataLength = KOGGet32(p + 0x4C);
    // The ids go into a set, so a repeated id leaves the set smaller than m_nUserCount.
    for (uint32_t u = 0; u < room.m_nUserCount; ++u) room.m_UserIds.insert(KOGGet32(p + 0x50 + 4 * u));
    const uint8_t* data = p + 0x50 + 4 * room.m_nUserCount;
    room.m_OwnedData.assign(data, data + room.m_nRoomDataLength);
    room.m_pRoomData = room.m_OwnedData.empty() ? nullptr : room.m_OwnedData.data();
}

// Walks `count` list rooms from `at`; false when one does not fit the body.
bool RoomsFit(const uint8_t* body, uint32_t length, uint32_t at, uint32_t count) {
    uint64_t pos = at;
    for (uint32_t i = 0; i < count; ++i) {
        // Must come before the subtraction below, which would wrap if pos were past the end.
        if (pos > length) return false;
        uint64_t size = ListRoomSize(body + pos, length - pos);
        if (!size) return false;
        pos += size;
    }
    return pos <= length;
}

// Relies on RoomsFit having accepted the same body, start and count: a size of 0 is not handled
// here and would read the same record again.
void InsertRooms(std::map<uint16_t, KOGLobbyRoom>& rooms, const uint8_t* body, uint32_t length, uint32_t at,
                 uint32_t count) {
    uint64_t pos = at;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t size = ListRoomSize(body + pos, length - pos);
        KOGLobbyRoom room;
        ReadListRoom(body + pos, room);
        uint16_t key = room.m_nRoomNumber;
        if (!rooms.count(key)) {
            KOGLobbyRoom& kept = rooms[key];
            kept = std::move(room);
            // The pointer is taken again from the map entry's own vector, so that it refers to the
            // buffer this entry owns and not to the local record's.
            kept.m_pRoomData = kept.m_OwnedData.empty() ? nullptr : kept.m_OwnedData.data();
        }
        pos += size;
    }
}

// Walks `count` entries of (16-byte head with the data length at `lengthAt`, then the data).
bool EntriesFit(uint32_t length, uint32_t at, uint32_t count, const uint8_t* body, uint32_t lengthAt) {
    uint64_t pos = at;
    for (uint32_t i = 0; i < count; ++i) {
        // The 16-byte head must fit before its length word is read. With length 40 and a first
        // entry at 8 holding 8 data bytes, pos becomes 32; a second head would need 48, so the
        // walk fails.
        if (pos + 16 > length) return false;
        pos += 16 + uint64_t(KOGGet32(body + pos + lengthAt));
        if (pos > length) return false;
    }
    return true;
}

}  // namespace

// The pointer leads into the map and dies when FillChannelInfo clears it.
KOGChannelRecord* KOGGameChannelInfo::FindChannel(uint16_t key) {
    auto it = m_Channels.find(key);
    return it == m_Channels.end() ? nullptr : &it->second;
}

// Accepts a null channel, so the result of FindChannel can be passed on unchecked.
const KOGLobbyInfo* KOGGameChannelInfo::GetLobbyAt(const KOGChannelRecord* channel, size_t n) const {
    return channel ? NthValue(channel->m_Lobbies, n) : nullptr;
}

const KOGLobbyRoom* KOGGameLobbyRoomInfo::GetRoomAt(size_t n) const {
    return NthValue(m_Rooms, n);
}
const KOGLobbyRoom* KOGLobbyWaitRoomPageInfo::GetRoomAt(size_t n) const {
    return NthValue(m_Rooms, n);
}

// n counts the players present in slot order and is not the slot: with slots 0 and 3 taken, n = 1
// gives the player in slot 3.
const KOGPlayerInfo* KOGGameRoomPlayerList::GetPlayerAt(size_t n) const {
    auto p = NthValue(m_Players, n);
    return p ? p->get() : nullptr;
}

KOGGameChannelInfo& KOGChannelInfo() {
    return OrvoGameContext().Part<KOGGameChannelInfo>();
}
KOGGameLobbyRoomInfo& KOGLobbyRoomInfo() {
    return OrvoGameContext().Part<KOGGameLobbyRoomInfo>();
}
KOGLobbyWaitRoomPageInfo& KOGWaitRoomPage() {
    return OrvoGameContext().Part<KOGLobbyWaitRoomPageInfo>();
}
KOGGameLobbyPlayerInfoList& KOGLobbyPlayers() {
    return OrvoGameContext().Part<KOGGameLobbyPlayerInfoList>();
}
KOGGameRoomPlayerList& KOGRoomPlayers() {
    return OrvoGameContext().Part<KOGGameRoomPlayerList>();
}

bool FillChannelInfo(const uint8_t* body, uint32_t length) {
    if (length < 2) return false;
    uint32_t n = KOGGet16(body);
    // All n entries must fit although one is stored: n = 2 needs 2 + 128 = 130 bytes.
    if (2ull + 64ull * n > length) return false;
    KOGGameChannelInfo& info = KOGChannelInfo();
    // This drops the lobbies too, since they are part of the channel records.
    info.m_Channels.clear();
    for (uint32_t i = 0; i < n; ++i) {
        if (info.m_Channels.count(0)) continue;  // only the first entry is kept, under key 0
        info.m_Channels[0].m_strName = ReadName(body + 2 + 64 * i);
    }
    return true;
}

bool UpdateChannelLobbies(const uint8_t* body, uint32_t length) {
    if (length < 2) return false;
    uint32_t n = KOGGet16(body);
    // The head takes 0x42 bytes even when n is 0; two lobbies need 66 + 280 = 346.
    if (0x42ull + 0x8Cull * n > length) return false;
    // A separate pass over every entry, so that one bad lobby is found before the old ones are
    // cleared.
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = body + 0x42 + 0x8C * i;
        if (KOGGet16(e + 64) >= kKOGLobbyTypes || KOGGet16(e + 66) > KOGGet16(e + 68)) return false;
    }
    KOGChannelRecord* channel = KOGChannelInfo().FindChannel(0);
    if (!channel) return true;  // no channel yet: ignored
    channel->m_Lobbies.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = body + 0x42 + 0x8C * i;
        // Several lobbies share an id word (the lobby screen's type); each is kept under its own
        // 32-bit word, which no two lobbies share.
        uint32_t key = KOGGet32(e + 72);
        if (channel->m_Lobbies.count(key)) continue;
        KOGLobbyInfo& lobby = channel->m_Lobbies[key];
        lobby.m_nID = KOGGet16(e + 64);
        lobby.m_strName = ReadName(e);
        lobby.m_nUserCount = KOGGet16(e + 66);
        lobby.m_nUserLimit = KOGGet16(e + 68);
        lobby.m_nTextWord = KOGGet32(e + 72);
    }
    return true;
}

bool FillLobbyRoomInfo(const uint8_t* body, uint32_t length) {
    if (length < 0x8C) return false;
    uint32_t count = KOGGet16(body + 0x8A);
    if (!RoomsFit(body, length, 0x8C, count)) return false;
    KOGGameLobbyRoomInfo& info = KOGLobbyRoomInfo();
    // Clears the rooms only; the texts and words are overwritten below.
    info.ClearRooms();
    info.m_strFirstText = ReadName(body + 4);
    info.m_strSecondText = ReadName(body + 0x44);
    info.m_nWordA = KOGGet16(body + 0x84);
    info.m_nWordB = KOGGet16(body + 0x86);
    info.m_nWordC = KOGGet16(body + 0x88);
    // The count as sent, which exceeds m_Rooms.size() when room numbers repeat.
    info.m_nWordD = count;
    InsertRooms(info.m_Rooms, body, length, 0x8C, count);
    return true;
}

bool FillWaitRoomPage(const uint8_t* body, uint32_t length) {
    if (length < 12) return false;
    uint32_t count = body[9];
    if (!RoomsFit(body, length, 12, count)) return false;
    KOGLobbyWaitRoomPageInfo& page = KOGWaitRoomPage();
    page.ClearRooms();
    page.m_nPageWord = KOGGet16(body + 4);
    // The three bytes are stored in reverse: body[6] goes to m_nPageByte3 and body[8] to
    // m_nPageByte1.
    page.m_nPageByte3 = body[6];
    page.m_nPageByte2 = body[7];
    page.m_nPageByte1 = body[8];
    page.m_nRoomCount = uint8_t(count);
    InsertRooms(page.m_Rooms, body, length, 12, count);
    return true;
}

bool FillLobbyPlayerList(const uint8_t* body, uint32_t length) {
    if (length < 8) return false;
    uint32_t n = KOGGet16(body + 4);
    if (!EntriesFit(length, 8, n, body, 12)) return false;
    KOGGameLobbyPlayerInfoList& list = KOGLobbyPlayers();
    list.ClearLobbyPlayers();
    uint64_t pos = 8;
    for (uint32_t i = 0; i < n; ++i) {
        auto player = std::make_unique<KOGLobbyPlayerInfo>();
        // The result needs no check, because EntriesFit has already measured this entry. The
        // reader gets all the remaining bytes and takes only its own, and the size of m_Data then
        // gives the step to the next entry.
        ReadLobbyPlayer(body + pos, uint32_t(length - pos), *player);
        pos += 16 + player->m_Data.size();
        uint32_t key = player->m_nUserID;
        if (!list.m_Players.count(key)) list.m_Players[key] = std::move(player);
    }
    return true;
}

bool FillRoomPlayerList(const uint8_t* body, uint32_t length) {
    if (length < 8) return false;
    uint32_t n = body[7];
    if (!EntriesFit(length, 8, n, body, 12)) return false;
    KOGGameRoomPlayerList& list = KOGRoomPlayers();
    list.m_nRoomWord = KOGGet16(body + 4);
    uint8_t master = body[6];
    list.ClearRoomPlayers();
    uint64_t pos = 8;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* e = body + pos;
        auto player = std::make_unique<KOGPlayerInfo>();
        player->m_nSlot = e[0];
        player->m_nUserID = KOGGet32(e + 4);
        player->m_nSecondID = KOGGet32(e + 8);
        uint32_t d = KOGGet32(e + 12);
        player->m_Data.assign(e + 16, e + 16 + d);
        // body[6] names the master by slot; if no entry has that slot, no player is marked.
        player->m_bMaster = player->m_nSlot == master;
        pos += 16ull + d;
        uint32_t key = player->m_nSlot;
        if (!list.m_Players.count(key)) list.m_Players[key] = std::move(player);
    }
    return true;
}

// The head is 76 bytes here against 80 in the lists, with limit, user count and data length at
// 0x46, 0x47 and 0x48, so ReadListRoom cannot read it. Pass a fresh record, as user ids are added
// to those already in the set.
bool ReadSingleRoom(const uint8_t* body, uint32_t length, KOGLobbyRoom& room) {
    if (length < 76) return false;
    uint32_t users = body[0x47];
    uint32_t data = KOGGet32(body + 0x48);
    if (76ull + 4ull * users + data > length) return false;
    room.m_nStatus = body[0];
    room.m_strName = ReadName(body + 2);
    room.m_bPassword = body[0x42];
    room.m_nRoomNumber = KOGGet16(body + 0x44);
    room.m_nUserLimit = body[0x46];
    room.m_nUserCount = users;
    for (uint32_t u = 0; u < users; ++u) room.m_UserIds.insert(KOGGet32(body + 0x4C + 4 * u));
    room.m_nRoomDataLength = data;
    // Points into the body, so the record's room data may be used only while the body is alive.
    room.m_pRoomData = data ? body + 0x4C + 4 * users : nullptr;
    return true;
}

bool ReadLobbyPlayer(const uint8_t* body, uint32_t length, KOGLobbyPlayerInfo& player) {
    if (length < 16) return false;
    uint32_t d = KOGGet32(body + 12);
    // Bytes after the entry are allowed, which lets FillLobbyPlayerList pass the rest of its list.
    if (16ull + d > length) return false;
    player.m_nUserID = KOGGet32(body);
    player.m_nSecondWord = KOGGet32(body + 4);
    player.m_nThirdWord = KOGGet32(body + 8);
    player.m_Data.assign(body + 16, body + 16 + d);
    return true;
}

// The slot is at 16 and the data length at 20, unlike the entries of FillRoomPlayerList, which
// have them at 0 and 12. The master flag is not taken from the body but set to 0.
bool ReadRoomPlayer(const uint8_t* body, uint32_t length, KOGPlayerInfo& player) {
    if (length < 24) return false;
    uint32_t d = KOGGet32(body + 20);
    if (24ull + d > length) return false;
    player.m_nUserID = KOGGet32(body + 4);
    player.m_nSecondID = KOGGet32(body + 8);
    player.m_nSlot = body[16];
    player.m_Data.assign(body + 24, body + 24 + d);
    player.m_bMaster = 0;
    return true;
}

void DataBox::Assign(const uint8_t* bytes, uint32_t n) {
    if (m_nCapacity < n) {
        // Growing by twice the old capacity as well makes later growth rare: from 100, a block of
        // 150 gives 350. The old bytes are freed and not copied, so `bytes` must not point into
        // this box.
        uint32_t cap = n + 2 * m_nCapacity;
        m_pData.reset(new uint8_t[cap]);
        m_nCapacity = cap;
    }
    // With n = 0 both pointers may be null, which memcpy does not permit.
    if (n) std::memcpy(m_pData.get(), bytes, n);
    m_nLength = n;
}

DataBox* DataQue::AcquireBox() {
    if (!m_FreeBoxes.empty()) {
        DataBox* box = m_FreeBoxes.back();
        m_FreeBoxes.pop_back();
        return box;
    }
    m_AllBoxes.push_back(std::make_unique<DataBox>());
    // The free list gets room for every box here, so PopFront can return one without allocating.
    m_FreeBoxes.reserve(m_AllBoxes.capacity());
    return m_AllBoxes.back().get();
}

void DataQue::Push(const uint8_t* bytes, uint32_t n) {
    DataBox* box = AcquireBox();
    box->Assign(bytes, n);
    box->m_pNext = nullptr;
    if (m_pTail)
        m_pTail->m_pNext = box;
    else
        m_pHead = box;
    m_pTail = box;
}

// A zero-length block in a box that never held bytes also gives null, so use Empty() to tell
// whether something is queued. The bytes stay valid until the block is popped and its box reused.
const uint8_t* DataQue::Front(uint32_t* length) const {
    if (!m_pHead) {
        if (length) *length = 0;
        return nullptr;
    }
    if (length) *length = m_pHead->m_nLength;
    return m_pHead->Data();
}

void DataQue::PopFront() {
    if (!m_pHead) return;
    DataBox* box = m_pHead;
    m_pHead = box->m_pNext;
    // Without this the next Push would link its box behind one that is already in the free list.
    if (!m_pHead) m_pTail = nullptr;
    box->m_pNext = nullptr;
    m_FreeBoxes.push_back(box);
}

// The boxes move to the free list with their buffers, so no memory is released.
void DataQue::Clear() {
    while (m_pHead) PopFront();
}
