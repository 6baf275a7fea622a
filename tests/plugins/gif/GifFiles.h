#pragma once

// GIF files made byte by byte: a four-colour global palette and frames of palette indexes. The
// image data is LZW with a clear code before every second pixel, so every code keeps the
// starting width of three bits and the file needs no compressor.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace giftest {

typedef std::vector<uint8_t> Bytes;

struct Frame {
    unsigned int left = 0, top = 0, width = 0, height = 0;
    Bytes indexes;
    unsigned int delayCs = 0;  // hundredths of a second
    int transparent = -1;
    unsigned int disposal = 0;  // 1 keep, 2 background, 3 previous
};

class BitWriter {
public:
    void Put(unsigned int code, unsigned int bits) {
        for (unsigned int i = 0; i < bits; ++i) {
            if (m_nBit == 0) m_Bytes.push_back(0);
            if (code & (1u << i)) m_Bytes.back() |= uint8_t(1u << m_nBit);
            m_nBit = (m_nBit + 1) % 8;
        }
    }
    const Bytes& Bytes_() const { return m_Bytes; }

private:
    Bytes m_Bytes;
    unsigned int m_nBit = 0;
};

inline void Put16(Bytes& out, unsigned int v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Palette entries 0 red, 1 green, 2 blue, 3 white.
inline Bytes Gif(unsigned int width, unsigned int height, const std::vector<Frame>& frames,
                 bool trailer = true) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, width);
    Put16(out, height);
    out.push_back(0x81);  // global table of 4 entries
    out.push_back(0);
    out.push_back(0);
    const uint8_t palette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    out.insert(out.end(), palette, palette + 12);
    for (const Frame& f : frames) {
        out.insert(out.end(), {0x21, 0xF9, 4});
        out.push_back(uint8_t((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
        Put16(out, f.delayCs);
        out.push_back(uint8_t(f.transparent >= 0 ? f.transparent : 0));
        out.push_back(0);
        out.push_back(0x2C);
        Put16(out, f.left);
        Put16(out, f.top);
        Put16(out, f.width);
        Put16(out, f.height);
        out.push_back(0);
        out.push_back(2);  // minimum code size: clear 4, end 5
        BitWriter bits;
        for (size_t i = 0; i < f.indexes.size(); ++i) {
            if (i % 2 == 0) bits.Put(4, 3);
            bits.Put(f.indexes[i], 3);
        }
        bits.Put(5, 3);
        const Bytes& data = bits.Bytes_();
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = std::min<size_t>(255, data.size() - at);
            out.push_back(uint8_t(n));
            out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
        }
        out.push_back(0);
    }
    if (trailer) out.push_back(0x3B);
    return out;
}

inline Frame Full(unsigned int width, unsigned int height, uint8_t index, unsigned int delayCs = 0) {
    Frame f;
    f.width = width;
    f.height = height;
    f.indexes.assign(size_t(width) * height, index);
    f.delayCs = delayCs;
    return f;
}

}  // namespace giftest
