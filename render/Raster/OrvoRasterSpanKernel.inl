// The span kernel, written once over the lanes of the file that includes it (SSE2 or AVX2),
// inside that file's own namespace, after its lane header. It draws the rows of one triangle:
// for each row the covered span comes from the edge functions, then the span's pixels are
// depth-tested, interpolated, sampled, combined, fogged, alpha-tested and blended kLanes at a
// time, each step the operations of the per-pixel path (OrvoRasterPipeline.cpp, ShadePixel) in
// their order, so that every lane ends with the bits a pixel of that path gets.
//
// Only plain operations and the lane header's functions are used here: no inline function of
// a shared header, which the AVX2 build would compile for AVX2 for the whole program.
//
// Beside the general kernel (DrawRows) there are kernels written for the states of common
// draws (KernelFor), which the pipeline takes when a draw has those states.

namespace {

using span::Counters;
using span::DrawPlan;
using span::Rows;
using span::StagePlan;
using span::Triangle;

constexpr float kToUnit = 1.0f / 255.0f;

struct C4 {
    F c[4];  // red, green, blue, alpha
};

inline M All() {
    return LanesBelow(kLanes);
}

// v < 0 ? 0 : (v > 1 ? 1 : v)
inline F Clamp01(F v) {
    return MinPs(Set(1.0f), MaxPs(Set(0.0f), v));
}

inline C4 Saturate(const C4& x) {
    return C4{{Clamp01(x.c[0]), Clamp01(x.c[1]), Clamp01(x.c[2]), Clamp01(x.c[3])}};
}

// min(1, max(0, c)) * 255 + 0.5, truncated
inline I ToByte(F c) {
    return Trunc(MinPs(MaxPs(c, Set(0.0f)), Set(1.0f)) * Set(255.0f) + Set(0.5f));
}

inline I Pack(const C4& x) {
    return Shl(ToByte(x.c[3]), 24) | Shl(ToByte(x.c[0]), 16) | Shl(ToByte(x.c[1]), 8) | ToByte(x.c[2]);
}

inline C4 Unpack(I argb) {
    const I byte = SetI(0xFF);
    const F k = Set(kToUnit);
    return C4{{ToFloat(Shr(argb, 16) & byte) * k, ToFloat(Shr(argb, 8) & byte) * k, ToFloat(argb & byte) * k,
               ToFloat(Shr(argb, 24)) * k}};
}

inline C4 Splat(const Color& x, float alpha) {
    return C4{{Set(x.r), Set(x.g), Set(x.b), Set(alpha)}};
}

inline M Compare(uint32_t func, F a, F b) {
    switch (func) {
        case kCmpNever:
            return None();
        case kCmpLess:
            return Lt(a, b);
        case kCmpLessEqual:
            return Le(a, b);
        case kCmpEqual:
            return Eq(a, b);
        case kCmpNotEqual:
            return Ne(a, b);
        case kCmpGreaterEqual:
            return Ge(a, b);
        case kCmpGreater:
            return Gt(a, b);
        default:
            return All();
    }
}

inline int Count(int bits) {
    return __builtin_popcount(static_cast<unsigned>(bits));
}

// --- Texture sampling ---------------------------------------------------------------------------

// Whether an axis of that size is addressed by the lanes (powers of two wrap and mirror by a
// mask; others wrap by a remainder, which the per-pixel sampler does).
inline bool LaneAddressed(uint32_t size, uint32_t mode) {
    return size <= 1 || mode == kAddressClamp || (size & (size - 1)) == 0;
}

inline bool LaneAddressed(const TextureLevel& level, uint32_t mode) {
    return LaneAddressed(level.width, mode) && LaneAddressed(level.height, mode);
}

inline I Address(I i, uint32_t size, uint32_t mode) {
    const int32_t n = static_cast<int32_t>(size);
    if (n <= 1) return SetI(0);
    if (mode == kAddressClamp) return MinI(MaxI(i, SetI(0)), SetI(n - 1));
    if (mode == kAddressMirror) {
        const I m = i & SetI(2 * n - 1);
        return Select(LtI(m, SetI(n)), m, SetI(2 * n - 1) - m);
    }
    return i & SetI(n - 1);
}

inline C4 Texels(const TextureLevel& level, I x, I y) {
    return Unpack(GatherNear(level.texels, MulLo(y, SetI(static_cast<int32_t>(level.width))) + x,
                             level.width * level.height));
}

inline C4 SamplePoint(const TextureLevel& level, uint32_t mode, F u, F v) {
    const I x = Address(Trunc(Floor(u * Set(static_cast<float>(level.width)))), level.width, mode);
    const I y = Address(Trunc(Floor(v * Set(static_cast<float>(level.height)))), level.height, mode);
    return Texels(level, x, y);
}

inline C4 SampleLinear(const TextureLevel& level, uint32_t mode, F u, F v) {
    const F fx = u * Set(static_cast<float>(level.width)) - Set(0.5f);
    const F fy = v * Set(static_cast<float>(level.height)) - Set(0.5f);
    const F x0f = Floor(fx), y0f = Floor(fy);
    const F tx = fx - x0f, ty = fy - y0f;
    const I x0 = Trunc(x0f), y0 = Trunc(y0f);
    const I xa = Address(x0, level.width, mode), xb = Address(x0 + SetI(1), level.width, mode);
    const I ya = Address(y0, level.height, mode), yb = Address(y0 + SetI(1), level.height, mode);
    const C4 c00 = Texels(level, xa, ya), c10 = Texels(level, xb, ya);
    const C4 c01 = Texels(level, xa, yb), c11 = Texels(level, xb, yb);
    const F sx = Set(1.0f) - tx, sy = Set(1.0f) - ty;
    C4 out;
    for (int ch = 0; ch < 4; ++ch)
        out.c[ch] = (c00.c[ch] * sx + c10.c[ch] * tx) * sy + (c01.c[ch] * sx + c11.c[ch] * tx) * ty;
    return out;
}

inline C4 SampleLevel(const TextureLevel& level, uint32_t filter, uint32_t mode, F u, F v) {
    if (filter == kFilterLinear || filter == kFilterAnisotropic) return SampleLinear(level, mode, u, v);
    return SamplePoint(level, mode, u, v);
}

// One level with one filter for all lanes; lanes whose coordinates are not numbers get nothing.
inline C4 SampleLevelOf(const TextureView& texture, uint32_t level, uint32_t filter, uint32_t mode, F u,
                        F v) {
    const M finite = Eq(u - u, Set(0.0f)) & Eq(v - v, Set(0.0f));
    u = MinPs(Set(65536.0f), MaxPs(Set(-65536.0f), u));
    v = MinPs(Set(65536.0f), MaxPs(Set(-65536.0f), v));
    C4 out = SampleLevel(texture.levels[level], filter, mode, u, v);
    for (int ch = 0; ch < 4; ++ch) out.c[ch] = Select(finite, out.c[ch], Set(0.0f));
    return out;
}

inline C4 SampleLevel0(const TextureView& texture, uint32_t filter, uint32_t mode, F u, F v) {
    return SampleLevelOf(texture, 0, filter, mode, u, v);
}

// The footprint's level of detail, as the per-pixel path works it out.
inline float DetailOf(float rho2) {
    return rho2 > 0.0f ? 0.5f * log2f(rho2) : -1.0f;
}

// The per-pixel sampler, lane by lane, for what the lanes do not do themselves.
C4 SampleEachLane(const StagePlan& stage, F u, F v, const F* rho2, int bits) {
    alignas(32) float us[kLanes], vs[kLanes], rho[kLanes], out[4][kLanes] = {};
    Store(us, u);
    Store(vs, v);
    if (rho2) Store(rho, *rho2);
    for (int i = 0; i < kLanes; ++i) {
        if (!((bits >> i) & 1)) continue;
        const float lod = rho2 ? DetailOf(rho[i]) : 0.0f;
        const Color c = Sample(*stage.texture, stage.sampler, us[i], vs[i], lod);
        out[0][i] = c.r;
        out[1][i] = c.g;
        out[2][i] = c.b;
        out[3][i] = c.a;
    }
    return C4{{Load(out[0]), Load(out[1]), Load(out[2]), Load(out[3])}};
}

// Minified lanes of a mipmapped texture take their levels from their footprints (each lane's
// level of detail from the per-pixel formula). Where they all share their levels, the levels
// are sampled by the lanes; otherwise every lane goes through the per-pixel sampler.
C4 SampleMipmapped(const StagePlan& stage, F u, F v, F rho2, int bits, int minifiedBits) {
    const TextureView& texture = *stage.texture;
    const Sampler& sm = stage.sampler;
    alignas(32) float rho[kLanes], fraction[kLanes] = {};
    Store(rho, rho2);
    const float maxLevel = static_cast<float>(texture.levelCount - 1);
    const bool nearest = sm.mipFilter == kFilterPoint;
    uint32_t low = 0, high = 0;
    bool first = true;
    for (int i = 0; i < kLanes; ++i) {
        if (!((minifiedBits >> i) & 1)) continue;
        const float lod = DetailOf(rho[i]);
        uint32_t l0, l1;
        if (nearest) {
            const float rounded = floorf(lod + 0.5f);
            l0 = l1 = static_cast<uint32_t>(maxLevel < rounded ? maxLevel : rounded);
        } else {
            const float l = maxLevel < lod ? maxLevel : lod;
            l0 = static_cast<uint32_t>(l);
            l1 = l0 + 1 < texture.levelCount - 1 ? l0 + 1 : texture.levelCount - 1;
            fraction[i] = l - static_cast<float>(l0);
        }
        if (first) {
            low = l0;
            high = l1;
            first = false;
        } else if (l0 != low || l1 != high) {
            return SampleEachLane(stage, u, v, &rho2, bits);
        }
    }
    if (!LaneAddressed(texture.levels[low], sm.address) || !LaneAddressed(texture.levels[high], sm.address))
        return SampleEachLane(stage, u, v, &rho2, bits);
    C4 out = SampleLevelOf(texture, low, sm.minFilter, sm.address, u, v);
    if (high != low) {
        const F t = Load(fraction);
        const M blend = Ne(t, Set(0.0f));
        if (Bits(blend) & minifiedBits) {
            const C4 next = SampleLevelOf(texture, high, sm.minFilter, sm.address, u, v);
            for (int ch = 0; ch < 4; ++ch)
                out.c[ch] = Select(blend, out.c[ch] + (next.c[ch] - out.c[ch]) * t, out.c[ch]);
        }
    }
    if (minifiedBits == bits) return out;
    const M minified = Gt(rho2, Set(1.0f));
    const C4 magnified = SampleLevel0(texture, sm.magFilter, sm.address, u, v);
    for (int ch = 0; ch < 4; ++ch) out.c[ch] = Select(minified, out.c[ch], magnified.c[ch]);
    return out;
}

C4 SampleStage(const StagePlan& stage, F u, F v, const F* rho2, int bits) {
    const TextureView& texture = *stage.texture;
    const Sampler& sm = stage.sampler;
    if (!LaneAddressed(texture.levels[0], sm.address)) return SampleEachLane(stage, u, v, rho2, bits);
    if (!stage.lod) return SampleLevel0(texture, sm.magFilter, sm.address, u, v);
    // A footprint above one texel minifies (its level of detail is above 0).
    const M minified = Gt(*rho2, Set(1.0f));
    const int minifiedBits = Bits(minified) & bits;
    if (minifiedBits == 0) return SampleLevel0(texture, sm.magFilter, sm.address, u, v);
    if (stage.mips) return SampleMipmapped(stage, u, v, *rho2, bits, minifiedBits);
    if (minifiedBits == bits) return SampleLevel0(texture, sm.minFilter, sm.address, u, v);
    const C4 magnified = SampleLevel0(texture, sm.magFilter, sm.address, u, v);
    const C4 minifiedColor = SampleLevel0(texture, sm.minFilter, sm.address, u, v);
    C4 out;
    for (int ch = 0; ch < 4; ++ch) out.c[ch] = Select(minified, minifiedColor.c[ch], magnified.c[ch]);
    return out;
}

// --- Texture stages -----------------------------------------------------------------------------

inline F BlendBy(F x, F y, F t) {
    return x * t + y * (Set(1.0f) - t);
}

// One channel of a stage operation other than the dot product, not yet saturated.
inline F Operate(uint32_t op, F x, F y, F t) {
    switch (op) {
        case kTexOpSelectArg1:
            return x;
        case kTexOpSelectArg2:
            return y;
        case kTexOpModulate:
            return x * y;
        case kTexOpModulate2x:
            return Set(2.0f) * x * y;
        case kTexOpModulate4x:
            return Set(4.0f) * x * y;
        case kTexOpAdd:
            return x + y;
        case kTexOpAddSigned:
            return x + y - Set(0.5f);
        case kTexOpAddSigned2x:
            return Set(2.0f) * (x + y - Set(0.5f));
        case kTexOpAddSmooth:
            return x + y - x * y;
        case kTexOpSubtract:
            return x - y;
        case kTexOpBlendDiffuseAlpha:
        case kTexOpBlendTextureAlpha:
        case kTexOpBlendCurrentAlpha:
        case kTexOpBlendManualAlpha:
            return BlendBy(x, y, t);
        default:
            return x;
    }
}

inline F DotProduct(const C4& a, const C4& b) {
    const F h = Set(0.5f);
    return Set(4.0f) *
           ((a.c[0] - h) * (b.c[0] - h) + (a.c[1] - h) * (b.c[1] - h) + (a.c[2] - h) * (b.c[2] - h));
}

// The values a stage operation reads.
struct StageInputs {
    const C4* current;
    const C4* diffuse;
    const C4* specular;
    const C4* texel;
};

inline C4 Argument(uint32_t which, const StageInputs& in, const Color& manual, float manualAlpha) {
    switch (which) {
        case kArgDiffuse:
            return *in.diffuse;
        case kArgSpecular:
            return *in.specular;
        case kArgTexture:
            return *in.texel;
        case kArgManual:
            return Splat(manual, manualAlpha);
        default:
            return *in.current;
    }
}

inline F BlendFactorOf(const StageOperation& op, const StageInputs& in) {
    switch (op.op) {
        case kTexOpBlendDiffuseAlpha:
            return in.diffuse->c[3];
        case kTexOpBlendTextureAlpha:
            return in.texel->c[3];
        case kTexOpBlendCurrentAlpha:
            return in.current->c[3];
        default:
            return Set(op.factor);
    }
}

// The colour operation gives red, green and blue, the alpha operation alpha.
C4 CombineStage(const StagePlan& stage, const StageInputs& in) {
    const StageOperation& co = stage.color;
    const StageOperation& ao = stage.alpha;
    const C4 a1 = Argument(co.arg1, in, co.manual1, co.manual1.a);
    const C4 a2 = Argument(co.arg2, in, co.manual2, co.manual2.a);
    C4 out;
    if (co.op == kTexOpDotProduct3) {
        const F d = Clamp01(DotProduct(a1, a2));
        out.c[0] = out.c[1] = out.c[2] = d;
    } else {
        const F t = BlendFactorOf(co, in);
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = Clamp01(Operate(co.op, a1.c[ch], a2.c[ch], t));
    }
    const C4 b1 = Argument(ao.arg1, in, ao.manual1, ao.manualAlpha1);
    const C4 b2 = Argument(ao.arg2, in, ao.manual2, ao.manualAlpha2);
    if (ao.op == kTexOpDotProduct3)
        out.c[3] = Clamp01(DotProduct(b1, b2));
    else
        out.c[3] = Clamp01(Operate(ao.op, b1.c[3], b2.c[3], BlendFactorOf(ao, in)));
    return out;
}

// --- Blending -----------------------------------------------------------------------------------

inline F Factor(const DrawPlan& plan, uint32_t factor, int ch, const C4& src, const C4& dst) {
    switch (factor) {
        case kBlendZero:
            return Set(0.0f);
        case kBlendOne:
            return Set(1.0f);
        case kBlendSrcColor:
            return src.c[ch];
        case kBlendInvSrcColor:
            return Set(1.0f) - src.c[ch];
        case kBlendSrcAlpha:
            return src.c[3];
        case kBlendInvSrcAlpha:
            return Set(1.0f) - src.c[3];
        case kBlendDestColor:
            return dst.c[ch];
        case kBlendInvDestColor:
            return Set(1.0f) - dst.c[ch];
        case kBlendDestAlpha:
            return dst.c[3];
        case kBlendInvDestAlpha:
            return Set(1.0f) - dst.c[3];
        case kBlendConstant: {
            const Color& k = plan.blendConstant;
            return Set(ch == 0 ? k.r : ch == 1 ? k.g : ch == 2 ? k.b : k.a);
        }
        default:
            return Set(1.0f);
    }
}

C4 Blend(const DrawPlan& plan, const C4& src, const C4& dst) {
    C4 out;
    for (int ch = 0; ch < 4; ++ch) {
        const F s = src.c[ch] * Factor(plan, plan.srcBlend, ch, src, dst);
        const F d = dst.c[ch] * Factor(plan, plan.dstBlend, ch, src, dst);
        F r;
        switch (plan.blendOp) {
            case kBlendOpSubtract:
                r = s - d;
                break;
            case kBlendOpRevSubtract:
                r = d - s;
                break;
            case kBlendOpMin:
                r = MinPs(dst.c[ch], src.c[ch]);
                break;
            case kBlendOpMax:
                r = MaxPs(dst.c[ch], src.c[ch]);
                break;
            default:
                r = s + d;
                break;
        }
        out.c[ch] = Clamp01(r);
    }
    return out;
}

// --- Rows ---------------------------------------------------------------------------------------

// The values one row of a triangle shares: y + 0.5 times each plane's b.
struct RowTerms {
    F zb, qb;
    F varb[span::kMaxVars];
};

inline F AtPixel(const span::Plane& p, F fx, F yTerm) {
    return Set(p.a) * fx + yTerm + Set(p.c);
}

// Shades n (1 to kLanes) pixels from x on, all covered; pixels and depths point at pixel x.
void ShadeLanes(const DrawPlan& plan, const Triangle& tri, const RowTerms& row, int64_t x, int n,
                uint32_t* pixels, float* depths, Counters& counters) {
    counters.tested += static_cast<uint64_t>(n);
    // A span's last pixels are shaded in a copy, so nothing past the span is read or written.
    alignas(32) float depthLanes[kLanes] = {};
    alignas(32) uint32_t colorLanes[kLanes] = {};
    const bool partial = n < kLanes;
    float* depth = depths;
    uint32_t* color = pixels;
    if (partial) {
        for (int i = 0; i < n; ++i) {
            depthLanes[i] = depths[i];
            colorLanes[i] = pixels[i];
        }
        depth = depthLanes;
        color = colorLanes;
    }

    const F fx = ToFloat(Ramp(static_cast<int32_t>(x))) + Set(0.5f);
    const F z = Clamp01(AtPixel(tri.z, fx, row.zb));
    const F oldDepth = Load(depth);
    M pass = LanesBelow(n);
    if (plan.depthTest) pass = pass & Compare(plan.depthFunc, z, oldDepth);
    int bits = Bits(pass);
    if (!bits) return;
    counters.shaded += static_cast<uint64_t>(Count(bits));

    const F q = AtPixel(tri.q, fx, row.qb);
    const F w = Set(1.0f) / q;
    F var[span::kMaxVars];
    auto interpolate = [&](int i) {
        var[i] = (tri.zeroVars >> i) & 1u ? Set(0.0f) : AtPixel(tri.var[i], fx, row.varb[i]) * w;
    };
    for (int i = span::kVarDiffuse; i < span::kVarDiffuse + 4; ++i) interpolate(i);
    if (plan.specular)
        for (int i = span::kVarSpecular; i < span::kVarSpecular + 4; ++i) interpolate(i);
    if (plan.fog) interpolate(span::kVarFog);

    const C4 diffuse{{var[0], var[1], var[2], var[3]}};
    const C4 specular =
        plan.specular ? C4{{var[4], var[5], var[6], var[7]}} : C4{{Set(0), Set(0), Set(0), Set(0)}};
    C4 c = diffuse;
    if (plan.stageCount > 0) {
        const C4 white{{Set(1.0f), Set(1.0f), Set(1.0f), Set(1.0f)}};
        for (int s = 0; s < plan.stageCount; ++s) {
            const StagePlan& stage = plan.stages[s];
            if (!stage.combines) continue;
            C4 texel = white;
            if (stage.sampled) {
                const int iu = span::kVarUv + 2 * s, iv = iu + 1;
                interpolate(iu);
                interpolate(iv);
                F rho2 = Set(0.0f);
                if (stage.lod) {
                    const span::Plane& pu = tri.var[iu];
                    const span::Plane& pv = tri.var[iv];
                    const F tw = Set(stage.texW), th = Set(stage.texH);
                    const F dudx = (Set(pu.a) - var[iu] * Set(tri.q.a)) * w * tw;
                    const F dvdx = (Set(pv.a) - var[iv] * Set(tri.q.a)) * w * th;
                    const F dudy = (Set(pu.b) - var[iu] * Set(tri.q.b)) * w * tw;
                    const F dvdy = (Set(pv.b) - var[iv] * Set(tri.q.b)) * w * th;
                    rho2 = MaxPs(dudy * dudy + dvdy * dvdy, dudx * dudx + dvdx * dvdx);
                }
                texel = SampleStage(stage, var[iu], var[iv], stage.lod ? &rho2 : nullptr, bits);
            }
            const StageInputs in{&c, &diffuse, &specular, &texel};
            c = CombineStage(stage, in);
        }
    }
    if (plan.addSpecular)
        for (int ch = 0; ch < 3; ++ch) c.c[ch] = c.c[ch] + specular.c[ch];
    if (plan.fog) {
        const F f = Clamp01(var[span::kVarFog]);
        const F rest = Set(1.0f) - f;
        c.c[0] = c.c[0] * f + Set(plan.fogColor.r) * rest;
        c.c[1] = c.c[1] * f + Set(plan.fogColor.g) * rest;
        c.c[2] = c.c[2] * f + Set(plan.fogColor.b) * rest;
    }
    if (plan.alphaFunc != kCmpAlways) {
        const F alpha = ToFloat(Trunc(Clamp01(c.c[3]) * Set(255.0f) + Set(0.5f)));
        pass = pass & Compare(plan.alphaFunc, alpha, Set(static_cast<float>(plan.alphaRef)));
        bits = Bits(pass);
        if (!bits) return;
    }
    if (plan.depthTest && plan.depthWrite) Store(depth, Select(pass, z, oldDepth));

    const I old = LoadI(color);
    I out = plan.plainBlend ? Pack(c) : Pack(Blend(plan, Saturate(c), Unpack(old)));
    if (!plan.fullMask)
        out = (out & SetI(static_cast<int32_t>(plan.writeMask))) |
              (old & SetI(static_cast<int32_t>(~plan.writeMask)));
    StoreI(color, Select(pass, out, old));
    counters.written += static_cast<uint64_t>(Count(bits));
    if (partial) {
        for (int i = 0; i < n; ++i) {
            depths[i] = depthLanes[i];
            pixels[i] = colorLanes[i];
        }
    }
}

// Passes over the whole groups of kLanes pixels from x on (up to last) in which no pixel passes the
// depth test, counting them as tested, and returns where the first group with a passing pixel (or
// the span's partial end) starts. The depth of a pixel is worked out as ShadeLanes does it, so a
// group is passed over exactly when ShadeLanes would have left it at its depth test: a hidden
// surface costs a load and a compare per group. One loop per comparison, so none is chosen per
// group.
template <uint32_t kFunc>
int64_t SkipHidden(const span::Plane& zPlane, F zb, int64_t x, int64_t last, const float* depthRow) {
    F fx = ToFloat(Ramp(static_cast<int32_t>(x))) + Set(0.5f);
    const F step = Set(static_cast<float>(kLanes));
    // Two groups a step, so that their loads overlap.
    for (; last - x >= 2 * kLanes; x += 2 * kLanes, fx = fx + step + step) {
        const F z0 = Clamp01(AtPixel(zPlane, fx, zb));
        const F z1 = Clamp01(AtPixel(zPlane, fx + step, zb));
        const int pass0 = Bits(Compare(kFunc, z0, Load(depthRow + x)));
        const int pass1 = Bits(Compare(kFunc, z1, Load(depthRow + x + kLanes)));
        if (pass0 | pass1) return pass0 ? x : x + kLanes;
    }
    for (; last - x >= kLanes; x += kLanes, fx = fx + step) {
        const F z = Clamp01(AtPixel(zPlane, fx, zb));
        if (Bits(Compare(kFunc, z, Load(depthRow + x)))) break;
    }
    return x;
}

int64_t SkipHiddenLanes(const DrawPlan& plan, const Triangle& tri, F zb, int64_t x, int64_t last,
                        const float* depthRow, Counters& counters) {
    int64_t to = x;
    switch (plan.depthFunc) {
        case kCmpNever:
            to = x + (last - x) / kLanes * kLanes;
            break;
        case kCmpLess:
            to = SkipHidden<kCmpLess>(tri.z, zb, x, last, depthRow);
            break;
        case kCmpLessEqual:
            to = SkipHidden<kCmpLessEqual>(tri.z, zb, x, last, depthRow);
            break;
        case kCmpEqual:
            to = SkipHidden<kCmpEqual>(tri.z, zb, x, last, depthRow);
            break;
        case kCmpNotEqual:
            to = SkipHidden<kCmpNotEqual>(tri.z, zb, x, last, depthRow);
            break;
        case kCmpGreaterEqual:
            to = SkipHidden<kCmpGreaterEqual>(tri.z, zb, x, last, depthRow);
            break;
        case kCmpGreater:
            to = SkipHidden<kCmpGreater>(tri.z, zb, x, last, depthRow);
            break;
        default:  // every pixel passes
            break;
    }
    counters.tested += static_cast<uint64_t>(to - x);
    return to;
}

inline int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The covered pixels [from, to) of row y, false when there are none; the rows below come next,
// so their pixels are fetched while this one is shaded.
inline bool CoveredSpan(const DrawPlan& plan, const Triangle& tri, int64_t y, int64_t& from, int64_t& to) {
    // Edge e holds for x - minX from (or up to) a bound.
    int64_t first = 0, end = tri.maxX - tri.minX;
    for (int e = 0; e < 3; ++e) {
        const int64_t at = tri.rowStart[e] + (y - tri.minY) * tri.stepY[e] + tri.bias[e];
        const int64_t step = tri.stepX[e];
        if (step > 0) {
            const int64_t least = -FloorDiv(at, step);  // the least k with at + k step >= 0
            if (least > first) first = least;
        } else if (step < 0) {
            const int64_t upTo = FloorDiv(at, -step) + 1;
            if (upTo < end) end = upTo;
        } else if (at < 0) {
            return false;
        }
    }
    if (first >= end) return false;
    if (y + 1 < tri.maxY) {
        const size_t next = static_cast<size_t>(y + 1) * plan.width + static_cast<size_t>(tri.minX + first);
        for (int64_t k = 0; k < end - first; k += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(plan.color + next + static_cast<size_t>(k)),
                         _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(plan.depth + next + static_cast<size_t>(k)),
                         _MM_HINT_T0);
        }
    }
    from = tri.minX + first;
    to = tri.minX + end;
    return true;
}

