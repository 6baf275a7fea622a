/*
 * Packs fixed-size records behind a one-byte count in memory the caller owns and reads them back,
 * which pins down the layout and the refusals. Attach must tie a CCountedBuffer to memory before
 * Append or GetRecord can succeed. Its last argument chooses between reading, which takes up the
 * stored count, and writing, which starts from zero. Refusals show in the return values: Append
 * gives 0 and GetRecord gives false.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/CountedBuffer.h"

namespace {

struct Record {
    uint8_t bytes[8];
};

Record MakeRecord(uint8_t seed) {
    Record r;
    for (int i = 0; i < 8; ++i) r.bytes[i] = uint8_t(seed + i);
    return r;
}

TEST(CountedBuffer, WritesAndReadsRecordsBehindTheCount) {
    // One count byte and three 8-byte records make 25 bytes, and Append returns the bytes used so
    // far: 9, 17, 25. The 0xEE fill shows that attaching a writer resets the count.
    std::vector<uint8_t> memory(1 + 3 * 8, 0xEE);
    CCountedBuffer writer;
    EXPECT_EQ(CCountedBuffer::GetGlobal(), &writer);
    writer.Attach(memory.data(), memory.size(), 8, false);
    EXPECT_EQ(writer.GetCount(), 0u);
    const Record a = MakeRecord(10), b = MakeRecord(20), c = MakeRecord(30);
    EXPECT_EQ(writer.Append(&a), 9u);
    EXPECT_EQ(writer.Append(&b), 17u);
    EXPECT_EQ(writer.Append(&c), 25u);
    EXPECT_EQ(memory[0], 3);
    EXPECT_EQ(writer.Append(&a), 0u) << "a fourth record does not fit";
    EXPECT_EQ(memory[0], 3);

    CCountedBuffer reader;
    reader.Attach(memory.data(), memory.size(), 8, true);
    ASSERT_EQ(reader.GetCount(), 3u);
    Record out;
    ASSERT_TRUE(reader.GetRecord(1, &out));
    EXPECT_EQ(std::memcmp(&out, &b, 8), 0);
    EXPECT_FALSE(reader.GetRecord(3, &out));
    EXPECT_FALSE(reader.GetRecord(0, nullptr));

    reader.Attach(memory.data(), memory.size(), 8, false);
    EXPECT_EQ(reader.GetCount(), 0u) << "a writer's attach starts a new count";
}

TEST(CountedBuffer, RefusesWithoutBufferRecordSizeOrRecord) {
    CCountedBuffer buffer;
    const Record a = MakeRecord(1);
    Record out;
    EXPECT_EQ(buffer.Append(&a), 0u);
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_FALSE(buffer.GetRecord(0, &out));
    std::vector<uint8_t> memory(64, 0);
    buffer.Attach(memory.data(), memory.size(), 0, false);
    EXPECT_EQ(buffer.Append(&a), 0u);
    buffer.Attach(memory.data(), memory.size(), 8, false);
    EXPECT_EQ(buffer.Append(nullptr), 0u);
    // Attaching null also drops the earlier buffer, so the next Append is refused.
    EXPECT_EQ(buffer.Attach(nullptr, 64, 8, false), nullptr);
    EXPECT_EQ(buffer.Append(&a), 0u);
}

TEST(CountedBuffer, StopsAt255RecordsAndTrustsNoLyingCount) {
    // There is room for 300 one-byte records, so the limit reached is that of the count byte, not
    // of the memory.
    std::vector<uint8_t> memory(1 + 300, 0);
    CCountedBuffer buffer;
    buffer.Attach(memory.data(), memory.size(), 1, false);
    const uint8_t one = 7;
    for (int i = 0; i < 255; ++i) ASSERT_NE(buffer.Append(&one), 0u) << i;
    EXPECT_EQ(buffer.Append(&one), 0u) << "the count byte would wrap";
    EXPECT_EQ(buffer.GetCount(), 255u);

    // A received buffer of two 8-byte records whose count byte claims 200.
    std::vector<uint8_t> received(1 + 2 * 8, 0);
    received[0] = 200;
    buffer.Attach(received.data(), received.size(), 8, true);
    // The count is cut to what the size can hold: (17 - 1) / 8 = 2.
    EXPECT_EQ(buffer.GetCount(), 2u);
    Record out;
    EXPECT_TRUE(buffer.GetRecord(1, &out));
    EXPECT_FALSE(buffer.GetRecord(2, &out));
}

}  // namespace
