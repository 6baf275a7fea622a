/*
 * Defines body layouts for client requests and the calls that fill them in and send them. A table
 * ties a request number, with a flag for UDP, to a list of fields at byte offsets. A sender passes
 * its values in field order, SendWith or SendUdpWith fills in the reserved places, KOGWriteFields
 * turns the result into bytes and the NetCore port sends them. The port, user id, lobby number and
 * peer map come from the shared KOGClient state, and without a port nothing goes out. Match data
 * is first deflated into one shared buffer, then sent to peers by UDP or as an ordinary request.
 */
#include "net/KOGRequests.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "net/KOGClient.h"

using namespace kogf;
using namespace kogv;

namespace {

// An array can't have zero elements in C++, so a request without a body still needs one entry.
// Being hidden, it takes no value, and senders such as SendWaitPoll pass an empty list.
constexpr KOGField kNoBody[] = {Hide(Const(0))};
constexpr KOGField kHelloAnswer[] = {U16(0), U16(2)};
constexpr KOGField kLogon[] = {Name(0, 256), Name(256, 256), Name(512, 256), U8(768), U32(772)};
constexpr KOGField kProxyAddress[] = {Narrow(0, 32)};
constexpr KOGField kByte0[] = {U8(0)};
constexpr KOGField kWord0[] = {U16(0)};
constexpr KOGField kId0[] = {U32(0)};
constexpr KOGField kIdId[] = {U32(0), U32(4)};
constexpr KOGField kIdIdId[] = {U32(0), U32(4), U32(8)};
constexpr KOGField kIdx4[] = {U32(0), U32(4), U32(8), U32(12)};
constexpr KOGField kIdx5[] = {U32(0), U32(4), U32(8), U32(12), U32(16)};
// Offsets are in bytes from the start of the body. A name without a width takes 64 bytes, as 8 +
// 64 = 72 and 72 + 64 = 136 show. The 6 in Block(140, 6) is the position in this list, counted
// from zero, of the field that holds the block's length, here U32(136). Reserved entries count
// too, so adding or removing an entry before that field means changing the number.
constexpr KOGField kCreateRoom[] = {U32(0), U16(4), U8(6), U8(7), Name(8), Name(72), U32(136), Block(140, 6)};
constexpr KOGField kJoinRoom[] = {U32(0), U16(4), U16(6), Name(8)};
constexpr KOGField kIdWordWord[] = {U32(0), U16(4), U16(6)};
constexpr KOGField kRoomDataReq[] = {U32(0), Pad(4, 4), TailBytes(8), TailLength(8)};
// The reserved bytes at 4 put the 64-bit counter on an eight-byte boundary, and those at 20 bring
// the body to 24 bytes.
constexpr KOGField kPing[] = {U32(0), Pad(4, 4), U64(8), U32(16), Pad(20, 4)};
constexpr KOGField kToPeerTcp[] = {U32(0), U32(4), Pad(8, 4), TailBytes(12), TailLength(12)};
constexpr KOGField kShopInfoReq[] = {Pad(0, 4), U16(4), Pad(6, 2)};
// The length is entry 2 because the reserved entry at the start counts as entry 0, although
// SendCreateCharacter gives no value for it.
constexpr KOGField kCreateChar[] = {Pad(0, 4), U32(4), U32(8), Block(12, 2)};
// The sender's own user id goes at 4 here, after reserved bytes, while kIdObj has it at 0. Both
// carry two numbers, but they can't replace each other.
constexpr KOGField kCharOfOwn[] = {Pad(0, 4), U32(4), U32(8)};
constexpr KOGField kRoomPage[] = {Pad(0, 4), U8(4), U8(5), U8(6), Pad(7, 1)};
constexpr KOGField kIdName[] = {U32(0), Name(4)};
constexpr KOGField kRoomInvite[] = {U32(0), U32(4), U32(8), U32(12), U16(16), Pad(18, 2), Block(20, 4)};

// Items and shop.
constexpr KOGField kBuyItem[] = {U32(0),  Pad(4, 4), U16(8), Pad(10, 2), U32(12),
                                 U16(16), U16(18),   U8(20), Pad(21, 3)};
constexpr KOGField kIdObj[] = {U32(0), Pad(4, 4), U32(8)};
constexpr KOGField kEquip[] = {U32(0), Pad(4, 4), U32(8), U16(12), Pad(14, 2)};
// The eight reserved bytes cover the place where kEquip holds the object number, so the two words
// start at 12.
constexpr KOGField kUnload[] = {U32(0), Pad(4, 8), U16(12), U16(14)};
constexpr KOGField kMoveItem[] = {U32(0), Pad(4, 4), U32(8), U16(12), Pad(14, 6)};
constexpr KOGField kSeparate[] = {U32(0), Pad(4, 4), U32(8), U16(12), U16(14)};
constexpr KOGField kIdObjObj[] = {U32(0), Pad(4, 4), U32(8), U32(12)};
constexpr KOGField kFixItem[] = {U32(0), Pad(4, 4), U32(8), U32(12), U16(16), U8(18), Pad(19, 1)};
// Twelve ids of four bytes fill the 48 bytes. This width, the local arrays in the two set senders
// and the count they give PackIds have to change together.
constexpr KOGField kSeparateSet[] = {Pad(0, 8), U32(8), Bytes(12, 48)};
constexpr KOGField kCombineSet[] = {Pad(0, 8), U32(8), U32(12), Bytes(16, 48)};
constexpr KOGField kValue4[] = {Pad(0, 4), U32(4)};

// Chat, friends, mail, notices.
constexpr KOGField kChatPlayersHead[] = {U32(0), U16(4), U8(6), U8(7), TailBytes(8), TailLength(8)};
constexpr KOGField kChatWordText[] = {U32(0), U16(4), U8(6), Pad(7, 1), Block(8, 2)};
constexpr KOGField kChatIdText[] = {U32(0), U32(4), U8(8), Pad(9, 3), Block(12, 2)};
constexpr KOGField kWhisper[] = {U32(0), Name(4), U8(68), U8(69), Pad(70, 2), Block(72, 2)};
constexpr KOGField kReserved4[] = {Pad(0, 4)};
constexpr KOGField kGetNotice[] = {U32(0), U16(4), Pad(6, 2)};
constexpr KOGField kIdMaskName[] = {U32(0), U32(4), Name(8)};
constexpr KOGField kIdMaskIdPad[] = {U32(0), U32(4), U32(8), Pad(12, 128)};
constexpr KOGField kComment[] = {U32(0), U32(4), U32(8), Pad(12, 128), Name(140)};
// The two texts lie back to back after the fixed part. The subject starts at 84, and TextAt places
// the text at 84 plus the value of entry 4, the subject's length in bytes. With a subject of 6
// bytes the text starts at 90.
constexpr KOGField kMail[] = {U32(0),  Pad(4, 68), U32(72),  U32(76),
                              U16(80), U16(82),    Tail(84), TextAt(84, 4)};
constexpr KOGField kReadMail[] = {U32(0), Pad(4, 4), U32(8), U32(12), Pad(16, 4)};
// Arranged like kMail but with no recipient or extra number, so the lengths sit at 72 and 74 and
// TextAt refers to entry 2.
constexpr KOGField kGmMail[] = {U32(0), Pad(4, 68), U16(72), U16(74), Tail(76), TextAt(76, 2)};
constexpr KOGField kDeleteMail[] = {U32(0), Pad(4, 4), U32(8), U32(12)};

// Player data, missions, quests, lobby events, computer players.
constexpr KOGField kCheckName[] = {U32(0), Name(4, 62), Pad(66, 2)};
constexpr KOGField kSelfComment[] = {U32(0), U32(4), U8(8), Pad(9, 3), Block(12, 2)};
constexpr KOGField kTrain[] = {U32(0), U32(4), U16(8), Pad(10, 2)};
constexpr KOGField kPlayerState[] = {U32(0), U16(4), Pad(6, 2)};
constexpr KOGField kPlayerPage[] = {Pad(0, 4), U8(4), U8(5), Pad(6, 2)};
constexpr KOGField kSelectCharData[] = {U32(0), U32(4), U32(8), Block(12, 2)};
constexpr KOGField kIdPadId[] = {U32(0), Pad(4, 4), U32(8)};
// The records start at 12, take four bytes each and number as many as entry 2 says. Three ids give
// 12 bytes of records and a body of 24.
constexpr KOGField kObjectList[] = {U32(0), U32(4), U32(8), Records(12, 4, 2)};
constexpr KOGField kLobbyEventRule[] = {Pad(0, 4), U16(4), Pad(6, 2)};
constexpr KOGField kAIOperation[] = {Pad(0, 4), U32(4), U32(8), U32(12), U16(16), U16(18)};

// Clubs.
constexpr KOGField kGuildCreate[] = {U32(0),         Pad(4, 4),   U32(8),   U32(12),        Bytes(16, 96),
                                     Bytes(112, 64), Pad(176, 4), U32(180), Counted(184, 7)};
constexpr KOGField kGuildJoinRequest[] = {U32(0), Pad(4, 4), U32(8), U32(12), Tail(16)};
constexpr KOGField kGuildAnswer[] = {U32(0), U32(4), Pad(8, 4), U32(12), U32(16), U8(20), Pad(21, 3)};
constexpr KOGField kGuildClubName[] = {U32(0), U32(4), Pad(8, 4), Name(12)};
constexpr KOGField kGuildInvite[] = {U32(0), U32(4), U32(8), Pad(12, 4), U16(16), Pad(18, 2)};
constexpr KOGField kGuildClub[] = {U32(0), U32(4), Pad(8, 4)};
constexpr KOGField kGuildClubChar[] = {U32(0), U32(4), Pad(8, 4), U32(12)};
constexpr KOGField kGuildRank[] = {U32(0), U32(4), Pad(8, 4), Name(12), U16(76), Pad(78, 2)};
constexpr KOGField kGuildBbs[] = {U32(0), U32(4), Pad(8, 4), U32(12), U32(16), U8(20), Pad(21, 3), Tail(24)};
constexpr KOGField kGuildPower[] = {U32(0), U32(4), Pad(8, 4), U32(12), U8(16), U8(17), Pad(18, 2)};
constexpr KOGField kGuildSettings[] = {U32(0), U32(4), Pad(8, 4), U32(12), Bytes(16, 8)};
constexpr KOGField kGuildInfo[] = {U32(0), U32(4), Pad(8, 4), U32(12), U16(16), Pad(18, 2), Tail(20)};
constexpr KOGField kGuildBuyBonus[] = {U32(0), U32(4), Pad(8, 4), U32(12), U32(16), U32(20)};
constexpr KOGField kGuildRankUp[] = {U32(0), U32(4), Pad(8, 4), U16(12), Pad(14, 2), Records(16, 4, 3)};
constexpr KOGField kGuildOption[] = {U32(0), Pad(4, 4), U8(8), Pad(9, 3)};
constexpr KOGField kIdPad4[] = {U32(0), Pad(4, 4)};

// Peer transport.
constexpr KOGField kUdpLogon[] = {U32(0), Narrow(4, 16), U16(20), Pad(22, 2)};
constexpr KOGField kPeerData[] = {U32(0), TailBytes(4), TailLength(4)};
// The values from 8 to 23 take 8 + 4 + 4 = 16 bytes, the same stretch as Bytes(8, 16) in
// kPeerPingReturn. An answer can thus carry them back as one block, as long as both layouts keep
// that extent.
constexpr KOGField kPeerPing[] = {U32(0), Pad(4, 4), U64(8), S32(16), U32(20)};
constexpr KOGField kPeerPingReturn[] = {U32(0), Pad(4, 4), Bytes(8, 16)};

// REQ and UDP rows differ in the last member only, the flag that KOGFindRequest compares together
// with the number.
#define REQ(id, sender, layout)                  \
    KOGRequestRow {                              \
        id, sender, KOGMakeLayout(layout), false \
    }
#define UDP(id, sender, layout)                 \
    KOGRequestRow {                             \
        id, sender, KOGMakeLayout(layout), true \
    }

// Rows may share a layout: kIdIdId serves six of them, from adding a friend to starting a quest.
// Changing a shared array changes the body of every request that uses it, so a request that needs
// another field should get an array of its own. The text is a label and plays no part in the
// lookup.
const KOGRequestRow kRequests[] = {
    REQ(0x3000, "hello answer", kHelloAnswer),
    REQ(0x3001, "log-on", kLogon),
    REQ(0x308A, "first proxy answer", kNoBody),
    REQ(0x308B, "second proxy answer", kProxyAddress),
    REQ(0x3002, "SendGetChannelInfo", kByte0),
    REQ(0x3003, "SendEnterLobby", kWord0),
    REQ(0x3004, "ExitLobby", kNoBody),
    REQ(0x3006, "SendCreateRoom", kCreateRoom),
    REQ(0x3007, "SendJoinRoom", kJoinRoom),
    REQ(0x3008, "SendJoinInvitedRoom", kIdWordWord),
    REQ(0x3009, "SendQuickJoin", kIdWordWord),
    REQ(0x300A, "ExitRoom", kId0),
    REQ(0x300B, "KickOut", kIdId),
    REQ(0x300C, "SendRoomData", kRoomDataReq),
    REQ(0x300F, "SendPing", kPing),
    REQ(0x3012, "SendToPeer", kToPeerTcp),
    REQ(0x3014, "SdMSG_GetAccountData", kNoBody),
    REQ(0x3015, "SendGetCharacterData", kId0),
    REQ(0x3016, "SendGetCharacterItems", kId0),
    REQ(0x3018, "SendGetShopInfo", kShopInfoReq),
    REQ(0x301E, "SendCreateCharacter", kCreateChar),
    REQ(0x301F, "SendDeleteCharacter", kCharOfOwn),
    REQ(0x3020, "SendSelectCharacter", kCharOfOwn),
    REQ(0x304B, "SendGetRoomPage", kRoomPage),
    REQ(0x3050, "SendWaitPoll", kNoBody),
    REQ(0x1073, "SendGetCharIdByName", kIdName),
    REQ(0x1075, "SendRoomInvite", kRoomInvite),
    REQ(0x8000, "SendBuyItem", kBuyItem),
    REQ(0x8002, "SendDropItem", kIdObj),
    REQ(0x8009, "SendEquipItem", kEquip),
    REQ(0x800A, "SendUnloadItem", kUnload),
    REQ(0x800B, "SendOpenPackage", kIdObj),
    REQ(0x8012, "SendMoveItem", kMoveItem),
    REQ(0x8015, "SendSeparateItem", kSeparate),
    REQ(0x8016, "SendStackUpItem", kIdObjObj),
    REQ(0x8033, "SendFixItem", kFixItem),
    REQ(0x804B, "SendUseItem", kIdObj),
    REQ(0x8056, "SendUseItemToChar", kIdObjObj),
    REQ(0x80D9, "SendSeparateSetItem", kSeparateSet),
    REQ(0x80DA, "SendCombineSetItem", kCombineSet),
    REQ(0x80DF, "SendBoxConfirm", kValue4),
    REQ(0x80E1, "SendGetSelfBalance", kValue4),
    REQ(0x303A, "SendChatToPlayers", kChatPlayersHead),
    REQ(0x3044, "SendChatShout", kChatWordText),
    REQ(0x3045, "SendChatClub", kChatIdText),
    REQ(0x304D, "SendChatLobby", kChatWordText),
    REQ(0x3064, "SendChatWhisper", kWhisper),
    REQ(0x80D0, "SendChatWithItem", kChatIdText),
    REQ(0x3042, "SendLobbyHello", kReserved4),
    REQ(0x304F, "SendGetNotice", kGetNotice),
    REQ(0x302C, "SendAddFriend", kIdIdId),
    REQ(0x302D, "SendAddFriendByName", kIdMaskName),
    REQ(0x302E, "SendDeleteFriend", kIdMaskIdPad),
    REQ(0x302F, "SendAddEnemy", kIdIdId),
    REQ(0x3030, "SendAddEnemyByName", kIdMaskName),
    REQ(0x3031, "SendDeleteEnemy", kIdMaskIdPad),
    REQ(0x306B, "SendChangeFriendComment", kComment),
    REQ(0x306C, "SendChangeEnemyComment", kComment),
    REQ(0x305C, "SendGetMailList", kIdIdId),
    REQ(0x305D, "SendMail", kMail),
    REQ(0x305E, "SendReadMail", kReadMail),
    REQ(0x3061, "SendGmMail", kGmMail),
    REQ(0x3067, "SendDeleteMail", kDeleteMail),
    REQ(0x3068, "SendCheckMailLimit", kIdId),
    REQ(0x8029, "SendCheckNewName", kCheckName),
    REQ(0x802F, "SendChangeSelfComment", kSelfComment),
    REQ(0x8030, "SendTrainAttribute", kTrain),
    REQ(0x8041, "SendPlayerState", kPlayerState),
    REQ(0x8043, "SendGetPlayerPage", kPlayerPage),
    REQ(0x8044, "SendGetPlayerData", kIdIdId),
    REQ(0x804E, "SendSelectCharacterData", kSelectCharData),
    REQ(0x8050, "SendChangeFriendMode", kIdIdId),
    REQ(0x805A, "SendGetOnlinePlayerData", kIdPadId),
    REQ(0x8065, "SendGetMissionRecord", kIdId),
    REQ(0x8067, "SendMatchObjectList", kObjectList),
    REQ(0x8068, "SendGetMissionResult", kIdId),
    REQ(0x806B, "SendMissionEnd", kIdx5),
    REQ(0x807A, "SendGetQuestRecord", kIdId),
    REQ(0x807C, "SendQuestClear", kIdx4),
    REQ(0x807E, "SendQuestStart", kIdIdId),
    REQ(0x8080, "SendQuestFail", kIdx4),
    REQ(0x8081, "SendQuestQuit", kIdx4),
    REQ(0x8073, "SendGetLobbyEvent", kWord0),
    REQ(0x8074, "SendGetLobbyEventRule", kLobbyEventRule),
    REQ(0x8084, "SendAIOperation", kAIOperation),
    REQ(0x8090, "SendGetVugeList", kNoBody),
    REQ(0x8093, "SendGuildCreate", kGuildCreate),
    REQ(0x8094, "SendGuildJoinRequest", kGuildJoinRequest),
    REQ(0x8095, "SendGuildCancelRequest", kIdId),
    REQ(0x8096, "SendGuildJoinAnswer", kGuildAnswer),
    REQ(0x8097, "SendGuildAddMember", kGuildClubName),
    REQ(0x8099, "SendGuildInviteAccept", kGuildInvite),
    REQ(0x809A, "SendGuildExit", kGuildClub),
    REQ(0x809B, "SendGuildRemoveMember", kGuildClubChar),
    REQ(0x809C, "SendGuildInviteByName", kGuildClubName),
    REQ(0x809D, "SendGuildErase", kGuildClub),
    REQ(0x809E, "SendGuildCancelErase", kGuildClub),
    REQ(0x80A0, "SendGuildChangeMemberRank", kGuildRank),
    REQ(0x80A1, "SendGetGuildSummary", kGuildClub),
    REQ(0x80A2, "SendGetGuildDetail", kGuildClub),
    REQ(0x80A3, "SendGuildBbsMessage", kGuildBbs),
    REQ(0x80A5, "SendGuildSetPower", kGuildPower),
    REQ(0x80A6, "SendGuildChangeSettings", kGuildSettings),
    REQ(0x80A8, "SendGuildChangeInfo", kGuildInfo),
    REQ(0x80A9, "SendGuildBuyBonus", kGuildBuyBonus),
    REQ(0x80AA, "SendGuildRankUp", kGuildRankUp),
    REQ(0x80AB, "SendGuildOption", kGuildOption),
    REQ(0x80AC, "SendGetGuildCommandList", kIdPad4),
    REQ(0x80AD, "SendGetGuildMemberList", kIdPadId),
    REQ(0x80AE, "SendGetGuildList", kIdPad4),
    REQ(0x80AF, "SendGetGuildInfo", kIdPadId),
    UDP(0x1000, "UDP log-on", kUdpLogon),
    UDP(0x1001, "UDP keep-alive", kId0),
    UDP(0x2000, "local probe", kId0),
    UDP(0x2001, "internet probe", kId0),
    UDP(0x2002, "local probe answer", kId0),
    UDP(0x2003, "internet probe answer", kId0),
    UDP(0x2004, "local match data", kPeerData),
    UDP(0x2005, "internet match data", kPeerData),
    UDP(0x2006, "peer ping", kPeerPing),
    UDP(0x2007, "peer ping answer", kPeerPingReturn),
};

// Used for each field that gets no value from the sender: the hidden ones, and visible ones past
// the end of a short list.
const KOGValue kPadValue{};

}  // namespace