void DrawRow(const DrawPlan& plan, const Triangle& tri, int64_t y, Counters& counters) {
    int64_t x = 0, last = 0;
    if (!CoveredSpan(plan, tri, y, x, last)) return;
    const size_t rowAt = static_cast<size_t>(y) * plan.width;
    const float fy = static_cast<float>(y) + 0.5f;
    RowTerms row;
    row.zb = Set(tri.z.b * fy);
    // A row hidden from its start on needs nothing but its depths.
    if (plan.depthTest) x = SkipHiddenLanes(plan, tri, row.zb, x, last, plan.depth + rowAt, counters);
    if (x >= last) return;
    row.qb = Set(tri.q.b * fy);
    for (int i = 0; i < span::kMaxVars; ++i) row.varb[i] = Set(tri.var[i].b * fy);
    while (x < last) {
        if (plan.depthTest) x = SkipHiddenLanes(plan, tri, row.zb, x, last, plan.depth + rowAt, counters);
        if (x >= last) break;
        const int n = last - x < kLanes ? static_cast<int>(last - x) : kLanes;
        ShadeLanes(plan, tri, row, x, n, plan.color + rowAt + static_cast<size_t>(x),
                   plan.depth + rowAt + static_cast<size_t>(x), counters);
        x += kLanes;
    }
}

