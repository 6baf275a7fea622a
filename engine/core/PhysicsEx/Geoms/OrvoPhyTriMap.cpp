#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"

#include <cstring>

#include "Common/OrvoAssert.h"

// Reading a ".ovc" collision file. Every field is read through a bounded cursor: a count,
// offset or size that points past the file ends the read with the part's error report, and
// no count allocates more than the bytes left could describe.

namespace PhysicsEx {

namespace {

const int kDataArea = 508;
const int kNameSize = 64;
const int kMaxTreeDepth = 128;

// The six trunk headers follow the 76-byte file header, 72 bytes each; the object (3) and
// light (5) lists are not read.
enum { kTrunkABTree = 0, kTrunkVertex = 1, kTrunkIndex = 2, kTrunkShader = 4 };

struct Cursor {
    const unsigned char* p;
    const unsigned char* end;
    bool ok;

    bool Need(size_t n) {
        if (!ok || size_t(end - p) < n) ok = false;
        return ok;
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        return v;
    }
    uint8_t U8() {
        if (!Need(1)) return 0;
        return *p++;
    }
    void Skip(size_t n) {
        if (Need(n)) p += n;
    }
    // A 64-character name field equal to text including its terminating zero.
    bool Name(const char* text) {
        if (!Need(kNameSize)) return false;
        const bool same = std::memcmp(p, text, std::strlen(text) + 1) == 0;
        p += kNameSize;
        return same;
    }
    // A count of items of at least itemSize bytes each that the rest of the data can hold.
    bool Count(uint32_t& n, size_t itemSize) {
        n = U32();
        return ok && (n == 0 || n <= size_t(end - p) / itemSize);
    }
    size_t Left() const { return size_t(end - p); }
};

struct TrunkHeader {
    uint32_t count;
    uint32_t offset;
};

bool TrunkCursor(const unsigned char* bytes, int size, const TrunkHeader& h, Cursor& c) {
    const size_t at = size_t(kDataArea) + h.offset;
    if (at > size_t(size)) return false;
    c = Cursor{bytes + at, bytes + size, true};
    return true;
}

int VtxItemSize(uint32_t type) {
    switch (type) {
        case 0:
        case 4:
            return 4;
        case 1:
            return 8;
        case 2:
            return 12;
        case 3:
            return 16;
        default:
            ORVO_REPORT("0", "OrvoPhyTriMap::GetDataItemCount: Unsupport declaration!\n");
            return -1;
    }
}

int IdxItemSize(uint32_t format) {
    if (format == 0) return 2;
    if (format == 1) return 4;
    ORVO_REPORT("0", "OrvoPhyTriMap::GetIdxItemCount: Unsupport index format");
    return -1;
}

OrvoSharedPtr<OrvoVtxBufArray> ParseVtxBufData(const unsigned char* bytes, int size, const TrunkHeader& h) {
    OrvoSharedPtr<OrvoVtxBufArray> none(nullptr);
    Cursor c;
    if (!TrunkCursor(bytes, size, h, c) || !c.Name("trunkid_vertexbufferlist")) return none;
    if (h.count > c.Left() / 88) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseVtxBufData: Parse vertex buffer data error!\n");
        return none;
    }
    OrvoSharedPtr<OrvoVtxBufArray> array(new OrvoVtxBufArray(int(h.count)));
    for (uint32_t i = 0; i < h.count; ++i) {
        const bool named = c.Name("sub_trunkid_vertexdata");
        const uint32_t dataSize = c.U32();
        const uint32_t usage = c.U32();
        c.U32();
        const uint32_t type = c.U32();
        c.U32();
        c.U32();
        if (!named || !c.Need(dataSize) || dataSize > 0x7FFFFFFFu) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseVtxBufData: Parse vertex buffer data error!\n");
            return none;
        }
        VertexBufferData* b = array->Get(int(i));
        b->usage = usage;
        b->itemSize = VtxItemSize(type);
        b->SetData(c.p, int(dataSize));
        c.Skip(dataSize);
    }
    return array;
}

OrvoSharedPtr<OrvoIdxBufArray> ParseIdxBufData(const unsigned char* bytes, int size, const TrunkHeader& h) {
    OrvoSharedPtr<OrvoIdxBufArray> none(nullptr);
    Cursor c;
    if (!TrunkCursor(bytes, size, h, c) || !c.Name("trunkid_indexbufferlist")) return none;
    if (h.count > c.Left() / 76) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseIdxBufData: Parse index buffer data error!\n");
        return none;
    }
    OrvoSharedPtr<OrvoIdxBufArray> array(new OrvoIdxBufArray(int(h.count)));
    for (uint32_t i = 0; i < h.count; ++i) {
        const bool named = c.Name("sub_trunkid_indexdata");
        const uint32_t dataSize = c.U32();
        const uint32_t format = c.U32();
        c.U32();
        if (!named || !c.Need(dataSize) || dataSize > 0x7FFFFFFFu) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseIdxBufData: Parse index buffer data error!\n");
            return none;
        }
        IndexBufferData* b = array->Get(int(i));
        b->indexSize = IdxItemSize(format);
        b->SetData(c.p, int(dataSize));
        c.Skip(dataSize);
    }
    return array;
}