// Hands out the table itself, not a copy, and the rows last as long as the program. count must
// point to a variable, as it is written without a test.
const KOGRequestRow* KOGRequestRows(size_t* count) {
    *count = sizeof kRequests / sizeof kRequests[0];
    return kRequests;
}

// Scans the rows in order and returns the first whose number and flag both match. 0x2004 is found
// with udp true and gives nullptr with udp false.
const KOGRequestRow* KOGFindRequest(uint16_t id, bool udp) {
    for (const KOGRequestRow& r : kRequests)
        if (r.id == id && r.udp == udp) return &r;
    return nullptr;
}

// Unlike SendWith, this needs one value for each layout entry, reserved ones included, because the
// array goes to KOGWriteFields as it is. For kPing that means an array of five, not the three
// values SendPing gives.
void KOGWriteRequestBody(uint16_t id, const KOGValue* values, std::vector<uint8_t>& body, bool udp) {
    const KOGRequestRow* row = KOGFindRequest(id, udp);
    if (!row) {
        // An unknown number leaves the body empty, so bytes from an earlier use of the vector
        // can't pass for this request.
        body.clear();
        return;
    }
    KOGWriteFields(row->layout, values, body);
}

namespace {

// Values are given for the visible fields only; reserved fields get zero.
void SendWith(uint16_t id, std::initializer_list<KOGValue> visible) {
    // Without a port, or for a number that has no row, the request is dropped and the sender isn't
    // told.
    KOGNetPort* core = KOGClient::State().NetCore;
    if (!core) return;
    const KOGRequestRow* row = KOGFindRequest(id);
    if (!row) return;
    // One value is stored per layout entry, so kMaxFields is the upper bound for the length of a
    // layout.
    KOGValue all[KOGFieldValues::kMaxFields];
    auto it = visible.begin();
    // Takes the next value only for a visible field. For kPing the list id, counter, ping becomes
    // id, zero, counter, ping, zero. Values are matched by position alone, and surplus ones are
    // ignored, so a sender's list has to follow the order of its layout exactly.
    for (int i = 0; i < row->layout.count; ++i)
        all[i] = row->layout.fields[i].hidden || it == visible.end() ? kPadValue : *it++;
    // Kept between calls so that its storage is reused. KOGWriteFields has to replace the old
    // content, since the whole vector is sent, and calls must not overlap because they share it.
    static std::vector<uint8_t> body;
    KOGWriteFields(row->layout, all, body);
    core->Send(id, body.data(), uint32_t(body.size()));
}

uint32_t Own() {
    return KOGClient::State().OwnUserId;
}
uint16_t Lobby() {
    return KOGClient::State().LobbyNumber;
}

}  // namespace

