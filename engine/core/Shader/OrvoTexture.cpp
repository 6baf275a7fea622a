/*
 * Connects textures and their manager to the serializers that plug-ins register by name pattern.
 * Loading and saving a texture first fetch a handle to it from the manager, then go through Import
 * or Export, where the name picks the serializer. The manager borrows the serializers and does not
 * delete them, so a plug-in has to unregister its pattern before its serializer goes away.
 */
#include "Shader/OrvoTexture.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"

namespace {
const char* const kManagerSource = ".\\Shader\\OrvoTextureManager";
}  // namespace

OrvoTexture::OrvoTexture(OrvoResourceManager* manager, const char* name, unsigned int handle,
                         const char* group, OrvoManualResourceLoader* loader,
                         const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params),
      m_eType(TYPE_2D),
      m_nUsage(USAGE_DEFAULT),
      m_nWidth(256),
      m_nHeight(256),
      m_nDepth(1),
      m_nNumLevels(0),
      m_ePixelFormat(ORVOPF_X8R8G8B8) {}

OrvoTexture::~OrvoTexture() {}

void OrvoTexture::loadEndImpl() {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (!manager) return;
    OrvoTexturePtr self(manager->Get(m_nHandle));
    if (self.Get() != this) return;  // not this manager's texture: nothing to import into
    manager->Import(self);
}

void OrvoTexture::saveImpl(const OrvoString& name, const OrvoString& group) {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (!manager) return;
    // The same identity check as in loadEndImpl: the handle must lead back to this very object
    // before it is exported.
    OrvoTexturePtr self(manager->Get(m_nHandle));
    if (self.Get() != this) return;
    // The target name, not the texture's own, picks the format, so saving under another extension
    // can convert the image.
    saveExported(
        name, group, [&](OrvoDataStreamPtr& stream) { return manager->Export(self, stream, name); },
        "OrvoTexture::saveImpl");
}

// ---- the manager ----

OrvoTextureManager::OrvoTextureManager() : m_nDefaultNumMipmaps(0x7FFFFFFF) {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Texture"), this);
}

OrvoTextureManager::~OrvoTextureManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("Texture"));
    // Drops only the borrowed pointers; the serializers themselves live on in their plug-ins.
    m_mapSerializers.clear();
    // The device textures are the back end's: let them go while its subclass still exists.
    RemoveAll();
}

void OrvoTextureManager::RegisterSerializer(const OrvoString& pattern, OrvoTextureSerializer* serializer) {
    // A pattern already present gets the new pointer, and the replaced serializer is not deleted.
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoTextureManager::UnregisterSerializer(const OrvoString& pattern) {
    m_mapSerializers.erase(pattern);
    for (PatternList::iterator it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            // Erasing invalidates the iterator, so the loop has to end here.
            m_vecPatterns.erase(it);
            break;
        }
    }
}

OrvoTextureSerializer* OrvoTextureManager::FindSerializer(const OrvoString& name) const {
    // The keys are patterns and not exact names, which rules out a map lookup and needs a scan.
    // Where "*.d*" and "*.dds" both match, "*.d*" wins because '*' sorts before 'd'.
    for (const SerializerMap::value_type& entry : m_mapSerializers)
        if (OrvoStringUtil::Match(name, entry.first, false)) return entry.second;
    return nullptr;
}

bool OrvoTextureManager::Import(OrvoTexturePtr& texture) {
    if (texture.IsNull()) return false;
    const OrvoString& name = texture->GetName();
    OrvoTextureSerializer* serializer = FindSerializer(name);
    if (!serializer) {
        const OrvoString message = OrvoString("Unknown texture format named '") + name +
                                   "': " + OrvoResourceGroupManager::NoReaderNote();
        OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, "OrvoTextureManager::Import", 37);
        return false;
    }
    return serializer->Import(texture);
}

unsigned int OrvoTextureManager::Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream,
                                        const OrvoString& name) {
    if (texture.IsNull()) return 0;
    // An empty name falls back to the texture's own, so the serializer is then the one Import
    // would pick.
    const OrvoString key = name.Length() ? name : texture->GetName();
    OrvoTextureSerializer* serializer = FindSerializer(key);
    if (!serializer) {
        const OrvoString message = OrvoString("Unknown texture format named '") + key +
                                   "': " + OrvoResourceGroupManager::NoReaderNote();
        OrvoAssert::Report("i != iend", message.c_str(), kManagerSource, "OrvoTextureManager::Export", 56);
        return 0;
    }
    return serializer->Export(texture, stream);
}
