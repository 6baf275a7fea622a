#pragma once

// Scene meshes to triangle collision records: the conversion of Physics/OrvoGenerateMeshData.h
// over every submesh of every mesh of a list, in order. Positions come from the first position
// element (usage 0, index 0); indices must be 16-bit. The records carry attr 0 and no user data;
// free them with FreeTriColData.

#include <vector>

#include "Common/OrvoExport.h"
#include "Mesh/OrvoMesh.h"
#include "Physics/OrvoGenerateMeshData.h"

ORVO_EXPORT int ConvertOrvoMesh2ColData(const std::vector<OrvoMeshPtr>& meshes, OrvoTriColData** out);

// The conversion's description of one mesh (its declaration, binding and submesh ranges), for
// callers that add attributes or user data of their own. A null mesh gives a source without
// positions, which converts to nothing.
ORVO_EXPORT OrvoColMeshSource OrvoColMeshSourceOf(const OrvoMesh* mesh);
