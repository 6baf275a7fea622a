#pragma once

// The manager of models, registered under "Model". Model plug-ins register their serializers
// under file-name patterns; a model is read and written by the first pattern, in byte order,
// that its name matches without regard to case.

#include <map>

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Mesh/OrvoModel.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoModelManager : public OrvoResourceManager, public OrvoSingleton<OrvoModelManager> {
public:
    // Patterns order byte by byte.
    struct PatternLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdMap<OrvoString, OrvoModelSerializer*, PatternLess> SerializerMap;

    OrvoModelManager();
    // Forgets the serializers (they are their plug-ins') and unregisters "Model".
    ~OrvoModelManager() override;

    // Replaces an earlier serializer of the pattern; the pattern is listed again.
    void AddSerializer(const OrvoString& pattern, OrvoModelSerializer* serializer);
    void RemoveSerializer(const OrvoString& pattern);
    // Null when no pattern matches.
    OrvoModelSerializer* FindSerializer(const OrvoString& name) const;
    const SerializerMap& GetSerializers() const { return m_mapSerializers; }

    // Reported and false when no serializer takes the model's name.
    bool Import(OrvoModelPtr& model);
    // An empty name stands for the model's own; reported and 0 when no serializer takes it.
    unsigned int Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream, const OrvoString& name);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

    SerializerMap m_mapSerializers;
};
