/*
 * Keeps named groups of files, fed by an XML configuration, and opens, writes and releases those
 * files through archives. The constructor reads only the plug-in settings; InitializeConfiguration
 * later loads the plug-in modules, then creates the configured groups and scans their locations.
 * That order matters, because a file is sorted into the resource index or the plain-file index
 * when its location is added, by the name patterns of the managers registered at that moment.
 * Entries in both indexes carry a pointer to the archive that holds the file, so removing a
 * location clears its entries before the archive is closed. Teardown runs from groups to plug-ins
 * to the load process.
 */
#include "Resource/OrvoResourceGroupManager.h"

#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Archive/OrvoFolderAccess.h"
#include "Archive/OrvoReport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceManager.h"
#include "platform/File.h"
#include "platform/Module.h"
#include "platform/Path.h"
#include "xml/OrvoXmlDocument.h"

namespace {

// A configuration file larger than this is not read.
const long kMaxConfigurationSize = 16 * 1024 * 1024;

// The string is a function-local static, so it exists from the first call on, even if that call
// comes from another static's initialisation. The setter assigns through the returned reference.
OrvoString& ConfigurationFile() {
    static OrvoString path("Resources.xml");
    return path;
}

// One list for the whole process, holding plain pointers that this code never deletes.
// DestroyResourceGroup calls through each of them, so a manager has to be unregistered before it
// is destroyed.
OrvoStdVector<OrvoResourceManager*>& GroupCleanupManagers() {
    static OrvoStdVector<OrvoResourceManager*> managers;
    return managers;
}

OrvoString Lowered(const OrvoString& text) {
    OrvoString copy(text);
    OrvoStringUtil::LowerCase(copy);
    return copy;
}

// Looks at direct children only and compares names case-sensitively. A null node gives null, so
// lookups can be chained: with no Plugins element, asking it for Location still just yields null.
const xmlNode* FirstChild(const xmlNode* node, const char* name) {
    if (node == nullptr) return nullptr;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        // Text and comment nodes sit in the same sibling list as elements, so the node type is
        // tested before the name.
        if (child->type == XML_ELEMENT_NODE &&
            std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0) {
            return child;
        }
    }
    return nullptr;
}

