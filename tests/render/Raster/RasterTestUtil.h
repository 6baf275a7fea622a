#pragma once

// Small scene helpers for the rasteriser tests: quads in normalised device coordinates and pixel
// counting over the framebuffer.

#include <cmath>
#include <cstdint>
#include <vector>

#include "Raster/OrvoRaster.h"

namespace raster_test {

using namespace OrvoRaster;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

inline Vertex MakeVertex(float x, float y, float z, const Color& c, float u = 0, float v = 0) {
    Vertex out;
    out.position[0] = x;
    out.position[1] = y;
    out.position[2] = z;
    out.position[3] = 1;
    out.hasDiffuse = true;
    out.diffuse = c;
    out.tex[0][0] = u;
    out.tex[0][1] = v;
    return out;
}

// A quad from (x0, y0) to (x1, y1) (y up), wound clockwise on the screen, as a triangle list,
// texture coordinates (0, 0) at the top left to (1, 1) at the bottom right.
inline std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, float z, const Color& c) {
    const Vertex tl = MakeVertex(x0, y1, z, c, 0, 0), tr = MakeVertex(x1, y1, z, c, 1, 0);
    const Vertex bl = MakeVertex(x0, y0, z, c, 0, 1), br = MakeVertex(x1, y0, z, c, 1, 1);
    return {tl, tr, bl, tr, br, bl};
}

inline DrawStats Draw(Framebuffer& fb, const RenderState& state, uint32_t type,
                      const std::vector<Vertex>& verts, const std::vector<uint32_t>& indices = {}) {
    std::vector<ClipVertex> clip(verts.size());
    ProcessVertices(state, verts.data(), verts.size(), clip.data());
    DrawStats stats;
    DrawPrimitive(fb, state, type, clip.data(), clip.size(), indices.empty() ? nullptr : indices.data(),
                  indices.size(), &stats);
    return stats;
}

inline size_t CountPixels(const Framebuffer& fb, uint32_t argb) {
    size_t n = 0;
    for (uint32_t c : fb.color) n += c == argb;
    return n;
}

// The bounding rectangle [left, right) x [top, bottom) of the pixels of one colour.
struct PixelRect {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const PixelRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
inline PixelRect BoundsOf(const Framebuffer& fb, uint32_t argb) {
    PixelRect r;
    for (uint32_t y = 0; y < fb.height; ++y)
        for (uint32_t x = 0; x < fb.width; ++x)
            if (ReadPixel(fb, x, y) == argb) {
                if (r.left < 0 || int(x) < r.left) r.left = x;
                if (r.top < 0 || int(y) < r.top) r.top = y;
                if (int(x) + 1 > r.right) r.right = x + 1;
                if (int(y) + 1 > r.bottom) r.bottom = y + 1;
            }
    return r;
}

inline Mat4 Translation(float x, float y, float z) {
    Mat4 m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

inline Mat4 Scaling(float x, float y, float z) {
    Mat4 m = Identity();
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

// A left-handed perspective projection (Direct3D style): depth 0 at the near plane, 1 at the far.
inline Mat4 Perspective(float fovYRadians, float aspect, float zn, float zf) {
    Mat4 m{};
    const float yScale = 1.0f / std::tan(fovYRadians / 2);
    m.m[0][0] = yScale / aspect;
    m.m[1][1] = yScale;
    m.m[2][2] = zf / (zf - zn);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -zn * zf / (zf - zn);
    return m;
}

}  // namespace raster_test
