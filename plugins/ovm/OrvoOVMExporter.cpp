/*
 * Writes a node tree and its meshes as one binary image, built in memory and handed to the stream
 * in a single call. It takes two passes that must agree: the constructor's walk numbers the nodes,
 * collects the meshes and adds up sizes in countMesh; Write then places the tables, strings and
 * data sections and fills them. The room reserved rests on those sums alone, so both passes go
 * through WrittenElements, VertexCount and IndexCount, and the scene must not change between
 * construction and Write.
 */
#include "ovm/OrvoOVMExporter.h"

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

// Stores the low byte first whatever the machine's own order: 0x11223344 becomes 44 33 22 11.
inline void Put32(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value), at[1] = uint8_t(value >> 8), at[2] = uint8_t(value >> 16),
    at[3] = uint8_t(value >> 24);
}
inline void PutF(uint8_t* at, float value) {
    // The float's bits are copied as they are, without converting the value.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(at, bits);
}
inline void PutVec3(uint8_t* at, const OrvoVec3& v) {
    PutF(at, v.x), PutF(at + 4, v.y), PutF(at + 8, v.z);
}
inline void PutMatrix(uint8_t* at, const float* m) {
    for (int i = 0; i < 16; ++i) PutF(at + 4 * i, m[i]);
}
// Names longer than the field's 63 characters are cut.
inline void PutName(uint8_t* at, const OrvoString& name) {
    // No terminator is written; it comes from the zeroed image, which is why at least one byte of
    // the field is left alone.
    const size_t length = std::min<size_t>(size_t(name.Length()), kNameSize - 1);
    std::memcpy(at, name.c_str(), length);
}
inline void PutSphere(uint8_t* at, const OrvoSphere& sphere) {
    PutVec3(at, sphere.GetOrigin());
    PutF(at + 12, sphere.GetRadius());
}
// The minimum, the maximum x once more (as the format's producer writes it), the maximum.
inline void PutBox(uint8_t* at, const OrvoAABB& box) {
    // Takes 28 bytes in all: the minimum at 0, the repeated x at 12 and the maximum at 16.
    PutVec3(at, box.GetMin());
    PutF(at + 12, box.GetMax().x);
    PutVec3(at + 16, box.GetMax());
}
// Rounds up to a multiple of 16: 0 stays 0, 1 and 16 give 16, 17 gives 32.
inline uint64_t Padded(uint64_t bytes) {
    return (bytes + 15) & ~uint64_t(15);
}

// Guards the static_cast in walk, which turns a hierarchy child into a node.
bool IsNode(const OrvoHierarchy* object) {
    return object && object->IsKindOf(ORVO_RUNTIME_CLASS(OrvoNode));
}

// The section an element goes to, or -1 for one the format has no place for (and the elements
// that only the software skinning reads).
int SectionOf(const OrvoVertexElement& element) {
    if (element.GetIndex() >= ORVO_FAKE_ELEMENT_INDEX) return -1;
    // The numbers index m_Sections and must match the rows of `fields` in Write. Weights and
    // indices share section 2, and both colour usages share section 3.
    switch (element.GetUsage()) {
        case ORVODECLUSAGE_POSITION:
            return 0;
        case ORVODECLUSAGE_NORMAL:
            return 1;
        case ORVODECLUSAGE_BLENDWEIGHT:
        case ORVODECLUSAGE_BLENDINDICES:
            return 2;
        case ORVODECLUSAGE_COLOR:
        case ORVODECLUSAGE_DIFFUSE:
            return 3;
        case ORVODECLUSAGE_TEXCOORD:
            return 4;
        default:
            return -1;
    }
}

// Stream 0 decides the vertex count for the whole mesh. Without a buffer there the count is 0 and
// the mesh is written with no vertex data.
unsigned int VertexCount(const OrvoMesh& mesh) {
    const OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
    if (!binding || !binding->IsBufferBound(0)) return 0;
    const OrvoVertexBufferPtr& buffer = binding->GetBuffer(0);
    return buffer.IsNull() ? 0 : buffer->GetNumVertices();
}

