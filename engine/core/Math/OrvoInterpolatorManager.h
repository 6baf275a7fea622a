/*
 * Declares the registry that turns type names, or a kind name with a dimension, into new
 * interpolators. Descriptions enter through Register and are then read by the lookup and creation
 * methods, which are const and leave the registry unchanged.
 */
#pragma once

#include <cstring>

#include "Common/OrvoExport.h"
#include "Common/OrvoSharedPtr.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Math/OrvoInterpolator.h"

// Knows every interpolator type by its type name and creates interpolators by name, or by kind
// name and dimension.
class ORVO_EXPORT OrvoInterpolatorManager : public OrvoSingleton<OrvoInterpolatorManager> {
public:
    // Orders by bytes, so names that differ in case are different keys, and a prefix sorts first:
    // "color_rgb" comes before "color_rgba".
    struct NameLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return std::strcmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdMap<OrvoString, const OrvoInterpolatorDescription*, NameLess> DescriptionMap;

    OrvoInterpolatorManager();
    OrvoInterpolatorManager(const OrvoInterpolatorManager& o);
    OrvoInterpolatorManager& operator=(const OrvoInterpolatorManager& o);
    ~OrvoInterpolatorManager();

    void Register(const OrvoInterpolatorDescription* description);
    void Unregister(const OrvoString& name);
    const OrvoInterpolatorDescription* GetDescription(const OrvoString& name) const;
    // Gives the live map, not a snapshot, so do not unregister the current element while iterating
    // over it.
    const DescriptionMap& GetDescriptionList() const { return m_mapDescription; }

    OrvoSharedPtr<OrvoInterpolator> CreateInterpolator(const OrvoString& typeName) const;
    OrvoSharedPtr<OrvoInterpolator> CreateInterpolator(const OrvoString& kindName, int dimension) const;

private:
    static OrvoSharedPtr<OrvoInterpolator> Create(const OrvoInterpolatorDescription* description);

    // The pointers are not owned. None is null, because Register refuses null, and the scan by
    // kind relies on this.
    DescriptionMap m_mapDescription;
};