void ParseShaderData(const unsigned char* bytes, int size, const TrunkHeader& h, OrvoShaderNameVec& names) {
    Cursor c;
    if (!TrunkCursor(bytes, size, h, c)) return;
    c.Skip(kNameSize);
    if (!c.ok || h.count > c.Left() / 128) return;
    for (uint32_t i = 0; i < h.count; ++i) {
        char name[kNameSize + 1];
        std::memcpy(name, c.p, kNameSize);
        name[kNameSize] = '\0';
        names.push_back(OrvoString(name));
        c.Skip(128);
    }
}

// One node record and, for an inner node, its two subtrees; false on a bad record.
bool ReadABTreeNode(OrvoABTreeNode** out, Cursor& c, OrvoABTreeData& tree, OrvoABTreeNode* parent, int depth) {
    *out = nullptr;
    if (depth > kMaxTreeDepth) return false;
    OrvoABTreeNode* node = new OrvoABTreeNode();
    if (node == nullptr) return false;
    tree.m_NodeBuffer.push_back(node);
    node->m_pParent = parent;
    *out = node;
    c.U32();
    node->m_bLeaf = c.U8() != 0;
    const uint32_t marker0 = c.U32(), marker1 = c.U32();
    if (!c.ok) return false;
    if ((node->m_bLeaf && (marker0 || marker1)) || (!node->m_bLeaf && (marker0 == 0 || marker1 == 0))) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ReadABTreeNode: Invalid node is found!\n");
        return false;
    }
    c.Skip(96);
    uint32_t n;
    if (!c.Count(n, 4)) return false;
    c.Skip(size_t(n) * 4);
    uint32_t d;
    if (!c.Count(d, 132)) return false;
    for (uint32_t i = 0; i < d && c.ok; ++i) {
        c.Skip(128);
        uint32_t e;
        if (!c.Count(e, 4)) return false;
        c.Skip(size_t(e) * 4);
    }
    uint32_t meshes;
    if (!c.Count(meshes, 8)) return false;
    node->m_Meshes.resize(meshes);
    for (uint32_t m = 0; m < meshes && c.ok; ++m) {
        OrvoABTreeMeshRef& ref = node->m_Meshes[m];
        uint32_t v;
        if (!c.Count(v, 4)) return false;
        for (uint32_t i = 0; i < v; ++i) ref.vtxBufIndices.push_back(int(c.U32()));
        uint32_t ib;
        if (!c.Count(ib, 8)) return false;
        for (uint32_t i = 0; i < ib; ++i) {
            ref.shaderIndices.push_back(int(c.U32()));
            ref.idxBufIndices.push_back(int(c.U32()));
        }
    }
    c.U32();
    if (!c.ok) return false;
    if (node->m_bLeaf) return true;
    for (int k = 0; k < 2; ++k)
        if (!ReadABTreeNode(&node->m_pChildren[k], c, tree, node, depth + 1)) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------

OrvoPhyTriMap::OrvoPhyTriMap() : m_pTrees(nullptr), m_nTreeNum(0), m_nLayerFlag(0xFFFFFFFFu) {
    m_nType = PHY_TYPE_TRIMAP;
}

OrvoPhyTriMap::OrvoPhyTriMap(const OrvoPhyCommonData* data) : OrvoPhyTriMap() {
    if (CheckDataType(data, "OrvoPhyTriMap Create Error: Init Data Type doesn't matching!\n",
                      "PhysicsEx::OrvoPhyTriMap::OrvoPhyTriMap")) {
        const OrvoPhyTriMapDataSet* d = static_cast<const OrvoPhyTriMapDataSet*>(data);
        ParseOVCData(d->GetDataPtr(), d->GetDataSize());
    }
    ComputeAABB();
}

OrvoPhyTriMap::OrvoPhyTriMap(OrvoSharedPtr<OrvoPhyFileBuf>& file) : OrvoPhyTriMap() {
    if (!file.IsNull()) ParseOVCData(file->GetBuffer(), file->GetSize());
    ComputeAABB();
}

