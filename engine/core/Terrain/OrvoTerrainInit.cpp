// The terrain's load-time steps: its classes in the core's initialisation order (Common/
// OrvoCoreInit.h) and the one null resource loader of its private resources.

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoObject.h"
#include "Terrain/OrvoTerrain.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainNullResourceLoader.h"

namespace {

// Made with the library and gone with it; its constructor publishes it as the singleton.
OrvoTerrainNullResourceLoader g_NullLoader;

void RegisterTerrainClasses() {
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(OrvoTerrain), ORVO_RUNTIME_CLASS(OrvoNode));
    ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(OrvoTerrainCore), ORVO_RUNTIME_CLASS(OrvoNode));
}

const OrvoCoreInitStep kTerrainClasses(ORVOINIT_TERRAINANDCHARACTERS, &RegisterTerrainClasses);

}  // namespace
