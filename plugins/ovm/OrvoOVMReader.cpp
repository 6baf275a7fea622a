/*
 * Reads a model image held in memory and turns it into a tree of engine objects. Recognise picks
 * the version, Check tests the counts, offsets, indices and node links and records a depth-first
 * walk of the nodes, and Build makes the meshes first and then the objects that show them. The
 * order matters: Check sizes submesh records by the version flag, and Build uses the counts, table
 * positions and walk that Check stored, without testing offsets again. Check and Build leave the
 * reason for a failure in m_strProblem.
 */
#include "ovm/OrvoOVMReader.h"

#include <cstring>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoColor.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoNode.h"
#include "Object/OrvoSkeleton.h"
#include "Object/OrvoSkinnedEntity.h"
#include "ovm/OrvoOVMFormat.h"

using namespace OrvoOVM;

namespace {

// The tag and the start of the version: the first bytes of every file of a known version.
const char kFileStart[] =
    "OVM\0"
    "1.0";

OrvoVec3 Vec3(const OrvoPluginBytes& file, uint64_t at) {
    return OrvoVec3(file.F32(at), file.F32(at + 4), file.F32(at + 8));
}

// Four floats in a row: the centre, then the radius 12 bytes on.
OrvoSphere Sphere(const OrvoPluginBytes& file, uint64_t at) {
    return OrvoSphere(Vec3(file, at), file.F32(at + 12));
}

// The two corners come as separate offsets because they are not adjacent in a record: in a mesh
// the minimum ends at byte 108 and the maximum starts at 112, with a repeated x between them that
// is not read.
OrvoAABB Box(const OrvoPluginBytes& file, uint64_t min, uint64_t max) {
    return OrvoAABB(Vec3(file, min), Vec3(file, max));
}

// Copies the 16 floats in file order, with no transposing.
OrvoMat4 Matrix(const OrvoPluginBytes& file, uint64_t at) {
    OrvoMat4 matrix;
    float* out = matrix.ToFloatPtr();
    for (int i = 0; i < 16; ++i) out[i] = file.F32(at + 4 * i);
    return matrix;
}

// Byte k of the size word is the entry size of texture-coordinate set k.
unsigned int SetSize(uint32_t sizes, unsigned int set) {
    // With a size word of 0x00000C08, set 0 gives 8 bytes (two floats) and set 1 gives 12 (three
    // floats). The set must stay below 4, since a shift by 32 or more is undefined for a 32-bit
    // word.
    return (sizes >> (8 * set)) & 0xFF;
}

}  // namespace

// Returns false so that a caller can record the reason and leave in one statement.
bool OrvoOVMReader::fail(const std::string& problem) {
    m_strProblem = problem;
    return false;
}

// Also claims a file that is cut off within its first bytes. The version flag is not set in that
// case, but Check then stops at the header test, before it uses the flag.
bool OrvoOVMReader::Recognise() {
    // A file that ends inside its tag and version, where the bytes it has agree with them.
    if (m_File.IsCutStartOf(kFileStart, sizeof kFileStart)) return true;
    if (!m_File.Has(0, 8) || std::memcmp(m_File.At(H_TAG), "OVM\0", 4) != 0) return false;
    if (std::memcmp(m_File.At(H_VERSION), "1.01", 4) == 0) {
        m_bVersion100 = false;
        return true;
    }
    if (std::memcmp(m_File.At(H_VERSION), "1.00", 4) == 0) {
        m_bVersion100 = true;
        return true;
    }
    return false;
}

// Turns an offset inside a section into a position in the file: a section at 1000 and an offset of
// 240 give 1240. The sum is made in 64 bits, so it cannot wrap. A negative offset, which marks
// absent data, would become a huge positive one here, so callers test the sign before they use the
// result.
uint64_t OrvoOVMReader::section(unsigned int field, int32_t offset) const {
    return uint64_t(m_File.U32(field)) + uint64_t(uint32_t(offset));
}

