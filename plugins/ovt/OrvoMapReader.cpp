// Reading a map image: the header, then the chunks in the order lights, vertex buffers, index
// buffers, object lists, shaders and trees, each found through its directory offset.

#include <cstring>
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
    if (field == nullptr || std::memchr(field, 0, OVT_IDENTIFIER_SIZE) == nullptr) return false;
    return OrvoString::ICmp(reinterpret_cast<const char*>(field), expected) == 0;
}

// A NUL-terminated text in a field of `size` bytes, shorter than `longest` + 1 characters.
bool ReadText(const uint8_t* field, size_t size, size_t longest, char* out) {
    if (field == nullptr) return false;
    const void* end = std::memchr(field, 0, size);
    if (end == nullptr) return false;
    const size_t length = size_t(static_cast<const uint8_t*>(end) - field);
    if (length > longest) return false;
    std::memcpy(out, field, length + 1);
    return true;
}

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

struct VertexItem {
    SOVTVERTEXBUFFERSPECSUBTRUNKHEADER spec;
    OrvoVertexBufferPtr buffer;
    uint32_t numVertices;
};

struct IndexItem {
    OrvoIndexBufferPtr buffer;
    uint32_t numIndices;
    uint32_t largest;  // the largest index held (0 when none)
};

// A parsed node whose node numbers still wait for the whole tree.
struct PendingNode {
    CABTNode* node;
    std::vector<uint32_t> visible;
    std::vector<std::vector<uint32_t>> portals;
};

// Where the next node record of a tree goes: below which parent, on which side, how deep.
struct NodeSlot {
    CABTNode* parent;
    int side;  // 0 left, 1 right
    int depth;
};

class Reader {
public:
    Reader(const void* image, unsigned int length)
        : m_In(image, image != nullptr ? length : 0), m_pBuffers(OrvoBufferManager::GetSingletonPtr()) {}

    CMap* Run();

private:
    bool header();
    bool chunk(int which, size_t& position);
    bool lights();
    bool vertexBuffers();
    bool indexBuffers();
    bool objectLists();
    bool shaders(CMapForCD* collision);
    bool trees(CMap* map);
    CABTNode* tree(size_t& position);
    bool node(size_t& position, PendingNode& pending);
    bool mesh(size_t& position, CABTNode* node);
    bool reindex(std::vector<PendingNode>& nodes);
    bool count(size_t offset, int32_t& value) {
        value = int32_t(m_In.U32At(offset));
        return m_In.Ok() && value >= 0;
    }

    platform::ByteReader m_In;
    OrvoBufferManager* m_pBuffers;
    int32_t m_nKind = 0;
    int32_t m_Counts[CHUNK_COUNT] = {};
    int32_t m_Offsets[CHUNK_COUNT] = {};
    std::vector<VertexItem> m_Vertex;
    std::vector<IndexItem> m_Index;
    std::vector<std::vector<uint32_t>> m_Objects;
    std::vector<SOVTSHADERITEM> m_Shaders;
    CMapMaterialNamesPtr m_pNames;
};

bool Reader::header() {
    if (!m_In.Fits(0, OVT_DATA_START)) return false;
    if (m_In.U32At(0) != OVT_MAGIC || int32_t(m_In.U32At(4)) != OVT_VERSION) return false;
    m_nKind = int32_t(m_In.U32At(72));
    if (m_nKind != MAP_KIND_COLLISION && m_nKind != MAP_KIND_RENDERING) return false;
    for (int i = 0; i < CHUNK_COUNT; ++i) {
        const size_t entry = OVT_HEADER_SIZE + size_t(i) * OVT_DIRECTORY_ENTRY_SIZE;
        m_Counts[i] = int32_t(m_In.U32At(entry + 64));
        m_Offsets[i] = int32_t(m_In.U32At(entry + 68));
    }
    return m_In.Ok();
}

// The start of a chunk's items, after its identifier.
bool Reader::chunk(int which, size_t& position) {
    if (m_Counts[which] < 0 || m_Offsets[which] < 0) return false;
    position = OVT_DATA_START + size_t(m_Offsets[which]);
    if (!m_In.Fits(position, OVT_IDENTIFIER_SIZE)) return false;
    if (!IsIdentifier(m_In.Data() + position, kChunkIdentifiers[which])) return false;
    position += OVT_IDENTIFIER_SIZE;
    return true;
}

