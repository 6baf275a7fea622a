#pragma once

// The resource manager of terrain regions, registered with the resource group manager under the
// type name "rgn" while terrains are in use (OrvoTerrain::Initialize to Uninitialize); it claims
// the files "*.rgn".

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoTerrainRegionManager : public OrvoResourceManager,
                                             public OrvoSingleton<OrvoTerrainRegionManager> {
public:
    OrvoTerrainRegionManager();
    ~OrvoTerrainRegionManager() override;

protected:
    // A new region; null when it cannot be allocated.
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};
