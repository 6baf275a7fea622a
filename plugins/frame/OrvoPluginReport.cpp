/*
 * Words the damaged-file report and passes it to OrvoAssert: kind "Model", name "a" and problem
 * "cut short" give "Model 'a' cannot be read: cut short."
 */
#include "frame/OrvoPluginReport.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoString.h"

void OrvoPluginReportDamaged(const OrvoResource& resource, const char* kind, const char* problem,
                             const char* expression, const char* function, unsigned int line) {
    // A null problem becomes empty text, because it is joined into the message below.
    const char* why = problem != nullptr ? problem : "";
    const OrvoString message =
        OrvoString(kind) + " '" + resource.GetName() + "' cannot be read: " + why + ".";
    OrvoAssert::ReportDamaged(resource.GetSourceFile().c_str(), why, expression, message.c_str(), __FILE__,
                              function, line);
}
