#pragma once

// The manager of textures, registered under "Texture". The render back end derives it and
// makes its device textures in createImpl; the texture plug-ins register their serializers
// here under file-name patterns.

#include <map>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoTexture.h"

// Reads and writes one or more image formats; owned by the plug-in that registers it.
class ORVO_EXPORT OrvoTextureSerializer {
public:
    OrvoTextureSerializer() {}
    OrvoTextureSerializer(const OrvoTextureSerializer&) {}
    virtual ~OrvoTextureSerializer() {}
    virtual bool Import(OrvoTexturePtr& texture) = 0;
    virtual unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream) = 0;
};

class ORVO_EXPORT OrvoTextureManager : public OrvoResourceManager, public OrvoSingleton<OrvoTextureManager> {
public:
    // Patterns order byte by byte.
    struct PatternLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdMap<OrvoString, OrvoTextureSerializer*, PatternLess> SerializerMap;

    OrvoTextureManager();
    ~OrvoTextureManager() override;

    // Replaces an earlier serializer of the pattern; the pattern is listed again.
    void RegisterSerializer(const OrvoString& pattern, OrvoTextureSerializer* serializer);
    void UnregisterSerializer(const OrvoString& pattern);
    // The first pattern, in byte order, that the name matches without regard to case; null
    // when none does.
    OrvoTextureSerializer* FindSerializer(const OrvoString& name) const;
    const SerializerMap& GetSerializers() const { return m_mapSerializers; }

    bool Import(OrvoTexturePtr& texture);
    // An empty name stands for the texture's own name.
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr& stream, const OrvoString& name);

    void SetDefaultNumMipmaps(unsigned int mipmaps) { m_nDefaultNumMipmaps = mipmaps; }
    unsigned int GetDefaultNumMipmaps() const { return m_nDefaultNumMipmaps; }

protected:
    SerializerMap m_mapSerializers;
    unsigned int m_nDefaultNumMipmaps;
};
