#pragma once

// The map file format (".ovt" rendering maps, ".ovc" collision maps) and its one checked parser,
// which every reader of the format stands on (the map plug-in, the second physics engine's
// triangle map).
//
// A file is one little-endian memory image: a 76-byte header (magic 0x4F565400, version 1, a
// 64-byte name, the map kind), a directory of six 72-byte entries (identifier, item count, offset
// from the data area at byte 508) and the chunks they point at, each opening with its 64-byte
// identifier: AABB trees, vertex buffers, index buffers, per-node object lists, shaders and, for
// rendering maps only, lights. Tree nodes follow each other in pre-order (a node, its left
// subtree, its right subtree).
//
// The parser checks every field against the image's length before it reads it: an offset, item,
// list or node record that runs past the end, a size or count that is negative as a signed field,
// or a count whose items the bytes left cannot hold is a failure, never a read past the end or an
// allocation the file does not pay for; trees deeper than the reader allows are refused, and no
// walk recurses. It hands out plain numbers and views into the image (valid while the image is);
// what a field means to a reader (the kinds, identifiers, leaf flags, element types and numbers
// it accepts) stays with that reader.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

namespace OrvoMapFormat {

const uint32_t OVT_MAGIC = 0x4F565400u;
const int32_t OVT_VERSION = 1;
enum : uint32_t {
    OVT_HEADER_SIZE = 76,
    OVT_DIRECTORY_ENTRY_SIZE = 72,
    OVT_DATA_START = 508,
    OVT_IDENTIFIER_SIZE = 64,
    OVT_TREE_HEAD_SIZE = 260,
    OVT_NODE_FIXED_SIZE = 109,
    // The fixed part, an empty visible-node list, no portals, no meshes and the object-list number.
    OVT_NODE_SMALLEST_SIZE = OVT_NODE_FIXED_SIZE + 16,
    OVT_SHADER_ITEM_SIZE = 128,
    OVT_LIGHT_RECORD_SIZE = 84,
    OVT_VERTEX_ITEM_HEAD_SIZE = 88,
    OVT_INDEX_ITEM_HEAD_SIZE = 76,
    OVT_OBJECT_ITEM_HEAD_SIZE = 68,
    OVT_PORTAL_HEAD_SIZE = 132,
    OVT_MESH_SMALLEST_SIZE = 8,
};

// The directory's chunks in their fixed order.
enum OVT_CHUNK {
    CHUNK_TREES,
    CHUNK_VERTEX_BUFFERS,
    CHUNK_INDEX_BUFFERS,
    CHUNK_OBJECT_LISTS,
    CHUNK_SHADERS,
    CHUNK_LIGHTS,
    CHUNK_COUNT
};
ORVO_EXPORT extern const char* const kChunkIdentifiers[CHUNK_COUNT];
ORVO_EXPORT extern const char* const kVertexItemIdentifier;
ORVO_EXPORT extern const char* const kIndexItemIdentifier;
ORVO_EXPORT extern const char* const kObjectItemIdentifier;
ORVO_EXPORT extern const char* const kTreeItemIdentifier;

// Size of one vertex of a vertex-buffer item's element type, or 0 for a type files cannot hold.
ORVO_EXPORT unsigned int OvtElementSize(uint32_t type);

// How a vertex-buffer item describes its element and buffer.
struct SOVTVERTEXBUFFERSPECSUBTRUNKHEADER {
    uint32_t usage;
    uint32_t bufferUsage;
    uint32_t type;
    uint32_t usageIndex;
    uint32_t stream;
};

struct SOVTINDEXBUFFERSPECSUBTRUNKHEADER {
    uint32_t format;
    uint32_t bufferUsage;
};

// One shader of the shader list: the name submeshes use and the script that defines it.
struct SOVTSHADERITEM {
    char name[64];
    char origin[64];
};

}  // namespace OrvoMapFormat

// A directory entry as it stands in the file (its identifier is not read: readers check the one
// at the chunk). Both fields are signed; a negative one names no chunk.
struct _stOVCTrunkHeader {
    int32_t count;
    int32_t offset;
};

struct OrvoMapFileHeader {
    uint32_t magic;
    int32_t version;
    int32_t kind;
    _stOVCTrunkHeader trunks[OrvoMapFormat::CHUNK_COUNT];
};

// How a reader compares a 64-byte identifier field with the identifier it expects.
enum class OrvoMapIdMatch {
    ExactWithTerminator,  // the expected text and its terminating zero, byte for byte
    IgnoreCase,           // a terminator inside the field, the text equal ignoring letter case
};

struct OrvoMapVertexItem {
    const uint8_t* identifier;  // 64-byte field
    uint32_t size;              // bytes of data
    OrvoMapFormat::SOVTVERTEXBUFFERSPECSUBTRUNKHEADER spec;
    const uint8_t* data;
};

struct OrvoMapIndexItem {
    const uint8_t* identifier;
    uint32_t size;
    OrvoMapFormat::SOVTINDEXBUFFERSPECSUBTRUNKHEADER spec;
    const uint8_t* data;
};

