/*
 * Turns indexed render meshes into one flat array of triangle collision records, in two passes
 * over the same list. The first pass sums the triangles of every readable submesh to size a single
 * allocation; the second locks the buffers, copies corners and attributes, and computes normals.
 * Both passes use the same helpers to decide what is readable, but the second applies further
 * checks, so the first count is an upper bound and the returned number may be lower.
 */
#include "Physics/OrvoGenerateMeshData.h"

#include <cstdint>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoMath.h"

namespace {

const char* const kFunction = "ConvertOrvoMesh2ColData";

// The vertex buffer and the offset of the positions of a mesh, or null.
OrvoVertexBuffer* PositionBuffer(const OrvoColMeshSource& mesh, unsigned int& offset) {
    if (mesh.declaration == nullptr || mesh.binding == nullptr) return nullptr;
    const OrvoVertexElement* position = mesh.declaration->GetElementByUsage(ORVODECLUSAGE_POSITION, 0);
    // The buffer is requested only for a bound stream. It can still come back null after offset
    // has been written, so callers test the returned pointer.
    if (position == nullptr || !mesh.binding->IsBufferBound(position->GetStream())) return nullptr;
    offset = position->GetOffset();
    return mesh.binding->GetBuffer(position->GetStream()).Get();
}

// The index range of a submesh, reported and refused when it cannot be read.
bool SubmeshRange(const OrvoColSubmeshSource& sub, bool report, unsigned int& first, unsigned int& end) {
    OrvoIndexBuffer* ib = sub.indexBuffer.Get();
    if (ib == nullptr) return false;
    if (ib->GetFormat() != OrvoIndexBuffer::FMT_INDEX16) {
        // Only the counting pass asks for reports, so a bad submesh is reported once although both
        // passes refuse it.
        if (report)
            OrvoAssert::Report("pIdxBuf->GetFormat()==OrvoIndexBuffer::FMT_INDEX16",
                               "Only Support 16 bit now!\n", __FILE__, kFunction, __LINE__);
        return false;
    }
    // A count of 0 takes the buffer's full index count, which fits only with a start of 0. The sum
    // is made in 64 bits so that a large start plus count cannot wrap round and pass the check
    // below.
    const uint64_t count = sub.indexCount != 0 ? sub.indexCount : ib->GetNumIndices();
    const uint64_t last = uint64_t(sub.indexStart) + count;
    if (last > ib->GetNumIndices()) {
        if (report)
            OrvoAssert::Report("(idxstart+idxcnt)<=(int)pIdxBuf->GetNumIndices()", "IndexBuffer Overflow!\n",
                               __FILE__, kFunction, __LINE__);
        return false;
    }
    first = sub.indexStart;
    end = unsigned(last);
    return true;
}

// The buffer and offset of a mesh's attribute values (4 bytes per vertex), or null.
OrvoVertexBuffer* AttributeBuffer(const OrvoColMeshSource& mesh, unsigned int& offset, unsigned int& stride) {
    if (!mesh.attributes || mesh.declaration == nullptr || mesh.binding == nullptr) return nullptr;
    const OrvoVertexElement* element =
        mesh.declaration->GetElementByUsage(static_cast<ORVODECLUSAGE>(mesh.attrUsage), 0);
    if (element == nullptr || !mesh.binding->IsBufferBound(element->GetStream())) return nullptr;
    OrvoVertexBuffer* vb = mesh.binding->GetBuffer(element->GetStream()).Get();
    if (vb == nullptr) return nullptr;
    offset = element->GetOffset();
    stride = vb->GetVertexSize() != 0 ? vb->GetVertexSize() : 4u;
    // The 4-byte value must lie inside one vertex and all vertices inside the buffer. Otherwise
    // the mesh counts as having no attributes and its corners keep attrDefault.
    if (offset + 4u > stride || uint64_t(stride) * vb->GetNumVertices() > vb->GetSizeInBytes())
        return nullptr;
    return vb;
}

OrvoVec3 ReadPosition(const unsigned char* vertices, unsigned int stride, unsigned int offset,
                      unsigned int index) {
    float f[3];
    // Copying bytes avoids reading floats through a pointer that may not be aligned for them.
    std::memcpy(f, vertices + size_t(index) * stride + offset, sizeof(f));
    return OrvoVec3(f[0], f[1], f[2]);
}

}  // namespace

