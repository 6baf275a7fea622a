/*
 * Works out sizes, pitches and addresses for blocks of pixels, and locks a pixel buffer by box
 * where the base class locks by byte range. A lock of the whole buffer is turned into a box lock,
 * which goes to the shadow or to the box form of lockImpl and leaves its result in m_CurrentLock.
 * Compressed formats are sized in blocks of 4x4 pixels.
 */
#include "Buffer/OrvoPixelBuffer.h"

#include <cstdint>

#include "Archive/OrvoReport.h"

namespace {

// Turns 5 into 8 and leaves 8 as it is. The 64-bit sum cannot wrap, even for the largest 32-bit
// input.
uint64_t RoundUp4(unsigned int n) {
    return (uint64_t(n) + 3) & ~uint64_t(3);
}

}  // namespace

void OrvoPixelBox::SetConsecutive() {
    const unsigned int pixel = OrvoPixelBuffer::GetPixelFormatSize(m_eFormat);
    m_nRowPitch = pixel * GetWidth();
    m_nSlicePitch = pixel * GetHeight() * GetWidth();
}

bool OrvoPixelBox::IsConsecutive() const {
    const unsigned int pixel = OrvoPixelBuffer::GetPixelFormatSize(m_eFormat);
    return m_nRowPitch == pixel * GetWidth() && m_nSlicePitch == pixel * GetHeight() * GetWidth();
}

// Bytes from the end of one row's pixels to the start of the next: a pitch of 256 with 60 pixels
// of 4 bytes leaves 16.
unsigned int OrvoPixelBox::GetRowSkip() const {
    return m_nRowPitch - OrvoPixelBuffer::GetPixelFormatSize(m_eFormat) * GetWidth();
}

unsigned int OrvoPixelBox::GetSliceSkip() const {
    return m_nSlicePitch - GetHeight() * m_nRowPitch;
}

// Returns a view into the same memory, not a copy, so it keeps this box's pitches. Offsets count
// from this box's own corner: with 4-byte pixels and a row pitch of 256, a start 8 pixels right
// and 2 rows down lies 32 + 512 = 544 bytes in.
OrvoPixelBox OrvoPixelBox::GetSubVolume(const OrvoBox<unsigned int>& box) const {
    if (!Contains(box)) {
        ORVO_FILE_REPORT("0", "Sub volume out of range.", "OrvoPixelBox::GetSubVolume");
        return OrvoPixelBox(0, 0, 0, m_eFormat, nullptr);
    }
    const unsigned int pixel = OrvoPixelBuffer::GetPixelFormatSize(m_eFormat);
    OrvoPixelBox result(box, m_eFormat, nullptr);
    result.m_nRowPitch = m_nRowPitch;
    result.m_nSlicePitch = m_nSlicePitch;
    if (m_pData != nullptr) {
        const size_t offset = size_t(box.m_nLeft - m_nLeft) * pixel +
                              size_t(box.m_nTop - m_nTop) * m_nRowPitch +
                              size_t(box.m_nFront - m_nFront) * m_nSlicePitch;
        result.m_pData = static_cast<uint8_t*>(m_pData) + offset;
    }
    return result;
}

unsigned int OrvoPixelBuffer::GetPixelFormatSize(ORVOPIXELFMT format) {
    switch (format) {
        case ORVOPF_A8R8G8B8:
        case ORVOPF_X8R8G8B8:
            return 4;
        case ORVOPF_R5G6B5:
        case ORVOPF_X1R5G5B5:
        case ORVOPF_A4R4G4B4:
        case ORVOPF_A8L8:
            return 2;
        case ORVOPF_DXT1:
            ORVO_FILE_REPORT(
                "0", "ORVOPF_DXT1 use 4bit pixel, call OrvoPixelBuffer::GetPixelBufferSize() instead.",
                "OrvoPixelBuffer::GetPixelFormatSize");
            return 0;
        case ORVOPF_DXT2:
        case ORVOPF_DXT3:
        case ORVOPF_DXT4:
        case ORVOPF_DXT5:
            return 1;
        default:
            return 0;
    }
}

