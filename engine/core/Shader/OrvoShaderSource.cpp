/*
 * Turns shader source files into shaders and back through serializers chosen by matching a name
 * against registered patterns. When a source finishes loading it asks the manager to import it,
 * and the manager hands it to the first matching serializer. Unloading removes the shaders whose
 * handles the source lists from the shader manager, and saving runs the same lookup for export.
 * Both managers are reached through singletons that are checked for null at each use.
 */
#include "Shader/OrvoShaderSource.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"

namespace {
const char* const kManagerSource = ".\\Shader\\OrvoShaderSourceManager";
}  // namespace

OrvoShaderSource::OrvoShaderSource(OrvoResourceManager* manager, const char* name, unsigned int handle,
                                   const char* group, OrvoManualResourceLoader* loader,
                                   const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_listShaders(16) {}

OrvoShaderSource::~OrvoShaderSource() {}

// Importing goes by name: the manager looks this resource up again and passes it to the
// serializer. A failed import is reported there and its result is not used here.
void OrvoShaderSource::loadEndImpl() {
    if (OrvoShaderSourceManager* manager = OrvoShaderSourceManager::GetSingletonPtr())
        manager->Import(m_strName);
}

// The source keeps handles, not pointers, so a shader that was already removed on its own simply
// resolves to null and is skipped. If the shader manager is gone there is nothing left to remove.
void OrvoShaderSource::unloadImpl() {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (!shaders) return;
    for (unsigned int handle : m_listShaders) {
        OrvoResourcePtr shader = shaders->Get(handle);
        if (!shader.IsNull()) shaders->Remove(shader);
    }
}

// The target name is passed as the format, so the new name picks the serializer while m_strName
// picks the content: a source saved under a name of another format is written in that format.
void OrvoShaderSource::saveImpl(const OrvoString& name, const OrvoString& group) {
    OrvoShaderSourceManager* manager = OrvoShaderSourceManager::GetSingletonPtr();
    if (!manager) return;
    saveExported(
        name, group, [&](OrvoDataStreamPtr& stream) { return manager->Export(m_strName, stream, name); },
        "OrvoShaderSource::saveImpl");
}

// ---- the manager ----

OrvoShaderSourceManager::OrvoShaderSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Shader"), this);
}

// The group manager may already be gone, hence the check. Unregistering comes first so that it no
// longer holds a pointer to this manager while the sources are removed.
OrvoShaderSourceManager::~OrvoShaderSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("Shader"));
    m_mapSerializers.clear();
    RemoveAll();
}

// The manager stores the pointer and never deletes it, so the serializer must stay alive until its
// pattern is unregistered or the manager is destroyed.
void OrvoShaderSourceManager::RegisterSerializer(const OrvoString& pattern,
                                                 OrvoShaderSerializer* serializer) {
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoShaderSourceManager::UnregisterSerializer(const OrvoString& pattern) {
    m_mapSerializers.erase(pattern);
    for (PatternList::iterator it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            // Erasing invalidates the iterator, so the loop must end here.
            m_vecPatterns.erase(it);
            break;
        }
    }
}

// Tries patterns in the map's order, not in the order of registration. If two patterns match the
// same name, the map decides which serializer wins, so patterns should not overlap.
OrvoShaderSerializer* OrvoShaderSourceManager::findSerializer(const OrvoString& name) const {
    for (const SerializerMap::value_type& entry : m_mapSerializers)
        if (OrvoStringUtil::Match(name, entry.first, false)) return entry.second;
    return nullptr;
}

// Returns false when no pattern matches the name, after a report; otherwise the serializer's own
// result.
bool OrvoShaderSourceManager::Import(const OrvoString& name) {
    OrvoShaderSourcePtr source(Get(name, OrvoString()));
    OrvoShaderSerializer* serializer = findSerializer(name);
    if (!serializer) {
        const OrvoString message = OrvoString("Unknown shader format named '") + name +
                                   "': " + OrvoResourceGroupManager::NoReaderNote();
        OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, "OrvoShaderSourceManager::Import",
                           __LINE__);
        return false;
    }
    return serializer->Import(source);
}

unsigned int OrvoShaderSourceManager::Export(const OrvoString& name, OrvoDataStreamPtr& stream,
                                             const OrvoString& format) {
    // Only the serializer lookup uses the format; the source is still fetched by name. Without a
    // format the source's own name decides.
    const OrvoString& key = format.Length() ? format : name;
    OrvoShaderSourcePtr source(Get(name, OrvoString()));
    OrvoShaderSerializer* serializer = findSerializer(key);
    if (!serializer) {
        const OrvoString message = OrvoString("Unknown shader format named '") + name +
                                   "': " + OrvoResourceGroupManager::NoReaderNote();
        OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, "OrvoShaderSourceManager::Export",
                           __LINE__);
        // Zero tells the caller that nothing was written to the stream.
        return 0;
    }
    return serializer->Export(source, stream);
}

OrvoResource* OrvoShaderSourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                  const OrvoString& group, OrvoManualResourceLoader* loader,
                                                  const OrvoNameValuePairList* params) {
    return new OrvoShaderSource(this, name.c_str(), handle, group.c_str(), loader, params);
}
