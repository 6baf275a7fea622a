/*
 * Builds meshes, model files and animation files in memory. The shape methods of MeshData append
 * vertices and 16-bit indices to parallel arrays and widen the bounds as they go. MakeMesh then
 * turns those arrays into one vertex stream per element plus a single submesh, by way of NewMesh,
 * AddVertexStream and AddTriangles. WriteModel takes over a finished node tree and returns its
 * bytes, while AnimationFile works apart from the meshes and lays out its tables by hand at
 * computed offsets.
 */
#include "demo/DemoModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Archive/OrvoDataStream.h"
#include "Mesh/OrvoSubmesh.h"
#include "Object/OrvoNode.h"
#include "ovm/OrvoOVMExporter.h"

namespace demo {

// AddVertexStream uses the declaration and the binding of the mesh directly, so both are set here
// before a stream is added.
OrvoMeshPtr NewMesh(const OrvoString& name) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    OrvoMeshPtr mesh(new OrvoMesh(name));
    mesh->SetVertexDeclaration(manager.CreateVertexDeclaration());
    mesh->SetVertexBufferBinding(manager.CreateVertexBufferBinding());
    return mesh;
}

void AddTriangles(OrvoMesh& mesh, const std::vector<uint16_t>& indices, const OrvoAABB& box,
                  const OrvoSphere& sphere) {
    mesh.SetAABB(box);
    mesh.SetSphere(sphere);
    const unsigned int count = unsigned(indices.size());
    OrvoIndexBufferPtr buffer = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX16, count, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    // The size is in bytes, two per index: a quad's 6 indices write 12 bytes.
    buffer->Write(0, count * 2, indices.data(), true);
    OrvoSubmesh* submesh = mesh.CreateSubmesh();
    submesh->SetIndexBuffer(buffer, 0, count, false);
    submesh->SetAABB(box);
    submesh->SetSphere(sphere);
}

