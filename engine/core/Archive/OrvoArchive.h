#pragma once

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Common/OrvoStringUtil.h"

class OrvoArchive;

// What a queued load tells to go on once its data is in memory: the resource that asked for it
// (resources derive from it). The archives and the load queue hold it without knowing
// resources, which are built on them.
class ORVO_EXPORT OrvoLoadClient {
public:
    virtual ~OrvoLoadClient();
    virtual void Load(unsigned int flags) = 0;
};
typedef OrvoSharedPtr<OrvoLoadClient> OrvoLoadClientPtr;

// Open modes shared by every archive and by resource loads.
enum ORVO_OPEN_MODE : unsigned int {
    ORVO_OPEN_READ = 0,
    ORVO_OPEN_WRITE = 1,
    ORVO_OPEN_APPEND = 2,
    ORVO_OPEN_WHOLE = 0xFFFFFFFFu,  // whole file into memory before Open returns
    // any other value: a queued whole-file load with that value as its priority
};

// Description of one file that can be opened.
class ORVO_EXPORT OrvoStreamInfo {
public:
    ORVO_HEAP_OPERATORS

    virtual ~OrvoStreamInfo() {}
    virtual const OrvoString& GetName() const = 0;
};

class ORVO_EXPORT OrvoFileInfo : public OrvoStreamInfo {
public:
    OrvoFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& path)
        : m_pOwner(owner), m_strName(name), m_strPath(path) {}

    const OrvoString& GetName() const override { return m_strName; }
    const OrvoString& GetPath() const { return m_strPath; }
    OrvoArchive* GetOwner() const { return m_pOwner; }

protected:
    OrvoArchive* m_pOwner;
    OrvoString m_strName;  // file name without folders, lower case
    OrvoString m_strPath;  // path inside the owner, lower case, '/' between folders
};

class ORVO_EXPORT OrvoFileInfoPtr : public OrvoSharedPtr<OrvoFileInfo> {
public:
    OrvoFileInfoPtr() {}
    explicit OrvoFileInfoPtr(OrvoFileInfo* info) : OrvoSharedPtr<OrvoFileInfo>(info) {}
    OrvoFileInfoPtr(const OrvoFileInfoPtr& other) : OrvoSharedPtr<OrvoFileInfo>(other) {}
    OrvoFileInfoPtr& operator=(const OrvoFileInfoPtr& other) {
        OrvoSharedPtr<OrvoFileInfo>::operator=(other);
        return *this;
    }
    // The file description behind a stream description, sharing its count; empty when the
    // description is not a file description.
    static OrvoFileInfoPtr FromStreamInfo(const OrvoSharedPtr<OrvoStreamInfo>& info) {
        OrvoFileInfoPtr result;
        OrvoFileInfo* file = dynamic_cast<OrvoFileInfo*>(info.Get());
        if (file != nullptr) result.ShareFrom(file, info.UseCountPtr());
        return result;
    }
};

class ORVO_EXPORT OrvoStreamInfoPtr : public OrvoSharedPtr<OrvoStreamInfo> {
public:
    OrvoStreamInfoPtr() {}
    explicit OrvoStreamInfoPtr(OrvoStreamInfo* info) : OrvoSharedPtr<OrvoStreamInfo>(info) {}
    OrvoStreamInfoPtr(const OrvoStreamInfoPtr& other) : OrvoSharedPtr<OrvoStreamInfo>(other) {}
    OrvoStreamInfoPtr(const OrvoFileInfoPtr& other);
    OrvoStreamInfoPtr& operator=(const OrvoStreamInfoPtr& other) {
        OrvoSharedPtr<OrvoStreamInfo>::operator=(other);
        return *this;
    }
    OrvoStreamInfoPtr& operator=(const OrvoFileInfoPtr& other);
};

// A file of a folder archive.
class ORVO_EXPORT OrvoNrmFileInfo : public OrvoFileInfo {
public:
    OrvoNrmFileInfo(OrvoArchive* owner, const OrvoString& name, const OrvoString& folder,
                    const OrvoString& path)
        : OrvoFileInfo(owner, name, path), m_strFolder(folder) {}
    const OrvoString& GetFolder() const { return m_strFolder; }

private:
    OrvoString m_strFolder;  // folder part relative to the archive root, ending in '/', or empty
};

// The lists the archives hand out by handle: the list objects live on the engine heap, as
// their elements do.
class OrvoFileInfoList : public OrvoStdVector<OrvoFileInfoPtr> {
public:
    ORVO_HEAP_OPERATORS
};
class OrvoFileNameList : public OrvoStringVector {
public:
    ORVO_HEAP_OPERATORS
};
typedef OrvoSharedPtr<OrvoFileInfoList> OrvoFileInfoListPtr;
typedef OrvoSharedPtr<OrvoFileNameList> OrvoStringVectorPtr;

