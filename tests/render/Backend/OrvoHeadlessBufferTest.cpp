// The back end's buffers in memory: locks, reads and writes, shadows, pixel boxes with their
// pitches, and sizes that must not be believed.

#include <gtest/gtest.h>

#include <cstring>

#include "Backend/OrvoHeadlessBuffer.h"
#include "platform/Report.h"

namespace {

// Offsets and lengths are in bytes throughout: 4 vertices of 12 bytes make 48, seen by the lock as
// 12 floats.
TEST(HeadlessBuffers, VertexDataRoundTripsThroughLocksAndWrites) {
    OrvoHeadlessBufferManager manager;
    OrvoVertexBufferPtr vb = manager.CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_DYNAMIC, false);
    EXPECT_EQ(manager.GetVertexBuffers().count(vb.Get()), 1u);
    EXPECT_EQ(vb->GetSizeInBytes(), 48u);
    float* p = static_cast<float*>(vb->Lock(OrvoBuffer::LOCK_DISCARD));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 12; ++i) p[i] = float(i);
    vb->Unlock();
    float out[3];
    // Byte 12 is where the second vertex starts, so floats 3 to 5 come back.
    vb->Read(12, 12, out);
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[2], 5.0f);
    const float patch[2] = {-1, -2};
    // Bytes 40 to 47 are the last two floats, so this write ends exactly at the end of the buffer
    // and must still be accepted.
    vb->Write(40, 8, patch, false);
    p = static_cast<float*>(vb->Lock(40, 8, OrvoBuffer::LOCK_READ_ONLY));
    EXPECT_EQ(p[0], -1.0f);
    EXPECT_EQ(p[1], -2.0f);
    vb->Unlock();
    // Kept only as a key for the lookup: dropping the last reference must also take the buffer off
    // the manager's list, and the pointer must not be followed after that.
    OrvoVertexBuffer* raw = vb.Get();
    vb.SetNull();
    EXPECT_EQ(manager.GetVertexBuffers().count(raw), 0u);
}

TEST(HeadlessBuffers, ShadowedBufferReachesTheDeviceOnUnlock) {
    OrvoHeadlessBufferManager manager;
    OrvoVertexBufferPtr vb = manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_STATIC, true);
    EXPECT_EQ(vb->GetUsage(), OrvoBuffer::USAGE_STATIC_WRITE_ONLY);
    // Data() shows the device's own memory, which a Read through the interface need not do for a
    // shadowed buffer.
    auto* device = static_cast<OrvoHeadlessVertexBuffer*>(vb.Get());
    uint32_t* p = static_cast<uint32_t*>(vb->Lock(4, 8, OrvoBuffer::LOCK_NORMAL));
    p[0] = 0xAABBCCDDu;
    p[1] = 0x11223344u;
    uint32_t deviceWord;
    std::memcpy(&deviceWord, device->Data() + 4, 4);
    EXPECT_EQ(deviceWord, 0u);  // not yet
    vb->Unlock();
    std::memcpy(&deviceWord, device->Data() + 4, 4);
    EXPECT_EQ(deviceWord, 0xAABBCCDDu);
}

TEST(HeadlessBuffers, OutOfRangeAccessIsReportedAndHarmless) {
    platform::ReportCapture capture;
    OrvoHeadlessBufferManager manager;
    OrvoIndexBufferPtr ib =
        manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX32, 10, OrvoBuffer::USAGE_STATIC, false);
    EXPECT_EQ(ib->GetSizeInBytes(), 40u);
    uint8_t big[64] = {};
    ib->Write(32, 16, big, false);
    // In 32 bits 0xFFFFFFF0 + 32 wraps to 16, which looks inside the 40 bytes, so a range check
    // that simply adds offset and length would let this through.
    ib->Read(0xFFFFFFF0u, 32, big);
    EXPECT_EQ(ib->Lock(36, 8, OrvoBuffer::LOCK_NORMAL), nullptr);
    EXPECT_GE(capture.Boxes().size(), 3u);

    // A vertex count whose byte size does not fit 32 bits gets no memory rather than a short block.
    OrvoVertexBufferPtr huge = manager.CreateVertexBuffer(0x10000, 0x10001, OrvoBuffer::USAGE_STATIC, false);
    // 0x10000 * 0x10001 is 0x100010000, which cut to 32 bits leaves 0x10000. A block of that size
    // would satisfy this 16-byte lock, so only null shows that the overflow was caught.
    EXPECT_EQ(huge->Lock(0, 16, OrvoBuffer::LOCK_NORMAL), nullptr);
    huge->Unlock();
    huge->Write(0, 16, big, false);  // nothing happens
}

