#pragma once

// Reports that a world step can raise once per pair, contact or object, and so thousands of
// times in one step (a pile of spheres in one point): each reporting site keeps a latch, so
// that within a world step the site reports once, and a condition that recurs in every
// following step is not reported again until a step passes without it. Outside a world step
// (a collider or solver called on its own) every call reports, as a plain report does.

#include <cstdint>

#include "Common/OrvoExport.h"

namespace PhysicsEx {

// The latch of one reporting site; a static object beside the report.
struct OrvoPhyReportLatch {
    uint64_t lastStep = 0;  // the step in which the site last fired (reported or not); 0 never
};

// The engine's error report through the latch.
ORVO_EXPORT void OrvoPhyLatchedReport(OrvoPhyReportLatch& latch, const char* expression,
                                      const char* description, const char* file, const char* function,
                                      unsigned int line);

// Marks the steps of a world: every StepRun opens one step and closes it.
ORVO_EXPORT void OrvoPhyBeginStepReports();
ORVO_EXPORT void OrvoPhyEndStepReports();

}  // namespace PhysicsEx

// Reports from the current source position through a latch of the call site's own.
#define ORVO_PHY_STEP_REPORT(expression, description)                                                   \
    do {                                                                                                \
        static PhysicsEx::OrvoPhyReportLatch orvoPhyLatch_;                                             \
        PhysicsEx::OrvoPhyLatchedReport(orvoPhyLatch_, expression, description, __FILE__, __FUNCTION__, \
                                        __LINE__);                                                      \
    } while (0)
