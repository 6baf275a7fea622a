#pragma once

// A collision map collides against the triangles its trees draw: the leaves' render meshes
// become triangle collision records and, from them, one triangle-list mesh per leaf.

#include <vector>

#include "Mesh/OrvoMesh.h"
#include "Physics/OrvoPhyColData.h"
#include "ovt/OrvoMapRuntime.h"

namespace KVRN_ORVO_MAP_RUNTIME {

// The records of every triangle of every submesh of the meshes, in order; their number. Each
// corner's attr value is its vertex's value in the element of usage 8 (index 0), or -1 when the
// mesh has none; userdata is the material list's text of the submesh's shader name (exact case),
// or null. Free the records with FreeTriColData. Index buffers that are not 16-bit, ranges past
// their buffer and triangles naming vertices past the positions are reported or left out.
int ConvertOrvoMesh2ColData(const std::vector<OrvoMeshPtr>& meshes, OrvoTriColData** out,
                            const CMapMaterialNames* materials);

// Depth first from the root: every node's collision box from its bounds; every leaf's
// collision mesh from its meshes. With `drop` a leaf then lets go of its meshes, portals and
// object list (its visible-node list stays).
void BuildLeafCollision(CABTNode* root, bool drop, const CMapMaterialNames* materials);

}  // namespace KVRN_ORVO_MAP_RUNTIME