// Sends a body the caller has already built. The table isn't consulted, so the caller is
// responsible for matching number and bytes.
void KOGClient::QueueRequest(uint16_t id, const std::vector<uint8_t>& body) {
    if (State().NetCore) State().NetCore->Send(id, body.data(), uint32_t(body.size()));
}

// ---- Log-on, lobby, room and characters ----

void KOGClient::SendGetChannelInfo() {
    SendWith(0x3002, {V(0)});
}
void KOGClient::SendEnterLobby(uint16_t lobby) {
    SendWith(0x3003, {V(lobby)});
}

void KOGClient::SendCreateRoom(const char16_t* name, const char16_t* password, int userLimit,
                               const uint8_t* roomData, uint32_t roomDataLength) {
    // The limit travels in one byte, and the clamp keeps it from wrapping: 300 becomes 128, where
    // its low byte alone would be 44, and 0 or less becomes 1.
    int limit = std::clamp(userLimit, 1, 128);
    // The flag depends on the pointer alone. An empty but non-null password still sets it, so a
    // caller who wants a room without one has to pass null.
    bool hasPassword = password != nullptr;
    SendWith(0x3006, {V(Own()), V(Lobby()), V(limit), V(hasPassword ? 1 : 0), P(name), P(password),
                      V(roomDataLength), P(roomData)});
}

