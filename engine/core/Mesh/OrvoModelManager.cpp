/*
 * Routes models to the serializers that read and write them, choosing by matching the model's name
 * against registered patterns. Import and Export share FindSerializer and report a name that no
 * pattern takes. The manager stores bare serializer pointers and never deletes them, so a plug-in
 * must remove its serializer before destroying it.
 */
#include "Mesh/OrvoModelManager.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"

namespace {

const char* const kManagerSource = ".\\Mesh\\OrvoModelManager";

// The caller passes its own function name and line, so the report points at the failed Import or
// Export and not at this helper.
void ReportUnknown(const OrvoString& name, const char* function, unsigned int line) {
    const OrvoString message =
        OrvoString("Unknown model format named '") + name + "': " + OrvoResourceGroupManager::NoReaderNote();
    OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, function, line);
}

}  // namespace

OrvoModelManager::OrvoModelManager() {
    // The registration is skipped when no group manager exists yet, so that one has to be created
    // first.
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Model"), this);
}

OrvoModelManager::~OrvoModelManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("Model"));
    // Drops the pointers only; the serializer objects stay with their plug-ins.
    m_mapSerializers.clear();
    // The models' trees hold entities whose meshes hold buffers of the back end: they go now,
    // while it still exists.
    RemoveAll();
}

OrvoResource* OrvoModelManager::createImpl(const OrvoString& name, unsigned int handle,
                                           const OrvoString& group, OrvoManualResourceLoader* loader,
                                           const OrvoNameValuePairList* params) {
    return new OrvoModel(this, name.c_str(), handle, group.c_str(), loader, params);
}

void OrvoModelManager::AddSerializer(const OrvoString& pattern, OrvoModelSerializer* serializer) {
    // Assignment through the index operator overwrites an earlier entry, where insert would keep
    // the old serializer.
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoModelManager::RemoveSerializer(const OrvoString& pattern) {
    m_mapSerializers.erase(pattern);
    for (PatternList::iterator it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            m_vecPatterns.erase(it);
            break;
        }
    }
}

OrvoModelSerializer* OrvoModelManager::FindSerializer(const OrvoString& name) const {
    // The map's order decides between several matches. If "*" and "*.abc" both match a name, "*"
    // wins, because a prefix sorts before the longer text.
    for (const SerializerMap::value_type& entry : m_mapSerializers)
        if (OrvoStringUtil::Match(name, entry.first, false)) return entry.second;
    return nullptr;
}

bool OrvoModelManager::Import(OrvoModelPtr& model) {
    // A null handle fails without a report; only an unknown format is reported.
    if (model.IsNull()) return false;
    const OrvoString name = model->GetName();
    OrvoModelSerializer* serializer = FindSerializer(name);
    if (serializer == nullptr) {
        ReportUnknown(name, "OrvoModelManager::Import", __LINE__);
        return false;
    }
    return serializer->Import(model);
}

unsigned int OrvoModelManager::Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream,
                                      const OrvoString& name) {
    if (model.IsNull()) return 0;
    // A name given by the caller takes precedence over the model's own and so selects the output
    // format.
    const OrvoString key = name.Length() > 0 ? name : model->GetName();
    OrvoModelSerializer* serializer = FindSerializer(key);
    if (serializer == nullptr) {
        ReportUnknown(key, "OrvoModelManager::Export", __LINE__);
        return 0;
    }
    return serializer->Export(model, stream);
}
