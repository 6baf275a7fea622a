// Reading a map image: the header, then the chunks in the order lights, vertex buffers, index
// buffers, object lists, shaders and trees, each found through its directory offset. The engine
// core's map file parser reads every field within the image; here each field is checked for what
// the plug-in makes of it.

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Mesh/OrvoSubmesh.h"
#include "Shader/OrvoShaderSource.h"
#include "ovt/OrvoGenerateMeshData.h"
#include "ovt/OrvoMapIO.h"
#include "platform/ByteOrder.h"

namespace KVRN_ORVO_MAP_PLUGIN {

using namespace KVRN_ORVO_MAP_RUNTIME;

namespace {

// The identifier in a 64-byte field, compared without regard to case; a field without its
// terminator is no identifier at all.
bool IsIdentifier(const uint8_t* field, const char* expected) {
    // The field width is fixed inside IdentifierIs, so `field` must start a full identifier field
    // that lies within the image.
    return OrvoMapFileReader::IdentifierIs(field, expected, OrvoMapIdMatch::IgnoreCase);
}

// A NUL-terminated text in a field of `size` bytes, shorter than `longest` + 1 characters.
bool ReadText(const uint8_t* field, size_t size, size_t longest, char* out) {
    // A null field is refused before memchr sees it. The length is then tested against `longest`
    // before the copy, so `out` needs room for `longest` + 1 bytes and is left untouched on
    // failure.
    if (field == nullptr) return false;
    const void* end = std::memchr(field, 0, size);
    if (end == nullptr) return false;
    const size_t length = size_t(static_cast<const uint8_t*>(end) - field);
    if (length > longest) return false;
    std::memcpy(out, field, length + 1);
    return true;
}

// Run on the raw number from the file before it is cast to the USAGE enum, so that a value outside
// the five listed never reaches the buffer manager.
bool IsBufferUsage(uint32_t usage) {
    switch (usage) {
        case OrvoBuffer::USAGE_STATIC:
        case OrvoBuffer::USAGE_DYNAMIC:
        case OrvoBuffer::USAGE_WRITE_ONLY:
        case OrvoBuffer::USAGE_STATIC_WRITE_ONLY:
        case OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY:
            return true;
        default:
            return false;
    }
}

// One vertex buffer item of the file. Mesh records name it by its position in m_Vertex; `spec`
// supplies the stream, type and usage of its declaration element, and `numVertices` limits the
// indices that may be drawn with it.
struct VertexItem {
    SOVTVERTEXBUFFERSPECSUBTRUNKHEADER spec;
    OrvoVertexBufferPtr buffer;
    uint32_t numVertices;
};

// One index buffer item. `largest` is worked out once while loading, so mesh() can check a submesh
// with one comparison instead of reading the indices again.
struct IndexItem {
    OrvoIndexBufferPtr buffer;
    uint32_t numIndices;
    uint32_t largest;  // the largest index held (0 when none)
};

// The chunks by the names a report gives them.
const char* const kChunkNames[CHUNK_COUNT] = {"tree",        "vertex buffer", "index buffer",
                                              "object list", "shader",        "light"};

// A parsed node whose node numbers still wait for the whole tree.
struct PendingNode {
    CABTNode* node;
    // Points into the record list held by tree(), so it is valid only while that list is alive and
    // unchanged.
    const OrvoMapNodeRecord* record;
};

// Reads one image into one map. The early steps fill numbered tables (m_Vertex, m_Index,
// m_Objects, m_Shaders), and the tree step resolves the numbers in its records against them, so
// the tables must be complete before the first tree is read. A step that fails records a problem
// and returns false or null, which ends the read.
class Reader {
public:
    // A null image is given length 0 whatever the caller passed, so the length never promises
    // bytes that are not there.
    Reader(const void* image, unsigned int length)
        : m_In(image, image != nullptr ? length : 0), m_pBuffers(OrvoBufferManager::GetSingletonPtr()) {}

