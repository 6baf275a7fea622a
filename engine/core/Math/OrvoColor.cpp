#include "Math/OrvoColor.h"

OrvoColor OrvoColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
OrvoColor OrvoColor::White(1.0f, 1.0f, 1.0f, 1.0f);
OrvoColor OrvoColor::Red(1.0f, 0.0f, 0.0f, 1.0f);
OrvoColor OrvoColor::Green(0.0f, 1.0f, 0.0f, 1.0f);
OrvoColor OrvoColor::Blue(0.0f, 0.0f, 1.0f, 1.0f);

namespace {

// Truncated toward zero, then wrapped into a byte: no clamping.
inline unsigned int Byte(float channel) {
    return static_cast<unsigned int>(OrvoMath::Ftoi(channel * 255.0f)) & 0xFFu;
}

}  // namespace

OrvoColor OrvoColor::operator/(float s) const {
    const float inv = 1.0f / s;
    return *this * inv;
}

OrvoColor& OrvoColor::operator+=(const OrvoColor& c) {
    ToVec4() += c.ToVec4();
    return *this;
}

OrvoColor& OrvoColor::operator-=(const OrvoColor& c) {
    ToVec4() -= c.ToVec4();
    return *this;
}

OrvoColor& OrvoColor::operator*=(const OrvoColor& c) {
    return *this = *this * c;
}

OrvoColor& OrvoColor::operator/=(const OrvoColor& c) {
    ToVec4() /= c.ToVec4();
    return *this;
}

OrvoColor& OrvoColor::operator*=(float s) {
    ToVec4() *= s;
    return *this;
}

OrvoColor& OrvoColor::operator/=(float s) {
    const float inv = 1.0f / s;
    return *this *= inv;
}

void OrvoColor::Lerp(const OrvoColor& from, const OrvoColor& to, float t) {
    ToVec4().Lerp(from.ToVec4(), to.ToVec4(), t);
}

unsigned int OrvoColor::RGBA() const {
    return (Byte(r) << 24) | (Byte(g) << 16) | (Byte(b) << 8) | Byte(a);
}

unsigned int OrvoColor::ARGB() const {
    return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b);
}

unsigned int OrvoColor::ABGR() const {
    return (Byte(a) << 24) | (Byte(b) << 16) | (Byte(g) << 8) | Byte(r);
}