// Must follow a Recognise that matched a full version, and must return true before Build is
// called.
bool OrvoOVMReader::Check() {
    if (!m_File.Has(0, kHeaderSize)) return fail("the header is cut short");
    m_nNodes = m_File.U32(H_NODE_COUNT);
    m_nMeshes = m_File.U32(H_MESH_COUNT);
    m_nSubmeshes = m_File.U32(H_SUBMESH_COUNT);
    m_nNodeTable = m_File.U32(H_NODE_TABLE);
    m_nMeshTable = m_File.U32(H_MESH_TABLE);
    m_nSubmeshTable = m_File.U32(H_SUBMESH_TABLE);
    m_nSubmeshSize = m_bVersion100 ? kSubmeshSize100 : kSubmeshSize;
    // The product is widened before multiplying: 20,000,000 nodes of 224 bytes make 4,480,000,000,
    // which would wrap in 32 bits and let a table that is too large pass.
    if (!m_File.Has(m_nNodeTable, uint64_t(m_nNodes) * kNodeSize))
        return fail("the node table lies outside the file");
    if (!m_File.Has(m_nMeshTable, uint64_t(m_nMeshes) * kMeshSize))
        return fail("the mesh table lies outside the file");
    if (!m_File.Has(m_nSubmeshTable, uint64_t(m_nSubmeshes) * m_nSubmeshSize))
        return fail("the submesh table lies outside the file");
    for (unsigned int i = 0; i < m_nMeshes; ++i)
        if (!checkMesh(i)) return false;
    return checkNodes();
}

// Tests the vertex data of one mesh record and then its submeshes. Positions are required, so a
// negative offset fails; for the other sections a negative offset means the mesh has no such data.
// Sizes are computed in 64 bits because the vertex count is.
bool OrvoOVMReader::checkMesh(unsigned int index) {
    const uint64_t record = mesh(index);
    const uint64_t vertices = m_File.U32(record + M_VERTEX_COUNT);
    const int32_t positions = m_File.I32(record + M_POSITIONS);
    if (positions < 0 || !m_File.Has(section(H_POSITIONS, positions), 12 * vertices))
        return fail("the positions of a mesh lie outside the file");
    const int32_t normals = m_File.I32(record + M_NORMALS);
    if (normals >= 0 && !m_File.Has(section(H_NORMALS, normals), 12 * vertices))
        return fail("the normals of a mesh lie outside the file");
    const int32_t blend = m_File.I32(record + M_BLEND);
    // 16 bytes a vertex: 4 of bone indices and 12 of weights, which buildMesh splits into two
    // buffers.
    if (blend >= 0 && !m_File.Has(section(H_BLEND, blend), 16 * vertices))
        return fail("the blend data of a mesh lie outside the file");
    const int32_t colors = m_File.I32(record + M_COLORS);
    if (colors >= 0 && !m_File.Has(section(H_COLORS, colors), 4 * vertices))
        return fail("the colours of a mesh lie outside the file");
    const int32_t texcoords = m_File.I32(record + M_TEXCOORDS);
    const uint32_t sets = m_File.U32(record + M_TEXCOORD_SETS);
    if (texcoords >= 0 && sets > 0) {
        // The size word has one byte for each of four sets, so a fifth would have no size. This
        // test has to come before the loop that calls SetSize.
        if (sets > kMaxTexCoordSets) return fail("a mesh has more than four texture-coordinate sets");
        uint64_t bytes = 0;
        for (unsigned int k = 0; k < sets; ++k) {
            const unsigned int size = SetSize(m_File.U32(record + M_TEXCOORD_SIZES), k);
            // buildMesh derives the element type from this size, so only whole counts of one to
            // four floats may pass.
            if (size != 4 && size != 8 && size != 12 && size != 16)
                return fail("a texture-coordinate set of a mesh has an entry size other than 1 to 4 floats");
            // The sets lie one after another: 100 vertices with sizes 8 and 12 need 800 + 1200 =
            // 2000 bytes.
            bytes += size * vertices;
        }
        if (!m_File.Has(section(H_TEXCOORDS, texcoords), bytes))
            return fail("the texture coordinates of a mesh lie outside the file");
    }
    const uint64_t first = m_File.U32(record + M_FIRST_SUBMESH);
    const uint64_t count = m_File.U32(record + M_SUBMESH_COUNT);
    // Both values are 64-bit, so a first submesh near the 32-bit limit plus a count cannot wrap
    // round to a small number.
    if (first + count > m_nSubmeshes) return fail("a mesh names submeshes past the submesh table");
    for (uint64_t i = 0; i < count; ++i)
        if (!checkSubmesh(unsigned(first + i), unsigned(vertices))) return false;
    return true;
}

