#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Resource/OrvoResource.h"

// Base of every resource manager: resources by handle and by lower-cased name, created
// through the concrete manager's hook, and the wildcard patterns of the files it claims.
class ORVO_EXPORT OrvoResourceManager {
public:
    ORVO_HEAP_OPERATORS

    typedef OrvoStdMap<unsigned int, OrvoResourcePtr> ResourceMap;
    typedef OrvoStdMap<OrvoString, OrvoResourcePtr> ResourceNameMap;
    typedef OrvoStdVector<OrvoString> PatternList;

    OrvoResourceManager();
    virtual ~OrvoResourceManager();
    OrvoResourceManager(const OrvoResourceManager&) = delete;
    OrvoResourceManager& operator=(const OrvoResourceManager&) = delete;

    virtual OrvoResourcePtr Create(const OrvoString& name, const OrvoString& group,
                                   OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    virtual void Remove(const OrvoResourcePtr& resource);
    virtual void RemoveGroup(const OrvoString& group);
    virtual void RemoveAll();
    virtual OrvoResourcePtr Load(const OrvoString& name, const OrvoString& group, unsigned int flags);
    virtual void Unload(const OrvoString& name);
    virtual unsigned int Find(const OrvoString& name, const OrvoString& group);
    virtual OrvoResourcePtr Get(unsigned int handle);
    virtual OrvoResourcePtr Get(const OrvoString& name, const OrvoString& group);

    // Tells that the data lacks a resource the program asks for by name (`kind` says what it is:
    // "effect", "clip", "model", "picture"): a warning on the report path, so it is seen on the
    // console and in the console log, once per name (case aside) for the life of the manager.
    // An empty name asks for nothing and is not told.
    void ReportMissing(const OrvoString& name, const char* kind);

    const ResourceMap& GetResources() const { return m_mapResources; }
    const PatternList& GetPatterns() const { return m_vecPatterns; }

protected:
    virtual OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                                     OrvoManualResourceLoader* loader,
                                     const OrvoNameValuePairList* params) = 0;

    ResourceMap m_mapResources;
    ResourceNameMap m_mapNames;
    PatternList m_vecPatterns;
    unsigned int m_nNextHandle;
    // The lower-cased names told missing.
    OrvoStdSet<OrvoString> m_setToldMissing;

private:
    unsigned int getNextHandle() { return m_nNextHandle++; }
    void addImpl(const OrvoResourcePtr& resource);
    void removeImpl(const OrvoResourcePtr& resource);
    OrvoResourcePtr lookup(const OrvoString& name);
};
