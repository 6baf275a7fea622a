// Vertex processing, clipping, rasterisation and the per-pixel operations.

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "Raster/OrvoRaster.h"
#include "Raster/OrvoRasterSpan.h"

namespace OrvoRaster {

namespace {

using span::kMaxVars;
using span::kVarDiffuse;
using span::kVarFog;
using span::kVarSpecular;
using span::kVarUv;

struct PolyVertex {
    float clip[4];
    float var[kMaxVars];
};

// A vertex on the screen: position with sub-pixel precision, depth, 1/w and values times 1/w.
struct ScreenVertex {
    float x, y, z, q;
    float var[kMaxVars];
};

constexpr int kSubBits = 8;
constexpr float kSubScale = 256.0f;

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

inline Color Saturate(const Color& c) {
    return Color{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}

inline Color Mul(const Color& a, const Color& b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Everything one draw needs per pixel, worked out once per draw.
struct DrawContext {
    Framebuffer* fb;
    const RenderState* state;
    int stageCount;
    int varCount;
    bool plainBlend;
    bool fullMask;
    uint32_t alphaRef;
    int testOrder;
    uint32_t clipLeft, clipTop, clipRight, clipBottom;  // right and bottom exclusive
    DrawStats* stats;
    // Texel footprints, for the stages whose footprint can choose a filter or a mip level (0:
    // not worked out).
    bool needLod;
    float texW[kMaxStages], texH[kMaxStages];
    // The span path: its kernel (null: one pixel at a time), the draw's plan, and the queue its
    // triangles wait in, with whether the plan is in the queue yet.
    span::Kernel kernel;
    span::DrawPlan plan;
    DrawQueue* queue;
    bool planQueued;
};

void ToPolyVertex(const ClipVertex& v, int stageCount, PolyVertex& out) {
    std::memcpy(out.clip, v.clip, sizeof(out.clip));
    out.var[kVarDiffuse + 0] = v.diffuse.r;
    out.var[kVarDiffuse + 1] = v.diffuse.g;
    out.var[kVarDiffuse + 2] = v.diffuse.b;
    out.var[kVarDiffuse + 3] = v.diffuse.a;
    out.var[kVarSpecular + 0] = v.specular.r;
    out.var[kVarSpecular + 1] = v.specular.g;
    out.var[kVarSpecular + 2] = v.specular.b;
    out.var[kVarSpecular + 3] = v.specular.a;
    out.var[kVarFog] = v.fog;
    for (int s = 0; s < stageCount; ++s) {
        out.var[kVarUv + 2 * s] = v.uv[s][0];
        out.var[kVarUv + 2 * s + 1] = v.uv[s][1];
    }
}

// Signed distances to the clip planes; inside when every one is >= 0.
constexpr int kPlaneCount = 7;
inline float PlaneDistance(const float c[4], int plane) {
    switch (plane) {
        case 0:
            return c[3] + c[0];
        case 1:
            return c[3] - c[0];
        case 2:
            return c[3] + c[1];
        case 3:
            return c[3] - c[1];
        case 4:
            return c[2];
        case 5:
            return c[3] - c[2];
        default:
            return c[3] - 1e-6f;
    }
}

inline uint32_t OutCode(const float c[4]) {
    // A vertex that is not a number lies outside every plane.
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2]) || !std::isfinite(c[3]))
        return (1u << kPlaneCount) - 1;
    uint32_t code = 0;
    for (int p = 0; p < kPlaneCount; ++p)
        if (PlaneDistance(c, p) < 0.0f) code |= 1u << p;
    return code;
}

void LerpVertex(const PolyVertex& a, const PolyVertex& b, float t, int varCount, PolyVertex& out) {
    for (int i = 0; i < 4; ++i) out.clip[i] = a.clip[i] + (b.clip[i] - a.clip[i]) * t;
    for (int i = 0; i < varCount; ++i) out.var[i] = a.var[i] + (b.var[i] - a.var[i]) * t;
}

// Sutherland-Hodgman against the planes in `mask`; returns the vertex count left.
int ClipPolygon(PolyVertex* poly, int count, uint32_t mask, int varCount) {
    PolyVertex buffer[16];
    PolyVertex* in = poly;
    PolyVertex* out = buffer;
    for (int p = 0; p < kPlaneCount && count > 0; ++p) {
        if (!(mask & (1u << p))) continue;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const PolyVertex& a = in[i];
            const PolyVertex& b = in[(i + 1) % count];
            const float da = PlaneDistance(a.clip, p), db = PlaneDistance(b.clip, p);
            if (da >= 0.0f) out[n++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && n < 16) LerpVertex(a, b, da / (da - db), varCount, out[n++]);
        }
        count = n;
        std::swap(in, out);
    }
    if (in != poly)
        for (int i = 0; i < count; ++i) poly[i] = in[i];
    return count;
}

void ToScreen(const DrawContext& ctx, const PolyVertex& v, ScreenVertex& s) {
    const float q = 1.0f / v.clip[3];
    const float nx = v.clip[0] * q, ny = v.clip[1] * q;
    const float fx = (nx + 1.0f) * 0.5f * static_cast<float>(ctx.fb->width);
    const float fy = (1.0f - ny) * 0.5f * static_cast<float>(ctx.fb->height);
    // Snap to the sub-pixel grid so edges are exact integers.
    s.x = std::nearbyint(fx * kSubScale) / kSubScale;
    s.y = std::nearbyint(fy * kSubScale) / kSubScale;
    s.z = v.clip[2] * q + ctx.state->depthBias;
    s.q = q;
    for (int i = 0; i < ctx.varCount; ++i) s.var[i] = v.var[i] * q;
}

// Which depth and stencil work runs before a pixel is shaded. The result is always that of the
// device's order (alpha test, stencil test, depth test, writes); only the work done differs.
enum TestOrder {
    // Stencil beside an alpha test: a pixel the alpha test drops must leave the stencil alone,
    // so everything waits for the pixel's alpha.
    kTestsAfterShading,
    // No stencil: a failing depth test drops the pixel whatever its alpha; depth is written
    // once the alpha test has passed.
    kDepthFirst,
    // Stencil without an alpha test: stencil and depth tests and their operations run first.
    kDepthStencilFirst,
};

inline void StencilOp(const RenderState& st, uint8_t& value, uint32_t op) {
    const uint8_t ref = static_cast<uint8_t>(st.stencilRef);
    const uint32_t mask = st.stencilMask & 0xFF;
    value = static_cast<uint8_t>((value & ~mask) | (ApplyStencilOp(op, value, ref) & mask));
}

// The stencil and depth tests with their stencil operations; true when the pixel passes both.
inline bool StencilAndDepth(const DrawContext& ctx, size_t at, float z) {
    const RenderState& st = *ctx.state;
    const bool depthPass = !st.depthTest || Compare(st.depthFunc, z, ctx.fb->depth[at]);
    if (!st.stencilTest) return depthPass;
    uint8_t& sv = ctx.fb->stencil[at];
    const uint32_t mask = st.stencilMask & 0xFF;
    if (!CompareInt(st.stencilFunc, static_cast<uint8_t>(st.stencilRef) & mask, sv & mask)) {
        StencilOp(st, sv, st.stencilFail);
        return false;
    }
    StencilOp(st, sv, depthPass ? st.stencilPass : st.stencilDepthFail);
    return depthPass;
}

// The tests the state lets run before shading; false drops the pixel. `z` is clamped.
inline bool TestsBeforeShading(const DrawContext& ctx, size_t at, float z) {
    if (ctx.stats) ++ctx.stats->pixelsTested;
    switch (ctx.testOrder) {
        case kDepthFirst:
            return !ctx.state->depthTest || Compare(ctx.state->depthFunc, z, ctx.fb->depth[at]);
        case kDepthStencilFirst:
            return StencilAndDepth(ctx, at, z);
        default:
            return true;
    }
}

// Samples the stages, fogs, alpha-tests and writes one pixel that passed the early tests. The
// values are already divided by 1/w; `z` is clamped.
void ShadePixel(const DrawContext& ctx, size_t at, float z, const float* var, const float* lod) {
    const RenderState& st = *ctx.state;
    Framebuffer& fb = *ctx.fb;
    if (ctx.stats) ++ctx.stats->pixelsShaded;

    const Color diffuse{var[kVarDiffuse], var[kVarDiffuse + 1], var[kVarDiffuse + 2], var[kVarDiffuse + 3]};
    const Color specular{var[kVarSpecular], var[kVarSpecular + 1], var[kVarSpecular + 2],
                         var[kVarSpecular + 3]};
    Color c = diffuse;
    if (ctx.stageCount > 0) {
        Color texels[kMaxStages];
        for (int s = 0; s < ctx.stageCount; ++s) {
            const TextureStage& stage = st.stages[s];
            texels[s] = stage.texture ? Sample(*stage.texture, stage.sampler, var[kVarUv + 2 * s],
                                               var[kVarUv + 2 * s + 1], lod ? lod[s] : 0.0f)
                                      : Color{1, 1, 1, 1};
        }
        c = CombineStages(st, ctx.stageCount, diffuse, specular, texels);
    }
    if (st.specularEnable) {
        c.r += specular.r;
        c.g += specular.g;
        c.b += specular.b;
    }
    if (st.fogMode != kFogNone) {
        const float f = Clamp01(var[kVarFog]);
        c.r = c.r * f + st.fogColor.r * (1.0f - f);
        c.g = c.g * f + st.fogColor.g * (1.0f - f);
        c.b = c.b * f + st.fogColor.b * (1.0f - f);
    }

    if (st.alphaFunc != kCmpAlways) {
        const uint32_t a = static_cast<uint32_t>(Clamp01(c.a) * 255.0f + 0.5f);
        if (!CompareInt(st.alphaFunc, a, ctx.alphaRef)) return;
    }
    if (ctx.testOrder == kTestsAfterShading && !StencilAndDepth(ctx, at, z)) return;
    if (st.depthTest && st.depthWrite) fb.depth[at] = z;

    uint32_t& dst = fb.color[at];
    uint32_t out;
    if (ctx.plainBlend) {
        out = PackColor(c);
    } else {
        out = PackColor(Blend(st, Saturate(c), UnpackColor(dst)));
    }
    if (!ctx.fullMask) {
        uint32_t mask = 0;
        if (st.writeAlpha) mask |= 0xFF000000u;
        if (st.writeRed) mask |= 0x00FF0000u;
        if (st.writeGreen) mask |= 0x0000FF00u;
        if (st.writeBlue) mask |= 0x000000FFu;
        out = (out & mask) | (dst & ~mask);
    }
    dst = out;
    if (ctx.stats) ++ctx.stats->pixelsWritten;
}

// One pixel of a line or point: the values are interpolated already.
void DrawPixel(const DrawContext& ctx, uint32_t x, uint32_t y, float z, const float* var) {
    const size_t at = static_cast<size_t>(y) * ctx.fb->width + x;
    z = Clamp01(z);
    if (TestsBeforeShading(ctx, at, z)) ShadePixel(ctx, at, z, var, nullptr);
}

using span::Plane;

inline float At(const Plane& p, float x, float y) {
    return p.a * x + p.b * y + p.c;
}

Plane MakePlane(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, float f0, float f1,
                float f2, float invArea) {
    const float dx1 = v1.x - v0.x, dy1 = v1.y - v0.y, dx2 = v2.x - v0.x, dy2 = v2.y - v0.y;
    const float df1 = f1 - f0, df2 = f2 - f0;
    Plane p;
    p.a = (df1 * dy2 - df2 * dy1) * invArea;
    p.b = (df2 * dx1 - df1 * dx2) * invArea;
    p.c = f0 - p.a * v0.x - p.b * v0.y;
    return p;
}

inline bool IsPositiveZero(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits == 0;
}

// The pixels, edge functions (top-left rule) and planes of one screen triangle whose winding
// has been checked already; false when it covers no pixel of the clip rectangle's box.
bool SetUpTriangle(const DrawContext& ctx, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2,
                   span::Triangle& t) {
    int64_t X0 = static_cast<int64_t>(v0.x * kSubScale), Y0 = static_cast<int64_t>(v0.y * kSubScale);
    int64_t X1 = static_cast<int64_t>(v1.x * kSubScale), Y1 = static_cast<int64_t>(v1.y * kSubScale);
    int64_t X2 = static_cast<int64_t>(v2.x * kSubScale), Y2 = static_cast<int64_t>(v2.y * kSubScale);
    int64_t area = (X1 - X0) * (Y2 - Y0) - (X2 - X0) * (Y1 - Y0);
    if (area == 0) return false;
    if (area < 0) {
        std::swap(v1, v2);
        std::swap(X1, X2);
        std::swap(Y1, Y2);
        area = -area;
    }

    const float minXf = std::min({v0.x, v1.x, v2.x}), maxXf = std::max({v0.x, v1.x, v2.x});
    const float minYf = std::min({v0.y, v1.y, v2.y}), maxYf = std::max({v0.y, v1.y, v2.y});
    t.minX = std::max<int64_t>(static_cast<int64_t>(std::floor(minXf)), ctx.clipLeft);
    t.maxX = std::min<int64_t>(static_cast<int64_t>(std::ceil(maxXf)), ctx.clipRight);
    t.minY = std::max<int64_t>(static_cast<int64_t>(std::floor(minYf)), ctx.clipTop);
    t.maxY = std::min<int64_t>(static_cast<int64_t>(std::ceil(maxYf)), ctx.clipBottom);
    if (t.minX >= t.maxX || t.minY >= t.maxY) return false;

    // Edge e runs from vertex a to vertex b; E(P) = (bx - ax)(Py - ay) - (by - ay)(Px - ax) > 0 inside.
    const int64_t ax[3] = {X0, X1, X2}, ay[3] = {Y0, Y1, Y2};
    const int64_t bx[3] = {X1, X2, X0}, by[3] = {Y1, Y2, Y0};
    const int64_t px0 = t.minX * (int64_t(1) << kSubBits) + (1 << (kSubBits - 1));
    const int64_t py0 = t.minY * (int64_t(1) << kSubBits) + (1 << (kSubBits - 1));
    for (int e = 0; e < 3; ++e) {
        const int64_t dx = bx[e] - ax[e], dy = by[e] - ay[e];
        t.stepX[e] = -dy * (int64_t(1) << kSubBits);
        t.stepY[e] = dx * (int64_t(1) << kSubBits);
        t.rowStart[e] = dx * (py0 - ay[e]) - dy * (px0 - ax[e]);
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        t.bias[e] = topLeft ? 0 : -1;
    }

    const float invArea = 1.0f / (static_cast<float>(area) / (kSubScale * kSubScale));
    t.z = MakePlane(v0, v1, v2, v0.z, v1.z, v2.z, invArea);
    t.q = MakePlane(v0, v1, v2, v0.q, v1.q, v2.q, invArea);
    t.zeroVars = 0;
    for (int i = 0; i < ctx.varCount; ++i) {
        t.var[i] = MakePlane(v0, v1, v2, v0.var[i], v1.var[i], v2.var[i], invArea);
        if (IsPositiveZero(v0.var[i]) && IsPositiveZero(v1.var[i]) && IsPositiveZero(v2.var[i]))
            t.zeroVars |= 1u << i;
    }
    for (int i = ctx.varCount; i < kMaxVars; ++i) t.var[i] = Plane{0, 0, 0};
    return true;
}

