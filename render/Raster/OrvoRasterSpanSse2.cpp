// The span kernel on four SSE2 lanes, which every x86-64 processor has.

#include <math.h>

#include "Raster/OrvoRasterLanesSse2.h"
#include "Raster/OrvoRasterSpan.h"

namespace OrvoRaster {
namespace sse2 {
#include "Raster/OrvoRasterSpanKernel.inl"
}  // namespace sse2

span::Kernel span::Sse2Kernel() {
    return &sse2::DrawRows;
}

span::Kernel span::Sse2KernelFor(const DrawPlan& plan) {
    return sse2::KernelFor(plan);
}

}  // namespace OrvoRaster
