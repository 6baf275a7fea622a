// Item icons and item models, loaded on demand and counted by name: an icon becomes a GUI
// scheme built in memory from a fixed template, a model an engine resource group over the
// item's model folder. Both are released with their last user.

#include <cstdio>
#include <string>
#include <utility>

#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameShellServices.h"
#include "data/IconSchemeHost.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"

namespace {

CIconSchemeHost* g_pIconHost = nullptr;

constexpr size_t kDocumentBuffer = 1024;
constexpr size_t kSchemeNameBuffer = 256;
constexpr char kPointerGroup[] = "__sys_ptr_mgr__";

// The two documents of an icon; false when either (or the scheme's name) would not fit the
// buffers they have always been built in.
bool BuildIconDocuments(const std::string& icon, const std::string& schemeName, std::string* scheme,
                        std::string* imageSet) {
    *scheme = "<?xml version=\"1.0\" ?>\n<GUIScheme Name=\"" + schemeName + "\">\n\t<ImageSet Name=\"" +
              icon + "\" Filename=\"Test\" ResourceGroup=\"__sys_ptr_mgr__\"/>\n</GUIScheme>\n";
    *imageSet = "<?xml version=\"1.0\" ?>\n<ImageSet Name=\"" + icon + "\" Imagefile=\"" + icon +
                "i.png\" NativeHorzRes=\"800\" NativeVertRes=\"600\" AutoScaled=\"true\" >\n<Image Name=\"" +
                icon + "\" XPos=\"0\" YPos=\"0\" Width=\"64\" Height=\"64\" />\n</ImageSet>\n";
    return schemeName.size() < kSchemeNameBuffer && scheme->size() < kDocumentBuffer &&
           imageSet->size() < kDocumentBuffer;
}

std::string ModelFolder(const CItemInfo& item) {
    const std::string base = item.Local ? GameShell().GetLanguageFolder() : std::string("./Resource");
    return base + "/model/" + item.Model.c_str() + "/";
}

// Whether another counted folder holds a group of this model's name (a common and a local item
// of one model share the group's name under two keys).
bool GroupSharedByAnotherKey(const CNamedRefTable& table, const std::string& key, const std::string& model) {
    const std::string tail = "/model/" + model + "/";
    for (int i = 0; i < table.Num(); ++i) {
        const std::string name = table.GetEntry(i).m_Name.c_str();
        if (name != key && name.size() >= tail.size() &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

bool UnloadAtZero(CNamedRefTable& table, const std::string& key, const std::string& schemeName) {
    table.Remove(key.c_str());
    ORVO_Print("********Remove source********\n");
    return g_pIconHost != nullptr && g_pIconHost->UnloadScheme(schemeName.c_str());
}

// Counts one user fewer of the icon's scheme, or none at all when `whole`, and unloads it at zero.
bool ReleaseIconScheme(const OrvoString& icon, bool whole) {
    if (icon.Length() == 0 || SYSTEMINFO == nullptr || g_pIconHost == nullptr) return false;
    const std::string schemeName = std::string(icon.c_str()) + "_scheme";
    if (!g_pIconHost->IsExistentScheme(schemeName.c_str())) return false;
    const std::string key = schemeName + ".xml";
    CNamedRefTable& table = SYSTEMINFO->m_IconRefs;
    if (table.Find(key.c_str()) < 0) return false;
    int32_t& count = table[key.c_str()];
    count = whole || count <= 1 ? 0 : count - 1;
    if (count != 0) return true;
    return UnloadAtZero(table, key, schemeName);
}

}  // namespace

CIconSchemeHost* IconSchemeHost() {
    return g_pIconHost;
}

CIconSchemeHost* SetIconSchemeHost(CIconSchemeHost* host) {
    return std::exchange(g_pIconHost, host);
}

bool CItemInfo::LoadIconScheme() {
    if (Icon.Length() == 0 || SYSTEMINFO == nullptr) return false;
    const std::string icon = Icon.c_str();
    const std::string schemeName = icon + "_scheme";
    const std::string key = schemeName + ".xml";
    CNamedRefTable& table = SYSTEMINFO->m_IconRefs;
    if (table.Find(key.c_str()) >= 0) {
        ++table[key.c_str()];
        return true;
    }
    std::string scheme, imageSet;
    if (!BuildIconDocuments(icon, schemeName, &scheme, &imageSet) || g_pIconHost == nullptr) return false;
    g_pIconHost->SetPointer(key.c_str(), scheme.c_str(), scheme.size() + 1);
    g_pIconHost->SetPointer("Test", imageSet.c_str(), imageSet.size() + 1);
    const bool loaded = g_pIconHost->LoadScheme(key.c_str(), kPointerGroup);
    g_pIconHost->DelPointer(nullptr);
    if (!loaded) return false;
    table[key.c_str()] = 1;
    return true;
}

bool CItemInfo::UnloadIconScheme() {
    return ReleaseIconScheme(Icon, false);
}

bool CItemInfo::ForceUnloadIconScheme() {
    return ReleaseIconScheme(Icon, true);
}

bool CItemInfo::LoadModelGroup() {
    if (Model.Length() == 0 || SYSTEMINFO == nullptr) return false;
    const std::string key = ModelFolder(*this);
    CNamedRefTable& table = SYSTEMINFO->m_ModelRefs;
    if (table.Find(key.c_str()) >= 0) {
        ++table[key.c_str()];
        return true;
    }
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return false;
    const bool shared = GroupSharedByAnotherKey(table, key, Model.c_str());
    table[key.c_str()] = 1;
    if (!shared) groups->CreateResourceGroup(Model);
    groups->AddResourceLocation(key.c_str(), Model, true);
    groups->LoadResourceGroup(Model, 0xFFFFFFFFu);
    return true;
}

bool CItemInfo::UnloadModelGroup() {
    if (Model.Length() == 0 || SYSTEMINFO == nullptr) return false;
    const std::string key = ModelFolder(*this);
    CNamedRefTable& table = SYSTEMINFO->m_ModelRefs;
    if (table.Find(key.c_str()) < 0) return false;
    int32_t& count = table[key.c_str()];
    if (count-- != 1) {
        if (count < 0) count = 0;
        return false;
    }
    table.Remove(key.c_str());
    // The group goes only with the last key that uses its name.
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups != nullptr && !GroupSharedByAnotherKey(table, key, Model.c_str()))
        groups->DestroyResourceGroup(Model);
    return true;
}