void MeshData::Quad(Vec a, Vec b, Vec c, Vec d, Vec n, uint32_t colour, uint8_t bone) {
    // Swapping b and d reverses the winding but keeps the diagonal from a to c. With a (0,0,0), b
    // (0,1,0), c (1,1,0) and n (0,0,1), the cross product is (0,0,-1) and the dot product -1, so
    // they swap.
    if (Dot(Cross(Sub(b, a), Sub(c, a)), n) < 0) std::swap(b, d);
    // Taken before the corners are added, so it is the index of the first new one. Indices have 16
    // bits, so a mesh must stay within 65536 vertices.
    const uint16_t base = uint16_t(positions.size() / 3);
    for (const Vec& v : {a, b, c, d}) {
        positions.insert(positions.end(), {v.x, v.y, v.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        colours.push_back(colour);
        bones.insert(bones.end(), {bone, 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f});
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + i));
}

void MeshData::Triangle(Vec a, Vec b, Vec c, Vec out, uint32_t colour) {
    Vec n = Cross(Sub(b, a), Sub(c, a));
    if (Dot(n, out) < 0) {
        // Exchanging two corners negates the cross product, so n is negated to match the new
        // winding.
        std::swap(b, c);
        n = {-n.x, -n.y, -n.z};
    }
    const float length = std::sqrt(Dot(n, n));
    // A triangle without area keeps a zero normal instead of being divided by zero.
    if (length > 0) n = {n.x / length, n.y / length, n.z / length};
    const uint16_t base = uint16_t(positions.size() / 3);
    for (const Vec& v : {a, b, c}) {
        positions.insert(positions.end(), {v.x, v.y, v.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        colours.push_back(colour);
        bones.insert(bones.end(), {0, 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f});
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    for (uint16_t i : {0, 1, 2}) indices.push_back(uint16_t(base + i));
}

// Quad turns b and d round when they wind away from n; the picture's corners follow them.
void MeshData::PictureQuad(Vec a, Vec b, Vec c, Vec d, Vec n, uint32_t colour) {
    // Must be the same test as in Quad, which swaps its own copies and doesn't report it.
    const bool turned = Dot(Cross(Sub(b, a), Sub(c, a)), n) < 0;
    // Pads vertices added earlier without a picture with zeros, so the new pairs line up with the
    // new corners. After one Box of 24 vertices this gives 48 values, and the quad brings them to
    // 56.
    uvs.resize(positions.size() / 3 * 2);
    Quad(a, b, c, d, n, colour, 0);
    if (turned)
        uvs.insert(uvs.end(), {0, 0, 0, 1, 1, 1, 1, 0});
    else
        uvs.insert(uvs.end(), {0, 0, 1, 0, 1, 1, 0, 1});
}

// Corners aren't shared between faces, since each face needs its own normal: a box adds 24
// vertices and 36 indices.
void MeshData::Box(Vec lo, Vec hi, uint32_t colour, uint8_t bone) {
    const Vec p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                      {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[1], p[2], p[6], p[5], {1, 0, 0}, colour, bone);
    Quad(p[0], p[4], p[7], p[3], {-1, 0, 0}, colour, bone);
    Quad(p[3], p[7], p[6], p[2], {0, 1, 0}, colour, bone);
    Quad(p[0], p[1], p[5], p[4], {0, -1, 0}, colour, bone);
    Quad(p[4], p[5], p[6], p[7], {0, 0, 1}, colour, bone);
    Quad(p[0], p[3], p[2], p[1], {0, 0, -1}, colour, bone);
}

OrvoMeshPtr MakeMesh(const char* name, const MeshData& data, bool skinned) {
    OrvoMeshPtr mesh = NewMesh(OrvoString(name));
    const unsigned int vertices = unsigned(data.positions.size() / 3);
    // Numbers run without gaps whichever elements are present: normals are stream 1 in a rigid
    // mesh and stream 3 in a skinned one.
    unsigned int stream = 0;
    AddVertexStream(*mesh, stream++, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, data.positions, vertices);
    if (skinned) {
        AddVertexStream(*mesh, stream++, ORVODECLTYPE_UBYTE4, ORVODECLUSAGE_BLENDINDICES, data.bones,
                        vertices);
        AddVertexStream(*mesh, stream++, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_BLENDWEIGHT, data.weights,
                        vertices);
    }
    AddVertexStream(*mesh, stream++, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, data.normals, vertices);
    AddVertexStream(*mesh, stream++, ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, data.colours, vertices);
    // Pairs must cover every vertex. Shapes without a picture added after the last PictureQuad
    // leave the array short, and the mesh then gets no texture coordinates.
    if (!data.uvs.empty() && data.uvs.size() == size_t(vertices) * 2)
        AddVertexStream(*mesh, stream++, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, data.uvs, vertices);

    const OrvoAABB box(OrvoVec3(data.lo.x, data.lo.y, data.lo.z), OrvoVec3(data.hi.x, data.hi.y, data.hi.z));
    const Vec centre{(data.lo.x + data.hi.x) / 2, (data.lo.y + data.hi.y) / 2, (data.lo.z + data.hi.z) / 2};
    float radius = 0;
    for (size_t v = 0; v < data.positions.size(); v += 3) {
        const Vec d = Sub({data.positions[v], data.positions[v + 1], data.positions[v + 2]}, centre);
        radius = std::max(radius, std::sqrt(Dot(d, d)));
    }
    AddTriangles(*mesh, data.indices, box, OrvoSphere(OrvoVec3(centre.x, centre.y, centre.z), radius));
    return mesh;
}

OrvoMat4 Translation(Vec t) {
    OrvoMat4 m = mat4_identity;
    m[3] = OrvoVec4(t.x, t.y, t.z, 1);
    return m;
}

Bytes WriteModel(OrvoNode* root) {
    OrvoWriteStream stream;
    const unsigned int written = OrvoOVMExporter(*root).Write(stream);
    // The tree is freed before the result is checked, so the failure path frees it too; the caller
    // must not use root afterwards.
    delete root;
    if (stream.IsCut() || written == 0 || written != stream.Size()) return Bytes();
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.Buffer());
    return Bytes(bytes, bytes + stream.Size());
}

namespace {

void Put32(Bytes& out, size_t at, uint32_t value) {
    // Low byte first on any host: 0x01020304 is stored as 04 03 02 01. The four bytes must already
    // exist in out.
    for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(value >> (8 * b));
}

void PutName(Bytes& out, size_t at, const std::string& name) {
    // Names are cut to 63 bytes, so the last byte of the 64-byte field stays zero and ends the
    // string.
    std::memcpy(&out[at], name.data(), std::min<size_t>(name.size(), 63));
}

}  // namespace

Bytes AnimationFile(const std::vector<ClipRun>& clips, const std::vector<std::vector<KeyGroup>>& runs) {
    size_t groups = 0;
    std::vector<size_t> firstGroup;
    for (const std::vector<KeyGroup>& run : runs) {
        // Runs of 3 and 2 groups start at 0 and 3.
        firstGroup.push_back(groups);
        groups += run.size();
    }
    // With 2 clips and 5 groups, the group table starts at 48 + 160 = 208 and the keys at 208 +
    // 480 = 688.
    const size_t animationTable = 48, groupTable = animationTable + 80 * clips.size();
    const size_t keyData = groupTable + 96 * groups;
    Bytes out(keyData, 0);
    // The literal is split because "\01" would be read as one octal escape.
    std::memcpy(&out[0],
                "OVA\0"
                "1.01",
                8);
    Put32(out, 24, uint32_t(clips.size()));
    Put32(out, 28, uint32_t(animationTable));
    Put32(out, 32, uint32_t(groups));
    Put32(out, 36, uint32_t(groupTable));
    Put32(out, 40, uint32_t(keyData));
    for (size_t c = 0; c < clips.size(); ++c) {
        const size_t record = animationTable + 80 * c;
        PutName(out, record, clips[c].name);
        Put32(out, record + 64, 0);  // transform tracks
        // The run of a clip must be a valid index into runs; it isn't checked.
        Put32(out, record + 68, uint32_t(runs[clips[c].run].size()));
        Put32(out, record + 72, uint32_t(firstGroup[clips[c].run]));
    }
    size_t group = 0;
    for (const std::vector<KeyGroup>& run : runs)
        for (const KeyGroup& keys : run) {
            const size_t at = groupTable + 96 * group++;
            PutName(out, at, keys.track);
            Put32(out, at + 64, keys.type);
            Put32(out, at + 72, uint32_t(keys.keys.size()));
            // Relative to the start of the key data and read before this group's keys are
            // appended. If the first group has 2 keys of 4 floats, the second starts at 32.
            Put32(out, at + 76, uint32_t(out.size() - keyData));
            for (const std::vector<float>& key : keys.keys)
                for (float value : key) {
                    uint32_t bits;
                    std::memcpy(&bits, &value, 4);
                    const size_t end = out.size();
                    out.resize(end + 4);
                    Put32(out, end, bits);
                }
        }
    return out;
}

}  // namespace demo
