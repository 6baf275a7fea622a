#pragma once

// What the generators that write models share: a mesh whose vertex elements lie each in a
// stream of its own, its triangles as one submesh, and a node tree written through the model
// plug-in's writer into memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoSphere.h"
#include "Mesh/OrvoMesh.h"
#include "demo/DemoData.h"

class OrvoNode;

namespace demo {

// An empty mesh with a vertex declaration and buffer binding of the current buffer manager.
OrvoMeshPtr NewMesh(const OrvoString& name);

// The values of one vertex element, in a buffer of its own bound to `stream`.
template <class T>
void AddVertexStream(OrvoMesh& mesh, unsigned int stream, ORVODECLTYPE type, ORVODECLUSAGE usage,
                     const std::vector<T>& values, unsigned int vertices) {
    const unsigned int size = OrvoVertexElement::GetTypeSize(type);
    mesh.GetVertexDeclaration()->AddElement(stream, 0, type, usage, 0);
    OrvoVertexBufferPtr buffer = OrvoBufferManager::GetSingleton().CreateVertexBuffer(
        size, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    buffer->Write(0, size * vertices, values.data(), true);
    mesh.GetVertexBufferBinding()->Bind(stream, buffer);
}

// The mesh's bounds, and its triangles (16-bit indices) as its one submesh with the same bounds.
void AddTriangles(OrvoMesh& mesh, const std::vector<uint16_t>& indices, const OrvoAABB& box,
                  const OrvoSphere& sphere);

// The model file of the node tree, which is freed; empty when the writer fails.
Bytes WriteModel(OrvoNode* root);

// The engine's key types of an animation's key groups.
inline constexpr uint32_t kTranslateKeys = 19, kRotateQuatKeys = 12, kScaleKeys = 6;

// A key group of an animation: its track's name, key type and keys (time, then the values).
struct KeyGroup {
    std::string track;
    uint32_t type;
    std::vector<std::vector<float>> keys;
};

// A clip of an animation file: its name and the run of key groups it plays.
struct ClipRun {
    std::string name;
    size_t run;
};

// The animation file, version "1.01": a 48-byte header, an 80-byte record per clip, a 96-byte
// record per key group (the runs one after the other, a run's groups of one track next to each
// other, so that they make one track), then the keys of every group one after the other. A
// clip's record points at its run; clips may share one.
Bytes AnimationFile(const std::vector<ClipRun>& clips, const std::vector<std::vector<KeyGroup>>& runs);

// A point or direction of a model, in its node's frame (y up, the front along +z).
struct Vec {
    float x, y, z;
};
inline Vec Sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Vertices of one mesh, each element in a stream of its own; blend data only when skinned. A
// colour is 0xAARRGGBB.
struct MeshData {
    std::vector<float> positions, normals, weights, uvs;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> bones;
    std::vector<uint16_t> indices;
    Vec lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};

    // A flat quad with the normal n, wound so that its face points along n; bone 0 for a rigid
    // mesh.
    void Quad(Vec a, Vec b, Vec c, Vec d, Vec n, uint32_t colour, uint8_t bone);
    // A flat triangle, its face along the normal of its corners' winding turned toward `out`.
    void Triangle(Vec a, Vec b, Vec c, Vec out, uint32_t colour);
    // A quad with a picture on it: a to d take the picture's corners from its top left clockwise.
    void PictureQuad(Vec a, Vec b, Vec c, Vec d, Vec n, uint32_t colour);
    // A box of six faces, every vertex bound to one bone.
    void Box(Vec lo, Vec hi, uint32_t colour, uint8_t bone);
};

// The mesh of the vertices, its triangles one submesh, bounded by their box and sphere.
OrvoMeshPtr MakeMesh(const char* name, const MeshData& data, bool skinned);
OrvoMat4 Translation(Vec t);

}  // namespace demo
