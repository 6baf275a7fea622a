#pragma once

// The ".ovm" model file: a 96-byte header of counts and offsets, three tables of fixed-size
// records (nodes, meshes, submeshes) and seven data sections (material names, positions,
// normals, blend data, colours, texture coordinates, indices), little-endian, addressed by byte
// offsets. Header offsets count from the start of the file; offsets inside records count from
// the start of their section. Names fill 64-byte fields, NUL-terminated.

namespace OrvoOVM {

const unsigned int kHeaderSize = 96;
const unsigned int kNodeSize = 224;
const unsigned int kMeshSize = 160;
const unsigned int kSubmeshSize = 64;     // version "1.01"
const unsigned int kSubmeshSize100 = 16;  // version "1.00"
const unsigned int kNameSize = 64;
const unsigned int kMaxTexCoordSets = 4;
// More vertices than this need 32-bit indices.
const unsigned int kMax16BitVertices = 65536;

// Header fields.
enum HeaderField : unsigned int {
    H_TAG = 0,
    H_VERSION = 4,
    H_NODE_COUNT = 16,
    H_NODE_TABLE = 20,
    H_MESH_COUNT = 24,
    H_MESH_TABLE = 28,
    H_SUBMESH_COUNT = 32,
    H_SUBMESH_TABLE = 36,
    H_NAME_COUNT = 40,
    H_STRINGS = 44,
    H_POSITION_COUNT = 48,
    H_POSITIONS = 52,
    H_NORMAL_COUNT = 56,
    H_NORMALS = 60,
    H_BLEND_COUNT = 64,
    H_BLEND = 68,
    H_COLOR_COUNT = 72,
    H_COLORS = 76,
    H_TEXCOORD_COUNT = 80,
    H_TEXCOORDS = 84,
    H_INDEX_COUNT = 88,
    H_INDICES = 92,
};

// Node record fields.
enum NodeField : unsigned int {
    N_NAME = 0,
    N_BONE_ID = 64,
    N_PARENT = 80,
    N_FIRST_CHILD = 84,
    N_NEXT_SIBLING = 88,
    N_MESH = 92,
    N_MATRIX = 96,
    N_ROOT_INVERSE = 160,
};

// Mesh record fields.
enum MeshField : unsigned int {
    M_NAME = 0,
    M_SKINNED = 64,
    M_SUBMESH_COUNT = 68,
    M_FIRST_SUBMESH = 72,
    M_SPHERE = 80,
    M_BOX_MIN = 96,
    M_BOX_MAX_X_AGAIN = 108,
    M_BOX_MAX = 112,
    M_VERTEX_COUNT = 128,
    M_POSITIONS = 132,
    M_NORMALS = 136,
    M_BLEND = 140,
    M_COLORS = 144,
    M_TEXCOORDS = 148,
    M_TEXCOORD_SETS = 152,
    M_TEXCOORD_SIZES = 156,
};

// Submesh record fields of version "1.01"; "1.00" keeps only the name, count and offset.
enum SubmeshField : unsigned int {
    S_SPHERE = 0,
    S_BOX_MIN = 16,
    S_BOX_MAX_X_AGAIN = 28,
    S_BOX_MAX = 32,
    S_NAME = 48,
    S_FIVE = 52,
    S_INDEX_COUNT = 56,
    S_INDICES = 60,
    S_NAME_100 = 0,
    S_INDEX_COUNT_100 = 8,
    S_INDICES_100 = 12,
};

}  // namespace OrvoOVM
