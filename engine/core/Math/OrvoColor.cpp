/*
 * Implements the colour operators, interpolation and packing that the class does not define
 * inline. The arithmetic treats alpha like the other three channels. Packing sends each channel
 * through one byte conversion and shifts the results into place.
 */
#include "Math/OrvoColor.h"

const OrvoColor OrvoColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
const OrvoColor OrvoColor::White(1.0f, 1.0f, 1.0f, 1.0f);
const OrvoColor OrvoColor::Red(1.0f, 0.0f, 0.0f, 1.0f);
const OrvoColor OrvoColor::Green(0.0f, 1.0f, 0.0f, 1.0f);
const OrvoColor OrvoColor::Blue(0.0f, 0.0f, 1.0f, 1.0f);

namespace {

// Truncated toward zero, then wrapped into a byte: no clamping.
inline unsigned int Byte(float channel) {
    // For example, 0.5 gives 127, 1.01 gives 257 and wraps to 1, and -0.5 gives -127 and wraps to
    // 129.
    return static_cast<unsigned int>(OrvoMath::Ftoi(channel * 255.0f)) & 0xFFu;
}

inline OrvoVec4 AsVec4(const OrvoColor& c) {
    return OrvoVec4(c.r, c.g, c.b, c.a);
}

inline void Assign(OrvoColor& c, const OrvoVec4& v) {
    c.Set(v.x, v.y, v.z, v.w);
}

}  // namespace

OrvoColor OrvoColor::operator/(float s) const {
    const float inv = 1.0f / s;
    return *this * inv;
}

OrvoColor& OrvoColor::operator+=(const OrvoColor& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
}

OrvoColor& OrvoColor::operator-=(const OrvoColor& c) {
    r -= c.r;
    g -= c.g;
    b -= c.b;
    a -= c.a;
    return *this;
}

OrvoColor& OrvoColor::operator/=(const OrvoColor& c) {
    // The whole quotient is built before the assignment, so c may be this same object.
    return *this = *this / c;
}

OrvoColor& OrvoColor::operator*=(float s) {
    return *this = *this * s;
}

OrvoColor& OrvoColor::operator/=(float s) {
    const float inv = 1.0f / s;
    return *this *= inv;
}

void OrvoColor::Lerp(const OrvoColor& from, const OrvoColor& to, float t) {
    // Interpolating into a local first lets from or to be the colour being written.
    OrvoVec4 v;
    v.Lerp(AsVec4(from), AsVec4(to), t);
    Assign(*this, v);
}

unsigned int OrvoColor::RGBA() const {
    return (Byte(r) << 24) | (Byte(g) << 16) | (Byte(b) << 8) | Byte(a);
}

unsigned int OrvoColor::ABGR() const {
    return (Byte(a) << 24) | (Byte(b) << 16) | (Byte(g) << 8) | Byte(r);
}