// Makes sure that a NUL ends the name before the file does, because buildSubmesh hands the bytes
// on as a C string.
bool OrvoOVMReader::checkName(int64_t offset) {
    if (offset < 0) return true;  // no name
    const uint64_t start = m_File.U32(H_STRINGS) + uint64_t(offset);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (start >= m_File.Size() || !std::memchr(m_File.At(start), 0, size_t(m_File.Size() - start)))
        return fail("a material name lies outside the file or has no end");
    return true;
}

// The version decides where the name, count and offset are read; buildSubmesh must choose the same
// fields.
bool OrvoOVMReader::checkSubmesh(unsigned int index, unsigned int vertices) {
    const uint64_t record = submesh(index);
    const int32_t name = m_File.I32(record + (m_bVersion100 ? S_NAME_100 : S_NAME));
    if (!checkName(name)) return false;
    const uint64_t count = m_File.U32(record + (m_bVersion100 ? S_INDEX_COUNT_100 : S_INDEX_COUNT));
    const uint64_t at =
        uint64_t(m_File.U32(H_INDICES)) + m_File.U32(record + (m_bVersion100 ? S_INDICES_100 : S_INDICES));
    if (!m_File.Has(at, 4 * count)) return fail("the indices of a submesh lie outside the file");
    // Every index must be below the mesh's vertex count. buildSubmesh depends on this when it
    // narrows indices to 16 bits.
    for (uint64_t i = 0; i < count; ++i)
        if (m_File.U32(at + 4 * i) >= vertices)
            return fail("an index of a submesh is past its mesh's vertices");
    return true;
}

// Tests the links of every record and then fills m_vecWalk with the nodes reachable from node 0.
// Parents come from the links followed, not from the parent field in the record.
bool OrvoOVMReader::checkNodes() {
    m_vecWalk.clear();
    // Covers records the walk may never reach too, since Build looks up the mesh index of every
    // node. It also has to finish first, as the walk uses links as subscripts without a range
    // test.
    for (unsigned int i = 0; i < m_nNodes; ++i) {
        const uint64_t record = node(i);
        const int32_t meshIndex = m_File.I32(record + N_MESH);
        if (meshIndex >= 0 && unsigned(meshIndex) >= m_nMeshes)
            return fail("a node names a mesh past the mesh table");
        for (unsigned int link : {N_FIRST_CHILD, N_NEXT_SIBLING}) {
            const int32_t other = m_File.I32(record + link);
            if (other >= 0 && unsigned(other) >= m_nNodes)
                return fail("a node links to a node past the node table");
        }
    }
    if (m_nNodes == 0) return true;
    // Depth first from node 0, children in sibling order; a node met twice means the links
    // loop or share a subtree.
    std::vector<bool> met(m_nNodes, false);
    std::vector<Walk> pending{{0, -1}};
    met[0] = true;
    std::vector<unsigned int> children;
    while (!pending.empty()) {
        const Walk walk = pending.back();
        pending.pop_back();
        m_vecWalk.push_back(walk);
        children.clear();
        for (int32_t child = m_File.I32(node(walk.nNode) + N_FIRST_CHILD); child >= 0;
             child = m_File.I32(node(unsigned(child)) + N_NEXT_SIBLING)) {
            // A node is marked when it is listed, so it is queued at most once. This also ends a
            // sibling chain that runs back into itself: a child whose next sibling is itself fails
            // on the second look.
            if (met[unsigned(child)]) return fail("the node links form a loop");
            met[unsigned(child)] = true;
            children.push_back(unsigned(child));
        }
        // Pushed in reverse because the stack gives back the last entry first. For children 4 and
        // 7, 7 is pushed and then 4, so 4 and its whole subtree are walked before 7.
        for (size_t i = children.size(); i-- > 0;) pending.push_back({children[i], int(walk.nNode)});
    }
    return true;
}

// ---- building ----