typedef void (*RowDrawer)(const DrawPlan& plan, const Triangle& tri, int64_t y, Counters& counters);

template <RowDrawer kDrawRow>
void DrawRowsBy(const DrawPlan& plan, const Triangle& tri, Rows rows, Counters& counters) {
    if (rows.count <= 1) {
        for (int64_t y = tri.minY; y < tri.maxY; ++y) kDrawRow(plan, tri, y, counters);
        return;
    }
    // The bands of this thread: band b holds rows [b << kBandShift, (b + 1) << kBandShift).
    const int64_t count = rows.count;
    int64_t band = tri.minY >> span::kBandShift;
    band += (static_cast<int64_t>(rows.index) - band % count + count) % count;
    for (; (band << span::kBandShift) < tri.maxY; band += count) {
        const int64_t from = band << span::kBandShift;
        const int64_t to = (band + 1) << span::kBandShift;
        for (int64_t y = from < tri.minY ? tri.minY : from; y < to && y < tri.maxY; ++y)
            kDrawRow(plan, tri, y, counters);
    }
}

void DrawRows(const DrawPlan& plan, const Triangle& tri, Rows rows, Counters& counters) {
    DrawRowsBy<DrawRow>(plan, tri, rows, counters);
}

// --- Blended, linearly sampled textures --------------------------------------------------------