// Rasterises a set-up triangle one pixel at a time: the rasteriser's definition, which the span
// kernels reproduce.
void RasterTriangle(const DrawContext& ctx, const span::Triangle& t) {
    float var[kMaxVars];
    float lod[kMaxStages] = {};
    int64_t rowStart[3] = {t.rowStart[0], t.rowStart[1], t.rowStart[2]};
    for (int64_t y = t.minY; y < t.maxY; ++y) {
        int64_t e0 = rowStart[0], e1 = rowStart[1], e2 = rowStart[2];
        const float fy = static_cast<float>(y) + 0.5f;
        const size_t row = static_cast<size_t>(y) * ctx.fb->width;
        for (int64_t x = t.minX; x < t.maxX; ++x) {
            if (e0 + t.bias[0] >= 0 && e1 + t.bias[1] >= 0 && e2 + t.bias[2] >= 0) {
                const float fx = static_cast<float>(x) + 0.5f;
                const size_t at = row + static_cast<size_t>(x);
                const float z = Clamp01(At(t.z, fx, fy));
                // A hidden pixel costs its depth test only: nothing is interpolated or sampled.
                if (TestsBeforeShading(ctx, at, z)) {
                    const float q = At(t.q, fx, fy);
                    const float w = 1.0f / q;
                    for (int i = 0; i < ctx.varCount; ++i) var[i] = At(t.var[i], fx, fy) * w;
                    if (ctx.needLod) {
                        for (int s = 0; s < ctx.stageCount; ++s) {
                            if (ctx.texW[s] == 0.0f) continue;
                            const int iu = kVarUv + 2 * s, iv = iu + 1;
                            const float dudx = (t.var[iu].a - var[iu] * t.q.a) * w * ctx.texW[s];
                            const float dvdx = (t.var[iv].a - var[iv] * t.q.a) * w * ctx.texH[s];
                            const float dudy = (t.var[iu].b - var[iu] * t.q.b) * w * ctx.texW[s];
                            const float dvdy = (t.var[iv].b - var[iv] * t.q.b) * w * ctx.texH[s];
                            const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
                            lod[s] = rho2 > 0.0f ? 0.5f * std::log2(rho2) : -1.0f;
                        }
                    }
                    ShadePixel(ctx, at, z, var, lod);
                }
            }
            e0 += t.stepX[0];
            e1 += t.stepX[1];
            e2 += t.stepX[2];
        }
        rowStart[0] += t.stepY[0];
        rowStart[1] += t.stepY[1];
        rowStart[2] += t.stepY[2];
    }
}

// Draws a clipped line between two screen vertices; the pixel of the end point is left out, so
// the segments of a strip meet without overlap.
void RasterLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
    if (major0 == major1) return;
    const float dir = major1 > major0 ? 1.0f : -1.0f;
    // Pixel centres c with c in [major0, major1) along the direction of travel.
    const int64_t first = dir > 0 ? static_cast<int64_t>(std::ceil(major0 - 0.5f))
                                  : static_cast<int64_t>(std::floor(major0 - 0.5f));
    const int64_t last = dir > 0 ? static_cast<int64_t>(std::ceil(major1 - 0.5f)) - 1
                                 : static_cast<int64_t>(std::floor(major1 - 0.5f)) + 1;
    const int64_t step = dir > 0 ? 1 : -1;
    float var[kMaxVars];
    for (int64_t i = first; dir > 0 ? i <= last : i >= last; i += step) {
        const float c = static_cast<float>(i) + 0.5f;
        const float t = (c - major0) / (major1 - major0);
        if (t < 0.0f || t >= 1.0f) continue;
        const float minor = xMajor ? a.y + dy * t : a.x + dx * t;
        const int64_t mi = static_cast<int64_t>(std::floor(minor));
        const int64_t px = xMajor ? i : mi, py = xMajor ? mi : i;
        if (px < ctx.clipLeft || px >= ctx.clipRight || py < ctx.clipTop || py >= ctx.clipBottom) continue;
        const float q = a.q + (b.q - a.q) * t;
        const float w = 1.0f / q;
        for (int k = 0; k < ctx.varCount; ++k) var[k] = (a.var[k] + (b.var[k] - a.var[k]) * t) * w;
        DrawPixel(ctx, static_cast<uint32_t>(px), static_cast<uint32_t>(py), a.z + (b.z - a.z) * t, var);
    }
}

void DrawPoint(const DrawContext& ctx, const PolyVertex& v) {
    if (OutCode(v.clip) != 0) return;
    ScreenVertex s;
    ToScreen(ctx, v, s);
    const int64_t px = static_cast<int64_t>(std::floor(s.x)), py = static_cast<int64_t>(std::floor(s.y));
    if (px < ctx.clipLeft || px >= ctx.clipRight || py < ctx.clipTop || py >= ctx.clipBottom) return;
    DrawPixel(ctx, static_cast<uint32_t>(px), static_cast<uint32_t>(py), s.z, v.var);
}

void DrawLine(const DrawContext& ctx, PolyVertex a, PolyVertex b) {
    const uint32_t ca = OutCode(a.clip), cb = OutCode(b.clip);
    if (ca & cb) return;
    if (ca | cb) {
        float t0 = 0.0f, t1 = 1.0f;
        for (int p = 0; p < kPlaneCount; ++p) {
            const float da = PlaneDistance(a.clip, p), db = PlaneDistance(b.clip, p);
            if (da < 0.0f && db < 0.0f) return;
            if (da < 0.0f) t0 = std::max(t0, da / (da - db));
            if (db < 0.0f) t1 = std::min(t1, da / (da - db));
        }
        if (t0 >= t1) return;
        PolyVertex na, nb;
        LerpVertex(a, b, t0, ctx.varCount, na);
        LerpVertex(a, b, t1, ctx.varCount, nb);
        a = na;
        b = nb;
    }
    ScreenVertex sa, sb;
    ToScreen(ctx, a, sa);
    ToScreen(ctx, b, sb);
    RasterLine(ctx, sa, sb);
}

// Which stages need their texel footprint: those whose footprint can pick another mip level or
// another filter.
void FindFootprints(DrawContext& ctx) {
    const RenderState& st = *ctx.state;
    ctx.needLod = false;
    for (int s = 0; s < kMaxStages; ++s) ctx.texW[s] = ctx.texH[s] = 0.0f;
    for (int s = 0; s < ctx.stageCount; ++s) {
        const TextureView* t = st.stages[s].texture;
        const Sampler& sm = st.stages[s].sampler;
        const bool lodMatters =
            (t && t->levelCount > 1 && sm.mipFilter != kFilterNone) || sm.magFilter != sm.minFilter;
        if (t && t->levelCount > 0 && lodMatters) {
            ctx.texW[s] = static_cast<float>(t->levels[0].width);
            ctx.texH[s] = static_cast<float>(t->levels[0].height);
            ctx.needLod = true;
        }
    }
}

span::Kernel ChooseKernel(uint32_t path) {
    switch (path) {
        case kPathReference:
            return nullptr;
        case kPathSse2:
            return span::Sse2Kernel();
        default:
            return FastestPixelPath() == kPathAvx2 ? span::Avx2Kernel() : span::Sse2Kernel();
    }
}

// The kernel of the same instruction set written for the plan's states, if there is one.
span::Kernel Specialise(span::Kernel general, const span::DrawPlan& plan) {
    span::Kernel special = nullptr;
    if (general == span::Sse2Kernel()) special = span::Sse2KernelFor(plan);
    if (general == span::Avx2Kernel()) special = span::Avx2KernelFor(plan);
    return special ? special : general;
}

bool ReadsSpecular(const StageOperation& op) {
    return op.arg1 == kArgSpecular || op.arg2 == kArgSpecular;
}

// What the span kernels read of the draw, worked out once.
void MakePlan(DrawContext& ctx) {
    const RenderState& st = *ctx.state;
    span::DrawPlan& plan = ctx.plan;
    plan.color = ctx.fb->color.data();
    plan.depth = ctx.fb->depth.data();
    plan.width = ctx.fb->width;
    plan.stageCount = ctx.stageCount;
    plan.specular = st.specularEnable;
    for (int s = 0; s < ctx.stageCount; ++s) {
        const TextureStage& stage = st.stages[s];
        span::StagePlan& out = plan.stages[s];
        const TextureView* t = stage.texture;
        out.combines = StageCombines(stage);
        out.sampled = out.combines && t && t->levelCount > 0 && t->levels && t->levels[0].texels;
        out.lod = ctx.texW[s] != 0.0f;
        out.mips = t && t->levelCount > 1 && stage.sampler.mipFilter != kFilterNone;
        out.texW = ctx.texW[s];
        out.texH = ctx.texH[s];
        out.texture = t;
        out.sampler = stage.sampler;
        out.color = stage.color;
        out.alpha = stage.alpha;
        if (out.combines && (ReadsSpecular(stage.color) || ReadsSpecular(stage.alpha))) plan.specular = true;
    }
    plan.addSpecular = st.specularEnable;
    plan.fog = st.fogMode != kFogNone;
    plan.fogColor = st.fogColor;
    plan.depthTest = st.depthTest;
    plan.depthWrite = st.depthWrite;
    plan.depthFunc = st.depthFunc;
    plan.alphaFunc = st.alphaFunc;
    plan.alphaRef = ctx.alphaRef;
    plan.plainBlend = ctx.plainBlend;
    plan.srcBlend = st.srcBlend;
    plan.dstBlend = st.dstBlend;
    plan.blendOp = st.blendOp;
    plan.blendConstant = st.blendConstant;
    plan.fullMask = ctx.fullMask;
    plan.writeMask = (st.writeAlpha ? 0xFF000000u : 0u) | (st.writeRed ? 0x00FF0000u : 0u) |
                     (st.writeGreen ? 0x0000FF00u : 0u) | (st.writeBlue ? 0x000000FFu : 0u);
}

void FillTriangle(DrawContext& ctx, const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
    span::Triangle t;
    if (!SetUpTriangle(ctx, v0, v1, v2, t)) return;
    if (!ctx.kernel) {
        RasterTriangle(ctx, t);
        return;
    }
    if (!ctx.planQueued) ctx.queue->AddDraw(ctx.plan, ctx.kernel, ctx.stats);
    ctx.planQueued = ctx.queue->AddTriangle(t);
}

