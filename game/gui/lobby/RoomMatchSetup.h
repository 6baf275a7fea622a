#pragma once

// What the waiting room hands over when the server starts its match: the room's players with
// their avatar records and the match's setup, given to the hooks the loading passage installs.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// The 464-byte avatar record of a room slot, read in place.
struct CRoomAvatar {
    static constexpr size_t kSize = 464;
    uint8_t bytes[kSize] = {};

    int32_t CharacterId() const;
    std::u16string Name() const;
    std::u16string Comment() const;
    uint8_t BodyType() const;
    uint32_t Item(int slot) const;
    int32_t Games() const;
    int32_t Wins() const;
    int32_t Goals() const;
    int32_t Assists() const;
    int32_t Disconnections() const;
    int32_t Manner() const;
    int32_t ClubId() const;
    uint32_t Experience(int n) const;
};

// One player of the match as the room hands it over: seat, slot (or AI id), position, avatar,
// icons and whether a computer plays it.
struct CRoomMatchPlayer {
    int32_t seat = 0;
    int32_t team = 0;
    int32_t slotOrAiId = 0;
    int32_t position = 0;
    uint8_t aZoneEnable = 0;
    float aZoneHeight = 0.0f;
    float aZoneAngle = 0.0f;
    CRoomAvatar avatar;
    int32_t levelIcon = 0;
    int32_t emblems[3] = {};
    int32_t levelIconFrame = 0;
    bool computer = false;
};

// The match the room hands over at the server's game start.
struct CRoomMatchSetup {
    int32_t value = 0;
    int32_t roomNumber = 0;
    std::u16string roomName;
    int16_t mapId = 0;
    uint16_t mode = 0;
    int32_t ownSeat = -1;
    uint32_t lobbyId = 0;
    int32_t eventValue = -1;
    int32_t userIds[6] = {-1, -1, -1, -1, -1, -1};
    int32_t humans = 0;
    std::map<int32_t, CRoomMatchPlayer> players;    // by seat
    std::map<int32_t, CRoomMatchPlayer> computers;  // by seat
};

// What the room asks of the match and loading screen when a match starts.
class CRoomMatchHooks {
public:
    virtual ~CRoomMatchHooks() = default;
    // The normal game mode takes the match; the loading screen is built for an online match.
    virtual void OnRoomGameInit(const CRoomMatchSetup&) {}
};
CRoomMatchHooks& RoomMatchHooks();
// Installs hooks (null restores the built-in ones); the caller keeps them alive.
void SetRoomMatchHooks(CRoomMatchHooks* hooks);
