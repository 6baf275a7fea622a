/*
 * Finds the current capability record by calling a registered function each time, so no pointer is
 * cached here.
 */
#include "Gpu/OrvoRenderCapability.h"

namespace {
OrvoRenderCapability::CurrentQuery s_pCurrentQuery = nullptr;
}  // namespace

void OrvoRenderCapability::SetCurrentQuery(CurrentQuery query) {
    s_pCurrentQuery = query;
}

OrvoRenderCapability* OrvoRenderCapability::GetCurrent() {
    return s_pCurrentQuery ? s_pCurrentQuery() : nullptr;
}