// Relies on the enum order: formats before ORVOPF_DXT1 are sized per pixel, later ones per block.
// A 5x5 image is padded to 8x8, which takes 32 bytes in DXT1 and 64 in DXT5. Unknown formats
// before DXT1 give 0.
unsigned int OrvoPixelBuffer::GetPixelBufferSize(unsigned int width, unsigned int height, unsigned int depth,
                                                 ORVOPIXELFMT format) {
    uint64_t size;
    if (format < ORVOPF_DXT1) {
        size = uint64_t(GetPixelFormatSize(format)) * width * height * depth;
    } else if (format == ORVOPF_DXT1) {
        size = RoundUp4(width) * RoundUp4(height) * depth / 2;
    } else {
        size = RoundUp4(width) * RoundUp4(height) * depth;
    }
    if (size > 0xFFFFFFFFull) {
        ORVO_FILE_REPORT("nSize <= 0xFFFFFFFF", "Pixel buffer size overflows!",
                         "OrvoPixelBuffer::GetPixelBufferSize");
        return 0;
    }
    return unsigned(size);
}

// Depth 0 counts as 1, which also keeps the division below from dividing by zero. A 64x64x4 DXT1
// buffer has 8192 bytes and a slice pitch of 2048. The row pitch starts as the width in pixels,
// not in bytes.
OrvoPixelBuffer::OrvoPixelBuffer(unsigned int width, unsigned int height, unsigned int depth,
                                 ORVOPIXELFMT format, USAGE usage, bool systemMemory, bool useShadowBuffer)
    : OrvoBuffer(usage, systemMemory, useShadowBuffer),
      m_eFormat(format),
      m_nWidth(width),
      m_nHeight(height),
      m_nDepth(depth == 0 ? 1 : depth),
      m_nRowPitch(width),
      m_nSlicePitch(0) {
    m_nSizeInBytes = GetPixelBufferSize(m_nWidth, m_nHeight, m_nDepth, format);
    m_nSlicePitch = m_nSizeInBytes / m_nDepth;
    m_CurrentLock.m_eFormat = ORVOPF_UNKNOWN;
}

void* OrvoPixelBuffer::Lock(unsigned int offset, unsigned int length, LOCK mode) {
    if (IsLocked()) {
        ORVO_FILE_REPORT("!IsLocked()", "Cannot lock this buffer, it is already locked!",
                         "OrvoPixelBuffer::Lock");
    }
    if (offset != 0 || length != m_nSizeInBytes) {
        ORVO_FILE_REPORT("nOffset == 0 && nLength == m_nSizeInBytes",
                         "Cannot lock memory region, most lock box or entire buffer",
                         "OrvoPixelBuffer::Lock");
    }
    return Lock(OrvoBox<unsigned int>(m_nWidth, m_nHeight, m_nDepth), mode).m_pData;
}

// Refuses boxes with swapped edges too, since their unsigned width would wrap. A refused box gives
// null data and sets no lock flag, so test m_pData. The returned reference is to m_CurrentLock,
// which the next lock overwrites.
const OrvoPixelBox& OrvoPixelBuffer::Lock(const OrvoBox<unsigned int>& box, LOCK mode) {
    if (!OrvoBox<unsigned int>(m_nWidth, m_nHeight, m_nDepth).Contains(box) || box.m_nLeft > box.m_nRight ||
        box.m_nTop > box.m_nBottom || box.m_nFront > box.m_nBack) {
        ORVO_FILE_REPORT("Contains(box)", "Lock box lies outside the pixel buffer!", "OrvoPixelBuffer::Lock");
        m_CurrentLock = OrvoPixelBox(0, 0, 0, m_eFormat, nullptr);
        return m_CurrentLock;
    }
    if (m_bUseShadowBuffer && m_pShadowBuffer != nullptr) {
        if (mode != LOCK_READ_ONLY) m_bShadowUpdated = true;
        // The cast is unchecked: the shadow of a pixel buffer has to be a pixel buffer itself.
        m_CurrentLock = static_cast<OrvoPixelBuffer*>(m_pShadowBuffer)->Lock(box, mode);
    } else {
        m_CurrentLock = lockImpl(box, mode);
        m_bIsLocked = true;
    }
    return m_CurrentLock;
}

// Byte-range code in the base class, such as OrvoBuffer::updateFromShadow, gets null from this and
// copies nothing.
void* OrvoPixelBuffer::lockImpl(unsigned int, unsigned int, LOCK) {
    ORVO_FILE_REPORT("0", "lockImpl(offset,length) is not valid for PixelBuffers and should never be called",
                     "OrvoPixelBuffer::lockImpl");
    return nullptr;
}