bool OrvoOVMReader::Build(OrvoNode*& root) {
    // The result can be true with a null root, when the record that should give the root has a
    // skinned field other than 0 or 1.
    root = nullptr;
    // One handle for each mesh record, at the same index, so that several nodes can share one
    // mesh. Meshes come before nodes because buildMeshEntity reads its mesh from here.
    m_vecMeshes.assign(m_nMeshes, OrvoMeshPtr());
    for (unsigned int i = 0; i < m_nMeshes; ++i)
        if (!buildMesh(i, m_vecMeshes[i])) {
            m_vecMeshes.clear();
            return fail("the render back end gave no buffer for a mesh");
        }

    if (m_nNodes != 0) {
        std::vector<OrvoNode*> objects(m_nNodes, nullptr);
        // The walk lists a parent before its children, so the parent's slot is already decided
        // when a child looks at it. Children are attached in sibling order.
        for (const Walk& walk : m_vecWalk) {
            // A node that made no object takes its subtree with it.
            if (walk.nParent >= 0 && !objects[unsigned(walk.nParent)]) continue;
            OrvoNode* object = buildNode(walk.nNode);
            objects[walk.nNode] = object;
            if (object && walk.nParent >= 0) *objects[unsigned(walk.nParent)] << object;
        }
        root = objects[0];
        if (m_nMeshes != 0 && root) {
            std::vector<bool> named(m_nMeshes, false);
            unsigned int naming = 0;
            for (unsigned int i = 0; i < m_nNodes; ++i) {
                const int32_t meshIndex = m_File.I32(node(i) + N_MESH);
                if (meshIndex < 0) continue;
                named[unsigned(meshIndex)] = true;
                ++naming;
            }
            if (naming != m_nMeshes)
                for (unsigned int i = 0; i < m_nMeshes; ++i)
                    if (!named[i])
                        if (OrvoNode* entity = buildMeshEntity(i, nullptr)) *root << entity;
        }
    } else if (m_nMeshes == 1) {
        // A file with no nodes and a single mesh gives that mesh's entity as the root, with no
        // group node above it.
        root = buildMeshEntity(0, nullptr);
    } else {
        root = new OrvoNode(OrvoString("_entities"));
        for (unsigned int i = 0; i < m_nMeshes; ++i)
            if (OrvoNode* entity = buildMeshEntity(i, nullptr)) *root << entity;
    }
    m_vecMeshes.clear();  // each entity keeps its own handle
    return true;
}

// Makes the object that shows one mesh. A null nodeName means no node record is involved, and the
// mesh's own name is used; otherwise nodeName must fit in kNameSize bytes with its NUL. Returns
// null for a skinned field other than 0 or 1, which callers must expect.
OrvoNode* OrvoOVMReader::buildMeshEntity(unsigned int index, const char* nodeName) const {
    const uint64_t record = mesh(index);
    char name[kNameSize];
    if (nodeName)
        std::strcpy(name, nodeName);
    else
        readName(record + M_NAME, name);
    const OrvoMeshPtr& meshPtr = m_vecMeshes[index];
    switch (m_File.I32(record + M_SKINNED)) {
        case 0: {
            OrvoEntity* entity = new OrvoEntity(OrvoString(name));
            entity->SetMesh(meshPtr);
            entity->SetAABB(meshPtr->GetAABB());
            return entity;
        }
        case 1: {
            // From a node record this is a skeleton; from a mesh alone a skinned entity.
            OrvoSkinnedEntity* entity =
                nodeName ? new OrvoSkeleton(OrvoString(name)) : new OrvoSkinnedEntity(OrvoString(name));
            entity->SetMesh(meshPtr);
            entity->SetAABB(meshPtr->GetAABB());
            return entity;
        }
        default:
            return nullptr;
    }
}

