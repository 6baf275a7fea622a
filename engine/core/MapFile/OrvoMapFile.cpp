/*
 * Decodes a map image in memory by moving a byte position through it. A caller reads the header,
 * turns a directory entry into a position with ChunkAt, steps over the chunk's identifier and
 * hands the position to the item readers, which advance it. ReadTree builds its node list from
 * ReadNode, which in turn uses ReadNumbers and ReadMesh. U32At and F32At check nothing, so each
 * use here comes after a Fits or CountFits test that covers its bytes.
 */
#include "MapFile/OrvoMapFile.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace OrvoMapFormat {

const char* const kChunkIdentifiers[CHUNK_COUNT] = {"trunkid_abttreelist",     "trunkid_vertexbufferlist",
                                                    "trunkid_indexbufferlist", "trunkid_objectlist",
                                                    "trunkid_shaderlist",      "trunkid_lightlist"};
const char* const kVertexItemIdentifier = "sub_trunkid_vertexdata";
const char* const kIndexItemIdentifier = "sub_trunkid_indexdata";
const char* const kObjectItemIdentifier = "sub_trunkid_objectlistitem";
const char* const kTreeItemIdentifier = "sub_trunkid_abttree";

// Types 0 to 3 take 4 * (type + 1) bytes, so type 2 gives 12, and type 4 is back at four. Test the
// result for 0 before dividing by it.
unsigned int OvtElementSize(uint32_t type) {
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
            return 0;
    }
}

}  // namespace OrvoMapFormat

using namespace OrvoMapFormat;

