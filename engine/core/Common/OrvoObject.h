#pragma once

// Run-time class records of the engine's scene, 2D and interpolator classes.
//
// Every class derived from OrvoObject carries a static record (`class` + class name) with its
// name, size, creators and base record. Records are linked into one global list so that
// objects can be created by class name; the base links answer IsKindOf and DynamicCast
// without the language's own type information.
//
// A class is its name: a program that links a static library of classes and also loads a
// plug-in holding the same library has two records of each such class, one from each copy.
// Records of one name are one class: each takes the first record of its name registered as its
// canonical record, and IsKindOf compares canonical records, so an object made by either copy
// is known to both. A record that was never registered is registered the first time IsKindOf
// needs its canonical record.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

class OrvoObject;

struct ORVO_EXPORT OrvoRuntimeClass {
    const char* m_strClassName;
    int32_t m_nObjectSize;
    uint32_t m_nSchema;
    OrvoObject* (*m_pfnCreateObject)();
    OrvoObject* (*m_pfnCopyCreateObject)(const OrvoObject&);
    OrvoRuntimeClass* m_pBaseClass;
    OrvoRuntimeClass* m_pNextClass;
    // The record that stands for every record of this name; null until it is known.
    OrvoRuntimeClass* m_pCanonical;

    // Makes a new object of the class; prints why and returns null when the class cannot be
    // created by name.
    OrvoObject* CreateObject() const;
    OrvoObject* CreateObject(const OrvoObject& source) const;

    // The most recently registered record of exactly that name, or null (with a message).
    // Brings the engine core up first when nothing has, so that its classes are registered.
    static OrvoRuntimeClass* Load(const char* name);
    // Takes a record out of the list: a library that linked records in unlinks them before it
    // is unloaded, so the list never points into a library that is gone. Records of its name
    // that took it as their canonical record take the next one.
    static void Unregister(OrvoRuntimeClass* record);
    // The record standing for all records of this one's name (registering this one when no
    // record of the name is registered yet).
    const OrvoRuntimeClass* GetCanonical() const;

    // Head of the list of registered records, most recent first. The root record of
    // OrvoObject is always the last element.
    static OrvoRuntimeClass* pFirstClass;
};

// Links a record in front of the class list with the given base. A record already in the
// list keeps its place (linking it again would close the list into a loop); only its base is
// set.
struct ORVO_EXPORT ORVO_AFX_CLASSINIT {
    ORVO_AFX_CLASSINIT(OrvoRuntimeClass* record, OrvoRuntimeClass* base);
};

class ORVO_EXPORT OrvoObject {
public:
    OrvoObject() = default;
    OrvoObject(const OrvoObject&) = default;
    OrvoObject& operator=(const OrvoObject&) = default;
    virtual ~OrvoObject();

    virtual OrvoRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const OrvoRuntimeClass* record) const;

    // Engine objects live on the engine heap whichever library creates or deletes them. The
    // allocation reports failure with null, so a failed `new` constructs nothing.
    ORVO_HEAP_OPERATORS

    static OrvoRuntimeClass classOrvoObject;
};

#define ORVO_RUNTIME_CLASS(cls) (&cls::class##cls)

// In the class body: the record, GetRuntimeClass and the DynamicCast pair.
#define ORVO_DECLARE_DYNAMIC(cls)                                                                        \
public:                                                                                                  \
    static OrvoRuntimeClass class##cls;                                                                  \
    OrvoRuntimeClass* GetRuntimeClass() const override;                                                  \
    static cls* DynamicCast(OrvoObject* object) {                                                        \
        return object != nullptr && object->IsKindOf(&class##cls) ? static_cast<cls*>(object) : nullptr; \
    }                                                                                                    \
    static const cls* DynamicCast(const OrvoObject* object) {                                            \
        return object != nullptr && object->IsKindOf(&class##cls) ? static_cast<const cls*>(object)      \
                                                                  : nullptr;                             \
    }

// As ORVO_DECLARE_DYNAMIC, with the two creators that make the class creatable by name.
#define ORVO_DECLARE_DYNCREATE(cls)    \
    ORVO_DECLARE_DYNAMIC(cls)          \
    static OrvoObject* CreateObject(); \
    static OrvoObject* CreateObject(const OrvoObject& source);

#define ORVO_IMPLEMENT_RUNTIMECLASS(cls, base, create, copyCreate)                                        \
    OrvoRuntimeClass cls::class##cls = {#cls,       static_cast<int32_t>(sizeof(cls)), 0xFFFF,  create,   \
                                        copyCreate, ORVO_RUNTIME_CLASS(base),          nullptr, nullptr}; \
    OrvoRuntimeClass* cls::GetRuntimeClass() const {                                                      \
        return &class##cls;                                                                               \
    }

#define ORVO_IMPLEMENT_DYNAMIC(cls, base) ORVO_IMPLEMENT_RUNTIMECLASS(cls, base, nullptr, nullptr)

#define ORVO_IMPLEMENT_DYNCREATE(cls, base)                                                    \
    OrvoObject* cls::CreateObject() {                                                          \
        return new cls;                                                                        \
    }                                                                                          \
    OrvoObject* cls::CreateObject(const OrvoObject& source) {                                  \
        return new cls(static_cast<const cls&>(source));                                       \
    }                                                                                          \
    ORVO_IMPLEMENT_RUNTIMECLASS(cls, base, static_cast<OrvoObject* (*)()>(&cls::CreateObject), \
                                static_cast<OrvoObject* (*)(const OrvoObject&)>(&cls::CreateObject))