// A mesh index takes precedence: the bone id is read only when there is none. A negative id then
// gives a plain node, 0 a skeleton, and a positive one a bone with that id and its root inverse
// matrix.
OrvoNode* OrvoOVMReader::buildNode(unsigned int index) const {
    const uint64_t record = node(index);
    char name[kNameSize];
    readName(record + N_NAME, name);
    const int32_t meshIndex = m_File.I32(record + N_MESH);
    OrvoNode* object = nullptr;
    if (meshIndex < 0) {
        const int32_t bone = m_File.I32(record + N_BONE_ID);
        if (bone < 0) {
            object = new OrvoNode(OrvoString(name));
        } else if (bone == 0) {
            object = new OrvoSkeleton(OrvoString(name));
        } else {
            OrvoBone* boneNode = new OrvoBone(OrvoString(name));
            boneNode->SetRootInvMatrix(Matrix(m_File, record + N_ROOT_INVERSE));
            boneNode->SetBoneId(bone);
            object = boneNode;
        }
    } else {
        object = buildMeshEntity(unsigned(meshIndex), name);
    }
    if (object) object->SetMatrix(Matrix(m_File, record + N_MATRIX));
    return object;
}

// Builds one mesh with a separate vertex buffer for each element. out is assigned only at the end,
// so a failure part way leaves the caller's handle null.
bool OrvoOVMReader::buildMesh(unsigned int index, OrvoMeshPtr& out) {
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    if (!buffers) return false;
    const uint64_t record = mesh(index);
    char name[kNameSize];
    readName(record + M_NAME, name);
    OrvoMeshPtr meshPtr(new OrvoMesh(OrvoString(name)));
    meshPtr->SetSphere(Sphere(m_File, record + M_SPHERE));
    meshPtr->SetAABB(Box(m_File, record + M_BOX_MIN, record + M_BOX_MAX));
    OrvoVertexDeclaration* declaration = buffers->CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = buffers->CreateVertexBufferBinding();
    if (!declaration || !binding) return false;
    meshPtr->SetVertexDeclaration(declaration);
    meshPtr->SetVertexBufferBinding(binding);

    const unsigned int vertices = m_File.U32(record + M_VERTEX_COUNT);
    // Version "1.00" keeps the skinning inputs of skinned meshes readable.
    const bool readable = m_bVersion100 && m_File.I32(record + M_SKINNED) == 1;
    // The next free stream number. It goes up only when a buffer is bound, so absent data leaves
    // no gap: positions, blend data and normals take streams 0, 1 and 2, and 3.
    unsigned int stream = 0;
    // Declares one element at offset 0 of the current stream, then creates, fills and binds its
    // buffer. The declaration and the binding must use the same stream number, which is why it
    // advances only after Bind. With no vertices the buffer is still created and bound, but
    // nothing is written.
    auto add = [&](ORVODECLTYPE type, ORVODECLUSAGE usage, unsigned int usageIndex, unsigned int size,
                   uint64_t at, bool keepReadable, bool colors) {
        declaration->AddElement(stream, 0, type, usage, usageIndex);
        OrvoVertexBufferPtr buffer = buffers->CreateVertexBuffer(
            size, vertices, keepReadable ? OrvoBuffer::USAGE_STATIC : OrvoBuffer::USAGE_STATIC_WRITE_ONLY,
            false);
        if (buffer.IsNull()) return false;
        const unsigned int bytes = size * vertices;
        if (bytes && !colors) {
            buffer->Write(0, bytes, m_File.At(at), true);
        } else if (bytes) {
            // Colours cannot be copied in one block, since each one has its channels reordered on
            // the way from the file to the buffer.
            uint8_t* target = static_cast<uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_DISCARD));
            if (!target) return false;
            for (unsigned int v = 0; v < vertices; ++v) {
                const uint32_t color = OrvoColor::ABGR2ARGB(m_File.U32(at + 4ull * v));
                std::memcpy(target + 4 * v, &color, 4);
            }
            buffer->Unlock();
        }
        binding->Bind(stream++, buffer);
        return true;
    };
    if (!add(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0, 12,
             section(H_POSITIONS, m_File.I32(record + M_POSITIONS)), readable, false))
        return false;
    const int32_t blend = m_File.I32(record + M_BLEND);
    if (blend >= 0) {
        // All the bone indices come first and all the weights after them: for 100 vertices the
        // weights start 400 bytes into the block.
        const uint64_t at = section(H_BLEND, blend);
        if (!add(ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES, 0, 4, at, readable, false) ||
            !add(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT, 0, 12, at + 4ull * vertices, readable,
                 false))
            return false;
    }
    const int32_t normals = m_File.I32(record + M_NORMALS);
    if (normals >= 0 &&
        !add(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0, 12, section(H_NORMALS, normals), readable, false))
        return false;
    const int32_t colors = m_File.I32(record + M_COLORS);
    if (colors >= 0 &&
        !add(ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0, 4, section(H_COLORS, colors), false, true))
        return false;
    const int32_t texcoords = m_File.I32(record + M_TEXCOORDS);
    const uint32_t sets = m_File.U32(record + M_TEXCOORD_SETS);
    if (texcoords >= 0) {
        uint64_t at = section(H_TEXCOORDS, texcoords);
        for (unsigned int k = 0; k < sets; ++k) {
            const unsigned int size = SetSize(m_File.U32(record + M_TEXCOORD_SIZES), k);
            // Sizes 4, 8, 12 and 16 give 0, 1, 2 and 3, so the declaration types for one to four
            // floats must have those values in that order.
            if (!add(ORVODECLTYPE(size / 4 - 1), ORVODECLUSAGE_TEXCOORD, k, size, at, false, false))
                return false;
            at += uint64_t(size) * vertices;
        }
    }

    const unsigned int first = m_File.U32(record + M_FIRST_SUBMESH);
    const unsigned int count = m_File.U32(record + M_SUBMESH_COUNT);
    for (unsigned int i = 0; i < count; ++i)
        if (!buildSubmesh(*meshPtr, first + i, vertices)) return false;
    out = meshPtr;
    return true;
}

