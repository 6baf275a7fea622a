#include "Terrain/OrvoTerrainRegionManager.h"

#include "Terrain/OrvoTerrainRegion.h"

OrvoTerrainRegionManager::OrvoTerrainRegionManager() {
    m_vecPatterns.push_back(OrvoString("*.rgn"));
}

// The singleton is cleared (OrvoSingleton's destructor) before the base manager removes the
// regions it still lists.
OrvoTerrainRegionManager::~OrvoTerrainRegionManager() {}

OrvoResource* OrvoTerrainRegionManager::createImpl(const OrvoString& name, unsigned int handle,
                                                   const OrvoString& group, OrvoManualResourceLoader* loader,
                                                   const OrvoNameValuePairList* params) {
    return new OrvoTerrainRegion(this, name.c_str(), handle, group.c_str(), loader, params);
}
