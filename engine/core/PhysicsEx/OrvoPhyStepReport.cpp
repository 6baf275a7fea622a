#include "PhysicsEx/OrvoPhyStepReport.h"

#include "Common/OrvoAssert.h"

namespace PhysicsEx {

namespace {

// The number of the step in progress (0 outside a step); steps count from 1 and are never
// reused, so a latch's step number tells whether it fired in this step or the one before.
uint64_t g_nStepCount = 0;
bool g_bInStep = false;

}  // namespace

void OrvoPhyLatchedReport(OrvoPhyReportLatch& latch, const char* expression, const char* description,
                          const char* file, const char* function, unsigned int line) {
    if (g_bInStep) {
        const bool recurring = latch.lastStep != 0 && latch.lastStep + 1 >= g_nStepCount;
        latch.lastStep = g_nStepCount;
        if (recurring) return;
    }
    OrvoAssert::Report(expression, description, file, function, line);
}

void OrvoPhyBeginStepReports() {
    ++g_nStepCount;
    g_bInStep = true;
}

void OrvoPhyEndStepReports() {
    g_bInStep = false;
}

}  // namespace PhysicsEx
