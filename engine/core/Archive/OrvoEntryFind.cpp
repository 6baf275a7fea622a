/*
 * Checks a find handle before it is used or freed. Both the next step of a find and its close pass
 * through the same check, so a refused handle is reported and never cast or deleted.
 */
#include "Archive/OrvoEntryFind.h"

#include <string>

#include "platform/Report.h"

OrvoEntryFindHandle* OrvoEntryFind_Handle(OrvoHandle* handle, uint32_t tag, const char* kind) {
    if (handle == nullptr || handle == ORVO_INVALID_HANDLE_VALUE) {
        platform::WriteDebugOutput("Parameter hFind is Invalid Handle Value!\n",
                                   platform::ReportLevel::Warning);
        return nullptr;
    }
    if (handle->GetTag() != tag) {
        platform::WriteDebugOutput(
            ("Parameter hFind is Not a " + std::string(kind) + " FileFind Handle !\n").c_str(),
            platform::ReportLevel::Warning);
        return nullptr;
    }
    // The tag is the only proof of the handle's type, so it must be compared before this cast.
    return static_cast<OrvoEntryFindHandle*>(handle);
}

bool OrvoEntryFind_Close(OrvoHandle* handle, uint32_t tag, const char* kind) {
    OrvoEntryFindHandle* find = OrvoEntryFind_Handle(handle, tag, kind);
    delete find;
    return find != nullptr;
}
