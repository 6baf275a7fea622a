// The engine's math headers sit beside the C library's: its INFINITY and FLT_EPSILON macros,
// included first, keep their meaning after the engine's headers.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "Math/OrvoMath.h"

namespace {

TEST(OrvoMathHeaders, TheCLibrarysMacrosSurviveAndTheEngineConstantsKeepTheirValues) {
    EXPECT_TRUE(std::isinf(INFINITY));
    EXPECT_EQ(FLT_EPSILON, std::numeric_limits<float>::epsilon());
    EXPECT_EQ(OrvoMath::ORVO_INFINITY, 1e30f);
    EXPECT_FALSE(std::isinf(OrvoMath::ORVO_INFINITY));
    EXPECT_EQ(OrvoMath::ORVO_FLT_EPSILON, FLT_EPSILON);
    EXPECT_EQ(int(OrvoInterpolator::INFINITY_CONSTANT), 4);
}

}  // namespace