int ConvertOrvoMeshSources2ColData(const std::vector<OrvoColMeshSource>& meshes, OrvoTriColData** out) {
    // Counting pass: only what the filling pass can read.
    int64_t total = 0;
    for (const OrvoColMeshSource& mesh : meshes) {
        unsigned int offset;
        if (PositionBuffer(mesh, offset) == nullptr) continue;
        for (const OrvoColSubmeshSource& sub : mesh.submeshes) {
            unsigned int first, end;
            if (SubmeshRange(sub, true, first, end)) total += (end - first) / 3;
        }
    }
    const int64_t bytes = total * int64_t(sizeof(OrvoTriColData));
    OrvoTriColData* records = nullptr;
    // The allocator takes an int size, so a larger total leaves records null and the call returns
    // 0.
    if (bytes > 0 && bytes <= 0x7FFFFFFF)
        records = static_cast<OrvoTriColData*>(OrvoMem_ClearedAlloc(int(bytes)));
    if (out) *out = records;
    if (records == nullptr) return 0;

    int filled = 0;
    for (const OrvoColMeshSource& mesh : meshes) {
        unsigned int offset = 0;
        OrvoVertexBuffer* vb = PositionBuffer(mesh, offset);
        if (vb == nullptr) continue;
        const unsigned int stride = vb->GetVertexSize() != 0 ? vb->GetVertexSize() : 12u;
        const unsigned int numVertices = vb->GetNumVertices();
        // Three floats must fit in one vertex: with stride 32 and offset 24, 36 exceeds 32 and the
        // mesh is skipped. Together with the size check this keeps every read below numVertices
        // inside the buffer.
        if (offset + 12u > stride || uint64_t(stride) * numVertices > vb->GetSizeInBytes()) continue;
        const unsigned char* vertices =
            static_cast<const unsigned char*>(vb->Lock(OrvoBuffer::LOCK_READ_ONLY));
        if (vertices == nullptr) continue;
        unsigned int attrOffset = 0, attrStride = 4;
        OrvoVertexBuffer* ab = AttributeBuffer(mesh, attrOffset, attrStride);
        const unsigned char* attrs = nullptr;
        unsigned int numAttrs = 0;
        // When attributes share the position buffer, the lock already held is reused. The unlock
        // after the submesh loop makes the same comparison, so each buffer is unlocked once.
        if (ab == vb) {
            attrs = vertices;
            numAttrs = ab->GetNumVertices();
        } else if (ab != nullptr &&
                   (attrs = static_cast<const unsigned char*>(ab->Lock(OrvoBuffer::LOCK_READ_ONLY)))) {
            numAttrs = ab->GetNumVertices();
        }
        for (const OrvoColSubmeshSource& sub : mesh.submeshes) {
            unsigned int first, end;
            if (!SubmeshRange(sub, false, first, end)) continue;
            OrvoIndexBuffer* ib = sub.indexBuffer.Get();
            const uint16_t* indices = static_cast<const uint16_t*>(ib->Lock(OrvoBuffer::LOCK_READ_ONLY));
            if (indices == nullptr) continue;
            // One or two leftover indices are dropped, as in the counting pass: a range of 8 gives
            // 8 / 3 = 2 triangles. The test against total keeps writes inside the allocation.
            for (unsigned int k = first; k + 3 <= end && filled < total; k += 3) {
                const unsigned int i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
                if (i0 >= numVertices || i1 >= numVertices || i2 >= numVertices) continue;
                OrvoTriColData& t = records[filled++];
                t.vert[0] = ReadPosition(vertices, stride, offset, i0);
                t.vert[1] = ReadPosition(vertices, stride, offset, i1);
                t.vert[2] = ReadPosition(vertices, stride, offset, i2);
                // The normal is the cross product of the edges from corner 0, so its side follows
                // the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
                const OrvoVec3 e1(t.vert[1].x - t.vert[0].x, t.vert[1].y - t.vert[0].y,
                                  t.vert[1].z - t.vert[0].z);
                const OrvoVec3 e2(t.vert[2].x - t.vert[0].x, t.vert[2].y - t.vert[0].y,
                                  t.vert[2].z - t.vert[0].z);
                const OrvoVec3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                                 e1.x * e2.y - e1.y * e2.x);
                const float inv = OrvoMath::InvSqrt(n * n);
                t.normal = OrvoVec3(n.x * inv, n.y * inv, n.z * inv);
                t.vindex[0] = int32_t(i0);
                t.vindex[1] = int32_t(i1);
                t.vindex[2] = int32_t(i2);
                // k counts from the start of the index buffer, not of the submesh, so a range
                // starting at index 30 begins with id 10. Skipped triangles leave gaps, and
                // submeshes with different index buffers can repeat ids.
                t.id = int32_t(k / 3);
                const unsigned int corners[3] = {i0, i1, i2};
                for (int c = 0; c < 3; ++c) {
                    // The default stays for a corner beyond the end of a shorter attribute buffer;
                    // otherwise the 4 raw bytes replace it unconverted.
                    t.attr[c] = mesh.attrDefault;
                    if (attrs != nullptr && corners[c] < numAttrs)
                        std::memcpy(&t.attr[c], attrs + size_t(corners[c]) * attrStride + attrOffset, 4);
                }
                t.userdata = sub.userdata;
            }
            ib->Unlock();
        }
        if (attrs != nullptr && ab != vb) ab->Unlock();
        vb->Unlock();
    }
    // Every counted triangle may have been skipped while filling, so the block is released and a
    // result of 0 still goes with a null pointer.
    if (filled == 0) {
        OrvoMem_Free(records);
        if (out) *out = nullptr;
    }
    return filled;
}

void FreeTriColData(OrvoTriColData* data) {
    if (data != nullptr) OrvoMem_Free(data);
}
