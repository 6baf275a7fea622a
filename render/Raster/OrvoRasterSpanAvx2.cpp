// The span kernel on eight AVX2 lanes. This file alone is built for AVX2 (render/CMakeLists.txt);
// the pipeline calls it only on a processor that has AVX2.

#include <math.h>

#include "Raster/OrvoRasterLanesAvx2.h"
#include "Raster/OrvoRasterSpan.h"

namespace OrvoRaster {
namespace avx2 {
#include "Raster/OrvoRasterSpanKernel.inl"
}  // namespace avx2

span::Kernel span::Avx2Kernel() {
    return &avx2::DrawRows;
}

span::Kernel span::Avx2KernelFor(const DrawPlan& plan) {
    return avx2::KernelFor(plan);
}

}  // namespace OrvoRaster