// The elements written, in declaration order: at most four texture-coordinate sets fit.
std::vector<OrvoVertexElement> WrittenElements(const OrvoMesh& mesh) {
    std::vector<OrvoVertexElement> elements;
    const OrvoVertexDeclaration* declaration = mesh.GetVertexDeclaration();
    if (!declaration) return elements;
    unsigned int sets = 0;
    for (const OrvoVertexElement& element : declaration->GetElements()) {
        const int section = SectionOf(element);
        if (section < 0) continue;
        // The counter moves only for texture coordinates, as the left side of the && is tested
        // first.
        if (section == 4 && sets++ >= kMaxTexCoordSets) continue;
        elements.push_back(element);
    }
    // The blend section holds the indices first and the weights right after them, whatever
    // order the declaration lists them in.
    size_t weights = elements.size(), indices = elements.size();
    // An index equal to the list's size means not found. Only the first element of each usage
    // counts.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].GetUsage() == ORVODECLUSAGE_BLENDWEIGHT && weights == elements.size()) weights = i;
        if (elements[i].GetUsage() == ORVODECLUSAGE_BLENDINDICES && indices == elements.size()) indices = i;
    }
    // Position, weights, normal, indices becomes position, indices, weights, normal. The weights
    // lie before the erased element, so their index still holds for the insert. When the indices
    // already come first nothing moves: elements between the two go to other sections, so they
    // still meet in the file.
    if (indices < elements.size() && weights < indices) {
        const OrvoVertexElement moved = elements[indices];
        elements.erase(elements.begin() + long(indices));
        elements.insert(elements.begin() + long(weights), moved);
    }
    return elements;
}

unsigned int IndexCount(const OrvoSubmesh& submesh) {
    // A submesh without a count of its own uses the whole index buffer.
    if (submesh.GetIndexCount()) return submesh.GetIndexCount();
    return submesh.GetIndexBuffer().IsNull() ? 0 : submesh.GetIndexBuffer()->GetNumIndices();
}

// The vertex stride of a stream: the sizes of all its elements.
unsigned int Stride(const OrvoVertexDeclaration& declaration, unsigned int stream) {
    // Elements that are not written count too, since they still take room in the source vertices.
    // The sum is the true stride only for elements packed without gaps.
    unsigned int stride = 0;
    for (const OrvoVertexElement& element : declaration.GetElements())
        if (element.GetStream() == stream) stride += element.GetSize();
    return stride;
}

}  // namespace

// The class is compared exactly, so a class derived from OrvoSkinnedEntity still gets its nodes
// written. For a skinned entity itself the walk runs all the same, because it gathers the meshes;
// only then are the nodes dropped, which leaves an empty node table.
OrvoOVMExporter::OrvoOVMExporter(OrvoNode& root)
    : m_bNodes(root.GetRuntimeClass() != ORVO_RUNTIME_CLASS(OrvoSkinnedEntity)) {
    walk(&root, -1);
    if (!m_bNodes) m_vecNodes.clear();
}

// Numbers nodes depth first, parents before children, and these numbers are the links stored in
// the file. A root with children A and B, where A has a child C, gives root 0, A 1, C 2, B 3: the
// root's first child is 1 and A's next sibling is 3. Nodes are reached by index, not by reference,
// because the recursion grows the vector and may move it.
void OrvoOVMExporter::walk(OrvoNode* node, int parent) {
    const int index = int(m_vecNodes.size());
    m_vecNodes.push_back({node, parent, -1, -1});
    if (const OrvoEntity* entity = OrvoEntity::DynamicCast(node))
        if (!entity->GetMesh().IsNull() && meshIndex(entity->GetMesh().Get()) < 0) {
            // A mesh shared by several entities is stored and counted once, at the first entity
            // that uses it.
            m_vecMeshes.push_back(entity->GetMesh());
            countMesh(*entity->GetMesh());
        }
    int previous = -1;
    for (OrvoHierarchy* child = node->GetChild(0u); child; child = child->GetSibling()) {
        // A child that is no node is left out together with everything below it, and the sibling
        // links pass over it.
        if (!IsNode(child)) continue;
        const int childIndex = int(m_vecNodes.size());
        if (previous < 0)
            m_vecNodes[size_t(index)].nFirstChild = childIndex;
        else
            m_vecNodes[size_t(previous)].nNextSibling = childIndex;
        previous = childIndex;
        walk(static_cast<OrvoNode*>(child), index);
    }
}