// The draws behind most pixels of a screen over a 3D backdrop (the sky's clouds, the panels):
// one stage modulating the diffuse colour by a texture sampled linearly at level 0 and
// addressed by the lanes, blended over the framebuffer by its alpha (source alpha, inverse
// source alpha), with no specular, fog or write mask. Their kernel makes every choice of the
// general one once per draw (the address mode, the depth and alpha tests are template
// arguments) and keeps the general one's operations in their order, so it writes the same bits.

// At stage 0 the current colour is the diffuse one.
inline bool IsDiffuseAtFirstStage(uint32_t arg) {
    return arg == kArgDiffuse || arg == kArgCurrent;
}

// Texture times diffuse (in either order: a product of two floats does not depend on it).
inline bool ModulatesTexture(const StageOperation& op) {
    return op.op == kTexOpModulate && ((op.arg1 == kArgTexture && IsDiffuseAtFirstStage(op.arg2)) ||
                                       (op.arg2 == kArgTexture && IsDiffuseAtFirstStage(op.arg1)));
}

bool BlendsLinearTexture(const DrawPlan& plan) {
    if (plan.stageCount != 1) return false;
    const StagePlan& stage = plan.stages[0];
    const uint32_t filter = stage.sampler.magFilter;
    return stage.combines && stage.sampled && !stage.lod &&
           (filter == kFilterLinear || filter == kFilterAnisotropic) &&
           LaneAddressed(stage.texture->levels[0], stage.sampler.address) && ModulatesTexture(stage.color) &&
           ModulatesTexture(stage.alpha) && !plan.specular && !plan.addSpecular && !plan.fog &&
           plan.srcBlend == kBlendSrcAlpha && plan.dstBlend == kBlendInvSrcAlpha &&
           plan.blendOp == kBlendOpAdd && plan.fullMask;
}

