#pragma once

// Bringing the engine core up and down.
//
// OrvoCore_Init runs the core's initialisation steps in one fixed order: class registrations,
// derived constants and load-time objects, and last of all the engine heap, so that
// everything the earlier steps allocate comes from the C run-time heap. Each step that owns
// something registers an exit function right after making it; OrvoCore_Shutdown runs them in
// the reverse order, so the heap goes first and the load-time objects return their memory to
// the C run-time heap they came from.

#include "Common/OrvoExport.h"

// Runs every step once; false (and nothing done) when the core is already up.
ORVO_EXPORT bool OrvoCore_Init();
// Destroys the globals the core still holds, then runs the exit functions, newest first.
// Does nothing when the core is not up. The core can be brought up again afterwards.
ORVO_EXPORT void OrvoCore_Shutdown();
ORVO_EXPORT bool OrvoCore_IsInitialised();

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
