/*
 * Checks pixel buffer sizes by format, the rule that a lock covers a box rather than a byte range,
 * and the pointer and pitch arithmetic of pixel boxes. Refused requests are recognised by a report
 * together with a zero size or a null data pointer.
 */
#include <gtest/gtest.h>

#include "Buffer/OrvoPixelBuffer.h"
#include "TestBufferBackEnd.h"
#include "support/ReportCapture.h"

namespace {

TEST(OrvoPixelBufferTest, SizesByFormat) {
    struct Case {
        unsigned int w, h, d;
        ORVOPIXELFMT format;
        unsigned int size;
    };
    // DXT formats are stored in 4x4 blocks, so 5x5 rounds up to 2x2 blocks: 4 * 8 = 32 bytes for
    // DXT1 and 4 * 16 = 64 for DXT5. The others are width * height * depth * pixel size, as in 3 *
    // 2 * 2 * 2 = 24. An unknown format and an overflowing size both give 0.
    const Case cases[] = {
        {5, 5, 1, ORVOPF_DXT1, 32}, {5, 5, 1, ORVOPF_DXT5, 64},    {5, 5, 1, ORVOPF_A8R8G8B8, 100},
        {3, 2, 2, ORVOPF_A8L8, 24}, {4, 4, 1, ORVOPIXELFMT(7), 0}, {0x10000, 0x10000, 2, ORVOPF_A8R8G8B8, 0},
    };
    orvotest::ReportCapture reports;
    for (const Case& c : cases)
        EXPECT_EQ(OrvoPixelBuffer::GetPixelBufferSize(c.w, c.h, c.d, c.format), c.size);
    EXPECT_TRUE(reports.Contains("Pixel buffer size overflows"));
    // Half a byte per pixel cannot be expressed in whole bytes, so DXT1 yields 0 and a report.
    EXPECT_EQ(OrvoPixelBuffer::GetPixelFormatSize(ORVOPF_DXT1), 0u);
    EXPECT_TRUE(reports.Contains("ORVOPF_DXT1 use 4bit pixel"));
    EXPECT_EQ(OrvoPixelBuffer::GetPixelFormatSize(ORVOPF_DXT3), 1u);
}

TEST(OrvoPixelBufferTest, LocksAreWholeBoxes) {
    orvotest::ReportCapture reports;
    orvotest::TestPixelBuffer buffer(8, 4, 0, ORVOPF_A8R8G8B8);
    // A depth of 0 is raised to 1, which makes the size 8 * 4 * 1 * 4 = 128.
    EXPECT_EQ(buffer.GetDepth(), 1u);
    EXPECT_EQ(buffer.GetSizeInBytes(), 128u);
    EXPECT_EQ(buffer.Lock(0, 128, OrvoBuffer::LOCK_NORMAL), buffer.m_Device.data());
    EXPECT_EQ(reports.Text(), "");
    buffer.Unlock();
    // A byte range other than the whole buffer is reported, yet the lock goes ahead on the full
    // box, starting at byte 0 and 8 pixels wide.
    EXPECT_EQ(buffer.Lock(4, 8, OrvoBuffer::LOCK_NORMAL), buffer.m_Device.data());
    EXPECT_TRUE(reports.Contains("Cannot lock memory region"));
    EXPECT_EQ(buffer.GetCurrentLock().GetWidth(), 8u);
    buffer.Unlock();
    const OrvoPixelBox& outside =
        buffer.Lock(OrvoBox<unsigned int>(4, 0, 0, 9, 4, 1), OrvoBuffer::LOCK_NORMAL);
    EXPECT_TRUE(reports.Contains("Lock box lies outside the pixel buffer!"));
    // The right edge 9 exceeds the width 8, so the result is a null box and no lock is left to
    // undo.
    EXPECT_EQ(outside.m_pData, nullptr);
    EXPECT_FALSE(buffer.IsLocked());
    uint8_t bytes[4] = {1, 2, 3, 4};
    buffer.Write(0, 4, bytes, false);
    buffer.Read(0, 4, bytes);
    // Byte-wise Write and Read leave both sides untouched: the device keeps its 0 and the local
    // array its 1.
    EXPECT_EQ(buffer.m_Device[0], 0);
    EXPECT_EQ(bytes[0], 1);
}

TEST(OrvoPixelBufferTest, PixelBoxGeometry) {
    uint8_t pixels[16 * 8 * 4];
    OrvoPixelBox box(16, 8, 1, ORVOPF_A8R8G8B8, pixels);
    box.SetConsecutive();
    EXPECT_TRUE(box.IsConsecutive());
    EXPECT_EQ(box.GetRowSkip(), 0u);
    EXPECT_EQ(box.GetSliceSkip(), 0u);
    OrvoPixelBox sub = box.GetSubVolume(OrvoBox<unsigned int>(2, 1, 0, 6, 5, 1));
    // Pitches are in bytes: two pixels of 4 bytes give the 8, and one row down adds a full row
    // pitch.
    EXPECT_EQ(static_cast<uint8_t*>(sub.m_pData), pixels + 8 + box.m_nRowPitch);
    EXPECT_EQ(sub.GetWidth(), 4u);
    EXPECT_FALSE(sub.IsConsecutive());
    // The parent's row is 64 bytes and the sub box uses 4 * 4 = 16 of them, so 48 are skipped.
    EXPECT_EQ(sub.GetRowSkip(), 48u);

    orvotest::ReportCapture reports;
    OrvoPixelBox outside = box.GetSubVolume(OrvoBox<unsigned int>(10, 0, 0, 20, 4, 1));
    EXPECT_TRUE(reports.Contains("Sub volume out of range."));
    EXPECT_EQ(outside.m_pData, nullptr);
    EXPECT_EQ(outside.GetWidth(), 0u);

    OrvoBox<unsigned int> scaled = OrvoBox<unsigned int>(1, 2, 0, 3, 4, 1) * 2;
    // Scaling multiplies all edges, giving 2, 4, 0 to 6, 8, 2. The far edges may equal the
    // container's, but a depth of 2 does not fit into 1.
    EXPECT_EQ(scaled.m_nRight, 6u);
    EXPECT_TRUE(OrvoBox<unsigned int>(8, 8, 2).Contains(scaled));
    EXPECT_FALSE(OrvoBox<unsigned int>(8, 8, 1).Contains(scaled));
}

}  // namespace
