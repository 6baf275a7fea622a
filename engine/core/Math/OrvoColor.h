/*
 * Holds a colour as four consecutive floats and offers arithmetic, comparison, interpolation and
 * conversion to packed integers. The indexer, pointer and vector accessors are views of the same
 * storage, so a write through one changes the colour itself. Arithmetic never clamps, so a caller
 * that needs saturated bytes must clamp before packing. The static converters only move bytes
 * around and never go back to floats.
 */
#pragma once

// Floating-point colour with alpha. Channels are nominally in [0, 1]; nothing enforces that, and
// packing wraps a channel outside that range modulo 256.
//
// Packed colours hold one byte per channel, named from the most significant byte down:
// RGBA, ARGB and ABGR.

#include "Common/OrvoExport.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoVector.h"

class ORVO_EXPORT OrvoColor {
public:
    float r, g, b, a;

    // With no arguments this is opaque white. A single float also converts implicitly and sets red
    // only: 0.5 gives (0.5, 1, 1, 1).
    constexpr OrvoColor(float r_ = 1.0f, float g_ = 1.0f, float b_ = 1.0f, float a_ = 1.0f)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr OrvoColor(const OrvoVec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr OrvoColor(const OrvoVec3& v, float alpha) : r(v.x), g(v.y), b(v.z), a(alpha) {}

    void Set(float r_, float g_, float b_, float a_) {
        r = r_;
        g = g_;
        b = b_;
        a = a_;
    }
    // Clears alpha too, unlike Black, whose alpha is 1.
    void Zero() { r = g = b = a = 0.0f; }

    // The index must be 0 to 3 and is not checked; it relies on r, g, b, a staying adjacent and in
    // this order.
    float operator[](int index) const { return (&r)[index]; }
    float& operator[](int index) { return (&r)[index]; }
    const float* ToFloatPtr() const { return &r; }
    float* ToFloatPtr() { return &r; }
    // Covers r, g and b; writing through the mutable form leaves alpha alone.
    const OrvoVec3& ToVec3() const { return *reinterpret_cast<const OrvoVec3*>(this); }
    OrvoVec3& ToVec3() { return *reinterpret_cast<OrvoVec3*>(this); }
    const OrvoVec4& ToVec4() const { return *reinterpret_cast<const OrvoVec4*>(this); }
    OrvoVec4& ToVec4() { return *reinterpret_cast<OrvoVec4*>(this); }

    OrvoColor operator+(const OrvoColor& c) const { return OrvoColor(r + c.r, g + c.g, b + c.b, a + c.a); }
    OrvoColor operator-(const OrvoColor& c) const { return OrvoColor(r - c.r, g - c.g, b - c.b, a - c.a); }
    OrvoColor operator*(const OrvoColor& c) const { return OrvoColor(r * c.r, g * c.g, b * c.b, a * c.a); }
    OrvoColor operator/(const OrvoColor& c) const { return OrvoColor(r / c.r, g / c.g, b / c.b, a / c.a); }
    OrvoColor operator*(float s) const { return OrvoColor(r * s, g * s, b * s, a * s); }
    OrvoColor operator/(float s) const;
    OrvoColor& operator+=(const OrvoColor& c);
    OrvoColor& operator-=(const OrvoColor& c);
    OrvoColor& operator*=(const OrvoColor& c) { return *this = *this * c; }
    OrvoColor& operator/=(const OrvoColor& c);
    OrvoColor& operator*=(float s);
    OrvoColor& operator/=(float s);

    // Exact comparison: a colour with a NaN channel is unequal even to itself.
    bool Compare(const OrvoColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool Compare(const OrvoColor& c, float epsilon) const {
        return OrvoVec4(r, g, b, a).Compare(OrvoVec4(c.r, c.g, c.b, c.a), epsilon);
    }
    bool operator==(const OrvoColor& c) const { return Compare(c); }
    bool operator!=(const OrvoColor& c) const { return !Compare(c); }

    void Lerp(const OrvoColor& from, const OrvoColor& to, float t);

    unsigned int RGBA() const;
    // Each channel times 255, truncated toward zero, wrapped into a byte (no clamping).
    unsigned int ARGB() const {
        return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
    }
    unsigned int ABGR() const;

    // Rotates the alpha byte from the bottom to the top: 0x11223344 becomes 0x44112233.
    static unsigned int RGBA2ARGB(unsigned int c) { return (c << 24) | (c >> 8); }
    static unsigned int ARGB2RGBA(unsigned int c) { return (c << 8) | (c >> 24); }
    // Reverses all four bytes, 0x44332211 to 0x11223344. Reversal undoes itself, so RGBA2ABGR can
    // reuse it.
    static unsigned int ABGR2RGBA(unsigned int c) {
        return (c << 24) | ((c << 8) & 0x00FF0000u) | ((c >> 8) & 0x0000FF00u) | (c >> 24);
    }
    static unsigned int RGBA2ABGR(unsigned int c) { return ABGR2RGBA(c); }
    // Alpha and green stay put while the red and blue bytes swap: 0x44332211 becomes 0x44112233.
    // The swap is its own inverse too.
    static unsigned int ABGR2ARGB(unsigned int c) {
        return (c & 0xFF00FF00u) | ((c & 0x000000FFu) << 16) | ((c >> 16) & 0x000000FFu);
    }
    static unsigned int ARGB2ABGR(unsigned int c) { return ABGR2ARGB(c); }

    static const OrvoColor Black;
    static const OrvoColor White;
    static const OrvoColor Red;
    static const OrvoColor Green;
    static const OrvoColor Blue;

private:
    // Uses the same formula as the byte helper behind RGBA and ABGR. Change both together, or ARGB
    // will disagree with the other packings.
    static unsigned int Channel(float channel) {
        return static_cast<unsigned int>(OrvoMath::Ftoi(channel * 255.0f)) & 0xFFu;
    }
};
