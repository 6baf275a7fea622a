#pragma once

// A rectangle of four bounds. For pixel rectangles (unsigned) right and bottom are one past the
// last column and row covered.

template <typename T>
class OrvoRect {
public:
    T left, top, right, bottom;

    OrvoRect() : left(0), top(0), right(0), bottom(0) {}
    OrvoRect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    T Width() const { return right - left; }
    T Height() const { return bottom - top; }
    bool operator==(const OrvoRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const OrvoRect& o) const { return !(*this == o); }
};
