// The records a passage into a match hands on: the result record and the per-player setup
// record, each written and read back field by field, a short block refused with the record
// left as it was; and the single-player room's room information, whose room data must hold the
// map and the mode.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "loading/MatchPlayerInfo.h"
#include "loading/MatchResultRecord.h"
#include "loading/SingleRoom.h"
#include "net/KOGClient.h"

namespace {

// Values depend on the index, so an element packed into a neighbour's place changes the bytes:
// player 4 gets id 104, star points -4000 and grade 4, and player 5 wraps round to grade 0.
// Negative values and 65535 exercise the sign and the full unsigned 16-bit range.
CMatchResultRecord SampleResult() {
    CMatchResultRecord r;
    r.valid = 1;
    r.blueScore = 3;
    r.redScore = 65535;
    r.clubPoints[1] = -7;
    for (int i = 0; i < CMatchResultRecord::kPlayers; ++i) {
        r.playerIds[i] = 100 + i;
        r.goals[i] = int16_t(i);
        r.starPoints[i] = -1000 * i;
        r.baseStars[1][i] = 77 + i;
        r.grade[i] = uint8_t(i % 5);
        r.awards[3][i] = int16_t(-i);
        r.outcome[i] = int8_t(i % 2 ? -1 : 0);
    }
    r.best[CMatchResultRecord::SECOND_PLAYER] = 5;
    r.best[CMatchResultRecord::BEST_ATTACKER] = -1;
    return r;
}

TEST(MatchResultRecord, WrittenAndReadBackAtItsOffsetsAndShortBlocksRefused) {
    const CMatchResultRecord sample = SampleResult();
    uint8_t bytes[CMatchResultRecord::kSize];
    // Every buffer gets the same fill before packing, so a byte that Pack leaves alone cannot make
    // the whole-block comparisons differ.
    std::memset(bytes, 0xAB, sizeof bytes);
    sample.Pack(bytes);
    // Fields at the offsets peers and replays use.
    EXPECT_EQ(bytes[0], 1);
    // Two-byte fields are read low byte first.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 3);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 65535);
    EXPECT_EQ(bytes[16], 100);
    EXPECT_EQ(bytes[268 + 4], 4);
    EXPECT_EQ(int16_t(bytes[336] | bytes[337] << 8), 5);
    // The cast restores the sign: a stored -1 is the byte 0xFF, which would otherwise compare as
    // 255.
    EXPECT_EQ(int8_t(bytes[338 + 1]), -1);

    // Comparing the repacked block covers every field Pack writes, with no list of fields to keep
    // up to date.
    CMatchResultRecord back;
    ASSERT_TRUE(CMatchResultRecord::Unpack(bytes, sizeof bytes, back));
    uint8_t again[CMatchResultRecord::kSize];
    std::memset(again, 0xAB, sizeof again);
    back.Pack(again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);

    // The last size is one byte under the limit. The record starts filled, so a refusal that
    // cleared it would show in the repacked bytes.
    for (size_t size : {size_t(0), size_t(2), CMatchResultRecord::kSize - 1}) {
        CMatchResultRecord kept = SampleResult();
        EXPECT_FALSE(CMatchResultRecord::Unpack(bytes, size, kept)) << size;
        uint8_t unchanged[CMatchResultRecord::kSize];
        std::memset(unchanged, 0xAB, sizeof unchanged);
        kept.Pack(unchanged);
        EXPECT_EQ(std::memcmp(bytes, unchanged, sizeof bytes), 0) << size;
    }
    EXPECT_FALSE(CMatchResultRecord::Unpack(nullptr, CMatchResultRecord::kSize, back));
    // Indices 0 to 5 are accepted; -1, which the sample also stores in best, is not one.
    for (auto [index, valid] : {std::pair{-1, false}, {0, true}, {5, true}, {6, false}, {32767, false}})
        EXPECT_EQ(CMatchResultRecord::IsIndex(index), valid) << index;
}

TEST(MatchPlayerInfo, WrittenAndReadBackWithItsPaddingZeroAndShortBlocksRefused) {
    CMatchPlayerInfo p;
    p.m_InUse = 1;
    p.m_Team = 1;
    p.m_Slot = 4;
    p.m_PlayerId = 3;
    p.m_AzoneHeight = 1.5f;
    // Low byte first: 0x13 * 256 + 0x89 = 4864 + 137 = 5001.
    p.m_PlayerInfo[0] = 0x89;  // character 5001
    p.m_PlayerInfo[1] = 0x13;
    p.m_PlayerInfo[4] = 'K';
    p.m_Computer = 1;
    p.m_AIConfigId = 1002;
    // The nonzero fill gives the padding check its meaning: byte 1 reads 0 only if Pack writes it.
    std::vector<uint8_t> bytes(CMatchPlayerInfo::kSize, 0xCD);
    p.Pack(bytes.data());
    EXPECT_EQ(bytes[1], 0) << "padding";
    EXPECT_EQ(bytes[8], 4);
    EXPECT_EQ(bytes[540], 1);
    EXPECT_EQ(bytes[552] | bytes[553] << 8, 1002);

    CMatchPlayerInfo back;
    ASSERT_TRUE(CMatchPlayerInfo::Unpack(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.CharacterId(), 5001);
    EXPECT_EQ(back.Name(), u"K");
    EXPECT_EQ(back.m_AzoneHeight, 1.5f);
    // A fresh record has player id -1 while the block carries 3, so a refused read that still
    // stored the id would be noticed.
    CMatchPlayerInfo kept;
    EXPECT_FALSE(CMatchPlayerInfo::Unpack(bytes.data(), bytes.size() - 1, kept));
    EXPECT_EQ(kept.m_PlayerId, -1);
}

TEST(SingleRoomRecord, RoomDataShorterThanTheMapAndModeIsRefused) {
    CSingleRoom room;
    // Map 0x0012 and mode 5, each two bytes with the low one first, then one surplus byte.
    const uint8_t data[] = {0x12, 0x00, 0x05, 0x00, 0xFF};
    struct Case {
        const uint8_t* data;
        uint32_t length;
        int32_t valid;
        uint16_t map, mode;
    };
    // Three bytes cut the mode in half and are refused, four are just enough, and a fifth is
    // ignored.
    const Case cases[] = {
        {nullptr, 4, 0, 0, 0}, {data, 0, 0, 0, 0},    {data, 3, 0, 0, 0},
        {data, 4, 1, 0x12, 5}, {data, 5, 1, 0x12, 5},
    };
    // One room takes all the rows in turn. Refused rows expect room id 0 although the info carries
    // 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        KOGRoomInfo info;
        info.name[0] = u'P';
        info.roomWord = 9;
        info.data = c.data;
        info.dataLength = c.length;
        room.OnMSG_Room_DataInfo(&info);
        const CSingleRoom::CRoomRecord& record = room.GetRoomRecord();
        EXPECT_EQ(record.valid, c.valid);
        EXPECT_EQ(record.mapId, c.map);
        EXPECT_EQ(record.modeIndex, c.mode);
        EXPECT_EQ(record.roomId, c.valid ? 9 : 0);
    }
    // The last row left the record valid, so this shows that a null info clears it.
    room.OnMSG_Room_DataInfo(nullptr);
    EXPECT_EQ(room.GetRoomRecord().valid, 0);
}

}  // namespace
