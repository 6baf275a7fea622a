#pragma once

#include <functional>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoDataStream.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Common/OrvoStringInterface.h"

class OrvoResourceManager;
class OrvoManualResourceLoader;

// A loadable asset owned by the manager of its kind. Loading runs in three steps (begin,
// continue, end) that may be spread over several calls while its data arrives through the
// load queue or while a dependency is still loading.
class ORVO_EXPORT OrvoResource : public OrvoLoadClient {
public:
    ORVO_HEAP_OPERATORS

    enum STATE { STATE_UNLOADED = 0, STATE_LOADING = 1, STATE_LOADED = 2 };

    // The value the engine passes when it resumes a waiting load.
    static const unsigned int RESUME_FLAGS = 0xF0000;

    OrvoResource();
    OrvoResource(OrvoResourceManager* manager, const char* name, const char* group, unsigned int handle,
                 OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    virtual ~OrvoResource();
    OrvoResource(const OrvoResource&) = delete;
    OrvoResource& operator=(const OrvoResource&) = delete;

    void Load(unsigned int flags) override;
    virtual void Unload();
    virtual void Save();
    virtual void SaveAs(const OrvoString& name, const OrvoString& group);

    bool IsLoaded() const { return m_eState == STATE_LOADED; }
    STATE GetState() const { return m_eState; }
    const OrvoString& GetName() const { return m_strName; }
    const OrvoString& GetGroup() const { return m_strGroup; }
    unsigned int GetHandle() const { return m_nHandle; }
    unsigned int GetSize() const { return m_nSize; }
    OrvoResourceManager* GetManager() const { return m_pManager; }
    const OrvoDataStreamPtr& GetDataStream() const { return m_pDataStream; }
    const OrvoStdList<OrvoSharedPtr<OrvoResource>>& GetDependencies() const { return m_listDependencies; }
    const OrvoStdSet<OrvoResource*>& GetWaiting() const { return m_setWaiting; }
    const OrvoStreamInfoPtr& GetStreamInfo() const { return m_pStreamInfo; }
    // The file the resource is read from, as its group found it (the location and the file's
    // path in it, as "Resource/gui/skin.png"); the resource's name when no file is known.
    OrvoString GetSourceFile() const;
    void SetStreamInfo(const OrvoStreamInfoPtr& info) { m_pStreamInfo = info; }
    OrvoManualResourceLoader* GetLoader() const { return m_pLoader; }

    void AddDependence(OrvoSharedPtr<OrvoResource> resource);
    void RemoveDependence(OrvoSharedPtr<OrvoResource> resource);
    void RemoveAllDependencies();

protected:
    friend class OrvoResourceManager;
    friend class OrvoManualResourceLoader;

    virtual STATE loadBeginImpl(unsigned int flags);
    virtual STATE loadingImpl();
    virtual void loadEndImpl() = 0;
    virtual void unloadImpl();
    virtual void saveImpl(const OrvoString& name, const OrvoString& group);
    virtual unsigned int calculateSize() = 0;

    // Writes a file into the stream it is given and answers its size, 0 when it wrote none.
    typedef std::function<unsigned int(OrvoDataStreamPtr& stream)> Exporter;
    // Saves as the file `name` of `group` what the exporter writes: into memory first, and the
    // file is replaced (OrvoResourceGroupManager::WriteResourceFile) only when the exporter
    // answered a size and wrote a file. An export that writes nothing leaves the file as it was
    // and is reported, with `function`. True when the file was written.
    bool saveExported(const OrvoString& name, const OrvoString& group, const Exporter& exporter,
                      const char* function);

    OrvoResourceManager* m_pManager;
    OrvoString m_strName;
    OrvoString m_strGroup;
    unsigned int m_nHandle;
    unsigned int m_nSize;
    STATE m_eState;
    bool m_bKeepDataStream;
    OrvoDataStreamPtr m_pDataStream;
    OrvoStdList<OrvoSharedPtr<OrvoResource>> m_listDependencies;
    OrvoStreamInfoPtr m_pStreamInfo;
    OrvoStdSet<OrvoResource*> m_setWaiting;
    OrvoManualResourceLoader* m_pLoader;

private:
    void removeWaiter(OrvoResource* waiter);

    bool m_bInLoad;  // a Load of this resource is running further up the call chain
};

typedef OrvoSharedPtr<OrvoResource> OrvoResourcePtr;

// The same resource as a load client of the archives and the load queue, sharing the
// handle's count.
inline OrvoLoadClientPtr OrvoLoadClientOf(const OrvoResourcePtr& resource) {
    OrvoLoadClientPtr client;
    client.ShareFrom(resource.Get(), resource.UseCountPtr());
    return client;
}

// Builds a resource in code instead of reading it: each step is asked of the loader.
class ORVO_EXPORT OrvoManualResourceLoader {
public:
    ORVO_HEAP_OPERATORS

    OrvoManualResourceLoader() {}
    virtual ~OrvoManualResourceLoader() {}
    virtual OrvoResource::STATE loadBeginImpl(OrvoResource* resource, unsigned int flags) {
        return resource->loadBeginImpl(flags);
    }
    virtual OrvoResource::STATE loadingImpl(OrvoResource* resource) { return resource->loadingImpl(); }
    virtual void loadEndImpl(OrvoResource* resource) { resource->loadEndImpl(); }
    virtual void unloadImpl(OrvoResource* resource) { resource->unloadImpl(); }
};
