/*
 * Builds a triangle map from the bytes of a collision file, one AB-tree geometry per record of the
 * tree chunk. The constructors run ParseOVCData first and ComputeAABB last, because the map's box
 * is the union of the finished trees' boxes. Within the parse, vertex buffers, index buffers and
 * shader names come before the trees, since each tree is built from all three. The item readers
 * move one offset forward through their chunk, so records are taken strictly in file order. The
 * members for the trees are set only after the last tree has been read.
 */
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"

#include <cstring>

#include "Common/OrvoAssert.h"
#include "MapFile/OrvoMapFile.h"

// Reading a ".ovc" collision file through the map file parser, which checks every count, offset
// and size against the file; what is checked here is what the triangle map takes: the
// identifiers byte for byte, map kind 1 only, and the buffers, shaders and trees it builds from.

namespace PhysicsEx {

namespace {

using namespace OrvoMapFormat;

// The triangle map reads at most this many levels of a tree (the root is level 1).
const int kMaxTreeLevels = 129;

// An unsupported type is reported and gives -1. ParseVtxBufData stores that as the buffer's item
// size and goes on, so the type alone does not end the parse here.
int VtxItemSize(uint32_t type) {
    const unsigned int size = OvtElementSize(type);
    if (size == 0) {
        ORVO_REPORT("0", "OrvoPhyTriMap::GetDataItemCount: Unsupport declaration!\n");
        return -1;
    }
    return int(size);
}

int IdxItemSize(uint32_t format) {
    if (format == 0) return 2;
    if (format == 1) return 4;
    ORVO_REPORT("0", "OrvoPhyTriMap::GetIdxItemCount: Unsupport index format");
    return -1;
}

bool Named(const uint8_t* field, const char* identifier) {
    return OrvoMapFileReader::IdentifierIs(field, identifier, OrvoMapIdMatch::ExactWithTerminator);
}

// The items of a chunk start after its identifier, which must be the one given (none: not
// compared); false when the chunk is not there.
bool ItemsAt(const OrvoMapFileReader& file, const _stOVCTrunkHeader& entry, const char* identifier,
             size_t& at) {
    // ChunkAt has to succeed first: it sets the offset that the identifier comparison then reads
    // from.
    if (!file.ChunkAt(entry, at)) return false;
    if (identifier != nullptr && !Named(file.Data() + at, identifier)) return false;
    // The identifier field is skipped even when it was not compared, so that items start at the
    // same distance in each chunk.
    at += OVT_IDENTIFIER_SIZE;
    return true;
}

// One bad item discards the whole array. The null handle does not stop ParseOVCData, which hands
// it on to the trees.
OrvoSharedPtr<OrvoVtxBufArray> ParseVtxBufData(const OrvoMapFileReader& file, const _stOVCTrunkHeader& h) {
    OrvoSharedPtr<OrvoVtxBufArray> none(nullptr);
    size_t at;
    if (!ItemsAt(file, h, kChunkIdentifiers[CHUNK_VERTEX_BUFFERS], at)) return none;
    const uint32_t count = uint32_t(h.count);
    // Tested before the allocation, so that a count the rest of the file cannot hold never sizes
    // the array. ReadVertexItem then moves the offset from item to item.
    if (!file.CountFits(at, count, OVT_VERTEX_ITEM_HEAD_SIZE)) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseVtxBufData: Parse vertex buffer data error!\n");
        return none;
    }
    OrvoSharedPtr<OrvoVtxBufArray> array(new OrvoVtxBufArray(int(count)));
    for (uint32_t i = 0; i < count; ++i) {
        OrvoMapVertexItem item;
        if (!file.ReadVertexItem(at, item) || !Named(item.identifier, kVertexItemIdentifier)) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseVtxBufData: Parse vertex buffer data error!\n");
            return none;
        }
        VertexBufferData* b = array->Get(int(i));
        b->usage = item.spec.usage;
        b->itemSize = VtxItemSize(item.spec.type);
        b->SetData(item.data, int(item.size));
    }
    return array;
}

