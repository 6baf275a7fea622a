#pragma once

// Member definitions of CSingleton, included only by the library's sources; each singleton
// class instantiates its base explicitly in its own source file.

#include "OrvoGUIBase.h"
#include "OrvoGUIException.h"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

template <typename T>
CSingleton<T>* CSingleton<T>::ms_pSingleton = nullptr;

template <typename T>
CSingleton<T>::CSingleton() {
    if (ms_pSingleton != nullptr) throw CAssertException("OrvoGUIBase", 157);
    ms_pSingleton = this;
}

template <typename T>
CSingleton<T>::~CSingleton() {
    if (ms_pSingleton == nullptr) DebugPrint("CAssertException: %s, %d", "OrvoGUIBase", 165);
    if (ms_pSingleton == this) ms_pSingleton = nullptr;
}

template <typename T>
T& CSingleton<T>::GetSingleton() {
    if (ms_pSingleton == nullptr) throw CAssertException("OrvoGUIBase", 167);
    return *static_cast<T*>(ms_pSingleton);
}

template <typename T>
T* CSingleton<T>::GetSingletonPtr() {
    return static_cast<T*>(ms_pSingleton);
}

}  // namespace ORVOGUI