TEST(HeadlessBuffers, SharedIndexBuffersComeFromTheBackEnd) {
    OrvoHeadlessBufferManager manager;
    const OrvoIndexBufferPtr& quads = manager.GetSeqRectListIndexBuffer();
    ASSERT_FALSE(quads.IsNull());
    // 16383 quads of 6 indices; with 4 vertices each, the highest index is 65531 and still fits 16
    // bits.
    EXPECT_EQ(quads->GetNumIndices(), 98298u);
    uint16_t first[6];
    quads->Read(0, 12, first);
    EXPECT_EQ(std::vector<uint16_t>(first, first + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    uint16_t last[6];
    // Index 98292 opens the last quad, number 16382, whose first vertex is 4 * 16382 = 65528; the
    // factor 2 turns indices into bytes.
    quads->Read(98292 * 2, 12, last);
    EXPECT_EQ(std::vector<uint16_t>(last, last + 6),
              (std::vector<uint16_t>{65528, 65529, 65530, 65530, 65529, 65531}));
}

TEST(HeadlessPixelBuffers, BoxLocksHonourPitchesAndFormats) {
    struct Case {
        uint32_t format;
        OrvoBox<unsigned int> box;
        unsigned int rowPitch;
        size_t offset;
    };
    // Boxes are left, top, front, right, bottom, back. Block formats count in 4x4 blocks: for
    // DXT3, 8 pixels are 2 blocks of 16 bytes, a pitch of 32, and pixel (4, 4) is one block row
    // down and one block in, at 32 + 16.
    const Case cases[] = {
        {ORVOPF_A8R8G8B8, {2, 1, 0, 4, 3, 1}, 32, 1 * 32 + 2 * 4},
        {ORVOPF_A8L8, {1, 2, 0, 3, 3, 1}, 16, 2 * 16 + 1 * 2},
        {ORVOPF_DXT3, {4, 4, 0, 8, 8, 1}, 32, 1 * 32 + 16},
        {ORVOPF_DXT1, {0, 4, 0, 4, 8, 1}, 16, 16},
    };
    for (const Case& c : cases) {
        auto image = std::make_shared<OrvoHeadlessImage>();
        ASSERT_TRUE(image->Create(c.format, 8, 8, 1, 1, 1));
        OrvoHeadlessPixelBuffer buffer(image, 0, 0, OrvoBuffer::USAGE_DYNAMIC);
        EXPECT_EQ(buffer.GetSizeInBytes(), image->Size(0, 0)) << c.format;
        const OrvoPixelBox& box = buffer.Lock(c.box, OrvoBuffer::LOCK_NORMAL);
        EXPECT_EQ(box.m_nRowPitch, c.rowPitch) << c.format;
        EXPECT_EQ(static_cast<uint8_t*>(box.m_pData) - image->Data(0, 0), ptrdiff_t(c.offset)) << c.format;
        buffer.Unlock();
    }
}

TEST(HeadlessPixelBuffers, WrittenPixelsReachTheSampledCopy) {
    auto image = std::make_shared<OrvoHeadlessImage>();
    ASSERT_TRUE(image->Create(ORVOPF_X8R8G8B8, 4, 4, 1, 1, 3));
    EXPECT_EQ(image->GetLevels(), 3u);
    const OrvoRaster::TextureView* view = image->GetView();
    EXPECT_EQ(view->levels[0].texels[0], 0xFF000000u);
    OrvoHeadlessPixelBuffer level0(image, 0, 0, OrvoBuffer::USAGE_DYNAMIC);
    uint32_t* p = static_cast<uint32_t*>(level0.Lock(0, level0.GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
    for (int i = 0; i < 16; ++i) p[i] = 0x00FF0000u;  // no alpha bits in X8R8G8B8
    level0.Unlock();
    // The view is fetched again after the unlock, since the sampled texels are a converted copy of
    // the image's bytes, with alpha filled in as 0xFF.
    view = image->GetView();
    EXPECT_EQ(view->levels[0].texels[5], 0xFFFF0000u);
    EXPECT_EQ(view->levels[2].texels[0], 0xFF000000u);  // lower levels untouched
    // Writing level 0 leaves the smaller levels stale until this call rebuilds them from it.
    image->GenerateMipmaps();
    view = image->GetView();
    EXPECT_EQ(view->levels[2].texels[0], 0xFFFF0000u);
    EXPECT_EQ(view->levels[1].width, 2u);
}

TEST(HeadlessPixelBuffers, ImagesRefuseWhatCannotBeMade) {
    OrvoHeadlessImage image;
    EXPECT_FALSE(image.Create(99, 4, 4, 1, 1, 1));
    EXPECT_FALSE(image.Create(ORVOPF_A8R8G8B8, 0, 4, 1, 1, 1));
    EXPECT_FALSE(image.Create(ORVOPF_A8R8G8B8, 1u << 20, 4, 1, 1, 1));
    // Each side alone may pass, but six faces of 16384 * 16384 * 4 bytes come to 6 GiB, more than
    // 32 bits can count.
    EXPECT_FALSE(image.Create(ORVOPF_A8R8G8B8, 16384, 16384, 1, 6, 1));
    EXPECT_EQ(image.GetView(), nullptr);
    // More levels than the size allows are cut to the full chain.
    ASSERT_TRUE(image.Create(ORVOPF_DXT5, 5, 3, 1, 1, 99));
    // The chain is 5x3, 2x1, 1x1.
    EXPECT_EQ(image.GetLevels(), 3u);
    // 5x3 rounds up to 2x1 blocks of 16 bytes.
    EXPECT_EQ(image.Size(0, 0), 32u);
    // The image has a single face, so face 1 has no data.
    EXPECT_EQ(image.Data(1, 0), nullptr);
}

}  // namespace
