#include "Common/OrvoObject.h"

#include <cstring>
#include <mutex>

#include "Common/OrvoCoreInit.h"
#include "platform/Report.h"

// The root record heads the list from the start, so registrations made before the engine core
// is initialised (by other libraries' static objects) are never lost.
OrvoRuntimeClass OrvoObject::classOrvoObject = {"OrvoObject", static_cast<int32_t>(sizeof(OrvoObject)),
                                                0xFFFF,       nullptr,
                                                nullptr,      nullptr,
                                                nullptr,      &OrvoObject::classOrvoObject};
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

namespace {

// Registration and canonical records change under this lock; a canonical record, once set, is
// read without it.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

bool IsRegistered(const OrvoRuntimeClass* record) {
    for (const OrvoRuntimeClass* entry = OrvoRuntimeClass::pFirstClass; entry != nullptr;
         entry = entry->m_pNextClass) {
        if (entry == record) {
            return true;
        }
    }
    return false;
}

OrvoRuntimeClass* LoadCanonical(const OrvoRuntimeClass* record) {
    return __atomic_load_n(&record->m_pCanonical, __ATOMIC_ACQUIRE);
}

void StoreCanonical(OrvoRuntimeClass* record, OrvoRuntimeClass* canonical) {
    __atomic_store_n(&record->m_pCanonical, canonical, __ATOMIC_RELEASE);
}

// The canonical record of the registered records of that name other than `except`; null when
// there is none.
OrvoRuntimeClass* CanonicalOfName(const char* name, const OrvoRuntimeClass* except) {
    OrvoRuntimeClass* found = nullptr;
    for (OrvoRuntimeClass* entry = OrvoRuntimeClass::pFirstClass; entry != nullptr;
         entry = entry->m_pNextClass) {
        if (entry == except || std::strcmp(entry->m_strClassName, name) != 0) continue;
        OrvoRuntimeClass* canonical = LoadCanonical(entry);
        found = canonical != nullptr && canonical != except ? canonical : entry;
    }
    return found;
}

// Links the record in front of the list with the canonical record of its name. Under the lock.
void Link(OrvoRuntimeClass* record) {
    OrvoRuntimeClass* canonical = CanonicalOfName(record->m_strClassName, record);
    StoreCanonical(record, canonical != nullptr ? canonical : record);
    record->m_pNextClass = OrvoRuntimeClass::pFirstClass;
    OrvoRuntimeClass::pFirstClass = record;
}

}  // namespace

ORVO_AFX_CLASSINIT::ORVO_AFX_CLASSINIT(OrvoRuntimeClass* record, OrvoRuntimeClass* base) {
    std::lock_guard<std::mutex> lock(RegistryLock());
    record->m_pBaseClass = base;
    if (IsRegistered(record)) {
        return;
    }
    Link(record);
}

void OrvoRuntimeClass::Unregister(OrvoRuntimeClass* record) {
    if (record == nullptr || record == &OrvoObject::classOrvoObject) {
        return;
    }
    std::lock_guard<std::mutex> lock(RegistryLock());
    bool found = false;
    for (OrvoRuntimeClass** link = &pFirstClass; *link != nullptr; link = &(*link)->m_pNextClass) {
        if (*link == record) {
            *link = record->m_pNextClass;
            record->m_pNextClass = nullptr;
            found = true;
            break;
        }
    }
    if (!found) return;
    // The records that stood for the same class through this one take the oldest that is left.
    OrvoRuntimeClass* heir = nullptr;
    for (OrvoRuntimeClass* entry = pFirstClass; entry != nullptr; entry = entry->m_pNextClass) {
        if (LoadCanonical(entry) == record) heir = entry;
    }
    for (OrvoRuntimeClass* entry = pFirstClass; entry != nullptr; entry = entry->m_pNextClass) {
        if (LoadCanonical(entry) == record) StoreCanonical(entry, heir);
    }
    StoreCanonical(record, nullptr);
}

const OrvoRuntimeClass* OrvoRuntimeClass::GetCanonical() const {
    if (const OrvoRuntimeClass* canonical = LoadCanonical(this)) return canonical;
    // A record no one registered: it joins the list now, so that the records of its name that
    // come later find it.
    OrvoRuntimeClass* self = const_cast<OrvoRuntimeClass*>(this);
    std::lock_guard<std::mutex> lock(RegistryLock());
    if (!IsRegistered(self)) Link(self);
    return LoadCanonical(self);
}

OrvoObject::~OrvoObject() = default;

OrvoRuntimeClass* OrvoObject::GetRuntimeClass() const {
    return &classOrvoObject;
}

bool OrvoObject::IsKindOf(const OrvoRuntimeClass* record) const {
    if (record == nullptr) {
        return false;
    }
    for (const OrvoRuntimeClass* own = GetRuntimeClass(); own != nullptr; own = own->m_pBaseClass) {
        if (own == record) {
            return true;
        }
    }
    // Another copy of a record of the chain may stand for the class asked about.
    const OrvoRuntimeClass* wanted = record->GetCanonical();
    for (const OrvoRuntimeClass* own = GetRuntimeClass(); own != nullptr; own = own->m_pBaseClass) {
        if (own->GetCanonical() == wanted) {
            return true;
        }
    }
    return false;
}
