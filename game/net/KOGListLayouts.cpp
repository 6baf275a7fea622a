/*
 * Describes message bodies as constant field tables and builds one layout object from each use of
 * a table. A table entry gives a field's byte offset, and its place in the table is the place of
 * its value in the writer's argument order. Moving an entry therefore changes what callers must
 * pass, even if its offset stays the same. Variable parts name the table index of the field that
 * holds their count or length.
 */
#include "net/KOGListLayouts.h"

using namespace kogf;

namespace {

constexpr KOGField kChannelHeadFields[] = {U16(0)};
constexpr KOGField kChannelRecordFields[] = {Name(0)};
// The reserved bytes run from 2 to 66, which is where kLobbyRecordsAt puts the first record.
constexpr KOGField kLobbyHeadFields[] = {U16(0), Pad(2, 64)};
// The padding brings the record to 76 + 64 = 140 bytes, the stride between lobby records.
constexpr KOGField kLobbyRecordFields[] = {Name(0), U16(64), U16(66), U16(68), U32(72), Pad(76, 64)};

// Records takes an offset, an element size and the index of the count field, here entry 5, the
// byte at 0x49. With two users the ids sit at 0x50 and 0x54, and the room data bytes follow from
// 0x58.
constexpr KOGField kListRoomFields[] = {U8(0),    Name(2),  U8(0x42),  U16(0x44),
                                        U8(0x48), U8(0x49), U32(0x4C), Records(0x50, 4, 5)};
constexpr KOGField kLobbyRoomListHeadFields[] = {Name(4),   Name(0x44), U16(0x84),
                                                 U16(0x86), U16(0x88),  U16(0x8A)};
// The two padding bytes end the head at 12, matching kRoomPageRecordsAt.
constexpr KOGField kRoomPageHeadFields[] = {U16(4), U8(6), U8(7), U8(8), U8(9), Pad(10, 2)};
constexpr KOGField kSingleRoomFields[] = {U8(0),    Name(2),  U8(0x42),  U16(0x44),
                                          U8(0x46), U8(0x47), U32(0x48), Records(0x4C, 4, 5)};

constexpr KOGField kLobbyPlayerHeadFields[] = {U16(4), Pad(6, 2)};
// Block takes its length from table entry 3, the word at offset 12, so inserting a field before
// that entry means changing the index too.
constexpr KOGField kLobbyPlayerFields[] = {U32(0), U32(4), U32(8), U32(12), Block(16, 3)};
constexpr KOGField kRoomPlayerHeadFields[] = {U16(4), U8(6), U8(7)};
constexpr KOGField kRoomPlayerFields[] = {U8(0), U32(4), U32(8), U32(12), Block(16, 3)};
constexpr KOGField kSingleRoomPlayerFields[] = {U32(4), U32(8), U8(16), U32(20), Block(24, 3)};

constexpr KOGField kRelationHeadFields[] = {U32(4)};
// The status length is entry 5 because both names count as one entry each; its bytes start at 140.
constexpr KOGField kRelationEntryFields[] = {U32(0),  Name(4),  Name(68),     U8(132),
                                             U8(133), U32(136), Block(140, 5)};
constexpr KOGField kRelationStatusFields[] = {U8(0), U8(1), U16(2), U32(4), U32(8), U32(12), Pad(16, 8)};

// The last head field ends at 10, where the texts begin.
constexpr KOGField kShopBlockHeadFields[] = {S16(2), S16(4), S16(6), S16(8)};
constexpr KOGField kShopEntryFields[] = {U32(0), U8(4), U8(5), Pad(6, 14)};

constexpr KOGField kQuestLineFields[] = {U32(4), S32(12)};

// The narrow text covers bytes 37 to 136, so the count byte follows at 137, and the padding
// completes 144 bytes.
constexpr KOGField kItemObjectFields[] = {U32(0),          U32(4),  U16(12),    U8(14), U8(15),
                                          S16(20),         U16(22), F64(24),    U8(32), U8(35),
                                          Narrow(37, 100), U8(137), Pad(138, 6)};

constexpr KOGField kComputerPlayerFields[] = {U32(0), U16(4), U16(6)};
constexpr KOGField kRoomDataRecordFields[] = {U8(0), U8(1)};

constexpr KOGField kControlRoomDataFields[] = {U8(0), U8(2)};
// Shared by the four control kinds whose fixed part is just the kind byte. The padding byte makes
// it two bytes long, so a payload starts at kControlPayloadAt.
constexpr KOGField kControlKindFields[] = {U8(0), Pad(1, 1)};
// The 32-bit values start at offset 2, directly after the two leading bytes, with no alignment
// gap.
constexpr KOGField kControlGameInitFields[] = {U8(0), U32(2), U32(6)};
constexpr KOGField kControlStartFields[] = {U8(0), U32(2), U8(6)};
constexpr KOGField kControlNotifyFields[] = {U8(0), S8(2)};
constexpr KOGField kSeatEntryFields[] = {S8(0), U8(1), U32(4)};
constexpr KOGField kFrameBlockFields[] = {U8(0), U8(1), U16(2), Block(4, 2)};

}  // namespace