// The texture's level 0 as those draws sample it, worked out once per draw.
struct LinearLevel {
    const uint32_t* texels;
    uint32_t width, height, size;
};

// The general kernel's values and operations, written out channel by channel so that they stay
// in registers: the compiler keeps the general kernel's four-channel arrays in memory.
struct Channels {
    F r, g, b, a;
};

[[gnu::always_inline]] inline Channels UnpackChannels(I argb) {
    const I byte = SetI(0xFF);
    const F k = Set(kToUnit);
    return Channels{ToFloat(Shr(argb, 16) & byte) * k, ToFloat(Shr(argb, 8) & byte) * k,
                    ToFloat(argb & byte) * k, ToFloat(Shr(argb, 24)) * k};
}

template <uint32_t kMode>
[[gnu::always_inline]] inline I AddressAs(I i, uint32_t size) {
    return Address(i, size, kMode);
}

// SampleLevelOf at level 0 with the linear filter, in two halves: what depends on v (which a
// row of a quad on the screen's axes shares) and what depends on u.
struct TexelRows {
    M finite;
    I rowA, rowB;
    F ty, sy;
};

template <uint32_t kMode>
[[gnu::always_inline]] inline TexelRows TexelRowsAt(const LinearLevel& level, F v) {
    TexelRows out;
    out.finite = Eq(v - v, Set(0.0f));
    v = MinPs(Set(65536.0f), MaxPs(Set(-65536.0f), v));
    const F fy = v * Set(static_cast<float>(level.height)) - Set(0.5f);
    const F y0f = Floor(fy);
    out.ty = fy - y0f;
    const I y0 = Trunc(y0f);
    const I width = SetI(static_cast<int32_t>(level.width));
    out.rowA = MulLo(AddressAs<kMode>(y0, level.height), width);
    out.rowB = MulLo(AddressAs<kMode>(y0 + SetI(1), level.height), width);
    out.sy = Set(1.0f) - out.ty;
    return out;
}

