#include "Physics/OrvoPhyFault.h"

#include "Common/OrvoAssert.h"
#include "Physics/OrvoPhyBody.h"

namespace {

thread_local const OrvoPhyFaultScope* t_pCurrent = nullptr;

}  // namespace

OrvoPhyFaultScope::OrvoPhyFaultScope(OrvoPhyBaseBody* a, OrvoPhyBaseBody* b)
    : m_pBodies{a, b != a ? b : nullptr}, m_pOuter(t_pCurrent) {
    t_pCurrent = this;
}

OrvoPhyFaultScope::~OrvoPhyFaultScope() {
    t_pCurrent = m_pOuter;
}

void OrvoPhyFaultScope::Report(const char* expression, const char* message, const char* file,
                               const char* function, unsigned int line) {
    const OrvoPhyFaultScope* scope = t_pCurrent;
    if (scope == nullptr || scope->m_pBodies[0] == nullptr) {
        OrvoAssert::Report(expression, message, file, function, line);
        return;
    }
    // Note the fault on every body of the pair; it is shown when one of them is new to it.
    bool isNew = false;
    for (OrvoPhyBaseBody* body : scope->m_pBodies)
        if (body != nullptr && body->NoteFault(file, line)) isNew = true;
    if (isNew) OrvoAssert::Report(expression, message, file, function, line);
}
