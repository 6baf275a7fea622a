#pragma once

// The lobby-side state that the servers send in lists (channel, lobbies, rooms, players), the
// temporary records of the single-entry messages, and the recycling byte queues of the frame
// exchange.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KOGLobbyInfo {
public:
    uint32_t GetID() const { return m_nID; }
    const std::u16string& GetName() const { return m_strName; }
    uint16_t GetUserCount() const { return m_nUserCount; }
    uint16_t GetUserLimit() const { return m_nUserLimit; }
    uint32_t GetText() const { return m_nTextWord; }

    uint32_t m_nID = 0;
    std::u16string m_strName;
    uint16_t m_nUserCount = 0;
    uint16_t m_nUserLimit = 0;
    uint32_t m_nTextWord = 0;
};

struct KOGChannelRecord {
    std::u16string m_strName;
    std::map<uint32_t, KOGLobbyInfo> m_Lobbies;
};

class KOGGameChannelInfo {
public:
    virtual ~KOGGameChannelInfo() = default;
    KOGChannelRecord* FindChannel(uint16_t key);
    const KOGLobbyInfo* GetLobbyAt(const KOGChannelRecord* channel, size_t n) const;
    size_t GetChannelCount() const { return m_Channels.size(); }

    std::map<uint16_t, KOGChannelRecord> m_Channels;
};

class KOGLobbyRoom {
public:
    uint32_t m_nStatus = 0;
    std::u16string m_strName;
    uint8_t m_bPassword = 0;
    uint16_t m_nRoomNumber = 0;
    uint32_t m_nUserLimit = 0;
    uint32_t m_nUserCount = 0;
    std::set<uint32_t> m_UserIds;
    // The room's settings bytes: an owned copy in the lists, a view of the body otherwise.
    const uint8_t* m_pRoomData = nullptr;
    uint32_t m_nRoomDataLength = 0;
    std::vector<uint8_t> m_OwnedData;
};

class KOGGameLobbyRoomInfo {
public:
    virtual ~KOGGameLobbyRoomInfo() = default;
    const KOGLobbyRoom* GetRoomAt(size_t n) const;
    void ClearRooms() { m_Rooms.clear(); }

    std::map<uint16_t, KOGLobbyRoom> m_Rooms;
    std::u16string m_strFirstText, m_strSecondText;
    uint16_t m_nWordA = 0;
    uint32_t m_nWordB = 0, m_nWordC = 0, m_nWordD = 0;
};

class KOGLobbyWaitRoomPageInfo {
public:
    virtual ~KOGLobbyWaitRoomPageInfo() = default;
    const KOGLobbyRoom* GetRoomAt(size_t n) const;
    void ClearRooms() { m_Rooms.clear(); }

    std::map<uint16_t, KOGLobbyRoom> m_Rooms;
    uint16_t m_nPageWord = 0;
    uint8_t m_nRoomCount = 0;
    uint8_t m_nPageByte1 = 0, m_nPageByte2 = 0, m_nPageByte3 = 0;
};

class KOGLobbyPlayerInfo {
public:
    virtual ~KOGLobbyPlayerInfo() = default;
    uint32_t m_nUserID = 0;
    uint32_t m_nSecondWord = 0, m_nThirdWord = 0;
    std::vector<uint8_t> m_Data;  // empty when the data length is 0
};

class KOGGameLobbyPlayerInfoList {
public:
    virtual ~KOGGameLobbyPlayerInfoList() = default;
    void ClearLobbyPlayers() { m_Players.clear(); }
    std::map<uint32_t, std::unique_ptr<KOGLobbyPlayerInfo>> m_Players;
};

class KOGPlayerInfo {
public:
    virtual ~KOGPlayerInfo() = default;
    uint8_t m_nSlot = 0;
    uint32_t m_nUserID = 0;
    uint32_t m_nSecondID = 0xFFFFFFFFu;
    std::vector<uint8_t> m_Data;
    uint8_t m_bMaster = 0;
};

class KOGGameRoomPlayerList {
public:
    virtual ~KOGGameRoomPlayerList() = default;
    size_t GetPlayerCount() const { return m_Players.size(); }
    const KOGPlayerInfo* GetPlayerAt(size_t n) const;
    void ClearRoomPlayers() { m_Players.clear(); }

    uint32_t m_nRoomWord = 0;
    std::map<uint32_t, std::unique_ptr<KOGPlayerInfo>> m_Players;
};

// The lobby and room data of the game's context, made on first use and freed with it.
KOGGameChannelInfo& KOGChannelInfo();
KOGGameLobbyRoomInfo& KOGLobbyRoomInfo();
KOGLobbyWaitRoomPageInfo& KOGWaitRoomPage();
KOGGameLobbyPlayerInfoList& KOGLobbyPlayers();
KOGGameRoomPlayerList& KOGRoomPlayers();

// The lobby types a channel's lobbies have (0 to 6); a lobby of another type is damaged.
inline constexpr uint16_t kKOGLobbyTypes = 7;

// List updates. Each checks the whole body first and changes nothing when it does not hold
// what its counts and lengths say (false).
bool FillChannelInfo(const uint8_t* body, uint32_t length);
// Also false when a lobby's type is none of the lobby types or it counts more players than its
// limit.
bool UpdateChannelLobbies(const uint8_t* body, uint32_t length);
bool FillLobbyRoomInfo(const uint8_t* body, uint32_t length);
bool FillWaitRoomPage(const uint8_t* body, uint32_t length);
bool FillLobbyPlayerList(const uint8_t* body, uint32_t length);
bool FillRoomPlayerList(const uint8_t* body, uint32_t length);
// Single records (the whole body); the room record views the body's room data.
bool ReadSingleRoom(const uint8_t* body, uint32_t length, KOGLobbyRoom& room);
bool ReadLobbyPlayer(const uint8_t* body, uint32_t length, KOGLobbyPlayerInfo& player);
bool ReadRoomPlayer(const uint8_t* body, uint32_t length, KOGPlayerInfo& player);

// A reusable byte block.
class DataBox {
public:
    virtual ~DataBox() = default;
    void Assign(const uint8_t* bytes, uint32_t n);
    const uint8_t* Data() const { return m_pData.get(); }
    uint32_t Length() const { return m_nLength; }
    uint32_t Capacity() const { return m_nCapacity; }

private:
    friend class DataQue;
    std::unique_ptr<uint8_t[]> m_pData;
    uint32_t m_nLength = 0;
    uint32_t m_nCapacity = 0;
    DataBox* m_pNext = nullptr;
};

// A queue of byte blocks that keeps every box it made and reuses them: steady traffic
// allocates nothing once the boxes have grown to the largest block.
class DataQue {
public:
    virtual ~DataQue() = default;
    void Push(const uint8_t* bytes, uint32_t n);
    DataBox* AcquireBox();
    const uint8_t* Front(uint32_t* length) const;
    void PopFront();
    void Clear();
    bool Empty() const { return m_pHead == nullptr; }
    size_t BoxCount() const { return m_AllBoxes.size(); }
    // Iteration over the queued blocks, oldest first.
    const DataBox* First() const { return m_pHead; }
    static const DataBox* Next(const DataBox* box) { return box->m_pNext; }

private:
    DataBox* m_pHead = nullptr;
    DataBox* m_pTail = nullptr;
    std::vector<std::unique_ptr<DataBox>> m_AllBoxes;
    std::vector<DataBox*> m_FreeBoxes;
};