// The four texels of every lane from one load of each texel row where, as in a row of a quad
// on the screen's axes magnified or about one to one, every lane's two texels lie among the
// kLanes from the first lane's: each row is unpacked once and its channels permuted, the same
// values as texels unpacked one by one. False where they do not lie so.
[[gnu::always_inline]] inline bool NearTexels(const LinearLevel& level, const TexelRows& rows, I xa, I xb,
                                              Channels& c00, Channels& c10, Channels& c01, Channels& c11) {
    const int32_t first = First(xa);
    const I offA = xa - SetI(first), offB = xb - SetI(first);
    // Offsets in [0, kLanes): shifted right (as unsigned) by log2 kLanes they are zero.
    const I beyond = Shr(offA | offB, kLanes == 8 ? 3 : 2);
    const int64_t rowA = First(rows.rowA), rowB = First(rows.rowB);
    if (Bits(LtI(beyond, SetI(1))) != Bits(All()) || first < 0 || rowA + first + kLanes > level.size ||
        rowB + first + kLanes > level.size)
        return false;
    const Channels a = UnpackChannels(LoadI(level.texels + rowA + first));
    const Channels b = UnpackChannels(LoadI(level.texels + rowB + first));
    c00 = Channels{Permute(a.r, offA), Permute(a.g, offA), Permute(a.b, offA), Permute(a.a, offA)};
    c10 = Channels{Permute(a.r, offB), Permute(a.g, offB), Permute(a.b, offB), Permute(a.a, offB)};
    c01 = Channels{Permute(b.r, offA), Permute(b.g, offA), Permute(b.b, offA), Permute(b.a, offA)};
    c11 = Channels{Permute(b.r, offB), Permute(b.g, offB), Permute(b.b, offB), Permute(b.a, offB)};
    return true;
}