// Adds up what writeMesh and writeSubmesh will later append. Any difference between the two would
// make them write past their section into the next one or past the image.
void OrvoOVMExporter::countMesh(const OrvoMesh& mesh) {
    const uint64_t vertices = VertexCount(mesh);
    for (const OrvoVertexElement& element : WrittenElements(mesh)) {
        Section& section = m_Sections[SectionOf(element)];
        const uint64_t bytes = vertices * element.GetSize();
        section.nBytes += bytes;
        // Indices and weights form one blend entry per vertex, so only one of them may raise the
        // count. With 100 vertices, 4 bytes of indices and 16 of weights, the section grows by
        // 2000 bytes but 100 entries. Two texture-coordinate sets, by contrast, count 200.
        if (element.GetUsage() != ORVODECLUSAGE_BLENDINDICES) section.nCount += vertices;
    }
    for (unsigned int i = 0; i < mesh.GetNumSubmeshes(); ++i) {
        const OrvoSubmesh* submesh = mesh.GetSubmesh(i);
        ++m_nSubmeshes;
        const uint64_t indices = IndexCount(*submesh);
        m_Sections[INDICES].nCount += indices;
        // Indices take four bytes each in the file, even when the source buffer holds 16-bit ones.
        m_Sections[INDICES].nBytes += 4 * indices;
        const OrvoString name = submesh->GetShaderName();
        // Each distinct shader name is stored once and shared by its submeshes. "wood" and "iron"
        // get the offsets 0 and 5, the extra byte being the terminator.
        if (name.IsEmpty() || nameOffset(name) >= 0) continue;
        m_vecNames.push_back(name);
        m_vecNameOffsets.push_back(m_nStringBytes);
        m_nStringBytes += uint64_t(name.Length()) + 1;
    }
}

// Meshes are told apart by address, not by name or content.
int OrvoOVMExporter::meshIndex(const OrvoMesh* mesh) const {
    for (size_t i = 0; i < m_vecMeshes.size(); ++i)
        if (m_vecMeshes[i].Get() == mesh) return int(i);
    return -1;
}

// Answers a byte offset into the string block, not a position in the list of names.
int OrvoOVMExporter::nameOffset(const OrvoString& name) const {
    for (size_t i = 0; i < m_vecNames.size(); ++i)
        if (OrvoString::Cmp(m_vecNames[i].c_str(), name.c_str()) == 0) return int(m_vecNameOffsets[i]);
    return -1;
}