// Works as ParseVtxBufData does: the count is tested before the array is made, and a failing item
// gives a null handle instead of a partly filled array.
OrvoSharedPtr<OrvoIdxBufArray> ParseIdxBufData(const OrvoMapFileReader& file, const _stOVCTrunkHeader& h) {
    OrvoSharedPtr<OrvoIdxBufArray> none(nullptr);
    size_t at;
    if (!ItemsAt(file, h, kChunkIdentifiers[CHUNK_INDEX_BUFFERS], at)) return none;
    const uint32_t count = uint32_t(h.count);
    if (!file.CountFits(at, count, OVT_INDEX_ITEM_HEAD_SIZE)) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseIdxBufData: Parse index buffer data error!\n");
        return none;
    }
    OrvoSharedPtr<OrvoIdxBufArray> array(new OrvoIdxBufArray(int(count)));
    for (uint32_t i = 0; i < count; ++i) {
        OrvoMapIndexItem item;
        if (!file.ReadIndexItem(at, item) || !Named(item.identifier, kIndexItemIdentifier)) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseIdxBufData: Parse index buffer data error!\n");
            return none;
        }
        IndexBufferData* b = array->Get(int(i));
        b->indexSize = IdxItemSize(item.spec.format);
        b->SetData(item.data, int(item.size));
    }
    return array;
}

// The shader names, each the 64 characters of its field up to a terminator; the chunk's own
// identifier is not compared.
void ParseShaderData(const OrvoMapFileReader& file, const _stOVCTrunkHeader& h, OrvoShaderNameVec& names) {
    size_t at;
    const uint32_t count = uint32_t(h.count);
    // A missing or too short shader chunk leaves the names empty without a report, and the parse
    // goes on.
    if (!ItemsAt(file, h, nullptr, at) || !file.CountFits(at, count, OVT_SHADER_ITEM_SIZE)) return;
    for (uint32_t i = 0; i < count; ++i) {
        OrvoMapShaderItem item;
        // No test per item is needed: items have one fixed size, and CountFits has already covered
        // all of them.
        file.ReadShaderItem(at, item);
        // A name may fill its whole field without a terminator, hence the extra byte. A shorter
        // name ends at its own terminator when the string is made.
        char name[OVT_IDENTIFIER_SIZE + 1];
        std::memcpy(name, item.name, OVT_IDENTIFIER_SIZE);
        name[OVT_IDENTIFIER_SIZE] = '\0';
        names.push_back(OrvoString(name));
    }
}

// The node records of one tree as the tree's source structure; null with the report when the
// records do not read.
OrvoSharedPtr<OrvoABTreeData> ReadABTreeData(const OrvoMapFileReader& file, size_t& at) {
    OrvoMapNodeList records;
    const OrvoMapTreeStatus status = file.ReadTree(at, OrvoMapTreeRules{false, kMaxTreeLevels}, records);
    // Only this status gets a report of its own. ParseABTreeData's general report follows for each
    // failed status, so an invalid node gives two reports.
    if (status == OrvoMapTreeStatus::InvalidNode)
        ORVO_REPORT("0", "OrvoPhyTriMap::ReadABTreeNode: Invalid node is found!\n");
    if (status != OrvoMapTreeStatus::Ok) return OrvoSharedPtr<OrvoABTreeData>(nullptr);
    OrvoSharedPtr<OrvoABTreeData> tree(new OrvoABTreeData());
    // The first pass creates the nodes in record order, so that record i is m_NodeBuffer[i]. Links
    // wait for the second pass because a record may name a node that comes later.
    for (const OrvoMapNodeRecord& r : records) {
        OrvoABTreeNode* node = new OrvoABTreeNode();
        tree->m_NodeBuffer.push_back(node);
        node->m_bLeaf = r.leaf != 0;
        node->m_Meshes.resize(r.meshes.size());
        for (size_t m = 0; m < r.meshes.size(); ++m) {
            OrvoABTreeMeshRef& ref = node->m_Meshes[m];
            for (uint32_t v : r.meshes[m].vertexBuffers) ref.vtxBufIndices.push_back(int(v));
            // The two lists stay parallel: submeshes (3, 7) and (4, 8) give shader indices 3, 4
            // and index buffer indices 7, 8.
            for (const std::pair<uint32_t, uint32_t>& sub : r.meshes[m].submeshes) {
                ref.shaderIndices.push_back(int(sub.first));
                ref.idxBufIndices.push_back(int(sub.second));
            }
        }
    }
    // Record numbers become pointers here, and a negative number means no such node. A record with
    // children 1 and -1 gets node 1 as its first child, and its second is not set.
    for (size_t i = 0; i < records.size(); ++i) {
        OrvoABTreeNode* node = tree->m_NodeBuffer[i];
        if (records[i].parent >= 0) node->m_pParent = tree->m_NodeBuffer[size_t(records[i].parent)];
        for (int k = 0; k < 2; ++k)
            if (records[i].children[k] >= 0)
                node->m_pChildren[k] = tree->m_NodeBuffer[size_t(records[i].children[k])];
    }
    tree->m_pRoot = tree->m_NodeBuffer.empty() ? nullptr : tree->m_NodeBuffer[0];
    return tree;
}

}  // namespace

