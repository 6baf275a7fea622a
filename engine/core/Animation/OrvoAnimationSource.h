#pragma once

// Animation files: one file can define many animations, so the file is an animation source, a
// resource of its own whose manager owns the resource type "Animation". When a source has
// loaded, the serializer registered for the first file-name pattern (in byte order) that its
// name matches, without regard to case, imports it: it creates or refills animations in the
// animation manager and lists the ones it created in the source. Unloading the source removes
// those animations again.

#include <map>

#include "Common/OrvoArray.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoAnimationSource : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoAnimationSource(OrvoResourceManager* manager, const char* name, unsigned int handle,
                        const char* group, OrvoManualResourceLoader* loader,
                        const OrvoNameValuePairList* params);
    ~OrvoAnimationSource() override;

    // Handle numbers of the animations this source created.
    void AddAnimation(unsigned int handle) { m_listAnimations.Append(handle); }
    // The index must be below the count.
    unsigned int GetAnimation(unsigned int index) const { return m_listAnimations[int(index)]; }
    unsigned int GetNumAnimations() const { return unsigned(m_listAnimations.Num()); }
    const OrvoArray<unsigned int>& GetAnimations() const { return m_listAnimations; }
    // The first equal entry; nothing when absent.
    void RemoveAnimation(unsigned int handle) { m_listAnimations.Remove(handle); }

protected:
    void loadEndImpl() override;
    // Removes the listed animations from the animation manager; the list stays.
    void unloadImpl() override;
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override { return 0; }

private:
    OrvoArray<unsigned int> m_listAnimations;
};

class ORVO_EXPORT OrvoAnimationSourcePtr : public OrvoResourceHandleT<OrvoAnimationSource> {
public:
    using OrvoResourceHandleT<OrvoAnimationSource>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoAnimationSource>::operator=;
};

// Reads one animation format; owned by the plug-in that registers it. Animations are never
// written back.
class ORVO_EXPORT OrvoAnimationSerializer {
public:
    virtual ~OrvoAnimationSerializer() {}
    virtual bool Import(const OrvoAnimationSourcePtr& source) = 0;
};

class ORVO_EXPORT OrvoAnimationSourceManager : public OrvoResourceManager,
                                               public OrvoSingleton<OrvoAnimationSourceManager> {
public:
    struct PatternLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef std::map<OrvoString, OrvoAnimationSerializer*, PatternLess> SerializerMap;

    // Registers "Animation" with the resource group manager.
    OrvoAnimationSourceManager();
    ~OrvoAnimationSourceManager() override;

    // Replaces an earlier serializer of the pattern; the pattern is listed again.
    void RegisterSerializer(const OrvoString& pattern, OrvoAnimationSerializer* serializer);
    void UnregisterSerializer(const OrvoString& pattern);
    const SerializerMap& GetSerializers() const { return m_mapSerializers; }

    // The serializer's answer; reported and false when no pattern takes the name.
    bool Import(const OrvoString& name);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    SerializerMap m_mapSerializers;
};
