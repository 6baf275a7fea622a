#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"

// The engine core's error reporter. A failed check shows where it happened and why in a
// message box titled "Orvo Error Report", then the program goes on; the reporting site
// decides what the failed operation does next.
class ORVO_EXPORT OrvoAssert : public OrvoSingleton<OrvoAssert> {
public:
    ORVO_HEAP_OPERATORS

    OrvoAssert();
    OrvoAssert(const OrvoAssert& other);
    virtual ~OrvoAssert();

    // The expression is accepted for the record but not shown.
    virtual void BlueScreen(const char* expression, const char* description, const char* file,
                            const char* function, unsigned int line);
    // A data file that is there but cannot be used (a damaged picture): `resource` is the file as
    // its resource group found it, `reason` what is wrong with it (may be empty). Reported as any
    // failed check is; a host that can name the damaged file of its installation to the player,
    // or go on without it, does that instead. Either way the load that met it fails.
    virtual void DamagedResource(const char* resource, const char* reason, const char* expression,
                                 const char* description, const char* file, const char* function,
                                 unsigned int line);

    // The reporter, made on the engine heap when none exists yet.
    static OrvoAssert* GetOrCreate();
    // GetOrCreate()->BlueScreen(...).
    static void Report(const char* expression, const char* description, const char* file,
                       const char* function, unsigned int line);
    // GetOrCreate()->DamagedResource(...).
    static void ReportDamaged(const char* resource, const char* reason, const char* expression,
                              const char* description, const char* file, const char* function,
                              unsigned int line);

    // Writes the report text into buffer (always terminated, cut to size - 1 characters)
    // and returns its length.
    static int FormatReport(char* buffer, int size, const char* description, const char* file,
                            const char* function, unsigned int line);

    // Owner of the report box: the render manager installs a query that returns the handle
    // of its primary render window (or null); without one the box has no owner.
    using OwnerWindowQuery = void* (*)();
    static void SetOwnerWindowQuery(OwnerWindowQuery query);
};

// Reports a failed check from the current source position.
#define ORVO_REPORT(expression, description) \
    OrvoAssert::Report(expression, description, __FILE__, __FUNCTION__, __LINE__)
