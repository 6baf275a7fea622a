#pragma once

// The manager of effect sources, registered under "Effect". Effect plug-ins register their
// serializers under file-name patterns; a source is read and written by the first pattern, in
// byte order, that its name matches without regard to case.

#include <map>

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Effect/OrvoEffectSource.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoEffectSourceManager : public OrvoResourceManager,
                                            public OrvoSingleton<OrvoEffectSourceManager> {
public:
    // Patterns order byte by byte.
    struct PatternLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef std::map<OrvoString, OrvoEffectSerializer*, PatternLess> SerializerMap;

    OrvoEffectSourceManager();
    // Forgets the serializers (they are their plug-ins') and unregisters "Effect".
    ~OrvoEffectSourceManager() override;

    // Replaces an earlier serializer of the pattern; the pattern is listed again.
    void RegisterSerializer(const OrvoString& pattern, OrvoEffectSerializer* serializer);
    void UnregisterSerializer(const OrvoString& pattern);
    // Null when no pattern matches.
    OrvoEffectSerializer* FindSerializer(const OrvoString& name) const;
    const SerializerMap& GetSerializers() const { return m_mapSerializers; }

    // Reads the named source; reported and false when no serializer takes its name.
    bool Import(const OrvoString& name);
    // Writes the named source into the stream by the serializer of the save name (the source's
    // own name when it is empty); reported and 0 when none takes it.
    unsigned int Export(const OrvoString& name, OrvoDataStreamPtr& stream, const OrvoString& saveName);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

    SerializerMap m_mapSerializers;
};