void KOGClient::SendJoinRoom(uint16_t room, const char16_t* password) {
    SendWith(0x3007, {V(Own()), V(Lobby()), V(room), P(password)});
}
void KOGClient::SendJoinInvitedRoom(uint16_t room) {
    SendWith(0x3008, {V(Own()), V(Lobby()), V(room)});
}
void KOGClient::SendQuickJoin(uint16_t mode) {
    SendWith(0x3009, {V(Own()), V(Lobby()), V(mode)});
}

void KOGClient::KickOut(uint32_t userId) {
    // A request against one's own id is dropped. Otherwise the target goes first in the body and
    // the own id second, the reverse of the other senders that use kIdId.
    if (userId == Own()) return;
    SendWith(0x300B, {V(userId), V(Own())});
}

void KOGClient::SendRoomData(const uint8_t* records, uint32_t length) {
    SendWith(0x300C, {V(Own()), PL(records, length), V(length)});
}

void KOGClient::SendPing() {
    KOGClientState& s = State();
    // SendWith tests the port too, but Counter is read through it before that. The counter is
    // stored first and the same value goes into the body, so an answer can be compared with
    // PingSentCounter.
    if (!s.NetCore) return;
    s.PingSentCounter = s.NetCore->Counter();
    SendWith(0x300F, {V(Own()), V(int64_t(s.PingSentCounter)), V(s.ServerPingMs)});
}

void KOGClient::SdMSG_GetAccountData() {
    SendWith(0x3014, {});
}
void KOGClient::SendGetCharacterData(uint32_t charId) {
    SendWith(0x3015, {V(charId)});
}
void KOGClient::SendGetCharacterItems(uint32_t charId) {
    SendWith(0x3016, {V(charId)});
}
void KOGClient::SendGetShopInfo(uint16_t shop) {
    SendWith(0x3018, {V(shop)});
}
void KOGClient::SendCreateCharacter(const uint8_t* data, uint32_t length) {
    SendWith(0x301E, {V(Own()), V(length), P(data)});
}
void KOGClient::SendDeleteCharacter(uint32_t charId) {
    SendWith(0x301F, {V(Own()), V(charId)});
}
void KOGClient::SendSelectCharacter(uint32_t charId) {
    SendWith(0x3020, {V(Own()), V(charId)});
}
void KOGClient::SendGetRoomPage(uint8_t page, uint8_t filter, uint8_t third) {
    SendWith(0x304B, {V(page), V(filter), V(third)});
}
void KOGClient::SendWaitPoll() {
    SendWith(0x3050, {});
}
void KOGClient::SendGetCharIdByName(const char16_t* name) {
    SendWith(0x1073, {V(Own()), P(name)});
}
void KOGClient::SendRoomInvite(uint32_t target, uint32_t word, uint32_t room, const uint8_t* text,
                               uint16_t textLength) {
    SendWith(0x1075, {V(Own()), V(target), V(word), V(room), V(textLength), P(text)});
}

