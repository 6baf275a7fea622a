// Writing a map image: the chunks are built apart (the order of the steps fixes every item
// number), then joined behind the header and directory.

#include <cstring>
#include <unordered_map>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoHeap.h"
#include "Mesh/OrvoSubmesh.h"
#include "ovt/OrvoMapIO.h"
#include "platform/ByteOrder.h"

namespace KVRN_ORVO_MAP_PLUGIN {

using namespace KVRN_ORVO_MAP_RUNTIME;

namespace {

// Turns a live map into one contiguous block of engine heap memory, which the caller gives back
// through ReleaseModelDataBuffer. Each tree is numbered first and then written node by node;
// meshes and submeshes append their buffers to other chunks, while the tree chunk receives only
// the item numbers. The chunks and their counts are the shared state, and a count doubles as the
// next free number of its chunk. The shader table fills up while submeshes are written, so its
// chunk can only follow the last tree. A step that returns false abandons the whole image.
typedef std::vector<uint8_t> Bytes;

// A text in a field of `size` bytes with its terminator; false when it does not fit.
bool PutText(platform::ByteWriter& out, const char* text, size_t size) {
    // Null text counts as empty. A text as long as the field is refused because the terminator
    // needs a byte: a 32-byte field takes at most 31 characters. On refusal nothing has been
    // written.
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length >= size) return false;
    out.WriteBytes(text, length);
    out.WriteZeros(size - length);
    return true;
}

// A buffer's whole content.
bool PutBufferData(platform::ByteWriter& out, OrvoBuffer& buffer) {
    const unsigned int size = buffer.GetSizeInBytes();
    // An empty buffer succeeds without being locked, so a null from Lock below can only mean
    // failure.
    if (size == 0) return true;
    const void* data = buffer.Lock(OrvoBuffer::LOCK_READ_ONLY);
    if (data == nullptr) return false;
    out.WriteBytes(data, size);
    buffer.Unlock();
    return true;
}

// Serves one Run: chunks, counts and the shader table are never reset, so a second Run would
// append to the content of the first.
class Writer {
public:
    explicit Writer(CMap* map) : m_pMap(map) {
        for (int i = 0; i < CHUNK_COUNT; ++i) {
            // The identifier is part of the chunk, so the chunk sizes and the directory offsets in
            // Run include it.
            platform::ByteWriter head(m_Chunks[i]);
            PutText(head, kChunkIdentifiers[i], OVT_IDENTIFIER_SIZE);
        }
    }

    bool Run(void** image, unsigned int* length);

private:
    bool lights();
    bool tree(CMapTree& record);
    bool number(CABTNode* root);
    bool node(CABTNode* node);
    bool mesh(platform::ByteWriter& out, OrvoMesh* mesh);
    bool submesh(platform::ByteWriter& out, OrvoSubmesh* sub);
    uint32_t shaderNumber(const OrvoString& name, const OrvoString& origin);
    // Fails for a node outside the tree being written, null included, because numbers exist for
    // one tree at a time.
    bool reference(platform::ByteWriter& out, CABTNode* node) {
        const auto found = m_Numbers.find(node);
        if (found == m_Numbers.end()) return false;
        out.WriteU32(found->second);
        return true;
    }

