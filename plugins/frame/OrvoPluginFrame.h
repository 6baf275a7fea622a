#pragma once

// What every asset plug-in shares: the table of the nine libraries with the patterns each of
// their serializers serves, and the start and stop steps behind the two exports. A plug-in
// lists its serializers as slots (one object each, made on the engine heap, with the patterns
// it is registered under and the calls of the manager it goes to):
//
//     OrvoPluginSlot g_Slots[] = {
//         OrvoPluginMakeSlot<OrvoOVSSerializer, OrvoShaderSourceCalls>("OrvoOVSSerializer")};
//     ORVO_PLUGIN_EXPORT void DllStartPlugin() { OrvoPluginStart(g_Slots); }
//     ORVO_PLUGIN_EXPORT void DllStopPlugin() { OrvoPluginStop(g_Slots); }
//
// Start makes every object in slot order, then registers every pattern in slot order. Stop
// unregisters every pattern in the same order from each manager that still exists (a manager
// already gone is not touched), then deletes every object, whether or not its manager existed.

#include "Animation/OrvoAnimationSource.h"
#include "Common/OrvoString.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Shader/OrvoShaderSource.h"
#include "Shader/OrvoTextureManager.h"

#define ORVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// One serializer of the nine plug-ins: its library, its class, the manager it registers with
// and its patterns in registration order (a null entry ends them).
struct OrvoPluginSerializerInfo {
    const char* pLibrary;
    const char* pSerializer;
    const char* pManager;
    const char* const* pPatterns;
};

// Every serializer of every plug-in, by library, each library's serializers in creation order.
const OrvoPluginSerializerInfo* OrvoPluginSerializerTable(int& count);
// The entry of a serializer class; null for a name the table lacks.
const OrvoPluginSerializerInfo* OrvoPluginFindSerializer(const char* serializer);
// Its null-terminated patterns; a list with no pattern for a name the table lacks.
const char* const* OrvoPluginPatterns(const char* serializer);

// One serializer object of a plug-in and how it reaches its manager.
struct OrvoPluginSlot {
    const char* const* pPatterns;
    void* (*pfnCreate)();
    void (*pfnDestroy)(void* object);
    bool (*pfnManagerExists)();
    void (*pfnRegister)(const OrvoString& pattern, void* object);
    void (*pfnUnregister)(const OrvoString& pattern);
    void* pObject;  // null before start and after stop
};

void OrvoPluginStart(OrvoPluginSlot* slots, int count);
void OrvoPluginStop(OrvoPluginSlot* slots, int count);
template <int N>
void OrvoPluginStart(OrvoPluginSlot (&slots)[N]) {
    OrvoPluginStart(slots, N);
}
template <int N>
void OrvoPluginStop(OrvoPluginSlot (&slots)[N]) {
    OrvoPluginStop(slots, N);
}

// The registration calls of one manager for serializers of one base class.
template <class Manager, class Base, void (Manager::*Register)(const OrvoString&, Base*),
          void (Manager::*Unregister)(const OrvoString&)>
struct OrvoPluginManagerCalls {
    typedef Base BaseType;
    static bool Exists() { return Manager::GetSingletonPtr() != nullptr; }
    static void Add(const OrvoString& pattern, void* object) {
        (Manager::GetSingleton().*Register)(pattern, static_cast<Base*>(object));
    }
    static void Remove(const OrvoString& pattern) { (Manager::GetSingleton().*Unregister)(pattern); }
};

typedef OrvoPluginManagerCalls<OrvoShaderSourceManager, OrvoShaderSerializer,
                               &OrvoShaderSourceManager::RegisterSerializer,
                               &OrvoShaderSourceManager::UnregisterSerializer>
    OrvoShaderSourceCalls;
typedef OrvoPluginManagerCalls<OrvoTextureManager, OrvoTextureSerializer,
                               &OrvoTextureManager::RegisterSerializer,
                               &OrvoTextureManager::UnregisterSerializer>
    OrvoTextureCalls;
typedef OrvoPluginManagerCalls<OrvoModelManager, OrvoModelSerializer, &OrvoModelManager::AddSerializer,
                               &OrvoModelManager::RemoveSerializer>
    OrvoModelCalls;
typedef OrvoPluginManagerCalls<OrvoPhyResourceManager, OrvoPhyResourceSerializer,
                               &OrvoPhyResourceManager::RegisterSerializer,
                               &OrvoPhyResourceManager::UnregisterSerializer>
    OrvoPhyResourceCalls;
typedef OrvoPluginManagerCalls<OrvoAnimationSourceManager, OrvoAnimationSerializer,
                               &OrvoAnimationSourceManager::RegisterSerializer,
                               &OrvoAnimationSourceManager::UnregisterSerializer>
    OrvoAnimationSourceCalls;
typedef OrvoPluginManagerCalls<OrvoEffectSourceManager, OrvoEffectSerializer,
                               &OrvoEffectSourceManager::RegisterSerializer,
                               &OrvoEffectSourceManager::UnregisterSerializer>
    OrvoEffectSourceCalls;

// Serializer classes carry ORVO_HEAP_OPERATORS, so these make and free them on the engine heap;
// the object is held as a pointer to the manager's base class and deleted through its virtual
// destructor.
template <class Serializer, class Base>
void* OrvoPluginCreate() {
    return static_cast<Base*>(new Serializer());
}
template <class Base>
void OrvoPluginDestroy(void* object) {
    delete static_cast<Base*>(object);
}

template <class Serializer, class Calls>
OrvoPluginSlot OrvoPluginMakeSlot(const char* const* patterns) {
    typedef typename Calls::BaseType Base;
    return OrvoPluginSlot{patterns,
                          &OrvoPluginCreate<Serializer, Base>,
                          &OrvoPluginDestroy<Base>,
                          &Calls::Exists,
                          &Calls::Add,
                          &Calls::Remove,
                          nullptr};
}
// The slot of a serializer with its patterns from the table.
template <class Serializer, class Calls>
OrvoPluginSlot OrvoPluginMakeSlot(const char* serializerName) {
    return OrvoPluginMakeSlot<Serializer, Calls>(OrvoPluginPatterns(serializerName));
}