unsigned int OrvoOVMExporter::Write(OrvoDataStream& stream) {
    // The layout is header, nodes, meshes, submeshes, strings, then the data sections. Positions
    // are kept in 64 bits until the total has been checked.
    const uint64_t nodeTable = kHeaderSize;
    const uint64_t meshTable = nodeTable + uint64_t(kNodeSize) * m_vecNodes.size();
    m_nSubmeshTable = meshTable + uint64_t(kMeshSize) * m_vecMeshes.size();
    m_nStrings = m_nSubmeshTable + uint64_t(kSubmeshSize) * m_nSubmeshes;
    uint64_t end = m_nStrings + Padded(m_nStringBytes);
    for (Section& section : m_Sections) {
        // nEnd restarts at nStart and becomes the write cursor of its section; nBytes keeps the
        // size found by counting. Because of this reset, Write can be called again on the same
        // exporter.
        section.nStart = section.nEnd = end;
        end += Padded(section.nBytes);
    }
    // Larger images would not fit the int the allocator takes, and the 32-bit offsets stored below
    // rely on the same limit. Nothing has reached the stream yet.
    if (end > 0x7FFFFFFF) return 0;
    uint8_t* image = static_cast<uint8_t*>(OrvoMem_Alloc(int(end)));
    if (!image) return 0;
    // Much of the format relies on this zeroing: name terminators, padding, fields left unset, and
    // entries for which a source buffer is too short.
    std::memset(image, 0, size_t(end));

    std::memcpy(image,
                "OVM\0"
                "1.01",
                8);
    Put32(image + H_NODE_COUNT, uint32_t(m_vecNodes.size()));
    Put32(image + H_NODE_TABLE, uint32_t(nodeTable));
    Put32(image + H_MESH_COUNT, uint32_t(m_vecMeshes.size()));
    Put32(image + H_MESH_TABLE, uint32_t(meshTable));
    Put32(image + H_SUBMESH_COUNT, uint32_t(m_nSubmeshes));
    Put32(image + H_SUBMESH_TABLE, uint32_t(m_nSubmeshTable));
    Put32(image + H_NAME_COUNT, uint32_t(m_vecNames.size()));
    Put32(image + H_STRINGS, uint32_t(m_nStrings));
    // One row per section, as count field and position field. The row order has to follow the
    // section numbers SectionOf returns, with the indices last.
    const unsigned int fields[SECTIONS][2] = {{H_POSITION_COUNT, H_POSITIONS}, {H_NORMAL_COUNT, H_NORMALS},
                                              {H_BLEND_COUNT, H_BLEND},        {H_COLOR_COUNT, H_COLORS},
                                              {H_TEXCOORD_COUNT, H_TEXCOORDS}, {H_INDEX_COUNT, H_INDICES}};
    for (int s = 0; s < SECTIONS; ++s) {
        Put32(image + fields[s][0], uint32_t(m_Sections[s].nCount));
        Put32(image + fields[s][1], uint32_t(m_Sections[s].nStart));
    }

    for (size_t i = 0; i < m_vecNodes.size(); ++i)
        writeNode(image + nodeTable + kNodeSize * i, m_vecNodes[i]);
    for (size_t i = 0; i < m_vecNames.size(); ++i)
        std::memcpy(image + m_nStrings + m_vecNameOffsets[i], m_vecNames[i].c_str(),
                    size_t(m_vecNames[i].Length()));
    // Running number across all meshes, passed by reference so that each mesh finds where its own
    // submeshes begin.
    unsigned int submeshes = 0;
    for (size_t i = 0; i < m_vecMeshes.size(); ++i)
        writeMesh(image, image + meshTable + kMeshSize * i, *m_vecMeshes[i], submeshes);

    // On a short write the caller gets the number of bytes the stream took; the image is freed in
    // either case.
    const unsigned int written = stream.Write(image, unsigned(end));
    OrvoMem_Free(image);
    return written == end ? unsigned(end) : written;
}

// A link of -1, stored as 0xFFFFFFFF, means there is no such node or mesh. Mesh and bone id are
// set to it first and overwritten only where the node has one.
void OrvoOVMExporter::writeNode(uint8_t* record, const Node& node) const {
    PutName(record + N_NAME, node.pNode->GetName());
    Put32(record + N_BONE_ID, uint32_t(-1));
    Put32(record + N_PARENT, uint32_t(node.nParent));
    Put32(record + N_FIRST_CHILD, uint32_t(node.nFirstChild));
    Put32(record + N_NEXT_SIBLING, uint32_t(node.nNextSibling));
    Put32(record + N_MESH, uint32_t(-1));
    OrvoMat4 matrix;
    node.pNode->GetMatrix(matrix);
    PutMatrix(record + N_MATRIX, matrix.ToFloatPtr());
    if (const OrvoEntity* entity = OrvoEntity::DynamicCast(node.pNode))
        if (!entity->GetMesh().IsNull()) Put32(record + N_MESH, uint32_t(meshIndex(entity->GetMesh().Get())));
    if (const OrvoBone* bone = OrvoBone::DynamicCast(node.pNode)) {
        Put32(record + N_BONE_ID, uint32_t(bone->GetBoneId()));
        PutMatrix(record + N_ROOT_INVERSE, bone->GetRootInvMatrix().ToFloatPtr());
    }
    // Tested after the bone, so a node that passes both casts ends up with id 0 and the identity
    // matrix. Nodes that pass neither keep a root-inverse matrix of zeros.
    if (OrvoSkeleton::DynamicCast(node.pNode)) {
        Put32(record + N_BONE_ID, 0);
        PutMatrix(record + N_ROOT_INVERSE, mat4_identity.ToFloatPtr());
    }
}