// Adds one submesh to the mesh, with its material name, index buffer and the range of vertices it
// uses. Version "1.00" records have no bounds, so none are set for them.
bool OrvoOVMReader::buildSubmesh(OrvoMesh& meshObject, unsigned int index, unsigned int vertices) {
    const uint64_t record = submesh(index);
    OrvoSubmesh* part = meshObject.CreateSubmesh();
    if (!m_bVersion100) {
        part->SetSphere(Sphere(m_File, record + S_SPHERE));
        part->SetAABB(Box(m_File, record + S_BOX_MIN, record + S_BOX_MAX));
    }
    const int32_t name = m_File.I32(record + (m_bVersion100 ? S_NAME_100 : S_NAME));
    part->SetShader(name < 0 ? OrvoString()
                             : OrvoString(reinterpret_cast<const char*>(
                                   m_File.At(uint64_t(m_File.U32(H_STRINGS)) + uint32_t(name)))));
    const unsigned int count = m_File.U32(record + (m_bVersion100 ? S_INDEX_COUNT_100 : S_INDEX_COUNT));
    const uint64_t at =
        uint64_t(m_File.U32(H_INDICES)) + m_File.U32(record + (m_bVersion100 ? S_INDICES_100 : S_INDICES));
    // Start values that any real index replaces. Indices 5, 9 and 7 give 5 and 9, so the submesh
    // is set to start at vertex 5 and span 9 - 5 + 1 = 5 vertices.
    uint32_t smallest = 0xFFFFFFFFu, largest = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const uint32_t value = m_File.U32(at + 4ull * i);
        if (value < smallest) smallest = value;
        if (value > largest) largest = value;
    }
    // Exactly 65536 vertices still fit 16-bit indices, because the highest index is then 65535.
    const bool wide = vertices > kMax16BitVertices;
    OrvoIndexBufferPtr buffer = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        wide ? OrvoIndexBuffer::FMT_INDEX32 : OrvoIndexBuffer::FMT_INDEX16, count,
        OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    if (buffer.IsNull()) return false;
    if (count && wide) {
        buffer->Write(0, 4 * count, m_File.At(at), true);
    } else if (count) {
        uint8_t* target = static_cast<uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_DISCARD));
        if (!target) return false;
        for (unsigned int i = 0; i < count; ++i) {
            // Loses nothing: checkSubmesh held each index below the vertex count, which is at most
            // 65536 in this branch.
            const uint16_t low = uint16_t(m_File.U32(at + 4ull * i));
            std::memcpy(target + 2 * i, &low, 2);
        }
        buffer->Unlock();
    }
    // An empty submesh spans no vertices (rather than the wrapped range its bounds would give).
    if (!count) smallest = largest = 0;
    part->SetIndexBuffer(buffer, 0, 0, false, smallest, count ? largest - smallest + 1 : 0);
    return true;
}
