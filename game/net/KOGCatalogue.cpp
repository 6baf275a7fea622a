/*
 * Turns incoming network messages into calls on the game's client object, driven by constant
 * tables that give each id its transport, body layout, emit function and flags. The two init
 * functions enter the rows in one index per transport. KOGDispatch finds the row there, has the
 * layout read into a value block, applies the flags and runs the emit, which calls a handler,
 * updates KOGClientState or sends an answer. A body the layout rejects, or an emit that returns
 * false, goes to Refuse, which counts and reports the message and ends the session if the row is
 * marked as needed.
 */
#include "net/KOGCatalogue.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "net/KOGClient.h"
#include "net/KOGListLayouts.h"
#include "net/KOGRequests.h"
#include "net/NetReport.h"
#include "platform/Report.h"

using namespace kogf;

namespace {

using C = KOGClientSample;
constexpr KOGTransport kUdp = KOGTransport::Udp;
constexpr KOGTransport kTcp = KOGTransport::Tcp;

// Can be null, so the emits test it before use; without a core they still update the client state
// where they can.
KOGNetPort* Core() {
    return KOGClient::State().NetCore;
}

// Answers on the connection the message came on (the TCP connection when none is known).
void Answer(const KOGEmitContext& ctx, uint16_t id, const std::vector<uint8_t>& body) {
    // With neither a reply path nor a core the answer is simply not sent, and the emit goes on as
    // if it had been.
    if (ctx.reply)
        ctx.reply->Queue(id, body.data(), uint32_t(body.size()));
    else if (Core())
        Core()->Send(id, body.data(), uint32_t(body.size()));
}

const char16_t* Text(const KOGValue& v) {
    return static_cast<const char16_t*>(v.p);
}
const uint8_t* Ptr(const KOGValue& v) {
    return static_cast<const uint8_t*>(v.p);
}
// Keeps the low 32 bits, so a signed field of -1 comes out as 0xFFFFFFFF. Code that needs the
// sign, such as EmitChatMsg, casts v.i to int32_t itself.
uint32_t U(const KOGValue& v) {
    return uint32_t(v.i);
}

// ---- Layouts (offsets from the body's start, in the handler's argument order) ----

constexpr KOGField kNone[] = {Hide(Const(0))};
constexpr KOGField kU32At0[] = {U32(0)};
constexpr KOGField kU32At4[] = {U32(4)};
constexpr KOGField kU16At0[] = {U16(0)};
constexpr KOGField kU8At0[] = {U8(0)};
constexpr KOGField kS16At0[] = {S16(0)};
constexpr KOGField kU16At8[] = {U16(8)};
constexpr KOGField kU32U32At4[] = {U32(4), U32(8)};
constexpr KOGField kU32U16At4[] = {U32(4), U16(8)};
constexpr KOGField kU32x3At4[] = {U32(4), U32(8), U32(12)};

// Const takes its value from the row and not from the body, so rejection messages that have no
// reason field can share OnMSG_Login_Failed through the FAIL macro.
template <int R>
constexpr KOGField kReason[] = {Const(R)};

// Log-on.
constexpr KOGField kFrontAddress[] = {Narrow(0, 16), U16(16), U32(20)};
constexpr KOGField kFrontHello[] = {U32(0), U32(4)};
constexpr KOGField kAccountPing[] = {U32(4), U32(8), U8(12)};
constexpr KOGField kServerPing[] = {U64(8)};
constexpr KOGField kStartUdp[] = {Narrow(0, 16), U16(16)};

// Lobby.
constexpr KOGField kRoomByte[] = {U16(0), U8(2)};
constexpr KOGField kRoomName[] = {U16(0), Tail(2)};
// The 1 in Block is an index into this list, counted from 0: it names the U32 at 4, which holds
// the block's length. Counted, Records, RecordsAt, OptBytes and TextAt also take such an index, so
// inserting a value ahead of the one it names means changing the number too.
constexpr KOGField kRoomData[] = {U16(0), U32(4), Block(8, 1)};
constexpr KOGField kRoomUser[] = {U16(0), U8(2), TailBytes(4)};
// A pointer and its length, both measured from the same offset: a 30-byte body gives the handler
// 26 bytes starting at 4. The two offsets have to change together.
constexpr KOGField kLobbyUserData[] = {TailBytes(4), TailLength(4)};
constexpr KOGField kChannelUserData[] = {TailBytes(0), TailLength(0)};

// Room.
constexpr KOGField kJoinFailed[] = {U16(4), U8(6)};
constexpr KOGField kPlayerLeft[] = {U8(8), U32(12)};
constexpr KOGField kMasterUpdate[] = {U8(8)};
constexpr KOGField kRoomValue[] = {U16(4)};
// Name(4) ends where the next field starts, at 68, which makes 64 bytes or 32 UTF-16 units, the
// limit EmitRoomInfo copies by. The block at 80 is measured by value 4, the U32 at 76.
constexpr KOGField kRoomInfoFields[] = {Name(4), U8(68), U16(70), U8(72), U32(76), BlockAt(80, 4)};
constexpr KOGField kRoomName6[] = {U16(4), Tail(6)};
constexpr KOGField kRoomByte6[] = {U16(4), U8(6)};
constexpr KOGField kRoomData12[] = {U16(4), U32(8), Block(12, 1)};
constexpr KOGField kRoomUserData[] = {TailBytes(4), TailLength(4)};
constexpr KOGField kDebugUserData[] = {U32(4),  U32(8),  U32(12), U32(16), U32(20), U32(24), U32(28),
                                       U32(32), U32(36), U32(40), U32(44), U32(48), U32(52)};
// The invitation's text is the inviting room's 80-byte record, passed by address whatever its bytes.
constexpr KOGField kInvite[] = {U32(4), U32(8), Name(12), U32(76), U32(80), Bytes(88, 80), U16(84)};
constexpr KOGField kAIRecord[] = {Bytes(8, 8)};
constexpr KOGField kAILeft[] = {U32(8)};
constexpr KOGField kAIOperFail[] = {U16(4), U16(6)};
constexpr KOGField kAIInfo[] = {U16(4), U16(6), RecordsAt(8, 8, 0)};

// Account, characters, shops.
constexpr KOGField kAccountData[] = {OptBytes(8, 28, 1), U32(4)};
// The last OptBytes argument is the index of the value that says whether the block is there. Index
// 3 is the U32 at 12, which EmitCharacterData tests before it reads the start of the record.
constexpr KOGField kCharacterData[] = {U32(4), U16(8), OptBytes(16, 1096, 3), U32(12)};
// TailBytes only gives the start of the records. They differ in length, so their number is checked
// against the body in EmitCharacterItemList and not by the layout.
constexpr KOGField kCharacterItems[] = {U32(4), U32(8), TailBytes(16), U32(12)};
constexpr KOGField kShopInfo[] = {U16(4), TailBytes(12), U32(8)};
constexpr KOGField kCreateError[] = {S8(4)};
constexpr KOGField kCharError[] = {U32(4), S8(8)};
constexpr KOGField kShopList[] = {U32(4), RecordsAt(8, 2, 0)};
constexpr KOGField kGetCharId[] = {Name(4), U32(68), U32(72)};
constexpr KOGField kNewNameResult[] = {Name(4), U8(68)};
constexpr KOGField kLevelUpOK[] = {U32(4), S16(8), U16(10)};
constexpr KOGField kLevelUpError[] = {U32(4), S16(8)};
constexpr KOGField kU8At4[] = {U8(4)};
constexpr KOGField kSelfBalance[] = {S32(4), S32(8), U32(12)};
constexpr KOGField kCharItemList[] = {U32(4), TailBytes(12)};

// Chat and relations.
constexpr KOGField kChatMsg[] = {S32(4), Name(8), Tail(76), U8(73), U8(72)};
constexpr KOGField kSysMsg[] = {Name(0), Tail(66), U8(65), U8(64)};
constexpr KOGField kMsgAll[] = {U32(0), Name(4), Tail(72), U8(68)};
constexpr KOGField kMsgLobby[] = {U16(0), U32(4), Name(8), Tail(76), U8(72)};
constexpr KOGField kMsgGuild[] = {U32(4), U32(8), U8(76), Name(12), Tail(80), U8(77)};
constexpr KOGField kMsgChannel[] = {U16(4), U32(8), Name(12), Tail(80), U8(76)};
constexpr KOGField kNameAt4[] = {Name(4)};
constexpr KOGField kRelationList[] = {U32(4)};
constexpr KOGField kRelationHello[] = {U32(4), Block(12, 2), U32(8)};
constexpr KOGField kAddFriendOK[] = {U32(8), Name(12), U8(76), Block(84, 4), U32(80)};
constexpr KOGField kCharName8[] = {U32(8), Name(12)};
constexpr KOGField kAddEnemyOK[] = {U32(8), Name(12), U8(76)};
constexpr KOGField kResultName[] = {U32(4), Name(8)};
constexpr KOGField kComment[] = {U32(8), Tail(12)};

// Mail, notices, game masters.
constexpr KOGField kMail[] = {U32(4),         S32(12), Name(16), Tail(128), TextAt(128, 9),
                              Narrow(94, 34), S32(80), U32(84),  U8(88),    Hide(U16(90))};
// Counting from 0, value 10 is the hidden U16 at 76, which TextAt refers to. Hide keeps that
// number out of the handler's arguments while it stays available to the layout.
constexpr KOGField kGMMail[] = {U32(4),          U32(8),         Name(12),     Tail(244),
                                TextAt(244, 10), Bytes(80, 32),  U8(240),      U8(241),
                                Bytes(112, 64),  Bytes(176, 64), Hide(U16(76))};
constexpr KOGField kCheckMailLimit[] = {U32(4), U16(8), U16(10)};
// The 144-byte item record starts at 8, so the values that follow it start at 8 + 144 = 152, and
// the 137 is counted from the same start. A layout whose record starts at 16 has 160 and 16 + 137
// instead, so moving a record changes all three numbers.
constexpr KOGField kRecvItem[] = {U32(4), Bytes(8, 144), ItemValues(152, 8 + 137)};
// The text at 12 is measured by value 3, the U16 at 10. It is not hidden, so the handler gets the
// count as an argument as well.
constexpr KOGField kNotice[] = {U16(6), U16(8), Counted(12, 3), U16(10), U8(4), U8(5)};
constexpr KOGField kChatDisable[] = {U32(8), U16(12), U32(4)};
constexpr KOGField kGMPull[] = {U32(4), U16(8), U16(10)};
constexpr KOGField kTempNotice[] = {Counted(4, 1), U16(2), U8(0), U8(1)};
// U16(30) lies inside the item record, at its offset 22, since 8 + 22 = 30. kBuyItemOK reads the
// same place in its record as 16 + 22.
constexpr KOGField kGMCreateItem[] = {U32(4), U32(12), U16(30), Bytes(8, 144), ItemValues(152, 8 + 137)};
constexpr KOGField kGMCreateItemError[] = {U32(4), U32(8), U16(12), U16(14)};
constexpr KOGField kRateTable[] = {U16(8), TailBytes(12)};

// Items.
constexpr KOGField kBuyItemOK[] = {
    U32(4), S8(8), U16(16 + 22), U16(10), U32(12), Bytes(16, 144), ItemValues(160, 16 + 137)};
constexpr KOGField kCharObj[] = {U32(4), U32(8)};
constexpr KOGField kCharObjCode[] = {U32(4), U32(8), S16(12)};
constexpr KOGField kEquipOK[] = {U32(4), U16(12), U32(8)};
constexpr KOGField kUnloadOK[] = {U32(4), U16(12), U16(14), U32(8)};
constexpr KOGField kEquipError[] = {U32(4), U16(12), U32(8), U16(14)};
constexpr KOGField kUnloadError[] = {U32(4), U16(8), U16(10)};
constexpr KOGField kMoveItemOK[] = {U32(4), U16(16), U32(8), U16(18), U32(12)};
constexpr KOGField kMoveItemError[] = {U32(4), U16(8), S16(12)};
constexpr KOGField kSeparateOK[] = {U32(4), U32(8), U16(12), Bytes(16, 144), ItemValues(160, 16 + 137)};
constexpr KOGField kStackUpOK[] = {U32(4), U32(8), U16(12), U32(16), U16(20)};
constexpr KOGField kSeparateError[] = {U32(4), U32(8), U16(12), U16(14)};
constexpr KOGField kCharObjU16[] = {U32(4), U32(8), U16(12)};
constexpr KOGField kFixItemOK[] = {U32(4), U32(8), U8(22), U16(20), U16(12), U32(16), F64(24)};
constexpr KOGField kUseToCharError[] = {U32(4), U32(8), U32(12), U16(16)};
constexpr KOGField kSeparateSetOK[] = {U32(8), U16(4), Records(16, 152, 1)};
// The record at 56 is passed before the 48 bytes at 4. Its values start at 56 + 144 = 200.
constexpr KOGField kCombineSetOK[] = {Bytes(56, 144), Bytes(4, 48), ItemValues(200, 56 + 137)};

// Player data, missions, quests, lobby events.
constexpr KOGField kPlayerUpdate[] = {U32(12), U8(16), U8(17), U16(28), U16(32), U16(34), U32(52)};
// Value 3, the U8 at 9, counts the 88-byte records, so three of them run from 12 up to 12 + 264 =
// 276. The hidden U8 at 6 is there for EmitPlayerPage, which chooses a handler by it.
constexpr KOGField kPlayerPage[] = {U16(4), U8(7), U8(8), U8(9), RecordsAt(12, 88, 3), Hide(U8(6))};
constexpr KOGField kPlayerData[] = {U8(8), U32(4), OptBytes(12, 464, 0)};
constexpr KOGField kOnlinePlayerData[] = {U8(4), U32(8), OptBytes(12, 464, 0)};
constexpr KOGField kFriendData[] = {U32(4), S8(10), U32(12), U32(16), U32(20), U16(8)};
constexpr KOGField kStarPoint[] = {U32(4), S32(8)};
constexpr KOGField kStarPointResult[] = {U32(4), U32(8), Hide(U32(12))};
constexpr KOGField kMissionResult[] = {U32(4), U16(8), Records(12, 20, 1)};
constexpr KOGField kMissionRecord[] = {U32(4), U16(8), Records(12, 76, 1)};
constexpr KOGField kQuestRecord[] = {U32(4),  S32(8),  U32(12),
                                     U32(16), U16(20), Records(24, KOGLists::kQuestLineSize, 4)};
constexpr KOGField kQuestPayEnd[] = {U32(8), U32(4), U8(12)};
constexpr KOGField kStarRate[] = {U16(0), U32(4)};
constexpr KOGField kEventRoom[] = {U16(4), Bytes(8, 84)};
constexpr KOGField kEventText[] = {U16(4), Tail(8)};
constexpr KOGField kVugeList[] = {U16(0), RecordsAt(2, 4, 0)};

// Clubs.
constexpr KOGField kGuildCreate[] = {U32(4), U32(8), F64(88), U16(96), U32(16), U16(98), Bytes(20, 68)};
constexpr KOGField kGuildPermit[] = {U32(4), U32(8), U8(12)};
constexpr KOGField kGuildCancelMail[] = {U32(4), Hide(U8(8))};
constexpr KOGField kGuildJoinOK[] = {Bytes(0, 91)};
constexpr KOGField kGuildExit[] = {U32(4), U32(8), U16(12)};
constexpr KOGField kGuildResign[] = {U32(0), U32(8), U32(4), U16(12)};
constexpr KOGField kGuildErase[] = {U32(0), U32(4)};
constexpr KOGField kGuildEraseMember[] = {U32(4), U32(8), U32(12), Tail(16)};
constexpr KOGField kGuildRank[] = {U32(0), U32(4), U16(8)};
constexpr KOGField kGuildBbs[] = {
    U32(4), F64(8), Name(16), U32(80), U8(84), U8(85), Counted(88, 7, 1023), Hide(U16(86))};
constexpr KOGField kGuildFunds[] = {U32(4), U32(12), S32(8)};
constexpr KOGField kGuildEquip[] = {U32(0), U32(4), U32(8), U8(12)};
constexpr KOGField kGuildBonus[] = {U32(0), S32(4), Bytes(8, 8)};
constexpr KOGField kGuildPay[] = {U32(4), S32(8)};
constexpr KOGField kGuildBaseInfo[] = {U32(0), U32(4), S32(8), U16(12), Tail(16)};
constexpr KOGField kGuildBuyBonus[] = {U32(4), U32(8), F64(16), Bytes(24, 8)};
constexpr KOGField kGuildRankUp[] = {U32(4), U32(8), U16(16), U16(18), S32(12)};
constexpr KOGField kGuildCommand[] = {
    U32(4), U32(8), U32(12), Name(16), Name(80), OleDate(144), Counted(160, 7, 1023), Hide(U16(152))};
constexpr KOGField kGuildMembers[] = {U32(4), U16(8), Records(12, 160, 1)};
// The handler's fourth argument has no field in the message; it is a fixed 0.
constexpr KOGField kGuildMemberUpdate[] = {U32(0), U32(4), U32(8), Const(0)};
constexpr KOGField kGuildList[] = {U32(4), Records(8, 188, 0)};
// The two blocks lie end to end: 4 + 304 = 308 and 308 + 28 = 336. The U32 at 4 is passed by
// itself and again as the first bytes of the first block.
constexpr KOGField kGuildInfo[] = {U32(4), Bytes(4, 304), Bytes(308, 28), U16(336), CountedOrNull(340, 3)};
constexpr KOGField kGuildInfoChange[] = {U32(0), U16(4), TailBytes(8)};

// Peers.
constexpr KOGField kPeerList[] = {U8(4), Records(8, 44, 0)};
// Each host text takes 16 bytes and is followed by its port: the local pair fills 12 to 29 and the
// internet pair 30 to 47. A kPeerList record holds the same two pairs from 8 to 43.
constexpr KOGField kPeerJoin[] = {U32(8), Narrow(12, 16), U16(28), Narrow(30, 16), U16(46), U8(48)};
// Used by the TCP and the UDP data messages alike. InflatePeerData takes the sending user from
// value 0 and the compressed block from values 1 and 2.
constexpr KOGField kPeerData[] = {U32(0), TailBytes(4), TailLength(4)};
// The U32 at 20 lies inside the 16 bytes that start at 8. EmitPeerPing sends those bytes back at
// the same offset, so the number returns with them.
constexpr KOGField kPeerPing[] = {U32(0), Bytes(8, 16), U32(20)};

// Player value updates: every field they read must lie in the body.
constexpr KOGField kValueK12[] = {U32(4), U32(8), S8(12)};
constexpr KOGField kValuePower[] = {U32(4), U32(8), U8(12), U8(13), U8(14)};
constexpr KOGField kValue8[] = {U32(4), U32(8)};
constexpr KOGField kValueItemObject[] = {U32(4), U32(8), U32(12), S8(16)};
constexpr KOGField kValueMatch[] = {U32(4), Bytes(8, 36)};
constexpr KOGField kValueVip[] = {U32(4), U8(8)};
constexpr KOGField kValueEffect[] = {U32(4), U16(8), S8(12)};

// ---- Custom emits: messages that act on the client before, after or instead of a handler ----

bool EmitLoginHello(C&, const KOGFieldValues&, const KOGEmitContext& ctx) {
    KOGClientState& s = KOGClient::State();
    // KOGWriteRequestBody receives the values by position, so their order here is tied to the
    // layout of request 0x3000.
    KOGValue v[2];
    v[0].i = s.ClientVersion;
    v[1].i = s.ClientSubVersion;
    std::vector<uint8_t> body;
    KOGWriteRequestBody(0x3000, v, body);
    Answer(ctx, 0x3000, body);
    return true;
}

// Moves the client from its present server to the one the message names. The old connection is
// closed before the new address is set. A failed Connect is passed on through OnMSG_ConnectFailed
// while the emit still returns true, because false would have this needed message treated as
// damaged and end the session.
bool EmitFrontAddress(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClientState& s = KOGClient::State();
    const char* host = static_cast<const char*>(f.all[0].p);
    uint16_t port = uint16_t(f.all[1].i);
    c.SetUserID(U(f.all[2]));
    if (!Core()) return true;
    Core()->CloseTcp();
    if (s.RelayMode) {
        if (s.RelayRequestSent) return true;
        // In relay mode the received host and port are kept for EmitProxyHandshake to send on,
        // while the connection itself goes to the same host on ServerPort.
        s.SavedFrontHost = host;
        s.SavedFrontPort = port;
        Core()->SetServerAddress(host, s.ServerPort);
    } else {
        Core()->SetServerAddress(host, port);
    }
    if (!Core()->Connect()) c.OnMSG_ConnectFailed(Core()->GetConnectError());
    return true;
}

bool EmitFrontHello(C&, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGClientState& s = KOGClient::State();
    // The 64-bit value arrives as two words, the low one first: 0x00000010 and 0x00000001 make
    // 0x0000000100000010. The casts hold each half to 32 bits before the two are joined.
    s.ServerTimeBase = uint64_t(uint32_t(f.all[0].i)) | uint64_t(uint32_t(f.all[1].i)) << 32;
    if (Core()) {
        // The local counter is read at the moment the server's time base arrives, so the two form
        // a pair. The frequency is asked for only while it is still 0, and the ping calculations
        // then reuse it.
        s.HelloCounter = Core()->Counter();
        if (!s.CounterFrequency) s.CounterFrequency = Core()->Frequency();
    }
    // The pointers lead straight into the strings of KOGClientState, so those must not change
    // until the body has been written.
    KOGValue v[5];
    v[0].p = s.Account.c_str();
    v[1].p = s.Password.c_str();
    v[2].p = s.LoginText.c_str();
    v[3].i = s.LoginFlag;
    v[4].i = s.OwnUserId;
    std::vector<uint8_t> body;
    KOGWriteRequestBody(0x3001, v, body);
    Answer(ctx, 0x3001, body);
    // Queue and Send must be done with the bytes by the time Answer returns, because they are
    // zeroed here.
    std::fill(body.begin(), body.end(), 0);  // the password does not linger in freed memory
    return true;
}

// Takes one step per arrival of this message, tracked by RelayMode and RelayRequestSent. The first
// arrival turns relay mode on and answers with an empty 0x308A. The next sends the address
// EmitFrontAddress saved, as text, in 0x308B and sets RelayRequestSent. Further arrivals do
// nothing.
bool EmitProxyHandshake(C&, const KOGFieldValues&, const KOGEmitContext& ctx) {
    KOGClientState& s = KOGClient::State();
    if (!s.RelayMode) {
        s.RelayMode = 1;
        s.RelayRequestSent = 0;
        Answer(ctx, 0x308A, {});
    } else if (!s.RelayRequestSent) {
        KOGAddress a =
            KOGAddress::FromHost(s.SavedFrontHost.c_str(), s.SavedFrontHost.size(), s.SavedFrontPort);
        std::string text = a.Text();
        KOGValue v[1];
        v[0].p = text.c_str();
        std::vector<uint8_t> body;
        KOGWriteRequestBody(0x308B, v, body);
        Answer(ctx, 0x308B, body);
        s.RelayRequestSent = 1;
    } else {
        return true;
    }
    // Reached only when one of the two answers was given; the branch for further arrivals returns
    // earlier, so they do not mark another reset.
    if (ctx.reply) ctx.reply->MarkSequenceReset();
    return true;
}

bool EmitLoginOK(C& c, const KOGFieldValues&, const KOGEmitContext&) {
    // Set before the handler runs, so the client already counts as connected inside
    // OnMSG_Login_OK. EmitWaitStart sets it too, so a client still waiting in the login queue also
    // has Connected at 1.
    KOGClient::State().Connected = 1;
    c.OnMSG_Login_OK();
    return true;
}

bool EmitWaitStart(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClient::State().Connected = 1;
    c.OnMSG_Login_WaitStart(int32_t(f.all[0].i));
    return true;
}

// Starts the UDP side and puts its login progress back to the beginning. P2PState stays 0 until
// EmitUdpLoginOK sets it to 1. No handler is called, so the client learns of the result only
// through that later message.
bool EmitStartUdpLogin(C&, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClientState& s = KOGClient::State();
    s.UdpEnabled = 1;
    s.ServerUdpAddress = KOGAddress::FromHost(static_cast<const char*>(f.all[0].p), 16, uint16_t(f.all[1].i));
    if (Core()) Core()->OpenUdp(KOGClientState::ChosenLocalUdpPort());
    s.UdpLoginTries = 0;
    s.NextUdpLogin = 0;
    s.P2PState = 0;
    return true;
}

bool EmitUdpLoginOK(C& c, const KOGFieldValues&, const KOGEmitContext&) {
    KOGClient::State().P2PState = 1;
    c.OnMSG_UdpLoginOK();
    return true;
}

// The message carries a counter reading, which is subtracted from the current one. At 10,000,000
// ticks a second, a difference of 250,000 ticks gives 25 ms. With no known frequency the ping is
// 0, which also avoids a division by zero.
bool EmitServerPing(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClientState& s = KOGClient::State();
    uint64_t now = Core() ? Core()->Counter() : 0;
    uint64_t freq = s.CounterFrequency ? s.CounterFrequency : (Core() ? Core()->Frequency() : 0);
    // The subtraction is unsigned and its result is then read as signed, so a stamp later than the
    // current reading becomes negative and ends up as 0 ms instead of a huge value.
    int64_t elapsed = int64_t(now - uint64_t(f.all[0].i));
    double ms = freq && elapsed > 0 ? double(elapsed) / double(freq) * 1000.0 : 0.0;
    // Converting a double beyond the range of uint32_t is undefined, so the value is held at the
    // largest one before the cast.
    if (ms > 4294967295.0) ms = 4294967295.0;
    s.ServerPingMs = uint32_t(ms);
    c.OnServerPing(s.ServerPingMs);
    return true;
}

// Lists.
bool EmitChannelLobbies(C&, const KOGFieldValues&, const KOGEmitContext& ctx) {
    return UpdateChannelLobbies(ctx.body, ctx.length);
}
bool EmitChannelGameInfo(C&, const KOGFieldValues&, const KOGEmitContext& ctx) {
    return FillChannelInfo(ctx.body, ctx.length);
}
// The lobby and game info updates call no handler of their own. This message is the point at which
// the client is given the channel record, by address and not as a copy.
bool EmitChannelInfoOK(C& c, const KOGFieldValues&, const KOGEmitContext&) {
    c.OnMSG_Channel_InfoUpdateOK(&KOGChannelInfo());
    return true;
}
bool EmitLobbyEnterOK(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    // LobbyNumber changes before the handler on both entering and leaving, so a handler that reads
    // it sees the new lobby, or 0 once the client is out.
    KOGClient::State().LobbyNumber = uint16_t(f.all[0].i);
    c.OnMSG_Lobby_EnterOK();
    return true;
}
bool EmitLobbyExitOK(C& c, const KOGFieldValues&, const KOGEmitContext&) {
    KOGClient::State().LobbyNumber = 0;
    c.OnMSG_Lobby_ExitOK();
    return true;
}
// Lists: filled in place from the body, then handed over.
template <bool (*Fill)(const uint8_t*, uint32_t), class L, L& (*List)(), auto On>
bool EmitList(C& c, const KOGFieldValues&, const KOGEmitContext& ctx) {
    // A failed fill returns before the handler, so the client is not handed a list from a body
    // that is being refused.
    if (!Fill(ctx.body, ctx.length)) return false;
    (c.*On)(&List());
    return true;
}
// Gives one instance of the template a plain name. The row macros split their arguments at commas,
// so the full template name could not be passed to them as one argument.
constexpr auto& EmitLobbyPlayerList =
    EmitList<FillLobbyPlayerList, KOGGameLobbyPlayerInfoList, KOGLobbyPlayers, &C::OnMSG_Lobby_PlayerList>;
constexpr auto& EmitLobbyRoomList =
    EmitList<FillLobbyRoomInfo, KOGGameLobbyRoomInfo, KOGLobbyRoomInfo, &C::OnMSG_Lobby_RoomList>;
constexpr auto& EmitRoomPage =
    EmitList<FillWaitRoomPage, KOGLobbyWaitRoomPageInfo, KOGWaitRoomPage, &C::OnMSG_Lobby_RoomPage>;
constexpr auto& EmitRoomPlayerList =
    EmitList<FillRoomPlayerList, KOGGameRoomPlayerList, KOGRoomPlayers, &C::OnMSG_Room_PlayerList>;

// Single records: built, handed over and deleted; a failing handler is reported.
template <class F>
void Guarded(const char* function, F&& call) {
    // The exception ends here, so the emit returns true and the message counts as handled. From an
    // unguarded handler it travels up to KOGDispatch, which restores its nesting depth and throws
    // it on.
    try {
        call();
    } catch (...) {
        // A failure the user is shown in a box captioned "OrvoNet Client ERROR".
        ONC::ReportBounded(
            128,
            [](std::string_view text) {
                platform::ShowMessageBox(ONC::kClientErrorCaption, text, platform::MessageIcon::Error);
            },
            "error in function %s()", function);
    }
}

// A record read from the body for the call; with a name, a handler that fails is reported
// under it.
template <class R, bool (*Read)(const uint8_t*, uint32_t, R&), auto On, const char* Name = nullptr>
bool EmitRecord(C& c, const KOGFieldValues&, const KOGEmitContext& ctx) {
    // Lives on the stack for this one call, so a handler that wants the data later has to copy it
    // rather than keep the pointer.
    R record;
    if (!Read(ctx.body, ctx.length, record)) return false;
    // Decided at compile time: an instance without a name has no try block, and exceptions from
    // its handler reach KOGDispatch.
    if constexpr (Name == nullptr)
        (c.*On)(&record);
    else
        Guarded(Name, [&] { (c.*On)(&record); });
    return true;
}
// A string literal cannot be a template argument, but the address of a constexpr array with static
// storage can, which is why the names are arrays.
constexpr char kRoomAdd[] = "OnMSG_Lobby_RoomAdd";
constexpr char kPlayerAdd[] = "OnMSG_Lobby_PlayerAdd";
constexpr char kPlayerJoin[] = "OnMSG_Room_PlayerJoin";
constexpr auto& EmitLobbyRoomAdd =
    EmitRecord<KOGLobbyRoom, ReadSingleRoom, &C::OnMSG_Lobby_RoomAdded, kRoomAdd>;
constexpr auto& EmitLobbyRoomUpdate = EmitRecord<KOGLobbyRoom, ReadSingleRoom, &C::OnMSG_Lobby_RoomUpdated>;
constexpr auto& EmitLobbyPlayerAdd =
    EmitRecord<KOGLobbyPlayerInfo, ReadLobbyPlayer, &C::OnMSG_Lobby_PlayerAdded, kPlayerAdd>;
constexpr auto& EmitLobbyPlayerUpdate =
    EmitRecord<KOGLobbyPlayerInfo, ReadLobbyPlayer, &C::OnMSG_Lobby_PlayerUpdated>;
constexpr auto& EmitRoomPlayerJoin =
    EmitRecord<KOGPlayerInfo, ReadRoomPlayer, &C::OnMSG_Room_PlayerJoined, kPlayerJoin>;

// Does the work of EmitRecord, but cannot be an instance of it because the handler also takes the
// slot, which comes from the record itself.
bool EmitRoomPlayerUpdate(C& c, const KOGFieldValues&, const KOGEmitContext& ctx) {
    KOGPlayerInfo player;
    if (!ReadRoomPlayer(ctx.body, ctx.length, player)) return false;
    Guarded("OnMSG_Room_PlayerUpdate", [&] { c.OnMSG_Room_PlayerUpdated(player.m_nSlot, &player); });
    return true;
}

bool EmitRoomPlayerLeft(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    // The handler runs while the peer's entry still exists, and the entry is erased afterwards.
    // The handler gets the byte at 8, while the map is keyed by the user id at 12. Erasing an id
    // that is not in the map does nothing.
    c.OnMSG_Room_PlayerLeft(U(f.all[0]));
    KOGClient::State().PeerMap.erase(U(f.all[1]));
    return true;
}

bool EmitRoomInfo(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGRoomInfo info;
    const char16_t* name = Text(f.all[0]);
    // Stops at a zero unit or after 32 units, the full width of the field, so a name that fills
    // the field without a zero is read no further.
    for (int i = 0; i < 32 && name[i]; ++i) info.name[i] = name[i];
    info.firstByte = uint8_t(f.all[1].i);
    info.roomWord = uint16_t(f.all[2].i);
    info.secondByte = U(f.all[3]);
    info.dataLength = U(f.all[4]);
    info.data = Ptr(f.all[5]);
    c.OnMSG_Room_DataInfo(&info);
    return true;
}

bool EmitChatMsg(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    int32_t sender = int32_t(f.all[0].i);
    // A sender of -1 marks a system text. It goes to the same handler as message 0x303E, and the
    // -1 itself is not passed on.
    if (sender == -1)
        c.OnMSG_Chat_SysMsg(Text(f.all[1]), Text(f.all[2]), U(f.all[3]), U(f.all[4]));
    else
        c.OnMSG_Chat_Msg(sender, Text(f.all[1]), Text(f.all[2]), U(f.all[3]), U(f.all[4]));
    return true;
}

// Works in two passes: the first proves that each entry lies within the body, the second builds
// the array, so nothing is allocated for a count the body cannot hold. An entry is a 136-byte
// head, a 32-bit status length and the status. If the first status is 20 bytes long, the second
// entry starts at 8 + 140 + 20 = 168.
bool EmitRelationList(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    uint32_t count = U(f.all[0]);
    // An empty list is still announced to the client, with a null pointer in place of the array.
    if (count == 0) {
        c.OnMSG_RelationList(0, nullptr);
        return true;
    }
    // Every entry takes at least 140 bytes, so the walk bounds the count by the body.
    uint64_t pos = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos + 140 > ctx.length) return false;
        // pos is 64-bit, so a status length close to 4 GB puts it past ctx.length and the message
        // is refused; in 32 bits the sum could wrap round to a small position.
        pos += 140 + uint64_t(KOGGet32(ctx.body + pos + 136));
        if (pos > ctx.length) return false;
    }
    std::vector<KOGRelationEntry> entries(count);
    pos = 8;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = ctx.body + pos;
        std::memcpy(entries[i].head, e, 136);
        entries[i].statusLength = KOGGet32(e + 136);
        entries[i].status = entries[i].statusLength ? e + 140 : nullptr;  // the body outlives the call
        pos += 140 + uint64_t(entries[i].statusLength);
    }
    // The array is freed when this function returns, so the pointer holds only during the handler.
    c.OnMSG_RelationList(count, entries.data());
    return true;
}

