#pragma once

// Bringing the engine core up and down.
//
// OrvoCore_Init runs the core's initialisation steps in one fixed order: class registrations,
// derived constants and load-time objects, and last of all the engine heap, so that
// everything the earlier steps allocate comes from the C run-time heap. Each module of the
// core adds its own steps (OrvoCoreInitStep below) at one of the places ORVOINITORDER lists, so
// the order is fixed here, whatever order the library's static initialisers run in, and this
// foundation needs none of the modules built on it. Each step that owns
// something registers an exit function right after making it; OrvoCore_Shutdown runs them in
// the reverse order, so the heap goes first and the load-time objects return their memory to
// the C run-time heap they came from.
//
// Nothing of the core may run on what the steps have not made yet (a zero matrix as the matrix
// stack's default, classes that cannot be found by name), so every entry that needs them brings
// the core up itself the first time: the render manager (which takes the core down again with
// it when it was the one that brought it up), the state stacks and the look-up of classes by
// name. Code that wants the core up earlier, or for longer, calls OrvoCore_Init itself.

#include "Common/OrvoExport.h"

// Runs every step once; false (and nothing done) when the core is already up.
ORVO_EXPORT bool OrvoCore_Init();
// Destroys the globals the core still holds, then runs the exit functions, newest first.
// Does nothing when the core is not up. The core can be brought up again afterwards.
ORVO_EXPORT void OrvoCore_Shutdown();
ORVO_EXPORT bool OrvoCore_IsInitialised();

// The places of the initialisation steps, first to last. A module that owns a step adds it at
// its place; the classes and tables that do not exist yet take the places reserved for them.
enum ORVOINITORDER {
    ORVOINIT_ROOTCLASS = 100,          // OrvoObject, the end of the class list
    ORVOINIT_INTERPOLATORBASES = 200,  // OrvoInterpolator, OrvoInterpolatorCubic
    ORVOINIT_MULTIPLEXINTERPOLATORS = 210,
    ORVOINIT_KEYEDINTERPOLATORS = 220,
    ORVOINIT_MATRIXDEFAULTS = 300,  // the matrix stack's default item
    ORVOINIT_SCENECLASSES = 400,    // OrvoHierarchy and the scene classes in their order
    ORVOINIT_SCENETINTS = 500,      // then the skeleton, skinned entity and view classes
    ORVOINIT_PARAMETERLISTS = 600,
    ORVOINIT_PAIRCOLLIDERS = 700,
    ORVOINIT_TERRAINANDCHARACTERS = 800,
};

typedef void (*OrvoInitFunction)();
// Adds a step at its place (steps of one place run in the order they were added); false when
// the table is full. Steps added while the core is up run at the next OrvoCore_Init.
ORVO_EXPORT bool OrvoCore_AddInitStep(int order, OrvoInitFunction step);

// Adds a step from a static initialiser of the module that owns it:
//     const OrvoCoreInitStep kStep(ORVOINIT_MATRIXDEFAULTS, &SetMatrixDefaults);
struct OrvoCoreInitStep {
    OrvoCoreInitStep(int order, OrvoInitFunction step) { OrvoCore_AddInitStep(order, step); }
};

typedef void (*OrvoExitFunction)(void* context);
// Registers an exit function of an initialisation step; false when the table is full (the
// caller then releases what it made itself).
ORVO_EXPORT bool OrvoCore_AtExit(OrvoExitFunction function, void* context);

// Globals made at run time (such as the map of parameter dictionaries) are handed over with
// the function that destroys them (null: freed with OrvoMem_Free). While a registrar is set
// (the render manager installs one for its lifetime), they go to it; otherwise the core keeps
// them and destroys them first thing in OrvoCore_Shutdown, while everything they may refer
// to still exists.
typedef void (*OrvoGlobalDestroy)(void* object);
typedef void (*OrvoGlobalRegistrar)(void* object, OrvoGlobalDestroy destroy);
ORVO_EXPORT void OrvoCore_RegisterGlobal(void* object, OrvoGlobalDestroy destroy);
ORVO_EXPORT void OrvoCore_SetGlobalRegistrar(OrvoGlobalRegistrar registrar);
// Destroys the globals the core holds, newest first.
ORVO_EXPORT void OrvoCore_DestroyGlobals();