void DrawTriangle(DrawContext& ctx, const PolyVertex& a, const PolyVertex& b, const PolyVertex& c) {
    const RenderState& st = *ctx.state;
    if (ctx.stats) ++ctx.stats->primitives;
    PolyVertex poly[16] = {a, b, c};
    if (st.shade == kShadeFlat) {
        for (int i = 1; i < 3; ++i)
            for (int k = kVarDiffuse; k < kVarFog; ++k) poly[i].var[k] = poly[0].var[k];
    }
    const uint32_t c0 = OutCode(a.clip), c1 = OutCode(b.clip), c2 = OutCode(c.clip);
    if (c0 & c1 & c2) return;
    int count = 3;
    if (c0 | c1 | c2) count = ClipPolygon(poly, 3, c0 | c1 | c2, ctx.varCount);
    if (count < 3) return;

    ScreenVertex sv[16];
    for (int i = 0; i < count; ++i) ToScreen(ctx, poly[i], sv[i]);
    // Winding on the screen (y down): positive area is clockwise.
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const ScreenVertex& p = sv[i];
        const ScreenVertex& n = sv[(i + 1) % count];
        area += p.x * n.y - n.x * p.y;
    }
    if (area == 0.0f) return;
    const bool clockwise = area > 0.0f;
    if ((st.cull == kCullClockwise && clockwise) || (st.cull == kCullCounterClockwise && !clockwise)) {
        if (ctx.stats) ++ctx.stats->culled;
        return;
    }
    if (st.fill == kFillPoint) {
        DrawPoint(ctx, a);
        DrawPoint(ctx, b);
        DrawPoint(ctx, c);
        return;
    }
    if (st.fill == kFillWireframe) {
        DrawLine(ctx, a, b);
        DrawLine(ctx, b, c);
        DrawLine(ctx, c, a);
        return;
    }
    for (int i = 1; i + 1 < count; ++i) FillTriangle(ctx, sv[0], sv[i], sv[i + 1]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

Mat4 Identity() {
    Mat4 m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

void Transform(const Mat4& m, const float in[4], float out[4]) {
    float r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
    std::memcpy(out, r, sizeof(r));
}

int ActiveStageCount(const RenderState& state) {
    int n = 0;
    while (n < kMaxStages && state.stages[n].enabled) ++n;
    return n;
}

namespace {

bool OperationReadsTexture(const StageOperation& op) {
    if (op.op == kTexOpBlendTextureAlpha) return true;
    const bool first = op.op != kTexOpSelectArg2, second = op.op != kTexOpSelectArg1;
    return (first && op.arg1 == kArgTexture) || (second && op.arg2 == kArgTexture);
}

}  // namespace

bool StageReadsTexture(const TextureStage& stage) {
    return OperationReadsTexture(stage.color) || OperationReadsTexture(stage.alpha);
}

bool StageCombines(const TextureStage& stage) {
    return stage.texture || !StageReadsTexture(stage);
}

float FogFactor(uint32_t mode, float density, float start, float end, float depth) {
    switch (mode) {
        case kFogLinear:
            return end == start ? (depth < end ? 1.0f : 0.0f) : Clamp01((end - depth) / (end - start));
        case kFogExp:
            return Clamp01(std::exp(-density * depth));
        case kFogExp2: {
            const float d = density * depth;
            return Clamp01(std::exp(-d * d));
        }
        default:
            return 1.0f;
    }
}

namespace {

inline float Dot3(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Scales to unit length; a zero vector stays zero. Returns the length.
inline float Normalize3(float v[3]) {
    const float len = std::sqrt(Dot3(v, v));
    if (len > 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= len;
    return len;
}

// The inverse of a 3 x 3 matrix; false (and `out` untouched) when it is singular.
bool Inverse3(const float m[3][3], float out[3][3]) {
    float cof[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cof[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    const float det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
    if (det == 0.0f || !std::isfinite(det)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = cof[j][i] / det;
    return true;
}

void Upper3(const Mat4& m, float out[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = m.m[i][j];
}

// How much of a light reaches a point: its fading with distance and its cone. `toLight` is the
// unit direction from the point to the light, `distance` how far it is.
float LightReach(const Light& light, const float toLight[3], float distance) {
    if (light.type == kLightDirectional) return 1.0f;
    if (distance > light.range) return 0.0f;
    const float* a = light.attenuation;
    const float denom = a[0] + a[1] * distance + a[2] * distance * distance;
    float reach = denom > 0.0f ? 1.0f / denom : 1.0f;
    if (light.type == kLightSpot) {
        float axis[3] = {light.direction[0], light.direction[1], light.direction[2]};
        Normalize3(axis);
        const float rho = -Dot3(toLight, axis);
        const float cosInner = std::cos(light.theta * 0.5f), cosOuter = std::cos(light.phi * 0.5f);
        if (rho <= cosOuter) return 0.0f;
        if (rho <= cosInner) reach *= std::pow((rho - cosOuter) / (cosInner - cosOuter), light.falloff);
    }
    return reach;
}

}  // namespace

void NormalMatrix(const Mat4& world, float out[3][3]) {
    float m[3][3], inverse[3][3];
    Upper3(world, m);
    if (!Inverse3(m, inverse)) {
        // A flattened object: its normals follow the matrix itself, better than none.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) out[i][j] = m[i][j];
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = inverse[j][i];
}

Viewer MakeViewer(const RenderState& state) {
    Viewer viewer;
    viewer.local = state.localViewer;
    float m[3][3], inverse[3][3];
    Upper3(state.view, m);
    if (!Inverse3(m, inverse)) return viewer;
    // The eye is where the view matrix puts the origin: eye x M + t = 0.
    const float* t = state.view.m[3];
    for (int j = 0; j < 3; ++j)
        viewer.eye[j] = -(t[0] * inverse[0][j] + t[1] * inverse[1][j] + t[2] * inverse[2][j]);
    // The view looks along its +z; the viewer lies the other way.
    for (int j = 0; j < 3; ++j) viewer.toViewer[j] = -inverse[2][j];
    Normalize3(viewer.toViewer);
    return viewer;
}

void LightVertex(const RenderState& state, const Viewer& viewer, const Vertex& v, const float worldPos[3],
                 const float worldNormal[3], Color& diffuse, Color& specular) {
    const Material& mat = state.material;
    const uint32_t usage = mat.vertexColorUsage;
    auto source = [&](uint32_t bit, const Color& own) -> Color {
        if ((usage & (1u << bit)) && v.hasDiffuse) return v.diffuse;
        if ((usage & (1u << (bit + 4))) && v.hasSpecular) return v.specular;
        return own;
    };
    const Color matAmbient = source(0, mat.ambient);
    const Color matDiffuse = source(1, mat.diffuse);
    const Color matSpecular = source(2, mat.specular);
    const Color matEmissive = source(3, mat.emissive);
    const bool highlights = mat.power > 0.0f;

    float toViewer[3] = {viewer.toViewer[0], viewer.toViewer[1], viewer.toViewer[2]};
    if (viewer.local && highlights) {
        for (int k = 0; k < 3; ++k) toViewer[k] = viewer.eye[k] - worldPos[k];
        Normalize3(toViewer);
    }

    Color out{matEmissive.r + state.ambient.r * matAmbient.r, matEmissive.g + state.ambient.g * matAmbient.g,
              matEmissive.b + state.ambient.b * matAmbient.b, matDiffuse.a};
    Color spec{0, 0, 0, 0};
    for (uint32_t i = 0; i < state.lightCount && i < static_cast<uint32_t>(kMaxLights); ++i) {
        const Light& light = state.lights[i];
        float l[3];
        float distance = 0.0f;
        if (light.type == kLightDirectional) {
            for (int k = 0; k < 3; ++k) l[k] = -light.direction[k];
            Normalize3(l);
        } else {
            for (int k = 0; k < 3; ++k) l[k] = light.position[k] - worldPos[k];
            distance = Normalize3(l);
        }
        const float reach = LightReach(light, l, distance);
        if (reach <= 0.0f) continue;
        const float ndotl = v.hasNormal ? std::max(0.0f, Dot3(l, worldNormal)) : 0.0f;
        out.r += reach * (light.ambient.r * matAmbient.r + light.diffuse.r * matDiffuse.r * ndotl);
        out.g += reach * (light.ambient.g * matAmbient.g + light.diffuse.g * matDiffuse.g * ndotl);
        out.b += reach * (light.ambient.b * matAmbient.b + light.diffuse.b * matDiffuse.b * ndotl);
        if (!highlights || ndotl <= 0.0f) continue;
        float h[3] = {l[0] + toViewer[0], l[1] + toViewer[1], l[2] + toViewer[2]};
        Normalize3(h);
        const float ndoth = Dot3(worldNormal, h);
        if (ndoth <= 0.0f) continue;
        const float s = reach * std::pow(ndoth, mat.power);
        spec.r += s * light.specular.r * matSpecular.r;
        spec.g += s * light.specular.g * matSpecular.g;
        spec.b += s * light.specular.b * matSpecular.b;
    }
    diffuse = Saturate(out);
    specular = Saturate(spec);
}

void ProcessVertices(const RenderState& state, const Vertex* in, size_t count, ClipVertex* out) {
    const Mat4 worldView = Multiply(state.world, state.view);
    const Mat4 worldViewProj = Multiply(worldView, state.projection);
    const int stageCount = ActiveStageCount(state);
    float normalMatrix[3][3] = {};
    Viewer viewer;
    if (state.lighting) {
        NormalMatrix(state.world, normalMatrix);
        viewer = MakeViewer(state);
    }
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = in[i];
        ClipVertex& o = out[i];
        Transform(worldViewProj, v.position, o.clip);
        if (state.lighting) {
            float wp[4], wn[3] = {0, 0, 0};
            Transform(state.world, v.position, wp);
            if (v.hasNormal) {
                for (int j = 0; j < 3; ++j)
                    wn[j] = v.normal[0] * normalMatrix[0][j] + v.normal[1] * normalMatrix[1][j] +
                            v.normal[2] * normalMatrix[2][j];
                Normalize3(wn);
            }
            LightVertex(state, viewer, v, wp, wn, o.diffuse, o.specular);
        } else {
            o.diffuse = v.hasDiffuse ? v.diffuse : Color{1, 1, 1, 1};
            o.specular = v.hasSpecular ? v.specular : Color{0, 0, 0, 0};
        }
        if (state.fogMode != kFogNone) {
            float vp[4];
            Transform(worldView, v.position, vp);
            const float depth = vp[3] != 0.0f ? std::fabs(vp[2] / vp[3]) : 0.0f;
            o.fog = FogFactor(state.fogMode, state.fogDensity, state.fogStart, state.fogEnd, depth);
        } else {
            o.fog = 1.0f;
        }
        for (int s = 0; s < stageCount; ++s) {
            const TextureStage& stage = state.stages[s];
            const uint32_t set =
                stage.coordIndex < static_cast<uint32_t>(kMaxTexCoords) ? stage.coordIndex : 0;
            const float u = v.tex[set][0], t = v.tex[set][1];
            if (stage.hasTransform) {
                const Mat4& m = stage.transform;
                o.uv[s][0] = u * m.m[0][0] + t * m.m[1][0] + m.m[2][0];
                o.uv[s][1] = u * m.m[0][1] + t * m.m[1][1] + m.m[2][1];
            } else {
                o.uv[s][0] = u;
                o.uv[s][1] = t;
            }
        }
        for (int s = stageCount; s < kMaxStages; ++s) o.uv[s][0] = o.uv[s][1] = 0.0f;
    }
}

Color ApplyStageOp(const StageOperation& op, const Color& a, const Color& b, const Color& diffuse,
                   const Color& texel, const Color& current, bool /*alpha*/) {
    auto each = [](const Color& x, const Color& y, auto f) {
        return Color{f(x.r, y.r), f(x.g, y.g), f(x.b, y.b), f(x.a, y.a)};
    };
    auto blendBy = [&](float t) {
        return each(a, b, [t](float x, float y) { return x * t + y * (1.0f - t); });
    };
    Color r;
    switch (op.op) {
        case kTexOpSelectArg1:
            r = a;
            break;
        case kTexOpSelectArg2:
            r = b;
            break;
        case kTexOpModulate:
            r = Mul(a, b);
            break;
        case kTexOpModulate2x:
            r = each(a, b, [](float x, float y) { return 2.0f * x * y; });
            break;
        case kTexOpModulate4x:
            r = each(a, b, [](float x, float y) { return 4.0f * x * y; });
            break;
        case kTexOpAdd:
            r = each(a, b, [](float x, float y) { return x + y; });
            break;
        case kTexOpAddSigned:
            r = each(a, b, [](float x, float y) { return x + y - 0.5f; });
            break;
        case kTexOpAddSigned2x:
            r = each(a, b, [](float x, float y) { return 2.0f * (x + y - 0.5f); });
            break;
        case kTexOpAddSmooth:
            r = each(a, b, [](float x, float y) { return x + y - x * y; });
            break;
        case kTexOpSubtract:
            r = each(a, b, [](float x, float y) { return x - y; });
            break;
        case kTexOpBlendDiffuseAlpha:
            r = blendBy(diffuse.a);
            break;
        case kTexOpBlendTextureAlpha:
            r = blendBy(texel.a);
            break;
        case kTexOpBlendCurrentAlpha:
            r = blendBy(current.a);
            break;
        case kTexOpBlendManualAlpha:
            r = blendBy(op.factor);
            break;
        case kTexOpDotProduct3: {
            const float d = 4.0f * ((a.r - 0.5f) * (b.r - 0.5f) + (a.g - 0.5f) * (b.g - 0.5f) +
                                    (a.b - 0.5f) * (b.b - 0.5f));
            r = Color{d, d, d, d};
            break;
        }
        default:
            r = a;
            break;
    }
    return Saturate(r);
}

Color CombineStages(const RenderState& state, int stageCount, const Color& diffuse, const Color& specular,
                    const Color* texels) {
    Color current = diffuse;
    for (int s = 0; s < stageCount; ++s) {
        const TextureStage& stage = state.stages[s];
        if (!StageCombines(stage)) continue;
        const Color& texel = texels[s];
        auto arg = [&](uint32_t which, const Color& manual, float manualAlpha) -> Color {
            switch (which) {
                case kArgCurrent:
                    return current;
                case kArgDiffuse:
                    return diffuse;
                case kArgSpecular:
                    return specular;
                case kArgTexture:
                    return texel;
                case kArgManual:
                    return Color{manual.r, manual.g, manual.b, manualAlpha};
                default:
                    return current;
            }
        };
        const StageOperation& co = stage.color;
        const StageOperation& ao = stage.alpha;
        const Color rgb =
            ApplyStageOp(co, arg(co.arg1, co.manual1, co.manual1.a), arg(co.arg2, co.manual2, co.manual2.a),
                         diffuse, texel, current, false);
        const Color alpha =
            ApplyStageOp(ao, arg(ao.arg1, ao.manual1, ao.manualAlpha1),
                         arg(ao.arg2, ao.manual2, ao.manualAlpha2), diffuse, texel, current, true);
        current = Color{rgb.r, rgb.g, rgb.b, alpha.a};
    }
    return current;
}

bool Compare(uint32_t func, float a, float b) {
    switch (func) {
        case kCmpNever:
            return false;
        case kCmpLess:
            return a < b;
        case kCmpLessEqual:
            return a <= b;
        case kCmpEqual:
            return a == b;
        case kCmpNotEqual:
            return a != b;
        case kCmpGreaterEqual:
            return a >= b;
        case kCmpGreater:
            return a > b;
        default:
            return true;
    }
}

bool CompareInt(uint32_t func, uint32_t a, uint32_t b) {
    switch (func) {
        case kCmpNever:
            return false;
        case kCmpLess:
            return a < b;
        case kCmpLessEqual:
            return a <= b;
        case kCmpEqual:
            return a == b;
        case kCmpNotEqual:
            return a != b;
        case kCmpGreaterEqual:
            return a >= b;
        case kCmpGreater:
            return a > b;
        default:
            return true;
    }
}

Color Blend(const RenderState& state, const Color& src, const Color& dst) {
    auto factor = [&](uint32_t f) -> Color {
        switch (f) {
            case kBlendZero:
                return Color{0, 0, 0, 0};
            case kBlendOne:
                return Color{1, 1, 1, 1};
            case kBlendSrcColor:
                return src;
            case kBlendInvSrcColor:
                return Color{1 - src.r, 1 - src.g, 1 - src.b, 1 - src.a};
            case kBlendSrcAlpha:
                return Color{src.a, src.a, src.a, src.a};
            case kBlendInvSrcAlpha:
                return Color{1 - src.a, 1 - src.a, 1 - src.a, 1 - src.a};
            case kBlendDestColor:
                return dst;
            case kBlendInvDestColor:
                return Color{1 - dst.r, 1 - dst.g, 1 - dst.b, 1 - dst.a};
            case kBlendDestAlpha:
                return Color{dst.a, dst.a, dst.a, dst.a};
            case kBlendInvDestAlpha:
                return Color{1 - dst.a, 1 - dst.a, 1 - dst.a, 1 - dst.a};
            case kBlendConstant:
                return state.blendConstant;
            default:
                return Color{1, 1, 1, 1};
        }
    };
    const Color s = Mul(src, factor(state.srcBlend));
    const Color d = Mul(dst, factor(state.dstBlend));
    Color r;
    switch (state.blendOp) {
        case kBlendOpSubtract:
            r = Color{s.r - d.r, s.g - d.g, s.b - d.b, s.a - d.a};
            break;
        case kBlendOpRevSubtract:
            r = Color{d.r - s.r, d.g - s.g, d.b - s.b, d.a - s.a};
            break;
        // Min and max ignore the factors, as graphics devices do.
        case kBlendOpMin:
            r = Color{std::min(src.r, dst.r), std::min(src.g, dst.g), std::min(src.b, dst.b),
                      std::min(src.a, dst.a)};
            break;
        case kBlendOpMax:
            r = Color{std::max(src.r, dst.r), std::max(src.g, dst.g), std::max(src.b, dst.b),
                      std::max(src.a, dst.a)};
            break;
        default:
            r = Color{s.r + d.r, s.g + d.g, s.b + d.b, s.a + d.a};
            break;
    }
    return Saturate(r);
}

uint8_t ApplyStencilOp(uint32_t op, uint8_t value, uint8_t ref) {
    switch (op) {
        case kStencilZero:
            return 0;
        case kStencilReplace:
            return ref;
        case kStencilIncrSat:
            return value == 255 ? 255 : static_cast<uint8_t>(value + 1);
        case kStencilDecrSat:
            return value == 0 ? 0 : static_cast<uint8_t>(value - 1);
        case kStencilInvert:
            return static_cast<uint8_t>(~value);
        case kStencilIncr:
            return static_cast<uint8_t>(value + 1);
        case kStencilDecr:
            return static_cast<uint8_t>(value - 1);
        default:
            return value;
    }
}

uint32_t AlphaReference(uint32_t stored) {
    if (stored <= 255) return stored;
    // An interpolator wrote a float into the same 32 bits: 0..1 is a fraction, more is 0..255.
    float f;
    std::memcpy(&f, &stored, sizeof(f));
    if (!std::isfinite(f) || f <= 0.0f) return f > 0.0f ? 255 : 0;
    if (f <= 1.0f) return static_cast<uint32_t>(f * 255.0f + 0.5f);
    return f >= 255.0f ? 255 : static_cast<uint32_t>(f + 0.5f);
}

size_t PrimitiveCount(uint32_t type, size_t count) {
    switch (type) {
        case kPointList:
            return count;
        case kLineList:
            return count / 2;
        case kLineStrip:
            return count >= 2 ? count - 1 : 0;
        case kTriangleList:
            return count / 3;
        case kTriangleStrip:
        case kTriangleFan:
            return count >= 3 ? count - 2 : 0;
        default:
            return 0;
    }
}

void DrawPrimitive(Framebuffer& fb, const RenderState& state, uint32_t type, const ClipVertex* vertices,
                   size_t vertexCount, const uint32_t* indices, size_t indexCount, DrawStats* stats,
                   const DrawOptions* options) {
    if (fb.width == 0 || fb.height == 0 || !vertices) return;
    DrawContext ctx;
    ctx.fb = &fb;
    ctx.state = &state;
    ctx.stageCount = ActiveStageCount(state);
    ctx.varCount = kVarUv + 2 * ctx.stageCount;
    ctx.plainBlend =
        state.srcBlend == kBlendOne && state.dstBlend == kBlendZero && state.blendOp == kBlendOpAdd;
    ctx.fullMask = state.writeRed && state.writeGreen && state.writeBlue && state.writeAlpha;
    ctx.alphaRef = AlphaReference(state.alphaRef);
    ctx.testOrder = !state.stencilTest              ? kDepthFirst
                    : state.alphaFunc == kCmpAlways ? kDepthStencilFirst
                                                    : kTestsAfterShading;
    ctx.clipLeft = 0;
    ctx.clipTop = 0;
    ctx.clipRight = fb.width;
    ctx.clipBottom = fb.height;
    ctx.stats = stats;
    if (state.scissorTest) {
        ctx.clipLeft = std::min(state.scissor.left, fb.width);
        ctx.clipTop = std::min(state.scissor.top, fb.height);
        ctx.clipRight = std::min(state.scissor.right, fb.width);
        ctx.clipBottom = std::min(state.scissor.bottom, fb.height);
        if (ctx.clipLeft >= ctx.clipRight || ctx.clipTop >= ctx.clipBottom) return;
    }
    FindFootprints(ctx);
    // The span kernels do no stencil work.
    const DrawOptions defaults;
    ctx.kernel = ctx.testOrder == kDepthFirst ? ChooseKernel((options ? *options : defaults).path) : nullptr;
    // Filled triangles wait in the caller's queue, or in one of this thread's, drawn at the end.
    static thread_local DrawQueue ownQueue;
    ctx.queue = options && options->queue ? options->queue : &ownQueue;
    ctx.queue->SetTarget(fb, options ? options->threads : nullptr);
    ctx.planQueued = false;
    const bool fills = type == kTriangleList || type == kTriangleStrip || type == kTriangleFan;
    if (ctx.kernel && fills && state.fill == kFillSolid) {
        MakePlan(ctx);
        if ((options ? *options : defaults).specialised) ctx.kernel = Specialise(ctx.kernel, ctx.plan);
    } else {
        ctx.queue->Flush();  // what is drawn at once comes after what waits
        ctx.queue->NoteDirectDraw();
    }

    const size_t count = indices ? indexCount : vertexCount;
    // Out-of-range indices are skipped rather than read past the vertices.
    auto fetch = [&](size_t i, PolyVertex& out) {
        const size_t v = indices ? indices[i] : i;
        if (v >= vertexCount) return false;
        ToPolyVertex(vertices[v], ctx.stageCount, out);
        return true;
    };
    PolyVertex a, b, c;
    switch (type) {
        case kPointList:
            for (size_t i = 0; i < count; ++i)
                if (fetch(i, a)) {
                    if (stats) ++stats->primitives;
                    DrawPoint(ctx, a);
                }
            break;
        case kLineList:
        case kLineStrip: {
            const size_t stride = type == kLineList ? 2 : 1;
            for (size_t i = 0; i + 1 < count; i += stride)
                if (fetch(i, a) && fetch(i + 1, b)) {
                    if (stats) ++stats->primitives;
                    DrawLine(ctx, a, b);
                }
            break;
        }
        case kTriangleList:
            for (size_t i = 0; i + 2 < count; i += 3)
                if (fetch(i, a) && fetch(i + 1, b) && fetch(i + 2, c)) DrawTriangle(ctx, a, b, c);
            break;
        case kTriangleStrip:
            // Every other triangle of a strip swaps two vertices to keep the winding of the first.
            for (size_t i = 0; i + 2 < count; ++i) {
                const bool odd = (i & 1) != 0;
                if (fetch(i, a) && fetch(odd ? i + 2 : i + 1, b) && fetch(odd ? i + 1 : i + 2, c))
                    DrawTriangle(ctx, a, b, c);
            }
            break;
        case kTriangleFan:
            if (count >= 3 && fetch(0, a))
                for (size_t i = 1; i + 1 < count; ++i)
                    if (fetch(i, b) && fetch(i + 1, c)) DrawTriangle(ctx, a, b, c);
            break;
        default:
            break;
    }
    if (ctx.queue == &ownQueue)
        ownQueue.Flush();
    else if (ctx.planQueued)
        ctx.queue->EndDraw();
}

// ---------------------------------------------------------------------------------------------
// The queue of filled triangles
//
// Entries (a triangle of a draw, or a clear) are kept in blocks that never move, and handed to
// the workers by a published count: while the drawing thread queues, the workers draw what has
// been published, each its own bands of rows, in queue order. Flush closes the stream and waits
// for them. Without workers the drawing thread draws everything at Flush.

namespace {

constexpr unsigned int kMaxWorkers = 63;
constexpr size_t kBlockEntries = 1024;
constexpr size_t kMaxBlocks = 8;  // a queue holds this many blocks of entries at most
constexpr size_t kBlockDraws = 128;
constexpr size_t kMaxDrawBlocks = 32;
// Entries are published this often within one draw (and at its end).
constexpr size_t kPublishEvery = 64;
// The workers start on a frame while it is queued once its triangles cover (by their boxes) an
// eighth of the threads' minimum; a lighter frame is drawn at the flush, by the threads when it
// and its clears cover the minimum, by the drawing thread alone otherwise.
// How long a worker that has caught up watches for more before it sleeps.
constexpr auto kWatch = std::chrono::microseconds(40);
// A frame that differs from the last one over at least this share of the framebuffer (by the
// area of the rectangle of its differences) is drawn whole; after this many such frames in a
// row the next ones are drawn whole without being compared, for this many frames.
constexpr double kWholeShare = 0.9;
constexpr int kBusyFrames = 2;
constexpr int kRestFrames = 16;
// A partial frame's rectangles: at most this many, each a pass over every waiting entry, and two
// drawn as one when their union adds fewer pixels than this (about what one more pass costs).
constexpr size_t kMaxRects = 8;
constexpr int64_t kMergeSlack = 64 * 64;
// A difference that an opaque entry drawn later hides is not drawn again, in tiles of this many
// pixels a side. Whether a texture's texels are opaque is kept for at most this many textures and
// texels (a queue's textures come and go; the tables are then made again).
constexpr int64_t kTile = 16;
// What shows of a change is often many pieces (a moving sky between windows): more rectangles.
constexpr size_t kMaxShownRects = 24;
constexpr size_t kMaxOpaqueTables = 256;
// A texture's table goes once this many frames passed without a draw of it: a texture that is
// loaded again (a screen's icons, each time the screen opens) has content of a new stamp, and
// the table of its old content would otherwise stay until the bounds above were reached.
constexpr uint64_t kOpaqueTableFrames = 120;
// A survey's sloped triangles are drawn by the graphics card, whose depths are not quite ours:
// their depth bounds are this much wider.
constexpr float kSurveyDepthSlack = 1.0f / 4096.0f;
constexpr uint64_t kMaxOpaqueTexels = uint64_t(16) << 20;
// How far ahead a frame's entry is looked for in the other frame's at a difference.
constexpr size_t kLookAhead = 32;
// A still overlay is drawn into its layers once it has ended this many partial frames in a row
// (a window that changes every other frame is not drawn twice over for nothing), and put on
// from them only where its entries would draw at least one and a half times the pixels it is
// put on (one step a pixel against theirs).
constexpr int kOverlayFrames = 2;

static_assert(sizeof(span::Triangle) == 16 * 8 + 27 * 12 + 4, "a triangle holds no padding bytes");

// Hashes of what a waiting draw does: each step mixes 64 bits in (a multiply and a shift, so
// that order and every bit count).
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    void Add(const void* p) { Add(uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const StageOperation& op) {
        Add(uint64_t(op.op) | uint64_t(op.arg1) << 16 | uint64_t(op.arg2) << 32);
        Add(op.manual1);
        Add(op.manual2);
        Add(op.manualAlpha1);
        Add(op.manualAlpha2);
        Add(op.factor);
    }
    // The words of plain data without padding.
    void AddWords(const void* data, size_t bytes) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            Add(word);
        }
        for (; i < bytes; ++i) Add(uint64_t(p[i]));
    }
};

// A texture whose content is not known never hashes the same twice.
std::atomic<uint64_t> g_nextStamp{1};

uint64_t HashPlan(const span::DrawPlan& plan, span::Kernel kernel) {
    Hasher h;
    h.Add(reinterpret_cast<const void*>(kernel));
    h.Add(plan.color);
    h.Add(plan.depth);
    h.Add(uint64_t(plan.width) | uint64_t(plan.stageCount) << 32);
    for (int s = 0; s < plan.stageCount; ++s) {
        const span::StagePlan& stage = plan.stages[s];
        h.Add(uint64_t(stage.combines) | uint64_t(stage.sampled) << 1 | uint64_t(stage.lod) << 2 |
              uint64_t(stage.mips) << 3);
        h.Add(stage.texW);
        h.Add(stage.texH);
        h.Add(stage.texture == nullptr    ? 0
              : stage.texture->stamp != 0 ? stage.texture->stamp
                                          : g_nextStamp.fetch_add(1));
        h.Add(uint64_t(stage.sampler.address) | uint64_t(stage.sampler.magFilter) << 16 |
              uint64_t(stage.sampler.minFilter) << 32 | uint64_t(stage.sampler.mipFilter) << 48);
        h.Add(stage.color);
        h.Add(stage.alpha);
    }
    h.Add(uint64_t(plan.specular) | uint64_t(plan.addSpecular) << 1 | uint64_t(plan.fog) << 2 |
          uint64_t(plan.depthTest) << 3 | uint64_t(plan.depthWrite) << 4 | uint64_t(plan.plainBlend) << 5 |
          uint64_t(plan.fullMask) << 6);
    h.Add(plan.fogColor);
    h.Add(uint64_t(plan.depthFunc) | uint64_t(plan.alphaFunc) << 32);
    h.Add(uint64_t(plan.alphaRef) | uint64_t(plan.writeMask) << 32);
    h.Add(uint64_t(plan.srcBlend) | uint64_t(plan.dstBlend) << 21 | uint64_t(plan.blendOp) << 42);
    h.Add(plan.blendConstant);
    return h.h;
}

}  // namespace

uint64_t NewTextureStamp() {
    return g_nextStamp.fetch_add(1);
}

struct DrawQueue::Impl {
    // A draw, or a clear when it has no kernel.
    struct Draw {
        span::DrawPlan plan;
        span::Kernel kernel;
        DrawStats* stats;
        uint32_t argb;
        float depth;
        uint8_t stencil;
        uint8_t* stencilPlane;
        uint32_t height;
    };
    struct Entry {
        span::Triangle triangle;
        size_t draw;
    };
    // What one entry of a frame did: its hash and the pixels it may touch.
    struct Seen {
        uint64_t hash;
        int64_t minX, minY, maxX, maxY;
        float depth;                 // at most the least depth it writes (infinity: it writes none)
        uint32_t mask = UINT32_MAX;  // where in its box it shows (the frame's masks; none: all of it)
    };
    // The rectangle that is drawn of every entry (the whole framebuffer unless clipped).
    struct Clip {
        bool on = false;
        int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        // For merged rectangles: the pixels their pieces held (0: the area).
        int64_t held = 0;
    };

    std::unique_ptr<Entry[]> blocks[kMaxBlocks];
    std::unique_ptr<Draw[]> drawBlocks[kMaxDrawBlocks];
    size_t entries = 0, draws = 0;  // queued, by the drawing thread
    int64_t triangleArea = 0, clearArea = 0;
    Framebuffer* target = nullptr;
    DrawThreads* threads = nullptr;

    // The stream to the workers.
    bool streaming = false;
    unsigned int workers = 0;
    std::atomic<size_t> published{0};
    std::atomic<bool> closed{false};
    std::atomic<unsigned int> sleepers{0};
    std::mutex mutex;
    std::condition_variable more;
    std::vector<span::Counters> counters[kMaxWorkers + 1];  // per thread, per draw

    // Frames (BeginFrame, EndFrame): what the entries of this frame and of the last did; whether
    // the framebuffer still shows the last one as its entries drew it; whether this frame's are
    // kept (the frame is compared) and whether part of it was drawn already.
    bool inFrame = false;
    bool surveying = false;
    bool comparing = false;
    bool flushedInFrame = false;
    bool tainted = false;
    std::vector<uint64_t> drawHashes;
    std::vector<Seen> current, previous;
    bool previousValid = false;
    const uint32_t* previousColor = nullptr;
    uint32_t previousWidth = 0, previousHeight = 0;
    int busyFrames = 0, restFrames = 0;
    double changedShare = 0.0;
    enum DrawnAs { kWhole, kPartial, kSame } drawnAs = kWhole;
    // The rectangles a partial frame draws, one after the other (none: the whole framebuffer).
    std::vector<Clip> clips;
    FrameCounts frameCounts;

    Entry& EntryAt(size_t i) const { return blocks[i / kBlockEntries][i % kBlockEntries]; }
    Draw& DrawAt(size_t i) const { return drawBlocks[i / kBlockDraws][i % kBlockDraws]; }
    bool Full() const {
        return entries == kMaxBlocks * kBlockEntries || draws == kMaxDrawBlocks * kBlockDraws;
    }

    Draw& NewDraw() {
        std::unique_ptr<Draw[]>& block = drawBlocks[draws / kBlockDraws];
        if (!block) block.reset(new Draw[kBlockDraws]);
        return DrawAt(draws++);
    }
    Entry& NewEntry() {
        std::unique_ptr<Entry[]>& block = blocks[entries / kBlockEntries];
        if (!block) block.reset(new Entry[kBlockEntries]);
        return EntryAt(entries++);
    }

    // Draws entry i into the rows of `rows` inside `clip`, counting into `counts`.
    void DrawEntry(size_t i, span::Rows rows, const Clip& clip, std::vector<span::Counters>& counts) const {
        const Entry& entry = EntryAt(i);
        const Draw& draw = DrawAt(entry.draw);
        if (!draw.kernel) {
            ClearRows(draw, rows, clip);
            return;
        }
        if (counts.size() <= entry.draw) counts.resize(entry.draw + 1);
        if (!clip.on) {
            draw.kernel(draw.plan, entry.triangle, rows, counts[entry.draw]);
            return;
        }
        span::Triangle t = entry.triangle;
        if (!ClipTriangle(t, clip)) return;
        draw.kernel(draw.plan, t, rows, counts[entry.draw]);
    }

    // The part of a triangle inside the rectangle: its box cut, its edge values moved to the
    // box's new corner; every pixel inside gets what it got from the whole triangle (the kernels
    // work each pixel out from its own position). False when nothing is left.
    static bool ClipTriangle(span::Triangle& t, const Clip& c) {
        const int64_t minX = std::max(t.minX, c.minX), minY = std::max(t.minY, c.minY);
        const int64_t maxX = std::min(t.maxX, c.maxX), maxY = std::min(t.maxY, c.maxY);
        if (minX >= maxX || minY >= maxY) return false;
        for (int e = 0; e < 3; ++e)
            t.rowStart[e] += (minX - t.minX) * t.stepX[e] + (minY - t.minY) * t.stepY[e];
        t.minX = minX;
        t.minY = minY;
        t.maxX = maxX;
        t.maxY = maxY;
        return true;
    }

    // Fills n 32-bit words with one value sixteen bytes a store: a clear fills millions of
    // them a frame, and the compiler keeps std::fill to a store a word.
    static void FillWords(void* to, size_t n, uint32_t value) {
        unsigned char* out = static_cast<unsigned char*>(to);
        const __m128i four = _mm_set1_epi32(int32_t(value));
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), four);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i + 16), four);
        }
        for (; i < n; ++i) std::memcpy(out + 4 * i, &value, sizeof value);
    }

    static void ClearRows(const Draw& clear, span::Rows rows, const Clip& clip) {
        const span::DrawPlan& fb = clear.plan;
        const uint32_t bands = (clear.height + (1u << span::kBandShift) - 1) >> span::kBandShift;
        uint32_t depthBits = 0;
        std::memcpy(&depthBits, &clear.depth, sizeof depthBits);
        for (uint32_t band = rows.index; band < bands; band += rows.count) {
            const uint32_t top = band << span::kBandShift;
            const uint32_t bottom = std::min(clear.height, (band + 1) << span::kBandShift);
            if (!clip.on) {
                const size_t from = size_t(top) * fb.width, to = size_t(bottom) * fb.width;
                FillWords(fb.color + from, to - from, clear.argb);
                FillWords(fb.depth + from, to - from, depthBits);
                std::fill(clear.stencilPlane + from, clear.stencilPlane + to, clear.stencil);
                continue;
            }
            const int64_t y0 = std::max<int64_t>(top, clip.minY), y1 = std::min<int64_t>(bottom, clip.maxY);
            const int64_t x0 = std::max<int64_t>(0, clip.minX), x1 = std::min<int64_t>(fb.width, clip.maxX);
            if (x0 >= x1) continue;
            for (int64_t y = y0; y < y1; ++y) {
                const size_t from = size_t(y) * fb.width + size_t(x0), n = size_t(x1 - x0);
                FillWords(fb.color + from, n, clear.argb);
                FillWords(fb.depth + from, n, depthBits);
                std::fill(clear.stencilPlane + from, clear.stencilPlane + from + n, clear.stencil);
            }
        }
    }

    // The frame is no longer one whose picture the queue knows entry by entry.
    void Taint() {
        tainted = true;
        previousValid = false;
    }
    // The rectangle where this frame's entries so far differ from the last frame's (the last
    // frame whole), from the entries before the first difference and after the last one, which
    // both frames share; false when the frames cannot be compared.
    bool Differences(Clip& out) const {
        if (!Comparable()) return false;
        size_t head = 0;
        const size_t n = current.size(), m = previous.size();
        while (head < n && head < m && current[head].hash == previous[head].hash) ++head;
        size_t tail = 0;
        while (tail < n - head && tail < m - head &&
               current[n - 1 - tail].hash == previous[m - 1 - tail].hash)
            ++tail;
        out = Clip();
        auto add = [&out](const Seen& seen) {
            if (!out.on) {
                out.on = true;
                out.minX = seen.minX, out.minY = seen.minY, out.maxX = seen.maxX, out.maxY = seen.maxY;
                return;
            }
            out.minX = std::min(out.minX, seen.minX), out.minY = std::min(out.minY, seen.minY);
            out.maxX = std::max(out.maxX, seen.maxX), out.maxY = std::max(out.maxY, seen.maxY);
        };
        for (size_t i = head; i < n - tail; ++i) add(current[i]);
        for (size_t i = head; i < m - tail; ++i) add(previous[i]);
        return true;
    }

    // Where this frame's entries so far differ from the last frame's, as a few rectangles that
    // do not overlap: the boxes of the entries that the two frames do not share. Any sequence of
    // entries common to both frames, in order, will do: a pixel outside every other entry's box
    // sees the same shared entries in the same order in both frames, so it keeps its value. The
    // common sequence is found greedily (equal entries pair off; at a difference the nearer of
    // the two entries is looked for a little way ahead in the other frame), which finds far-apart
    // changes between long runs of the same entries, as a moving gauge and a ticking clock are.
    // None when nothing differs; false when the frames cannot be compared.
    bool ChangedRects(std::vector<Clip>& out) const {
        out.clear();
        std::vector<KeyedBox> boxes;
        std::vector<Pair> shared;
        if (!ChangedBoxes(boxes, shared)) return false;
        for (const KeyedBox& box : boxes) AddRect(out, box.box);
        return true;
    }

    // A box of an entry that the two frames do not share, with the number of shared entries
    // before it (the pairs of both frames' entries are found in order, so a shared entry whose
    // number is at least the key comes after that entry in both frames).
    struct TileMask;
    struct Masks;
    struct KeyedBox {
        Clip box;
        size_t key;
        const TileMask* mask = nullptr;  // in `masks`, for an entry that does not show everywhere
        const Masks* masks = nullptr;
    };
    // The boxes ChangedRects works from, and the indexes of every shared entry in both frames.
    typedef std::pair<size_t, size_t> Pair;
    bool ChangedBoxes(std::vector<KeyedBox>& boxes, std::vector<Pair>& shared) const {
        boxes.clear();
        shared.clear();
        if (!Comparable()) return false;
        const size_t n = current.size(), m = previous.size();
        auto add = [&boxes, &shared](const Seen& seen, const Masks& masks) {
            if (seen.minX >= seen.maxX || seen.minY >= seen.maxY) return;  // touches no pixel
            Clip box;
            box.on = true;
            box.minX = seen.minX, box.minY = seen.minY, box.maxX = seen.maxX, box.maxY = seen.maxY;
            KeyedBox keyed{box, shared.size()};
            if (seen.mask < masks.masks.size()) keyed.mask = &masks.masks[seen.mask], keyed.masks = &masks;
            boxes.push_back(keyed);
        };
        const Masks &now = currentMasks, &before = previousMasks;
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (current[i].hash == previous[j].hash) {
                shared.emplace_back(i, j);
                ++i, ++j;
                continue;
            }
            const size_t inCurrent = Ahead(current, i, n, previous[j].hash);
            const size_t inPrevious = Ahead(previous, j, m, current[i].hash);
            if (inCurrent == 0 && inPrevious == 0) {
                add(current[i++], now);
                add(previous[j++], before);
            } else if (inCurrent != 0 && (inPrevious == 0 || inCurrent <= inPrevious)) {
                for (const size_t end = i + inCurrent; i < end; ++i) add(current[i], now);
            } else {
                for (const size_t end = j + inPrevious; j < end; ++j) add(previous[j], before);
            }
        }
        for (; i < n; ++i) add(current[i], now);
        for (; j < m; ++j) add(previous[j], before);
        return true;
    }

    // Where the frame differs from the last one and the difference shows: ChangedRects less the
    // pixels that a shared entry drawn after the difference (in both frames) covers with colours
    // of its own, whatever lies below (an opaque 2D window over a moving 3D scene). Such a pixel
    // ends the same in both frames, since everything drawn there from that entry on is shared and
    // sees the same depth (the entry's own, or none is read after it). Where it writes no depth
    // the depth is left from an earlier frame: `hid` says so. The rectangles are made of tiles,
    // each kept whole when any of its pixels shows a difference.
    bool VisibleChanges(std::vector<Clip>& out, bool& hid) {
        out.clear();
        hid = false;
        std::vector<KeyedBox>& boxes = keyedBoxes;
        std::vector<Pair>& shared = sharedEntries;
        if (!ChangedBoxes(boxes, shared)) return false;
        if (boxes.empty()) return true;
        Clip region = boxes[0].box;
        bool masked = false;
        for (const KeyedBox& box : boxes) region = Union(region, box.box), masked = masked || box.mask;
        const bool covered = PaintCovers(region, shared, hid);
        if (!covered && !masked) {
            for (const KeyedBox& box : boxes) AddRect(out, box.box);
            return true;
        }
        const int64_t tilesX = (region.maxX - region.minX + kTile - 1) / kTile;
        const int64_t tilesY = (region.maxY - region.minY + kTile - 1) / kTile;
        bool dropped = false;
        std::vector<Clip>& shown = shownTiles;
        shown.assign(size_t(tilesX * tilesY), Clip());
        for (const KeyedBox& keyed : boxes) {
            const Clip& box = keyed.box;
            const TileMask* mask = keyed.mask;
            const Masks* masks = keyed.masks;
            for (int64_t ty = (box.minY - region.minY) / kTile; ty * kTile + region.minY < box.maxY; ++ty)
                for (int64_t tx = (box.minX - region.minX) / kTile; tx * kTile + region.minX < box.maxX;
                     ++tx) {
                    const size_t t = size_t(ty * tilesX + tx);
                    if (covered && tileCover[t] >= int64_t(keyed.key)) {
                        dropped = true;
                        continue;
                    }
                    // An entry whose alpha is zero all over the tile changes nothing there.
                    if (mask && !masks->Shows(*mask, region.minX + tx * kTile, region.minY + ty * kTile))
                        continue;
                    Clip part;
                    part.on = true;
                    part.minX = std::max(box.minX, region.minX + tx * kTile);
                    part.minY = std::max(box.minY, region.minY + ty * kTile);
                    part.maxX = std::min(box.maxX, region.minX + (tx + 1) * kTile);
                    part.maxY = std::min(box.maxY, region.minY + (ty + 1) * kTile);
                    shown[t] = shown[t].on ? Union(shown[t], part) : part;
                }
        }
        for (const Clip& part : shown)
            if (part.on) AddRect(out, part, kMaxShownRects);
        hid = hid && dropped;
        return true;
    }

    // For each tile of the region: the lowest, over its pixels, of the highest number of a shared
    // entry that covers the pixel opaquely (-1: a pixel no such entry covers). False when no
    // shared entry can cover. An entry covers where it passes its depth test whatever was drawn
    // before it in either frame (by the least depth written before it) and either writes its own
    // depth or is followed by nothing that tests depth; `hid` tells of the second kind.
    bool PaintCovers(const Clip& region, const std::vector<Pair>& shared, bool& hid) {
        size_t depthReaders = 0;  // entries from here on do not test depth
        for (size_t i = entries; i-- > 0;) {
            const Draw& draw = DrawAt(EntryAt(i).draw);
            if (draw.kernel && draw.plan.depthTest && draw.plan.depthFunc != kCmpAlways) {
                depthReaders = i + 1;
                break;
            }
        }
        const std::vector<Seen>* frames[2] = {&current, &previous};
        for (int f = 0; f < 2; ++f) {
            std::vector<float>& before = depthBefore[f];
            before.resize(frames[f]->size() + 1);
            before[0] = INFINITY;
            for (size_t k = 0; k < frames[f]->size(); ++k)
                before[k + 1] = std::min(before[k], (*frames[f])[k].depth);
        }
        const int64_t w = region.maxX - region.minX, h = region.maxY - region.minY;
        bool any = false;
        for (size_t p = 0; p < shared.size(); ++p) {
            const size_t i = shared[p].first;
            if (i >= entries) continue;
            const Entry& entry = EntryAt(i);
            const Draw& draw = DrawAt(entry.draw);
            if (!draw.kernel) continue;
            const bool writesDepth = draw.plan.depthTest && draw.plan.depthWrite;
            if (!writesDepth && i < depthReaders) continue;
            const span::Triangle& t = entry.triangle;
            if (t.maxX <= region.minX || t.minX >= region.maxX || t.maxY <= region.minY ||
                t.minY >= region.maxY)
                continue;
            const Cover cover =
                Covers(draw.plan, t, std::min(depthBefore[0][i], depthBefore[1][shared[p].second]));
            if (cover == Cover::None) continue;
            const int64_t x0 = std::max(t.minX, region.minX), x1 = std::min(t.maxX, region.maxX);
            const int64_t y0 = std::max(t.minY, region.minY), y1 = std::min(t.maxY, region.maxY);
            bool marked = false;
            if (cover == Cover::Whole) {
                marked = MarkCovered(t, region, Clip{true, x0, y0, x1, y1}, int32_t(p), any);
            } else {
                // A window with a soft edge: only the tiles whose texels are all opaque cover
                // (the same tiles the rectangles are made of).
                for (int64_t ty = (y0 - region.minY) / kTile; region.minY + ty * kTile < y1; ++ty)
                    for (int64_t tx = (x0 - region.minX) / kTile; region.minX + tx * kTile < x1; ++tx) {
                        const Clip part{true, std::max(x0, region.minX + tx * kTile),
                                        std::max(y0, region.minY + ty * kTile),
                                        std::min(x1, region.minX + (tx + 1) * kTile),
                                        std::min(y1, region.minY + (ty + 1) * kTile)};
                        if (AlphaIsOne(draw.plan, t, part))
                            marked = MarkCovered(t, region, part, int32_t(p), any) || marked;
                    }
            }
            hid = hid || (marked && !writesDepth);
        }
        if (!any) return false;
        const int64_t tilesX = (w + kTile - 1) / kTile, tilesY = (h + kTile - 1) / kTile;
        tileCover.assign(size_t(tilesX * tilesY), INT32_MAX);
        for (int64_t y = 0; y < h; ++y) {
            const int32_t* row = pixelCover.data() + y * w;
            int32_t* tiles = tileCover.data() + (y / kTile) * tilesX;
            for (int64_t tx = 0; tx < tilesX; ++tx) {
                const int32_t* from = row + tx * kTile;
                const int32_t* to = row + std::min(w, (tx + 1) * kTile);
                int32_t least = tiles[tx];
                for (const int32_t* k = from; k < to; ++k) least = std::min(least, *k);
                tiles[tx] = least;
            }
        }
        return true;
    }

    // Whether the draw gives every pixel of the triangle a colour that does not depend on what
    // was there: no test that can fail, every channel written, and either no blending or
    // blending by a source alpha that is exactly one (the kernels compute src * 1 + dst * 0).
    // Where a draw covers its triangle: nowhere, everywhere, or where the texels it reads there
    // are opaque (every other condition holds).
    enum class Cover { None, Whole, WhereOpaque };
    Cover Covers(const span::DrawPlan& plan, const span::Triangle& t, float leastDepthBefore) {
        if (plan.depthTest && plan.depthFunc != kCmpAlways) {
            const float most = DepthBound(t.z, t, true, surveying);
            if (plan.depthFunc == kCmpLessEqual ? !(most <= leastDepthBefore)
                : plan.depthFunc == kCmpLess    ? !(most < leastDepthBefore)
                                                : true)
                return Cover::None;
        }
        if (!plan.fullMask) return Cover::None;
        // An alpha test passes every pixel when it passes an alpha of one (255).
        const bool tested = plan.alphaFunc != kCmpAlways;
        if (tested && !PassesOpaque(plan.alphaFunc, plan.alphaRef)) return Cover::None;
        if (plan.plainBlend && !tested) return Cover::Whole;
        if (!plan.plainBlend && (plan.srcBlend != kBlendSrcAlpha || plan.dstBlend != kBlendInvSrcAlpha ||
                                 plan.blendOp != kBlendOpAdd))
            return Cover::None;
        const Clip box{true, t.minX, t.minY, t.maxX, t.maxY};
        if (AlphaIsOne(plan, t, box)) return Cover::Whole;
        return AlphaIsOne(plan, t, box, true) ? Cover::WhereOpaque : Cover::None;
    }

    // Gives the pixels of `box` (within the region) that the triangle covers the entry number p;
    // true when there are any.
    bool MarkCovered(const span::Triangle& t, const Clip& region, const Clip& box, int32_t p, bool& any) {
        const int64_t w = region.maxX - region.minX, h = region.maxY - region.minY;
        if (!any) {
            pixelCover.assign(size_t(w * h), -1);
            any = true;
        }
        bool marked = false;
        for (int64_t y = box.minY; y < box.maxY; ++y) {
            int64_t from = box.minX, to = box.maxX;
            for (int k = 0; k < 3 && from < to; ++k) {
                const int64_t v =
                    t.rowStart[k] + (y - t.minY) * t.stepY[k] + (box.minX - t.minX) * t.stepX[k] + t.bias[k];
                CoveredSpan(v, t.stepX[k], box.minX, from, to);
            }
            if (from >= to) continue;
            int32_t* row = pixelCover.data() + (y - region.minY) * w;
            std::fill(row + (from - region.minX), row + (to - region.minX), p);
            marked = true;
        }
        return marked;
    }

    // A bound of the depths a triangle's pixels get (clamped to [0, 1]): the least (or, `most`,
    // the greatest). A flat plane's is its depth, exactly as the kernels compute it (and as a
    // graphics card does); a sloped one's is taken at the corners of its box with a margin for
    // rounding, a wider one for a survey, whose depths the card computes in its own way.
    static float DepthBound(const span::Plane& z, const span::Triangle& t, bool most, bool survey) {
        if (z.a == 0.0f && z.b == 0.0f) return std::min(1.0f, std::max(0.0f, z.c));
        float lo = INFINITY, hi = -INFINITY;
        for (const float x : {float(t.minX) + 0.5f, float(t.maxX) - 0.5f})
            for (const float y : {float(t.minY) + 0.5f, float(t.maxY) - 0.5f}) {
                const float v = z.a * x + z.b * y + z.c;
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        if (!std::isfinite(lo) || !std::isfinite(hi)) return most ? INFINITY : -INFINITY;
        const float reach = 1.0f + std::fabs(z.a) * float(std::max(std::abs(t.minX), std::abs(t.maxX))) +
                            std::fabs(z.b) * float(std::max(std::abs(t.minY), std::abs(t.maxY))) +
                            std::fabs(z.c);
        const float kMargin = 1e-5f * reach + (survey ? kSurveyDepthSlack : 0.0f);
        return most ? std::min(1.0f, std::max(0.0f, hi + kMargin))
                    : std::min(1.0f, std::max(0.0f, lo - kMargin));
    }

    // Narrows [from, to) to the pixels x where an edge whose value plus bias is v at x0 and grows
    // by step a pixel is not negative (the kernels' coverage rule).
    static void CoveredSpan(int64_t v, int64_t step, int64_t x0, int64_t& from, int64_t& to) {
        if (step == 0) {
            if (v < 0) to = from;
            return;
        }
        if (step > 0) {
            if (v < 0) from = std::max(from, x0 + (-v + step - 1) / step);
            return;
        }
        if (v < 0) {
            to = from;
            return;
        }
        to = std::min(to, x0 + v / -step + 1);
    }

    static bool PassesOpaque(uint32_t func, uint32_t ref) {
        switch (func) {
            case kCmpAlways:
                return true;
            case kCmpGreater:
                return 255 > ref;
            case kCmpGreaterEqual:
                return 255 >= ref;
            case kCmpNotEqual:
                return ref != 255;
            case kCmpEqual:
                return ref == 255;
            case kCmpLessEqual:
                return ref >= 255;
            default:
                return false;
        }
    }

    static bool IsOne(const span::Plane& p) { return p.a == 0.0f && p.b == 0.0f && p.c == 1.0f; }

    // Whether the combined alpha is exactly one at every pixel: an interpolated alpha of one
    // everywhere, texels of alpha 255 (whose filtered alpha is then exactly one), and stage
    // operations that keep a one.
    // Over the pixels of `box` (within the triangle's); `texelsOpaque` takes every texel as opaque.
    bool AlphaIsOne(const span::DrawPlan& plan, const span::Triangle& t, const Clip& box,
                    bool texelsOpaque = false) {
        if (!IsOne(t.q)) return false;
        const bool diffuse =
            ((t.zeroVars >> (span::kVarDiffuse + 3)) & 1u) == 0 && IsOne(t.var[span::kVarDiffuse + 3]);
        bool current = diffuse;
        for (int s = 0; s < plan.stageCount; ++s) {
            const span::StagePlan& stage = plan.stages[s];
            if (!stage.combines) continue;
            bool texel = true;
            if (stage.sampled && !texelsOpaque) texel = OpaqueTexels(stage, t, s, box);
            const StageOperation& op = stage.alpha;
            auto known = [&](uint32_t arg, float manual) {
                switch (arg) {
                    case kArgDiffuse:
                        return diffuse;
                    case kArgTexture:
                        return texel;
                    case kArgManual:
                        return manual == 1.0f;
                    case kArgCurrent:
                        return current;
                    default:
                        return false;
                }
            };
            const bool one = known(op.arg1, op.manualAlpha1), two = known(op.arg2, op.manualAlpha2);
            switch (op.op) {
                case kTexOpSelectArg1:
                    current = one;
                    break;
                case kTexOpSelectArg2:
                    current = two;
                    break;
                case kTexOpModulate:
                case kTexOpModulate2x:
                case kTexOpModulate4x:
                case kTexOpAdd:
                    current = one && two;
                    break;
                default:
                    current = false;
            }
            if (!current) return false;
        }
        return current;
    }

    // Whether every texel the stage may read for the triangle has alpha 255 (or, not `opaque`,
    // alpha 0): the texels around the coordinates at the corners of its box (the coordinates
    // are affine in the pixel with a q of one); all of the texture's when the coordinates leave
    // it and wrap.
    bool OpaqueTexels(const span::StagePlan& stage, const span::Triangle& t, int s, const Clip& box,
                      bool opaque = true) {
        const TextureView* view = stage.texture;
        if (!view || view->stamp == 0 || view->levelCount == 0 || !view->levels || stage.mips) return false;
        const TextureLevel& level = view->levels[0];
        if (level.width == 0 || level.height == 0 || !level.texels) return false;
        const int iu = span::kVarUv + 2 * s, iv = iu + 1;
        float range[2][2];
        for (int axis = 0; axis < 2; ++axis) {
            const int i = axis == 0 ? iu : iv;
            const bool zero = (t.zeroVars >> i) & 1u;
            const span::Plane& p = t.var[i];
            float lo = INFINITY, hi = -INFINITY;
            for (const float x : {float(box.minX) + 0.5f, float(box.maxX) - 0.5f})
                for (const float y : {float(box.minY) + 0.5f, float(box.maxY) - 0.5f}) {
                    const float v = zero ? 0.0f : p.a * x + p.b * y + p.c;
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
            if (!std::isfinite(lo) || !std::isfinite(hi) || hi - lo > 1e6f) return false;
            range[axis][0] = lo, range[axis][1] = hi;
        }
        const TexelTable& table = TexelTableOf(*view);
        if (table.counts[0].empty()) return false;
        const int kind = opaque ? 0 : 1;
        // An anisotropic filter may read farther along the footprint than the corners' texels.
        if (stage.sampler.minFilter == kFilterAnisotropic || stage.sampler.magFilter == kFilterAnisotropic)
            return table.Count(kind, 0, 0, level.width - 1, level.height - 1) == 0;
        // Each axis as one run of texels, or two where a wrapped footprint crosses the edge.
        int64_t runs[2][2][2];
        int count[2];
        for (int axis = 0; axis < 2; ++axis) {
            const int64_t n = axis == 0 ? level.width : level.height;
            // The texels a linear filter reads (a point filter reads one of them), a little more
            // for the coordinates' rounding.
            constexpr float kSlack = 1.0f / 256.0f;
            int64_t lo = int64_t(std::floor(range[axis][0] * float(n) - 0.5f - kSlack));
            int64_t hi = int64_t(std::floor(range[axis][1] * float(n) - 0.5f + kSlack)) + 1;
            count[axis] = 1;
            if (stage.sampler.address == kAddressClamp) {
                lo = std::max<int64_t>(0, lo), hi = std::min<int64_t>(n - 1, hi);
            } else if (lo < 0 || hi > n - 1) {
                if (stage.sampler.address != kAddressWrap || hi - lo + 1 >= n)
                    return table.Count(kind, 0, 0, level.width - 1, level.height - 1) == 0;
                lo = ((lo % n) + n) % n, hi = ((hi % n) + n) % n;
                if (lo > hi) {
                    runs[axis][1][0] = 0, runs[axis][1][1] = hi;
                    hi = n - 1;
                    count[axis] = 2;
                }
            }
            if (lo > hi) return false;
            runs[axis][0][0] = lo, runs[axis][0][1] = hi;
        }
        for (int a = 0; a < count[0]; ++a)
            for (int b = 0; b < count[1]; ++b)
                if (table.Count(kind, runs[0][a][0], runs[1][b][0], runs[0][a][1], runs[1][b][1]) != 0)
                    return false;
        return true;
    }

    // Counts of a texture's texels below alpha 255 (kind 0) and above alpha 0 (kind 1), summed
    // over every rectangle from the top left corner, kept by the stamp of its content.
    struct TexelTable {
        uint64_t stamp = 0;
        uint64_t lastFrame = 0;  // the frame (texelFrame) that last used it
        uint32_t width = 0;
        std::vector<uint32_t> counts[2];  // (width + 1) x (height + 1)
        // Texels of the kind in [x0, x1] x [y0, y1].
        uint32_t Count(int kind, int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
            const size_t W = width + 1;
            const std::vector<uint32_t>& c = counts[kind];
            return c[size_t(y1 + 1) * W + size_t(x1 + 1)] - c[size_t(y0) * W + size_t(x1 + 1)] -
                   c[size_t(y1 + 1) * W + size_t(x0)] + c[size_t(y0) * W + size_t(x0)];
        }
    };
    const TexelTable& TexelTableOf(const TextureView& view) {
        for (TexelTable& table : texelTables)
            if (table.stamp == view.stamp) {
                table.lastFrame = texelFrame;
                return table;
            }
        const TextureLevel& level = view.levels[0];
        const uint64_t texels = uint64_t(level.width) * level.height;
        uint64_t kept = 0;
        for (const TexelTable& table : texelTables) kept += table.counts[0].size();
        // Textures come and go: the tables are made again rather than kept without bound.
        if (kept + texels > kMaxOpaqueTexels || texelTables.size() >= kMaxOpaqueTables) texelTables.clear();
        texelTables.emplace_back();
        TexelTable& table = texelTables.back();
        table.stamp = view.stamp;
        table.lastFrame = texelFrame;
        if (texels > kMaxOpaqueTexels) return table;
        table.width = level.width;
        const size_t W = size_t(level.width) + 1;
        for (std::vector<uint32_t>& c : table.counts) c.assign(W * (size_t(level.height) + 1), 0);
        for (uint32_t y = 0; y < level.height; ++y) {
            uint32_t translucent = 0, visible = 0;
            for (uint32_t x = 0; x < level.width; ++x) {
                const uint32_t alpha = level.texels[size_t(y) * level.width + x] >> 24;
                translucent += alpha != 0xFFu;
                visible += alpha != 0u;
                table.counts[0][(y + 1) * W + x + 1] = table.counts[0][y * W + x + 1] + translucent;
                table.counts[1][(y + 1) * W + x + 1] = table.counts[1][y * W + x + 1] + visible;
            }
        }
        return table;
    }

    static bool IsZero(const span::Plane& p) { return p.a == 0.0f && p.b == 0.0f && p.c == 0.0f; }

    // Whether the combined alpha is exactly zero at every pixel of `box`: texels of alpha 0 (or
    // an interpolated alpha of zero) and stage operations that keep a zero.
    bool AlphaIsZero(const span::DrawPlan& plan, const span::Triangle& t, const Clip& box) {
        if (!IsOne(t.q)) return false;
        const bool diffuse =
            ((t.zeroVars >> (span::kVarDiffuse + 3)) & 1u) != 0 || IsZero(t.var[span::kVarDiffuse + 3]);
        bool current = diffuse;
        for (int s = 0; s < plan.stageCount; ++s) {
            const span::StagePlan& stage = plan.stages[s];
            if (!stage.combines) continue;
            bool texel = false;
            bool texelKnown = false;
            const StageOperation& op = stage.alpha;
            auto known = [&](uint32_t arg, float manual) {
                switch (arg) {
                    case kArgDiffuse:
                        return diffuse;
                    case kArgTexture:
                        if (!texelKnown) {
                            texel = stage.sampled && OpaqueTexels(stage, t, s, box, false);
                            texelKnown = true;
                        }
                        return texel;
                    case kArgManual:
                        return manual == 0.0f;
                    case kArgCurrent:
                        return current;
                    default:
                        return false;
                }
            };
            switch (op.op) {
                case kTexOpSelectArg1:
                    current = known(op.arg1, op.manualAlpha1);
                    break;
                case kTexOpSelectArg2:
                    current = known(op.arg2, op.manualAlpha2);
                    break;
                case kTexOpModulate:
                case kTexOpModulate2x:
                case kTexOpModulate4x:
                    current = known(op.arg1, op.manualAlpha1) || known(op.arg2, op.manualAlpha2);
                    break;
                case kTexOpAdd:
                    current = known(op.arg1, op.manualAlpha1) && known(op.arg2, op.manualAlpha2);
                    break;
                default:
                    current = false;
            }
            if (!current) return false;
        }
        return current;
    }

    // Where an entry shows: an entry blended by its source alpha that writes no depth leaves
    // every pixel where its alpha is zero as it was, and there it is as good as not drawn; the
    // tiles (kTile pixels a side, counted from the framebuffer's corner) of its box where it
    // may show, as bits. Kept for entries with a tile where they do not.
    struct TileMask {
        int64_t tileX = 0, tileY = 0, tilesX = 0, tilesY = 0;
        size_t bit = 0;  // the first of tilesX * tilesY bits, row by row
    };
    struct Masks {
        std::vector<TileMask> masks;
        std::vector<uint64_t> bits;
        size_t used = 0;  // bits
        void Clear() {
            masks.clear();
            bits.clear();
            used = 0;
        }
        // Whether the entry may show in the tile whose corner is (x, y): in any of the mask's
        // tiles that it overlaps.
        bool Shows(const TileMask& m, int64_t x, int64_t y) const {
            for (int64_t ty = std::max(m.tileY, y / kTile);
                 ty <= std::min(m.tileY + m.tilesY - 1, (y + kTile - 1) / kTile); ++ty)
                for (int64_t tx = std::max(m.tileX, x / kTile);
                     tx <= std::min(m.tileX + m.tilesX - 1, (x + kTile - 1) / kTile); ++tx) {
                    const size_t b = m.bit + size_t((ty - m.tileY) * m.tilesX + (tx - m.tileX));
                    if ((bits[b / 64] >> (b % 64)) & 1u) return true;
                }
            return false;
        }
    };
    Masks currentMasks, previousMasks;
    static constexpr uint32_t kNoMask = UINT32_MAX;

    // The mask of an entry of this frame (kNoMask: it may show in every tile of its box).
    uint32_t MaskOf(const span::DrawPlan& plan, const span::Triangle& t) {
        if (plan.plainBlend || plan.srcBlend != kBlendSrcAlpha || plan.dstBlend != kBlendInvSrcAlpha ||
            plan.blendOp != kBlendOpAdd || (plan.depthTest && plan.depthWrite))
            return kNoMask;
        bool sampled = false;
        for (int s = 0; s < plan.stageCount; ++s) sampled = sampled || plan.stages[s].sampled;
        if (!sampled || t.minX >= t.maxX || t.minY >= t.maxY) return kNoMask;
        TileMask m;
        m.tileX = t.minX / kTile, m.tileY = t.minY / kTile;
        m.tilesX = (t.maxX - 1) / kTile - m.tileX + 1, m.tilesY = (t.maxY - 1) / kTile - m.tileY + 1;
        // Large triangles only: a small one is cheaper drawn than looked at tile by tile.
        if (m.tilesX * m.tilesY < 16) return kNoMask;
        Masks& f = currentMasks;
        m.bit = f.used;
        f.used += size_t(m.tilesX * m.tilesY);
        f.bits.resize((f.used + 63) / 64, 0);
        bool hidden = false;
        for (int64_t ty = 0; ty < m.tilesY; ++ty)
            for (int64_t tx = 0; tx < m.tilesX; ++tx) {
                const int64_t x0 = (m.tileX + tx) * kTile, y0 = (m.tileY + ty) * kTile;
                const Clip part{true,
                                std::max(x0, t.minX),
                                std::max(y0, t.minY),
                                std::min(x0 + kTile, t.maxX),
                                std::min(y0 + kTile, t.maxY),
                                0};
                if (AlphaIsZero(plan, t, part)) {
                    hidden = true;
                    continue;
                }
                const size_t b = m.bit + size_t(ty * m.tilesX + tx);
                f.bits[b / 64] |= uint64_t(1) << (b % 64);
            }
        if (!hidden) {
            f.used = m.bit;
            f.bits.resize((f.used + 63) / 64);
            if (f.used % 64) f.bits.back() &= (uint64_t(1) << (f.used % 64)) - 1;
            return kNoMask;
        }
        f.masks.push_back(m);
        return uint32_t(f.masks.size() - 1);
    }

    // The frame is being ended (its last flush); the framebuffer holds depth and stencil that
    // an opaque entry hid and a frame left (VisibleChanges): a flush before a frame's end, which
    // a draw that reads them may follow, draws the frame whole.
    bool endingFrame = false;
    bool staleDepth = false;
    // The flushes of the frame that drew, and the pieces the first drew in when it drew in part.
    unsigned int drawingFlushes = 0;
    std::vector<Rect> drawnPieces;
    // A survey's entries were dropped (the queue filled): it is compared by its hashes alone.
    bool surveyDropped = false;
    // Scratch of VisibleChanges, kept from frame to frame.
    std::vector<KeyedBox> keyedBoxes;
    std::vector<Pair> sharedEntries;
    std::vector<float> depthBefore[2];
    std::vector<int32_t> pixelCover, tileCover;
    std::vector<Clip> shownTiles;
    std::vector<TexelTable> texelTables;
    uint64_t texelFrame = 0;  // frames and surveys begun

    // A frame or a survey begins: the tables no draw used for a while go.
    void AgeTexelTables() {
        ++texelFrame;
        texelTables.erase(std::remove_if(texelTables.begin(), texelTables.end(),
                                         [this](const TexelTable& table) {
                                             return texelFrame - table.lastFrame > kOpaqueTableFrames;
                                         }),
                          texelTables.end());
    }

    bool Comparable() const {
        return previousValid && target && target->color.data() == previousColor &&
               target->width == previousWidth && target->height == previousHeight;
    }

    // A still overlay (see BeginFrame): its layers, the number of the entries drawn into them,
    // the run the last partial frames ended with, and where this flush puts it on (none: past
    // every entry).
    struct Overlay {
        uint64_t id = 0;
        const uint32_t* target = nullptr;
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> overBlack, overWhite;
        std::vector<float> depth;
        uint64_t candidate = 0;
        int candidateFrames = 0;
        // Whether a frame was put on from layers since the queue last forgot its frames: the
        // picture may then be a step off the one drawn whole.
        bool putOn = false;
    } overlay;
    size_t overlayFrom = SIZE_MAX;
    // Frames bit for bit (SetExact): no overlay is put on.
    bool exact = false;

    // Whether an entry can be drawn apart from what lies below and put on later: blended so
    // that each channel's result is that of the channel below scaled and added to (a convex
    // mix by source alpha, or none), which two layers over black and white hold, and writing
    // every colour channel, so that the scale is the same in each (a back end may put the
    // layers on with one scale for all three). Its depth test is looked at apart
    // (OverlayPasses).
    bool Layerable(size_t i) const {
        const Draw& draw = DrawAt(EntryAt(i).draw);
        if (!draw.kernel) return false;
        const span::DrawPlan& plan = draw.plan;
        if ((plan.writeMask & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
        return plan.plainBlend || (plan.srcBlend == kBlendSrcAlpha && plan.dstBlend == kBlendInvSrcAlpha &&
                                   plan.blendOp == kBlendOpAdd);
    }
    // Whether an entry's depth test passes over anything drawn before the overlay (whose least
    // written depth, the clear's included, is `before`): then it passes or fails over the layers'
    // cleared depth as over the frame, pixel for pixel.
    bool OverlayPasses(size_t i, float before) const {
        const Entry& entry = EntryAt(i);
        const span::DrawPlan& plan = DrawAt(entry.draw).plan;
        if (!plan.depthTest || plan.depthFunc == kCmpAlways) return true;
        const float most = DepthBound(entry.triangle.z, entry.triangle, true, surveying);
        return plan.depthFunc == kCmpLessEqual ? most <= before : plan.depthFunc == kCmpLess && most < before;
    }

    // The still overlay this frame ends with: the entries from `from` on, the first of a draw,
    // shared with the last frame's end, layerable and passing their depth tests; `id` numbers
    // them. False when there is none (or the frame's entries are not all known).
    bool StillOverlay(size_t& from, uint64_t& id) const {
        if (!Comparable() || current.size() != entries || entries < 2) return false;
        const Draw& clear = DrawAt(EntryAt(0).draw);
        if (clear.kernel) return false;  // a frame begins with its clear
        const size_t n = current.size(), m = previous.size();
        size_t shared = 0;
        while (shared < n - 1 && shared < m && current[n - 1 - shared].hash == previous[m - 1 - shared].hash)
            ++shared;
        size_t s = n;
        while (s > n - shared && Layerable(s - 1)) --s;
        for (;;) {
            while (s < n && EntryAt(s).draw == EntryAt(s - 1).draw) ++s;
            if (s >= n) return false;
            float before = INFINITY;
            for (size_t k = 0; k < s; ++k) before = std::min(before, current[k].depth);
            size_t failed = s;
            for (size_t k = s; k < n; ++k)
                if (!OverlayPasses(k, before)) failed = k + 1;
            if (failed == s) break;
            s = failed;
        }
        Hasher h;
        for (size_t k = s; k < n; ++k) h.Add(current[k].hash);
        h.Add(uint64_t(n - s));
        h.Add(uint64_t(target->width) | uint64_t(target->height) << 32);
        from = s;
        id = h.h | 1;
        return true;
    }

    // Pixels the entries [from, to) would draw inside the clip rectangles.
    int64_t ClippedArea(size_t from, size_t to) const {
        int64_t area = 0;
        for (const Clip& clip : clips)
            for (size_t i = from; i < to; ++i) {
                const span::Triangle& t = EntryAt(i).triangle;
                const int64_t w = std::min(t.maxX, clip.maxX) - std::max(t.minX, clip.minX);
                const int64_t h = std::min(t.maxY, clip.maxY) - std::max(t.minY, clip.minY);
                if (w > 0 && h > 0) area += w * h;
            }
        return area;
    }

    // Decides, for a partial frame's last flush (its clip rectangles known), whether the frame
    // ends with a still overlay put on from layers: `overlayFrom` and the id the layers must
    // hold (0: draw every entry). `held` is the id of the layers the drawing side holds.
    uint64_t PlanOverlay(uint64_t held) {
        overlayFrom = SIZE_MAX;
        size_t from = 0;
        uint64_t id = 0;
        if (exact || !StillOverlay(from, id)) {
            overlay.candidate = 0;
            overlay.candidateFrames = 0;
            return 0;
        }
        if (id != held) {
            overlay.candidateFrames = id == overlay.candidate ? overlay.candidateFrames + 1 : 1;
            overlay.candidate = id;
            if (overlay.candidateFrames < kOverlayFrames) return 0;
        }
        int64_t put = 0;
        for (const Clip& clip : clips) put += Area(clip);
        if (2 * ClippedArea(from, entries) < 3 * put) return 0;
        overlayFrom = from;
        return id;
    }

    // Draws the overlay's entries into the layers: over transparent black and over opaque
    // white, each from the frame's cleared depth.
    void DrawOverlayLayers(uint64_t id) {
        const size_t pixels = size_t(target->width) * target->height;
        const float cleared = DrawAt(EntryAt(0).draw).depth;
        overlay.overBlack.assign(pixels, 0x00000000u);
        overlay.overWhite.assign(pixels, 0xFFFFFFFFu);
        for (std::vector<uint32_t>* layer : {&overlay.overBlack, &overlay.overWhite}) {
            overlay.depth.assign(pixels, cleared);
            span::Counters unused;
            for (size_t i = overlayFrom; i < entries; ++i) {
                const Entry& entry = EntryAt(i);
                const Draw& draw = DrawAt(entry.draw);
                span::DrawPlan plan = draw.plan;
                plan.color = layer->data();
                plan.depth = overlay.depth.data();
                draw.kernel(plan, entry.triangle, span::Rows{0, 1}, unused);
            }
        }
        overlay.id = id;
        overlay.target = target->color.data();
        overlay.width = target->width;
        overlay.height = target->height;
        ++frameCounts.layered;
    }
    bool HoldsOverlayOf(const Framebuffer& fb) const {
        return overlay.id != 0 && overlay.target == fb.color.data() && overlay.width == fb.width &&
               overlay.height == fb.height;
    }

    // Puts the overlay on the rows of `rows` inside `clip`: each channel c below becomes
    // black + (white - black) c / 255, rounded, black and white being the layers' channels.
    void PutOverlayOn(span::Rows rows, const Clip& clip) const {
        const uint32_t width = target->width, height = target->height;
        const uint32_t bands = (height + (1u << span::kBandShift) - 1) >> span::kBandShift;
        const int64_t x0 = std::max<int64_t>(0, clip.minX), x1 = std::min<int64_t>(width, clip.maxX);
        if (x0 >= x1) return;
        uint32_t* color = target->color.data();
        const uint32_t* black = overlay.overBlack.data();
        const uint32_t* white = overlay.overWhite.data();
        for (uint32_t band = rows.index; band < bands; band += rows.count) {
            const int64_t y0 = std::max<int64_t>(int64_t(band) << span::kBandShift, clip.minY);
            const int64_t y1 = std::min<int64_t>(std::min(height, (band + 1) << span::kBandShift), clip.maxY);
            for (int64_t y = y0; y < y1; ++y) {
                const size_t row = size_t(y) * width;
                PutOn(color + row + x0, black + row + x0, white + row + x0, size_t(x1 - x0));
            }
        }
    }
    static void PutOn(uint32_t* to, const uint32_t* black, const uint32_t* white, size_t n) {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        size_t i = 0;
        for (; i + 2 <= n; i += 2) {
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(black + i));
            // A layer over white is never below the one over black (every step is monotonic).
            const __m128i w = _mm_max_epu8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(white + i)), b);
            const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(to + i));
            const __m128i b16 = _mm_unpacklo_epi8(b, zero);
            const __m128i x = _mm_add_epi16(
                _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(w, zero), b16), _mm_unpacklo_epi8(d, zero)),
                half);
            // x / 255 rounded, x being the product plus a half: (x + (x >> 8)) >> 8.
            const __m128i q = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i),
                             _mm_packus_epi16(_mm_add_epi16(b16, q), zero));
        }
        for (; i < n; ++i) {
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t b = (black[i] >> shift) & 0xFFu, d = (to[i] >> shift) & 0xFFu;
                const uint32_t w = std::max(b, (white[i] >> shift) & 0xFFu);
                const uint32_t x = (w - b) * d + 128;
                out |= (b + ((x + (x >> 8)) >> 8)) << shift;
            }
            to[i] = out;
        }
    }

    // How far after `from` the entry of the hash comes in `seen` (within kLookAhead; 0: not there).
    static size_t Ahead(const std::vector<Seen>& seen, size_t from, size_t end, uint64_t hash) {
        const size_t last = std::min(end, from + 1 + kLookAhead);
        for (size_t k = from + 1; k < last; ++k)
            if (seen[k].hash == hash) return k - from;
        return 0;
    }

    static int64_t Area(const Clip& c) { return (c.maxX - c.minX) * (c.maxY - c.minY); }
    static Clip Union(const Clip& a, const Clip& b) {
        Clip u;
        u.on = true;
        u.minX = std::min(a.minX, b.minX), u.minY = std::min(a.minY, b.minY);
        u.maxX = std::max(a.maxX, b.maxX), u.maxY = std::max(a.maxY, b.maxY);
        return u;
    }
    // The pixels a rectangle was made to hold: what its pieces held (their sum, so that pieces
    // which overlap count twice), or its area.
    static int64_t Held(const Clip& c) { return c.held > 0 ? c.held : Area(c); }
    // Whether two rectangles are better drawn as one: their union holds fewer pixels that neither
    // was made to hold than one more pass over the entries costs. Against what the pieces held,
    // not their boxes: merged a tile at a time, a column down a screen's side would otherwise
    // take in the window beside it tile by tile, each step within the slack.
    static bool BetterTogether(const Clip& a, const Clip& b) {
        return Area(Union(a, b)) <= Held(a) + Held(b) + kMergeSlack;
    }
    static Clip Merged(const Clip& a, const Clip& b) {
        Clip u = Union(a, b);
        u.held = std::min(Area(u), Held(a) + Held(b));
        return u;
    }

    // Adds a box to the rectangles, keeping them apart and at most kMaxRects.
    static void AddRect(std::vector<Clip>& rects, const Clip& box, size_t most = kMaxRects) {
        Absorb(rects, box);
        if (rects.size() <= most) return;
        size_t bestA = 0, bestB = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const int64_t growth = Area(Union(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
                if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        const Clip merged = Merged(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + std::ptrdiff_t(bestB));
        rects.erase(rects.begin() + std::ptrdiff_t(bestA));
        Absorb(rects, merged);
    }
    // Adds a rectangle, merged with every one it is better together with (again after each
    // merge, since the grown one may now meet others).
    static void Absorb(std::vector<Clip>& rects, Clip box) {
        for (size_t k = 0; k < rects.size();) {
            if (!BetterTogether(rects[k], box)) {
                ++k;
                continue;
            }
            box = Merged(rects[k], box);
            rects.erase(rects.begin() + std::ptrdiff_t(k));
            k = 0;
        }
        rects.push_back(box);
    }

    // A worker: draws published entries until the stream is closed and everything is drawn.
    static void Consume(void* data, unsigned int index) {
        Impl& q = *static_cast<Impl*>(data);
        const span::Rows rows{index - 1, q.workers};
        std::vector<span::Counters>& counts = q.counters[index];
        size_t next = 0;
        for (;;) {
            const size_t ready = q.published.load(std::memory_order_acquire);
            for (; next < ready; ++next) q.DrawEntry(next, rows, Clip(), counts);
            if (q.closed.load(std::memory_order_acquire)) {
                if (next == q.published.load(std::memory_order_acquire)) return;
                continue;
            }
            q.WaitForMore(next);
        }
    }

    void WaitForMore(size_t next) {
        const auto until = std::chrono::steady_clock::now() + kWatch;
        for (int spin = 1; published.load(std::memory_order_acquire) == next && !closed.load(); ++spin) {
            _mm_pause();
            if ((spin & 63) == 0 && std::chrono::steady_clock::now() > until) {
                // Counted before the stream is looked at again, so that Publish either sees the
                // sleeper and wakes it, or the sleeper sees what was published.
                sleepers.fetch_add(1);
                std::unique_lock<std::mutex> lock(mutex);
                more.wait(lock, [&] { return published.load() != next || closed.load(); });
                lock.unlock();
                sleepers.fetch_sub(1);
                return;
            }
        }
    }

    void Wake() {
        if (sleepers.load() == 0) return;
        std::lock_guard<std::mutex> lock(mutex);
        more.notify_all();
    }

    // Draws every entry into the rows of thread `index` of `count` (the flush of a queue that did
    // not stream).
    static void DrawAll(void* data, unsigned int index) {
        Impl& q = *static_cast<Impl*>(data);
        const span::Rows rows{index, q.workers};
        if (q.clips.empty()) {
            for (size_t i = 0; i < q.entries; ++i) q.DrawEntry(i, rows, Clip(), q.counters[index]);
            return;
        }
        const size_t drawn = std::min(q.entries, q.overlayFrom);
        for (const Clip& clip : q.clips) {
            for (size_t i = 0; i < drawn; ++i) q.DrawEntry(i, rows, clip, q.counters[index]);
            if (drawn < q.entries) q.PutOverlayOn(rows, clip);
        }
    }

    // The areas the waiting entries cover inside the clip rectangles, which decide whether the
    // threads share the drawing.
    void ClippedAreas() {
        triangleArea = clearArea = 0;
        for (const Clip& clip : clips) AddClippedAreas(clip);
    }
    void AddClippedAreas(const Clip& clip) {
        for (size_t i = 0; i < entries; ++i) {
            const Entry& entry = EntryAt(i);
            const bool clear = !DrawAt(entry.draw).kernel;
            const int64_t minX = clear ? clip.minX : std::max(entry.triangle.minX, clip.minX);
            const int64_t minY = clear ? clip.minY : std::max(entry.triangle.minY, clip.minY);
            const int64_t maxX = clear ? clip.maxX : std::min(entry.triangle.maxX, clip.maxX);
            const int64_t maxY = clear ? clip.maxY : std::min(entry.triangle.maxY, clip.maxY);
            if (minX < maxX && minY < maxY)
                (clear ? clearArea : triangleArea) += (maxX - minX) * (maxY - minY);
        }
    }

    // Forgets every waiting entry (drawn, or not needed).
    void DropAll() {
        entries = 0;
        draws = 0;
        triangleArea = clearArea = 0;
    }

    void Publish() {
        if (!streaming) {
            // A compared frame is drawn once it is known where it differs; a survey never.
            if ((comparing && !flushedInFrame) || surveying) return;
            if (!threads || threads->Count() < 2 || triangleArea < int64_t(threads->MinimumPixels() / 8))
                return;
            streaming = true;
            workers = std::min(threads->Count() - 1, kMaxWorkers);
            published.store(0);
            closed.store(false);
            threads->Start(&Impl::Consume, this, workers + 1);
        }
        published.store(entries);
        Wake();
    }
};

DrawQueue::DrawQueue() : m_pImpl(new Impl) {}

DrawQueue::~DrawQueue() {
    // Workers may still read the entries: they finish first (and draw into a framebuffer that
    // outlives its queue).
    Impl& q = *m_pImpl;
    if (q.streaming) {
        q.closed.store(true);
        q.Wake();
        q.threads->Wait();
    }
}

bool DrawQueue::Empty() const {
    return m_pImpl->entries == 0;
}

void DrawQueue::SetTarget(Framebuffer& fb, DrawThreads* threads) {
    Impl& q = *m_pImpl;
    if (q.target != &fb || (q.streaming && q.threads != threads)) {
        // The frame's entries are of one framebuffer.
        if (q.target != &fb && q.target != nullptr && q.inFrame) q.Taint();
        Flush();
    }
    q.target = &fb;
    q.threads = threads;
}

void DrawQueue::AddDraw(const span::DrawPlan& plan, span::Kernel kernel, DrawStats* stats) {
    Impl& q = *m_pImpl;
    if (q.Full()) Flush();
    if (!q.inFrame) q.previousValid = false;
    Impl::Draw& draw = q.NewDraw();
    draw.plan = plan;
    draw.kernel = kernel;
    draw.stats = stats;
    if (q.comparing) {
        if (q.drawHashes.size() < q.draws) q.drawHashes.resize(q.draws);
        q.drawHashes[q.draws - 1] = HashPlan(plan, kernel);
    }
}

bool DrawQueue::AddTriangle(const span::Triangle& t) {
    Impl& q = *m_pImpl;
    Impl::Entry& entry = q.NewEntry();
    entry.triangle = t;
    entry.draw = q.draws - 1;
    if (q.comparing) {
        Hasher h;
        h.Add(q.drawHashes[entry.draw]);
        h.AddWords(&t, sizeof t);
        const span::DrawPlan& plan = q.DrawAt(entry.draw).plan;
        const float written =
            plan.depthTest && plan.depthWrite ? Impl::DepthBound(t.z, t, false, q.surveying) : INFINITY;
        q.current.push_back(Impl::Seen{h.h, t.minX, t.minY, t.maxX, t.maxY, written, q.MaskOf(plan, t)});
    }
    q.triangleArea += (t.maxX - t.minX) * (t.maxY - t.minY);
    if (q.entries % kPublishEvery == 0) q.Publish();
    if (!q.Full()) return true;
    Flush();
    return false;
}

void DrawQueue::EndDraw() {
    m_pImpl->Publish();
}

void DrawQueue::Clear(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil, DrawThreads* threads) {
    SetTarget(fb, threads);
    Impl& q = *m_pImpl;
    if (q.Full()) Flush();
    Impl::Draw& clear = q.NewDraw();
    clear.plan.color = fb.color.data();
    clear.plan.depth = fb.depth.data();
    clear.plan.width = fb.width;
    clear.kernel = nullptr;
    clear.stats = nullptr;
    clear.argb = argb;
    clear.depth = depth;
    clear.stencil = stencil;
    clear.stencilPlane = fb.stencil.data();
    clear.height = fb.height;
    q.NewEntry().draw = q.draws - 1;
    q.clearArea += int64_t(fb.width) * fb.height;
    if (!q.inFrame) q.previousValid = false;
    if (q.comparing) {
        Hasher h;
        h.Add(fb.color.data());
        h.Add(uint64_t(argb) | uint64_t(stencil) << 32);
        h.Add(depth);
        h.Add(uint64_t(fb.width) | uint64_t(fb.height) << 32);
        q.current.push_back(Impl::Seen{h.h, 0, 0, int64_t(fb.width), int64_t(fb.height), depth});
    }
    q.Publish();
}

void DrawQueue::BeginFrame(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil,
                           DrawThreads* threads) {
    Impl& q = *m_pImpl;
    if (q.inFrame) EndFrame();
    SetTarget(fb, threads);
    Flush();
    q.inFrame = true;
    q.AgeTexelTables();
    q.tainted = false;
    q.flushedInFrame = false;
    q.changedShare = 0.0;
    q.drawnAs = Impl::kWhole;
    q.drawingFlushes = 0;
    q.drawnPieces.clear();
    q.current.clear();
    q.currentMasks.Clear();
    q.surveying = false;
    q.comparing = q.restFrames == 0;
    if (q.restFrames > 0) --q.restFrames;
    Clear(fb, argb, depth, stencil, threads);
}

bool DrawQueue::SurveyWanted() {
    Impl& q = *m_pImpl;
    if (q.restFrames == 0) return true;
    --q.restFrames;
    q.previousValid = false;
    return false;
}

bool DrawQueue::SurveyCompares() const {
    return m_pImpl->previousValid;
}

void DrawQueue::BeginSurvey(Framebuffer& fb, uint32_t argb, float depth, uint8_t stencil) {
    Impl& q = *m_pImpl;
    if (q.inFrame) EndFrame();
    SetTarget(fb, nullptr);
    Flush();
    q.inFrame = true;
    q.AgeTexelTables();
    q.surveying = true;
    q.surveyDropped = false;
    q.tainted = false;
    q.flushedInFrame = false;
    q.changedShare = 0.0;
    q.drawnAs = Impl::kWhole;
    q.current.clear();
    q.currentMasks.Clear();
    q.comparing = true;
    Clear(fb, argb, depth, stencil, nullptr);
}

DrawQueue::Change DrawQueue::EndSurvey() {
    Impl& q = *m_pImpl;
    Change change;
    if (!q.inFrame || !q.surveying) return change;
    Impl::Clip changed;
    bool compared = false;
    if (!q.tainted && !q.surveyDropped) {
        // Where the difference shows: the pieces, and the box round them.
        std::vector<Impl::Clip> rects;
        bool hid = false;
        compared = q.VisibleChanges(rects, hid);
        for (const Impl::Clip& rect : rects) {
            changed = changed.on ? Impl::Union(changed, rect) : rect;
            change.pieces.push_back(
                Rect{uint32_t(rect.minX), uint32_t(rect.minY), uint32_t(rect.maxX), uint32_t(rect.maxY)});
        }
    } else if (!q.tainted) {
        compared = q.Differences(changed);
        if (changed.on)
            change.pieces.push_back(Rect{uint32_t(changed.minX), uint32_t(changed.minY),
                                         uint32_t(changed.maxX), uint32_t(changed.maxY)});
    }
    change.compared = compared;
    if (compared) {
        const double area = double(q.target->width) * double(q.target->height);
        // Pieces apart are drawn each on its own: what they hold, not the box round them.
        double pixels = 0.0;
        for (const Rect& piece : change.pieces)
            pixels += double(piece.right - piece.left) * double(piece.bottom - piece.top);
        q.changedShare = area > 0 ? pixels / area : 1.0;
        if (!changed.on) {
            change.kind = Change::Same;
            q.drawnAs = Impl::kSame;
        } else if (q.changedShare < kWholeShare) {
            change.kind = Change::Partial;
            change.rect = Rect{uint32_t(changed.minX), uint32_t(changed.minY), uint32_t(changed.maxX),
                               uint32_t(changed.maxY)};
            q.drawnAs = Impl::kPartial;
            q.frameCounts.pixels += uint64_t(pixels);
            q.clips.clear();
            for (const Rect& piece : change.pieces)
                q.clips.push_back(Impl::Clip{true, piece.left, piece.top, piece.right, piece.bottom, 0});
            change.overlayId = q.PlanOverlay(q.overlay.id);
            if (change.overlayId != 0) {
                change.overlayFrom = q.overlayFrom;
                if (change.overlayId != q.overlay.id) ++q.frameCounts.layered;
                q.overlay.id = change.overlayId;
                q.overlay.putOn = true;
                ++q.frameCounts.overlaid;
            }
            q.clips.clear();
            q.overlayFrom = SIZE_MAX;
        }
    }
    if (change.kind != Change::Partial) change.pieces.clear();
    // A back end that clears every piece before it draws would blend twice where two overlap:
    // the pieces are kept apart.
    DisjoinRects(change.pieces);
    q.DropAll();
    EndFrame();
    q.surveying = false;
    q.surveyDropped = false;
    return change;
}

void DisjoinRects(std::vector<Rect>& rects) {
    std::vector<Rect> apart, parts, next;
    for (const Rect& rect : rects) {
        if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
        parts.assign(1, rect);
        for (const Rect& taken : apart) {
            next.clear();
            for (const Rect& p : parts) {
                if (p.right <= taken.left || taken.right <= p.left || p.bottom <= taken.top ||
                    taken.bottom <= p.top) {
                    next.push_back(p);
                    continue;
                }
                const uint32_t top = std::max(p.top, taken.top), bottom = std::min(p.bottom, taken.bottom);
                if (p.top < top) next.push_back(Rect{p.left, p.top, p.right, top});
                if (bottom < p.bottom) next.push_back(Rect{p.left, bottom, p.right, p.bottom});
                if (p.left < taken.left) next.push_back(Rect{p.left, top, taken.left, bottom});
                if (taken.right < p.right) next.push_back(Rect{taken.right, top, p.right, bottom});
            }
            parts.swap(next);
        }
        apart.insert(apart.end(), parts.begin(), parts.end());
    }
    rects.swap(apart);
}

size_t DrawQueue::SurveyedTriangles() const {
    return m_pImpl->current.size();
}

bool DrawQueue::SurveyedBox(size_t from, Rect& box) const {
    const Impl& q = *m_pImpl;
    bool any = false;
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t i = from; i < q.current.size(); ++i) {
        const Impl::Seen& seen = q.current[i];
        if (seen.minX >= seen.maxX || seen.minY >= seen.maxY) continue;
        if (!any) {
            minX = seen.minX, minY = seen.minY, maxX = seen.maxX, maxY = seen.maxY;
            any = true;
            continue;
        }
        minX = std::min(minX, seen.minX), minY = std::min(minY, seen.minY);
        maxX = std::max(maxX, seen.maxX), maxY = std::max(maxY, seen.maxY);
    }
    if (any)
        box = Rect{uint32_t(std::max<int64_t>(0, minX)), uint32_t(std::max<int64_t>(0, minY)),
                   uint32_t(std::max<int64_t>(0, maxX)), uint32_t(std::max<int64_t>(0, maxY))};
    return any;
}

