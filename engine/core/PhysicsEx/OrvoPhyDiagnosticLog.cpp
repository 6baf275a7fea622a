/*
 * Opens the colliders' log files through the first engine's helpers and reports failures.
 */
#include "PhysicsEx/OrvoPhyDiagnosticLog.h"

#include "PhysicsEx/OrvoPhyStepReport.h"

namespace PhysicsEx {

std::string OrvoPhyDiagnosticLogFolder() {
    return OrvoPhy_DiagnosticLogFolder();
}

FILE* OrvoPhyOpenDiagnosticLog(const std::string& name, const char* mode, const char* function) {
    // The latch is static, so all callers and file names share it.
    static OrvoPhyReportLatch latch;
    FILE* file = static_cast<FILE*>(OrvoPhy_OpenDiagnosticFile(name.c_str(), mode));
    if (file == nullptr) {
        OrvoPhyLatchedReport(latch, "fp", ("Can't Open File " + name).c_str(), __FILE__, function, __LINE__);
        return nullptr;
    }
    // A successful open clears the step left by earlier failures.
    latch.lastStep = 0;
    return file;
}

}  // namespace PhysicsEx
