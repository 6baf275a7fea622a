#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ByteOrder.h"

namespace {

TEST(ByteOrder, ReadsLittleEndianFieldsAndFailsCleanlyPastTheEnd) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                             0x08, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    platform::ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.ReadU8(), 0x01);
    EXPECT_EQ(r.ReadU16(), 0x0302);
    EXPECT_EQ(r.ReadU32(), 0x07060504u);
    EXPECT_EQ(r.ReadU8(), 0x08);
    EXPECT_EQ(r.ReadI16(), -2);
    EXPECT_EQ(r.ReadF32(), 1.0f);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
    // Past the end: nothing is read, the answer is 0, and the reader stays failed.
    EXPECT_EQ(r.ReadU16(), 0);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Seek(0) == false);
    EXPECT_EQ(r.ReadU8(), 0);
    EXPECT_EQ(r.Position(), sizeof bytes);

    // A field that straddles the end is not read in part.
    platform::ByteReader s(bytes, 3);
    EXPECT_EQ(s.ReadU16(), 0x0201);
    EXPECT_EQ(s.ReadU32(), 0u);
    EXPECT_FALSE(s.Ok());
    EXPECT_EQ(s.Position(), 2u);

    // Reads at an offset leave the cursor; offsets that would wrap are refused.
    platform::ByteReader t(bytes, sizeof bytes);
    EXPECT_EQ(t.U64At(0), 0x0807060504030201ull);
    EXPECT_EQ(t.U32At(4), 0x08070605u);
    EXPECT_EQ(t.Position(), 0u);
    uint8_t copy[2] = {9, 9};
    EXPECT_TRUE(t.BytesAt(12, copy, 2));
    EXPECT_EQ(copy[1], 0x3F);
    EXPECT_EQ(t.U32At(size_t(-2)), 0u);
    EXPECT_FALSE(t.Ok());
    // Each read at an offset is checked on its own; the failure stays on record.
    EXPECT_EQ(t.U16At(0), 0x0201);
    EXPECT_FALSE(t.Ok());
    EXPECT_EQ(t.ReadU8(), 0);  // the cursor reads nothing after a failure

    platform::ByteReader empty(nullptr, 100);
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.ReadSpan(1), nullptr);
    EXPECT_FALSE(empty.Ok());
}

TEST(ByteOrder, WritesToVectorsAndFixedBuffers) {
    std::vector<uint8_t> out = {0xAA};
    platform::ByteWriter w(out);
    w.WriteU16(0x0201);
    w.WriteU32(0x06050403u);
    w.WriteI32(-1);
    w.WriteF64(-2.5);
    w.WriteZeros(2);
    w.WriteBytes("ab", 2);
    w.PutU16At(1, 0xBBCC);
    EXPECT_TRUE(w.Ok());
    const std::vector<uint8_t> expected = {0xAA, 0xCC, 0xBB, 3, 4, 5,    6,    0xFF, 0xFF, 0xFF, 0xFF, 0,
                                           0,    0,    0,    0, 0, 0x04, 0xC0, 0,    0,    'a',  'b'};
    EXPECT_EQ(out, expected);
    platform::ByteReader back(out.data(), out.size());
    EXPECT_TRUE(back.Seek(11));
    EXPECT_EQ(back.ReadF64(), -2.5);

    // A fixed buffer takes what fits; the write that does not fit writes nothing.
    uint8_t buffer[6] = {0, 0, 0, 0, 0x77, 0x77};
    platform::ByteWriter f(buffer, 5);
    f.WriteU32(0x44332211u);
    f.WriteU16(0x6655);
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(f.Position(), 4u);
    EXPECT_EQ(buffer[3], 0x44);
    EXPECT_EQ(buffer[4], 0x77);
    f.WriteU8(1);  // stays failed
    EXPECT_EQ(buffer[4], 0x77);
    // Patching outside what was written fails too.
    platform::ByteWriter g(buffer, 6);
    g.WriteU16(1);
    g.PutU32At(0, 5);
    EXPECT_FALSE(g.Ok());
}

TEST(ByteOrder, FloatBitsRoundTrip) {
    for (float f : {0.0f, -0.0f, 1.5f, -3.25e-20f, HUGE_VALF})
        EXPECT_EQ(platform::FloatFromBits(platform::FloatBits(f)), f);
    EXPECT_EQ(platform::FloatBits(1.0f), 0x3F800000u);
    EXPECT_EQ(platform::DoubleBits(1.0), 0x3FF0000000000000ull);
    uint8_t b[8];
    platform::StoreU64LE(b, 0x0102030405060708ull);
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(platform::LoadU64LE(b), 0x0102030405060708ull);
}

}  // namespace