// A named place that holds files: a folder, an ".ovp" pack or a ".zip" archive.
class ORVO_EXPORT OrvoArchive {
public:
    ORVO_HEAP_OPERATORS

    OrvoArchive(const OrvoString& name, const OrvoString& type, const OrvoString& pattern, bool recursive,
                bool lowerNames);
    virtual ~OrvoArchive() {}

    OrvoArchive(const OrvoArchive&) = delete;
    OrvoArchive& operator=(const OrvoArchive&) = delete;

    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                                   unsigned int mode) = 0;
    virtual OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, unsigned int mode) = 0;
    virtual OrvoDataStreamPtr Open(const char* name, unsigned int mode) = 0;
    virtual OrvoFileInfoListPtr ListFileInfo(bool recursive) = 0;
    virtual OrvoStringVectorPtr List(bool recursive) = 0;
    virtual OrvoFileInfoListPtr FindFileInfo(const char* pattern, bool recursive) = 0;
    virtual OrvoStringVectorPtr Find(const char* pattern, bool recursive) = 0;
    virtual OrvoFileInfoPtr GetFileInfo(const char* path) = 0;

    const OrvoString& GetName() const { return m_strName; }
    const OrvoString& GetType() const { return m_strType; }
    const OrvoString& GetPattern() const { return m_strPattern; }
    bool IsRecursive() const { return m_bRecursive; }
    bool IsLowerNames() const { return m_bLowerNames; }
    const OrvoStdVector<OrvoArchive*>& GetChildren() const { return m_listChildren; }

protected:
    OrvoStdVector<OrvoArchive*> m_listChildren;
    OrvoString m_strName;
    OrvoString m_strType;
    OrvoString m_strPattern;
    bool m_bRecursive;
    bool m_bLowerNames;
};

// A folder on disk. Packs and zip archives inside its tree become child archives, so that a
// pack can stand in for a folder of the same name.
class ORVO_EXPORT OrvoFileSystem : public OrvoArchive {
public:
    // `folder` is the folder on disk as the caller spelled it (the name, which is lower case in
    // the manager, when empty): its exact spelling is found before one that differs in case.
    OrvoFileSystem(const OrvoString& name, const OrvoString& type, const OrvoString& pattern, bool recursive,
                   bool lowerNames, const OrvoString& folder = OrvoString());
    ~OrvoFileSystem() override;

    void Load() override;
    void Unload() override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, const OrvoLoadClientPtr& resource,
                           unsigned int mode) override;
    OrvoDataStreamPtr Open(const OrvoFileInfoPtr& info, unsigned int mode) override;
    OrvoDataStreamPtr Open(const char* name, unsigned int mode) override;
    OrvoFileInfoListPtr ListFileInfo(bool recursive) override;
    OrvoStringVectorPtr List(bool recursive) override;
    OrvoFileInfoListPtr FindFileInfo(const char* pattern, bool recursive) override;
    OrvoStringVectorPtr Find(const char* pattern, bool recursive) override;
    OrvoFileInfoPtr GetFileInfo(const char* path) override;

    const OrvoString& GetRoot() const { return m_strRoot; }

private:
    void FindChildArchive(const OrvoString& relativeFolder, int depth);
    void Scan(const char* pattern, bool recursive, OrvoFileInfoList* infos, OrvoStringVector* names,
              const OrvoString& relativeFolder, int depth);
    void Collect(const char* pattern, bool recursive, OrvoFileInfoList* infos, OrvoStringVector* names);

    OrvoString m_strRoot;  // the name followed by "/"
};

class ORVO_EXPORT OrvoArchiveManager : public OrvoSingleton<OrvoArchiveManager> {
public:
    ORVO_HEAP_OPERATORS

    OrvoArchiveManager();
    ~OrvoArchiveManager();

    // The archive for the path, opened on first use and shared afterwards; null when the path
    // is neither a folder nor served by a pack or zip archive.
    OrvoArchive* Open(const OrvoString& path);
    void Close(OrvoArchive* archive);

    // Use count of an open archive (0 when not open).
    unsigned int GetUseCount(const OrvoString& path) const;

    // The pack and zip steps, also used by folder archives for their children.
    OrvoArchive* OpenPack(const OrvoString& key, const OrvoString& base, const OrvoString& subFolder);
    OrvoArchive* OpenZip(const OrvoString& key, const OrvoString& base, const OrvoString& subFolder);

private:
    struct Entry {
        unsigned int m_nUseCount;
        OrvoArchive* m_pArchive;
    };
    OrvoArchive* enter(const OrvoString& key, OrvoArchive* archive);

    OrvoStdMap<OrvoString, Entry> m_mapArchives;
};
