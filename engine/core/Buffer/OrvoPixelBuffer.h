/*
 * Describes box-shaped regions of pixels and the buffer whose regions are locked through them.
 * OrvoBox holds plain bounds, and OrvoPixelBox adds what is needed to reach the memory behind
 * them: format, two pitches and an address. OrvoPixelBuffer accepts a lock by byte range or by
 * box, with a matching lockImpl overload behind each form. The box overload of lockImpl is pure,
 * so a derived surface class has to supply it.
 */
#pragma once

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoExport.h"

// The numbers are fixed and have gaps (nothing at 1, 7 to 21 or 23), so a table indexed by format
// needs entries for the holes.
enum ORVOPIXELFMT {
    ORVOPF_UNKNOWN = 0,
    ORVOPF_A8R8G8B8 = 2,
    ORVOPF_X8R8G8B8 = 3,
    ORVOPF_R5G6B5 = 4,
    ORVOPF_X1R5G5B5 = 5,
    ORVOPF_A4R4G4B4 = 6,
    ORVOPF_A8L8 = 22,
    // The DXT formats store blocks of 4 by 4 pixels, 8 bytes a block for DXT1 and 16 for the
    // others, so sizes cannot be worked out pixel by pixel.
    ORVOPF_DXT1 = 24,
    ORVOPF_DXT2 = 25,
    ORVOPF_DXT3 = 26,
    ORVOPF_DXT4 = 27,
    ORVOPF_DXT5 = 28,
};

// A box of six bounds; it covers left up to but not including right, and so on.
template <class T>
class OrvoBox {
public:
    // Sets no bounds; with a built-in T they are indeterminate until assigned.
    OrvoBox() {}
    OrvoBox(T left, T top, T front, T right, T bottom, T back)
        : m_nLeft(left), m_nTop(top), m_nFront(front), m_nRight(right), m_nBottom(bottom), m_nBack(back) {}
    // Starts at the origin: (64, 32, 1) covers columns 0 to 63, rows 0 to 31 and one slice.
    OrvoBox(T width, T height, T depth)
        : m_nLeft(0), m_nTop(0), m_nFront(0), m_nRight(width), m_nBottom(height), m_nBack(depth) {}

    // Needs right >= left when T is unsigned, or the difference wraps. Left 4 and right 12 give 8.
    T GetWidth() const { return m_nRight - m_nLeft; }
    T GetHeight() const { return m_nBottom - m_nTop; }
    T GetDepth() const { return m_nBack - m_nFront; }
    // Shared edges count as inside, so a box contains itself: 0 to 64 contains 32 to 64 but not 32
    // to 65.
    bool Contains(const OrvoBox& other) const {
        return other.m_nLeft >= m_nLeft && other.m_nTop >= m_nTop && other.m_nFront >= m_nFront &&
               other.m_nRight <= m_nRight && other.m_nBottom <= m_nBottom && other.m_nBack <= m_nBack;
    }
    // Scales position and extent together: left 2 and right 6 times 4 become 8 and 24, so the
    // width goes from 4 to 16.
    OrvoBox& operator*=(T n) {
        m_nLeft *= n;
        m_nTop *= n;
        m_nFront *= n;
        m_nRight *= n;
        m_nBottom *= n;
        m_nBack *= n;
        return *this;
    }
    OrvoBox operator*(T n) const {
        OrvoBox scaled(*this);
        scaled *= n;
        return scaled;
    }

    T m_nLeft, m_nTop, m_nFront, m_nRight, m_nBottom, m_nBack;
};

// A locked region of pixels: bounds, format, pitches and the address of its first pixel.
class ORVO_EXPORT OrvoPixelBox : public OrvoBox<unsigned int> {
public:
    OrvoPixelBox() : m_eFormat(ORVOPF_UNKNOWN), m_nRowPitch(0), m_nSlicePitch(0), m_pData(nullptr) {}
    // Both pitches start at 0, as in the other constructors, and must be set before rows or slices
    // are addressed through them.
    OrvoPixelBox(const OrvoBox<unsigned int>& box, ORVOPIXELFMT format, void* data)
        : OrvoBox<unsigned int>(box), m_eFormat(format), m_nRowPitch(0), m_nSlicePitch(0), m_pData(data) {}
    OrvoPixelBox(unsigned int left, unsigned int top, unsigned int front, unsigned int right,
                 unsigned int bottom, unsigned int back, ORVOPIXELFMT format, void* data)
        : OrvoBox<unsigned int>(left, top, front, right, bottom, back),
          m_eFormat(format),
          m_nRowPitch(0),
          m_nSlicePitch(0),
          m_pData(data) {}
    OrvoPixelBox(unsigned int width, unsigned int height, unsigned int depth, ORVOPIXELFMT format, void* data)
        : OrvoBox<unsigned int>(width, height, depth),
          m_eFormat(format),
          m_nRowPitch(0),
          m_nSlicePitch(0),
          m_pData(data) {}

    void SetConsecutive();
    bool IsConsecutive() const;
    unsigned int GetRowSkip() const;
    unsigned int GetSliceSkip() const;
    // The part of this box given by `box`; a box outside this one is reported and gives an
    // empty box without data.
    OrvoPixelBox GetSubVolume(const OrvoBox<unsigned int>& box) const;

    ORVOPIXELFMT m_eFormat;
    unsigned int m_nRowPitch;
    unsigned int m_nSlicePitch;
    // Not owned: the class has no destructor that frees it, and a copied box points at the same
    // pixels.
    void* m_pData;
};

// One face and mipmap level of a texture; the render back end derives from it per surface.
class ORVO_EXPORT OrvoPixelBuffer : public OrvoBuffer {
public:
    OrvoPixelBuffer(unsigned int width, unsigned int height, unsigned int depth, ORVOPIXELFMT format,
                    USAGE usage, bool systemMemory, bool useShadowBuffer);
    ~OrvoPixelBuffer() override {}

    void* Lock(unsigned int offset, unsigned int length, LOCK mode) override;
    void Unlock() override { OrvoBuffer::Unlock(); }
    // Access by byte range does nothing at this level: Read leaves the destination untouched and
    // Write drops the data. Pixels are reached through a lock.
    void Read(unsigned int, unsigned int, void*) override {}
    void Write(unsigned int, unsigned int, const void*, bool) override {}
    virtual const OrvoPixelBox& Lock(const OrvoBox<unsigned int>& box, LOCK mode);

    ORVOPIXELFMT GetFormat() const { return m_eFormat; }
    unsigned int GetWidth() const { return m_nWidth; }
    unsigned int GetHeight() const { return m_nHeight; }
    unsigned int GetDepth() const { return m_nDepth; }
    const OrvoPixelBox& GetCurrentLock() const { return m_CurrentLock; }

    static unsigned int GetPixelFormatSize(ORVOPIXELFMT format);
    static unsigned int GetPixelBufferSize(unsigned int width, unsigned int height, unsigned int depth,
                                           ORVOPIXELFMT format);

protected:
    void* lockImpl(unsigned int offset, unsigned int length, LOCK mode) override;
    // Returns the locked region by value. A derived class that declares only one lockImpl overload
    // hides the other by name.
    virtual OrvoPixelBox lockImpl(const OrvoBox<unsigned int>& box, LOCK mode) = 0;

    ORVOPIXELFMT m_eFormat;
    unsigned int m_nWidth;
    unsigned int m_nHeight;
    unsigned int m_nDepth;
    unsigned int m_nRowPitch;
    unsigned int m_nSlicePitch;
    OrvoPixelBox m_CurrentLock;
};