bool Reader::lights() {
    if (m_nKind != MAP_KIND_RENDERING) return true;
    if (m_Counts[CHUNK_LIGHTS] < 0) return false;
    if (m_Counts[CHUNK_LIGHTS] == 0) return true;
    size_t position;
    if (!chunk(CHUNK_LIGHTS, position)) return false;
    // The map keeps no lights from a file: the records are only stepped over.
    return m_In.Fits(position, uint64_t(m_Counts[CHUNK_LIGHTS]) * OVT_LIGHT_RECORD_SIZE);
}

bool Reader::vertexBuffers() {
    size_t at;
    if (!chunk(CHUNK_VERTEX_BUFFERS, at)) return false;
    for (int32_t i = 0; i < m_Counts[CHUNK_VERTEX_BUFFERS]; ++i) {
        if (!m_In.Fits(at, OVT_VERTEX_ITEM_HEAD_SIZE) ||
            !IsIdentifier(m_In.Data() + at, kVertexItemIdentifier))
            return false;
        const int32_t size = int32_t(m_In.U32At(at + 64));
        VertexItem item;
        item.spec = {m_In.U32At(at + 68), m_In.U32At(at + 72), m_In.U32At(at + 76), m_In.U32At(at + 80),
                     m_In.U32At(at + 84)};
        const unsigned int elementSize = OvtElementSize(item.spec.type);
        if (size < 0 || elementSize == 0 || size % elementSize != 0) return false;
        if (item.spec.usage > ORVODECLUSAGE_DIFFUSE || !IsBufferUsage(item.spec.bufferUsage) ||
            item.spec.stream >= MAX_VERTEX_STREAMS)
            return false;
        const size_t data = at + OVT_VERTEX_ITEM_HEAD_SIZE;
        if (!m_In.Fits(data, size_t(size))) return false;
        item.numVertices = uint32_t(size) / elementSize;
        item.buffer = m_pBuffers->CreateVertexBuffer(
            elementSize, item.numVertices, static_cast<OrvoBuffer::USAGE>(item.spec.bufferUsage), false);
        if (item.buffer.IsNull()) return false;
        if (size > 0) {
            void* target = item.buffer->Lock(OrvoBuffer::LOCK_DISCARD);
            if (target == nullptr) return false;
            std::memcpy(target, m_In.Data() + data, size_t(size));
            item.buffer->Unlock();
        }
        m_Vertex.push_back(item);
        at = data + size_t(size);
    }
    return true;
}

bool Reader::indexBuffers() {
    size_t at;
    if (!chunk(CHUNK_INDEX_BUFFERS, at)) return false;
    for (int32_t i = 0; i < m_Counts[CHUNK_INDEX_BUFFERS]; ++i) {
        if (!m_In.Fits(at, OVT_INDEX_ITEM_HEAD_SIZE) || !IsIdentifier(m_In.Data() + at, kIndexItemIdentifier))
            return false;
        const int32_t size = int32_t(m_In.U32At(at + 64));
        const uint32_t format = m_In.U32At(at + 68);
        const uint32_t usage = m_In.U32At(at + 72);
        if (format != OrvoIndexBuffer::FMT_INDEX16 && format != OrvoIndexBuffer::FMT_INDEX32) return false;
        const unsigned int indexSize = format == OrvoIndexBuffer::FMT_INDEX16 ? 2u : 4u;
        if (size < 0 || size % indexSize != 0 || !IsBufferUsage(usage)) return false;
        const size_t data = at + OVT_INDEX_ITEM_HEAD_SIZE;
        if (!m_In.Fits(data, size_t(size))) return false;
        IndexItem item;
        item.numIndices = uint32_t(size) / indexSize;
        item.largest = 0;
        const uint8_t* source = m_In.Data() + data;
        for (uint32_t k = 0; k < item.numIndices; ++k) {
            const uint32_t value =
                indexSize == 2 ? platform::LoadU16LE(source + 2 * k) : platform::LoadU32LE(source + 4 * k);
            if (value > item.largest) item.largest = value;
        }
        item.buffer =
            m_pBuffers->CreateIndexBuffer(static_cast<OrvoIndexBuffer::FORMAT>(format), item.numIndices,
                                          static_cast<OrvoBuffer::USAGE>(usage), false);
        if (item.buffer.IsNull()) return false;
        if (size > 0) {
            void* target = item.buffer->Lock(OrvoBuffer::LOCK_DISCARD);
            if (target == nullptr) return false;
            std::memcpy(target, source, size_t(size));
            item.buffer->Unlock();
        }
        m_Index.push_back(item);
        at = data + size_t(size);
    }
    return true;
}

