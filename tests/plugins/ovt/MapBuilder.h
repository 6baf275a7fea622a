#pragma once

// Maps built in code for the map tests: meshes whose vertex elements each sit alone in their own
// stream (as map files store them), AABB tree nodes with boxes, and the two map kinds. Buffers
// come from the buffer test back end, so no render back end is needed.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoCoreInit.h"
#include "Math/OrvoMath.h"
#include "Mesh/OrvoSubmesh.h"
#include "engine/core/Buffer/TestBufferBackEnd.h"
#include "ovt/OrvoMapIO.h"
#include "ovt/OrvoMapRuntime.h"

namespace ovttest {

using namespace KVRN_ORVO_MAP_RUNTIME;
using KVRN_ORVO_MAP_PLUGIN::CMapIO;

struct SubmeshSpec {
    std::vector<uint16_t> indices;
    std::string shader;
    unsigned int start = 0;
    unsigned int count = 0;
};

inline OrvoIndexBufferPtr Indices16(const std::vector<uint16_t>& indices) {
    OrvoIndexBufferPtr ib = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX16, unsigned(indices.size()), OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    if (!indices.empty()) {
        std::memcpy(ib->Lock(OrvoBuffer::LOCK_DISCARD), indices.data(), indices.size() * 2);
        ib->Unlock();
    }
    return ib;
}

// A mesh with positions in stream 0 and, when given, one 32-bit value per vertex (usage 8) in
// stream 1.
inline OrvoMeshPtr Mesh(const std::vector<float>& xyz, const std::vector<SubmeshSpec>& subs,
                        const std::vector<uint32_t>& values = {}) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh());
    OrvoVertexDeclaration* declaration = manager.CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = manager.CreateVertexBufferBinding();
    const unsigned int vertices = unsigned(xyz.size() / 3);
    declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    OrvoVertexBufferPtr positions =
        manager.CreateVertexBuffer(12, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    if (vertices) {
        std::memcpy(positions->Lock(OrvoBuffer::LOCK_DISCARD), xyz.data(), xyz.size() * 4);
        positions->Unlock();
    }
    binding->Bind(0, positions);
    if (!values.empty()) {
        declaration->AddElement(1, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        OrvoVertexBufferPtr colours =
            manager.CreateVertexBuffer(4, unsigned(values.size()), OrvoBuffer::USAGE_DYNAMIC, false);
        std::memcpy(colours->Lock(OrvoBuffer::LOCK_DISCARD), values.data(), values.size() * 4);
        colours->Unlock();
        binding->Bind(1, colours);
    }
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);
    for (const SubmeshSpec& spec : subs) {
        OrvoSubmesh* sub = mesh->CreateSubmesh();
        sub->SetShader(OrvoString(spec.shader.c_str()));
        sub->SetIndexBuffer(Indices16(spec.indices), spec.start, spec.count, false);
    }
    return mesh;
}

// A square of two triangles in the plane y = height, from (x0, z0) to (x1, z1), facing up.
inline OrvoMeshPtr Floor(float x0, float z0, float x1, float z1, float height, const std::string& shader,
                         const std::vector<uint32_t>& values = {}) {
    return Mesh({x0, height, z0, x0, height, z1, x1, height, z0, x1, height, z1},
                {{{0, 1, 2, 2, 1, 3}, shader}}, values);
}

inline void SetBox(CABTNode* node, float x0, float y0, float z0, float x1, float y1, float z1) {
    const float lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    for (int i = 0; i < 3; ++i) {
        node->m_Bounds.min[i] = lo[i];
        node->m_Bounds.max[i] = hi[i];
    }
}

inline CABTNode* Leaf(std::vector<OrvoMeshPtr> meshes = {}, std::vector<uint32_t> objects = {}) {
    CABTNode* node = new CABTNode();
    node->m_Meshes = std::move(meshes);
    node->m_ObjectList = std::move(objects);
    return node;
}

inline CABTNode* Inner(CABTNode* left, CABTNode* right) {
    CABTNode* node = new CABTNode();
    node->SetChildren(left, right);
    return node;
}

// A tree record for AddTree; `build` sets the collision build flag, `keep` the keep-render-data
// byte.
inline CMapTree Tree(const char* name, CABTNode* root, bool build = false, bool keep = true) {
    CMapTree tree;
    tree.SetName(name);
    tree.m_pRoot = root;
    tree.m_Param[0] = build ? 1 : 0;
    tree.m_Param[52] = keep ? 1 : 0;
    return tree;
}

// Hands the tree to the map (which then holds it) and attaches the trees.
inline void Give(CMap& map, CMapTree&& tree) {
    if (map.AddTree(tree) == 0) tree.Init();
    map.AttachTrees();
}

inline std::vector<uint8_t> Write(CMap& map) {
    void* image = nullptr;
    unsigned int length = 0;
    if (CMapIO().Write(&image, &length, &map) != 0) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + length);
    CMapIO().ReleaseModelDataBuffer(&image);
    return bytes;
}

inline CMap* Read(const std::vector<uint8_t>& bytes) {
    CMap* map = nullptr;
    if (CMapIO().Read(&map, bytes.data(), unsigned(bytes.size())) != 0) return nullptr;
    return map;
}

inline uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline int32_t DirectoryCount(const std::vector<uint8_t>& bytes, int chunk) {
    return int32_t(U32(bytes, 76 + 72 * size_t(chunk) + 64));
}
inline int32_t DirectoryOffset(const std::vector<uint8_t>& bytes, int chunk) {
    return int32_t(U32(bytes, 76 + 72 * size_t(chunk) + 68));
}

// The engine core and the test back end's buffer manager for one test.
class Buffers {
public:
    // The render manager fills the inverse square root's table the normals use; without one
    // the test does.
    Buffers() : m_bCore(OrvoCore_Init()), m_pManager(new orvotest::TestBufferManager()) { OrvoMath::Init(); }
    ~Buffers() {
        delete m_pManager;
        if (m_bCore) OrvoCore_Shutdown();
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;

private:
    bool m_bCore;
    orvotest::TestBufferManager* m_pManager;
};

}  // namespace ovttest
