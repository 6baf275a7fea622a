#pragma once

// The map file format (".ovt" rendering maps, ".ovc" collision maps) and its reader and writer.
//
// A file is one little-endian memory image: a 76-byte header (magic 0x4F565400, version 1, a
// 64-byte name, the map kind), a directory of six 72-byte entries (identifier, item count, offset
// from the data area at byte 508) and the chunks they point at, each opening with its 64-byte
// identifier: AABB trees, vertex buffers, index buffers, per-node object lists, shaders and, for
// rendering maps only, lights. Tree nodes follow each other in pre-order; buffers, object lists
// and shaders are numbered by their position in their chunk over the whole file, tree nodes by
// their position in their own tree.
//
// The reader checks every field against the image's length and every number against what it
// names; a file that fails any check yields MAP_FAILED and nothing else. Trees deeper than
// MAX_TREE_DEPTH are refused by both reader and writer.

#include <cstdint>

#include "ovt/OrvoMapRuntime.h"

namespace KVRN_ORVO_MAP_PLUGIN {

using KVRN_ORVO_MAP_RUNTIME::CMap;
using KVRN_ORVO_MAP_RUNTIME::MAP_FAILED;

const uint32_t OVT_MAGIC = 0x4F565400u;
const int32_t OVT_VERSION = 1;
enum : uint32_t {
    OVT_HEADER_SIZE = 76,
    OVT_DIRECTORY_ENTRY_SIZE = 72,
    OVT_DATA_START = 508,
    OVT_IDENTIFIER_SIZE = 64,
    OVT_TREE_HEAD_SIZE = 260,
    OVT_NODE_FIXED_SIZE = 109,
    OVT_SHADER_ITEM_SIZE = 128,
    OVT_LIGHT_RECORD_SIZE = 84,
    OVT_VERTEX_ITEM_HEAD_SIZE = 88,
    OVT_INDEX_ITEM_HEAD_SIZE = 76,
    OVT_OBJECT_ITEM_HEAD_SIZE = 68,
    OVT_PORTAL_HEAD_SIZE = 132,
};
// The fixed non-zero markers the writer stores for a parent and for children; readers only
// tell zero from non-zero.
const uint32_t OVT_PARENT_MARKER = 0x50415245u;
const uint32_t OVT_LEFT_MARKER = 0x4C454654u;
const uint32_t OVT_RIGHT_MARKER = 0x52494748u;
// Deeper trees are refused: everything that walks a tree stays within a bounded stack.
const int MAX_TREE_DEPTH = 256;
// Vertex streams a mesh may bind.
const unsigned int MAX_VERTEX_STREAMS = 16;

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
extern const char* const kChunkIdentifiers[CHUNK_COUNT];
extern const char* const kVertexItemIdentifier;
extern const char* const kIndexItemIdentifier;
extern const char* const kObjectItemIdentifier;
extern const char* const kTreeItemIdentifier;

// Size of one vertex of a vertex-buffer item's element type, or 0 for a type files cannot hold.
unsigned int OvtElementSize(uint32_t type);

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

class CMapIO {
public:
    CMapIO() {}
    ~CMapIO() {}
    long Init() { return 0; }
    long Destroy() { return 0; }

    // A new map (the caller's) from a file image, or MAP_FAILED with `map` untouched.
    long Read(CMap** map, const void* image, unsigned int length) const;
    // A new image of the map (free it with ReleaseModelDataBuffer), or MAP_FAILED.
    long Write(void** image, unsigned int* length, CMap* map) const;
    long ReleaseModelDataBuffer(void** image) const;
};

}  // namespace KVRN_ORVO_MAP_PLUGIN
