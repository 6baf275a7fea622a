#include "Common/OrvoObject.h"

#include <cstring>

#include "Common/OrvoCoreInit.h"
#include "platform/Report.h"

// The root record heads the list from the start, so registrations made before the engine core
// is initialised (by other libraries' static objects) are never lost.
OrvoRuntimeClass OrvoObject::classOrvoObject = {
    "OrvoObject", static_cast<int32_t>(sizeof(OrvoObject)), 0xFFFF, nullptr, nullptr, nullptr, nullptr};
OrvoRuntimeClass* OrvoRuntimeClass::pFirstClass = &OrvoObject::classOrvoObject;

static void ReportNotCreatable(const char* className) {
    platform::Reportf(
        platform::ReportLevel::Error, platform::ReportChannel::Console,
        "Error: Trying to create object which is not ORVO_DECLARE_DYNCREATE \nor DECLARE_SERIAL: "
        "%s.\n",
        className);
}

OrvoObject* OrvoRuntimeClass::CreateObject() const {
    if (m_pfnCreateObject == nullptr) {
        ReportNotCreatable(m_strClassName);
        return nullptr;
    }
    return m_pfnCreateObject();
}

OrvoObject* OrvoRuntimeClass::CreateObject(const OrvoObject& source) const {
    if (m_pfnCopyCreateObject == nullptr) {
        ReportNotCreatable(m_strClassName);
        return nullptr;
    }
    return m_pfnCopyCreateObject(source);
}

OrvoRuntimeClass* OrvoRuntimeClass::Load(const char* name) {
    // The engine's classes are registered when the core comes up.
    OrvoCore_Init();
    if (name != nullptr) {
        for (OrvoRuntimeClass* record = pFirstClass; record != nullptr; record = record->m_pNextClass) {
            if (std::strcmp(record->m_strClassName, name) == 0) {
                return record;
            }
        }
    }
    platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                      "Error: Class not found: %s\n", name != nullptr ? name : "");
    return nullptr;
}

static bool IsRegistered(const OrvoRuntimeClass* record) {
    for (const OrvoRuntimeClass* entry = OrvoRuntimeClass::pFirstClass; entry != nullptr;
         entry = entry->m_pNextClass) {
        if (entry == record) {
            return true;
        }
    }
    return false;
}

ORVO_AFX_CLASSINIT::ORVO_AFX_CLASSINIT(OrvoRuntimeClass* record, OrvoRuntimeClass* base) {
    record->m_pBaseClass = base;
    if (IsRegistered(record)) {
        return;
    }
    record->m_pNextClass = OrvoRuntimeClass::pFirstClass;
    OrvoRuntimeClass::pFirstClass = record;
}

void OrvoRuntimeClass::Unregister(OrvoRuntimeClass* record) {
    if (record == nullptr || record == &OrvoObject::classOrvoObject) {
        return;
    }
    for (OrvoRuntimeClass** link = &pFirstClass; *link != nullptr; link = &(*link)->m_pNextClass) {
        if (*link == record) {
            *link = record->m_pNextClass;
            record->m_pNextClass = nullptr;
            return;
        }
    }
}

OrvoObject::~OrvoObject() = default;

OrvoRuntimeClass* OrvoObject::GetRuntimeClass() const {
    return &classOrvoObject;
}

bool OrvoObject::IsKindOf(const OrvoRuntimeClass* record) const {
    for (const OrvoRuntimeClass* own = GetRuntimeClass(); own != nullptr; own = own->m_pBaseClass) {
        if (own == record) {
            return true;
        }
    }
    return false;
}
