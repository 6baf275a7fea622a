#pragma once

// The manual loader of the terrain's private resources (generated shaders, alpha maps), which
// are built in code and never read from a file: every load is done at once and nothing is
// released. The library makes its one instance when it is loaded.

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResource.h"

class ORVO_EXPORT OrvoTerrainNullResourceLoader : public OrvoManualResourceLoader,
                                                  public OrvoSingleton<OrvoTerrainNullResourceLoader> {
public:
    OrvoTerrainNullResourceLoader() {}
    ~OrvoTerrainNullResourceLoader() override {}

    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource*) override {}
    void unloadImpl(OrvoResource*) override {}
};