void KOGClientSample::ExitLobby() {
    // The flags are cleared first and without regard to the port, so the local state changes even
    // when the request can't be sent.
    m_bFrameMode = 0;
    m_bBatchDirty = 0;
    SendWith(0x3004, {});
}

void KOGClientSample::ExitRoom() {
    m_bFrameMode = 0;
    m_bBatchDirty = 0;
    SendWith(0x300A, {V(Own())});
    ClearPeers();
}

void KOGClientSample::CreateRoom(const char16_t* name, const char16_t* password, int userLimit, uint16_t map,
                                 uint16_t modeIndex) {
    // Two 16-bit words, the map at 0 and the mode index at 2, make up the length of 4. A local
    // array is enough because the body is written from it before SendCreateRoom returns.
    uint8_t data[4];
    KOGPut16(data, map);
    KOGPut16(data + 2, modeIndex);
    SendCreateRoom(name, password, userLimit, data, 4);
}

namespace {
// A code's position here is its mode index, so entries must keep their places, and the 22 in the
// two functions below has to follow the size. The codes aren't in numeric order: 0x2002 has index
// 5 and 0x1005 index 6, which is why the lookup goes through them one by one.
const uint16_t kGameModeCodes[22] = {0x0000, 0x1001, 0x1002, 0x1003, 0x1004, 0x2002, 0x1005, 0x3002,
                                     0x4001, 0x4002, 0x4003, 0x5000, 0x5001, 0x5002, 0x5003, 0x6000,
                                     0x6102, 0x6202, 0x6302, 0x6402, 0x6502, 0x6FFF};
}  // namespace

// A code that isn't in the table gives 22, one past the last index, so callers have to test for it
// before using the result as an index.
uint32_t GetGameModeIndex(uint16_t code) {
    for (uint32_t i = 0; i < 22; ++i)
        if (kGameModeCodes[i] == code) return i;
    return 22;
}

// An index out of range gives 0, which is also the code at index 0, so the result alone doesn't
// tell the two apart.
uint16_t GetGameModeCode(uint32_t index) {
    return index < 22 ? kGameModeCodes[index] : 0;
}

// ---- Chat, friends, mail and notices ----

void KOGClient::SendChatToPlayers(uint16_t count, const uint32_t* userIds, const uint8_t* text,
                                  uint8_t textLength, uint8_t kind) {
    // With no receivers there is nothing to do, and testing the port here saves building a tail
    // that SendWith would drop.
    if (count == 0 || !State().NetCore) return;
    // The user ids sit between the head and the text, so the tail is built here.
    std::vector<uint8_t> tail(4u * count + textLength);
    // Two ids and ten bytes of text make a tail of 18 bytes: the ids at 0 and 4, the text at 8.
    for (uint16_t i = 0; i < count; ++i) KOGPut32(&tail[4u * i], userIds[i]);
    // With no text the copy is skipped, because the index would then be one past the end of the
    // vector. It also lets text be null in that case.
    if (textLength) std::memcpy(&tail[4u * count], text, textLength);
    SendWith(0x303A, {V(Own()), V(count), V(textLength), V(kind), PL(tail.data(), uint32_t(tail.size()))});
}

void KOGClient::SendChatShout(uint16_t word, const uint8_t* text, uint8_t textLength) {
    SendWith(0x3044, {V(Own()), V(word), V(textLength), P(text)});
}
void KOGClient::SendChatClub(uint32_t club, const uint8_t* text, uint8_t textLength) {
    SendWith(0x3045, {V(Own()), V(club), V(textLength), P(text)});
}
void KOGClient::SendChatLobby(uint16_t word, const uint8_t* text, uint8_t textLength) {
    SendWith(0x304D, {V(Own()), V(word), V(textLength), P(text)});
}
void KOGClient::SendChatWhisper(const char16_t* name, const uint8_t* text, uint8_t textLength, uint8_t kind) {
    // The name field takes 64 bytes, or 32 two-byte units. A longer name stops the whole message
    // instead of being cut, since a shortened name could belong to someone else.
    if (KOGTextLength(name) > 32) return;
    SendWith(0x3064, {V(Own()), P(name), V(textLength), V(kind), P(text)});
}
void KOGClientSample::SendChatWithItem(uint32_t charId, const uint8_t* text, uint8_t textLength) {
    SendWith(0x80D0, {V(Own()), V(charId), V(textLength), P(text)});
}
void KOGClient::SendLobbyHello() {
    SendWith(0x3042, {});
}
void KOGClient::SendGetNotice(uint16_t index) {
    SendWith(0x304F, {V(Own()), V(index)});
}
namespace {
// Friend and enemy changes carry all ones in their second field, then the other character by
// its number or its name.
void SendRelation(uint16_t id, const KOGValue& other) {
    SendWith(id, {V(Own()), V(0xFFFFFFFFll), other});
}
}  // namespace

void KOGClient::SendAddFriend(uint32_t charId) {
    SendRelation(0x302C, V(charId));
}
void KOGClient::SendAddFriendByName(const char16_t* name) {
    SendRelation(0x302D, P(name));
}
void KOGClient::SendDeleteFriend(uint32_t charId) {
    SendRelation(0x302E, V(charId));
}
void KOGClient::SendAddEnemy(uint32_t charId) {
    SendRelation(0x302F, V(charId));
}
void KOGClient::SendAddEnemyByName(const char16_t* name) {
    SendRelation(0x3030, P(name));
}
void KOGClient::SendDeleteEnemy(uint32_t charId) {
    SendRelation(0x3031, V(charId));
}
void KOGClient::SendChangeFriendComment(uint32_t charId, const char16_t* comment) {
    // Goes through SendWith instead of SendRelation because the second field is zero here, not all
    // ones. SendChangeEnemyComment does the same.
    SendWith(0x306B, {V(Own()), V(0), V(charId), P(comment)});
}
void KOGClient::SendChangeEnemyComment(uint32_t charId, const char16_t* comment) {
    SendWith(0x306C, {V(Own()), V(0), V(charId), P(comment)});
}
void KOGClient::SendGetMailList(uint32_t value) {
    SendWith(0x305C, {V(Own()), V(0), V(value)});
}

namespace {
// A mail's subject and text (missing ones empty) with their lengths in bytes, terminator
// included.
struct MailTexts {
    // Both pointers are borrowed from the caller or from the static empty text, so the caller's
    // strings must live until the request is written.
    const char16_t* subject;
    const char16_t* text;
    uint32_t subjectBytes;
    uint32_t textBytes;
};

// False when a length is more than its 16-bit field can carry.
bool ReadMailTexts(const char16_t* subject, const char16_t* text, MailTexts& out) {
    // Static because out still points to it after the function has returned.
    static const char16_t kEmptyText[1] = {0};
    out.subject = subject ? subject : kEmptyText;
    out.text = text ? text : kEmptyText;
    // A unit takes two bytes and the terminator two more: a subject of two characters gives 2 * 2
    // + 2 = 6, and a missing one gives 2.
    out.subjectBytes = uint32_t(2 * KOGTextLength(out.subject) + 2);
    out.textBytes = uint32_t(2 * KOGTextLength(out.text) + 2);
    // Both lengths are even, so the largest that passes is 65534, a text of 32766 units. One unit
    // more gives 65536, which a 16-bit field would carry as 0.
    return out.subjectBytes <= 0xFFFF && out.textBytes <= 0xFFFF;
}
}  // namespace