bool Reader::objectLists() {
    size_t at;
    if (!chunk(CHUNK_OBJECT_LISTS, at)) return false;
    for (int32_t i = 0; i < m_Counts[CHUNK_OBJECT_LISTS]; ++i) {
        if (!m_In.Fits(at, OVT_OBJECT_ITEM_HEAD_SIZE) ||
            !IsIdentifier(m_In.Data() + at, kObjectItemIdentifier))
            return false;
        const int32_t size = int32_t(m_In.U32At(at + 64));
        const size_t data = at + OVT_OBJECT_ITEM_HEAD_SIZE;
        if (size < 0 || !m_In.Fits(data, size_t(size))) return false;
        std::vector<uint32_t> values(size_t(size) / 4);
        for (size_t k = 0; k < values.size(); ++k) values[k] = m_In.U32At(data + 4 * k);
        m_Objects.push_back(std::move(values));
        at = data + size_t(size);
    }
    return true;
}

bool Reader::shaders(CMapForCD* collision) {
    size_t at;
    if (!chunk(CHUNK_SHADERS, at)) return false;
    if (!m_In.Fits(at, uint64_t(m_Counts[CHUNK_SHADERS]) * OVT_SHADER_ITEM_SIZE)) return false;
    OrvoShaderSourceManager* sources = OrvoShaderSourceManager::GetSingletonPtr();
    for (int32_t i = 0; i < m_Counts[CHUNK_SHADERS]; ++i, at += OVT_SHADER_ITEM_SIZE) {
        SOVTSHADERITEM item;
        if (!ReadText(m_In.Data() + at, 64, 63, item.name) ||
            !ReadText(m_In.Data() + at + 64, 64, 63, item.origin))
            return false;
        m_Shaders.push_back(item);
        if (sources != nullptr && item.origin[0] != '\0') {
            OrvoResourcePtr source = sources->Get(OrvoString(item.origin), OrvoString());
            if (!source.IsNull()) source->Load(OrvoResource::RESUME_FLAGS);
        }
        if (collision != nullptr) collision->AddMaterialName(OrvoString(item.name));
    }
    return true;
}

// One mesh record, appended to the node's meshes.
bool Reader::mesh(size_t& at, CABTNode* node) {
    int32_t elements;
    if (!count(at, elements) || !m_In.Fits(at + 4, uint64_t(elements) * 4 + 4)) return false;
    std::vector<const VertexItem*> items;
    uint32_t streams = 0;
    uint32_t fewestVertices = 0xFFFFFFFFu;
    for (int32_t i = 0; i < elements; ++i) {
        const uint32_t number = m_In.U32At(at + 4 + 4 * size_t(i));
        if (number >= m_Vertex.size()) return false;
        const VertexItem& item = m_Vertex[number];
        // Two elements on one stream would read one buffer at the other's vertex size.
        if (streams & (1u << item.spec.stream)) return false;
        streams |= 1u << item.spec.stream;
        if (item.numVertices < fewestVertices) fewestVertices = item.numVertices;
        items.push_back(&item);
    }
    at += 4 + 4 * size_t(elements);
    int32_t submeshes;
    if (!count(at, submeshes) || !m_In.Fits(at + 4, uint64_t(submeshes) * 8)) return false;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (int32_t i = 0; i < submeshes; ++i) {
        const uint32_t shader = m_In.U32At(at + 4 + 8 * size_t(i));
        const uint32_t index = m_In.U32At(at + 8 + 8 * size_t(i));
        if (shader >= m_Shaders.size() || index >= m_Index.size()) return false;
        // Every index must name a vertex of every buffer the mesh draws from.
        const IndexItem& indices = m_Index[index];
        if (!items.empty() && indices.numIndices > 0 && indices.largest >= fewestVertices) return false;
        pairs.push_back(std::make_pair(shader, index));
    }
    at += 4 + 8 * size_t(submeshes);

    OrvoMeshPtr made(new OrvoMesh());
    if (made.IsNull()) return false;
    OrvoVertexDeclaration* declaration = m_pBuffers->CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = m_pBuffers->CreateVertexBufferBinding();
    made->SetVertexDeclaration(declaration);
    made->SetVertexBufferBinding(binding);
    if (declaration == nullptr || binding == nullptr) return false;
    for (const VertexItem* item : items) {
        declaration->AddElement(item->spec.stream, 0, static_cast<ORVODECLTYPE>(item->spec.type),
                                static_cast<ORVODECLUSAGE>(item->spec.usage), item->spec.usageIndex);
        binding->Bind(item->spec.stream, item->buffer);
    }
    for (const std::pair<uint32_t, uint32_t>& pair : pairs) {
        OrvoSubmesh* sub = made->CreateSubmesh();
        if (sub == nullptr) return false;
        sub->SetShader(OrvoString(m_Shaders[pair.first].name));
        sub->SetIndexBuffer(m_Index[pair.second].buffer, 0, 0, false, 0, 0);
    }
    node->m_Meshes.push_back(made);
    return true;
}