// kSharedRows: every lane has the same texel rows.
template <uint32_t kMode, bool kSharedRows>
[[gnu::always_inline]] inline Channels SampleLinearAs(const LinearLevel& level, const TexelRows& rows, F u) {
    const M finite = Eq(u - u, Set(0.0f)) & rows.finite;
    u = MinPs(Set(65536.0f), MaxPs(Set(-65536.0f), u));
    const F fx = u * Set(static_cast<float>(level.width)) - Set(0.5f);
    const F x0f = Floor(fx);
    const F tx = fx - x0f;
    const I x0 = Trunc(x0f);
    const I xa = AddressAs<kMode>(x0, level.width), xb = AddressAs<kMode>(x0 + SetI(1), level.width);
    Channels c00, c10, c01, c11;
    if (!(kPermutes && kSharedRows && NearTexels(level, rows, xa, xb, c00, c10, c01, c11))) {
        c00 = UnpackChannels(GatherNear(level.texels, rows.rowA + xa, level.size));
        c10 = UnpackChannels(GatherNear(level.texels, rows.rowA + xb, level.size));
        c01 = UnpackChannels(GatherNear(level.texels, rows.rowB + xa, level.size));
        c11 = UnpackChannels(GatherNear(level.texels, rows.rowB + xb, level.size));
    }
    const F sx = Set(1.0f) - tx, sy = rows.sy, ty = rows.ty;
    const F zero = Set(0.0f);
    return Channels{Select(finite, (c00.r * sx + c10.r * tx) * sy + (c01.r * sx + c11.r * tx) * ty, zero),
                    Select(finite, (c00.g * sx + c10.g * tx) * sy + (c01.g * sx + c11.g * tx) * ty, zero),
                    Select(finite, (c00.b * sx + c10.b * tx) * sy + (c01.b * sx + c11.b * tx) * ty, zero),
                    Select(finite, (c00.a * sx + c10.a * tx) * sy + (c01.a * sx + c11.a * tx) * ty, zero)};
}

// src * alpha + dst * (1 - alpha), saturated.
[[gnu::always_inline]] inline F BlendByAlpha(F src, F alpha, F dst, F keep) {
    return Clamp01(src * alpha + dst * keep);
}

// The values of a row that do not change along it when kFlat: in a triangle whose planes of q,
// v and the diffuse colour have no x term (a quad on the screen's axes), a x is a zero for
// every pixel (x + 0.5 is positive), so every lane of every group of the row computes the
// bits worked out here once.
struct FlatValues {
    F w;
    Channels diffuse;
    TexelRows rows;
};

inline bool IsFlat(const Triangle& tri) {
    auto flat = [&](int i) { return ((tri.zeroVars >> i) & 1u) != 0 || tri.var[i].a == 0.0f; };
    return tri.q.a == 0.0f && flat(span::kVarUv + 1) && flat(span::kVarDiffuse) &&
           flat(span::kVarDiffuse + 1) && flat(span::kVarDiffuse + 2) && flat(span::kVarDiffuse + 3);
}

// ShadeLanes for those draws: kMode is the stage's address mode (wrap for modes it does not know,
// as Address takes them).
template <uint32_t kMode, bool kDepthTest, bool kAlphaTest, bool kFlat>
[[gnu::always_inline]] inline bool ShadeBlendedLinear(const DrawPlan& plan, const LinearLevel& level,
                                                      const Triangle& tri, const RowTerms& row,
                                                      const FlatValues& flat, int64_t x, int n,
                                                      uint32_t* pixels, float* depths, Counters& counters) {
    counters.tested += static_cast<uint64_t>(n);
    alignas(32) float depthLanes[kLanes] = {};
    alignas(32) uint32_t colorLanes[kLanes] = {};
    const bool partial = n < kLanes;
    float* depth = depths;
    uint32_t* color = pixels;
    if (partial) {
        for (int i = 0; i < n; ++i) {
            if (kDepthTest) depthLanes[i] = depths[i];
            colorLanes[i] = pixels[i];
        }
        depth = depthLanes;
        color = colorLanes;
    }

    const F fx = ToFloat(Ramp(static_cast<int32_t>(x))) + Set(0.5f);
    M pass = LanesBelow(n);
    F z = Set(0.0f), oldDepth = Set(0.0f);
    if (kDepthTest) {
        z = Clamp01(AtPixel(tri.z, fx, row.zb));
        oldDepth = Load(depth);
        pass = pass & Compare(plan.depthFunc, z, oldDepth);
    }
    int bits = Bits(pass);
    if (!bits) return false;
    counters.shaded += static_cast<uint64_t>(Count(bits));

    // (Values are chosen with if constexpr, not copied out of the flat ones: copies of these
    // structures go through memory.)
    Channels texel, diffuse;
    if constexpr (kFlat) {
        const F u = (tri.zeroVars >> span::kVarUv) & 1u
                        ? Set(0.0f)
                        : AtPixel(tri.var[span::kVarUv], fx, row.varb[span::kVarUv]) * flat.w;
        texel = SampleLinearAs<kMode, true>(level, flat.rows, u);
        diffuse = flat.diffuse;
    } else {
        const F w = Set(1.0f) / AtPixel(tri.q, fx, row.qb);
        auto interpolate = [&](int i) {
            return (tri.zeroVars >> i) & 1u ? Set(0.0f) : AtPixel(tri.var[i], fx, row.varb[i]) * w;
        };
        const TexelRows rows = TexelRowsAt<kMode>(level, interpolate(span::kVarUv + 1));
        texel = SampleLinearAs<kMode, false>(level, rows, interpolate(span::kVarUv));
        diffuse = Channels{interpolate(span::kVarDiffuse), interpolate(span::kVarDiffuse + 1),
                           interpolate(span::kVarDiffuse + 2), interpolate(span::kVarDiffuse + 3)};
    }
    // The colour and alpha operations, saturated; saturating again before the blend changes nothing.
    const F alpha = Clamp01(texel.a * diffuse.a);
    const F red = Clamp01(texel.r * diffuse.r);
    const F green = Clamp01(texel.g * diffuse.g);
    const F blue = Clamp01(texel.b * diffuse.b);
    if (kAlphaTest) {
        const F rounded = ToFloat(Trunc(Clamp01(alpha) * Set(255.0f) + Set(0.5f)));
        pass = pass & Compare(plan.alphaFunc, rounded, Set(static_cast<float>(plan.alphaRef)));
        bits = Bits(pass);
        if (!bits) return true;
    }
    if (kDepthTest && plan.depthWrite) Store(depth, Select(pass, z, oldDepth));
    counters.written += static_cast<uint64_t>(Count(bits));

    // A source of alpha zero (and colours that are numbers) leaves the pixel as it is: dst * 1
    // plus a zero is dst, and a stored byte goes to a float and back unchanged. Clear texels
    // (most of a sky of clouds) need no blend then.
    const M clear = Eq(alpha, Set(0.0f)) & Eq(red, red) & Eq(green, green) & Eq(blue, blue);
    if ((Bits(clear) & bits) == bits && !partial) return true;
    const I old = LoadI(color);
    const Channels dst = UnpackChannels(old);
    const F keep = Set(1.0f) - alpha;
    const I out = Shl(ToByte(BlendByAlpha(alpha, alpha, dst.a, keep)), 24) |
                  Shl(ToByte(BlendByAlpha(red, alpha, dst.r, keep)), 16) |
                  Shl(ToByte(BlendByAlpha(green, alpha, dst.g, keep)), 8) |
                  ToByte(BlendByAlpha(blue, alpha, dst.b, keep));
    StoreI(color, Select(pass, out, old));
    if (partial) {
        for (int i = 0; i < n; ++i) {
            if (kDepthTest) depths[i] = depthLanes[i];
            pixels[i] = colorLanes[i];
        }
    }
    return true;
}