// The record names its own character: a record of another character (its first field is the
// character's id) is damaged, whatever its length.
bool EmitCharacterData(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    const uint32_t present = U(f.all[3]);
    // The record is read only when present is nonzero. A message for character 7 whose record
    // starts with 8 is refused, and as its row is marked as needed, that ends the session.
    if (present != 0 && KOGGet32(Ptr(f.all[2])) != U(f.all[0])) return false;
    c.OnMSG_CharacterData(U(f.all[0]), U(f.all[1]), Ptr(f.all[2]), present);
    return true;
}

// Walks the records because their length varies: a fixed part, then two bytes for each value
// counted by a byte inside that part. The handler receives only a start and a count, so the walk
// has to establish here that the whole list lies in the body.
bool EmitCharacterItemList(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    uint32_t count = U(f.all[1]);
    // With a zero flag or a zero count there is nothing to walk, and the handler is still called
    // with those zeros.
    if (U(f.all[3]) != 0 && count != 0) {
        uint64_t pos = 16;
        for (uint32_t i = 0; i < count; ++i) {
            // The fixed part is checked before its count byte is read, and the whole record once
            // that count is known, because either one can cross the end of the body.
            if (pos + KOGItemObjectRecord::kSize > ctx.length) return false;
            pos += KOGItemObjectRecord::kSize + 2ull * ctx.body[pos + KOGItemObjectRecord::kValueCountOffset];
            if (pos > ctx.length) return false;
        }
    }
    c.OnMSG_CharacterItemList(U(f.all[0]), count, Ptr(f.all[2]), U(f.all[3]));
    return true;
}

