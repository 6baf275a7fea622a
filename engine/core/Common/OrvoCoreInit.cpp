#include "Common/OrvoCoreInit.h"

#include <cstdio>

#include "Common/OrvoHeap.h"
#include "Common/OrvoHierarchy.h"
#include "Common/OrvoObject.h"
#include "Math/OrvoInterpolator.h"

namespace {

// Both tables are fixed arrays: they take no memory from either heap, so they stay valid
// across the heap's creation and shut-down.
struct ExitEntry {
    OrvoExitFunction function;
    void* context;
};
constexpr int kMaxExitFunctions = 256;
ExitEntry s_ExitFunctions[kMaxExitFunctions];
int s_nExitFunctions = 0;

struct GlobalEntry {
    void* object;
    OrvoGlobalDestroy destroy;
};
constexpr int kMaxGlobals = 256;
GlobalEntry s_Globals[kMaxGlobals];
int s_nGlobals = 0;
OrvoGlobalRegistrar s_pGlobalRegistrar = nullptr;

bool s_bInitialised = false;

void ShutdownHeap(void*) {
    OrvoMem_Shutdown();
}

void RegisterCoreClasses() {
    // The root record ends the list; every later registration goes in front of it.
    ORVO_AFX_CLASSINIT(&OrvoObject::classOrvoObject, nullptr);
}

// Scene classes in their fixed order; the others join this list as they are built.
void RegisterSceneClasses() {
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(OrvoHierarchy), ORVO_RUNTIME_CLASS(OrvoObject));
}

}  // namespace

bool OrvoCore_Init() {
    if (s_bInitialised) {
        return false;
    }
    s_bInitialised = true;

    RegisterCoreClasses();
    // The bounding-volume constants are constant data; the interpolator context lists are
    // filled when the library loads. Then the interpolator classes.
    OrvoInterpolator_RegisterClasses();

    // The matrix constants and the matrix stack's default item, then the oriented-box and
    // sphere constants.

    // The scene classes, then the scene's tint records and the rest of the scene classes.
    RegisterSceneClasses();

    // Then the pass, texture-stage and particle context lists, the pair-collider tables of
    // the second physics engine (simple family, then standard family, each object
    // registering its exit function as it is made), and the terrain and character loaders
    // with their classes.

    // Last of all the heap: from here on the engine allocator serves from it, and its
    // shut-down is the first exit function to run.
    // A heap that someone else made is left to them.
    if (!OrvoMem_HeapActive()) {
        OrvoMem_Init();
        OrvoCore_AtExit(&ShutdownHeap, nullptr);
    }
    return true;
}

void OrvoCore_Shutdown() {
    if (!s_bInitialised) {
        return;
    }
    OrvoCore_DestroyGlobals();
    while (s_nExitFunctions > 0) {
        const ExitEntry entry = s_ExitFunctions[--s_nExitFunctions];
        entry.function(entry.context);
    }
    s_bInitialised = false;
}

bool OrvoCore_IsInitialised() {
    return s_bInitialised;
}

bool OrvoCore_AtExit(OrvoExitFunction function, void* context) {
    if (function == nullptr || s_nExitFunctions == kMaxExitFunctions) {
        return false;
    }
    s_ExitFunctions[s_nExitFunctions++] = ExitEntry{function, context};
    return true;
}

void OrvoCore_RegisterGlobal(void* object, OrvoGlobalDestroy destroy) {
    if (object == nullptr) {
        return;
    }
    if (s_pGlobalRegistrar != nullptr) {
        s_pGlobalRegistrar(object, destroy);
        return;
    }
    if (s_nGlobals == kMaxGlobals) {
        // Kept alive rather than freed under its owner's feet.
        std::fprintf(stderr, "OrvoCore_RegisterGlobal: too many globals, %p is kept until exit\n", object);
        return;
    }
    s_Globals[s_nGlobals++] = GlobalEntry{object, destroy};
}

void OrvoCore_SetGlobalRegistrar(OrvoGlobalRegistrar registrar) {
    s_pGlobalRegistrar = registrar;
}

void OrvoCore_DestroyGlobals() {
    while (s_nGlobals > 0) {
        const GlobalEntry entry = s_Globals[--s_nGlobals];
        if (entry.destroy != nullptr) {
            entry.destroy(entry.object);
        } else {
            OrvoMem_Free(entry.object);
        }
    }
}
