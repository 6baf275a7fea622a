#pragma once

#include "Common/OrvoExport.h"

// Base of every manager: one static pointer per class, set by the constructor of its one
// instance and cleared by its destructor. Nothing is created on demand.
//
// The template is exported so that the pointer of an exported class is one object for the
// whole process, whichever library reads it.
template <typename T>
class ORVO_EXPORT OrvoSingleton {
public:
    // The instance is registered while T is still being built, so its dynamic type cannot
    // be checked yet.
    __attribute__((no_sanitize("vptr"))) OrvoSingleton() { ms_Singleton = static_cast<T*>(this); }
    // A copy is not the instance: it leaves the pointer alone.
    OrvoSingleton(const OrvoSingleton&) {}
    __attribute__((no_sanitize("vptr"))) ~OrvoSingleton() {
        if (ms_Singleton == static_cast<T*>(this)) ms_Singleton = nullptr;
    }
    OrvoSingleton& operator=(const OrvoSingleton&) { return *this; }

    static T& GetSingleton() { return *ms_Singleton; }
    static T* GetSingletonPtr() { return ms_Singleton; }

protected:
    static T* ms_Singleton;
};

template <typename T>
T* OrvoSingleton<T>::ms_Singleton = nullptr;
