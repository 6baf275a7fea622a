#pragma once

// The bodies that the client reads with code of its own rather than through a catalogue row
// (the list messages, the single room and player records, the shop block, the item object
// record and the room control records), written once as layout tables so that a server writes
// exactly the bytes the list updates (KOGNetData) and the room data handling (KOGRoom) read.
//
// A list body is a head followed by its records, the first at the head's records offset. A
// record of varying length ends in its variable parts, which follow its fixed fields in the order
// the comment gives. Field order in a table is the order of the values a writer passes; fields
// that only give the body its length (reserved bytes) come last.

#include <cstdint>

#include "net/KOGFieldLayout.h"

namespace KOGLists {

// 0x200C: count; names of 64 bytes from offset 2.
extern const KOGLayout kChannelHead;  // count
inline constexpr uint16_t kChannelRecordsAt = 2;
extern const KOGLayout kChannelRecord;  // name

// 0x200B: count; lobby records of 140 bytes from offset 66.
extern const KOGLayout kLobbyHead;  // count
inline constexpr uint16_t kLobbyRecordsAt = 0x42;
extern const KOGLayout kLobbyRecord;  // name, lobby id, user count, user limit, text word

// Room record of the two room lists: status, name, password flag, room number, user limit, user
// count u, room data length x, then u user ids (the records field), then the x room data bytes.
extern const KOGLayout kListRoom;
// 0x2010: first text, second text, words A, B, C, room count r; r list rooms from offset 140.
extern const KOGLayout kLobbyRoomListHead;
inline constexpr uint16_t kLobbyRoomListRecordsAt = 0x8C;
// 0x304C: page word, page byte 3, page byte 2, page byte 1, room count r; list rooms from 12.
extern const KOGLayout kRoomPageHead;
inline constexpr uint16_t kRoomPageRecordsAt = 12;
// 0x2012 and 0x2014, the whole body: as kListRoom, packed 4 bytes tighter.
extern const KOGLayout kSingleRoom;

// 0x2011: count; lobby players from offset 8. The lobby player record is also the whole body of
// 0x2015 and 0x2017: user id, second word, third word, data length d, d data bytes.
extern const KOGLayout kLobbyPlayerHead;  // count
inline constexpr uint16_t kLobbyPlayerRecordsAt = 8;
extern const KOGLayout kLobbyPlayer;

// 0x201C: room word, master slot, count; room players from offset 8: slot, user id, second id,
// data length d, d data bytes.
extern const KOGLayout kRoomPlayerHead;
inline constexpr uint16_t kRoomPlayerRecordsAt = 8;
extern const KOGLayout kRoomPlayer;
// 0x201A and 0x201D, the whole body: user id, second id, slot, data length d, d data bytes.
extern const KOGLayout kSingleRoomPlayer;

// 0x2033: entry count; entries from offset 8: character id, name, comment, relation flag,
// on-line flag, status length n, n status bytes.
extern const KOGLayout kRelationHead;
inline constexpr uint16_t kRelationRecordsAt = 8;
extern const KOGLayout kRelationEntry;
// The 24-byte relation status: sex, location kind, lobby word, two values, experience.
extern const KOGLayout kRelationStatus;

// The shop block of 0x3025 (from body offset 12): the three text lengths and the entry count;
// the texts follow from offset 10 one after another, then the 20-byte entries: item id, first
// value, second value.
extern const KOGLayout kShopBlockHead;
inline constexpr uint16_t kShopTextsAt = 10;
extern const KOGLayout kShopEntry;

// One quest of the quest record 0x807B (records from body offset 24): quest index, wins; 16 bytes.
extern const KOGLayout kQuestLine;
inline constexpr uint16_t kQuestLineSize = 16;

// The 144-byte item object record: object id, item id, count, bag tab, kind letter, bag
// position, item word, item value, expired flag, opened flag, member text, item value count.
extern const KOGLayout kItemObject;

// The 8-byte computer-player record of 0x808B, 0x808D and 0x808F: computer player id,
// parameter (the AI index; 0 while none is chosen), position.
extern const KOGLayout kComputerPlayer;
inline constexpr uint16_t kComputerPlayerSize = 8;

// A room data record as a member sends it: type, record length (data length + 2), data from 2.
extern const KOGLayout kRoomDataRecord;
inline constexpr uint8_t kRoomDataHeadSize = 2;

// Room control records (0x2022 from body offset 4), by kind byte; byte 1 is not read.
extern const KOGLayout kControlRoomData;  // 1: kind, type, data from 3
extern const KOGLayout kControlFrames;    // 2: kind; player blocks from 2
extern const KOGLayout kControlGameInit;  // 3: kind, seed, value
extern const KOGLayout kControlStart;     // 4: kind, seed, peer-to-peer flag
extern const KOGLayout kControlSeats;     // 5: kind; six seat entries from 2
extern const KOGLayout kControlAnnounce;  // 6: kind
extern const KOGLayout kControlEnd;       // 7: kind; result record from 2
extern const KOGLayout kControlNotify;    // 8: kind, value
inline constexpr uint16_t kControlPayloadAt = 2;
// One seat entry of kind 5: slot (-1 for none), ready flag, state.
extern const KOGLayout kSeatEntry;
inline constexpr uint16_t kSeatEntrySize = 8;
// One player block of a frame package with a single chunk: chunk count, player slot, chunk
// length n, then the n bytes of the player's room data records.
extern const KOGLayout kFrameBlock;

// The body of 0x2022 holds four bytes that are not read before its control record.
inline constexpr uint16_t kRoomUserDataRecordAt = 4;

enum ControlKind : uint8_t {
    kKindRoomData = 1,
    kKindFrames = 2,
    kKindGameInit = 3,
    kKindStart = 4,
    kKindSeats = 5,
    kKindAnnounce = 6,
    kKindEnd = 7,
    kKindNotify = 8,
};

}  // namespace KOGLists
