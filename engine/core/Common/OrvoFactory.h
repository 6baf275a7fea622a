#pragma once

// Objects of one family made by type name. Each type name has one pipeline: a creator that
// turns one untyped argument into a new object, and an optional destroyer. While tracking, the
// factory remembers which pipeline made each object so that Destroy releases it the same way.

#include <cstring>

#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"

template <class T>
class OrvoFactory {
public:
    typedef T* (*CreateFunc)(void* argument);
    typedef void (*DestroyFunc)(T* object);

    struct Pipeline {
        CreateFunc pfnCreate;
        DestroyFunc pfnDestroy;  // null: deleted through the virtual destructor
    };

    // Type names order byte by byte; letter case counts.
    struct NameLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdMap<OrvoString, Pipeline, NameLess> PipelineMap;
    typedef OrvoStdMap<T*, DestroyFunc> CreatedMap;

    explicit OrvoFactory(bool tracking = true) : m_bTracking(tracking) {}
    OrvoFactory(const OrvoFactory& other) = default;
    OrvoFactory& operator=(const OrvoFactory& other) = default;
    // Objects still recorded stay alive: their owners release them.
    virtual ~OrvoFactory() {
        m_mapPipelines.clear();
        m_mapCreated.clear();
    }

    // The first registration of a name stays.
    void RegisterPipeline(const OrvoString& name, CreateFunc create, DestroyFunc destroy) {
        m_mapPipelines.insert(typename PipelineMap::value_type(name, Pipeline{create, destroy}));
    }
    void UnregisterPipeline(const OrvoString& name) { m_mapPipelines.erase(name); }

    // Null for an unknown name or a pipeline without creator.
    T* Create(const char* name, void* argument) {
        if (!name) return nullptr;
        typename PipelineMap::const_iterator found = m_mapPipelines.find(OrvoString(name));
        if (found == m_mapPipelines.end() || !found->second.pfnCreate) return nullptr;
        T* object = found->second.pfnCreate(argument);
        if (object && m_bTracking) m_mapCreated[object] = found->second.pfnDestroy;
        return object;
    }

    // While tracking only objects this factory made are released; otherwise any object is
    // deleted.
    void Destroy(T* object) {
        if (!m_bTracking) {
            delete object;
            return;
        }
        typename CreatedMap::iterator found = m_mapCreated.find(object);
        if (found == m_mapCreated.end()) return;
        DestroyFunc destroy = found->second;
        m_mapCreated.erase(found);
        if (destroy)
            destroy(object);
        else
            delete object;
    }

    const PipelineMap& GetPipelines() const { return m_mapPipelines; }
    bool IsTracking() const { return m_bTracking; }
    bool IsCreated(T* object) const { return m_mapCreated.count(object) != 0; }

protected:
    PipelineMap m_mapPipelines;
    CreatedMap m_mapCreated;
    bool m_bTracking;
};