void OrvoOVMExporter::writeMesh(uint8_t* image, uint8_t* record, const OrvoMesh& mesh,
                                unsigned int& submeshes) {
    PutName(record + M_NAME, mesh.GetName());
    const OrvoVertexDeclaration* declaration = mesh.GetVertexDeclaration();
    // A mesh counts as skinned by its blend weights alone; blend indices without weights do not
    // set the flag.
    const bool skinned = declaration && declaration->GetElementByUsage(ORVODECLUSAGE_BLENDWEIGHT, 0);
    Put32(record + M_SKINNED, skinned ? 1 : 0);
    PutSphere(record + M_SPHERE, mesh.GetSphere());
    PutBox(record + M_BOX_MIN, mesh.GetAABB());
    const unsigned int vertices = VertexCount(mesh);
    Put32(record + M_VERTEX_COUNT, vertices);
    // Streams the mesh lacks keep -1, which cannot be confused with offset 0, the first entry of a
    // section.
    for (unsigned int field : {M_POSITIONS, M_NORMALS, M_BLEND, M_COLORS, M_TEXCOORDS})
        Put32(record + field, uint32_t(-1));
    unsigned int sets = 0;
    uint32_t sizes = 0;
    OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
    for (const OrvoVertexElement& element : WrittenElements(mesh)) {
        Section& section = m_Sections[SectionOf(element)];
        // Offsets count from the start of the section, not of the file. After a first mesh with
        // 100 positions of 12 bytes, the next mesh's positions are at 1200.
        const uint32_t offset = uint32_t(section.nEnd - section.nStart);
        switch (element.GetUsage()) {
            case ORVODECLUSAGE_POSITION:
                Put32(record + M_POSITIONS, offset);
                break;
            // The offset is taken at the indices because WrittenElements puts them ahead of the
            // weights; the weights fall to the default case and need no field.
            case ORVODECLUSAGE_BLENDINDICES:
                Put32(record + M_BLEND, offset);
                break;
            case ORVODECLUSAGE_NORMAL:
                Put32(record + M_NORMALS, offset);
                break;
            case ORVODECLUSAGE_TEXCOORD:
                // Only the first set has an offset; later sets follow it directly and are found
                // through their sizes. Each size takes one byte, the first set lowest: sets of 8
                // and 12 bytes give 0x0C08. The limit of four sets keeps the shift within 32 bits.
                if (sets == 0) Put32(record + M_TEXCOORDS, offset);
                sizes |= element.GetSize() << (8 * sets);
                ++sets;
                break;
            case ORVODECLUSAGE_COLOR:
            case ORVODECLUSAGE_DIFFUSE:
                Put32(record + M_COLORS, offset);
                break;
            default:
                break;
        }
        const unsigned int size = element.GetSize();
        uint8_t* target = image + section.nEnd;
        // The cursor moves before anything below can skip the element. A stream without a buffer
        // thus still takes its counted room, filled with zeros, and the offsets that follow stay
        // right.
        section.nEnd += uint64_t(vertices) * size;
        if (!binding || !binding->IsBufferBound(element.GetStream())) continue;
        OrvoVertexBufferPtr& buffer = binding->GetBuffer(element.GetStream());
        if (buffer.IsNull()) continue;
        const unsigned int stride = Stride(*declaration, element.GetStream());
        // A stream shorter than the positions leaves the rest of its entries zero.
        const unsigned int available = std::min(vertices, buffer->GetNumVertices());
        const uint8_t* source = static_cast<const uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
        if (!source) continue;
        const bool colors =
            element.GetUsage() == ORVODECLUSAGE_COLOR || element.GetUsage() == ORVODECLUSAGE_DIFFUSE;
        for (unsigned int v = 0; v < available; ++v) {
            // Source vertices are interleaved, so each step is a whole stride; the target holds
            // this one element packed.
            const uint8_t* from = source + uint64_t(v) * stride + element.GetOffset();
            // Four-byte colours are rewritten from ARGB to ABGR order; colours of another size are
            // copied unchanged.
            if (colors && size == 4) {
                uint32_t color;
                std::memcpy(&color, from, 4);
                Put32(target + 4 * v, OrvoColor::ARGB2ABGR(color));
            } else {
                std::memcpy(target + uint64_t(v) * size, from, size);
            }
        }
        buffer->Unlock();
    }
    Put32(record + M_TEXCOORD_SETS, sets);
    Put32(record + M_TEXCOORD_SIZES, sizes);
    Put32(record + M_SUBMESH_COUNT, mesh.GetNumSubmeshes());
    // Two meshes with 2 and 3 submeshes start at 0 and 2. The loop below advances the shared
    // number, leaving it ready for the next mesh.
    Put32(record + M_FIRST_SUBMESH, submeshes);
    for (unsigned int i = 0; i < mesh.GetNumSubmeshes(); ++i, ++submeshes)
        writeSubmesh(image, image + m_nSubmeshTable + uint64_t(kSubmeshSize) * submeshes,
                     *mesh.GetSubmesh(i));
}

