#include "Common/OrvoCoreInit.h"

#include <cstdio>

#include "Common/OrvoHeap.h"
#include "Common/OrvoObject.h"
#include "Common/OrvoStack.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "platform/Report.h"
#include "Object/OrvoEffectNode.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoHierarchy.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoRenderable.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"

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

#define ORVO_REGISTER(cls, base) ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(cls), ORVO_RUNTIME_CLASS(base))

void RegisterRootClass() {
    // The root record ends the list (it heads it from the start, so registrations made by
    // other libraries before this point are kept); every later one goes in front of it.
    ORVO_AFX_CLASSINIT(&OrvoObject::classOrvoObject, nullptr);
}

void RegisterInterpolatorBases() {
    ORVO_REGISTER(OrvoInterpolator, OrvoObject);
    ORVO_REGISTER(OrvoInterpolatorCubic, OrvoInterpolator);
}

// The channel lists of the multiplex interpolators are constant tables; only their classes
// are registered here.
void RegisterMultiplexInterpolators() {
    using namespace Interpolator;
    ORVO_REGISTER(OrvoInterpolatorColorRGB, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorColorRGBA, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorPositionXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorPositionXYZ, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorScalingXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorScalingXYZ, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorFloatXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorFloatXYZ, OrvoInterpolatorMultiplex);
}

void RegisterKeyedInterpolators() {
    using namespace Interpolator;
    ORVO_REGISTER(OrvoInterpolatorFloatXYZW, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorStep1D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep2D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep3D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep4D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear1D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear2D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear3D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear4D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorHermite1D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite2D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite3D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite4D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier1D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier2D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier3D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier4D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorMultiplex, OrvoInterpolator);
}

void SetMatrixDefaults() {
    // mat4_zero and mat4_identity are constant data; the stack's default item copies the
    // identity bit for bit.
    OrvoStack<OrvoMat4A16>::ms_Default = mat4_identity;
}

// Scene classes in their fixed order, each with its base: Orvo2DEntity (OrvoEntity),
// Orvo2DRect and Orvo2DString (Orvo2DEntity), Orvo2DView (OrvoView), OrvoBone (OrvoNode),
// OrvoCamera (OrvoView), OrvoEffectNode, OrvoEmitter and OrvoEntity (OrvoNode),
// OrvoHierarchy (OrvoObject), OrvoIndexNode, OrvoLight and OrvoModelNode (OrvoNode), OrvoNode
// (OrvoRenderable), OrvoRenderable (OrvoHierarchy), OrvoScene (OrvoRenderable). The classes
// that do not exist yet take their places in this list as the scene code is built.
void RegisterSceneClasses() {
    ORVO_REGISTER(OrvoCamera, OrvoView);
    ORVO_REGISTER(OrvoEffectNode, OrvoNode);
    ORVO_REGISTER(OrvoEmitter, OrvoNode);
    ORVO_REGISTER(OrvoEntity, OrvoNode);
    ORVO_REGISTER(OrvoHierarchy, OrvoObject);
    ORVO_REGISTER(OrvoLight, OrvoNode);
    ORVO_REGISTER(OrvoModelNode, OrvoNode);
    ORVO_REGISTER(OrvoNode, OrvoRenderable);
    ORVO_REGISTER(OrvoRenderable, OrvoHierarchy);
    ORVO_REGISTER(OrvoScene, OrvoRenderable);
}

// After the scene's tint records: OrvoSkeleton (OrvoSkinnedEntity) and OrvoSkinnedEntity
// (OrvoEntity) take their places here when they are built, before OrvoView (OrvoNode).
void RegisterViewClasses() {
    ORVO_REGISTER(OrvoView, OrvoNode);
}

}  // namespace

bool OrvoCore_Init() {
    if (s_bInitialised) {
        return false;
    }
    s_bInitialised = true;

    RegisterRootClass();
    // The bounding-volume constants are constant data: nothing to fill.
    RegisterInterpolatorBases();
    RegisterMultiplexInterpolators();
    RegisterKeyedInterpolators();
    SetMatrixDefaults();
    RegisterSceneClasses();
    OrvoScene::ResetTintRecords();
    RegisterViewClasses();
    // Then, as the code that owns them is built:
    // - the pass-colour, texture-stage and particle parameter lists, unless they are constant;
    // - the pair-collider tables of the second physics engine: simple family (per-triangle
    //   colliders of box, capsule and segment, the nine rows from the sphere's, the sphere's
    //   per-triangle colliders), then standard family (box-box debug file names, the box's
    //   per-triangle colliders, box-triangle debug file names, those of capsule, segment and
    //   sphere, the nine rows); each object registers its exit function as it is made;
    // - OrvoTerrain and OrvoTerrainCore (OrvoNode), the terrain null loader, the character nil
    //   loader, OrvoCharacterNode (OrvoNode).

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
