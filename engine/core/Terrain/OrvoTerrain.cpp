/*
 * Ties a scene node to a shared terrain core and passes the node's update and drawing on to it.
 * Changes of core go through setCore, which keeps the reference count in step from construction to
 * destruction. Update and Render run the core first and then the base class, or the base class
 * alone while there is no core. Initialize and Uninitialize make and delete the region manager
 * singleton in which cores look up their regions.
 */
#include "Terrain/OrvoTerrain.h"

#include "Resource/OrvoResourceGroupManager.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainRegionManager.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoTerrain, OrvoNode)

OrvoTerrain::OrvoTerrain() : m_pCore(nullptr) {
    Dependent(false);
}

OrvoTerrain::OrvoTerrain(OrvoTerrainCore* core) : m_pCore(nullptr) {
    Dependent(false);
    setCore(core);
}

OrvoTerrain::OrvoTerrain(const OrvoTerrain& other) : OrvoNode(other), m_pCore(nullptr) {
    Dependent(false);
    setCore(other.m_pCore);
}

OrvoTerrain& OrvoTerrain::operator=(const OrvoTerrain& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    setCore(other.m_pCore);
    return *this;
}

OrvoTerrain::~OrvoTerrain() {
    setCore(nullptr);
}

// The new core is referenced before the old one is let go, and m_pCore already holds the new value
// when Unref runs, because that call may delete the old core.
void OrvoTerrain::setCore(OrvoTerrainCore* core) {
    if (core == m_pCore) return;
    if (core != nullptr) core->Ref();
    OrvoTerrainCore* old = m_pCore;
    m_pCore = core;
    if (old != nullptr) old->Unref();
}

void OrvoTerrain::Create(const OrvoString& name, const OrvoString& group, unsigned int maxLevel, float unit,
                         const OrvoTexturePtr& texture) {
    setCore(nullptr);
    OrvoTerrainCore* core = new OrvoTerrainCore(group);
    if (core == nullptr) return;
    // The name is set before the core can load a region, since region file names are built from
    // it.
    core->Rename(name);
    setCore(core);
    core->Create(maxLevel, unit, texture);
}

int OrvoTerrain::Update(float seconds, bool originOnly, bool descend) {
    if (m_pCore != nullptr) m_pCore->Update(seconds, originOnly, descend);
    return OrvoNode::Update(seconds, originOnly, descend);
}

void OrvoTerrain::Render() {
    if (m_pCore != nullptr) {
        m_pCore->RenderBegin();
        m_pCore->Render();
        m_pCore->RenderEnd();
    }
    OrvoRenderable::Render();
}

void OrvoTerrain::Initialize() {
    if (OrvoTerrainRegionManager::GetSingletonPtr() != nullptr) return;
    OrvoTerrainRegionManager* manager = new OrvoTerrainRegionManager();
    if (manager == nullptr) return;
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("rgn"), manager);
}

void OrvoTerrain::Uninitialize() {
    OrvoTerrainRegionManager* manager = OrvoTerrainRegionManager::GetSingletonPtr();
    if (manager == nullptr) return;
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("rgn"));
    delete manager;
}