void OrvoOVMExporter::writeSubmesh(uint8_t* image, uint8_t* record, const OrvoSubmesh& submesh) {
    PutSphere(record + S_SPHERE, submesh.GetSphere());
    PutBox(record + S_BOX_MIN, submesh.GetAABB());
    const OrvoString name = submesh.GetShaderName();
    // The lookup finds each non-empty name because countMesh entered it; an empty name is stored
    // as -1.
    Put32(record + S_NAME, name.IsEmpty() ? uint32_t(-1) : uint32_t(nameOffset(name)));
    Put32(record + S_FIVE, 5);
    const unsigned int count = IndexCount(submesh);
    Section& section = m_Sections[INDICES];
    // The full count is stored even when the buffer holds fewer indices, so it agrees with the
    // room reserved by countMesh.
    Put32(record + S_INDEX_COUNT, count);
    Put32(record + S_INDICES, uint32_t(section.nEnd - section.nStart));
    uint8_t* target = image + section.nEnd;
    // Moved before the early returns, so a submesh without readable indices keeps its place as
    // zeros.
    section.nEnd += 4ull * count;
    const OrvoIndexBufferPtr& buffer = submesh.GetIndexBuffer();
    if (buffer.IsNull() || count == 0) return;
    // Only the indices the buffer holds from the first on; the rest stay zero.
    const unsigned int start = submesh.GetIndexStart();
    const unsigned int total = buffer->GetNumIndices();
    // With 100 indices in the buffer, a start of 90 and a count of 20 copy 10. A start of 120
    // copies none; without the comparison the unsigned subtraction would wrap to a huge number.
    const unsigned int available = start < total ? std::min(count, total - start) : 0;
    const uint8_t* source = static_cast<const uint8_t*>(buffer->Lock(OrvoBuffer::LOCK_READ_ONLY));
    if (!source) return;
    // 16-bit indices are widened to the file's 32 bits one by one.
    const bool wide = buffer->GetFormat() == OrvoIndexBuffer::FMT_INDEX32;
    for (unsigned int i = 0; i < available; ++i) {
        uint32_t value = 0;
        if (wide) {
            std::memcpy(&value, source + 4ull * (start + i), 4);
        } else {
            uint16_t narrow;
            std::memcpy(&narrow, source + 2ull * (start + i), 2);
            value = narrow;
        }
        Put32(target + 4ull * i, value);
    }
    buffer->Unlock();
}
