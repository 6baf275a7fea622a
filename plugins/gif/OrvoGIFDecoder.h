#pragma once

// Decodes every frame of a (possibly animated) GIF from memory with giflib into whole pictures
// of the logical screen, each frame drawn over what the previous frame's disposal left, as a
// viewer shows it: bytes blue, green, red, alpha, rows from the top; pixels no frame covered
// and transparent ones are transparent black. Each frame carries its display time.
//
// Sizes are checked before anything is allocated: a screen beyond kMaxPixels or a file whose
// frames would need more than kMaxBytes in all is refused, so a few lying bytes cannot make
// the decoder reserve gigabytes.

#include <cstdint>
#include <string>
#include <vector>

struct OrvoGIFFrame {
    std::vector<uint8_t> bgra;
    unsigned int durationMs = 0;  // the frame's own display time, 0 when the file gives none
};

class OrvoGIFDecoder {
public:
    static constexpr uint64_t kMaxPixels = uint64_t(1) << 24;
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 28;

    // False, with the reason in Error, when the data is not a GIF giflib can read in full or
    // is beyond the limits; nothing of it is kept then.
    bool Decode(const uint8_t* data, size_t size);

    unsigned int Width() const { return m_nWidth; }
    unsigned int Height() const { return m_nHeight; }
    const std::vector<OrvoGIFFrame>& Frames() const { return m_vecFrames; }
    const std::string& Error() const { return m_strError; }

private:
    bool fail(const std::string& reason);

    unsigned int m_nWidth = 0;
    unsigned int m_nHeight = 0;
    std::vector<OrvoGIFFrame> m_vecFrames;
    std::string m_strError;
};