// One node record: the fixed part, the lists, the meshes and the object-list number.
bool Reader::node(size_t& at, PendingNode& pending) {
    CABTNode* n = pending.node;
    if (!m_In.Fits(at, OVT_NODE_FIXED_SIZE + 4)) return false;
    const uint8_t leaf = m_In.U8At(at + 4);
    const uint32_t left = m_In.U32At(at + 5);
    const uint32_t right = m_In.U32At(at + 9);
    if (leaf == 1) {
        if (left != 0 || right != 0) return false;
    } else if (leaf == 0) {
        if (left == 0 || right == 0) return false;
    } else {
        return false;
    }
    n->m_bLeaf = leaf;
    for (int i = 0; i < 4; ++i) n->m_Attributes[i] = m_In.U32At(at + 13 + 4 * size_t(i));
    for (int i = 0; i < 3; ++i) {
        n->m_Bounds.min[i] = platform::FloatFromBits(m_In.U32At(at + 29 + 4 * size_t(i)));
        n->m_Bounds.max[i] = platform::FloatFromBits(m_In.U32At(at + 45 + 4 * size_t(i)));
    }
    n->m_Bounds.pad0 = m_In.U32At(at + 41);
    n->m_Bounds.pad1 = m_In.U32At(at + 57);
    m_In.BytesAt(at + 61, n->m_Bounds.carried, sizeof n->m_Bounds.carried);
    m_In.BytesAt(at + 77, n->m_Vectors, sizeof n->m_Vectors);
    at += OVT_NODE_FIXED_SIZE;

    int32_t visible;
    if (!count(at, visible) || !m_In.Fits(at + 4, uint64_t(visible) * 4)) return false;
    pending.visible.resize(size_t(visible));
    for (int32_t i = 0; i < visible; ++i) pending.visible[size_t(i)] = m_In.U32At(at + 4 + 4 * size_t(i));
    at += 4 + 4 * size_t(visible);

    int32_t portals;
    if (!count(at, portals)) return false;
    at += 4;
    for (int32_t p = 0; p < portals; ++p) {
        int32_t seen;
        if (!m_In.Fits(at, OVT_PORTAL_HEAD_SIZE) || !count(at + 128, seen) ||
            !m_In.Fits(at + OVT_PORTAL_HEAD_SIZE, uint64_t(seen) * 4))
            return false;
        CABTPortal portal;
        for (int i = 0; i < 16; ++i)
            portal.quad[i / 4][i % 4] = platform::FloatFromBits(m_In.U32At(at + 4 * size_t(i)));
        m_In.BytesAt(at + 64, portal.carried, sizeof portal.carried);
        std::vector<uint32_t> numbers(static_cast<size_t>(seen));
        for (int32_t i = 0; i < seen; ++i)
            numbers[size_t(i)] = m_In.U32At(at + OVT_PORTAL_HEAD_SIZE + 4 * size_t(i));
        n->m_Portals.push_back(std::move(portal));
        pending.portals.push_back(std::move(numbers));
        at += OVT_PORTAL_HEAD_SIZE + 4 * size_t(seen);
    }

    int32_t meshes;
    if (!count(at, meshes)) return false;
    at += 4;
    for (int32_t i = 0; i < meshes; ++i)
        if (!mesh(at, n)) return false;

    const uint32_t objectList = m_In.U32At(at);
    if (!m_In.Ok() || objectList >= m_Objects.size()) return false;
    n->m_ObjectList = m_Objects[objectList];
    at += 4;
    return true;
}