void KOGClient::SendMail(uint32_t recipient, uint32_t word, const char16_t* subject, const char16_t* text) {
    MailTexts m;
    if (!ReadMailTexts(subject, text, m)) return;
    SendWith(0x305D,
             {V(Own()), V(recipient), V(word), V(m.subjectBytes), V(m.textBytes), P(m.subject), P(m.text)});
}
void KOGClient::SendReadMail(uint32_t mailId) {
    SendWith(0x305E, {V(Own()), V(0), V(mailId)});
}
void KOGClient::SendGmMail(const char16_t* subject, const char16_t* text) {
    MailTexts m;
    if (!ReadMailTexts(subject, text, m)) return;
    SendWith(0x3061, {V(Own()), V(m.subjectBytes), V(m.textBytes), P(m.subject), P(m.text)});
}
void KOGClient::SendDeleteMail(uint32_t mailId) {
    SendWith(0x3067, {V(Own()), V(0), V(mailId)});
}
void KOGClient::SendCheckMailLimit(uint32_t recipient) {
    SendWith(0x3068, {V(Own()), V(recipient)});
}

// ---- Items and shop ----

void KOGClientSample::SendBuyItem(uint32_t item, uint32_t entry, uint16_t slot, uint8_t kind,
                                  uint16_t extra) {
    // The item field is 16 bits wide, so only the low half is sent: 0x00021234 goes out as 0x1234.
    // The last two values follow the layout, extra at 18 and kind at 20, not the order of the
    // parameters.
    SendWith(0x8000, {V(Own()), V(item & 0xFFFF), V(entry), V(slot), V(extra), V(kind)});
}
void KOGClientSample::SendDropItem(uint32_t object) {
    SendWith(0x8002, {V(Own()), V(object)});
}
void KOGClientSample::SendEquipItem(uint16_t position, uint32_t object) {
    SendWith(0x8009, {V(Own()), V(object), V(position)});
}
void KOGClientSample::SendUnloadItem(uint16_t position, uint16_t slot) {
    // The slot goes at 12 and the position at 14, whereas SendEquipItem has its position at 12.
    SendWith(0x800A, {V(Own()), V(slot), V(position)});
}
void KOGClientSample::SendOpenPackage(uint32_t object) {
    SendWith(0x800B, {V(Own()), V(object)});
}
void KOGClientSample::SendMoveItem(uint32_t object, uint16_t slot) {
    SendWith(0x8012, {V(Own()), V(object), V(slot)});
}
void KOGClientSample::SendSeparateItem(uint32_t object, uint16_t slot, uint16_t count) {
    SendWith(0x8015, {V(Own()), V(object), V(slot), V(count)});
}
void KOGClientSample::SendStackUpItem(uint32_t object, uint32_t other) {
    SendWith(0x8016, {V(Own()), V(object), V(other)});
}
void KOGClientSample::SendFixItem(uint32_t object, uint8_t kind, uint32_t value, uint16_t extra) {
    // The parameters are reordered to fit kFixItem: value at 12, extra at 16 and kind at 18.
    SendWith(0x8033, {V(Own()), V(object), V(value), V(extra), V(kind)});
}
void KOGClientSample::SendUseItem(uint32_t object) {
    SendWith(0x804B, {V(Own()), V(object)});
}
void KOGClientSample::SendUseItemToChar(uint32_t target, uint32_t object) {
    // The object goes at 8 and the target at 12, though the caller names the target first.
    SendWith(0x8056, {V(Own()), V(object), V(target)});
}

namespace {
// Needs room for 4 * n bytes in out. A null array counts as n zero ids, which spares the callers a
// test of their own, and any other array must hold at least n entries.
void PackIds(const uint32_t* ids, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) KOGPut32(out + 4 * i, ids ? ids[i] : 0);
}
}  // namespace

void KOGClientSample::SendSeparateSetItem(uint32_t setObject, const uint32_t* parts12) {
    uint8_t parts[48];
    PackIds(parts12, parts, 12);
    // The own user id isn't sent in either set request, as their layouts reserve the first eight
    // bytes.
    SendWith(0x80D9, {V(setObject), P(parts)});
}
void KOGClientSample::SendCombineSetItem(uint32_t setIndex, uint32_t value, const uint32_t* parts12) {
    uint8_t parts[48];
    PackIds(parts12, parts, 12);
    SendWith(0x80DA, {V(setIndex), V(value), P(parts)});
}
void KOGClientSample::SendBoxConfirm(uint32_t value) {
    SendWith(0x80DF, {V(value)});
}
void KOGClientSample::SendGetSelfBalance(uint32_t charId) {
    SendWith(0x80E1, {V(charId)});
}

// ---- Player data, missions, quests, lobby events, computer players ----