// The block starts at 12 with a 10-byte header holding three 16-bit lengths at 2, 4 and 6 and the
// number of goods at 8, each good taking 20 bytes. Lengths of 12, 0 and 30 with 2 goods need 10 +
// 42 + 40 = 92 bytes. A zero flag skips the check, and the handler is called all the same.
bool EmitShopInfo(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    if (U(f.all[2]) != 0) {
        uint32_t blockLength = ctx.length - 12;
        if (blockLength < 10) return false;
        const uint8_t* b = Ptr(f.all[1]);
        int64_t need = 10;
        for (int k = 0; k < 3; ++k) {
            int16_t l = int16_t(KOGGet16(b + 2 + 2 * k));
            // A negative length counts as nothing. Added as it stands, it would lower the sum and
            // could hide another length that is too large.
            need += l > 0 ? l : 0;
        }
        int16_t goods = int16_t(KOGGet16(b + 8));
        need += goods > 0 ? 20 * int64_t(goods) : 0;
        // Only a shortage is refused; extra bytes after the goods are accepted.
        if (need > blockLength) return false;
    }
    c.OnMSG_ShopInfo(uint16_t(f.all[0].i), Ptr(f.all[1]), U(f.all[2]));
    return true;
}

bool EmitPlayerPage(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    // args holds the values that go to the handler, while all also reaches the hidden byte at 6.
    // That byte picks between the two handlers and is not passed to either.
    const KOGValue* a = f.args;
    if (f.all[5].i)
        c.OnGamePlayerPageMarked(U(a[0]), U(a[1]), U(a[2]), U(a[3]), Ptr(a[4]));
    else
        c.OnGamePlayerPage(U(a[0]), U(a[1]), U(a[2]), U(a[3]), Ptr(a[4]));
    return true;
}