    CMap* m_pMap;
    Bytes m_Chunks[CHUNK_COUNT];
    // Items per chunk. For buffers and object lists the value before the increment is the new
    // item's number, starting at 0.
    int32_t m_Counts[CHUNK_COUNT] = {};
    std::vector<SOVTSHADERITEM> m_Shaders;
    // Both are refilled by number() for each tree: the nodes in writing order, and the position of
    // each node in that order.
    std::vector<CABTNode*> m_Order;
    std::unordered_map<const CABTNode*, uint32_t> m_Numbers;
    const CABTNode* m_pRoot = nullptr;
};

bool Writer::lights() {
    CMapForRendering* rendering = CMapForRendering::DynamicCast(m_pMap);
    if (rendering == nullptr) return true;
    platform::ByteWriter out(m_Chunks[CHUNK_LIGHTS]);
    for (int i = 0; i < rendering->GetLightCount(); ++i) {
        const OrvoLight* light = rendering->GetLight(i);
        // Zero-filled and copied one byte short, so a longer light name is cut to 31 characters
        // and still ends in a zero.
        char name[32] = {};
        std::strncpy(name, light->GetName().c_str(), sizeof name - 1);
        out.WriteBytes(name, sizeof name);
        out.WriteI32(light->GetType());
        const OrvoVec3& direction = light->GetDirection();
        for (int k = 0; k < 3; ++k) out.WriteF32(direction[k]);
        out.WriteZeros(4);
        const OrvoColor& diffuse = light->GetDiffuseColor();
        out.WriteF32(diffuse.r);
        out.WriteF32(diffuse.g);
        out.WriteF32(diffuse.b);
        out.WriteF32(diffuse.a);
        out.WriteZeros(16);
    }
    m_Counts[CHUNK_LIGHTS] = rendering->GetLightCount();
    return out.Ok();
}

// The tree's nodes in pre-order, with their numbers; false for a tree the format cannot hold
// (an inner node without both children, a node below two parents, too deep).
bool Writer::number(CABTNode* root) {
    m_Order.clear();
    m_Numbers.clear();
    // An explicit stack of nodes with their depth, the root being at depth 1.
    std::vector<std::pair<CABTNode*, int>> pending(1, std::make_pair(root, 1));
    while (!pending.empty()) {
        const std::pair<CABTNode*, int> entry = pending.back();
        pending.pop_back();
        CABTNode* n = entry.first;
        // emplace refuses a node that already has a number. This catches a node reached twice and
        // also ends the walk on a cyclic tree.
        if (entry.second > MAX_TREE_DEPTH || !m_Numbers.emplace(n, uint32_t(m_Order.size())).second)
            return false;
        m_Order.push_back(n);
        if (n->IsLeaf()) continue;
        if (n->m_pLeft == nullptr || n->m_pRight == nullptr) return false;
        // Right is pushed first so that left is popped first. A root R with leaf A on the left and
        // an inner node B (C, D) on the right gives R 0, A 1, B 2, C 3, D 4.
        pending.push_back(std::make_pair(n->m_pRight, entry.second + 1));
        pending.push_back(std::make_pair(n->m_pLeft, entry.second + 1));
    }
    return true;
}

bool Writer::tree(CMapTree& record) {
    // The terminator is checked before PutText runs strlen over the name.
    if (std::memchr(record.m_Name, 0, sizeof record.m_Name) == nullptr || !number(record.m_pRoot))
        return false;
    m_pRoot = record.m_pRoot;
    platform::ByteWriter out(m_Chunks[CHUNK_TREES]);
    PutText(out, kTreeItemIdentifier, OVT_IDENTIFIER_SIZE);
    out.WriteI32(-1);
    PutText(out, record.m_Name, 64);
    OrvoMat4 matrix;
    record.m_pRoot->GetMatrix(matrix);
    for (int k = 0; k < 16; ++k) out.WriteF32(matrix.ToFloatPtr()[k]);
    out.WriteBytes(record.m_Param, sizeof record.m_Param);
    // Nodes must go out in exactly the order number() gave them, or the stored references would
    // point at the wrong nodes.
    for (CABTNode* n : m_Order)
        if (!node(n)) return false;
    ++m_Counts[CHUNK_TREES];
    return true;
}

// Pairs are shared across all trees of the map, and a pair's index in the table is its number. The
// first spelling of an origin that ICmp treats as equal is the one kept.
uint32_t Writer::shaderNumber(const OrvoString& name, const OrvoString& origin) {
    for (size_t i = 0; i < m_Shaders.size(); ++i)
        if (std::strcmp(m_Shaders[i].name, name.c_str()) == 0 &&
            OrvoString::ICmp(m_Shaders[i].origin, origin.c_str()) == 0)
            return uint32_t(i);
    SOVTSHADERITEM item = {};
    std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
    std::strncpy(item.origin, origin.c_str(), sizeof item.origin - 1);
    m_Shaders.push_back(item);
    return uint32_t(m_Shaders.size() - 1);
}

bool Writer::submesh(platform::ByteWriter& out, OrvoSubmesh* sub) {
    const OrvoIndexBuffer* ib = sub != nullptr ? sub->GetIndexBuffer().Get() : nullptr;
    if (ib == nullptr) return false;
    const OrvoString name = sub->GetShaderName();
    const OrvoString origin = sub->GetShader().IsNull() ? OrvoString() : sub->GetShader()->GetOrigin();
    // Overlong texts fail the write here, because shaderNumber copies with strncpy, which would
    // cut them silently.
    if (name.Length() > 63 || origin.Length() > 63) return false;
    out.WriteU32(shaderNumber(name, origin));
    // No lookup for buffers already written: an index buffer used by two submeshes is stored twice
    // under two numbers.
    out.WriteU32(uint32_t(m_Counts[CHUNK_INDEX_BUFFERS]++));

    platform::ByteWriter item(m_Chunks[CHUNK_INDEX_BUFFERS]);
    PutText(item, kIndexItemIdentifier, OVT_IDENTIFIER_SIZE);
    item.WriteI32(int32_t(ib->GetSizeInBytes()));
    item.WriteU32(uint32_t(ib->GetFormat()));
    item.WriteU32(uint32_t(ib->GetUsage()));
    return PutBufferData(item, *sub->GetIndexBuffer()) && item.Ok();
}

// A mesh whose elements each sit alone at offset 0 of their own stream, in a type the format
// knows; one vertex-buffer item per element.
bool Writer::mesh(platform::ByteWriter& out, OrvoMesh* m) {
    if (m == nullptr) return false;
    const OrvoVertexDeclaration* declaration = m->GetVertexDeclaration();
    OrvoVertexBufferBinding* binding = m->GetVertexBufferBinding();
    const unsigned int elements = declaration != nullptr ? declaration->GetElementCount() : 0;
    out.WriteI32(int32_t(elements));
    // One bit per stream already used: elements on streams 0 and 2 leave 5 (binary 101), and
    // another element on stream 0 is then refused. The stream limit is tested before the shift, so
    // an out-of-range stream never becomes a shift count.
    uint32_t streams = 0;
    if (elements > 0) {
        if (binding == nullptr) return false;
        for (const OrvoVertexElement& e : declaration->GetElements()) {
            const unsigned int size = OvtElementSize(uint32_t(e.GetType()));
            if (size == 0 || e.GetOffset() != 0 || e.GetStream() >= MAX_VERTEX_STREAMS ||
                (streams & (1u << e.GetStream())) || !binding->IsBufferBound(e.GetStream()))
                return false;
            streams |= 1u << e.GetStream();
            OrvoVertexBuffer* vb = binding->GetBuffer(e.GetStream()).Get();
            // With equal sizes the buffer holds nothing but this element, so its bytes can be
            // copied whole.
            if (vb == nullptr || vb->GetVertexSize() != size) return false;
            out.WriteU32(uint32_t(m_Counts[CHUNK_VERTEX_BUFFERS]++));

            platform::ByteWriter item(m_Chunks[CHUNK_VERTEX_BUFFERS]);
            PutText(item, kVertexItemIdentifier, OVT_IDENTIFIER_SIZE);
            item.WriteI32(int32_t(vb->GetSizeInBytes()));
            item.WriteU32(uint32_t(e.GetUsage()));
            item.WriteU32(uint32_t(vb->GetUsage()));
            item.WriteU32(uint32_t(e.GetType()));
            item.WriteU32(e.GetIndex());
            item.WriteU32(e.GetStream());
            if (!PutBufferData(item, *vb) || !item.Ok()) return false;
        }
    }
    out.WriteI32(int32_t(m->GetNumSubmeshes()));
    for (unsigned int i = 0; i < m->GetNumSubmeshes(); ++i)
        if (!submesh(out, m->GetSubmesh(i))) return false;
    return true;
}

bool Writer::node(CABTNode* n) {
    platform::ByteWriter out(m_Chunks[CHUNK_TREES]);
    // Parent and children are stored as markers, not numbers; the pre-order sequence together with
    // the leaf flag settles the shape of the tree.
    out.WriteU32(n == m_pRoot ? 0u : OVT_PARENT_MARKER);
    out.WriteU8(n->IsLeaf() ? 1 : 0);
    out.WriteU32(n->IsLeaf() ? 0u : OVT_LEFT_MARKER);
    out.WriteU32(n->IsLeaf() ? 0u : OVT_RIGHT_MARKER);
    for (uint32_t attribute : n->m_Attributes) out.WriteU32(attribute);
    for (float v : n->m_Bounds.min) out.WriteF32(v);
    out.WriteU32(n->m_Bounds.pad0);
    for (float v : n->m_Bounds.max) out.WriteF32(v);
    out.WriteU32(n->m_Bounds.pad1);
    out.WriteBytes(n->m_Bounds.carried, sizeof n->m_Bounds.carried);
    out.WriteBytes(n->m_Vectors, sizeof n->m_Vectors);

    // Visible nodes may come later in the tree than this one, which is why the whole tree is
    // numbered before any node is written.
    out.WriteI32(int32_t(n->m_VisibleNodes.size()));
    for (CABTNode* seen : n->m_VisibleNodes)
        if (!reference(out, seen)) return false;
    out.WriteI32(int32_t(n->m_Portals.size()));
    for (const CABTPortal& portal : n->m_Portals) {
        // Runs through the quad point by point: i = 6 is quad[1][2], the z of the second point.
        for (int i = 0; i < 16; ++i) out.WriteF32(portal.quad[i / 4][i % 4]);
        out.WriteBytes(portal.carried, sizeof portal.carried);
        out.WriteI32(int32_t(portal.nodes.size()));
        for (CABTNode* seen : portal.nodes)
            if (!reference(out, seen)) return false;
    }
    out.WriteI32(int32_t(n->m_Meshes.size()));
    for (const OrvoMeshPtr& m : n->m_Meshes)
        if (!mesh(out, m.Get())) return false;

    // Every node gets an object list item, even an inner node or one with an empty list. The item
    // stores its length in bytes, so three values give 12.
    out.WriteU32(uint32_t(m_Counts[CHUNK_OBJECT_LISTS]++));
    platform::ByteWriter item(m_Chunks[CHUNK_OBJECT_LISTS]);
    PutText(item, kObjectItemIdentifier, OVT_IDENTIFIER_SIZE);
    item.WriteI32(int32_t(4 * n->m_ObjectList.size()));
    for (uint32_t value : n->m_ObjectList) item.WriteU32(value);
    return out.Ok() && item.Ok();
}

bool Writer::Run(void** image, unsigned int* length) {
    const int kind = m_pMap->GetKind();
    if (kind != MAP_KIND_COLLISION && kind != MAP_KIND_RENDERING) return false;
    if (kind == MAP_KIND_RENDERING && !lights()) return false;
    // A tree record without a root (a rendering map that never took a tree) is no tree.
    for (int i = 0; i < m_pMap->GetTreeCount(); ++i) {
        CMapTree* record = m_pMap->GetTree(i);
        if (record != nullptr && record->m_pRoot != nullptr && !tree(*record)) return false;
    }
    platform::ByteWriter shaders(m_Chunks[CHUNK_SHADERS]);
    for (const SOVTSHADERITEM& item : m_Shaders) {
        shaders.WriteBytes(item.name, sizeof item.name);
        shaders.WriteBytes(item.origin, sizeof item.origin);
    }
    m_Counts[CHUNK_SHADERS] = int32_t(m_Shaders.size());

    // A collision map stops at the shader chunk; its light chunk is neither counted in the total
    // nor copied.
    const int last = kind == MAP_KIND_RENDERING ? CHUNK_LIGHTS : CHUNK_SHADERS;
    uint64_t total = OVT_DATA_START;
    for (int i = 0; i <= last; ++i) total += m_Chunks[i].size();
    // The sum is 64-bit so it cannot wrap, and the limit keeps the int passed to OrvoMem_Alloc
    // positive.
    if (total > 0x7FFFFFFFu) return false;

    uint8_t* block = static_cast<uint8_t*>(OrvoMem_Alloc(int(total)));
    if (block == nullptr) return false;
    platform::ByteWriter out(block, size_t(total));
    out.WriteU32(OVT_MAGIC);
    out.WriteI32(OVT_VERSION);
    char name[64] = {};
    std::strncpy(name, m_pMap->GetMapName().c_str(), sizeof name - 1);
    out.WriteBytes(name, sizeof name);
    out.WriteI32(kind);
    // Offsets count from the start of the first chunk, not of the image: chunks of 100 and 40
    // bytes get 0 and 100, and the next one 140. Left-out chunks keep a directory entry with -1
    // for both count and offset.
    uint32_t offset = 0;
    for (int i = 0; i < CHUNK_COUNT; ++i) {
        PutText(out, kChunkIdentifiers[i], OVT_IDENTIFIER_SIZE);
        if (i > last) {
            out.WriteI32(-1);
            out.WriteI32(-1);
            continue;
        }
        out.WriteI32(m_Counts[i]);
        out.WriteU32(offset);
        offset += uint32_t(m_Chunks[i].size());
    }
    for (int i = 0; i <= last; ++i) out.WriteBytes(m_Chunks[i].data(), m_Chunks[i].size());
    // The block is still owned here and must be freed; the caller's pointer and length are set
    // only on success.
    if (!out.Ok()) {
        OrvoMem_Free(block);
        return false;
    }
    *image = block;
    *length = unsigned(total);
    return true;
}

}  // namespace

long CMapIO::Write(void** image, unsigned int* length, CMap* map) const {
    if (image == nullptr || length == nullptr || map == nullptr) return MAP_FAILED;
    Writer writer(map);
    return writer.Run(image, length) ? 0 : MAP_FAILED;
}

long CMapIO::ReleaseModelDataBuffer(void** image) const {
    // The pointer is cleared after the free, so a repeated call does nothing.
    if (image != nullptr && *image != nullptr) {
        OrvoMem_Free(*image);
        *image = nullptr;
    }
    return 0;
}

}  // namespace KVRN_ORVO_MAP_PLUGIN
