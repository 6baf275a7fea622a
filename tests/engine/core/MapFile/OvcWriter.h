/*
 * Turns buffers, shader names and trees held in public vectors into one byte image. Tests fill the
 * vectors directly or through the Add methods, then call Build, which lays out six chunks in
 * separate arrays, writes a header with a count and an offset for each, and appends the chunks in
 * the same order. References are not cross-checked, so an index past the last buffer is written as
 * given.
 */
#pragma once

// Writes small map collision files (".ovc") byte by byte, for the tests of the map file parser
// and of the triangle map that reads through it: vertex and index buffers, shader names and
// AB-trees whose nodes hold meshes, visible-node lists and portals.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ovcfile {

struct OvcMesh {
    std::vector<uint32_t> vertexBuffers;
    std::vector<std::pair<uint32_t, uint32_t>> indexBuffers;  // shader index, index buffer
};

// The defaults describe an empty leaf. An inner node sets leaf to false and must fill both child
// pointers, because Node follows them without a null test.
struct OvcNode {
    bool leaf = true;
    uint8_t leafFlag = 1;  // what a leaf writes as its flag
    std::vector<uint32_t> visible;
    std::vector<std::vector<uint32_t>> portals;  // node numbers of each portal
    std::vector<OvcMesh> meshes;
    std::unique_ptr<OvcNode> child[2];
};

struct OvcBuffer {
    uint32_t kind;  // vertex: usage; index: format
    uint32_t type;  // vertex element type
    std::vector<uint8_t> bytes;
};

class OvcWriter {
public:
    uint32_t version = 1, mapKind = 1;
    std::vector<OvcBuffer> vertexBuffers, indexBuffers;
    std::vector<std::string> shaders;
    std::vector<std::unique_ptr<OvcNode>> trees;

    void AddPositions(const std::vector<float>& xyz) {
        OvcBuffer b{0, 2, {}};
        Put(b.bytes, xyz.data(), xyz.size() * 4);
        vertexBuffers.push_back(std::move(b));
    }
    void AddColours(const std::vector<uint32_t>& c) {
        OvcBuffer b{8, 0, {}};
        Put(b.bytes, c.data(), c.size() * 4);
        vertexBuffers.push_back(std::move(b));
    }
    void AddIndices16(const std::vector<uint16_t>& i) {
        OvcBuffer b{0, 0, {}};
        Put(b.bytes, i.data(), i.size() * 2);
        indexBuffers.push_back(std::move(b));
    }
    // A tree that is one leaf with one mesh.
    void AddLeafTree(const OvcMesh& mesh) {
        trees.emplace_back(new OvcNode());
        trees.back()->meshes.push_back(mesh);
    }

    // Leaves the writer unchanged, so a test can build, alter one field and build again.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> abt, vtx, idx, obj, shd, lgt;
        Name(abt, "trunkid_abttreelist");
        for (const auto& t : trees) {
            Name(abt, "sub_trunkid_abttree");
            U32(abt, 0);
            // The root node starts 260 bytes after the start of its tree's name: 64 for the name,
            // 4 for the number and these 192 zeros.
            abt.resize(abt.size() + 192, 0);
            Node(abt, *t);
        }
        Name(vtx, "trunkid_vertexbufferlist");
        for (const OvcBuffer& b : vertexBuffers) {
            Name(vtx, "sub_trunkid_vertexdata");
            U32(vtx, uint32_t(b.bytes.size()));
            U32(vtx, b.kind);
            U32(vtx, 0);
            U32(vtx, b.type);
            U32(vtx, 0);
            U32(vtx, 0);
            vtx.insert(vtx.end(), b.bytes.begin(), b.bytes.end());
        }
        Name(idx, "trunkid_indexbufferlist");
        for (const OvcBuffer& b : indexBuffers) {
            Name(idx, "sub_trunkid_indexdata");
            U32(idx, uint32_t(b.bytes.size()));
            U32(idx, b.kind);
            U32(idx, 0);
            idx.insert(idx.end(), b.bytes.begin(), b.bytes.end());
        }
        Name(obj, "trunkid_objectlist");
        Name(shd, "trunkid_shaderlist");
        for (const std::string& s : shaders) {
            Name(shd, s.c_str());
            Name(shd, "source");
        }
        Name(lgt, "trunkid_lightlist");
        const std::vector<uint8_t>* parts[6] = {&abt, &vtx, &idx, &obj, &shd, &lgt};
        // Must keep the order of parts, since both are indexed together below. The object and
        // light lists hold nothing but their names, hence the fixed zeros.
        const uint32_t counts[6] = {uint32_t(trees.size()),        uint32_t(vertexBuffers.size()),
                                    uint32_t(indexBuffers.size()), 0,
                                    uint32_t(shaders.size()),      0};
        std::vector<uint8_t> out;
        U32(out, 0x4F565400u);  // the bytes 00 54 56 4F
        U32(out, version);
        Name(out, "map");
        U32(out, mapKind);
        // Offsets count from the end of the header, not from the start of the image. Without trees
        // the first chunk is just its 64-byte name, so the second gets offset 64. The header
        // itself takes 508 bytes: 76, then six entries of 72.
        uint32_t offset = 0;
        for (int i = 0; i < 6; ++i) {
            Name(out, "trunk");
            U32(out, counts[i]);
            U32(out, offset);
            offset += uint32_t(parts[i]->size());
        }
        for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
        return out;
    }

private:
    static void Put(std::vector<uint8_t>& o, const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        o.insert(o.end(), b, b + n);
    }
    static void U32(std::vector<uint8_t>& o, uint32_t v) {
        // Shifting gives the lowest byte first on any host: 258 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
    }
    static void Name(std::vector<uint8_t>& o, const char* s) {
        // The zeroed array pads short names, and copying at most 63 characters keeps a final zero
        // even when a longer name is cut.
        char n[64] = {};
        std::strncpy(n, s, 63);
        Put(o, n, 64);
    }
    // Writes the node's own data first, then recurses into child 0 and child 1, so a subtree lies
    // in one unbroken run. An empty leaf takes 125 bytes.
    static void Node(std::vector<uint8_t>& o, const OvcNode& n) {
        U32(o, 0);
        // Only a leaf uses leafFlag; an inner node writes 0 whatever that field holds.
        o.push_back(n.leaf ? n.leafFlag : 0);
        U32(o, n.leaf ? 0 : 1);
        U32(o, n.leaf ? 0 : 1);
        o.resize(o.size() + 96, 0);
        U32(o, uint32_t(n.visible.size()));
        for (uint32_t v : n.visible) U32(o, v);
        U32(o, uint32_t(n.portals.size()));
        for (const auto& portal : n.portals) {
            o.resize(o.size() + 128, 0);
            U32(o, uint32_t(portal.size()));
            for (uint32_t v : portal) U32(o, v);
        }
        U32(o, uint32_t(n.meshes.size()));
        for (const OvcMesh& m : n.meshes) {
            U32(o, uint32_t(m.vertexBuffers.size()));
            for (uint32_t v : m.vertexBuffers) U32(o, v);
            U32(o, uint32_t(m.indexBuffers.size()));
            for (const auto& p : m.indexBuffers) {
                U32(o, p.first);
                U32(o, p.second);
            }
        }
        U32(o, 0);
        if (!n.leaf)
            for (const auto& c : n.child) Node(o, *c);
    }
};

}  // namespace ovcfile
