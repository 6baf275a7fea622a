#pragma once

// The resources of a match mode: the resource groups of a match (effects, figures, the ball,
// the characters, the indicators, the map, the interface, the items and, where the map has
// goalkeepers, theirs) added from the stage's folders and dropped again with the sound groups
// the stage made, the loading of one group (with the figures' clips for the players and the
// characters), the kick gauge of the 2D effects, and the mode's index of known object names.
//
// Owned by its match mode, whose stage data and scene it reads. Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"

class CMatchMode;
class OrvoNode;

class CMatchResources {
public:
    explicit CMatchResources(CMatchMode& mode) : m_Mode(mode) {}
    CMatchResources(const CMatchResources&) = delete;
    CMatchResources& operator=(const CMatchResources&) = delete;

    // The kick gauge and its effect under the 2D effect root (null without that root).
    OrvoNode* CreateKickGauge();
    void LoadMatchResourceGroups();
    void UnloadMatchResourceGroups();
    // One group, when the stage made it; a group that is not there is not loaded.
    void LoadResourceGroup(const char* name, uint32_t argument);
    // A name joins the index; a path is known by its last part.
    void AddKnownObjectName(const char* name);
    bool IsKnownObjectName(const char* text) const;

private:
    CMatchMode& m_Mode;
    std::vector<OrvoString> m_KnownNames;
};