void DrawQueue::EndFrame() {
    Impl& q = *m_pImpl;
    if (!q.inFrame) return;
    q.endingFrame = true;
    Flush();
    q.endingFrame = false;
    q.inFrame = false;
    ++(q.drawnAs == Impl::kSame      ? q.frameCounts.same
       : q.drawnAs == Impl::kPartial ? q.frameCounts.partial
                                     : q.frameCounts.whole);
    if (!q.comparing || q.tainted || !q.target) {
        q.previousValid = false;
    } else {
        q.previous.swap(q.current);
        std::swap(q.previousMasks, q.currentMasks);
        q.previousValid = true;
        q.previousColor = q.target->color.data();
        q.previousWidth = q.target->width;
        q.previousHeight = q.target->height;
        // Frames that keep changing almost everywhere are not compared for a while.
        q.busyFrames = q.changedShare >= kWholeShare ? q.busyFrames + 1 : 0;
        if (q.busyFrames >= kBusyFrames) {
            q.busyFrames = 0;
            q.restFrames = kRestFrames;
            // A scene that moves everywhere (a match) has no still overlay: its layers go.
            q.overlay = Impl::Overlay();
        }
    }
    q.comparing = false;
    q.current.clear();
    q.currentMasks.Clear();
}

void DrawQueue::Forget() {
    Impl& q = *m_pImpl;
    q.previousValid = false;
    q.overlay.putOn = false;
    if (q.inFrame) q.tainted = true;
}

