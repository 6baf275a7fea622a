#pragma once

// A shader script file as a resource. The engine does not read the script format: loading
// hands the source to the serializer its name selects, which creates the script's shaders and
// programs and records the shaders here; unloading removes those shaders again.

#include <map>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoShaderSource : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoShaderSource(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                     OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoShaderSource() override;

    void AddShader(unsigned int handle) { m_listShaders.Append(handle); }
    // The first entry equal to handle.
    void RemoveShader(unsigned int handle) { m_listShaders.Remove(handle); }
    // 0 (no shader has that handle) for an index out of range.
    unsigned int GetShader(unsigned int index) const {
        return index < GetNumShaders() ? m_listShaders[static_cast<int>(index)] : 0u;
    }
    unsigned int GetNumShaders() const { return static_cast<unsigned int>(m_listShaders.Num()); }
    const OrvoArray<unsigned int>& GetShaders() const { return m_listShaders; }

protected:
    void loadEndImpl() override;
    void unloadImpl() override;
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

private:
    OrvoArray<unsigned int> m_listShaders;
};

class ORVO_EXPORT OrvoShaderSourcePtr : public OrvoResourceHandleT<OrvoShaderSource> {
public:
    using OrvoResourceHandleT<OrvoShaderSource>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoShaderSource>::operator=;
};

// Reads and writes one script format; owned by the plug-in that registers it.
class ORVO_EXPORT OrvoShaderSerializer {
public:
    virtual ~OrvoShaderSerializer() {}
    virtual bool Import(OrvoShaderSourcePtr& source) = 0;
    virtual unsigned int Export(OrvoShaderSourcePtr& source, OrvoDataStreamPtr& stream) = 0;
};

// The manager of shader sources, registered under "Shader".
class ORVO_EXPORT OrvoShaderSourceManager : public OrvoResourceManager,
                                            public OrvoSingleton<OrvoShaderSourceManager> {
public:
    struct PatternLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdMap<OrvoString, OrvoShaderSerializer*, PatternLess> SerializerMap;

    OrvoShaderSourceManager();
    ~OrvoShaderSourceManager() override;

    void RegisterSerializer(const OrvoString& pattern, OrvoShaderSerializer* serializer);
    void UnregisterSerializer(const OrvoString& pattern);
    const SerializerMap& GetSerializers() const { return m_mapSerializers; }

    bool Import(const OrvoString& name);
    // The format name (else the source's name) selects the serializer.
    unsigned int Export(const OrvoString& name, OrvoDataStreamPtr& stream, const OrvoString& format);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    OrvoShaderSerializer* findSerializer(const OrvoString& name) const;

    SerializerMap m_mapSerializers;
};