// Node numbers to the nodes they name, in the tree just read.
bool Reader::reindex(std::vector<PendingNode>& nodes) {
    for (PendingNode& pending : nodes) {
        for (uint32_t number : pending.visible) {
            if (number >= nodes.size()) return false;
            pending.node->m_VisibleNodes.push_back(nodes[number].node);
        }
        for (size_t p = 0; p < pending.portals.size(); ++p)
            for (uint32_t number : pending.portals[p]) {
                if (number >= nodes.size()) return false;
                pending.node->m_Portals[p].nodes.push_back(nodes[number].node);
            }
    }
    return true;
}

// The node records of one tree, root first in pre-order; the root (with every node below it)
// or null.
CABTNode* Reader::tree(size_t& at) {
    std::vector<PendingNode> nodes;
    std::vector<NodeSlot> slots(1, NodeSlot{nullptr, 0, 1});
    CABTNode* root = nullptr;
    bool ok = true;
    while (ok && !slots.empty()) {
        const NodeSlot slot = slots.back();
        slots.pop_back();
        CABTNode* made = new CABTNode();
        if (made == nullptr) {
            ok = false;
            break;
        }
        if (slot.parent == nullptr) {
            root = made;
        } else {
            made->m_pParentNode = slot.parent;
            made->AttachParent(slot.parent);
            (slot.side == 0 ? slot.parent->m_pLeft : slot.parent->m_pRight) = made;
        }
        nodes.push_back(PendingNode{made, {}, {}});
        ok = node(at, nodes.back());
        if (ok && !made->IsLeaf()) {
            ok = slot.depth < MAX_TREE_DEPTH;
            slots.push_back(NodeSlot{made, 1, slot.depth + 1});
            slots.push_back(NodeSlot{made, 0, slot.depth + 1});
        }
    }
    if (ok) ok = reindex(nodes);
    if (!ok && root != nullptr) {
        root->Clear();
        delete root;
        root = nullptr;
    }
    return root;
}

bool Reader::trees(CMap* map) {
    size_t at;
    if (!chunk(CHUNK_TREES, at)) return false;
    CMapForCD* collision = CMapForCD::DynamicCast(map);
    for (int32_t i = 0; i < m_Counts[CHUNK_TREES]; ++i) {
        if (!m_In.Fits(at, OVT_TREE_HEAD_SIZE) || !IsIdentifier(m_In.Data() + at, kTreeItemIdentifier))
            return false;
        char name[64];
        if (!ReadText(m_In.Data() + at + 68, 64, 31, name)) return false;
        OrvoMat4 matrix;
        float* cells = matrix.ToFloatPtr();
        for (int k = 0; k < 16; ++k) cells[k] = platform::FloatFromBits(m_In.U32At(at + 132 + 4 * size_t(k)));
        CMapTree record;
        record.SetName(name);
        m_In.BytesAt(at + 196, record.m_Param, sizeof record.m_Param);
        at += OVT_TREE_HEAD_SIZE;
        record.m_pRoot = tree(at);
        if (record.m_pRoot == nullptr) return false;
        record.m_pRoot->SetMatrix(matrix);
        // Rendering maps keep no material names and are never asked for collisions, so only
        // collision maps build their leaves' collision meshes.
        if (collision != nullptr && record.BuildsCollision())
            BuildLeafCollision(record.m_pRoot, !record.KeepsRenderData(),
                               collision->GetMaterialNames().Get());
        if (map->AddTree(record) == 0) record.Init();  // the map holds the tree now
        // A refused tree goes with the record.
    }
    return true;
}

CMap* Reader::Run() {
    if (m_pBuffers == nullptr || !header()) return nullptr;
    CMap* map = nullptr;
    CMapForCD* collision = nullptr;
    if (m_nKind == MAP_KIND_RENDERING) {
        map = new CMapForRendering();
    } else {
        collision = new CMapForCD();
        map = collision;
    }
    if (map == nullptr) return nullptr;
    const bool ok = lights() && vertexBuffers() && indexBuffers() && objectLists() && shaders(collision) &&
                    trees(map) && map->AttachTrees() >= 0;
    if (!ok) {
        delete map;
        return nullptr;
    }
    return map;
}

}  // namespace

long CMapIO::Read(CMap** map, const void* image, unsigned int length) const {
    if (map == nullptr || image == nullptr) return MAP_FAILED;
    Reader reader(image, length);
    CMap* made = reader.Run();
    if (made == nullptr) return MAP_FAILED;
    *map = made;
    return 0;
}

}  // namespace KVRN_ORVO_MAP_PLUGIN