bool EmitStarPointResult(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    // Whatever nonzero value the hidden field holds, the marked handler is given 1.
    if (f.all[2].i)
        c.OnGameChangeStarPointResultMarked(U(f.all[0]), U(f.all[1]), 1);
    else
        c.OnGameChangeStarPointResult(U(f.all[0]), U(f.all[1]));
    return true;
}

bool EmitVugeList(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    c.OnVugeList(U(f.all[0]), Ptr(f.all[1]));
    return true;
}

bool EmitGuildCancelMail(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    // Kinds other than 1 and 2 call no handler, but the message still counts as handled and is not
    // reported.
    uint32_t kind = U(f.all[1]);
    if (kind == 1)
        c.OnGuildCancelJoinMailOK(U(f.all[0]));
    else if (kind == 2)
        c.OnGuildCancelInviteMailOK(U(f.all[0]));
    return true;
}

// One emit serves several player updates. Reading the layout has already shown that the fields are
// in the body; the values are then ignored, and the handler gets the raw bytes with the id that
// tells it how to read them.
bool EmitPlayerValue(C& c, const KOGFieldValues&, const KOGEmitContext& ctx) {
    c.OnPlayerValueUpdate(ctx.id, ctx.body, ctx.length);
    return true;
}

// Peers.
KOGPeer MakePeer(uint32_t user, uint8_t udp, const char* localHost, uint16_t localPort, const char* netHost,
                 uint16_t netPort) {
    // Both hosts come from 16-byte fields, hence the 16 given to FromHost. The route is not set
    // here; the answers to the probes fill it in later.
    KOGPeer p;
    p.userId = user;
    p.udpCapable = udp;
    p.local = KOGAddress::FromHost(localHost, 16, localPort);
    p.internet = KOGAddress::FromHost(netHost, 16, netPort);
    return p;
}

bool EmitPeerList(C&, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClientState& s = KOGClient::State();
    // The list replaces the whole map, so routes found for earlier entries are lost and have to be
    // confirmed again.
    s.PeerMap.clear();
    const uint8_t* r = Ptr(f.all[1]);
    // Each 44-byte record has the UDP flag at 0, the user id at 4, the local host at 8 with its
    // port at 24, and the internet host at 26 with its port at 42.
    for (uint32_t i = 0; i < U(f.all[0]); ++i, r += 44) {
        uint32_t user = KOGGet32(r + 4);
        // The first record of a user wins; a repeated id is skipped.
        if (s.PeerMap.count(user)) continue;
        s.PeerMap[user] = MakePeer(user, r[0], reinterpret_cast<const char*>(r + 8), KOGGet16(r + 24),
                                   reinterpret_cast<const char*>(r + 26), KOGGet16(r + 42));
    }
    return true;
}

bool EmitPeerJoin(C&, const KOGFieldValues& f, const KOGEmitContext&) {
    KOGClientState& s = KOGClient::State();
    uint32_t user = U(f.all[0]);
    // A peer that is already in the map is left as it is, so a repeated join message does not wipe
    // the route found for it.
    if (s.PeerMap.count(user)) return true;
    s.PeerMap[user] =
        MakePeer(user, uint8_t(f.all[5].i), static_cast<const char*>(f.all[1].p), uint16_t(f.all[2].i),
                 static_cast<const char*>(f.all[3].p), uint16_t(f.all[4].i));
    return true;
}

// TCP and UDP blocks share this buffer, so the pointer given to OnRecvPeerData keeps its contents
// only until the next block is inflated.
uint8_t g_PeerData[65536];

// Blocks arrive from every peer every frame: one inflate stream, reset for each, takes them as a
// one-shot uncompress would, without its set-up per block. A block that does not inflate whole
// into the buffer is dropped.
bool InflatePeerData(C& c, const KOGFieldValues& f) {
    static z_stream stream;
    // inflateInit runs once for the process. If it fails, ready stays false and later blocks are
    // refused without another attempt.
    static const bool ready = inflateInit(&stream) == Z_OK;
    if (!ready || inflateReset(&stream) != Z_OK) return false;
    // The cast only satisfies zlib's field type; inflate reads its input and does not write to it.
    stream.next_in = const_cast<Bytef*>(Ptr(f.all[1]));
    stream.avail_in = uInt(f.all[2].i);
    stream.next_out = g_PeerData;
    stream.avail_out = sizeof g_PeerData;
    // Z_FINISH asks for the whole block in a single call, so a result other than Z_STREAM_END
    // means that the input was cut off or damaged, or that it inflates to more than the 65536
    // bytes available.
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) return false;
    c.OnRecvPeerData(U(f.all[0]), g_PeerData, uint32_t(stream.total_out), 0);
    return true;
}

bool EmitTcpPeerData(C& c, const KOGFieldValues& f, const KOGEmitContext&) {
    return InflatePeerData(c, f);
}

// A UDP peer message counts only from a peer in the map and from an address recorded for it.
KOGPeer* KnownSender(const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGClientState& s = KOGClient::State();
    auto it = s.PeerMap.find(U(f.all[0]));
    if (it == s.PeerMap.end()) return nullptr;
    // Either of the two recorded addresses will do. When ctx.sender is null there is no address to
    // compare and the id alone decides.
    if (ctx.sender && *ctx.sender != it->second.local && *ctx.sender != it->second.internet) return nullptr;
    // The pointer leads into PeerMap and is valid only while the entry exists, so a caller that
    // runs a handler in between has to look the peer up again.
    return &it->second;
}

// Answers leave on every probe and ping, so their bodies live on the stack.
std::array<uint8_t, 4> OwnIdBody() {
    std::array<uint8_t, 4> b{};
    KOGPut32(b.data(), KOGClient::State().OwnUserId);
    return b;
}