void KOGClientSample::SendCheckNewName(const char16_t* name) {
    SendWith(0x8029, {V(Own()), P(name)});
}
void KOGClientSample::SendChangeSelfComment(uint32_t charId, const char16_t* comment) {
    // Counts units, not bytes, and stops at 32, which is what the 64-byte buffer holds. A comment
    // of 40 units is cut to 32, and one of 5 units takes 10 bytes.
    size_t units = std::min<size_t>(KOGTextLength(comment), 32);
    uint8_t bytes[64];
    for (size_t i = 0; i < units; ++i) KOGPut16(bytes + 2 * i, uint16_t(comment[i]));
    // The length is in bytes and leaves out the terminator, unlike the lengths in SendMail. The
    // rest of the buffer isn't set, so the length must match what the loop wrote.
    SendWith(0x802F, {V(Own()), V(charId), V(int64_t(2 * units)), P(bytes)});
}
void KOGClientSample::SendTrainAttribute(uint32_t charId, uint16_t attribute) {
    SendWith(0x8030, {V(Own()), V(charId), V(attribute)});
}
void KOGClientSample::SendPlayerState(uint16_t state) {
    SendWith(0x8041, {V(Own()), V(state)});
}
void KOGClientSample::SendGetPlayerPage(uint8_t page) {
    // The byte at 4 is always zero, and the page goes at 5.
    SendWith(0x8043, {V(0), V(page)});
}
void KOGClientSample::SendGetPlayerData(uint32_t userId, uint32_t value) {
    SendWith(0x8044, {V(Own()), V(userId), V(value)});
}
void KOGClientSample::SendSelectCharacterData(uint32_t charId, const uint8_t* data, uint32_t length) {
    SendWith(0x804E, {V(Own()), V(charId), V(length), P(data)});
}
void KOGClientSample::SendChangeFriendMode(uint32_t charId, uint32_t bits) {
    SendWith(0x8050, {V(Own()), V(charId), V(bits)});
}
void KOGClientSample::SendGetOnlinePlayerData(uint32_t userId) {
    SendWith(0x805A, {V(Own()), V(userId)});
}
void KOGClientSample::SendGetMissionRecord(uint32_t value) {
    SendWith(0x8065, {V(Own()), V(value)});
}
void KOGClientSample::SendMatchObjectList(uint32_t value, uint32_t count, const uint32_t* ids) {
    // The 64-bit factor keeps the product from wrapping. For a count of 0x40000000 a 32-bit
    // product would be 0, far less than PackIds writes.
    std::vector<uint8_t> packed(4ull * count);
    PackIds(ids, packed.data(), count);
    SendWith(0x8067, {V(Own()), V(value), V(count), P(packed.data())});
}
void KOGClientSample::SendGetMissionResult(uint32_t mission) {
    SendWith(0x8068, {V(Own()), V(mission)});
}
void KOGClientSample::SendMissionEnd(uint32_t charId, uint32_t mission, uint32_t value, uint32_t extra) {
    SendWith(0x806B, {V(Own()), V(charId), V(mission), V(value), V(extra)});
}
void KOGClientSample::SendGetQuestRecord(uint32_t charId) {
    SendWith(0x807A, {V(Own()), V(charId)});
}
void KOGClientSample::SendQuestClear(uint32_t charId, uint32_t quest, uint32_t extra) {
    SendWith(0x807C, {V(Own()), V(charId), V(quest), V(extra)});
}
void KOGClientSample::SendQuestStart(uint32_t charId, uint32_t quest) {
    SendWith(0x807E, {V(Own()), V(charId), V(quest)});
}
void KOGClientSample::SendQuestFail(uint32_t charId, uint32_t quest, uint32_t extra) {
    SendWith(0x8080, {V(Own()), V(charId), V(quest), V(extra)});
}
void KOGClientSample::SendQuestQuit(uint32_t charId, uint32_t quest, uint32_t extra) {
    SendWith(0x8081, {V(Own()), V(charId), V(quest), V(extra)});
}
void KOGClientSample::SendGetLobbyEvent(uint16_t word) {
    SendWith(0x8073, {V(word)});
}
void KOGClientSample::SendGetLobbyEventRule(uint16_t word) {
    SendWith(0x8074, {V(word)});
}
void KOGClientSample::SendAIOperation(uint32_t roomValue, uint32_t aiId, uint16_t position,
                                      uint16_t operation) {
    // The first value is the lobby number, not the user id. The operation goes at 16 and the
    // position at 18, the reverse of the parameters.
    SendWith(0x8084, {V(Lobby()), V(roomValue), V(aiId), V(operation), V(position)});
}
void KOGClientSample::SendGetVugeList() {
    SendWith(0x8090, {});
}

// ---- Clubs ----

void KOGClientSample::SendGuildCreate(uint32_t value, const uint8_t* record164, const char16_t* explanation) {
    static const uint8_t kZero[164] = {};
    // Zeros take the place of a missing record, so the reads below need no further test for null.
    const uint8_t* r = record164 ? record164 : kZero;
    uint32_t units = uint32_t(KOGTextLength(explanation));
    // The record is sent in a different order from its own: the number at 160 goes to 8, the 96
    // bytes from 64 go to 16 and the first 64 bytes go to 112. Together, 64 + 96 + 4 make the 164
    // bytes the caller must supply. The count includes the terminator, so an explanation of three
    // units sends 4.
    SendWith(0x8093,
             {V(Own()), V(KOGGet32(r + 160)), V(value), P(r + 64), P(r), V(units + 1), P(explanation)});
}
void KOGClientSample::SendGuildJoinRequest(uint32_t club, const char16_t* message) {
    static const char16_t kEmptyText[1] = {0};
    // A missing message is sent as an empty one with length 0. The length here leaves out the
    // terminator, unlike the count in SendGuildCreate.
    if (!message) message = kEmptyText;
    SendWith(0x8094, {V(Own()), V(club), V(int64_t(KOGTextLength(message))), P(message)});
}
void KOGClientSample::SendGuildCancelRequest(uint32_t club) {
    SendWith(0x8095, {V(Own()), V(club)});
}
void KOGClientSample::SendGuildJoinAnswer(uint32_t a, uint32_t b, uint32_t c, bool accept) {
    // b and c change places on the way: a goes to 4, c to 12 and b to 16. The last byte is 3 to
    // accept and 39 to decline.
    SendWith(0x8096, {V(Own()), V(a), V(c), V(b), V(accept ? 3 : 39)});
}
void KOGClientSample::SendGuildAddMember(uint32_t club, const char16_t* name) {
    SendWith(0x8097, {V(Own()), V(club), P(name)});
}
void KOGClientSample::SendGuildInviteAccept(uint32_t a, uint32_t b) {
    // Accepting and refusing share one number and layout. Only the word at 16 tells them apart, 4
    // here and 49 in SendGuildInviteRefuse.
    SendWith(0x8099, {V(Own()), V(a), V(b), V(4)});
}
void KOGClientSample::SendGuildInviteRefuse(uint32_t a, uint32_t b) {
    SendWith(0x8099, {V(Own()), V(a), V(b), V(49)});
}
void KOGClientSample::SendGuildExit(uint32_t club) {
    SendWith(0x809A, {V(Own()), V(club)});
}
void KOGClientSample::SendGuildRemoveMember(uint32_t club, uint32_t charId) {
    SendWith(0x809B, {V(Own()), V(club), V(charId)});
}
void KOGClientSample::SendGuildInviteByName(uint32_t club, const char16_t* name) {
    SendWith(0x809C, {V(Own()), V(club), P(name)});
}
void KOGClientSample::SendGuildErase(uint32_t club) {
    SendWith(0x809D, {V(Own()), V(club)});
}
void KOGClientSample::SendGuildCancelErase(uint32_t club) {
    SendWith(0x809E, {V(Own()), V(club)});
}
void KOGClientSample::SendGuildChangeMemberRank(uint32_t club, const char16_t* name, uint16_t rank) {
    SendWith(0x80A0, {V(Own()), V(club), P(name), V(rank)});
}
void KOGClientSample::SendGetGuildSummary(uint32_t club) {
    SendWith(0x80A1, {V(Own()), V(club)});
}
void KOGClientSample::SendGetGuildDetail(uint32_t club) {
    SendWith(0x80A2, {V(Own()), V(club)});
}
void KOGClientSample::SendGuildBbsMessage(uint32_t club, uint8_t kind, const char16_t* text,
                                          uint32_t messageId) {
    uint32_t units = uint32_t(KOGTextLength(text));
    // The message id, last among the parameters, goes ahead of the length and kind, at 12. The
    // length is in units without the terminator.
    SendWith(0x80A3, {V(Own()), V(club), V(messageId), V(units), V(kind), P(text)});
}
void KOGClientSample::SendGuildSetPower(uint32_t club, uint8_t index, uint32_t value) {
    SendWith(0x80A5, {V(Own()), V(club), V(value), V(index), V(0)});
}
void KOGClientSample::SendGuildChangeSettings(uint32_t club, uint32_t changedBits, const uint8_t* settings8) {
    SendWith(0x80A6, {V(Own()), V(club), V(changedBits), P(settings8)});
}
void KOGClientSample::SendGuildChangeInfo(uint32_t club, uint32_t value, const char16_t* explanation) {
    size_t units = KOGTextLength(explanation);
    // 0xFFFF marks a null explanation, so the count stops at 0xFFFE and can't be taken for that
    // mark.
    if (units > 0xFFFE) units = 0xFFFE;
    // Null sends 0xFFFF, an empty text sends 0 and a text of 20 units sends 20, so the receiver
    // can tell no text from an empty one. In the first two cases the pointer passed on is null.
    int64_t field = explanation ? int64_t(units) : 0xFFFF;
    SendWith(0x80A8, {V(Own()), V(club), V(value), V(field), P(units ? explanation : nullptr)});
}
void KOGClientSample::SendGuildBuyBonus(uint32_t club, uint32_t mask, const uint32_t* levels2) {
    // A missing array sends zero for both levels. Any other must hold two entries.
    SendWith(0x80A9, {V(Own()), V(club), V(mask), V(levels2 ? levels2[0] : 0), V(levels2 ? levels2[1] : 0)});
}
void KOGClientSample::SendGuildRankUp(uint32_t club, uint16_t count, const uint32_t* ids) {
    std::vector<uint8_t> packed(4ull * count);
    PackIds(ids, packed.data(), count);
    SendWith(0x80AA, {V(Own()), V(club), V(count), P(packed.data())});
}
void KOGClientSample::SendGuildOption(uint8_t flag) {
    SendWith(0x80AB, {V(Own()), V(flag)});
}
void KOGClientSample::SendGetGuildCommandList() {
    SendWith(0x80AC, {V(Own())});
}
void KOGClientSample::SendGetGuildMemberList(uint32_t club) {
    SendWith(0x80AD, {V(Own()), V(club)});
}
void KOGClientSample::SendGetGuildList() {
    SendWith(0x80AE, {V(Own())});
}
void KOGClientSample::SendGetGuildInfo(uint32_t club) {
    SendWith(0x80AF, {V(Own()), V(club)});
}

