#pragma once

#include <utility>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Resource/OrvoResource.h"

class OrvoResourceManager;

// Connects resource managers to files: named groups of locations (folders, packs, zip
// archives) with an index of the files found there, the registry of managers by type name,
// the plug-in root and the asset plug-ins loaded from it. Configured by "Resources.xml".
class ORVO_EXPORT OrvoResourceGroupManager : public OrvoSingleton<OrvoResourceGroupManager> {
public:
    ORVO_HEAP_OPERATORS

    struct ResourceLocation {
        ORVO_HEAP_OPERATORS
        OrvoString m_strPath;
        bool m_bRecursive;
        OrvoArchive* m_pArchive;
    };

    struct ResourceGroup {
        ORVO_HEAP_OPERATORS
        OrvoString m_strName;
        OrvoStdList<ResourceLocation*> m_listLocations;
        OrvoStdMap<OrvoString, std::pair<OrvoArchive*, OrvoResourcePtr>> m_mapResourceIndex;
        OrvoStdMap<OrvoString, std::pair<OrvoArchive*, OrvoString>> m_mapNonResourceIndex;
    };

    // The configuration is read from this file; a test or a tool may point it elsewhere
    // before the manager is made.
    static void SetConfigurationFile(const OrvoString& path);
    static const OrvoString& GetConfigurationFile();

    // Managers that do not register under a type name (animations, shaders, effects) but
    // whose resources of a group go when the group is destroyed.
    static void RegisterGroupCleanup(OrvoResourceManager* manager);
    static void UnregisterGroupCleanup(OrvoResourceManager* manager);

    OrvoResourceGroupManager();
    ~OrvoResourceGroupManager();
    OrvoResourceGroupManager(const OrvoResourceGroupManager&) = delete;
    OrvoResourceGroupManager& operator=(const OrvoResourceGroupManager&) = delete;

    bool InitializePluginRoot();
    bool InitializeConfiguration();
    void SetPluginRoot(const OrvoString& root) { m_strPluginRoot = root; }
    const OrvoString& GetPluginRoot() const { return m_strPluginRoot; }
    // Which render back end "Resources.xml" asks for ("gl", "headless"; empty: no choice).
    const OrvoString& GetRenderBackEnd() const { return m_strRenderBackEnd; }
    // Why the configuration could not be read when the manager was made (missing, unreadable or
    // damaged, with the file's name); empty when it was read.
    const OrvoString& GetConfigurationProblem() const { return m_strConfigurationProblem; }
    // Reads the configuration file as a manager would, reporting nothing: empty when it reads,
    // else what is wrong with it without its name ("is missing", "cannot be read whole", "is
    // damaged: <libxml2's first message>"). For a host that checks the files it starts from
    // before the engine is made, which would report each as a failed check.
    static OrvoString CheckConfigurationFile();
    // What a report of a file that no loaded serializer reads adds, naming the likely cause: the
    // plug-in for its format is missing from the plug-in folder (or did not load).
    static OrvoString NoReaderNote();

    void CreateResourceGroup(const OrvoString& name);
    void DestroyResourceGroup(const OrvoString& name);
    void DestroyAllResourceGroups();
    bool IsExistsResourceGroup(const OrvoString& name) const;
    void LoadResourceGroup(const OrvoString& name, unsigned int flags);
    void UnloadResourceGroup(const OrvoString& name);
    void UnloadAllResourceGroups();
    void RefreshResourceGroup(const OrvoString& name);

    void AddResourceLocation(const OrvoString& path, const OrvoString& group, bool recursive);
    void RemoveResourceLocation(const OrvoString& path, const OrvoString& group);
    void RemoveAllResourceLocations(const OrvoString& group);

    void RegisterResourceManager(const OrvoString& type, OrvoResourceManager* manager);
    void UnregisterResourceManager(const OrvoString& type);
    OrvoResourceManager* GetResourceManager(const OrvoString& type) const;

    OrvoDataStreamPtr OpenResource(const OrvoString& name, const OrvoString& group, unsigned int mode);
    OrvoDataStreamPtr OpenNonResource(const OrvoString& name, const OrvoString& group, unsigned int mode);
    // Replaces the resource file `name` of the group whole with `size` bytes: a file of a folder
    // (the one indexed, else a new one in the group's first folder, indexed with the group as a
    // file opened for writing would be) gets a new file beside it that is renamed over it, so
    // that a failed write leaves the old file as it was. Elsewhere (an entry of a pack) the bytes
    // go through a stream opened for writing. False when the file could not be written; the
    // report names the file, with `function`.
    bool WriteResourceFile(const OrvoString& name, const OrvoString& group, const void* data, size_t size,
                           const char* function);

    void SetLoadedCBFunc(void (*function)(void*), void* argument);
    int GetNumLoadingResources() const;

    // Read access for tools and tests.
    ResourceGroup* GetResourceGroup(const OrvoString& name) const { return getResourceGroup(name); }
    size_t GetPluginCount() const { return m_setPlugins.size(); }

protected:
    ResourceGroup* getResourceGroup(const OrvoString& name) const;
    void loadPlugins();
    void unloadPlugins();

public:
    // What "Resources.xml" says: the plug-in root and the groups with their locations.
    struct Configuration {
        struct Group {
            OrvoString m_strName;
            OrvoStdVector<OrvoString> m_vecLocations;
        };
        OrvoString m_strPluginRoot;
        // The text of the "Render" element beside the plug-in location, trimmed.
        OrvoString m_strRenderBackEnd;
        OrvoStdVector<Group> m_vecGroups;
        // Set when the document could not be read: what is wrong with it, and read from the
        // file, the same after the file's name ("'<file>' <fault>").
        OrvoString m_strProblem;
        OrvoString m_strFault;
    };
    // Parses a configuration document held in memory; false (reported, unless `report` is false)
    // when it is not one.
    static bool ParseConfiguration(const char* bytes, int size, Configuration& configuration,
                                   bool report = true);

private:
    static bool ReadConfigurationFile(Configuration& configuration, bool report);
    // Where the resource file lies on disk when it is (or would be made as) a plain file of one
    // of the group's folders; empty when it is not.
    OrvoString folderPathOf(const OrvoString& name, const OrvoString& group) const;

    OrvoStdMap<OrvoString, ResourceGroup*> m_mapGroups;
    OrvoStdMap<OrvoString, OrvoResourceManager*> m_mapResourceManagers;
    OrvoString m_strPluginRoot;
    OrvoString m_strRenderBackEnd;
    OrvoString m_strConfigurationProblem;
    // The plug-in folder as the plug-ins were loaded from it, and whether it was found.
    OrvoString m_strLoadedPluginRoot;
    bool m_bPluginFolderFound = false;
    OrvoStdSet<void*> m_setPlugins;
    OrvoLoadProcess* m_pLoadProcess;
};