// Probe 0x2000 is answered with 0x2002 to the peer's local address, and probe 0x2001 with 0x2003
// to its internet address. The answer goes to the recorded address, not to the one the probe came
// from. A probe from an unknown sender gets no answer but counts as handled.
bool EmitProbeLocal(C&, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    if (KOGPeer* p = KnownSender(f, ctx)) {
        auto b = OwnIdBody();
        if (Core()) Core()->SendUdp(p->local, 0x2002, b.data(), 4);
    }
    return true;
}
bool EmitProbeInternet(C&, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    if (KOGPeer* p = KnownSender(f, ctx)) {
        auto b = OwnIdBody();
        if (Core()) Core()->SendUdp(p->internet, 0x2003, b.data(), 4);
    }
    return true;
}
bool EmitProbeLocalOK(C&, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGPeer* p = KnownSender(f, ctx);
    // The first route confirmed is the one that stays: 1 for local, 2 for internet. If the
    // internet answer arrives first, a later local one changes nothing.
    if (p && p->route == 0) {
        p->route = 1;
        p->deadline = 0;
    }
    return true;
}
bool EmitProbeInternetOK(C&, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGPeer* p = KnownSender(f, ctx);
    if (p && p->route == 0) {
        // EmitPeerPing chooses the address by this number, so 2 has to go on meaning the internet
        // address there as well.
        p->route = 2;
        p->deadline = 0;
    }
    return true;
}
bool EmitUdpPeerData(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    // Returning true passes over the message in silence. A false from InflatePeerData, by
    // contrast, has it counted and reported as dropped.
    if (!KnownSender(f, ctx)) return true;
    return InflatePeerData(c, f);
}
// Tells the client about the ping, then echoes it. The answer holds the client's own id at 0, four
// zero bytes, and the 16 received bytes at 8, so they return at the offsets where kPeerPingReturn
// reads them.
bool EmitPeerPing(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGPeer* p = KnownSender(f, ctx);
    if (!p || !p->udpCapable) return true;
    // Copied out before the handler runs, because p may no longer be valid afterwards.
    uint32_t user = p->userId;
    c.OnPeerPing(U(f.all[2]), user);
    p = KnownSender(f, ctx);  // the handler may have changed the map
    // Without a confirmed route neither address has been shown to work, so no echo is sent,
    // although the client has been told of the ping.
    if (!p || (p->route != 1 && p->route != 2)) return true;
    std::array<uint8_t, 24> b{};
    KOGPut32(b.data(), KOGClient::State().OwnUserId);
    std::memcpy(b.data() + 8, Ptr(f.all[1]), 16);
    if (Core()) Core()->SendUdp(p->route == 1 ? p->local : p->internet, 0x2007, b.data(), 24);
    return true;
}
// The echoed bytes are taken as an earlier reading of the local counter, so their distance from
// now is the round trip, and half of it becomes the latency. The client is told of the return
// first, before the new latency is stored.
bool EmitPeerPingReturn(C& c, const KOGFieldValues& f, const KOGEmitContext& ctx) {
    KOGPeer* p = KnownSender(f, ctx);
    if (!p) return true;
    const uint8_t* echoed = Ptr(f.all[1]);
    uint32_t seq = U(f.all[2]);
    uint32_t user = p->userId;
    c.OnPeerPingReturn(seq, user);
    // Looked up again for the same reason as in EmitPeerPing: the handler could have removed the
    // peer, and p->sequence and p->latency are still to be used.
    p = KnownSender(f, ctx);
    if (!p) return true;
    KOGClientState& s = KOGClient::State();
    uint64_t now = Core() ? Core()->Counter() : 0;
    uint64_t freq = s.CounterFrequency ? s.CounterFrequency : (Core() ? Core()->Frequency() : 1);
    double elapsed = double(int64_t(now - KOGGet64(echoed)));
    // The factor is 500 and not 1000 because half the round trip is wanted in milliseconds:
    // 400,000 ticks at 10,000,000 a second give 20.
    double half = freq ? elapsed / double(freq) * 500.0 : 0.0;
    // An answer that lags behind the peer's current sequence number adds 3000 ms for each step.
    // With p->sequence at 10 and an answer numbered 8, a half of 20 becomes 2 * 3000 + 20 = 6020.
    double latency = seq == p->sequence ? half : double(int64_t(p->sequence) - int64_t(seq)) * 3000.0 + half;
    // A peer's counter value is outside input: a latency past the 32-bit range is held at its ends.
    if (!(latency > -2147483648.0)) latency = -2147483648.0;
    // Both limits must come before the cast, since converting a double outside the range of
    // int32_t is undefined. The negated form of the lower test would catch a NaN as well.
    if (latency > 2147483647.0) latency = 2147483647.0;
    p->latency = int32_t(latency);
    return true;
}

// For messages whose values go straight to a handler, in the order of the layout. #NAME makes the
// message name into the text that Refuse prints.
#define ROW(id, NAME, layout, handler) KOGRow<&C::handler, layout>(id, #NAME)
#define ROWF(id, NAME, layout, handler, flags) KOGRow<&C::handler, layout>(id, #NAME, kTcp, flags)
// For messages whose emit does more than pass the layout's values on. The flags are 0, so a
// damaged one is dropped and the session continues.
#define CUSTOM(id, NAME, layout, emit)                   \
    KOGMessageRow {                                      \
        id, kTcp, #NAME, KOGMakeLayout(layout), &emit, 0 \
    }
// The same as CUSTOM except for the flag that makes Refuse end the session.
#define NEEDED(id, NAME, layout, emit)                                \
    KOGMessageRow {                                                   \
        id, kTcp, #NAME, KOGMakeLayout(layout), &emit, KOG_ROW_NEEDED \
    }
// The flags are 0 here as well, so a damaged UDP message does not end the session.
#define CUSTOM_UDP(id, NAME, layout, emit)               \
    KOGMessageRow {                                      \
        id, kUdp, #NAME, KOGMakeLayout(layout), &emit, 0 \
    }
// The emit pointer is null, so KOGDispatch has to return on KOG_ROW_NOOP before it reaches the
// call.
#define NOOP(id, NAME)                                               \
    KOGMessageRow {                                                  \
        id, kTcp, #NAME, KOGMakeLayout(kNone), nullptr, KOG_ROW_NOOP \
    }
// The connection is closed before OnMSG_Login_Failed runs, and the reason comes from the row.
// 0x2002 and 0x2008 both give 1, so they look the same to the client.
#define FAIL(id, NAME, reason) ROWF(id, NAME, kReason<reason>, OnMSG_Login_Failed, KOG_ROW_CLOSE_TCP)

