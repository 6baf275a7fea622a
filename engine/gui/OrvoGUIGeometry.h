#pragma once

// Value types of window geometry. CRect is a float rectangle stored top, bottom, left, right; a
// point is inside when left <= x < right and top <= y < bottom, and rectangles that only touch
// do not overlap (their intersection is all zero). Unified values are a fraction of a base size
// plus a pixel offset.

#include "OrvoGUIBase.h"

namespace ORVOGUI {

// Rounds half away from zero to an integer value.
inline float RoundHalfAway(float x) {
    return x >= 0.0f ? float(int(x + 0.5f)) : float(int(x - 0.5f));
}

struct CVector2 {
    float x = 0.0f, y = 0.0f;
    CVector2() = default;
    CVector2(float ax, float ay) : x(ax), y(ay) {}
    bool operator==(const CVector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CVector2& o) const { return !(*this == o); }
};

struct CSize {
    float width = 0.0f, height = 0.0f;
    CSize() = default;
    CSize(float w, float h) : width(w), height(h) {}
    bool operator==(const CSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};

struct CRect {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
    CRect() = default;
    // Arguments in the usual left, top, right, bottom order.
    CRect(float l, float t, float r, float b) : top(t), bottom(b), left(l), right(r) {}

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    bool IsPointInRect(const CVector2& p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    CRect Offset(const CVector2& d) const { return CRect(left + d.x, top + d.y, right + d.x, bottom + d.y); }
    // The rectangle moved, at its size, to lie inside the area: past an edge it comes back to
    // that edge; one wider or taller than the area lies at the area's left or top edge.
    CRect KeptInside(const CRect& area) const {
        CVector2 d;
        if (right > area.right) d.x = area.right - right;
        if (left + d.x < area.left) d.x = area.left - left;
        if (bottom > area.bottom) d.y = area.bottom - bottom;
        if (top + d.y < area.top) d.y = area.top - top;
        return Offset(d);
    }
    CRect GetIntersection(const CRect& o) const {
        if (right > o.left && left < o.right && bottom > o.top && top < o.bottom)
            return CRect(left > o.left ? left : o.left, top > o.top ? top : o.top,
                         right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
        return CRect();
    }
    bool operator==(const CRect& o) const {
        return top == o.top && bottom == o.bottom && left == o.left && right == o.right;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CUDim {
    float scale = 0.0f, offset = 0.0f;
    CUDim() = default;
    CUDim(float s, float o) : scale(s), offset(o) {}
    float AsAbsolute(float base) const { return offset + RoundHalfAway(scale * base); }
    CUDim operator+(const CUDim& o) const { return CUDim(scale + o.scale, offset + o.offset); }
    CUDim operator-(const CUDim& o) const { return CUDim(scale - o.scale, offset - o.offset); }
    bool operator==(const CUDim& o) const { return scale == o.scale && offset == o.offset; }
    bool operator!=(const CUDim& o) const { return !(*this == o); }
};

struct CUVector2 {
    CUDim x, y;
    CUVector2() = default;
    CUVector2(const CUDim& ax, const CUDim& ay) : x(ax), y(ay) {}
    CVector2 AsAbsolute(const CSize& base) const {
        return CVector2(x.AsAbsolute(base.width), y.AsAbsolute(base.height));
    }
    CUVector2 operator+(const CUVector2& o) const { return CUVector2(x + o.x, y + o.y); }
    CUVector2 operator-(const CUVector2& o) const { return CUVector2(x - o.x, y - o.y); }
    bool operator==(const CUVector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CUVector2& o) const { return !(*this == o); }
};

struct CURect {
    CUVector2 min, max;
    CURect() = default;
    CURect(const CUVector2& mn, const CUVector2& mx) : min(mn), max(mx) {}
    CUVector2 GetSize() const { return max - min; }
    // Moves the rectangle, keeping its size.
    void SetPosition(const CUVector2& position) {
        const CUVector2 size = GetSize();
        min = position;
        max = position + size;
    }
    bool operator==(const CURect& o) const { return min == o.min && max == o.max; }
};

enum EBasePoint {
    E_BP_NONE = 0,
    E_BP_LEFT_TOP = 1,
    E_BP_LEFT_CENTER = 2,
    E_BP_LEFT_BOTTOM = 3,
    E_BP_CENTER_TOP = 4,
    E_BP_CENTER_CENTER = 5,
    E_BP_CENTER_BOTTOM = 6,
    E_BP_RIGHT_TOP = 7,
    E_BP_RIGHT_CENTER = 8,
    E_BP_RIGHT_BOTTOM = 9,
};

}  // namespace ORVOGUI