struct OrvoMapObjectItem {
    const uint8_t* identifier;
    uint32_t size;        // bytes; size / 4 values follow
    const uint8_t* data;  // the values, little-endian 32-bit
};

struct OrvoMapShaderItem {
    const uint8_t* name;    // 64-byte field
    const uint8_t* origin;  // 64-byte field
};

struct OrvoMapTreeHead {
    const uint8_t* identifier;  // 64-byte field
    const uint8_t* name;        // 64-byte field
    float matrix[16];           // the root's local matrix, in the engine's element order
    const uint8_t* parameters;  // the 64-byte tree parameter block
};

typedef std::vector<uint32_t, OrvoAllocator<uint32_t>> OrvoMapNumberList;

struct OrvoMapPortalRecord {
    const uint8_t* quad;     // 16 floats: four points of x, y, z, w
    const uint8_t* carried;  // 64 bytes without meaning
    OrvoMapNumberList nodes;
};

struct OrvoMapMeshRecord {
    OrvoMapNumberList vertexBuffers;
    // Per submesh: the shader number, then the index-buffer number.
    std::vector<std::pair<uint32_t, uint32_t>, OrvoAllocator<std::pair<uint32_t, uint32_t>>> submeshes;
};

// One node record with its place in the tree.
struct OrvoMapNodeRecord {
    uint32_t parentMarker;
    uint8_t leaf;
    uint32_t leftMarker;
    uint32_t rightMarker;
    uint32_t attributes[4];
    float boundsMin[3];
    uint32_t boundsPad0;
    float boundsMax[3];
    uint32_t boundsPad1;
    const uint8_t* carried;  // 16 bytes without meaning
    const uint8_t* vectors;  // two 16-byte vectors without meaning
    OrvoMapNumberList visible;
    std::vector<OrvoMapPortalRecord, OrvoAllocator<OrvoMapPortalRecord>> portals;
    std::vector<OrvoMapMeshRecord, OrvoAllocator<OrvoMapMeshRecord>> meshes;
    uint32_t objectList;
    // Positions in the tree's node list (pre-order); -1 for none.
    int parent;
    int children[2];
};

typedef std::vector<OrvoMapNodeRecord, OrvoAllocator<OrvoMapNodeRecord>> OrvoMapNodeList;

// What a reader takes as a tree: how it reads the leaf flag and how deep a tree may be.
struct OrvoMapTreeRules {
    bool binaryLeafFlag;  // true: 1 leaf, 0 inner node, any other value invalid; false: non-zero leaf
    int maxLevels;        // the root is level 1
};

enum class OrvoMapTreeStatus {
    Ok,
    Truncated,    // a record runs past the end, or a count is more than the bytes left hold
    InvalidNode,  // child markers that do not fit the leaf flag, or a leaf flag the rules refuse
    TooDeep,      // more levels than the rules allow
};

class ORVO_EXPORT OrvoMapFileReader {
public:
    OrvoMapFileReader(const void* image, size_t length);

    const uint8_t* Data() const { return m_pData; }
    size_t Length() const { return m_nLength; }

    // The header and directory; false when the image is shorter than the data area's start.
    bool ReadHeader(OrvoMapFileHeader& out) const;
    // The position of a chunk's identifier field (data area + offset); false for a negative
    // offset or a field past the end.
    bool ChunkAt(const _stOVCTrunkHeader& entry, size_t& position) const;
    // True when count items of at least itemSize bytes each can follow position.
    bool CountFits(size_t position, uint64_t count, size_t itemSize) const;

    static bool IdentifierIs(const uint8_t* field, const char* expected, OrvoMapIdMatch match);

    // Items at a position, which each advances past the item; false when the item does not fit
    // or its size is negative as a signed field.
    bool ReadVertexItem(size_t& position, OrvoMapVertexItem& out) const;
    bool ReadIndexItem(size_t& position, OrvoMapIndexItem& out) const;
    bool ReadObjectItem(size_t& position, OrvoMapObjectItem& out) const;
    bool ReadShaderItem(size_t& position, OrvoMapShaderItem& out) const;
    bool ReadTreeHead(size_t& position, OrvoMapTreeHead& out) const;
    // The node records of one tree, root first in pre-order, each with its parent and children;
    // the position advances past the tree's last record. On failure the list holds the records
    // read so far.
    OrvoMapTreeStatus ReadTree(size_t& position, const OrvoMapTreeRules& rules, OrvoMapNodeList& nodes) const;

    // Little-endian fields of the image; the caller has checked that they fit.
    uint32_t U32At(size_t position) const;
    float F32At(size_t position) const;

private:
    bool Fits(size_t position, uint64_t count) const {
        return position <= m_nLength && count <= m_nLength - position;
    }
    // One node record: false with the status when it does not read.
    bool ReadNode(size_t& position, const OrvoMapTreeRules& rules, OrvoMapNodeRecord& out,
                  OrvoMapTreeStatus& status) const;
    bool ReadNumbers(size_t& position, OrvoMapNumberList& out) const;
    bool ReadMesh(size_t& position, OrvoMapMeshRecord& out) const;

    const uint8_t* m_pData;
    size_t m_nLength;
};