// The order of the rows matters only for a repeated id, where Register keeps the first. A row with
// KOG_ROW_CLEAR_PEERS has the client's ClearPeers called before its handler, so the handler finds
// the peers already cleared.
const KOGMessageRow kPlatformTcp[] = {
    NEEDED(0x2000, ORVO_L2C_HELLO, kNone, EmitLoginHello),
    FAIL(0x2002, ORVO_L2C_TWICELOGIN, 1),
    NEEDED(0x2003, ORVO_L2C_FEPADDRESS, kFrontAddress, EmitFrontAddress),
    NEEDED(0x2004, ORVO_F2C_HELLO, kFrontHello, EmitFrontHello),
    FAIL(0x2001, ORVO_L2C_BADACCOUNT, 0),
    FAIL(0x2006, ORVO_F2C_BADACCOUNT, 0),
    ROWF(0x2005, ORVO_F2C_LOGINFAIL, kU32At0, OnMSG_Login_Failed, KOG_ROW_CLOSE_TCP | KOG_ROW_NEEDED),
    FAIL(0x2045, ORVO_F2C_ACCOUNTNOTACTIVE, 8),
    FAIL(0x2007, ORVO_F2C_SERVERFULL, 2),
    FAIL(0x2008, ORVO_F2C_TWICELOGIN, 1),
    FAIL(0x2009, ORVO_F2C_ACCOUNTBANNED, 6),
    NEEDED(0x200B, ORVO_F2C_CHANNEL_LOBBYINFO_UPDATE, kNone, EmitChannelLobbies),
    NEEDED(0x200C, ORVO_F2C_CHANNEL_GAMEINFO_UPDATE, kNone, EmitChannelGameInfo),
    CUSTOM(0x200D, ORVO_F2C_CHANNEL_INFOUPDATE_OK, kNone, EmitChannelInfoOK),
    NEEDED(0x200A, ORVO_F2C_LOGINOK, kNone, EmitLoginOK),
    NEEDED(0x200E, ORVO_F2C_LOBBY_ENTER_OK, kU16At0, EmitLobbyEnterOK),
    ROWF(0x200F, ORVO_F2C_LOBBY_ENTER_FAILED, kU8At0, OnMSG_Lobby_EnterFailed, KOG_ROW_NEEDED),
    NEEDED(0x2018, ORVO_F2C_LOBBY_EXIT_OK, kNone, EmitLobbyExitOK),
    NEEDED(0x2011, ORVO_B2F2C_LOBBY_PLAYERLIST, kNone, EmitLobbyPlayerList),
    NEEDED(0x2010, ORVO_B2F2C_LOBBY_ROOMLIST, kNone, EmitLobbyRoomList),
    NEEDED(0x304C, ORVO_B2F2C_ROOMPAGE, kNone, EmitRoomPage),
    CUSTOM(0x201A, ORVO_G2B2F2C_ROOM_PLAYERJOIN, kNone, EmitRoomPlayerJoin),
    CUSTOM(0x201B, ORVO_G2B2F2C_ROOM_PLAYERLEFT, kPlayerLeft, EmitRoomPlayerLeft),
    NEEDED(0x201C, ORVO_G2B2F2C_ROOM_PLAYERLIST, kNone, EmitRoomPlayerList),
    CUSTOM(0x201D, ORVO_G2B2F2C_ROOM_PLAYERUPDATE, kNone, EmitRoomPlayerUpdate),
    ROW(0x2036, ORVO_G2B2F2C_ROOM_MASTERUPDATE, kMasterUpdate, OnMSG_Room_MasterUpdate),
    ROWF(0x201F, ORVO_G2B2F2C_ROOM_JOIN_OK, kRoomValue, OnMSG_Room_JoinOK, KOG_ROW_NEEDED),
    ROWF(0x2020, ORVO_G2B2F2C_ROOM_EXIT_OK, kRoomValue, OnMSG_Room_ExitOK, KOG_ROW_CLEAR_PEERS),
    ROWF(0x2021, ORVO_G2B2F2C_ROOM_KICKOUT, kRoomValue, OnMSG_Room_KickOut, KOG_ROW_CLEAR_PEERS),
    CUSTOM(0x2012, ORVO_B2F2C_LOBBY_ROOM_ADD, kNone, EmitLobbyRoomAdd),
    ROW(0x2013, ORVO_B2F2C_LOBBY_ROOM_DEL, kU16At0, OnMSG_Lobby_RoomDel),
    CUSTOM(0x2014, ORVO_B2F2C_LOBBY_ROOM_UPDATE, kNone, EmitLobbyRoomUpdate),
    ROW(0x202D, ORVO_B2F2C_LOBBY_ROOM_STATUS_UPDATE, kRoomByte, OnMSG_Lobby_RoomStatusUpdate),
    ROW(0x202E, ORVO_B2F2C_LOBBY_ROOM_NAME_UPDATE, kRoomName, OnMSG_Lobby_RoomNameUpdate),
    ROW(0x202F, ORVO_B2F2C_LOBBY_ROOM_PASSWORD_UPDATE, kRoomByte, OnMSG_Lobby_RoomPasswordUpdate),
    ROW(0x2030, ORVO_B2F2C_LOBBY_ROOM_ROOMDATA_UPDATE, kRoomData, OnMSG_Lobby_RoomDataUpdate),
    ROW(0x2031, ORVO_B2F2C_LOBBY_ROOM_USERLIMIT_UPDATE, kRoomByte, OnMSG_Lobby_RoomUserLimitUpdate),
    ROW(0x2032, ORVO_B2F2C_LOBBY_ROOM_USER_UPDATE, kRoomUser, OnMSG_Lobby_RoomUserUpdate),
    CUSTOM(0x2015, ORVO_B2F2C_LOBBY_PLAYER_ADD, kNone, EmitLobbyPlayerAdd),
    ROW(0x2016, ORVO_B2F2C_LOBBY_PLAYER_DEL, kU32At0, OnMSG_Lobby_PlayerDel),
    CUSTOM(0x2017, ORVO_B2F2C_LOBBY_PLAYER_UPDATE, kNone, EmitLobbyPlayerUpdate),
    ROWF(0x2019, ORVO_B2F2C_ROOM_JOIN_FAILED, kJoinFailed, OnMSG_Room_JoinFailed, KOG_ROW_NEEDED),
    ROW(0x2022, ORVO_G2B2F2C_ROOM_USERDATA, kRoomUserData, OnRoomData),
    ROW(0x2023, ORVO_B2F2C_LOBBY_USERDATA, kLobbyUserData, OnMSG_Lobby_UserData),
    ROW(0x2024, ORVO_F2C_CHANNEL_USERDATA, kChannelUserData, OnMSG_Channel_UserData),
    ROW(0x2025, ORVO_B2F2C_ROOM_ERROR_EXIT, kNone, OnMSG_Room_ErrorExit),
    ROW(0x2026, ORVO_F2C_LOBBY_ERROR_EXIT, kNone, OnMSG_Lobby_ErrorExit),
    FAIL(0x2028, ORVO_L2C_CONNECT_FEP_ERROR, 4),
    FAIL(0x2029, ORVO_F2C_DATABASESERVER_ERROR, 5),
    CUSTOM(0x300F, ORVO_C2F_PING, kServerPing, EmitServerPing),
    ROW(0x3010, ORVO_C2F2B2G_ROOM_DEBUGUSERDATA, kDebugUserData, OnMSG_Room_DebugUserData),
    ROWF(0x3021, ORVO_DB2X_ACCOUNTDATA, kAccountData, OnMSG_AccountData, KOG_ROW_NEEDED),
    NEEDED(0x3022, ORVO_DB2X_CHARACTERDATA, kCharacterData, EmitCharacterData),
    NEEDED(0x3023, ORVO_DB2X_CHARACTERITEMLIST, kCharacterItems, EmitCharacterItemList),
    NOOP(0x3024, ORVO_DB2X_ITEMINFO),
    CUSTOM(0x3025, ORVO_DB2X_SHOPINFO, kShopInfo, EmitShopInfo),
    ROWF(0x3026, ORVO_DB2F2C_CREATECHARACTER_OK, kU32At4, OnMSG_Character_CreateOK, KOG_ROW_NEEDED),
    ROWF(0x3027, ORVO_DB2F2C_DELETECHARACTER_OK, kU32At4, OnMSG_Character_DeleteOK, KOG_ROW_NEEDED),
    ROWF(0x3028, ORVO_DB2F2C_SELECTCHARACTER_OK, kU32At4, OnMSG_Character_SelectOK, KOG_ROW_NEEDED),
    ROWF(0x3029, ORVO_DB2F2C_CREATECHARACTER_ERROR, kCreateError, OnMSG_Character_CreateError,
         KOG_ROW_NEEDED),
    ROWF(0x302A, ORVO_DB2F2C_DELETECHARACTER_ERROR, kCharError, OnMSG_Character_DeleteError, KOG_ROW_NEEDED),
    ROWF(0x302B, ORVO_DB2F2C_SELECTCHARACTER_ERROR, kCharError, OnMSG_Character_SelectError, KOG_ROW_NEEDED),
    ROW(0x3032, ORVO_DB2CHAT2F2C_ADDFRIEND_ERROR, kResultName, OnMSG_AddFriendError),
    ROW(0x3033, ORVO_DB2CHAT2F2C_ADDFRIEND_OK, kAddFriendOK, OnMSG_AddFriendOK),
    ROW(0x3034, ORVO_DB2CHAT2F2C_DELFRIEND_ERROR, kU32At4, OnMSG_DelFriendError),
    ROW(0x3035, ORVO_DB2CHAT2F2C_DELFRIEND_OK, kCharName8, OnMSG_DelFriendOK),
    ROW(0x3036, ORVO_DB2CHAT2F2C_ADDENEMY_ERROR, kResultName, OnMSG_AddEnemyError),
    ROW(0x3037, ORVO_DB2CHAT2F2C_ADDENEMY_OK, kAddEnemyOK, OnMSG_AddEnemyOK),
    ROW(0x3038, ORVO_DB2CHAT2F2C_DELENEMY_ERROR, kU32At4, OnMSG_DelEnemyError),
    ROW(0x3039, ORVO_DB2CHAT2F2C_DELENEMY_OK, kCharName8, OnMSG_DelEnemyOK),
    CUSTOM(0x2033, ORVO_CHAT2F2C_RELATIONLIST, kRelationList, EmitRelationList),
    ROW(0x2034, ORVO_CHAT2F2C_RELATION_HELLO, kRelationHello, OnMSG_RelationHello),
    ROW(0x2035, ORVO_CHAT2F2C_RELATION_BYE, kU32At4, OnMSG_RelationBye),
    CUSTOM(0x303C, ORVO_CHAT2F2C_MSG, kChatMsg, EmitChatMsg),
    ROW(0x303D, ORVO_CHAT2F2C_GMMSG, kChatMsg, OnMSG_Chat_GMMsg),
    ROW(0x303E, ORVO_CHAT2F2C_SYSMSG, kSysMsg, OnMSG_Chat_SysMsg),
    ROW(0x3047, ORVO_CHAT2F2C_MSG_ALL, kMsgAll, OnMSG_Chat_MsgAll),
    ROW(0x3048, ORVO_CHAT2F2C_MSG_LOBBY, kMsgLobby, OnMSG_Chat_MsgLobby),
    ROW(0x304E, ORVO_CHAT2F2C_MSG_LOBBYWITHOUTROOM, kMsgLobby, OnMSG_Chat_MsgLobbyWithoutRoom),
    ROW(0x3049, ORVO_CHAT2F2C_MSG_GUILD, kMsgGuild, OnMSG_Chat_MsgGuild),
    ROW(0x304A, ORVO_CHAT2F2C_MSG_CHANNEL, kMsgChannel, OnMSG_Chat_MsgChannel),
    NOOP(0x303F, ORVO_DB2CHAT2C_LEAVEWORD),
    ROW(0x2037, ORVO_B2F2C_SHOPLIST, kShopList, OnMSG_ShopList),
    FAIL(0x2038, ORVO_L2C_VERSION_ERROR, 7),
    NEEDED(0x201E, ORVO_G2B2F2C_ROOM_ROOMINFO, kRoomInfoFields, EmitRoomInfo),
    ROW(0x2039, ORVO_B2F2C_ROOM_NAME_UPDATE, kRoomName6, OnMSG_Room_NameUpdate),
    ROW(0x203A, ORVO_B2F2C_ROOM_PASSWORD_UPDATE, kRoomByte6, OnMSG_Room_PasswordUpdate),
    ROW(0x203B, ORVO_B2F2C_ROOM_ROOMDATA_UPDATE, kRoomData12, OnMSG_Room_RoomDataUpdate),
    ROW(0x203C, ORVO_B2F2C_ROOM_USERLIMIT_UPDATE, kRoomByte6, OnMSG_Room_UserLimitUpdate),
    ROW(0x203D, ORVO_S2C_MSG_GM_CHATDISABLE, kChatDisable, OnMSG_GM_ChatDisable),
    ROW(0x203E, ORVO_S2C_MSG_GM_CHATENABLE, kU32U16At4, OnMSG_GM_ChatEnable),
    ROWF(0x203F, ORVO_S2C_MSG_GM_KICK, kNone, OnMSG_GM_Kick, KOG_ROW_CLOSE_TCP),
    ROW(0x2040, ORVO_S2C_MSG_GM_PULL, kGMPull, OnMSG_GM_Pull),
    ROW(0x2042, ORVO_S2C_NOTICE, kNotice, OnMSG_Notice),
    ROW(0x2041, ORVO_S2C_MSG_GM_TEMPNOTICE, kTempNotice, OnMSG_GM_TempNotice),
    ROW(0x305B, ORVO_DB2CHAT2C_MAIL, kMail, OnMSG_Mail),
    ROW(0x305F, ORVO_DB2CHAT2C_GM_MAIL, kGMMail, OnMSG_GM_Mail),
    ROW(0x3069, ORVO_DB2C_CHECKLIMIT_MAIL, kCheckMailLimit, OnMSG_CheckMailLimit),
    ROW(0x3066, ORVO_S2C_NEW_MAIL, kU32At4, OnMSG_NewMail),
    NEEDED(0x2043, ORVO_F2C_WAITSTART, kS16At0, EmitWaitStart),
    ROW(0x2044, ORVO_F2C_WAITCOUNTUPDATE, kS16At0, OnMSG_Login_WaitCountUpdate),
    ROW(0x3065, ORVO_CHAT2F2C_MSG_NAME_ERROR, kNameAt4, OnMSG_Chat_NameError),
    ROW(0x1074, ORVO_S2C_GET_CHARID, kGetCharId, OnMSG_GetCharID),
    ROW(0x1076, ORVO_S2C_ROOM_INVITE, kInvite, OnMSG_Room_Invite),
    ROWF(0x1078, ORVO_CT2F2C_TWICEKICK, kNone, OnMSG_Login_TwiceKick, KOG_ROW_CLOSE_TCP),
    ROW(0x306D, ORVO_S2C_REQUEST_CHANGEFRIEND_COMMENT_OK, kComment, OnMSG_ChangeFriendCommentOK),
    ROW(0x306E, ORVO_S2C_REQUEST_CHANGEENEMY_COMMENT_OK, kComment, OnMSG_ChangeEnemyCommentOK),
    ROW(0x306F, ORVO_S2C_REQUEST_CHANGEFRIEND_COMMENT_ERROR, kComment, OnMSG_ChangeFriendCommentError),
    ROW(0x3070, ORVO_S2C_REQUEST_CHANGEENEMY_COMMENT_ERROR, kComment, OnMSG_ChangeEnemyCommentError),
    ROW(0x2046, ORVO_S2C_GETACCOUNTPING, kAccountPing, OnMSG_GetAccountPing),
    ROW(0x3072, ORVO_S2C_MSG_GM_CHANGECHARTYPE, kU32U16At4, OnMSG_GM_ChangeCharType),
    ROW(0x2047, ORVO_F2C_LOGINONLINETIME, kU32At0, OnMSG_Login_OnlineTime),
    ROW(0x3076, ORVO_S2C_MSG_GM_ACCOUNTCOUNT, kU32At4, OnMSG_GM_AccountCount),
    ROW(0x3078, ORVO_S2C_MSG_GM_CHANGENAME, kU32U16At4, OnMSG_GM_ChangeName),
    CUSTOM(0x2049, ORVO_P2C_CONN_PORT, kNone, EmitProxyHandshake),
    CUSTOM(0x202A, ORVO_F2C_START_UDPLOGIN, kStartUdp, EmitStartUdpLogin),
    CUSTOM(0x202B, ORVO_G2B2F2C_ROOM_P2P_PLAYERLIST, kPeerList, EmitPeerList),
    CUSTOM(0x202C, ORVO_G2B2F2C_ROOM_P2P_PLAYERJOIN, kPeerJoin, EmitPeerJoin),
    CUSTOM(0x3013, ORVO_S2C_TCP_SEND_USERDATA, kPeerData, EmitTcpPeerData),
    CUSTOM(0x2048, ORVO_F2C_UDPLOGINOK, kNone, EmitUdpLoginOK),
};

constexpr KOGField kPeerProbe[] = {U32(0)};
// Reads back what EmitPeerPing copied: the counter value in bytes 8 to 15 and the sequence number
// at 20. An offset changed here has to change in kPeerPing too.
constexpr KOGField kPeerPingReturn[] = {U32(0), Bytes(8, 8), U32(20)};

// These ids overlap those of kPlatformTcp: 0x2002 is a probe answer here and a failed login there.
// The transport in each row keeps them in separate indexes.
const KOGMessageRow kPlatformUdp[] = {
    CUSTOM_UDP(0x2000, ORVO_CTC_UDP_P2P_LOCAL_TRASH, kPeerProbe, EmitProbeLocal),
    CUSTOM_UDP(0x2001, ORVO_CTC_UDP_P2P_INTERNET_TRASH, kPeerProbe, EmitProbeInternet),
    CUSTOM_UDP(0x2002, ORVO_CTC_UDP_P2P_LOCAL_TRASH_OK, kPeerProbe, EmitProbeLocalOK),
    CUSTOM_UDP(0x2003, ORVO_CTC_UDP_P2P_INTERNET_TRASH_OK, kPeerProbe, EmitProbeInternetOK),
    CUSTOM_UDP(0x2004, ORVO_CTC_UDP_P2P_LOCAL_ROOMDATA, kPeerData, EmitUdpPeerData),
    CUSTOM_UDP(0x2005, ORVO_CTC_UDP_P2P_INTERNET_ROOMDATA, kPeerData, EmitUdpPeerData),
    CUSTOM_UDP(0x2006, ORVO_CTC_UDP_P2P_PING, kPeerPing, EmitPeerPing),
    CUSTOM_UDP(0x2007, ORVO_CTC_UDP_P2P_PING_RETURN, kPeerPingReturn, EmitPeerPingReturn),
};

