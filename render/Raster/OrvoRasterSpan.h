#pragma once

// What the span kernels of the rasteriser draw from: a plan of one draw (the states a pixel
// reads, worked out once) and the set-up of one triangle (its bounding box, its edge functions
// in fixed point and the planes of the values it interpolates). The kernels walk a triangle row
// by row: the covered part of a row is worked out exactly from the edge functions, then the
// pixels of that span are shaded several at a time with SSE2 or AVX2.
//
// The kernels compute exactly what the rasteriser's per-pixel path computes (the same floating
// point operations in the same order), so a picture does not depend on the path, the processor
// or the number of threads. They do not run stencil work: draws with the stencil test take the
// per-pixel path.
//
// This header holds plain data only: the AVX2 kernel is compiled for another instruction set,
// and must not instantiate any inline function that the rest of the program shares.

#include <cstdint>

#include "Raster/OrvoRaster.h"

namespace OrvoRaster {
namespace span {

// Interpolated values: diffuse (4), specular (4), fog (1), then two per stage.
constexpr int kVarDiffuse = 0;
constexpr int kVarSpecular = 4;
constexpr int kVarFog = 8;
constexpr int kVarUv = 9;
constexpr int kMaxVars = kVarUv + 2 * kMaxStages;

struct Plane {
    float a, b, c;  // value = a x + b y + c
};

struct StagePlan {
    bool combines;  // takes part in the combination (StageCombines)
    bool sampled;   // combines and samples a texture with texels; else its texel is white
    bool lod;       // the texel footprint is worked out (it can choose a filter or a level)
    bool mips;      // the footprint can choose a level other than 0
    float texW, texH;
    const TextureView* texture;
    Sampler sampler;
    StageOperation color;
    StageOperation alpha;
};

struct DrawPlan {
    uint32_t* color;  // the framebuffer's planes
    float* depth;
    uint32_t width;

    int stageCount;
    StagePlan stages[kMaxStages];
    bool specular;     // the specular values are read (added, or an argument of a stage)
    bool addSpecular;  // the specular colour is added after the stages
    bool fog;
    Color fogColor;

    bool depthTest, depthWrite;
    uint32_t depthFunc;
    uint32_t alphaFunc;  // kCmpAlways: no alpha test
    uint32_t alphaRef;
    bool plainBlend;
    uint32_t srcBlend, dstBlend, blendOp;
    Color blendConstant;
    bool fullMask;
    uint32_t writeMask;
};

struct Triangle {
    // Pixels [minX, maxX) x [minY, maxY), inside the clip rectangle.
    int64_t minX, maxX, minY, maxY;
    // Edge e at pixel (minX, y) is rowStart[e] + (y - minY) stepY[e]; one pixel to the right
    // adds stepX[e]. A pixel is covered when every edge value plus its bias is >= 0.
    int64_t rowStart[3], stepX[3], stepY[3], bias[3];
    Plane z, q;
    Plane var[kMaxVars];
    // Values that are +0 at every corner, and so at every pixel: not interpolated.
    uint32_t zeroVars;
};

struct Counters {
    uint64_t tested = 0;
    uint64_t shaded = 0;
    uint64_t written = 0;
};

// Which rows a kernel call draws: those of the bands (kBandRows rows each, counted from row 0)
// whose index modulo `count` is `index`. One thread draws everything with index 0, count 1.
constexpr int kBandShift = 3;
struct Rows {
    uint32_t index;
    uint32_t count;
};

typedef void (*Kernel)(const DrawPlan& plan, const Triangle& triangle, Rows rows, Counters& counters);

// The kernels; the AVX2 ones may be called only where the processor has AVX2.
Kernel Sse2Kernel();
Kernel Avx2Kernel();
// Kernels written for the states of common draws, drawing what the general kernel draws,
// sooner; null where the plan's states are not those.
Kernel Sse2KernelFor(const DrawPlan& plan);
Kernel Avx2KernelFor(const DrawPlan& plan);

}  // namespace span
}  // namespace OrvoRaster
