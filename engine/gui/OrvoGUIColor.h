#pragma once

// Colours: four float channels in 0..1 with a cached 32-bit ARGB value (each channel times 255,
// truncated; alpha in the top byte), and the colour rectangle of four corner colours that every
// image and text draw takes. Colours made by arithmetic carry a stale cache, rebuilt on demand.

#include <cstdint>

#include "OrvoGUIBase.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CColor {
public:
    CColor() = default;
    CColor(float red, float green, float blue, float alpha = 1.0f);
    explicit CColor(std::uint32_t argb);

    float GetAlpha() const { return m_fAlpha; }
    float GetRed() const { return m_fRed; }
    float GetGreen() const { return m_fGreen; }
    float GetBlue() const { return m_fBlue; }
    void SetAlpha(float alpha);
    std::uint32_t GetARGB() const;
    bool IsCacheValid() const { return m_bArgbValid; }

    // Channel-wise; the result's cache is stale.
    CColor operator+(const CColor& o) const;
    CColor operator-(const CColor& o) const;
    CColor operator*(float f) const;
    // Compares the channels, not the cache.
    bool operator==(const CColor& o) const;
    bool operator!=(const CColor& o) const { return !(*this == o); }

private:
    static CColor Stale(float a, float r, float g, float b);

    float m_fAlpha = 1.0f, m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f;
    mutable std::uint32_t m_nArgb = 0xFF000000u;
    mutable bool m_bArgbValid = true;
};

class ORVOGUI_EXPORT CColorRect {
public:
    // Edge mask bits of SetEdgeColors and ModulateAlpha.
    enum { E_TOP = 1, E_BOTTOM = 2, E_LEFT = 4, E_RIGHT = 8 };

    CColorRect() = default;
    explicit CColorRect(const CColor& all);
    CColorRect(const CColor& topLeft, const CColor& topRight, const CColor& bottomLeft,
               const CColor& bottomRight);

    bool IsMonochromatic() const;
    void SetEdgeColors(const CColor& colour, unsigned edges);
    void ModulateAlpha(float factor, unsigned edges);
    // x, y: fractions across and down (0 left/top, 1 right/bottom); bilinear.
    CColor GetColorAtPoint(float x, float y) const;
    CColorRect GetSubRectangle(float left, float right, float top, float bottom) const;

    CColor m_TopLeft, m_TopRight, m_BottomLeft, m_BottomRight;
};

}  // namespace ORVOGUI