namespace KOGLists {

// The extern declarations in the included header give these const objects external linkage;
// without them each would be local to this source file.
const KOGLayout kChannelHead = KOGMakeLayout(kChannelHeadFields);
const KOGLayout kChannelRecord = KOGMakeLayout(kChannelRecordFields);
const KOGLayout kLobbyHead = KOGMakeLayout(kLobbyHeadFields);
const KOGLayout kLobbyRecord = KOGMakeLayout(kLobbyRecordFields);
const KOGLayout kListRoom = KOGMakeLayout(kListRoomFields);
const KOGLayout kLobbyRoomListHead = KOGMakeLayout(kLobbyRoomListHeadFields);
const KOGLayout kRoomPageHead = KOGMakeLayout(kRoomPageHeadFields);
const KOGLayout kSingleRoom = KOGMakeLayout(kSingleRoomFields);
const KOGLayout kLobbyPlayerHead = KOGMakeLayout(kLobbyPlayerHeadFields);
const KOGLayout kLobbyPlayer = KOGMakeLayout(kLobbyPlayerFields);
const KOGLayout kRoomPlayerHead = KOGMakeLayout(kRoomPlayerHeadFields);
const KOGLayout kRoomPlayer = KOGMakeLayout(kRoomPlayerFields);
const KOGLayout kSingleRoomPlayer = KOGMakeLayout(kSingleRoomPlayerFields);
const KOGLayout kRelationHead = KOGMakeLayout(kRelationHeadFields);
const KOGLayout kRelationEntry = KOGMakeLayout(kRelationEntryFields);
const KOGLayout kRelationStatus = KOGMakeLayout(kRelationStatusFields);
const KOGLayout kShopBlockHead = KOGMakeLayout(kShopBlockHeadFields);
const KOGLayout kShopEntry = KOGMakeLayout(kShopEntryFields);
const KOGLayout kQuestLine = KOGMakeLayout(kQuestLineFields);
const KOGLayout kItemObject = KOGMakeLayout(kItemObjectFields);
const KOGLayout kComputerPlayer = KOGMakeLayout(kComputerPlayerFields);
const KOGLayout kRoomDataRecord = KOGMakeLayout(kRoomDataRecordFields);
const KOGLayout kControlRoomData = KOGMakeLayout(kControlRoomDataFields);
const KOGLayout kControlFrames = KOGMakeLayout(kControlKindFields);
const KOGLayout kControlGameInit = KOGMakeLayout(kControlGameInitFields);
const KOGLayout kControlStart = KOGMakeLayout(kControlStartFields);
const KOGLayout kControlSeats = KOGMakeLayout(kControlKindFields);
const KOGLayout kControlAnnounce = KOGMakeLayout(kControlKindFields);
const KOGLayout kControlEnd = KOGMakeLayout(kControlKindFields);
const KOGLayout kControlNotify = KOGMakeLayout(kControlNotifyFields);
const KOGLayout kSeatEntry = KOGMakeLayout(kSeatEntryFields);
const KOGLayout kFrameBlock = KOGMakeLayout(kFrameBlockFields);

}  // namespace KOGLists