// The element's text content; an element without text (or no element) is reported (when
// `report` says so) and read as an empty text.
OrvoString NodeText(const xmlNode* node, bool report) {
    // xmlNodeGetContent hands over a buffer that the caller must release, hence an xmlFree on each
    // path where it is not null.
    xmlChar* text = node != nullptr ? xmlNodeGetContent(node) : nullptr;
    if (text == nullptr || text[0] == '\0') {
        if (text != nullptr) xmlFree(text);
        if (report) ORVO_FILE_REPORT("pText", "No content is available!", "xmlGetNodeText");
        return OrvoString();
    }
    OrvoString result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

// An optional element's text without the blanks around it; no report when it is empty.
OrvoString TrimmedText(const xmlNode* node) {
    xmlChar* text = xmlNodeGetContent(node);
    if (text == nullptr) return OrvoString();
    const char* value = reinterpret_cast<const char*>(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    int first = 0;
    while (value[first] != '\0' && blank(value[first])) ++first;
    // `end` stays one past the last non-blank character seen, so inner blanks survive. For "  a b
    // \n", `first` is 2 and `end` finishes at 5, which appends the three characters "a b". With
    // blanks only, `end` equals `first` and nothing is appended.
    int end = first;
    for (int i = first; value[i] != '\0'; ++i)
        if (!blank(value[i])) end = i + 1;
    OrvoString result;
    result.Append(value + first, end - first);
    xmlFree(text);
    return result;
}

// Returns false and empties `value` when the attribute is absent. An attribute that is present but
// empty returns true without a report.
bool NodeAttribute(const xmlNode* node, const char* name, OrvoString& value, bool report) {
    xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (text == nullptr) {
        if (report) ORVO_FILE_REPORT("pText", "No content is available", "xmlGetNodeAttrib");
        value = "";
        return false;
    }
    value = reinterpret_cast<const char*>(text);
    xmlFree(text);
    return true;
}

// libxml2's first message about the document, with its line, so that the report says what is
// wrong; nothing goes to libxml2's own output.
OrvoString XmlDetail(const OrvoXmlDocument& document) {
    OrvoString detail = document.GetFirstError().c_str();
    OrvoStringUtil::Trim(detail, true, true);
    if (!detail.IsEmpty() && document.GetFirstErrorLine() > 0) {
        detail += " (line ";
        detail += document.GetFirstErrorLine();
        detail += ")";
    }
    return detail;
}

void ReportXml(const char* what, const OrvoString& detail) {
    OrvoString description(what);
    if (!detail.IsEmpty()) {
        description += "\n";
        description += detail;
    }
    ORVO_FILE_REPORT("0", description.c_str(), "OrvoResourceGroupManager::readConfiguration");
}

// "<what>", with the detail after a colon when there is one.
OrvoString Fault(const char* what, const OrvoString& detail = OrvoString()) {
    OrvoString text(what);
    if (!detail.IsEmpty()) {
        text += ": ";
        text += detail;
    }
    return text;
}

// The fault and the problem ("'<file>' <fault>") of a configuration that cannot be read.
void Refuse(OrvoResourceGroupManager::Configuration& configuration, const OrvoString& file,
            const OrvoString& fault) {
    // The fault goes without the file name to CheckConfigurationFile's caller, while the problem
    // names the file and ends up in m_strConfigurationProblem.
    configuration.m_strFault = fault;
    configuration.m_strProblem = OrvoString("'") + file + "' " + fault;
}

void GroupMissing(const OrvoString& group, const char* function) {
    OrvoString description("Cannot find a group named ");
    description += group;
    ORVO_FILE_REPORT("pGroup != NULL", description.c_str(), function);
}

void GroupNotLocated(const OrvoString& group, const char* function) {
    OrvoString description("Cannot locate a resource group called '");
    description += group;
    description += "'";
    ORVO_FILE_REPORT("pGroup != NULL", description.c_str(), function);
}

}  // namespace

// Takes effect at the next read. A manager that already exists keeps the plug-in root it took from
// the former file, yet its InitializeConfiguration would read the groups from the new one.
void OrvoResourceGroupManager::SetConfigurationFile(const OrvoString& path) {
    ConfigurationFile() = path;
}
const OrvoString& OrvoResourceGroupManager::GetConfigurationFile() {
    return ConfigurationFile();
}

// A manager that is already listed is not added again, so one unregistration is enough to take it
// out.
void OrvoResourceGroupManager::RegisterGroupCleanup(OrvoResourceManager* manager) {
    OrvoStdVector<OrvoResourceManager*>& managers = GroupCleanupManagers();
    for (OrvoResourceManager* known : managers) {
        if (known == manager) return;
    }
    managers.push_back(manager);
}

// An unknown manager changes nothing. The return right after the erase matters, because `it` is no
// longer valid then.
void OrvoResourceGroupManager::UnregisterGroupCleanup(OrvoResourceManager* manager) {
    OrvoStdVector<OrvoResourceManager*>& managers = GroupCleanupManagers();
    for (auto it = managers.begin(); it != managers.end(); ++it) {
        if (*it == manager) {
            managers.erase(it);
            return;
        }
    }
}

// The result is not checked here: a configuration that cannot be read still gives a usable object,
// with the reason kept in m_strConfigurationProblem.
OrvoResourceGroupManager::OrvoResourceGroupManager() : m_pLoadProcess(new OrvoLoadProcess()) {
    InitializePluginRoot();
}

// Groups go first, since destroying them unloads resources and calls RemoveGroup on the managers.
// Code that a plug-in module supplies for this must still be loaded at that point.
OrvoResourceGroupManager::~OrvoResourceGroupManager() {
    DestroyAllResourceGroups();
    unloadPlugins();
    delete m_pLoadProcess;
    m_pLoadProcess = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Configuration

OrvoString OrvoResourceGroupManager::CheckConfigurationFile() {
    // An empty result means the file can be read. Reporting is switched off, so the caller decides
    // what to do with the fault.
    Configuration configuration;
    return ReadConfigurationFile(configuration, false) ? OrvoString() : configuration.m_strFault;
}

// Loads the whole file into one block, closes it, then parses the block. On failure both texts of
// `configuration` are filled by Refuse, whether or not `report` is set.
bool OrvoResourceGroupManager::ReadConfigurationFile(Configuration& configuration, bool report) {
    const OrvoString& path = ConfigurationFile();
    FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) {
        if (report)
            ORVO_FILE_REPORT("0", "Failed to open file Resources.xml!",
                             "OrvoResourceGroupManager::readConfiguration");
        Refuse(configuration, path, "is missing");
        return false;
    }
    // Starts at -1 so that a failed seek is refused by the range test below, just like the -1 that
    // ftell returns on failure.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    char* block = nullptr;
    size_t got = 0;
    // The upper limit also keeps the conversion to int in range. The extra byte makes the request
    // non-zero for an empty file: size 0 asks for one byte, reads 0, passes the check below and
    // leaves the verdict to the parser.
    if (size >= 0 && size <= kMaxConfigurationSize && std::fseek(file, 0, SEEK_SET) == 0) {
        block = static_cast<char*>(OrvoMem_Alloc(int(size) + 1));
        got = block != nullptr ? std::fread(block, 1, size_t(size), file) : 0;
    }
    std::fclose(file);
    // A null block covers a failed seek, a size out of range and a failed allocation, and is
    // tested first so that a size of -1 is never compared as size_t. A differing count means the
    // read stopped early.
    if (block == nullptr || got != size_t(size)) {
        if (block != nullptr) OrvoMem_Free(block);
        if (report)
            ORVO_FILE_REPORT("0", "Resources.xml cannot be read whole!",
                             "OrvoResourceGroupManager::readConfiguration");
        Refuse(configuration, path, "cannot be read whole");
        return false;
    }

    const bool result = ParseConfiguration(block, int(size), configuration, report);
    // Fault builds its text from the parser's problem before Refuse overwrites that field. A wrong
    // root element thus turns "it has no Resources element" into the fault "is damaged: it has no
    // Resources element" and the problem "'Resources.xml' is damaged: it has no Resources
    // element".
    if (!result) Refuse(configuration, path, Fault("is damaged", configuration.m_strProblem));
    OrvoMem_Free(block);
    return result;
}

// Succeeds as soon as the document parses and its root element is Resources. Missing plug-in or
// group elements do not fail the read; they leave empty values or an empty group list.
bool OrvoResourceGroupManager::ParseConfiguration(const char* bytes, int size, Configuration& configuration,
                                                  bool report) {
    // Read the guarded way (no network, nothing external): the file describes folders and
    // nothing in it may reach outside.
    OrvoXmlDocument parsed;
    const OrvoXmlResult parse = parsed.ParseMemory(bytes, size > 0 ? std::size_t(size) : 0);
    OrvoString detail = XmlDetail(parsed);
    // The document is kept by `parsed` and not freed here, so node pointers must not outlive this
    // function. Whatever is kept goes into `configuration` as strings.
    xmlDocPtr document = parsed.GetDocument();
    bool result = false;
    if (parse != OrvoXmlResult::Parsed) {
        if (report) ReportXml("Failed Parse Memory!", detail);
        // Used when the parser left no message of its own, so that m_strProblem still gives a
        // reason.
        if (detail.IsEmpty())
            detail = parse == OrvoXmlResult::Malformed ? OrvoString("it is not an XML document")
                                                       : OrvoString("it ") + OrvoXmlResultText(parse);
        configuration.m_strProblem = detail;
    } else {
        const xmlNode* root = xmlDocGetRootElement(document);
        if (root == nullptr || std::strcmp(reinterpret_cast<const char*>(root->name), "Resources") != 0) {
            if (report)
                ORVO_FILE_REPORT("0", "Resources.xml has no Resources element!",
                                 "OrvoResourceGroupManager::readConfiguration");
            configuration.m_strProblem = "it has no Resources element";
        } else {
            result = true;
            const xmlNode* plugins = FirstChild(root, "Plugins");
            // `plugins` may be null here. FirstChild passes the null on, and NodeText reports it
            // and yields an empty root.
            configuration.m_strPluginRoot = NodeText(FirstChild(plugins, "Location"), report);
            // Render is optional: without it m_strRenderBackEnd keeps its initial value and
            // nothing is reported.
            if (const xmlNode* render = FirstChild(plugins, "Render"))
                configuration.m_strRenderBackEnd = TrimmedText(render);
            const xmlNode* groups = FirstChild(root, "ResourceGroups");
            for (const xmlNode* group = groups != nullptr ? groups->children : nullptr; group != nullptr;
                 group = group->next) {
                if (group->type != XML_ELEMENT_NODE ||
                    std::strcmp(reinterpret_cast<const char*>(group->name), "ResourceGroup") != 0) {
                    continue;
                }
                // A group without a name is reported and made with the empty name.
                Configuration::Group entry;
                NodeAttribute(group, "Name", entry.m_strName, report);
                for (const xmlNode* location = group->children; location != nullptr;
                     location = location->next) {
                    if (location->type != XML_ELEMENT_NODE ||
                        std::strcmp(reinterpret_cast<const char*>(location->name), "Location") != 0) {
                        continue;
                    }
                    // A Location without text is still added, as an empty path, so the count of
                    // locations matches the elements in the file.
                    entry.m_vecLocations.push_back(NodeText(location, report));
                }
                configuration.m_vecGroups.push_back(entry);
            }
        }
    }
    return result;
}

bool OrvoResourceGroupManager::InitializePluginRoot() {
    Configuration configuration;
    const bool read = ReadConfigurationFile(configuration, true);
    // Stored for both outcomes, so a later successful read replaces an earlier problem. The
    // plug-in root and render back end below are replaced only on success.
    m_strConfigurationProblem = configuration.m_strProblem;
    if (!read) return false;
    m_strPluginRoot = configuration.m_strPluginRoot;
    m_strRenderBackEnd = configuration.m_strRenderBackEnd;
    return true;
}

// Reads the file a second time, because the constructor's read kept only the plug-in settings. If
// this read fails, the plug-ins stay loaded but no group is made.
bool OrvoResourceGroupManager::InitializeConfiguration() {
    // Must come before the groups: a file whose manager is not registered when its location is
    // added lands in the plain-file index, and OpenResource will not find it there.
    loadPlugins();
    Configuration configuration;
    if (!ReadConfigurationFile(configuration, true)) return false;
    for (const Configuration::Group& group : configuration.m_vecGroups) {
        // A name that occurs twice in the file is reported, and its locations join the first
        // group. Two groups "UI" with locations a and b give one group holding a, then b.
        CreateResourceGroup(group.m_strName);
        for (const OrvoString& location : group.m_vecLocations)
            AddResourceLocation(location, group.m_strName, true);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Plug-ins

void OrvoResourceGroupManager::loadPlugins() {
    // The root comes from the singleton when there is one, otherwise from this object's own field.
    OrvoResourceGroupManager* self = OrvoResourceGroupManager::GetSingletonPtr();
    const OrvoString root = self != nullptr ? self->GetPluginRoot() : m_strPluginRoot;
    OrvoArchiveManager* archives = OrvoArchiveManager::GetSingletonPtr();
    OrvoArchive* archive = archives != nullptr ? archives->Open(root) : nullptr;
    // Both fields are set before the failure exit, because NoReaderNote uses them to name the
    // folder and to tell whether it was found.
    m_strLoadedPluginRoot = root;
    m_bPluginFolderFound = archive != nullptr;
    if (archive == nullptr) {
        OrvoString description("Plugins in '");
        description += root;
        description += "' can not be found!";
        ORVO_FILE_REPORT("0", description.c_str(), "OrvoResourceGroupManager::loadPlugins");
        return;
    }
    OrvoFileInfoListPtr files = archive->FindFileInfo(platform::kModulePattern, true);
    for (const OrvoFileInfoPtr& info : *files) {
        // No separator is put between the two parts: "Plugins/" and "Image.dll" give
        // "Plugins/Image.dll", so the root has to bring its own trailing slash.
        OrvoString path(root);
        path += info->GetPath();
        // The render plug-in is loaded by the render manager.
        if (OrvoString::FindText(path.c_str(), platform::kRenderModuleFolder, false) >= 0) continue;
        std::string error;
        platform::ModuleHandle module = platform::LoadModule(path.c_str(), &error);
        if (module == nullptr) {
            OrvoString description("Failed to load plugin with name '");
            description += path;
            description += "'.";
            if (!error.empty()) {
                description += " ";
                description += error.c_str();
            }
            ORVO_FILE_REPORT("0", description.c_str(), "OrvoResourceGroupManager::loadPlugins");
            continue;
        }
        if (!m_setPlugins.insert(module).second) continue;  // the same library under another path
        typedef void (*PluginEntry)();
        // The entry point is optional. A module without it stays loaded and in m_setPlugins, and
        // so counts as started in NoReaderNote.
        if (PluginEntry start =
                reinterpret_cast<PluginEntry>(platform::FindModuleExport(module, "DllStartPlugin"))) {
            start();
        }
    }
    // Balances the Open above. `archives` cannot be null here, since a null one leaves `archive`
    // null and returns early.
    archives->Close(archive);
}

void OrvoResourceGroupManager::unloadPlugins() {
    typedef void (*PluginEntry)();
    // Each module is stopped before it is released, because its stop function can run only while
    // the module is loaded.
    for (void* module : m_setPlugins) {
        platform::ModuleHandle handle = static_cast<platform::ModuleHandle>(module);
        if (PluginEntry stop =
                reinterpret_cast<PluginEntry>(platform::FindModuleExport(handle, "DllStopPlugin"))) {
            stop();
        }
        platform::ReleaseModule(handle);
    }
    // Emptying the set makes a second call do nothing, so no handle is released twice.
    m_setPlugins.clear();
}

// ---------------------------------------------------------------------------------------------
// Groups

OrvoResourceGroupManager::ResourceGroup* OrvoResourceGroupManager::getResourceGroup(
    const OrvoString& name) const {
    // The group stays owned by this class, and the pointer is valid only until
    // DestroyResourceGroup runs for that name.
    auto it = m_mapGroups.find(name);
    return it == m_mapGroups.end() ? nullptr : it->second;
}

bool OrvoResourceGroupManager::IsExistsResourceGroup(const OrvoString& name) const {
    return getResourceGroup(name) != nullptr;
}

// An existing group is left as it is, with its locations and index entries; the call only reports.
void OrvoResourceGroupManager::CreateResourceGroup(const OrvoString& name) {
    if (getResourceGroup(name) != nullptr) {
        OrvoString description("Resource group with name '");
        description += name;
        description += "' already exists!";
        ORVO_FILE_REPORT("pGroup == NULL", description.c_str(),
                         "OrvoResourceGroupManager::CreateResourceGroup");
        return;
    }
    ResourceGroup* group = new ResourceGroup();
    group->m_strName = name;
    m_mapGroups[name] = group;
}

// Takes the group apart in dependency order: resources are unloaded while the index still lists
// them, then the locations drop the entries and close their archives, then the managers forget the
// group.
void OrvoResourceGroupManager::DestroyResourceGroup(const OrvoString& name) {
    ResourceGroup* group = getResourceGroup(name);
    if (group == nullptr) {
        GroupMissing(name, "OrvoResourceGroupManager::DestroyResourceGroup");
        return;
    }
    UnloadResourceGroup(name);
    RemoveAllResourceLocations(name);
    for (auto& entry : m_mapResourceManagers) entry.second->RemoveGroup(name);
    // This list is separate from the managers registered by type. A manager that is in both gets
    // RemoveGroup twice for the same name.
    for (OrvoResourceManager* manager : GroupCleanupManagers()) manager->RemoveGroup(name);
    // The group has to stay in the map up to here, because UnloadResourceGroup and
    // RemoveAllResourceLocations look it up by name and would otherwise only report it missing.
    m_mapGroups.erase(name);
    group->m_mapResourceIndex.clear();
    group->m_mapNonResourceIndex.clear();
    for (ResourceLocation* location : group->m_listLocations) delete location;
    group->m_listLocations.clear();
    delete group;
}

// The name is copied for each call because DestroyResourceGroup erases the map entry that holds
// the key. Each pass removes one group, so the loop ends.
void OrvoResourceGroupManager::DestroyAllResourceGroups() {
    while (!m_mapGroups.empty()) DestroyResourceGroup(OrvoString(m_mapGroups.begin()->first));
}

void OrvoResourceGroupManager::LoadResourceGroup(const OrvoString& name, unsigned int flags) {
    ResourceGroup* group = getResourceGroup(name);
    if (group == nullptr) {
        GroupMissing(name, "OrvoResourceGroupManager::LoadResourceGroup");
        return;
    }
    // The handles are gathered first, so Load does not run during a walk over the index. Opening a
    // new file for writing through OpenResource, for one, adds entries to that map.
    OrvoStdVector<OrvoResourcePtr> resources;
    for (auto& entry : group->m_mapResourceIndex) resources.push_back(entry.second.second);
    for (OrvoResourcePtr& resource : resources) {
        if (!resource.IsNull() && !resource->IsLoaded()) resource->Load(flags);
    }
}

void OrvoResourceGroupManager::UnloadResourceGroup(const OrvoString& name) {
    ResourceGroup* group = getResourceGroup(name);
    if (group == nullptr) {
        GroupMissing(name, "OrvoResourceGroupManager::UnloadResourceGroup");
        return;
    }
    for (auto& entry : group->m_mapResourceIndex) {
        OrvoResourcePtr& resource = entry.second.second;
        // Only resources in the loaded state are unloaded. Their index entries stay, so
        // LoadResourceGroup can load them again.
        if (!resource.IsNull() && resource->GetState() == OrvoResource::STATE_LOADED) resource->Unload();
    }
}

void OrvoResourceGroupManager::UnloadAllResourceGroups() {
    // The names are copied so that no iterator into m_mapGroups is held while resources unload.
    OrvoStdVector<OrvoString> names;
    for (auto& entry : m_mapGroups) names.push_back(entry.first);
    for (const OrvoString& name : names) UnloadResourceGroup(name);
}

// Rescans by removing each location and adding it again, so resources are taken out of their
// managers and created anew. A location that can no longer be opened is reported and is gone from
// the group afterwards.
void OrvoResourceGroupManager::RefreshResourceGroup(const OrvoString& name) {
    ResourceGroup* group = getResourceGroup(name);
    if (group == nullptr) {
        GroupMissing(name, "OrvoResourceGroupManager::RefreshResourceGroup");
        return;
    }
    // Path and recursion flag are copied because the removal deletes the location objects. List
    // order is kept, which matters since new files are written to the first location.
    OrvoStdVector<std::pair<OrvoString, bool>> remembered;
    for (ResourceLocation* location : group->m_listLocations) {
        remembered.push_back(std::make_pair(location->m_strPath, location->m_bRecursive));
    }
    RemoveAllResourceLocations(name);
    for (const auto& location : remembered) AddResourceLocation(location.first, name, location.second);
}

// ---------------------------------------------------------------------------------------------
// Locations

void OrvoResourceGroupManager::AddResourceLocation(const OrvoString& path, const OrvoString& groupName,
                                                   bool recursive) {
    // An unknown group is created on the fly, so `group` below is not null. It remains even if the
    // path then cannot be opened.
    if (getResourceGroup(groupName) == nullptr) CreateResourceGroup(groupName);
    ResourceGroup* group = getResourceGroup(groupName);
    OrvoArchiveManager* archives = OrvoArchiveManager::GetSingletonPtr();
    OrvoArchive* archive = archives != nullptr ? archives->Open(path) : nullptr;
    if (archive == nullptr) {
        OrvoString description("Resource location with name '");
        description += path;
        description += "' cannot be found!";
        ORVO_FILE_REPORT("pArchive", description.c_str(), "OrvoResourceGroupManager::AddResourceLocation");
        return;
    }
    ResourceLocation* location = new ResourceLocation();
    location->m_strPath = path;
    location->m_bRecursive = recursive;
    location->m_pArchive = archive;
    group->m_listLocations.push_back(location);

    OrvoFileInfoListPtr files = archive->ListFileInfo(recursive);
    for (const OrvoFileInfoPtr& info : *files) {
        const OrvoString& name = info->GetName();
        OrvoResourceManager* owner = nullptr;
        // The first manager in map order with a matching pattern takes the file. If two managers
        // both claim "*.png", only the earlier one in the map gets it.
        for (auto& entry : m_mapResourceManagers) {
            for (const OrvoString& pattern : entry.second->GetPatterns()) {
                if (OrvoStringUtil::Match(name, pattern, false)) {
                    owner = entry.second;
                    break;
                }
            }
            if (owner != nullptr) break;
        }
        if (owner != nullptr) {
            // A name the manager already knows is skipped and enters neither index, so the
            // resource made earlier keeps its place.
            if (owner->Find(name, "") != 0) continue;
            OrvoResourcePtr resource = owner->Create(name, groupName, nullptr, nullptr);
            // When the manager declines to create the resource, the file is not recorded as a
            // plain file either.
            if (resource.IsNull()) continue;
            resource->SetStreamInfo(OrvoStreamInfoPtr(info));
            // The owner is stored rather than `archive`, because a file may belong to a child such
            // as a pack inside the folder. RemoveResourceLocation relies on this when it compares
            // entries with the archive's children.
            group->m_mapResourceIndex[name] = std::make_pair(info->GetOwner(), resource);
        } else {
            // Plain assignment, so among plain files of the same name the location added last
            // wins. The stored path is what OpenNonResource later asks the archive for.
            group->m_mapNonResourceIndex[name] = std::make_pair(info->GetOwner(), info->GetPath());
        }
    }
}

void OrvoResourceGroupManager::RemoveResourceLocation(const OrvoString& path, const OrvoString& groupName) {
    ResourceGroup* group = getResourceGroup(groupName);
    if (group == nullptr) {
        GroupNotLocated(groupName, "OrvoResourceGroupManager::RemoveResourceLocation");
        return;
    }
    // Paths are compared as text, so the caller has to pass the path just as it was added. If it
    // was added twice, only the first of the two locations is removed.
    auto it = group->m_listLocations.begin();
    while (it != group->m_listLocations.end() && (*it)->m_strPath != path) ++it;
    if (it == group->m_listLocations.end()) {
        OrvoString description("Cannot find a location called '");
        description += path;
        description += "' in resource group '";
        description += groupName;
        description += "'";
        ORVO_FILE_REPORT("i != iend", description.c_str(),
                         "OrvoResourceGroupManager::RemoveResourceLocation");
        return;
    }
    ResourceLocation* location = *it;
    // This lists the archive as it is now, which can differ from what was there when the location
    // was indexed. The sweep further down deals with entries for files that have since
    // disappeared.
    OrvoStringVectorPtr names = location->m_pArchive->List(location->m_bRecursive);
    for (const OrvoString& name : *names) {
        auto found = group->m_mapResourceIndex.find(name);
        if (found != group->m_mapResourceIndex.end()) {
            // The handle is copied before the erase, which destroys the one in the map; the
            // manager still needs it for Remove.
            OrvoResourcePtr resource = found->second.second;
            group->m_mapResourceIndex.erase(found);
            if (!resource.IsNull() && resource->GetManager() != nullptr)
                resource->GetManager()->Remove(resource);
        } else {
            group->m_mapNonResourceIndex.erase(name);
        }
    }
    OrvoArchiveManager* archives = OrvoArchiveManager::GetSingletonPtr();
    // Files that left the location since it was indexed are no longer listed; when the archive
    // goes with this location, no entry may keep pointing at it or at its children.
    if (archives != nullptr && archives->GetUseCount(location->m_pArchive->GetName()) == 1) {
        // A use count of 1 means this location is the last user, so the Close below gives the
        // archive up. Entries pointing at a child are dropped too: for a folder with one pack
        // inside, the set holds both archives.
        OrvoStdSet<OrvoArchive*> going(location->m_pArchive->GetChildren().begin(),
                                       location->m_pArchive->GetChildren().end());
        going.insert(location->m_pArchive);
        for (auto entry = group->m_mapResourceIndex.begin(); entry != group->m_mapResourceIndex.end();) {
            if (going.count(entry->second.first) == 0) {
                ++entry;
                continue;
            }
            OrvoResourcePtr resource = entry->second.second;
            // erase returns the next entry, which is why this branch does not advance the iterator
            // itself.
            entry = group->m_mapResourceIndex.erase(entry);
            if (!resource.IsNull() && resource->GetManager() != nullptr)
                resource->GetManager()->Remove(resource);
        }
        for (auto entry = group->m_mapNonResourceIndex.begin();
             entry != group->m_mapNonResourceIndex.end();) {
            if (going.count(entry->second.first) != 0)
                entry = group->m_mapNonResourceIndex.erase(entry);
            else
                ++entry;
        }
    }
    // Closing comes after the sweeps, since they still use the archive's listing, name and
    // children. The location object goes last because the archive pointer is read from it.
    if (archives != nullptr) archives->Close(location->m_pArchive);
    group->m_listLocations.erase(it);
    delete location;
}

void OrvoResourceGroupManager::RemoveAllResourceLocations(const OrvoString& groupName) {
    ResourceGroup* group = getResourceGroup(groupName);
    if (group == nullptr) {
        GroupNotLocated(groupName, "OrvoResourceGroupManager::RemoveAllResourceLocations");
        return;
    }
    // The path is copied because the call deletes the location that holds it. The front entry
    // always matches its own path, so each pass shortens the list by one.
    while (!group->m_listLocations.empty()) {
        RemoveResourceLocation(OrvoString(group->m_listLocations.front()->m_strPath), groupName);
    }
}

// ---------------------------------------------------------------------------------------------
// Managers

void OrvoResourceGroupManager::RegisterResourceManager(const OrvoString& type, OrvoResourceManager* manager) {
    // The first registration for a type stays; a second one is reported and ignored, even for the
    // same manager.
    if (m_mapResourceManagers.find(type) != m_mapResourceManagers.end()) {
        OrvoString description("Resource type '");
        description += type;
        description += "' already registered!";
        ORVO_FILE_REPORT("m_mapResourceManagers.find(strResourceType) != m_mapResourceManagers.end()",
                         description.c_str(), "OrvoResourceGroupManager::RegisterResourceManager");
        return;
    }
    // The manager is not owned. Its patterns count only for locations added from now on; files
    // already indexed as plain stay so until RefreshResourceGroup scans them again.
    m_mapResourceManagers[type] = manager;
}

// Removes the pointer without deleting the manager. This has to happen before the manager is
// destroyed, because DestroyResourceGroup and AddResourceLocation call through the map.
void OrvoResourceGroupManager::UnregisterResourceManager(const OrvoString& type) {
    m_mapResourceManagers.erase(type);
}

OrvoResourceManager* OrvoResourceGroupManager::GetResourceManager(const OrvoString& type) const {
    auto it = m_mapResourceManagers.find(type);
    return it == m_mapResourceManagers.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Streams

OrvoDataStreamPtr OrvoResourceGroupManager::OpenResource(const OrvoString& name, const OrvoString& groupName,
                                                         unsigned int mode) {
    ResourceGroup* group = getResourceGroup(groupName);
    if (group == nullptr) {
        OrvoString description("Cannot locate a resource group called '");
        description += groupName;
        description += "'\nCannot open resource called '";
        description += name;
        description += "'";
        ORVO_FILE_REPORT("pGroup != NULL", description.c_str(), "OrvoResourceGroupManager::OpenResource");
        return OrvoDataStreamPtr();
    }
    // An indexed file is opened in any mode through the archive recorded for it, whichever
    // location that came from. The name is looked up as given, without lower-casing.
    auto it = group->m_mapResourceIndex.find(name);
    if (it != group->m_mapResourceIndex.end()) {
        OrvoResourcePtr resource = it->second.second;
        const OrvoStreamInfoPtr& info = resource->GetStreamInfo();
        // Every stream description the group manager stores is a file description of its archive.
        OrvoFileInfoPtr file = OrvoFileInfoPtr::FromStreamInfo(info);
        return it->second.first->Open(file, OrvoLoadClientOf(resource), mode);
    }
    // An unindexed name can only be created, never read. With locations A and B added in that
    // order, the new file goes to A.
    if ((mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) && !group->m_listLocations.empty()) {
        OrvoArchive* archive = group->m_listLocations.front()->m_pArchive;
        // Opened before anything is indexed, so a failed open leaves the managers and the index
        // unchanged.
        OrvoDataStreamPtr stream = archive->Open(name.c_str(), mode);
        if (stream.IsNull()) return stream;
        // The lookup uses the lower-cased name, since a folder opened for writing creates the file
        // under that name. The index entry below keeps the caller's spelling.
        OrvoFileInfoPtr info = archive->GetFileInfo(Lowered(name).c_str());
        // Unlike AddResourceLocation, this does not stop at the first match: each matching manager
        // gets a resource, and the index entry ends up with the last one.
        for (auto& entry : m_mapResourceManagers) {
            OrvoResourceManager* manager = entry.second;
            for (const OrvoString& pattern : manager->GetPatterns()) {
                if (!OrvoStringUtil::Match(name, pattern, false)) continue;
                // A resource that the manager already has for this name and group is reused, and a
                // new one is created only if there is none.
                OrvoResourcePtr resource = manager->Get(manager->Find(name, groupName));
                if (resource.IsNull()) resource = manager->Create(name, groupName, nullptr, nullptr);
                if (resource.IsNull()) continue;
                if (!info.IsNull()) resource->SetStreamInfo(OrvoStreamInfoPtr(info));
                group->m_mapResourceIndex[name] = std::make_pair(archive, resource);
            }
        }
        // The stream is returned even when no manager's pattern matched; the file is written then,
        // but this function adds no index entry for it.
        return stream;
    }
    OrvoString description("Cannot find a resource named '");
    description += name;
    description += "' in resource group '";
    description += groupName;
    description += "'";
    // Both spellings are tried because the index holds names as the archive gave them as well as
    // the lower-cased keys that OpenNonResource adds.
    if (group->m_mapNonResourceIndex.find(Lowered(name)) != group->m_mapNonResourceIndex.end() ||
        group->m_mapNonResourceIndex.find(name) != group->m_mapNonResourceIndex.end()) {
        // The file is there, but no serializer claimed it when its location was added.
        description += ": the file is there, but ";
        description += NoReaderNote();
    }
    ORVO_FILE_REPORT("i != pGroup->m_mapResourceIndex.end()", description.c_str(),
                     "OrvoResourceGroupManager::OpenResource");
    return OrvoDataStreamPtr();
}

OrvoString OrvoResourceGroupManager::folderPathOf(const OrvoString& name, const OrvoString& groupName) const {
    // Gives the path on disk that a write should replace, or an empty string when there is none.
    // WriteResourceFile takes the empty string as the sign to write through a stream instead.
    ResourceGroup* group = getResourceGroup(groupName);
    if (group == nullptr) return OrvoString();
    auto indexed = group->m_mapResourceIndex.find(name);
    if (indexed != group->m_mapResourceIndex.end()) {
        // The cast gives null for an archive that is not a folder, and such a file has no path of
        // its own on disk.
        OrvoFileSystem* folder = dynamic_cast<OrvoFileSystem*>(indexed->second.first);
        OrvoFileInfoPtr info = OrvoFileInfoPtr::FromStreamInfo(indexed->second.second->GetStreamInfo());
        // A file that a pack inside the folder answered for is no file of the folder.
        if (folder == nullptr || info.IsNull() || (info->GetOwner() != nullptr && info->GetOwner() != folder))
            return OrvoString();
        OrvoString path = folder->GetRoot();
        path += info->GetPath();
        return OrvoFolderAccess::Resolve(path);
    }
    if (group->m_listLocations.empty()) return OrvoString();
    // The same first location that OpenResource picks for a new file, so both ways of writing
    // agree on where it goes.
    OrvoFileSystem* folder = dynamic_cast<OrvoFileSystem*>(group->m_listLocations.front()->m_pArchive);
    if (folder == nullptr) return OrvoString();
    // A new file gets the lower-cased name, as a folder opened for writing makes it.
    OrvoString file(name);
    // Slashes are converted before the test below, so a leading backslash is refused like a
    // leading slash. "Sub\New.TXT" becomes "sub/new.txt".
    file.BackSlashesToSlashes();
    OrvoStringUtil::LowerCase(file);
    // Two dots are refused anywhere in the name, so "../a.txt" is turned down and so is
    // "a..b.txt".
    if (file.Find("..") >= 0 || file.IsEmpty() || file[0] == '/') return OrvoString();
    OrvoString path = folder->GetRoot();
    path += file;
    return OrvoFolderAccess::Resolve(path);
}

bool OrvoResourceGroupManager::WriteResourceFile(const OrvoString& name, const OrvoString& group,
                                                 const void* data, size_t size, const char* function) {
    // Chooses between two ways: with a path on disk the file is replaced as a whole, otherwise the
    // data goes through a stream of the archive.
    const OrvoString path = folderPathOf(name, group);
    if (path.IsEmpty()) {
        OrvoDataStreamPtr stream = OpenResource(name, group, ORVO_OPEN_WRITE);
        // Write is given the length as an unsigned int, so sizes above 4294967295 are turned down
        // before the conversion could cut them short. They are reported as not written whole.
        if (!stream.IsNull() && size <= 0xFFFFFFFFu && stream->Write(data, unsigned(size)) == size)
            return true;
        OrvoString description("Resource file '");
        description += name;
        description += stream.IsNull() ? "' cannot be opened for writing" : "' could not be written whole";
        ORVO_FILE_REPORT("written == size", description.c_str(), function);
        return false;
    }
    int error = 0;
    if (!platform::ReplaceFile(path.c_str(), data, size, std::nullopt, &error)) {
        OrvoString description("Resource file '");
        description += name;
        description += "' could not be written (";
        description += std::strerror(error);
        description += "); the file is kept as it was";
        ORVO_FILE_REPORT("ReplaceFile", description.c_str(), function);
        return false;
    }
    // Indexes a new file with its group, as a stream opened for writing would; appending
    // writes nothing.
    OpenResource(name, group, ORVO_OPEN_APPEND);
    // The result of the indexing call is not looked at: once the file has been replaced, the write
    // counts as done.
    return true;
}

OrvoString OrvoResourceGroupManager::NoReaderNote() {
    OrvoString note("no loaded plug-in reads files of its kind");
    const OrvoResourceGroupManager* self = GetSingletonPtr();
    if (self == nullptr) return note;
    // loadPlugins sets both fields, so finding neither set is taken to mean that it has not run
    // yet.
    if (self->m_strLoadedPluginRoot.IsEmpty() && !self->m_bPluginFolderFound) {
        note += " (the plug-ins are not loaded yet)";
        return note;
    }
    note += ": the plug-in for it is missing from the plug-in folder '";
    note += self->m_strLoadedPluginRoot;
    note += "'";
    if (!self->m_bPluginFolderFound) {
        note += ", which cannot be found";
        return note;
    }
    note += " or did not load (";
    // The count leaves out the render plug-in, which loadPlugins skips. One module reads "1
    // plug-in started there", none reads "0 plug-ins started there".
    note += static_cast<int>(self->m_setPlugins.size());
    note += self->m_setPlugins.size() == 1 ? " plug-in started there)" : " plug-ins started there)";
    return note;
}

OrvoDataStreamPtr OrvoResourceGroupManager::OpenNonResource(const OrvoString& name,
                                                            const OrvoString& groupName, unsigned int mode) {
    ResourceGroup* group = getResourceGroup(groupName);
    if (group == nullptr) {
        OrvoString description("Cannot locate a resource group called '");
        description += groupName;
        description += "'\nCannot open resource called '";
        description += name;
        description += "'";
        ORVO_FILE_REPORT("pGroup != NULL", description.c_str(), "OrvoResourceGroupManager::OpenNonResource");
        return OrvoDataStreamPtr();
    }
    // The lower-cased name serves both for the lookup and for creating a file, so "Readme.TXT" and
    // "readme.txt" lead to the same entry.
    const OrvoString key = Lowered(name);
    auto it = group->m_mapNonResourceIndex.find(key);
    if (it != group->m_mapNonResourceIndex.end()) {
        OrvoArchive* archive = it->second.first;
        // The archive is asked for the path stored in the entry, not for the key, since the two
        // come from different fields of the file description.
        return archive->Open(archive->GetFileInfo(it->second.second.c_str()), mode);
    }
    if ((mode == ORVO_OPEN_WRITE || mode == ORVO_OPEN_APPEND) && !group->m_listLocations.empty()) {
        OrvoArchive* archive = group->m_listLocations.front()->m_pArchive;
        OrvoDataStreamPtr stream = archive->Open(key.c_str(), mode);
        // Indexed only after a successful open. The key stands in for the path as well, so the
        // next call in any letter case finds the file and opens it from this archive.
        if (!stream.IsNull()) group->m_mapNonResourceIndex[key] = std::make_pair(archive, key);
        return stream;
    }
    OrvoString description("Cannot find a non-resource named '");
    description += name;
    description += "' in resource group '";
    description += groupName;
    description += "'";
    ORVO_FILE_REPORT("i != pGroup->m_mapNonResourceIndex.end()", description.c_str(),
                     "OrvoResourceGroupManager::OpenNonResource");
    return OrvoDataStreamPtr();
}

// ---------------------------------------------------------------------------------------------
// Load queue

void OrvoResourceGroupManager::SetLoadedCBFunc(void (*function)(void*), void* argument) {
    // Without a load manager the callback is dropped, not kept for later, so this has to be called
    // once the load manager exists.
    if (OrvoLoadManager* manager = OrvoLoadManager::GetSingletonPtr())
        manager->SetLoadedCallback(function, argument);
}

// Zero means either that the load manager holds no keys or that there is no load manager.
int OrvoResourceGroupManager::GetNumLoadingResources() const {
    OrvoLoadManager* manager = OrvoLoadManager::GetSingletonPtr();
    return manager != nullptr ? int(manager->GetKeyCount()) : 0;
}
