#pragma once

// Collision maps loaded as engine resources of the type "Physics". The engine core has no
// reader of its own: plug-ins register a serializer under a file-name pattern, and loading
// a resource runs the first serializer whose pattern matches its name.

#include <map>

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoPhyResource : public OrvoResource {
public:
    OrvoPhyResource(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                    const OrvoString& group, OrvoManualResourceLoader* loader,
                    const OrvoNameValuePairList* params);
    ~OrvoPhyResource() override;

    const OrvoSharedPtr<OrvoPhyMap>& GetPhyMap() const { return m_pPhyMap; }
    // Shares the map; the one held before is let go. The same map changes nothing.
    void SetPhyMap(OrvoSharedPtr<OrvoPhyMap>& map);

protected:
    // The last step of loading: the serializer whose pattern matches the name reads the map.
    void loadEndImpl() override;
    void unloadImpl() override;
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

private:
    OrvoSharedPtr<OrvoPhyMap> m_pPhyMap;
};

// The typed handle of a physics resource; made from a generic resource handle it shares that
// handle's object and count (and stays empty when that resource is not a physics resource).
class ORVO_EXPORT OrvoPhyResourcePtr : public OrvoSharedPtr<OrvoPhyResource> {
public:
    OrvoPhyResourcePtr() {}
    explicit OrvoPhyResourcePtr(OrvoPhyResource* resource) : OrvoSharedPtr<OrvoPhyResource>(resource) {}
    OrvoPhyResourcePtr(const OrvoPhyResourcePtr& other) = default;
    OrvoPhyResourcePtr(const OrvoResourcePtr& resource) { operator=(resource); }
    OrvoPhyResourcePtr& operator=(const OrvoPhyResourcePtr& other) = default;
    OrvoPhyResourcePtr& operator=(const OrvoResourcePtr& resource);
    ~OrvoPhyResourcePtr() override {}
};

// Reads a collision file into a map; registered and owned by a plug-in.
class ORVO_EXPORT OrvoPhyResourceSerializer {
public:
    virtual ~OrvoPhyResourceSerializer() {}
    // Reads the resource's data and gives the resource its map (SetPhyMap).
    virtual void Import(OrvoPhyResourcePtr& resource) = 0;
};

class ORVO_EXPORT OrvoPhyResourceManager : public OrvoResourceManager,
                                           public OrvoSingleton<OrvoPhyResourceManager> {
public:
    OrvoPhyResourceManager();
    ~OrvoPhyResourceManager() override;

    // Enters or replaces the serializer of the pattern (not owned).
    void RegisterSerializer(const OrvoString& pattern, OrvoPhyResourceSerializer* serializer);
    void UnregisterSerializer(const OrvoString& pattern);
    // Runs the first serializer, in pattern order, whose pattern matches the name
    // (wildcards, any case) on the resource of that name.
    void Import(const OrvoString& name);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    OrvoStdMap<OrvoString, OrvoPhyResourceSerializer*> m_mapSerializers;
};