template <uint32_t kMode, bool kDepthTest, bool kAlphaTest, bool kFlat>
void ShadeBlendedLinearSpan(const DrawPlan& plan, const Triangle& tri, const RowTerms& row, int64_t x,
                            int64_t last, size_t rowAt, Counters& counters) {
    const TextureLevel& texture = plan.stages[0].texture->levels[0];
    const LinearLevel level{texture.texels, texture.width, texture.height, texture.width * texture.height};
    FlatValues flat{};
    if (kFlat) {
        const F fx = ToFloat(Ramp(static_cast<int32_t>(x))) + Set(0.5f);
        flat.w = Set(1.0f) / AtPixel(tri.q, fx, row.qb);
        auto interpolate = [&](int i) {
            return (tri.zeroVars >> i) & 1u ? Set(0.0f) : AtPixel(tri.var[i], fx, row.varb[i]) * flat.w;
        };
        flat.diffuse = Channels{interpolate(span::kVarDiffuse), interpolate(span::kVarDiffuse + 1),
                                interpolate(span::kVarDiffuse + 2), interpolate(span::kVarDiffuse + 3)};
        flat.rows = TexelRowsAt<kMode>(level, interpolate(span::kVarUv + 1));
    }
    // The caller has passed over the hidden groups at the start. A group that shades a pixel is
    // likely followed by another, so groups are passed over again only after a hidden one (a
    // group shaded with no pixel passing counts as the pass would count it).
    bool shown = true;
    while (x < last) {
        if (kDepthTest && !shown)
            x = SkipHiddenLanes(plan, tri, row.zb, x, last, plan.depth + rowAt, counters);
        if (x >= last) break;
        const int n = last - x < kLanes ? static_cast<int>(last - x) : kLanes;
        shown = ShadeBlendedLinear<kMode, kDepthTest, kAlphaTest, kFlat>(
            plan, level, tri, row, flat, x, n, plan.color + rowAt + static_cast<size_t>(x),
            plan.depth + rowAt + static_cast<size_t>(x), counters);
        x += kLanes;
    }
}

template <uint32_t kMode, bool kDepthTest, bool kAlphaTest>
void DrawBlendedLinearRow(const DrawPlan& plan, const Triangle& tri, int64_t y, Counters& counters) {
    int64_t x = 0, last = 0;
    if (!CoveredSpan(plan, tri, y, x, last)) return;
    const size_t rowAt = static_cast<size_t>(y) * plan.width;
    const float fy = static_cast<float>(y) + 0.5f;
    RowTerms row;
    row.zb = Set(tri.z.b * fy);
    if (kDepthTest) x = SkipHiddenLanes(plan, tri, row.zb, x, last, plan.depth + rowAt, counters);
    if (x >= last) return;
    row.qb = Set(tri.q.b * fy);
    for (int i = 0; i < 4; ++i) row.varb[i] = Set(tri.var[i].b * fy);
    for (int i = span::kVarUv; i < span::kVarUv + 2; ++i) row.varb[i] = Set(tri.var[i].b * fy);
    if (IsFlat(tri))
        ShadeBlendedLinearSpan<kMode, kDepthTest, kAlphaTest, true>(plan, tri, row, x, last, rowAt, counters);
    else
        ShadeBlendedLinearSpan<kMode, kDepthTest, kAlphaTest, false>(plan, tri, row, x, last, rowAt,
                                                                     counters);
}

template <uint32_t kMode, bool kDepthTest>
span::Kernel BlendedLinearKernel(bool alphaTest) {
    return alphaTest ? &DrawRowsBy<DrawBlendedLinearRow<kMode, kDepthTest, true>>
                     : &DrawRowsBy<DrawBlendedLinearRow<kMode, kDepthTest, false>>;
}

template <uint32_t kMode>
span::Kernel BlendedLinearKernel(bool depthTest, bool alphaTest) {
    return depthTest ? BlendedLinearKernel<kMode, true>(alphaTest)
                     : BlendedLinearKernel<kMode, false>(alphaTest);
}

// The kernel written for the plan's states, or null when the general one must draw it.
span::Kernel KernelFor(const DrawPlan& plan) {
    if (!BlendsLinearTexture(plan)) return nullptr;
    const bool alphaTest = plan.alphaFunc != kCmpAlways;
    switch (plan.stages[0].sampler.address) {
        case kAddressClamp:
            return BlendedLinearKernel<kAddressClamp>(plan.depthTest, alphaTest);
        case kAddressMirror:
            return BlendedLinearKernel<kAddressMirror>(plan.depthTest, alphaTest);
        default:
            return BlendedLinearKernel<kAddressWrap>(plan.depthTest, alphaTest);
    }
}

}  // namespace
