#include "Common/OrvoCoreInit.h"

#include <cstdio>

#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "platform/Report.h"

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

struct InitEntry {
    int order;
    OrvoInitFunction step;
};
// Filled by static initialisers of the library's modules: plain data that needs no
// constructor, so it is valid whichever initialiser runs first.
constexpr int kMaxInitSteps = 64;
InitEntry s_InitSteps[kMaxInitSteps];
int s_nInitSteps = 0;

void RegisterRootClass() {
    // The root record ends the list (it heads it from the start, so registrations made by
    // other libraries before this point are kept); every later one goes in front of it.
    ORVO_AFX_CLASSINIT(&OrvoObject::classOrvoObject, nullptr);
}

const OrvoCoreInitStep kRootClass(ORVOINIT_ROOTCLASS, &RegisterRootClass);

}  // namespace

bool OrvoCore_Init() {
    if (s_bInitialised) {
        return false;
    }
    s_bInitialised = true;

    // The bounding-volume constants are constant data: nothing to fill. The steps that exist:
    // the root class, the interpolator classes, the matrix defaults, the scene classes, the
    // scene's two tint records, the view classes, the character node (last of the terrain and
    // character place). Then, as the code that owns them is built:
    // - the pass-colour, texture-stage and particle parameter lists, unless they are constant;
    // - the pair-collider tables of the second physics engine: simple family (per-triangle
    //   colliders of box, capsule and segment, the nine rows from the sphere's, the sphere's
    //   per-triangle colliders), then standard family (box-box debug file names, the box's
    //   per-triangle colliders, box-triangle debug file names, those of capsule, segment and
    //   sphere, the nine rows); each object registers its exit function as it is made;
    // - OrvoTerrain and OrvoTerrainCore (OrvoNode) and the terrain null loader, before the
    //   character node (the character nil loader is a static object of the character code).
    for (int i = 0; i < s_nInitSteps; ++i) s_InitSteps[i].step();

    // Last of all the heap: from here on the engine allocator serves from it, and its
    // shut-down is the first exit function to run. A heap that someone else made is left to
    // them.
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

bool OrvoCore_AddInitStep(int order, OrvoInitFunction step) {
    if (step == nullptr || s_nInitSteps == kMaxInitSteps) return false;
    // Kept sorted by place; a step goes after those of its place already there.
    int at = s_nInitSteps;
    while (at > 0 && s_InitSteps[at - 1].order > order) {
        s_InitSteps[at] = s_InitSteps[at - 1];
        --at;
    }
    s_InitSteps[at] = InitEntry{order, step};
    ++s_nInitSteps;
    return true;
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
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "OrvoCore_RegisterGlobal: too many globals, %p is kept until exit\n", object);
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
