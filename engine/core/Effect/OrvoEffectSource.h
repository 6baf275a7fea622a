#pragma once

// An effect source: the resource read from one effect file. Loading it runs the effect reader
// registered for the file's name with the effect source manager; the reader creates the effects
// and shaders the file describes and records their handles here, so that unloading the source
// removes them from their managers again. Effect nodes that still play an effect keep it.

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

class ORVO_EXPORT OrvoEffectSource : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoEffectSource(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                     OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoEffectSource() override;

    // Handles of the effects and shaders this source made, in the order added (duplicates kept).
    void AddEffect(unsigned int handle) { m_listEffects.Append(handle); }
    void AddShader(unsigned int handle) { m_listShaders.Append(handle); }
    // The first entry equal to the handle; nothing when there is none.
    void RemoveEffect(unsigned int handle);
    void RemoveShader(unsigned int handle);
    // The caller keeps the index below the count.
    unsigned int GetEffect(unsigned int index) const { return m_listEffects[static_cast<int>(index)]; }
    unsigned int GetShader(unsigned int index) const { return m_listShaders[static_cast<int>(index)]; }
    unsigned int GetNumEffects() const { return static_cast<unsigned int>(m_listEffects.Num()); }
    unsigned int GetNumShaders() const { return static_cast<unsigned int>(m_listShaders.Num()); }
    const OrvoArray<unsigned int>& GetEffects() const { return m_listEffects; }
    const OrvoArray<unsigned int>& GetShaders() const { return m_listShaders; }

protected:
    // Imports through the effect source manager.
    void loadEndImpl() override;
    // Removes the recorded effects, then the recorded shaders, from their managers.
    void unloadImpl() override;
    // Exports through the effect source manager into the named file of the group.
    void saveImpl(const OrvoString& name, const OrvoString& group) override;
    unsigned int calculateSize() override { return 0; }

    OrvoArray<unsigned int> m_listEffects;
    OrvoArray<unsigned int> m_listShaders;
};

class ORVO_EXPORT OrvoEffectSourcePtr : public OrvoResourceHandleT<OrvoEffectSource> {
public:
    using OrvoResourceHandleT<OrvoEffectSource>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoEffectSource>::operator=;
};

// Reads (fills the source from its data stream) and writes effect files of some format; owned
// by the plug-in that registers it.
class ORVO_EXPORT OrvoEffectSerializer {
public:
    OrvoEffectSerializer() {}
    virtual ~OrvoEffectSerializer() {}
    virtual bool Import(OrvoEffectSourcePtr& source) = 0;
    virtual unsigned int Export(OrvoEffectSourcePtr& source, OrvoDataStreamPtr& stream) = 0;
};