// ---------------------------------------------------------------------------------------

OrvoPhyTriMap::OrvoPhyTriMap() : m_pTrees(nullptr), m_nTreeNum(0), m_nLayerFlag(0xFFFFFFFFu) {
    // With all bits set, every layer is selected until SetLayerFlag is called. The other
    // constructors delegate to this one, so a parse that returns early leaves a null array and
    // zero trees.
    m_nType = PHY_TYPE_TRIMAP;
}

OrvoPhyTriMap::OrvoPhyTriMap(const OrvoPhyCommonData* data) : OrvoPhyTriMap() {
    if (CheckDataType(data, "OrvoPhyTriMap Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyTriMap::OrvoPhyTriMap")) {
        // The cast is valid only because CheckDataType has matched the type code. A mismatch is
        // reported and leaves a map without trees.
        const OrvoPhyTriMapDataSet* d = static_cast<const OrvoPhyTriMapDataSet*>(data);
        ParseOVCData(d->GetDataPtr(), d->GetDataSize());
    }
    ComputeAABB();
}

OrvoPhyTriMap::OrvoPhyTriMap(OrvoSharedPtr<OrvoPhyFileBuf>& file) : OrvoPhyTriMap() {
    // An empty handle gives a map without trees and, unlike a bad file, no report.
    if (!file.IsNull()) ParseOVCData(file->GetBuffer(), file->GetSize());
    ComputeAABB();
}

OrvoPhyTriMap::~OrvoPhyTriMap() {
    delete[] m_pTrees;
}

// Returns the position after the copied bytes, so calls can be chained. The caller vouches for
// length bytes at both ends, and length must not be negative, as it is cast to size_t.
const unsigned char* OrvoPhyTriMap::ReadData(void* destination, const unsigned char* source, int length) {
    std::memcpy(destination, source, size_t(length));
    return source + length;
}

// Widens the box axis by axis: trees spanning 0 to 4 and -2 to 1 on x give -2 to 4. The layer flag
// plays no part, so changing it needs no new box.
void OrvoPhyTriMap::ComputeAABB() {
    OrvoAABB box = OrvoPhyEmptyAABB();
    for (int i = 0; i < m_nTreeNum; ++i) {
        if (m_pTrees[i].IsNull()) continue;
        const OrvoAABB& b = *m_pTrees[i]->GetAABB();
        OrvoVec3 lo = box.GetMin(), hi = box.GetMax();
        for (int k = 0; k < 3; ++k) {
            if (b.GetMin()[k] < lo[k]) lo[k] = b.GetMin()[k];
            if (b.GetMax()[k] > hi[k]) hi[k] = b.GetMax()[k];
        }
        box = OrvoAABB(lo, hi);
    }
    m_AABB = box;
}