OrvoPhyTriMap::~OrvoPhyTriMap() {
    delete[] m_pTrees;
}

const unsigned char* OrvoPhyTriMap::ReadData(void* destination, const unsigned char* source, int length) {
    std::memcpy(destination, source, size_t(length));
    return source + length;
}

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
    static const unsigned char kMagic[4] = {0x00, 'O', 'V', 'T'};
    Cursor head{bytes, bytes + (bytes ? size : 0), bytes != nullptr && size >= kDataArea};
    if (!head.ok || std::memcmp(bytes, kMagic, 4) != 0) {
        ORVO_REPORT("0", "Invalid ovc file!\n");
        return;
    }
    head.Skip(4);
    const uint32_t version = head.U32();
    head.Skip(kNameSize);
    const uint32_t kind = head.U32();
    if (version != 1 || kind != 1) {
        ORVO_REPORT("0", "Invalid ovc file!\n");
        return;
    }
    TrunkHeader trunks[6];
    for (int i = 0; i < 6; ++i) {
        head.Skip(kNameSize);
        trunks[i].count = head.U32();
        trunks[i].offset = head.U32();
    }
    OrvoSharedPtr<OrvoVtxBufArray> vtx = ParseVtxBufData(bytes, size, trunks[kTrunkVertex]);
    OrvoSharedPtr<OrvoIdxBufArray> idx = ParseIdxBufData(bytes, size, trunks[kTrunkIndex]);
    ParseShaderData(bytes, size, trunks[kTrunkShader], m_ShaderNames);

    const TrunkHeader& th = trunks[kTrunkABTree];
    Cursor c;
    if (!TrunkCursor(bytes, size, th, c) || !c.Name("trunkid_abttreelist")) return;
    // A tree takes at least its sub-header, its layer block and one node record.
    if (th.count > c.Left() / (68 + 192 + 129)) {
        ORVO_REPORT("0", "OrvoPhyTriMap::ParseABTreeData: Parse ABTree data error!\n");
        return;
    }
    const int count = int(th.count);
    OrvoSharedPtr<OrvoPhyBaseGeom>* trees = count > 0 ? new OrvoSharedPtr<OrvoPhyBaseGeom>[size_t(count)] : nullptr;
    for (int i = 0; i < count; ++i) {
        const bool named = c.Name("sub_trunkid_abttree");
        c.U32();
        c.Skip(192);
        OrvoSharedPtr<OrvoABTreeData> tree(new OrvoABTreeData());
        OrvoABTreeNode* root = nullptr;
        if (!named || !c.ok || !ReadABTreeNode(&root, c, *tree, nullptr, 0)) {
            ORVO_REPORT("0", "OrvoPhyTriMap::ParseABTreeData: Parse ABTree data error!\n");
            delete[] trees;
            return;
        }
        tree->m_pRoot = root;
        OrvoPhyTriABTreeDataSet set(tree, vtx, idx, &m_ShaderNames);
        trees[i].Bind(new OrvoPhyTriABTree(&set));
    }
    m_pTrees = trees;
    m_nTreeNum = count;
}

// ---------------------------------------------------------------------------------------

int OrvoPhyTriMapSetting::SetLayerFlag(OrvoSharedPtr<OrvoPhyBaseGeom>& geom, uint32_t value) {
    if (geom.IsNull() || geom->GetType() != PHY_TYPE_TRIMAP) return -1;
    static_cast<OrvoPhyTriMap*>(geom.Get())->SetLayerFlag(value);
    return 0;
}

int OrvoPhyTriMapSetting::GetLayerFlag(const OrvoSharedPtr<OrvoPhyBaseGeom>& geom, unsigned& out) {
    if (geom.IsNull() || geom->GetType() != PHY_TYPE_TRIMAP) return -1;
    out = static_cast<const OrvoPhyTriMap*>(geom.Get())->GetLayerFlag();
    return 0;
}

OrvoSharedPtr<OrvoPhyBaseGeom> OrvoPhyTriMapSetting::CreateGeom(OrvoSharedPtr<OrvoPhyFileBuf>& file, uint32_t layerFlag) {
    OrvoSharedPtr<OrvoPhyBaseGeom> geom(new OrvoPhyTriMap(file));
    SetLayerFlag(geom, layerFlag);
    return geom;
}

OrvoSharedPtr<OrvoPhyBaseBody> OrvoPhyTriMapSetting::CreateBody(OrvoSharedPtr<OrvoPhyFileBuf>& file, uint32_t layerFlag) {
    return OrvoSharedPtr<OrvoPhyBaseBody>(new OrvoPhyBaseBody(CreateGeom(file, layerFlag)));
}

}  // namespace PhysicsEx
