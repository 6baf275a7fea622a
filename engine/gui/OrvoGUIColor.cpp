/*
 * Keeps colours as float channels, packs them to ARGB on demand, and blends four corner colours
 * over a rectangle. Arithmetic works on unclamped floats and leaves the cache stale; limits apply
 * only when GetARGB packs the bytes. The rectangle's sampling is built on those operators, so it
 * relies on intermediate values outside 0..1 surviving.
 */
#include "OrvoGUIColor.h"

namespace ORVOGUI {

CColor::CColor(float red, float green, float blue, float alpha)
    : m_fAlpha(alpha), m_fRed(red), m_fGreen(green), m_fBlue(blue), m_bArgbValid(false) {}

// The cache starts valid with the given value, so GetARGB returns it bit for bit without a trip
// through the floats.
CColor::CColor(std::uint32_t argb)
    : m_fAlpha(float((argb >> 24) & 0xFF) / 255.0f),
      m_fRed(float((argb >> 16) & 0xFF) / 255.0f),
      m_fGreen(float((argb >> 8) & 0xFF) / 255.0f),
      m_fBlue(float(argb & 0xFF) / 255.0f),
      m_nArgb(argb),
      m_bArgbValid(true) {}

void CColor::SetAlpha(float alpha) {
    m_fAlpha = alpha;
    m_bArgbValid = false;
}

namespace {

// A channel as a byte; values outside 0..1 (from arithmetic) are held to the byte's range.
std::uint32_t ChannelByte(float channel) {
    // Written as a negation so that NaN also gives 0; converting NaN to an integer is undefined.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return std::uint32_t(channel * 255.0f);
}

}  // namespace

std::uint32_t CColor::GetARGB() const {
    if (!m_bArgbValid) {
        // Writes the mutable cache although the method is const, so threads sharing a colour need
        // a lock even to read it here.
        m_nArgb = (ChannelByte(m_fAlpha) << 24) | (ChannelByte(m_fRed) << 16) | (ChannelByte(m_fGreen) << 8) |
                  ChannelByte(m_fBlue);
        m_bArgbValid = true;
    }
    return m_nArgb;
}

CColor CColor::Stale(float a, float r, float g, float b) {
    // The parameters come alpha first, but the constructor takes alpha last.
    CColor c(r, g, b, a);
    return c;
}

CColor CColor::operator+(const CColor& o) const {
    return Stale(m_fAlpha + o.m_fAlpha, m_fRed + o.m_fRed, m_fGreen + o.m_fGreen, m_fBlue + o.m_fBlue);
}

CColor CColor::operator-(const CColor& o) const {
    return Stale(m_fAlpha - o.m_fAlpha, m_fRed - o.m_fRed, m_fGreen - o.m_fGreen, m_fBlue - o.m_fBlue);
}

CColor CColor::operator*(float f) const {
    return Stale(m_fAlpha * f, m_fRed * f, m_fGreen * f, m_fBlue * f);
}

bool CColor::operator==(const CColor& o) const {
    // Exact float comparison: channels 0.5 and 0.499 both pack to 127 yet are unequal.
    return m_fRed == o.m_fRed && m_fGreen == o.m_fGreen && m_fBlue == o.m_fBlue && m_fAlpha == o.m_fAlpha;
}

CColorRect::CColorRect(const CColor& all)
    : m_TopLeft(all), m_TopRight(all), m_BottomLeft(all), m_BottomRight(all) {}

CColorRect::CColorRect(const CColor& topLeft, const CColor& topRight, const CColor& bottomLeft,
                       const CColor& bottomRight)
    : m_TopLeft(topLeft), m_TopRight(topRight), m_BottomLeft(bottomLeft), m_BottomRight(bottomRight) {}

bool CColorRect::IsMonochromatic() const {
    return m_TopRight == m_TopLeft && m_BottomLeft == m_TopLeft && m_BottomRight == m_TopLeft;
}

void CColorRect::SetEdgeColors(const CColor& colour, unsigned edges) {
    // A corner belongs to two edges, so E_TOP | E_LEFT sets three corners and leaves the bottom
    // right.
    if (edges & (E_TOP | E_LEFT)) m_TopLeft = colour;
    if (edges & (E_TOP | E_RIGHT)) m_TopRight = colour;
    if (edges & (E_BOTTOM | E_LEFT)) m_BottomLeft = colour;
    if (edges & (E_BOTTOM | E_RIGHT)) m_BottomRight = colour;
}

void CColorRect::ModulateAlpha(float factor, unsigned edges) {
    // A corner on two chosen edges is still scaled once: alpha 1 with factor 0.5 becomes 0.5, not
    // 0.25.
    if (edges & (E_TOP | E_LEFT)) m_TopLeft.SetAlpha(m_TopLeft.GetAlpha() * factor);
    if (edges & (E_TOP | E_RIGHT)) m_TopRight.SetAlpha(m_TopRight.GetAlpha() * factor);
    if (edges & (E_BOTTOM | E_LEFT)) m_BottomLeft.SetAlpha(m_BottomLeft.GetAlpha() * factor);
    if (edges & (E_BOTTOM | E_RIGHT)) m_BottomRight.SetAlpha(m_BottomRight.GetAlpha() * factor);
}

CColor CColorRect::GetColorAtPoint(float x, float y) const {
    // Blends along the top and bottom, then between them. With red 1 at the top right and 0
    // elsewhere, the centre gets h1 = 0.5, h2 = 0 and so 0.25. Fractions outside 0..1 extrapolate.
    const CColor h1 = m_TopLeft + (m_TopRight - m_TopLeft) * x;
    const CColor h2 = m_BottomLeft + (m_BottomRight - m_BottomLeft) * x;
    return h1 + (h2 - h1) * y;
}

CColorRect CColorRect::GetSubRectangle(float left, float right, float top, float bottom) const {
    // Bilinear blending of these four samples reproduces the original gradient inside the part,
    // apart from rounding.
    return CColorRect(GetColorAtPoint(left, top), GetColorAtPoint(right, top), GetColorAtPoint(left, bottom),
                      GetColorAtPoint(right, bottom));
}

}  // namespace ORVOGUI