void OrvoPhyTriMap::ParseOVCData(const unsigned char* bytes, int size) {
    // A negative size counts as 0 instead of turning into a huge size_t.
    const OrvoMapFileReader file(bytes, size > 0 ? size_t(size) : 0);
    OrvoMapFileHeader header;
    // ReadHeader stands first because the other tests read fields that it fills.
    if (!file.ReadHeader(header) || header.magic != OVT_MAGIC || header.version != 1 || header.kind != 1) {
        ORVO_REPORT("0", "Invalid ovc file!\n");
        return;
    }
    OrvoSharedPtr<OrvoVtxBufArray> vtx = ParseVtxBufData(file, header.trunks[CHUNK_VERTEX_BUFFERS]);
    OrvoSharedPtr<OrvoIdxBufArray> idx = ParseIdxBufData(file, header.trunks[CHUNK_INDEX_BUFFERS]);
    ParseShaderData(file, header.trunks[CHUNK_SHADERS], m_ShaderNames);

    const _stOVCTrunkHeader& th = header.trunks[CHUNK_TREES];
    size_t at;
    if (!ItemsAt(file, th, kChunkIdentifiers[CHUNK_TREES], at)) return;
    // A tree takes at least its head and one node record.
    const uint32_t count = uint32_t(th.count);
    if (!file.CountFits(at, count, OVT_TREE_HEAD_SIZE + OVT_NODE_SMALLEST_SIZE)) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseABTreeData: Parse ABTree data error!\n");
        return;
    }
    // A count of 0 is accepted: the array stays null and the map has no trees.
    OrvoSharedPtr<OrvoPhyBaseGeom>* trees = count > 0 ? new OrvoSharedPtr<OrvoPhyBaseGeom>[count] : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        OrvoMapTreeHead head;
        // The head is read first, which leaves the offset at the node records that ReadABTreeData
        // expects.
        const bool named = file.ReadTreeHead(at, head) && Named(head.identifier, kTreeItemIdentifier);
        OrvoSharedPtr<OrvoABTreeData> tree =
            named ? ReadABTreeData(file, at) : OrvoSharedPtr<OrvoABTreeData>(nullptr);
        if (tree.IsNull()) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseABTreeData: Parse ABTree data error!\n");
            // One bad tree drops them all: if the third of three fails, the two already built are
            // released and the map keeps zero trees. The shader names read earlier stay.
            delete[] trees;
            return;
        }
        // The data set lives only for this pass of the loop, so the tree must take what it needs
        // from it during construction.
        OrvoPhyTriABTreeDataSet set(tree, vtx, idx, &m_ShaderNames);
        trees[i].Bind(new OrvoPhyTriABTree(&set));
    }
    m_pTrees = trees;
    m_nTreeNum = int(count);
}

// ---------------------------------------------------------------------------------------

int OrvoPhyTriMapSetting::SetLayerFlag(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, uint32_t value) {
    // The type code is what makes the downcast below valid.
    if (geom.IsNull() || geom->GetType() != PHY_TYPE_TRIMAP) return -1;
    static_cast<OrvoPhyTriMap*>(geom.Get())->SetLayerFlag(value);
    return 0;
}

// On -1 the output is left untouched.
int OrvoPhyTriMapSetting::GetLayerFlag(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom, unsigned& out) {
    if (geom.IsNull() || geom->GetType() != PHY_TYPE_TRIMAP) return -1;
    out = static_cast<const OrvoPhyTriMap*>(geom.Get())->GetLayerFlag();
    return 0;
}

// The handle is never empty: a file that fails to parse still gives a geometry, one whose
// GetTreeNum is 0. CreateBody wraps that geometry in the same way.
OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriMapSetting::CreateGeom(OrvoSharedPtr<OrvoPhyFileBuf>& file,
                                                                uint32_t layerFlag) {
    OrvoSharedPtr<OrvoPhyBaseGeom> geom(new OrvoPhyTriMap(file));
    SetLayerFlag(geom, layerFlag);
    return geom;
}

OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyTriMapSetting::CreateBody(OrvoSharedPtr<OrvoPhyFileBuf>& file,
                                                                uint32_t layerFlag) {
    return OrvoSharedPtr<OrvoPhyBaseBody>(new OrvoPhyBaseBody(CreateGeom(file, layerFlag)));
}

}  // namespace PhysicsEx