// These rows share the TCP index with kPlatformTcp, so a new id must be unused there too;
// otherwise the table registered first would keep it.
const KOGMessageRow kGameTcp[] = {
    ROW(0x8003, VANT_DB2B2F2C_BUYITEM_OK, kBuyItemOK, OnGameBuyItemOK),
    ROW(0x8004, VANT_DB2B2F2C_SELLITEM_OK, kCharObj, OnGameSellItemOK),
    ROW(0x8005, VANT_DB2B2F2C_DROPITEM_OK, kCharObj, OnGameDropItemOK),
    ROW(0x803E, VANT_DB2B2F2C_RECVITEM_OK, kRecvItem, OnGameRecvItemOK),
    ROW(0x803F, VANT_DB2B2F2C_MAILITEM_FAILED, kU32U32At4, OnGameMailItemFailed),
    ROW(0x8006, VANT_DB2B2F2C_BUYITEM_ERROR, kCharObjCode, OnGameBuyItemError),
    ROW(0x8007, VANT_DB2B2F2C_SELLITEM_ERROR, kCharObjCode, OnGameSellItemError),
    ROW(0x8008, VANT_DB2B2F2C_DROPITEM_ERROR, kCharObjCode, OnGameDropItemError),
    ROW(0x800C, VANT_S2C_EQUIP_OK, kEquipOK, OnGameEquipOK),
    ROW(0x800D, VANT_S2C_UNLOAD_OK, kUnloadOK, OnGameUnloadOK),
    ROW(0x800E, VANT_S2C_OPENPACKAGE_OK, kCharObj, OnGameOpenPackageOK),
    ROW(0x800F, VANT_S2C_EQUIP_ERROR, kEquipError, OnGameEquipError),
    ROW(0x8010, VANT_S2C_UNLOAD_ERROR, kUnloadError, OnGameUnloadError),
    ROW(0x8011, VANT_S2C_OPENPACKAGE_ERROR, kCharObj, OnGameOpenPackageError),
    ROW(0x8013, VANT_S2C_MOVEITEM_UPDATE, kMoveItemOK, OnGameMoveItemOK),
    ROW(0x8014, VANT_S2C_MOVEITEM_ERROR, kMoveItemError, OnGameMoveItemError),
    CUSTOM(0x801C, VANT_B2X_PLAYER_MODEL_UPDATE, kValueK12, EmitPlayerValue),
    CUSTOM(0x801D, VANT_B2X_PLAYER_POWER_UPDATE, kValuePower, EmitPlayerValue),
    CUSTOM(0x801E, VANT_B2X_PLAYER_EMBLEM_UPDATE, kValue8, EmitPlayerValue),
    CUSTOM(0x801F, VANT_B2X_PLAYER_UACT_UPDATE, kValue8, EmitPlayerValue),
    CUSTOM(0x8020, VANT_B2X_PLAYER_SA_UPDATE, kValueK12, EmitPlayerValue),
    CUSTOM(0x8021, VANT_B2X_PLAYER_ITEMOBJECT_UPDATE, kValueItemObject, EmitPlayerValue),
    CUSTOM(0x8023, VANT_B2X_PLAYER_MATCHINFO_UPDATE, kValueMatch, EmitPlayerValue),
    CUSTOM(0x8024, VANT_B2X_PLAYER_VIP_UPDATE, kValueVip, EmitPlayerValue),
    CUSTOM(0x8025, VANT_B2X_PLAYER_EFFECT_UPDATE, kValueEffect, EmitPlayerValue),
    CUSTOM(0x8026, VANT_B2X_PLAYER_MANNER_UPDATE, kValue8, EmitPlayerValue),
    ROW(0x801B, VANT_S2X_ITEM_TIMEOUT, kU32x3At4, OnGameItemTimeout),
    ROW(0x802A, VANT_S2C_CHECK_NEWNAME_RESULT, kNewNameResult, OnGameCheckNewNameResult),
    ROW(0x8017, VANT_S2C_SEPARATE_ITEM_OK, kSeparateOK, OnGameSeparateItemOK),
    ROW(0x8018, VANT_S2C_STACKUP_ITEM_OK, kStackUpOK, OnGameStackUpItemOK),
    ROW(0x8019, VANT_S2C_SEPARATE_ITEM_ERROR, kSeparateError, OnGameSeparateItemError),
    ROW(0x801A, VANT_S2C_STACKUP_ITEM_ERROR, kU32x3At4, OnGameStackUpItemError),
    ROW(0x802D, VANT_G2B2DB_PLAYERUPDATE, kPlayerUpdate, OnGamePlayerUpdate),
    ROW(0x8031, VANT_S2C_LEVELUP_OK, kLevelUpOK, OnGameLevelUpOK),
    ROW(0x8032, VANT_S2C_LEVELUP_ERROR, kLevelUpError, OnGameLevelUpError),
    ROW(0x8034, VANT_DB2B2F2C_FIXITEM_OK, kFixItemOK, OnGameFixItemOK),
    ROW(0x8035, VANT_DB2B2F2C_FIXITEM_ERROR, kCharObjCode, OnGameFixItemError),
    CUSTOM(0x8042, VANT_B2F2C_PLAYERPAGE, kPlayerPage, EmitPlayerPage),
    ROW(0x8045, VANT_B2F2C_PLAYERDATA, kPlayerData, OnGamePlayerData),
    ROW(0x804C, VANT_S2C_USEITEM_OK, kCharObj, OnGameUseItemOK),
    ROW(0x804D, VANT_S2C_USEITEM_ERROR, kCharObjU16, OnGameUseItemError),
    ROW(0x804F, VANT_S2C_GET_BONUS_RETURN, kU32U32At4, OnGameGetBonusReturn),
    ROW(0x8051, VANT_S2C_CHANGE_FRIENDMODE, kU32U32At4, OnGameChangeFriendMode),
    ROW(0x8053, VANT_S2C_GM_CREATEITEM_OK, kGMCreateItem, OnGameGMCreateItemOK),
    ROW(0x8054, VANT_S2C_GM_CREATEITEM_ERROR, kGMCreateItemError, OnGameGMCreateItemError),
    ROW(0x8057, VANT_S2C_USEITEM_TOCHAR_OK, kU32x3At4, OnGameUseItemToCharOK),
    ROW(0x8058, VANT_S2C_USEITEM_TOCHAR_ERROR, kUseToCharError, OnGameUseItemToCharError),
    ROW(0x805B, VANT_S2C_ONLINEPLAYERDATA, kOnlinePlayerData, OnGameOnlinePlayerData),
    ROW(0x805C, VANT_S2C_FRIENDPLAYERDATA_UPDATE, kFriendData, OnGameFriendPlayerDataUpdate),
    ROW(0x8062, VANT_S2C_SENDMAIL_OK, kU32U32At4, OnGameSendMailOK),
    ROW(0x8063, VANT_S2C_SENDMAIL_ERROR, kU32U32At4, OnGameSendMailError),
    ROW(0x8061, VANT_S2S_STARPOINT_UPDATE, kStarPoint, OnGameStarPointUpdate),
    ROW(0x8069, VANT_S2C_GET_MISSION_RESULT, kMissionResult, OnGameGetMissionResult),
    ROW(0x806A, VANT_S2C_GET_MISSION_RECORD, kMissionRecord, OnGameGetMissionRecord),
    CUSTOM(0x805F, VANT_S2C_CHANGESTARPOINT_RESULT, kStarPointResult, EmitStarPointResult),
    ROW(0x806D, VANT_S2C_GM_RATETABLE, kRateTable, OnGameGMRateTable),
    ROW(0x806F, VANT_S2C_GM_SET_RATETABLE_OK, kU16At8, OnGameGMSetRateTableOK),
    ROW(0x8070, VANT_S2C_GM_SET_RATETABLE_ERROR, kU16At8, OnGameGMSetRateTableError),
    ROW(0x8072, VANT_S2C_LOBBY_STARRATE_UPDATE, kStarRate, OnGameLobbyStarRateUpdate),
    ROW(0x8075, VANT_S2C_LOBBY_EVENT_ROOM_DATA, kEventRoom, OnGameLobbyEventRoomData),
    ROW(0x8076, VANT_S2C_LOBBY_EVENT_LOBBYINFO, kEventText, OnGameLobbyEventLobbyInfo),
    ROW(0x8077, VANT_S2C_LOBBY_EVENT_EVENTRULE, kEventText, OnGameLobbyEventRule),
    ROW(0x8078, VANT_S2C_LOBBY_EVENT_JOINRULE, kEventText, OnGameLobbyEventJoinRule),
    ROW(0x807B, VANT_S2C_GET_QUEST_RECORD, kQuestRecord, OnGameGetQuestRecord),
    ROW(0x807D, VANT_S2S_EXPPOINT_UPDATE, kU32x3At4, OnGameExpPointUpdate),
    ROW(0x8082, VANT_S2C_QUEST_PAYEND, kQuestPayEnd, OnQuestPayEnd),
    ROW(0x808B, ORVO_B2F2C_ROOM_AIJOIN, kAIRecord, OnAIJoin),
    ROW(0x808C, ORVO_B2F2C_ROOM_AILEFT, kAILeft, OnAILeft),
    ROW(0x808D, ORVO_B2F2C_ROOM_AIUPDATE, kAIRecord, OnAIUpdate),
    ROW(0x808E, ORVO_B2F2C_ROOM_AIOPER_FAIL, kAIOperFail, OnAIOperError),
    ROW(0x808F, ORVO_G2B2F2C_ROOM_AIINFO, kAIInfo, OnAIInfo),
    NEEDED(0x8091, ORVO_S2C_VUGELIST, kVugeList, EmitVugeList),
    ROW(0x80B0, ORVO_S2C_GUILD_CREATE_OK, kGuildCreate, OnGuildCreateOK),
    ROW(0x80B1, ORVO_S2C_GUILD_JOIN_MAILOK, kU32At4, OnGuildJoinMailOK),
    ROW(0x80B2, ORVO_S2C_GUILD_PERMIT_OK, kGuildPermit, OnGuildPermitOK),
    ROW(0x80B3, ORVO_S2C_GUILD_INVITE_MAILOK, kU32At4, OnGuildInviteMailOK),
    NOOP(0x80B4, ORVO_S2C_GUILD_ACCEPT_INVITE_OK),
    CUSTOM(0x80B5, ORVO_S2C_GUILD_CANCEL_MAIL_OK, kGuildCancelMail, EmitGuildCancelMail),
    ROW(0x80B6, ORVO_S2C_GUILD_JOINOK, kGuildJoinOK, OnGuildJoinOK),
    ROW(0x80B7, ORVO_S2C_GUILD_DENYJOIN, kU32At4, OnGuildDenyJoin),
    ROW(0x80B8, ORVO_S2C_GUILD_EXIT_OK, kGuildExit, OnGuildExitOK),
    ROW(0x80B9, ORVO_S2C_GUILD_RESIGN_OK, kGuildResign, OnGuildResignOK),
    ROW(0x80BA, ORVO_S2C_GUILD_ERASEGUILD_OK, kGuildErase, OnGuildEraseOK),
    ROW(0x80BB, ORVO_S2C_GUILD_CANCEL_ERASE_OK, kU32At4, OnGuildCancelEraseOK),
    ROW(0x80BE, ORVO_S2C_GUILD_ERASEMEMBER_OK, kGuildEraseMember, OnGuildEraseMemberOK),
    ROW(0x80BF, ORVO_S2C_GUILD_CHANGEMEMBERRANK_OK, kGuildRank, OnGuildChangeMemberRankOK),
    ROW(0x80C0, ORVO_S2C_GUILD_BBS_MSG, kGuildBbs, OnGuildBbsMsg),
    ROW(0x80C1, ORVO_S2C_FUNDS_CHANGE, kGuildFunds, OnGuildFundsChange),
    ROW(0x80C2, ORVO_S2C_EQUIP_OK, kGuildEquip, OnGuildEquipOK),
    ROW(0x80C3, ORVO_S2C_BONUS_OK, kGuildBonus, OnGuildBonusOK),
    ROW(0x80C4, ORVO_S2C_PAY_OK, kGuildPay, OnGuildPayOK),
    ROW(0x80C5, ORVO_S2C_BASEINFO_OK, kGuildBaseInfo, OnGuildBaseInfoOK),
    ROW(0x80C6, ORVO_S2C_BUY_GUILDBONUS_OK, kGuildBuyBonus, OnGuildBuyBonusOK),
    ROW(0x80C7, ORVO_S2C_RANKUP_OK, kGuildRankUp, OnGuildRankUpOK),
    ROW(0x80C8, ORVO_S2C_GUILD_COMMANDLIST, kGuildCommand, OnGuildCommandList),
    ROW(0x80C9, ORVO_S2C_GUILD_COMMANDLIST_END, kU32At4, OnGuildCommandListEnd),
    ROW(0x80CA, ORVO_S2C_GUILD_MEMBERLIST, kGuildMembers, OnGuildMemberList),
    ROW(0x80CB, ORVO_S2C_GUILD_MEMBERUPDATE, kGuildMemberUpdate, OnGuildMemberUpdate),
    ROWF(0x80CC, ORVO_S2C_GUILDLST, kGuildList, OnGuildList, KOG_ROW_NEEDED),
    ROW(0x80CD, ORVO_S2C_GUILD_INFO, kGuildInfo, OnGuildInfo),
    ROW(0x80CE, ORVO_S2C_GUILD_INFO_CHANGE, kGuildInfoChange, OnGuildInfoChange),
    ROW(0x80CF, ORVO_S2C_CHANGE_CHAR_INFO_OK, kU8At4, OnGameChangeCharInfoOK),
    ROW(0x80D5, ORVO_S2C_GM_CHANGE_CHAR_INFO_OK, kU32x3At4, OnGameGMChangeCharInfoOK),
    ROW(0x80D7, ORVO_STSC_GUILD_ERR, kU32At4, OnGuildError),
    ROW(0x80DB, VANT_S2C_SEPARATE_SETITEM_OK, kSeparateSetOK, OnSeparateItemOK),
    ROW(0x80DC, VANT_S2C_COMBINE_SETITEM_OK, kCombineSetOK, OnCombineItemOK),
    ROW(0x80DD, VANT_STSC_COMMON_ERROR, kU32At4, OnGameCommonError),
    ROW(0x80E0, VANT_S2C_MONEY, kU32At4, OnGameMoney),
    NOOP(0x8022, VANT_B2X_PLAYER_GUILDINFO_UPDATE),
    ROW(0x80E2, VANT_S2C_SELF_BALANCE, kSelfBalance, OnGameSelfBalance),
    ROW(0x80E4, VANT_S2C_CHAR_ITEMLST, kCharItemList, OnGameCharItemList),
    ROW(0x80E6, VANT_S2C_CHANGE_OWNER_RESULT, kU32At4, OnGameChangeOwnerResult),
};

