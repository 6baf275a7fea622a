/*
 * Pairs effect file names with the serializers that read and write them. Serializers are held in a
 * map keyed by pattern, and a separate list keeps the patterns as they were registered. Import and
 * Export take the same path: they fetch the source by name, let FindSerializer pick the first
 * matching pattern, and pass the source on only when both exist.
 */
#include "Effect/OrvoEffectSourceManager.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"

namespace {

const char* const kManagerSource = ".\\Effect\\OrvoEffectSourceManager";

// The caller passes its own function name and line, so the report points at the import or export
// that failed and not at this helper.
void ReportUnknown(const OrvoString& name, const char* function, unsigned int line) {
    const OrvoString message =
        OrvoString("Unknown Effect format named '") + name + "': " + OrvoResourceGroupManager::NoReaderNote();
    OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, function, line);
}

}  // namespace

OrvoEffectSourceManager::OrvoEffectSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Effect"), this);
}

OrvoEffectSourceManager::~OrvoEffectSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("Effect"));
    // Drops only the pointers, since the serializers belong to the plug-ins that registered them.
    m_mapSerializers.clear();
    RemoveAll();
}

OrvoResource* OrvoEffectSourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                  const OrvoString& group, OrvoManualResourceLoader* loader,
                                                  const OrvoNameValuePairList* params) {
    return new OrvoEffectSource(this, name.c_str(), handle, group.c_str(), loader, params);
}

void OrvoEffectSourceManager::RegisterSerializer(const OrvoString& pattern,
                                                 OrvoEffectSerializer* serializer) {
    // The map keeps one serializer per pattern, while the list below gains an entry on each call.
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoEffectSourceManager::UnregisterSerializer(const OrvoString& pattern) {
    m_mapSerializers.erase(pattern);
    // Stops at the first equal entry; going on would also use an iterator that the erase has made
    // invalid.
    for (auto it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            m_vecPatterns.erase(it);
            break;
        }
    }
}

OrvoEffectSerializer* OrvoEffectSourceManager::FindSerializer(const OrvoString& name) const {
    // Map order decides, not how specific a pattern is: with "*.abc" and "x*.abc" registered,
    // "x1.abc" goes to the first, because '*' sorts before 'x'.
    for (const SerializerMap::value_type& entry : m_mapSerializers)
        if (OrvoStringUtil::Match(name, entry.first, false)) return entry.second;
    return nullptr;
}

bool OrvoEffectSourceManager::Import(const OrvoString& name) {
    OrvoEffectSourcePtr source(Get(name, OrvoString()));
    OrvoEffectSerializer* serializer = FindSerializer(name);
    // The format is checked before the source, so an unknown format is reported even if the source
    // does not exist. A missing source of a known format gives false without a report.
    if (serializer == nullptr) {
        ReportUnknown(name, "OrvoEffectSourceManager::Import", __LINE__);
        return false;
    }
    // A reader is only ever handed a source that exists.
    return !source.IsNull() && serializer->Import(source);
}

unsigned int OrvoEffectSourceManager::Export(const OrvoString& name, OrvoDataStreamPtr& stream,
                                             const OrvoString& saveName) {
    OrvoEffectSourcePtr source(Get(name, OrvoString()));
    // The save name decides the format, so a source read by one serializer can be written by
    // another.
    OrvoEffectSerializer* serializer = FindSerializer(saveName.Length() > 0 ? saveName : name);
    if (serializer == nullptr) {
        ReportUnknown(name, "OrvoEffectSourceManager::Export", __LINE__);
        return 0;
    }
    // A missing source also yields 0, but without a report.
    return source.IsNull() ? 0 : serializer->Export(source, stream);
}
