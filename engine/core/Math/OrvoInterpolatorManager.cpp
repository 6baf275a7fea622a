/*
 * Keeps a map from type name to interpolator description and builds interpolators from it. The
 * constructor registers the built-in types, and Register can add or replace others later. Both
 * CreateInterpolator overloads only look for a description, one by key and one by scanning, and
 * leave the construction to Create. Failure at any stage comes out as an empty handle.
 */
#include "Math/OrvoInterpolatorManager.h"

#include "Math/OrvoInterpolatorMultiplex.h"

using namespace Interpolator;

// Register reads each type name at once, so the descriptions must already be initialised when the
// manager is constructed; one that is still zeroed would be skipped silently.
OrvoInterpolatorManager::OrvoInterpolatorManager() {
    const OrvoInterpolatorDescription* const builtIn[] = {
        &OrvoInterpolatorStep1D::s_Description,     &OrvoInterpolatorStep2D::s_Description,
        &OrvoInterpolatorStep3D::s_Description,     &OrvoInterpolatorStep4D::s_Description,
        &OrvoInterpolatorLinear1D::s_Description,   &OrvoInterpolatorLinear2D::s_Description,
        &OrvoInterpolatorLinear3D::s_Description,   &OrvoInterpolatorLinear4D::s_Description,
        &OrvoInterpolatorHermite1D::s_Description,  &OrvoInterpolatorHermite2D::s_Description,
        &OrvoInterpolatorHermite3D::s_Description,  &OrvoInterpolatorHermite4D::s_Description,
        &OrvoInterpolatorBezier1D::s_Description,   &OrvoInterpolatorBezier2D::s_Description,
        &OrvoInterpolatorBezier3D::s_Description,   &OrvoInterpolatorBezier4D::s_Description,
        &OrvoInterpolatorColorRGBA::s_Description,  &OrvoInterpolatorColorRGB::s_Description,
        &OrvoInterpolatorPositionXY::s_Description, &OrvoInterpolatorPositionXYZ::s_Description,
        &OrvoInterpolatorScalingXY::s_Description,  &OrvoInterpolatorScalingXYZ::s_Description,
        &OrvoInterpolatorFloatXY::s_Description,    &OrvoInterpolatorFloatXYZ::s_Description,
        &OrvoInterpolatorFloatXYZW::s_Description,
    };
    for (const OrvoInterpolatorDescription* d : builtIn) Register(d);
}

// Copies the map but not what it points to, so both managers refer to the same descriptions. The
// singleton base is default-constructed rather than copied.
OrvoInterpolatorManager::OrvoInterpolatorManager(const OrvoInterpolatorManager& o)
    : OrvoSingleton<OrvoInterpolatorManager>(), m_mapDescription(o.m_mapDescription) {}

OrvoInterpolatorManager& OrvoInterpolatorManager::operator=(const OrvoInterpolatorManager& o) {
    m_mapDescription = o.m_mapDescription;
    return *this;
}

OrvoInterpolatorManager::~OrvoInterpolatorManager() {
    m_mapDescription.clear();
}

// Stores the pointer, not a copy, so the description must outlive its registration. A second
// description with the same type name replaces the first.
void OrvoInterpolatorManager::Register(const OrvoInterpolatorDescription* description) {
    if (!description || !description->m_pTypeName) return;
    m_mapDescription[OrvoString(description->m_pTypeName)] = description;
}

// Removes only the map entry; the description itself is not deleted. An unknown name changes
// nothing.
void OrvoInterpolatorManager::Unregister(const OrvoString& name) {
    m_mapDescription.erase(name);
}

const OrvoInterpolatorDescription* OrvoInterpolatorManager::GetDescription(const OrvoString& name) const {
    DescriptionMap::const_iterator it = m_mapDescription.find(name);
    // Null for an unknown name, which Create accepts, so CreateInterpolator needs no check of its
    // own.
    return it == m_mapDescription.end() ? nullptr : it->second;
}

OrvoSharedPtr<OrvoInterpolator> OrvoInterpolatorManager::Create(
    const OrvoInterpolatorDescription* description) {
    if (!description || !description->m_pRuntimeClass) return OrvoSharedPtr<OrvoInterpolator>();
    OrvoObject* object = description->m_pRuntimeClass->CreateObject();
    OrvoInterpolator* interpolator = OrvoInterpolator::DynamicCast(object);
    // No handle owns the object yet, so one of the wrong class has to be deleted here. If
    // CreateObject gave null, the delete does nothing.
    if (!interpolator) {
        delete object;
        return OrvoSharedPtr<OrvoInterpolator>();
    }
    // Attached before the handle leaves, because users such as SplitChannels read the kind name
    // from the interpolator's description.
    interpolator->SetDescription(description);
    return OrvoSharedPtr<OrvoInterpolator>(interpolator);
}

OrvoSharedPtr<OrvoInterpolator> OrvoInterpolatorManager::CreateInterpolator(
    const OrvoString& typeName) const {
    return Create(GetDescription(typeName));
}

OrvoSharedPtr<OrvoInterpolator> OrvoInterpolatorManager::CreateInterpolator(const OrvoString& kindName,
                                                                            int dimension) const {
    // The map is keyed by type name, so a search by kind has to scan. Kind names must match
    // exactly, including case. If several descriptions fit, the one whose type name sorts first is
    // used, and the search ends there even if its creation fails.
    for (const DescriptionMap::value_type& item : m_mapDescription) {
        const OrvoInterpolatorDescription* d = item.second;
        if (d->m_nDimension == dimension && d->m_pKindName &&
            std::strcmp(d->m_pKindName, kindName.c_str()) == 0)
            return Create(d);
    }
    return OrvoSharedPtr<OrvoInterpolator>();
}
