#pragma once

// Reports of the shapes' dispatch tables for kind pairs they do not answer (not exported).

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBaseGeom.h"

#define ORVO_PHY_NOT_SUPPORTED(method) OrvoAssert::Report("0", "Not Support Now!", __FILE__, method, __LINE__)
#define ORVO_PHY_NOT_SUPPORTED_NL(method) \
    OrvoAssert::Report("0", "Not Support Now!\n", __FILE__, method, __LINE__)
#define ORVO_PHY_UNSUPPORTED_TYPE(method) \
    OrvoAssert::Report("0", "UnSupport Geom Type!\n", __FILE__, method, __LINE__)

// The other shape's world data, by its kind.
template <class Kind>
inline const Kind& OrvoPhyKindOf(const OrvoPhyBaseGeom* geom) {
    return *static_cast<const Kind*>(geom);
}

// Hands a single-contact result to the separation record: push1 is the owner's direction.
// With swapped set the kernel ran with the other shape first, so its flag bits and its two
// normal outputs change places.
template <class Kernel>
inline bool OrvoPhySeparate(strOrvoSeparateData* result, int flags, bool swapped, Kernel kernel) {
    if (swapped) {
        const int kernelFlags = ((flags & 1) << 1) | ((flags & 2) >> 1);
        return kernel(kernelFlags, &result->depth, &result->pos, &result->push2, &result->push1);
    }
    return kernel(flags, &result->depth, &result->pos, &result->push1, &result->push2);
}

// Single-contact kernel call with the world data in the order given.
#define ORVO_PHY_SEPARATE(result, swapped, kernel, first, second)                            \
    OrvoPhySeparate(result, (result)->flag, swapped,                                         \
                    [&](int f_, float* d_, OrvoVec3* p_, OrvoVec3* n1_, OrvoVec3* n2_) {     \
                        return OrvoCollideUtil::kernel(first, second, f_, d_, p_, n1_, n2_); \
                    })

// The flag bits of the separation query: 1 when the owner may move, 2 when the other may.
inline int OrvoPhyMovable(const OrvoPhyBaseGeom* owner, const OrvoPhyBaseGeom* other) {
    return (owner->IsFasten() ? 0 : 1) | (other->IsFasten() ? 0 : 2);
}
