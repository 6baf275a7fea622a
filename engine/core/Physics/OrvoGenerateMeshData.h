#pragma once

// Render mesh data to triangle collision records: one record per triangle of every submesh,
// with its corner positions, unit face normal, vertex indices and id (the position of its
// first index in its index buffer, divided by three).

#include <cstdint>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoExport.h"
#include "Common/OrvoStdContainers.h"
#include "Physics/OrvoPhyColData.h"

// One submesh: its index buffer and the range of it used (a count of 0: the whole buffer), and
// what its triangles carry as user data.
struct ORVO_EXPORT OrvoColSubmeshSource {
    OrvoIndexBufferPtr indexBuffer;
    unsigned int indexStart;
    unsigned int indexCount;
    void* userdata = nullptr;
};

// One mesh: its vertex layout, its stream binding and its submeshes in order. With
// `attributes` set, each corner's attr value is the 32-bit value of its vertex in the element of
// that usage (index 0), or `attrDefault` when the mesh has no such element; otherwise every attr
// value is `attrDefault`.
struct ORVO_EXPORT OrvoColMeshSource {
    const OrvoVertexDeclaration* declaration;
    const OrvoVertexBufferBinding* binding;
    OrvoStdVector<OrvoColSubmeshSource> submeshes;
    bool attributes = false;
    unsigned int attrUsage = 8;
    uint32_t attrDefault = 0;
};

// Allocates and fills the records of every mesh in order and returns their number; *out is
// null when there are none. Positions come from the buffer bound to the stream of the first
// position element, read at that element's offset within each vertex. Submeshes whose
// indices are not 16-bit or whose range runs past their index buffer are reported and left
// out, and so are triangles that name a vertex past the end of the vertex buffer. Free the
// records with FreeTriColData.
ORVO_EXPORT int ConvertOrvoMeshSources2ColData(const std::vector<OrvoColMeshSource>& meshes,
                                               OrvoTriColData** out);
// Meshes as the scene holds them go through Mesh/OrvoMeshColData.h.
// Frees records made by the conversion; null is ignored.
ORVO_EXPORT void FreeTriColData(OrvoTriColData* data);