    CMap* Run();
    // Why the file was refused; empty after a read that succeeded.
    const std::string& Problem() const { return m_strProblem; }

private:
    // Records why the file is refused; false.
    bool fail(const std::string& problem);
    // The file ends inside the chunk (an item or record runs past its end).
    bool cut(int which) {
        return fail(std::string("the file ends inside the ") + kChunkNames[which] + " chunk");
    }
    bool damaged(int which, const char* what) {
        return fail(std::string("the ") + kChunkNames[which] + " chunk is damaged: " + what);
    }
    bool header();
    bool chunk(int which, size_t& position);
    bool lights();
    bool vertexBuffers();
    bool indexBuffers();
    bool objectLists();
    bool shaders(CMapForCD* collision);
    bool trees(CMap* map);
    CABTNode* tree(size_t& position);
    bool node(const OrvoMapNodeRecord& record, CABTNode* n);
    bool mesh(const OrvoMapMeshRecord& record, CABTNode* node);
    bool reindex(std::vector<PendingNode>& nodes);

    OrvoMapFileReader m_In;
    OrvoBufferManager* m_pBuffers;
    OrvoMapFileHeader m_Header = {};
    // The tables keep file order and take an entry for empty items too, because a position here is
    // the number a mesh, submesh or node record uses.
    std::vector<VertexItem> m_Vertex;
    std::vector<IndexItem> m_Index;
    std::vector<std::vector<uint32_t>> m_Objects;
    std::vector<SOVTSHADERITEM> m_Shaders;
    CMapMaterialNamesPtr m_pNames;
    std::string m_strProblem;
};

bool Reader::fail(const std::string& problem) {
    // The first problem wins. When tree() has already recorded a cut chunk, the later "a tree has
    // no root" from trees() does not replace it.
    if (m_strProblem.empty()) m_strProblem = problem;
    return false;
}

bool Reader::header() {
    if (!m_In.ReadHeader(m_Header)) {
        return fail("the file ends inside its header and directory (" + std::to_string(m_In.Length()) +
                    " of " + std::to_string(OVT_DATA_START) + " bytes)");
    }
    // Magic and version are tested before the kind, since the kind means nothing in a file of
    // another format.
    if (m_Header.magic != OVT_MAGIC || m_Header.version != OVT_VERSION)
        return fail("it is no map file of version 1 (another magic number or version)");
    if (m_Header.kind != MAP_KIND_COLLISION && m_Header.kind != MAP_KIND_RENDERING)
        return fail("its header names the map kind " + std::to_string(m_Header.kind) +
                    ", which is neither 1 nor 2");
    return true;
}

// The start of a chunk's items, after its identifier.
bool Reader::chunk(int which, size_t& position) {
    const _stOVCTrunkHeader& entry = m_Header.trunks[which];
    // Count and offset are signed in the directory. A negative count must stop here, because
    // callers widen it to uint64_t, where -1 would become the largest 64-bit number.
    if (entry.count < 0) return damaged(which, "the directory gives it a negative count");
    if (entry.offset < 0) return damaged(which, "the directory gives it no place");
    if (!m_In.ChunkAt(entry, position))
        return fail(std::string("the file ends before the ") + kChunkNames[which] + " chunk");
    if (!IsIdentifier(m_In.Data() + position, kChunkIdentifiers[which]))
        return damaged(which, "it does not begin with its identifier");
    // Leaves `position` at the first item. After a false return its value must not be used.
    position += OVT_IDENTIFIER_SIZE;
    return true;
}

bool Reader::lights() {
    // For a collision map the light entry of the directory is not looked at, so nothing in it can
    // refuse the file.
    if (m_Header.kind != MAP_KIND_RENDERING) return true;
    const int32_t count = m_Header.trunks[CHUNK_LIGHTS].count;
    if (count < 0) return damaged(CHUNK_LIGHTS, "the directory gives it a negative count");
    // With no lights the chunk need not exist: its offset and identifier go unchecked. The vertex,
    // index, object, shader and tree chunks must begin with their identifier even when their count
    // is 0.
    if (count == 0) return true;
    size_t position;
    if (!chunk(CHUNK_LIGHTS, position)) return false;
    // The map keeps no lights from a file: the records are only stepped over.
    return m_In.CountFits(position, uint64_t(count), OVT_LIGHT_RECORD_SIZE) || cut(CHUNK_LIGHTS);
}

bool Reader::vertexBuffers() {
    size_t at;
    if (!chunk(CHUNK_VERTEX_BUFFERS, at)) return false;
    for (int32_t i = 0; i < m_Header.trunks[CHUNK_VERTEX_BUFFERS].count; ++i) {
        OrvoMapVertexItem read;
        // `at` is carried from item to item, because items vary in size and the directory gives
        // only the start of the chunk.
        if (!m_In.ReadVertexItem(at, read)) return cut(CHUNK_VERTEX_BUFFERS);
        if (!IsIdentifier(read.identifier, kVertexItemIdentifier))
            return damaged(CHUNK_VERTEX_BUFFERS, "an item has another identifier");
        VertexItem item;
        item.spec = read.spec;
        // A size of 0 stands for an unknown element type. It is tested first, which also keeps the
        // remainder from dividing by zero.
        const unsigned int elementSize = OvtElementSize(item.spec.type);
        if (elementSize == 0 || read.size % elementSize != 0)
            return damaged(CHUNK_VERTEX_BUFFERS, "an item's element type or size is unknown");
        // These values are later cast to engine enums and, in mesh(), the stream becomes a shift
        // count, so their ranges are settled here.
        if (item.spec.usage > ORVODECLUSAGE_DIFFUSE || !IsBufferUsage(item.spec.bufferUsage) ||
            item.spec.stream >= MAX_VERTEX_STREAMS)
            return damaged(CHUNK_VERTEX_BUFFERS, "an item's usage or stream is unknown");
        // The remainder test above makes this exact: 120 bytes of 12-byte elements are 10
        // vertices.
        item.numVertices = read.size / elementSize;
        item.buffer = m_pBuffers->CreateVertexBuffer(
            elementSize, item.numVertices, static_cast<OrvoBuffer::USAGE>(item.spec.bufferUsage), false);
        if (item.buffer.IsNull()) return fail("no vertex buffer could be made for it");
        // An empty item still gets a buffer and a table entry but is never locked, so a null from
        // Lock always means failure here.
        if (read.size > 0) {
            void* target = item.buffer->Lock(OrvoBuffer::LOCK_DISCARD);
            if (target == nullptr) return fail("no vertex buffer could be filled for it");
            std::memcpy(target, read.data, read.size);
            item.buffer->Unlock();
        }
        m_Vertex.push_back(item);
    }
    return true;
}

bool Reader::indexBuffers() {
    size_t at;
    if (!chunk(CHUNK_INDEX_BUFFERS, at)) return false;
    for (int32_t i = 0; i < m_Header.trunks[CHUNK_INDEX_BUFFERS].count; ++i) {
        OrvoMapIndexItem read;
        if (!m_In.ReadIndexItem(at, read)) return cut(CHUNK_INDEX_BUFFERS);
        if (!IsIdentifier(read.identifier, kIndexItemIdentifier))
            return damaged(CHUNK_INDEX_BUFFERS, "an item has another identifier");
        const uint32_t format = read.spec.format;
        const uint32_t usage = read.spec.bufferUsage;
        if (format != OrvoIndexBuffer::FMT_INDEX16 && format != OrvoIndexBuffer::FMT_INDEX32)
            return damaged(CHUNK_INDEX_BUFFERS, "an item's index format is unknown");
        // Only the two formats let through above reach this line, so whatever is not 16-bit is
        // 32-bit.
        const unsigned int indexSize = format == OrvoIndexBuffer::FMT_INDEX16 ? 2u : 4u;
        if (read.size % indexSize != 0 || !IsBufferUsage(usage))
            return damaged(CHUNK_INDEX_BUFFERS, "an item's size or usage does not fit its format");
        IndexItem item;
        item.numIndices = read.size / indexSize;
        item.largest = 0;
        // Finds the largest index while the bytes are at hand. For the 16-bit indices 0, 1, 2, 2,
        // 1, 3 the size is 12, numIndices is 6 and `largest` becomes 3.
        for (uint32_t k = 0; k < item.numIndices; ++k) {
            const uint32_t value = indexSize == 2 ? platform::LoadU16LE(read.data + 2 * k)
                                                  : platform::LoadU32LE(read.data + 4 * k);
            if (value > item.largest) item.largest = value;
        }
        item.buffer =
            m_pBuffers->CreateIndexBuffer(static_cast<OrvoIndexBuffer::FORMAT>(format), item.numIndices,
                                          static_cast<OrvoBuffer::USAGE>(usage), false);
        if (item.buffer.IsNull()) return fail("no index buffer could be made for it");
        if (read.size > 0) {
            void* target = item.buffer->Lock(OrvoBuffer::LOCK_DISCARD);
            if (target == nullptr) return fail("no index buffer could be filled for it");
            // The bytes are copied as the file has them; the decoding in the loop above serves the
            // range check alone.
            std::memcpy(target, read.data, read.size);
            item.buffer->Unlock();
        }
        m_Index.push_back(item);
    }
    return true;
}

bool Reader::objectLists() {
    size_t at;
    if (!chunk(CHUNK_OBJECT_LISTS, at)) return false;
    for (int32_t i = 0; i < m_Header.trunks[CHUNK_OBJECT_LISTS].count; ++i) {
        OrvoMapObjectItem read;
        if (!m_In.ReadObjectItem(at, read)) return cut(CHUNK_OBJECT_LISTS);
        if (!IsIdentifier(read.identifier, kObjectItemIdentifier))
            return damaged(CHUNK_OBJECT_LISTS, "an item has another identifier");
        std::vector<uint32_t> values(read.size / 4);
        // Each value is decoded from its four bytes, so neither the alignment of the image nor the
        // byte order of the host matters.
        for (size_t k = 0; k < values.size(); ++k) values[k] = platform::LoadU32LE(read.data + 4 * k);
        m_Objects.push_back(std::move(values));
    }
    return true;
}

bool Reader::shaders(CMapForCD* collision) {
    size_t at;
    if (!chunk(CHUNK_SHADERS, at)) return false;
    const int32_t count = m_Header.trunks[CHUNK_SHADERS].count;
    // Shader items have a fixed size, so the whole chunk can be checked before the first shader
    // source is loaded. The product is left to CountFits, with the count as 64 bits.
    if (!m_In.CountFits(at, uint64_t(count), OVT_SHADER_ITEM_SIZE)) return cut(CHUNK_SHADERS);
    OrvoShaderSourceManager* sources = OrvoShaderSourceManager::GetSingletonPtr();
    for (int32_t i = 0; i < count; ++i) {
        OrvoMapShaderItem read;
        SOVTSHADERITEM item;
        if (!m_In.ReadShaderItem(at, read)) return cut(CHUNK_SHADERS);
        // A name of 63 characters and its terminator fill the 64-byte field exactly; a field of 64
        // characters without a terminator is refused.
        if (!ReadText(read.name, 64, 63, item.name) || !ReadText(read.origin, 64, 63, item.origin))
            return damaged(CHUNK_SHADERS, "a name has no end inside its field");
        m_Shaders.push_back(item);
        // Loading a source ahead is optional: without a manager, an origin or a resource the item
        // is still kept, and the result of Load does not decide whether the file is accepted.
        if (sources != nullptr && item.origin[0] != '\0') {
            OrvoResourcePtr source = sources->Get(OrvoString(item.origin), OrvoString());
            if (!source.IsNull()) source->Load(OrvoResource::RESUME_FLAGS);
        }
        // `collision` is null for a rendering map. For a collision map the names must be in its
        // list before trees() runs, because BuildLeafCollision is handed that list.
        if (collision != nullptr) collision->AddMaterialName(OrvoString(item.name));
    }
    return true;
}

// One mesh record, appended to the node's meshes.
bool Reader::mesh(const OrvoMapMeshRecord& record, CABTNode* node) {
    // Pointers into m_Vertex hold because that table is no longer added to once the trees are
    // being read.
    std::vector<const VertexItem*> items;
    // One bit for each stream in use. After streams 0 and 2 the mask is 5; another buffer on
    // stream 2 tests bit value 4, finds it set and is refused.
    uint32_t streams = 0;
    uint32_t fewestVertices = 0xFFFFFFFFu;
    for (uint32_t number : record.vertexBuffers) {
        if (number >= m_Vertex.size())
            return damaged(CHUNK_TREES, "a mesh names a vertex buffer the file lacks");
        const VertexItem& item = m_Vertex[number];
        // Two elements on one stream would read one buffer at the other's vertex size.
        if (streams & (1u << item.spec.stream))
            return damaged(CHUNK_TREES, "a mesh binds two vertex buffers to one stream");
        streams |= 1u << item.spec.stream;
        // The shortest buffer sets the limit, since one index fetches from all bound streams at
        // once.
        if (item.numVertices < fewestVertices) fewestVertices = item.numVertices;
        items.push_back(&item);
    }
    // All numbers of the record are checked before the mesh is created, so the loops further down
    // can index the tables directly.
    for (const std::pair<uint32_t, uint32_t>& pair : record.submeshes) {
        if (pair.first >= m_Shaders.size() || pair.second >= m_Index.size())
            return damaged(CHUNK_TREES, "a submesh names a shader or index buffer the file lacks");
        // Every index must name a vertex of every buffer the mesh draws from.
        const IndexItem& indices = m_Index[pair.second];
        // With buffers of 100 and 80 vertices the limit is 80: a largest index of 79 passes and 80
        // is refused. A buffer without vertices refuses any submesh that has indices. A mesh
        // without vertex buffers has no limit to test.
        if (!items.empty() && indices.numIndices > 0 && indices.largest >= fewestVertices)
            return damaged(CHUNK_TREES, "a submesh's indices run past its vertices");
    }

    OrvoMeshPtr made(new OrvoMesh());
    if (made.IsNull()) return fail("no mesh could be made for it");
    OrvoVertexDeclaration* declaration = m_pBuffers->CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = m_pBuffers->CreateVertexBufferBinding();
    made->SetVertexDeclaration(declaration);
    made->SetVertexBufferBinding(binding);
    if (declaration == nullptr || binding == nullptr)
        return fail("no vertex declaration could be made for it");
    // Each buffer holds a single element, so its offset is 0 and the stream number alone ties the
    // declaration to the binding.
    for (const VertexItem* item : items) {
        declaration->AddElement(item->spec.stream, 0, static_cast<ORVODECLTYPE>(item->spec.type),
                                static_cast<ORVODECLUSAGE>(item->spec.usage), item->spec.usageIndex);
        binding->Bind(item->spec.stream, item->buffer);
    }
    for (const std::pair<uint32_t, uint32_t>& pair : record.submeshes) {
        OrvoSubmesh* sub = made->CreateSubmesh();
        if (sub == nullptr) return fail("no submesh could be made for it");
        // The shader is passed on by name, while the index buffer is the shared object from the
        // table, so several submeshes may draw from one buffer.
        sub->SetShader(OrvoString(m_Shaders[pair.first].name));
        sub->SetIndexBuffer(m_Index[pair.second].buffer, 0, 0, false, 0, 0);
    }
    // Reached only by a finished mesh; one that failed halfway never becomes part of the node.
    node->m_Meshes.push_back(made);
    return true;
}

// One node record: the fixed part, the portals, the meshes and the object list.
bool Reader::node(const OrvoMapNodeRecord& record, CABTNode* n) {
    // Copies what the record holds by itself. The node numbers in the record are left for
    // reindex(), as they may name nodes that come later in the tree.
    n->m_bLeaf = record.leaf;
    for (int i = 0; i < 4; ++i) n->m_Attributes[i] = record.attributes[i];
    for (int i = 0; i < 3; ++i) {
        n->m_Bounds.min[i] = record.boundsMin[i];
        n->m_Bounds.max[i] = record.boundsMax[i];
    }
    n->m_Bounds.pad0 = record.boundsPad0;
    n->m_Bounds.pad1 = record.boundsPad1;
    // The sizes come from the node's own fields, so the arrays in the record must be at least as
    // large.
    std::memcpy(n->m_Bounds.carried, record.carried, sizeof n->m_Bounds.carried);
    std::memcpy(n->m_Vectors, record.vectors, sizeof n->m_Vectors);
    for (const OrvoMapPortalRecord& p : record.portals) {
        CABTPortal portal;
        // Sixteen floats, row by row: i = 6 reads the bytes from 24 on and fills quad[1][2].
        for (int i = 0; i < 16; ++i)
            portal.quad[i / 4][i % 4] = platform::FloatFromBits(platform::LoadU32LE(p.quad + 4 * i));
        std::memcpy(portal.carried, p.carried, sizeof portal.carried);
        // The portal goes in with its node list empty. Pushing in record order keeps m_Portals[p]
        // matched to portals[p], which reindex() relies on.
        n->m_Portals.push_back(std::move(portal));
    }
    for (const OrvoMapMeshRecord& m : record.meshes)
        if (!mesh(m, n)) return false;
    // Inner nodes need a valid object list number as well as leaves. The list is copied, so
    // several nodes may name the same one.
    if (record.objectList >= m_Objects.size())
        return damaged(CHUNK_TREES, "a node names an object list the file lacks");
    n->m_ObjectList = m_Objects[record.objectList];
    return true;
}

// Node numbers to the nodes they name, in the tree just read.
bool Reader::reindex(std::vector<PendingNode>& nodes) {
    // Runs once all nodes of the tree exist. A number is a position in the tree's pre-order,
    // counted from 0 at its root, so a node cannot refer to another tree.
    for (PendingNode& pending : nodes) {
        for (uint32_t number : pending.record->visible) {
            if (number >= nodes.size()) return damaged(CHUNK_TREES, "a node names a node its tree lacks");
            pending.node->m_VisibleNodes.push_back(nodes[number].node);
        }
        for (size_t p = 0; p < pending.record->portals.size(); ++p)
            for (uint32_t number : pending.record->portals[p].nodes) {
                if (number >= nodes.size())
                    return damaged(CHUNK_TREES, "a portal names a node its tree lacks");
                pending.node->m_Portals[p].nodes.push_back(nodes[number].node);
            }
    }
    return true;
}

// The node records of one tree, root first in pre-order; the root (with every node below it)
// or null.
CABTNode* Reader::tree(size_t& at) {
    OrvoMapNodeList records;
    // Reads the records of the whole tree first and moves `at` past them, so no node is created
    // for a tree that is cut, malformed or too deep.
    switch (m_In.ReadTree(at, OrvoMapTreeRules{true, MAX_TREE_DEPTH}, records)) {
        case OrvoMapTreeStatus::Ok:
            break;
        case OrvoMapTreeStatus::Truncated:
            cut(CHUNK_TREES);
            return nullptr;
        case OrvoMapTreeStatus::InvalidNode:
            damaged(CHUNK_TREES, "a node's child markers do not fit its leaf flag");
            return nullptr;
        case OrvoMapTreeStatus::TooDeep:
            damaged(CHUNK_TREES,
                    ("a tree is deeper than " + std::to_string(MAX_TREE_DEPTH) + " levels").c_str());
            return nullptr;
    }
    std::vector<PendingNode> nodes;
    CABTNode* root = nullptr;
    bool ok = true;
    // `nodes` grows in step with `records`, so entry i of one belongs to entry i of the other.
    for (size_t i = 0; ok && i < records.size(); ++i) {
        const OrvoMapNodeRecord& record = records[i];
        CABTNode* made = new CABTNode();
        if (made == nullptr) {
            ok = fail("no tree node could be made for it");
            break;
        }
        if (record.parent < 0) {
            root = made;
        } else {
            // In pre-order a parent comes before its children, so its node has already been made.
            CABTNode* parent = nodes[size_t(record.parent)].node;
            // Tells left from right by number. If the root's children are 1 and 4, record 1
            // matches children[0] and goes left, while record 4 does not and goes right.
            const OrvoMapNodeRecord& above = records[size_t(record.parent)];
            made->m_pParentNode = parent;
            // The child is linked twice: m_pLeft and m_pRight serve the tree walks, and the
            // hierarchy link is what lets Clear() on the root delete it.
            made->AttachParent(parent);
            (above.children[0] == int(i) ? parent->m_pLeft : parent->m_pRight) = made;
        }
        // The node is linked and listed before it is filled, so if node() fails it is freed
        // together with the rest of the tree.
        nodes.push_back(PendingNode{made, &record});
        ok = node(record, made);
    }
    if (ok) ok = reindex(nodes);
    if (!ok && root != nullptr) {
        // Clear() deletes the nodes below the root but not the root itself, hence the separate
        // delete.
        root->Clear();
        delete root;
        root = nullptr;
    }
    return root;
}

bool Reader::trees(CMap* map) {
    size_t at;
    if (!chunk(CHUNK_TREES, at)) return false;
    // Null for a rendering map, which turns the collision step below off.
    CMapForCD* collision = CMapForCD::DynamicCast(map);
    for (int32_t i = 0; i < m_Header.trunks[CHUNK_TREES].count; ++i) {
        OrvoMapTreeHead head;
        if (!m_In.ReadTreeHead(at, head)) return cut(CHUNK_TREES);
        if (!IsIdentifier(head.identifier, kTreeItemIdentifier))
            return damaged(CHUNK_TREES, "an item has another identifier");
        char name[64];
        // The field has 64 bytes, but the name may take 31 characters at most, and its terminator
        // must still lie in the field.
        if (!ReadText(head.name, 64, 31, name))
            return damaged(CHUNK_TREES, "a tree's name has no end within 32 characters");
        OrvoMat4 matrix;
        float* cells = matrix.ToFloatPtr();
        for (int k = 0; k < 16; ++k) cells[k] = head.matrix[k];
        CMapTree record;
        record.SetName(name);
        std::memcpy(record.m_Param, head.parameters, sizeof record.m_Param);
        // `record` owns the root from here on, without a count. A return before the map accepts
        // the tree therefore deletes it through the record's destructor.
        record.m_pRoot = tree(at);
        if (record.m_pRoot == nullptr) return fail("a tree has no root");
        record.m_pRoot->SetMatrix(matrix);
        // Rendering maps keep no material names and are never asked for collisions, so only
        // collision maps build their leaves' collision meshes.
        if (collision != nullptr && record.BuildsCollision())
            BuildLeafCollision(record.m_pRoot, !record.KeepsRenderData(),
                               collision->GetMaterialNames().Get());
        // AddTree copies the root pointer and gives the map's copy its own count. Init() then
        // forgets the pointer without freeing it; otherwise the record's destructor would delete
        // the tree the map now holds. A refused tree does not fail the read.
        if (map->AddTree(record) == 0) record.Init();  // the map holds the tree now
        // A refused tree goes with the record.
    }
    return true;
}

CMap* Reader::Run() {
    if (m_pBuffers == nullptr) {
        fail("the engine has no buffer manager");
        return nullptr;
    }
    if (!header()) return nullptr;
    CMap* map = nullptr;
    CMapForCD* collision = nullptr;
    if (m_Header.kind == MAP_KIND_RENDERING) {
        map = new CMapForRendering();
    } else {
        collision = new CMapForCD();
        map = collision;
    }
    if (map == nullptr) {
        fail("no map could be made for it");
        return nullptr;
    }
    // The order matters: trees() resolves its numbers in the tables the earlier steps fill, and
    // the && chain stops at the first failure. AttachTrees comes last because AddTree only stores
    // the roots and does not hang them below the map.
    const bool ok = lights() && vertexBuffers() && indexBuffers() && objectLists() && shaders(collision) &&
                    trees(map) && (map->AttachTrees() >= 0 || fail("its trees could not be attached"));
    if (!ok) {
        // Trees already added go with the map, whose destructor releases them whether or not they
        // were attached.
        delete map;
        return nullptr;
    }
    return map;
}

}  // namespace

// On failure `*map` keeps its old value; on success the caller receives the new map. `problem` may
// be null and is otherwise overwritten either way, with an empty text after a successful read.
long CMapIO::Read(CMap** map, const void* image, unsigned int length, std::string* problem) const {
    if (map == nullptr) return MAP_FAILED;
    Reader reader(image, length);
    CMap* made = reader.Run();
    if (problem != nullptr) *problem = reader.Problem();
    if (made == nullptr) return MAP_FAILED;
    *map = made;
    return 0;
}

}  // namespace KVRN_ORVO_MAP_PLUGIN
