/*
 * Runs the engine's vertex and index buffers against a back end whose device memory is a plain
 * byte array, so what a caller wrote can be compared with what reached the device. The tests
 * create buffers through the fixture's manager, lock, fill or clone them, then look at the
 * recorded device locks, the device bytes or the captured report text. Buffer pointers are local
 * to a test body, so they are released before the fixture's manager is destroyed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Buffer/OrvoBuffer.h"
#include "TestBufferBackEnd.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::TestBufferManager;
using orvotest::TestIndexBuffer;
using orvotest::TestVertexBuffer;

// Members are built in declaration order and destroyed in reverse, so the capture is already
// listening when the manager is built and still listening when it is torn down.
class OrvoBufferTest : public ::testing::Test {
protected:
    orvotest::ReportCapture m_reports;
    TestBufferManager m_manager;
};

TEST_F(OrvoBufferTest, ShadowChangesUsageAndSizes) {
    struct Case {
        OrvoBuffer::USAGE usage;
        bool shadow;
        OrvoBuffer::USAGE expected;
    };
    // A shadow turns a usage into its write-only form, since reads are then served from the
    // shadow; a usage that is already write-only stays as it is.
    const Case cases[] = {
        {OrvoBuffer::USAGE_STATIC, true, OrvoBuffer::USAGE_STATIC_WRITE_ONLY},
        {OrvoBuffer::USAGE_STATIC, false, OrvoBuffer::USAGE_STATIC},
        {OrvoBuffer::USAGE_DYNAMIC, true, OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY},
        {OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, true, OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY},
    };
    for (const Case& c : cases) {
        OrvoVertexBufferPtr buffer = m_manager.CreateVertexBuffer(12, 10, c.usage, c.shadow);
        EXPECT_EQ(buffer->GetUsage(), c.expected);
        EXPECT_EQ(buffer->GetSizeInBytes(), 120u);
        EXPECT_EQ(buffer->HasShadowBuffer(), c.shadow);
    }
    OrvoIndexBufferPtr index =
        m_manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX32, 10, OrvoBuffer::USAGE_STATIC, true);
    // Ten 32-bit indices take 4 bytes each, and the shadow has to match the device size.
    EXPECT_EQ(index->GetSizeInBytes(), 40u);
    EXPECT_EQ(index->GetShadowBuffer()->GetSizeInBytes(), 40u);
    EXPECT_EQ(m_manager.GetIndexBuffers().size(), 1u);
    // This drops the last reference. The manager's set holds raw pointers, so it neither keeps the
    // buffer alive nor may still list it afterwards.
    index.SetNull();
    EXPECT_TRUE(m_manager.GetIndexBuffers().empty());

    // A size that does not fit is reported and gives an empty buffer, never a short one.
    OrvoVertexBufferPtr huge = m_manager.CreateVertexBuffer(0x10000, 0x10000, OrvoBuffer::USAGE_STATIC, true);
    // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits. A size of 0 alone would therefore
    // not prove that the overflow was noticed; the report checked next does.
    EXPECT_EQ(huge->GetSizeInBytes(), 0u);
    EXPECT_TRUE(m_reports.Contains("Buffer size overflows"));
    EXPECT_EQ(huge->Lock(0, 16, OrvoBuffer::LOCK_NORMAL), nullptr);
}

TEST_F(OrvoBufferTest, ShadowedLocksReachTheDeviceAtUnlock) {
    OrvoVertexBufferPtr buffer = m_manager.CreateVertexBuffer(4, 64, OrvoBuffer::USAGE_STATIC, true);
    TestVertexBuffer* device = static_cast<TestVertexBuffer*>(buffer.Get());

    // A read-only lock is answered from the shadow, so the device log stays empty.
    buffer->Lock(OrvoBuffer::LOCK_READ_ONLY);
    buffer->Unlock();
    EXPECT_TRUE(device->m_Log.modes.empty());

    uint8_t* p = static_cast<uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_NORMAL));
    std::memset(p, 7, 256);
    EXPECT_TRUE(buffer->IsLocked());
    // Until Unlock the sevens exist only in the shadow; the device still holds its initial zeros.
    EXPECT_EQ(device->m_Device[0], 0);
    buffer->Unlock();
    EXPECT_FALSE(buffer->IsLocked());
    ASSERT_EQ(device->m_Log.modes.size(), 1u);
    // The caller asked for LOCK_NORMAL, but all 256 bytes are being replaced, so the upload may
    // discard the old device contents.
    EXPECT_EQ(device->m_Log.modes[0], OrvoBuffer::LOCK_DISCARD);
    EXPECT_EQ(device->m_Device[255], 7);

    p = static_cast<uint8_t*>(buffer->Lock(16, 8, OrvoBuffer::LOCK_NORMAL));
    std::memset(p, 9, 8);
    buffer->Unlock();
    ASSERT_EQ(device->m_Log.modes.size(), 2u);
    // A partial update must keep the bytes around it, so it is not turned into a discard: bytes 16
    // to 23 become 9 and byte 24 keeps its 7.
    EXPECT_EQ(device->m_Log.modes[1], OrvoBuffer::LOCK_NORMAL);
    EXPECT_EQ(device->m_Log.offsets[1], 16u);
    EXPECT_EQ(device->m_Log.lengths[1], 8u);
    EXPECT_EQ(device->m_Device[16], 9);
    EXPECT_EQ(device->m_Device[24], 7);
}

TEST_F(OrvoBufferTest, DoubleLocksAndBadRangesAreReported) {
    OrvoVertexBufferPtr buffer = m_manager.CreateVertexBuffer(4, 4, OrvoBuffer::USAGE_DYNAMIC, false);
    EXPECT_NE(buffer->Lock(OrvoBuffer::LOCK_NORMAL), nullptr);
    // A second lock is reported but still returns a pointer. Locks do not nest: one Unlock ends
    // both, and the next Unlock is reported as unmatched.
    EXPECT_NE(buffer->Lock(OrvoBuffer::LOCK_NORMAL), nullptr);
    EXPECT_TRUE(m_reports.Contains("Cannot lock this buffer, it is already locked!"));
    buffer->Unlock();
    m_reports.Clear();
    buffer->Unlock();
    EXPECT_TRUE(m_reports.Contains("Cannot unlock this buffer, it is not locked!"));

    struct Range {
        unsigned int offset, length;
    };
    // The buffer has 16 bytes. {17, 0} starts past the end even though it is empty, {8, 9} ends at
    // 17, and 0xFFFFFFF0 + 0x20 wraps to 16, which a plain check of offset + length against the
    // size would accept.
    for (const Range& r : {Range{17, 0}, Range{0, 17}, Range{8, 9}, Range{0xFFFFFFF0u, 0x20}}) {
        m_reports.Clear();
        EXPECT_EQ(buffer->Lock(r.offset, r.length, OrvoBuffer::LOCK_NORMAL), nullptr);
        EXPECT_FALSE(buffer->IsLocked());
        EXPECT_TRUE(m_reports.Contains("outside the buffer")) << r.offset << "+" << r.length;
    }
    OrvoSoftwareVertexBuffer soft(4, 4, OrvoBuffer::USAGE_DYNAMIC);
    uint8_t bytes[32] = {1, 2, 3};
    soft.Write(0, 16, bytes, false);
    m_reports.Clear();
    // This write would end at byte 24 and the read below at byte 20, both beyond the 16 bytes.
    soft.Write(8, 16, bytes, false);
    soft.Read(12, 8, bytes);
    EXPECT_TRUE(m_reports.Contains("outside the buffer"));
    soft.Read(0, 3, bytes + 10);
    // The three bytes land at indexes 10 to 12, so index 12 holds the third one, 3.
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(soft.Lock(0, 16, OrvoBuffer::LOCK_NORMAL)) % 16, 0u);
}

TEST_F(OrvoBufferTest, CloneAndSharedIndexBuffers) {
    OrvoVertexBufferPtr source = m_manager.CreateVertexBuffer(4, 8, OrvoBuffer::USAGE_DYNAMIC, true);
    uint32_t* p = static_cast<uint32_t*>(source->Lock(OrvoBuffer::LOCK_NORMAL));
    for (int i = 0; i < 8; ++i) p[i] = uint32_t(i * 11);
    source->Unlock();
    // A usage of 0 means "same as the source", here the write-only form that the shadow gave it.
    // The shadow itself is not carried over.
    OrvoVertexBufferPtr copy = source->Clone(OrvoBuffer::USAGE(0));
    EXPECT_EQ(copy->GetUsage(), source->GetUsage());
    EXPECT_FALSE(copy->HasShadowBuffer());
    uint32_t out[8];
    copy->Read(0, 32, out);
    EXPECT_EQ(out[7], 77u);

    const OrvoIndexBufferPtr& quads = m_manager.GetSeqRectListIndexBuffer();
    // Six indices for each quad make 16383 quads. The last one starts at vertex 16382 * 4 = 65528
    // and ends at 65531, so every index fits in 16 bits.
    ASSERT_EQ(quads->GetNumIndices(), 98298u);
    // Reading the device array directly, without a lock, shows that the indices were really
    // uploaded.
    const std::vector<uint8_t>& device = static_cast<TestIndexBuffer*>(quads.Get())->m_Device;
    const uint16_t* index = reinterpret_cast<const uint16_t*>(device.data());
    EXPECT_EQ(std::vector<uint16_t>(index, index + 6), std::vector<uint16_t>({0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(std::vector<uint16_t>(index + 98292, index + 98298),
              std::vector<uint16_t>({65528, 65529, 65530, 65530, 65529, 65531}));
    // The list is built once and kept; a later call returns the same object.
    EXPECT_EQ(&m_manager.GetSeqRectListIndexBuffer(), &quads);
    const OrvoIndexBufferPtr& strip = m_manager.GetSeqTriStripIndexBuffer();
    const uint16_t* sequence =
        reinterpret_cast<const uint16_t*>(static_cast<TestIndexBuffer*>(strip.Get())->m_Device.data());
    EXPECT_EQ(sequence[65534], 65534);
}

}  // namespace