namespace {

// A size field: signed in the file, so the top half of the range names no size.
bool SizeField(uint32_t value) {
    return value <= 0x7FFFFFFFu;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Where the next node record of a tree goes: below which node, on which side, at which level.
struct NodeSlot {
    int parent;
    int side;
    int level;
};

}  // namespace

// A null image counts as zero bytes long, so Fits refuses any field in it.
OrvoMapFileReader::OrvoMapFileReader(const void* image, size_t length)
    : m_pData(static_cast<const uint8_t*>(image)), m_nLength(image != nullptr ? length : 0) {}

uint32_t OrvoMapFileReader::U32At(size_t position) const {
    return platform::LoadU32LE(m_pData + position);
}

float OrvoMapFileReader::F32At(size_t position) const {
    return platform::FloatFromBits(U32At(position));
}

bool OrvoMapFileReader::ReadHeader(OrvoMapFileHeader& out) const {
    // The directory ends exactly where the data area starts, 76 + 6 * 72 = 508, so this one test
    // covers every read below.
    if (!Fits(0, OVT_DATA_START)) return false;
    out.magic = U32At(0);
    out.version = int32_t(U32At(4));
    out.kind = int32_t(U32At(72));
    for (int i = 0; i < CHUNK_COUNT; ++i) {
        // Entry 2, for example, starts at 76 + 2 * 72 = 220, with its count at 284 and its offset
        // at 288.
        const size_t entry = OVT_HEADER_SIZE + size_t(i) * OVT_DIRECTORY_ENTRY_SIZE;
        out.trunks[i].count = int32_t(U32At(entry + 64));
        out.trunks[i].offset = int32_t(U32At(entry + 68));
    }
    return true;
}

bool OrvoMapFileReader::ChunkAt(const _stOVCTrunkHeader& entry, size_t& position) const {
    if (entry.offset < 0) return false;
    // The sign test above must come first: cast to size_t, a negative offset would become a huge
    // one. The largest sum, 508 + 0x7FFFFFFF, fits even a 32-bit size_t.
    const size_t at = OVT_DATA_START + size_t(entry.offset);
    if (!Fits(at, OVT_IDENTIFIER_SIZE)) return false;
    position = at;
    return true;
}

bool OrvoMapFileReader::CountFits(size_t position, uint64_t count, size_t itemSize) const {
    if (position > m_nLength) return false;
    // Dividing the bytes left, instead of multiplying count by itemSize, cannot overflow. With 10
    // bytes left and 4-byte items, 10 / 4 = 2, so a count of 2 passes and 3 fails. The itemSize
    // test also keeps a zero from being the divisor.
    return count == 0 || (itemSize > 0 && count <= (m_nLength - position) / itemSize);
}

bool OrvoMapFileReader::IdentifierIs(const uint8_t* field, const char* expected, OrvoMapIdMatch match) {
    if (field == nullptr || expected == nullptr) return false;
    const size_t n = std::strlen(expected);
    // Text and terminator must both fit the 64-byte field, so 63 characters is the limit; this
    // keeps both comparisons inside the field.
    if (n >= OVT_IDENTIFIER_SIZE) return false;
    // Comparing n + 1 bytes takes in the terminator, so a field that merely begins with the
    // expected text does not match. Bytes after the terminator are ignored.
    if (match == OrvoMapIdMatch::ExactWithTerminator) return std::memcmp(field, expected, n + 1) == 0;
    if (std::memchr(field, 0, OVT_IDENTIFIER_SIZE) == nullptr) return false;
    for (size_t i = 0; i <= n; ++i)
        if (Lower(char(field[i])) != Lower(expected[i])) return false;
    return true;
}

// The position moves only on success. On failure the item may be partly filled, with its data
// pointer not set.
bool OrvoMapFileReader::ReadVertexItem(size_t& position, OrvoMapVertexItem& out) const {
    if (!Fits(position, OVT_VERTEX_ITEM_HEAD_SIZE)) return false;
    const size_t at = position;
    out.identifier = m_pData + at;
    out.size = U32At(at + 64);
    out.spec = {U32At(at + 68), U32At(at + 72), U32At(at + 76), U32At(at + 80), U32At(at + 84)};
    const size_t data = at + OVT_VERTEX_ITEM_HEAD_SIZE;
    if (!SizeField(out.size) || !Fits(data, out.size)) return false;
    out.data = m_pData + data;
    position = data + out.size;
    return true;
}

bool OrvoMapFileReader::ReadIndexItem(size_t& position, OrvoMapIndexItem& out) const {
    if (!Fits(position, OVT_INDEX_ITEM_HEAD_SIZE)) return false;
    const size_t at = position;
    out.identifier = m_pData + at;
    out.size = U32At(at + 64);
    out.spec = {U32At(at + 68), U32At(at + 72)};
    const size_t data = at + OVT_INDEX_ITEM_HEAD_SIZE;
    if (!SizeField(out.size) || !Fits(data, out.size)) return false;
    out.data = m_pData + data;
    position = data + out.size;
    return true;
}

bool OrvoMapFileReader::ReadObjectItem(size_t& position, OrvoMapObjectItem& out) const {
    if (!Fits(position, OVT_OBJECT_ITEM_HEAD_SIZE)) return false;
    out.identifier = m_pData + position;
    out.size = U32At(position + 64);
    const size_t data = position + OVT_OBJECT_ITEM_HEAD_SIZE;
    if (!SizeField(out.size) || !Fits(data, out.size)) return false;
    out.data = m_pData + data;
    position = data + out.size;
    return true;
}

bool OrvoMapFileReader::ReadShaderItem(size_t& position, OrvoMapShaderItem& out) const {
    if (!Fits(position, OVT_SHADER_ITEM_SIZE)) return false;
    out.name = m_pData + position;
    out.origin = m_pData + position + 64;
    position += OVT_SHADER_ITEM_SIZE;
    return true;
}

// The four bytes at 64, between identifier and name, are passed over. The rest is contiguous: name
// 68 to 131, matrix 132 to 195, parameters 196 to 259.
bool OrvoMapFileReader::ReadTreeHead(size_t& position, OrvoMapTreeHead& out) const {
    if (!Fits(position, OVT_TREE_HEAD_SIZE)) return false;
    out.identifier = m_pData + position;
    out.name = m_pData + position + 68;
    for (int k = 0; k < 16; ++k) out.matrix[k] = F32At(position + 132 + 4 * size_t(k));
    out.parameters = m_pData + position + 196;
    position += OVT_TREE_HEAD_SIZE;
    return true;
}

// A count and that many 32-bit numbers.
bool OrvoMapFileReader::ReadNumbers(size_t& position, OrvoMapNumberList& out) const {
    if (!Fits(position, 4)) return false;
    const uint32_t count = U32At(position);
    position += 4;
    // Testing before the resize keeps a damaged count from asking for more memory than the image
    // could fill. By now the position is already past the count, so a failure here leaves it
    // moved.
    if (!CountFits(position, count, 4)) return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = U32At(position + 4 * size_t(i));
    position += 4 * size_t(count);
    return true;
}

// The vertex-buffer numbers, then the submesh pairs.
bool OrvoMapFileReader::ReadMesh(size_t& position, OrvoMapMeshRecord& out) const {
    if (!ReadNumbers(position, out.vertexBuffers) || !Fits(position, 4)) return false;
    const uint32_t count = U32At(position);
    position += 4;
    if (!CountFits(position, count, 8)) return false;
    out.submeshes.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        out.submeshes[i] =
            std::make_pair(U32At(position + 8 * size_t(i)), U32At(position + 8 * size_t(i) + 4));
    position += 8 * size_t(count);
    return true;
}

// Works on its own copy of the position and stores it back only at the end, so a failed node
// leaves the caller at the node's start even though ReadNumbers and ReadMesh may have advanced the
// copy. The status starts as Truncated, which is what each plain return false below reports.
bool OrvoMapFileReader::ReadNode(size_t& position, const OrvoMapTreeRules& rules, OrvoMapNodeRecord& out,
                                 OrvoMapTreeStatus& status) const {
    status = OrvoMapTreeStatus::Truncated;
    size_t at = position;
    // The first 13 bytes (4 + 1 + 4 + 4) are judged before the rest of the fixed part, so bad
    // markers give InvalidNode even where the image ends soon after.
    if (!Fits(at, 13)) return false;
    out.parentMarker = U32At(at);
    out.leaf = m_pData[at + 4];
    out.leftMarker = U32At(at + 5);
    out.rightMarker = U32At(at + 9);
    const bool leaf = out.leaf != 0;
    // An inner node needs both children; one with a single child is refused. The markers are only
    // compared with zero here, and the real links are made in ReadTree.
    const bool markers =
        leaf ? out.leftMarker == 0 && out.rightMarker == 0 : out.leftMarker != 0 && out.rightMarker != 0;
    if (!markers || (rules.binaryLeafFlag && out.leaf > 1)) {
        status = OrvoMapTreeStatus::InvalidNode;
        return false;
    }
    if (!Fits(at, OVT_NODE_FIXED_SIZE)) return false;
    for (int i = 0; i < 4; ++i) out.attributes[i] = U32At(at + 13 + 4 * size_t(i));
    for (int i = 0; i < 3; ++i) {
        out.boundsMin[i] = F32At(at + 29 + 4 * size_t(i));
        out.boundsMax[i] = F32At(at + 45 + 4 * size_t(i));
    }
    out.boundsPad0 = U32At(at + 41);
    out.boundsPad1 = U32At(at + 57);
    out.carried = m_pData + at + 61;
    out.vectors = m_pData + at + 77;
    at += OVT_NODE_FIXED_SIZE;

    if (!ReadNumbers(at, out.visible) || !Fits(at, 4)) return false;
    const uint32_t portals = U32At(at);
    at += 4;
    // 132 is the least a portal can take: 128 fixed bytes and the count of an empty node list.
    if (!CountFits(at, portals, OVT_PORTAL_HEAD_SIZE)) return false;
    out.portals.resize(portals);
    for (OrvoMapPortalRecord& portal : out.portals) {
        // Checked again for each portal, because the node lists of earlier ones have used up bytes
        // that the count test assumed were free.
        if (!Fits(at, OVT_PORTAL_HEAD_SIZE)) return false;
        portal.quad = m_pData + at;
        portal.carried = m_pData + at + 64;
        // Advances by 128, not by the whole head size, because the last four bytes are the count
        // that ReadNumbers reads.
        at += 128;
        if (!ReadNumbers(at, portal.nodes)) return false;
    }

    if (!Fits(at, 4)) return false;
    const uint32_t meshes = U32At(at);
    at += 4;
    // The smallest mesh is two zero counts, 8 bytes.
    if (!CountFits(at, meshes, OVT_MESH_SMALLEST_SIZE)) return false;
    out.meshes.resize(meshes);
    for (OrvoMapMeshRecord& mesh : out.meshes)
        if (!ReadMesh(at, mesh)) return false;

    if (!Fits(at, 4)) return false;
    out.objectList = U32At(at);
    position = at + 4;
    status = OrvoMapTreeStatus::Ok;
    return true;
}

OrvoMapTreeStatus OrvoMapFileReader::ReadTree(size_t& position, const OrvoMapTreeRules& rules,
                                              OrvoMapNodeList& nodes) const {
    nodes.clear();
    // Pre-order without recursion: the right child's slot goes under the left one's, so the
    // left subtree is read whole first.
    std::vector<NodeSlot, OrvoAllocator<NodeSlot>> slots(1, NodeSlot{-1, 0, 1});
    // Each pass either returns or consumes at least 125 bytes of the image, so the loop ends
    // whatever the file holds.
    while (!slots.empty()) {
        const NodeSlot slot = slots.back();
        slots.pop_back();
        OrvoMapNodeRecord record;
        OrvoMapTreeStatus status;
        if (!ReadNode(position, rules, record, status)) return status;
        const int index = int(nodes.size());
        record.parent = slot.parent;
        // Each child fills in its own link when it is read, so after a failure an inner node in
        // the list can still have -1 here.
        record.children[0] = record.children[1] = -1;
        // Parents are kept as indices because push_back may move the records; a pointer to one
        // would not survive.
        if (slot.parent >= 0) nodes[size_t(slot.parent)].children[slot.side] = index;
        nodes.push_back(std::move(record));
        if (nodes.back().leaf != 0) continue;
        // Only an inner node can break the limit, since its children would lie one level deeper.
        // With maxLevels 3 a leaf at level 3 passes and an inner node there fails, after it has
        // joined the list.
        if (slot.level >= rules.maxLevels) return OrvoMapTreeStatus::TooDeep;
        // For a root with two leaves this pushes right, then left; the left leaf is popped first
        // and becomes node 1, the right one node 2, matching the file's order.
        slots.push_back(NodeSlot{index, 1, slot.level + 1});
        slots.push_back(NodeSlot{index, 0, slot.level + 1});
    }
    return OrvoMapTreeStatus::Ok;
}
