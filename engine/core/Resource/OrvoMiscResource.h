/*
 * Three cooperating types let a new resource kind be plugged in: the manager finds a factory by
 * pattern, the factory creates the resource, and the resource remembers the factory it was given.
 * Resources and factories also accept commands through a public SendCommand that forwards to a
 * protected virtual method. Both the manager and the resources hold factories by plain pointer, so
 * neither keeps one alive.
 */
#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceManager.h"

class OrvoMiscResourceFactory;

// A resource kind added by code outside the engine core: a factory registered under a
// wildcard pattern makes one for every matching file of a resource location.
class ORVO_EXPORT OrvoMiscResource : public OrvoResource {
public:
    // The base constructor takes the group before the handle, the reverse of the order here.
    OrvoMiscResource(OrvoResourceManager* manager, OrvoMiscResourceFactory* factory, const char* name,
                     unsigned int handle, const char* group, OrvoManualResourceLoader* loader,
                     const OrvoNameValuePairList* params)
        : OrvoResource(manager, name, group, handle, loader, params), m_pFactory(factory) {}

    // The three values pass through unchanged; their meaning is up to the class that overrides
    // ProcessCommand.
    unsigned int SendCommand(unsigned int a, unsigned int b, unsigned int c) {
        return ProcessCommand(a, b, c);
    }
    OrvoMiscResourceFactory* GetFactory() const { return m_pFactory; }

protected:
    // The default answers 0, so a caller cannot tell an ignored command from one that was handled
    // with the result 0.
    virtual unsigned int ProcessCommand(unsigned int, unsigned int, unsigned int) { return 0; }

    OrvoMiscResourceFactory* m_pFactory;
};

// Registered and owned by the code that adds the resource kind, which unregisters it before
// freeing it.
class ORVO_EXPORT OrvoMiscResourceFactory {
public:
    // The manager's createImpl returns this result as it is, and passes itself as `manager`.
    virtual OrvoResource* CreateResource(OrvoResourceManager* manager, const OrvoString& name,
                                         unsigned int handle, const OrvoString& group,
                                         OrvoManualResourceLoader* loader,
                                         const OrvoNameValuePairList* params) = 0;
    unsigned int SendCommand(unsigned int a, unsigned int b, unsigned int c) {
        return ProcessCommand(a, b, c);
    }

protected:
    // Protected and not virtual, so outside code cannot delete a factory through this base
    // pointer.
    ~OrvoMiscResourceFactory() {}
    virtual unsigned int ProcessCommand(unsigned int, unsigned int, unsigned int) { return 0; }
};

class ORVO_EXPORT OrvoMiscResourceManager : public OrvoResourceManager,
                                            public OrvoSingleton<OrvoMiscResourceManager> {
public:
    OrvoMiscResourceManager();
    ~OrvoMiscResourceManager() override;

    void Register(const OrvoString& pattern, OrvoMiscResourceFactory* factory);
    void Unregister(const OrvoString& pattern);
    OrvoMiscResourceFactory* GetFactory(const OrvoString& pattern) const;

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    // Erasing an entry does not free its factory.
    OrvoStdMap<OrvoString, OrvoMiscResourceFactory*> m_mapFactories;
};