// The indexes by id are built once from the constant rows above and never change; the dropped
// count, like the scratch of KOGDispatch, belongs to the process's one connection (KOGClient.h).
const KOGMessageRow* g_TcpIndex[65536];
// There is a slot for each possible 16-bit id, so a lookup needs no range check. Static storage
// starts out as null, which stands for an id without a row.
const KOGMessageRow* g_UdpIndex[65536];
// Counts refused messages only. Ids without a row, and messages that arrive while there is no
// client, are not included.
uint64_t g_Dropped = 0;

void Register(const KOGMessageRow* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const KOGMessageRow& r = rows[i];
        // A row with id 0xFFFF is passed over and cannot be found by KOGDispatch.
        if (r.id == 0xFFFF) continue;
        auto& slot = (r.transport == kTcp ? g_TcpIndex : g_UdpIndex)[r.id];
        // The first row for an id stays and later ones are ignored. Only the row's address is
        // stored, so the tables must live as long as the indexes.
        if (!slot) slot = &r;
    }
}

}  // namespace

KOGRowList KOGPlatformTcpRows() {
    return {kPlatformTcp, sizeof kPlatformTcp / sizeof kPlatformTcp[0]};
}
KOGRowList KOGPlatformUdpRows() {
    return {kPlatformUdp, sizeof kPlatformUdp / sizeof kPlatformUdp[0]};
}
KOGRowList KOGGameTcpRows() {
    return {kGameTcp, sizeof kGameTcp / sizeof kGameTcp[0]};
}

// Registers the platform's TCP and UDP rows; calls after the first do nothing. Messages with these
// ids that arrive earlier come back from KOGDispatch as Unregistered.
void OrvoClientMessageInit() {
    static bool done = false;
    if (done) return;
    done = true;
    Register(kPlatformTcp, KOGPlatformTcpRows().count);
    Register(kPlatformUdp, KOGPlatformUdpRows().count);
    KOGRegisterWithDispatch(KOGPlatformTcpRows());
    KOGRegisterWithDispatch(KOGPlatformUdpRows());
}

// Registers the game's own rows separately, so both init functions have to run before the whole
// catalogue can be dispatched.
void OrvoClientVantMessageInit() {
    static bool done = false;
    if (done) return;
    done = true;
    Register(kGameTcp, KOGGameTcpRows().count);
    KOGRegisterWithDispatch(KOGGameTcpRows());
}

// Returns null for an id without a row. The pointer leads to a constant table, so it stays valid
// and the caller does not free it.
const KOGMessageRow* KOGFindRow(KOGTransport transport, uint16_t id) {
    return (transport == kTcp ? g_TcpIndex : g_UdpIndex)[id];
}

uint64_t KOGDroppedMessageCount() {
    return g_Dropped;
}

namespace {

// The client is told last, when the connection is closed and Connected is 0, so OnConnectionBroken
// already sees the final state.
void EndSession(KOGClientSample& client) {
    if (KOGClient::State().NetCore) KOGClient::State().NetCore->CloseTcp();
    KOGClient::State().Connected = 0;
    client.OnConnectionBroken();
}

// A damaged message is dropped; one the game needs to go on ends the session with it.
KOGDispatchResult Refuse(const KOGMessageRow& row, KOGClientSample& client, uint32_t length,
                         const char* reason) {
    ++g_Dropped;
    const bool needed = (row.flags & KOG_ROW_NEEDED) != 0;
    KOGReport("OrvoNet Client ERROR: message 0x%04X %s (%u bytes) %s: %s", row.id, row.name, length,
              needed ? "is damaged and ends the session" : "dropped", reason);
    // Comes after the report, so the cause is written before OnConnectionBroken starts its own
    // work.
    if (needed) EndSession(client);
    return KOGDispatchResult::Dropped;
}

}  // namespace

// For code that finds the damage on its own, outside KOGDispatch. It ends the session without
// looking at the row's flags; the row only supplies the name, and an id without a row is reported
// with an empty one.
void KOGRefuseNeededMessage(uint16_t id, const char* reason) {
    auto* client = static_cast<KOGClientSample*>(KOGClient::Instance());
    const KOGMessageRow* row = KOGFindRow(KOGTransport::Tcp, id);
    ++g_Dropped;
    KOGReport("OrvoNet Client ERROR: message 0x%04X %s is damaged and ends the session: %s", id,
              row ? row->name : "", reason);
    // Without a client the refusal is counted and reported, but the connection is not closed here.
    if (client) EndSession(*client);
}

// Finds the row, reads the fields, applies the flags and then runs the emit, in that order. A
// message whose fields cannot be read therefore does not close the connection or clear the peers
// through its own flags; only Refuse acts on it.
KOGDispatchResult KOGDispatch(KOGTransport transport, uint16_t id, const uint8_t* body, uint32_t length,
                              KOGReplyPath* reply, const KOGAddress* sender) {
    const KOGMessageRow* row = KOGFindRow(transport, id);
    if (!row) return KOGDispatchResult::Unregistered;
    // Comes before the client test, so an ignored message counts as handled even when there is no
    // client.
    if (row->flags & KOG_ROW_NOOP) return KOGDispatchResult::Handled;
    auto* client = static_cast<KOGClientSample*>(KOGClient::Instance());
    if (!client) return KOGDispatchResult::Dropped;
    // One value block per nesting depth, reused, so steady traffic does not allocate; the core
    // dispatches only on the thread that polls it (the game's loop), so one set serves.
    static std::vector<std::unique_ptr<KOGFieldValues>> pool;
    // The number of emits now running. If a handler causes another message to be dispatched, that
    // call uses pool[1] while the outer one still reads pool[0]; with a single block it would
    // overwrite the outer values.
    static size_t depth = 0;
    // A deeper call can make the vector reallocate, but that moves only the unique_ptrs. The
    // blocks stay where they are, so the outer call's reference remains valid.
    if (pool.size() <= depth) pool.push_back(std::make_unique<KOGFieldValues>());
    KOGFieldValues& values = *pool[depth];
    const char* reason = "";
    // A null body is treated as an empty one: the length is forced to 0, and body is then pointed
    // at a real byte so that layouts and emits do not work with a null pointer.
    if (!body) length = 0;
    static const uint8_t kEmpty[1] = {0};
    if (!body) body = kEmpty;
    if (!KOGReadFields(row->layout, body, length, values, &reason))
        return Refuse(*row, *client, length, reason);
    // Closing comes before the handler, so a handler that opens a new connection does not have it
    // closed again when it returns.
    if ((row->flags & KOG_ROW_CLOSE_TCP) && KOGClient::State().NetCore)
        KOGClient::State().NetCore->CloseTcp();
    if (row->flags & KOG_ROW_CLEAR_PEERS) client->ClearPeers();
    KOGEmitContext ctx{id, body, length, reply, sender};
    // Raised only around the emit, so the returns above leave it unchanged.
    ++depth;
    bool ok;
    try {
        ok = row->call(*client, values, ctx);
    } catch (...) {
        // Without this a handler that throws would leave depth one too high, and later messages
        // would go on using a deeper block than they need.
        --depth;
        throw;
    }
    --depth;
    // Catches what the emits check for themselves, such as entries of varying length or a block
    // that does not inflate. By now the row's flags have taken effect, and they are not undone.
    if (!ok)
        return Refuse(*row, *client, length, "counts or lengths past the body, or values out of their range");
    return KOGDispatchResult::Handled;
}
