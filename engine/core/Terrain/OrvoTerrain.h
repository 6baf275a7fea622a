#pragma once

// The scene node of a terrain. It shares its OrvoTerrainCore by reference count with every other
// node (or holder) of the same core; the core is not one of its children, but is updated and
// drawn with the node. Hosts call OrvoTerrain::Initialize once before any terrain is made (it
// registers the region manager with the resource group manager under "rgn") and Uninitialize
// when they are done.

#include "Common/OrvoExport.h"
#include "Object/OrvoNode.h"
#include "Shader/OrvoTexture.h"

class OrvoTerrainCore;

class ORVO_EXPORT OrvoTerrain : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoTerrain)

public:
    // Without a core; not dependent (drawn wherever it hangs).
    OrvoTerrain();
    // Takes a reference on the core.
    explicit OrvoTerrain(OrvoTerrainCore* core);
    // Shares the other node's core.
    OrvoTerrain(const OrvoTerrain& other);
    OrvoTerrain& operator=(const OrvoTerrain& other);
    // Lets go of the core, which goes with its last reference.
    ~OrvoTerrain() override;

    // A new core named `name` (region files are named after it without its last four
    // characters) making its regions in `group`, with the detail level, the world length of a
    // chunk and the texture of new ground.
    void Create(const OrvoString& name, const OrvoString& group, unsigned int maxLevel, float unit,
                const OrvoTexturePtr& texture);
    OrvoTerrainCore* GetCore() const { return m_pCore; }

    int Update(float seconds, bool originOnly, bool descend) override;
    void Render() override;

    static void Initialize();
    static void Uninitialize();

protected:
    // The node draws its core whenever it is drawn.
    bool isVisible() const override { return true; }

private:
    void setCore(OrvoTerrainCore* core);

    OrvoTerrainCore* m_pCore;
};