void DrawQueue::SetExact(bool exact) {
    Impl& q = *m_pImpl;
    // What earlier frames put on from layers stays where later frames do not change: the next
    // frame is drawn whole.
    if (exact && !q.exact && q.overlay.putOn) Forget();
    q.exact = exact;
}

void DrawQueue::NoteDirectDraw() {
    Forget();
}

DrawQueue::Change DrawQueue::LastFrameDrawn() const {
    const Impl& q = *m_pImpl;
    Change change;
    if (q.inFrame) return change;
    if (q.drawnAs == Impl::kSame && q.drawingFlushes == 0) {
        change.kind = Change::Same;
    } else if (q.drawnAs == Impl::kPartial && q.drawingFlushes == 1 && !q.drawnPieces.empty()) {
        change.kind = Change::Partial;
        change.pieces = q.drawnPieces;
        change.rect = change.pieces[0];
        for (const Rect& r : change.pieces)
            change.rect = Rect{std::min(change.rect.left, r.left), std::min(change.rect.top, r.top),
                               std::max(change.rect.right, r.right), std::max(change.rect.bottom, r.bottom)};
    }
    return change;
}

const DrawQueue::FrameCounts& DrawQueue::GetFrameCounts() const {
    return m_pImpl->frameCounts;
}

void DrawQueue::Flush() {
    Impl& q = *m_pImpl;
    if (q.entries == 0) return;
    // A survey draws nothing; it keeps its entries for EndSurvey while they fit.
    if (q.surveying) {
        if (q.inFrame && !q.Full()) return;
        q.DropAll();
        q.surveyDropped = true;
        return;
    }
    // The first flush of a compared frame draws only where the frame differs from the last one
    // (a frame that streams to the workers is never compared).
    // Only the last flush of a frame leaves hidden differences undrawn: after an earlier one a
    // draw that does not wait may read the depth.
    bool hid = false;
    if (q.inFrame && q.comparing && !q.flushedInFrame && !q.tainted && !q.streaming &&
        (q.endingFrame || !q.staleDepth)) {
        std::vector<Impl::Clip>& changed = q.clips;
        const double area = double(q.target->width) * double(q.target->height);
        if (!(q.endingFrame ? q.VisibleChanges(changed, hid) : q.ChangedRects(changed))) {
            q.changedShare = 0.0;
        } else if (changed.empty()) {
            q.changedShare = 0.0;
            q.drawnAs = Impl::kSame;
            if (hid) q.staleDepth = true;
            q.DropAll();
            q.flushedInFrame = true;
            return;
        } else {
            double pixels = 0.0;
            for (const Impl::Clip& rect : changed) pixels += double(Impl::Area(rect));
            q.changedShare = area > 0 ? pixels / area : 1.0;
            if (q.changedShare < kWholeShare) {
                q.drawnAs = Impl::kPartial;
                q.frameCounts.pixels += uint64_t(pixels);
                if (q.endingFrame) {
                    const uint64_t id = q.PlanOverlay(q.HoldsOverlayOf(*q.target) ? q.overlay.id : 0);
                    if (id != 0) {
                        if (id != q.overlay.id || !q.HoldsOverlayOf(*q.target)) q.DrawOverlayLayers(id);
                        q.overlay.putOn = true;
                        ++q.frameCounts.overlaid;
                        // The overlay's own depth is not written.
                        q.staleDepth = true;
                    }
                }
                q.ClippedAreas();
            } else {
                changed.clear();
            }
        }
        // What the frame hid keeps an earlier frame's depth; a frame drawn whole has none left.
        if (hid && q.drawnAs != Impl::kWhole) q.staleDepth = true;
    }
    if (q.inFrame && !q.flushedInFrame && q.clips.empty() && q.drawnAs == Impl::kWhole) q.staleDepth = false;
    if (q.inFrame) {
        q.flushedInFrame = true;
        if (q.drawingFlushes++ == 0 && q.drawnAs == Impl::kPartial)
            for (const Impl::Clip& c : q.clips)
                q.drawnPieces.push_back(
                    Rect{uint32_t(c.minX), uint32_t(c.minY), uint32_t(c.maxX), uint32_t(c.maxY)});
    }
    // Whose counts there are: the workers' (1 ... workers) of a stream, every thread's of a
    // shared flush, or the drawing thread's (0).
    unsigned int from = 0, to = 1;
    if (q.streaming) {
        q.published.store(q.entries);
        q.closed.store(true);
        q.Wake();
        q.threads->Wait();
        q.streaming = false;
        from = 1;
        to = q.workers + 1;
    } else if (q.threads && q.threads->Count() > 1 &&
               q.triangleArea + q.clearArea >= int64_t(q.threads->MinimumPixels())) {
        q.workers = std::min(q.threads->Count(), kMaxWorkers + 1);
        q.threads->Run(&Impl::DrawAll, &q, q.workers);
        to = q.workers;
    } else {
        q.workers = 1;
        Impl::DrawAll(&q, 0);
    }
    for (unsigned int t = from; t < to; ++t) {
        std::vector<span::Counters>& counts = q.counters[t];
        for (size_t d = 0; d < counts.size() && d < q.draws; ++d) {
            DrawStats* stats = q.DrawAt(d).stats;
            if (!stats) continue;
            stats->pixelsTested += counts[d].tested;
            stats->pixelsShaded += counts[d].shaded;
            stats->pixelsWritten += counts[d].written;
        }
        counts.clear();
    }
    q.DropAll();
    q.clips.clear();
    q.overlayFrom = SIZE_MAX;
}

}  // namespace OrvoRaster