// ---- Peer transport: compressed match data ----

namespace {
// Holds the block that Compress produced last. The senders read it in place, so one block has to
// be compressed and sent before the next is begun.
uint8_t g_Compressed[65536];

// One deflate stream for the process, reset for each block: the bytes compress2 would give,
// without setting up and freeing its state for every block of every frame.
bool Compress(const uint8_t* data, uint32_t length, uLongf* out) {
    // Static storage starts zeroed, which gives deflateInit the null allocator pointers that make
    // zlib use its own.
    static z_stream stream;
    // Runs on the first call only. If it fails, ready stays false and later calls fail as well.
    // The stream is never ended, since it is used again for each block.
    static const bool ready = deflateInit(&stream, Z_DEFAULT_COMPRESSION) == Z_OK;
    // A finished stream takes no new input until it is reset. The reset also sets total_out back
    // to 0, so the length read below belongs to this block alone.
    if (!ready || deflateReset(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = length;
    stream.next_out = g_Compressed;
    stream.avail_out = sizeof g_Compressed;
    const int result = deflate(&stream, Z_FINISH);
    *out = uLongf(stream.total_out);
    // Only Z_STREAM_END means that the whole block fitted. If the 65536 bytes fill up first,
    // deflate returns another code and the block is refused, and the length in out must not be
    // used.
    return result == Z_STREAM_END;
}

void SendUdpWith(const KOGAddress& to, uint16_t id, std::initializer_list<KOGValue> visible) {
    KOGNetPort* core = KOGClient::State().NetCore;
    // Looks among the UDP rows only, so the number of an ordinary request finds nothing here and
    // isn't sent.
    const KOGRequestRow* row = KOGFindRequest(id, true);
    if (!core || !row) return;
    KOGValue all[KOGFieldValues::kMaxFields];
    auto it = visible.begin();
    for (int i = 0; i < row->layout.count; ++i)
        all[i] = row->layout.fields[i].hidden || it == visible.end() ? kPadValue : *it++;
    static std::vector<uint8_t> body;
    KOGWriteFields(row->layout, all, body);
    core->SendUdp(to, id, body.data(), uint32_t(body.size()));
}

void SendToOne(const KOGPeer& p, uint32_t compressedLength, uint32_t repeat) {
    // Route 1 uses the peer's local address with 0x2004 and route 2 its internet address with
    // 0x2005. UDP doesn't guarantee delivery, and repeat lets the caller send several copies.
    if (p.route == 1 || p.route == 2) {
        for (uint32_t r = 0; r < repeat; ++r)
            SendUdpWith(p.route == 1 ? p.local : p.internet, p.route == 1 ? 0x2004 : 0x2005,
                        {V(Own()), PL(g_Compressed, compressedLength), V(compressedLength)});
    } else {
        // On any other route the data goes out through the port's ordinary Send, once whatever
        // repeat says. The body has to name the receiver, which the UDP forms leave to the
        // address.
        SendWith(0x3012, {V(Own()), V(p.userId), PL(g_Compressed, compressedLength), V(compressedLength)});
    }
}
}  // namespace

// Opens the file-local SendUdpWith to other code. Values follow the same rule as in SendWith:
// visible fields only, in layout order.
void KOGSendUdpRequest(const KOGAddress& to, uint16_t id, std::initializer_list<KOGValue> visible) {
    SendUdpWith(to, id, visible);
}

void KOGClient::SendToPeer(uint32_t userId, const uint8_t* data, uint32_t length) {
    uLongf n;
    if (!Compress(data, length, &n)) return;
    auto it = State().PeerMap.find(userId);
    // An id that isn't in the peer map, or the user's own, sends nothing, but g_Compressed has
    // been overwritten by then.
    if (it == State().PeerMap.end() || userId == Own()) return;
    SendToOne(it->second, uint32_t(n), 1);
}

void KOGClient::SendToAllPeers(const uint8_t* data, uint32_t length, uint32_t repeat) {
    uLongf n;
    if (!Compress(data, length, &n)) return;
    // The block is compressed once and the same bytes serve each peer. With a repeat of 2, peers
    // on route 1 or 2 get two copies and the others one. A repeat of 0 sends nothing on those two
    // routes, while the others still get their copy.
    for (auto& [id, peer] : State().PeerMap)
        if (id != Own()) SendToOne(peer, uint32_t(n), peer.route == 1 || peer.route == 2 ? repeat : 1);
}
