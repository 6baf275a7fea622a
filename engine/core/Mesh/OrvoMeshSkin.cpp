// The skinning side of meshes: compacting the bone indices for the GPU skin program, switching
// between the GPU and the software form, and the two extra streams the software blend reads
// and writes.

#include <cstring>
#include <map>

#include "Common/OrvoAssert.h"
#include "Common/OrvoStdContainers.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Mesh/OrvoMesh.h"
#include "Render/OrvoRenderSystem.h"
#include "Shader/OrvoShaderSource.h"

namespace {

// The attributes that take part in skinning; TellBuffers passes a change of form on to the buffers
// behind them.
const ORVODECLUSAGE kSkinUsages[4] = {ORVODECLUSAGE_POSITION, ORVODECLUSAGE_BLENDINDICES,
                                      ORVODECLUSAGE_BLENDWEIGHT, ORVODECLUSAGE_NORMAL};
// Usage indices that mark the two extra streams: AddSoftBlendVtxBuffer adds elements under them,
// and Upgrade finds the streams again by them.
const unsigned int kBlendInput = ORVO_FAKE_ELEMENT_INDEX;
const unsigned int kBlendOutput = ORVO_FAKE_ELEMENT_INDEX + 1;

int MaxSkinBones() {
    OrvoRenderSystem* system = OrvoRenderSystem::GetCurrent();
    OrvoRenderCapability* capability = system != nullptr ? system->GetCap() : nullptr;
    // Zero when there is no render system or capability; no set of bones fits then, and
    // RebuildSkinWeightIndices reports no GPU skinning.
    return capability != nullptr ? capability->GetMaxNumSkinBones() : 0;
}

// The buffer behind one element of the declaration, or null.
OrvoVertexBuffer* StreamOf(const OrvoVertexDeclaration* declaration, const OrvoVertexBufferBinding* binding,
                           ORVODECLUSAGE usage, unsigned int index, const OrvoVertexElement** element) {
    const OrvoVertexElement* found = declaration->GetElementByUsage(usage, index);
    // Stored before the checks below, so the caller's pointer is set on every path, to null when
    // the declaration has no such element. A buffer that is not null therefore implies an element
    // that is not null.
    if (element != nullptr) *element = found;
    if (found == nullptr || !binding->IsBufferBound(found->GetStream())) return nullptr;
    return binding->GetBuffer(found->GetStream()).Get();
}

void TellBuffers(const OrvoVertexDeclaration* declaration, const OrvoVertexBufferBinding* binding,
                 bool upgrade) {
    // An interleaved buffer is called once for each of these usages it holds: position and normal
    // in one stream mean two calls.
    for (ORVODECLUSAGE usage : kSkinUsages) {
        OrvoVertexBuffer* buffer = StreamOf(declaration, binding, usage, 0, nullptr);
        if (buffer == nullptr) continue;
        if (upgrade)
            buffer->Upgrade();
        else
            buffer->Fallback();
    }
}

// One attribute of a mesh stream: where it starts and how far apart vertices are.
struct Attribute {
    const unsigned char* data = nullptr;
    unsigned int stride = 0;
    // Widened to size_t before multiplying, so large buffers do not overflow 32 bits. With a
    // stride of 32, vertex 3 starts 96 bytes after data.
    const unsigned char* at(unsigned int vertex) const { return data + size_t(stride) * vertex; }
};

}  // namespace

void OrvoMesh::RebuildSkinWeightIndices() {
    // The count doubles as the mark that the work is done, and both outcomes below leave it above
    // zero. A second run would take compacted indices for original ones and lose the way back to
    // the real bones. A missing buffer or failed lock leaves it at zero, so a later call tries
    // again.
    if (m_nSkinBonesUsing != 0 || m_pVertexDeclaration == nullptr || m_pVertexBufferBinding == nullptr)
        return;
    const OrvoVertexElement* element = nullptr;
    OrvoVertexBuffer* buffer =
        StreamOf(m_pVertexDeclaration, m_pVertexBufferBinding, ORVODECLUSAGE_BLENDINDICES, 0, &element);
    if (buffer == nullptr) return;
    unsigned char* bytes = static_cast<unsigned char*>(buffer->Lock(OrvoBuffer::LOCK_NORMAL));
    if (bytes == nullptr) return;
    const unsigned int stride = buffer->GetVertexSize();
    const unsigned int count = buffer->GetNumVertices();
    const unsigned int offset = element->GetOffset();
    OrvoStdMap<unsigned int, unsigned int> compact;
    // Bone 0 is entered first and keeps index 0 even when no vertex uses it. AddSoftBlendVtxBuffer
    // reads index 0 as an empty slot, so it must not go to another bone.
    compact[0] = 0;
    unsigned int largest = 0;
    for (unsigned int v = 0; v < count; ++v) {
        // The second test stops at the end of the vertex when fewer than four bytes follow the
        // offset.
        for (unsigned int k = 0; k < 4 && offset + k < stride; ++k) {
            const unsigned int b = bytes[size_t(stride) * v + offset + k];
            if (b > largest) largest = b;
            if (compact.find(b) == compact.end()) {
                // The size is taken before the insertion, since compact[b] adds the key. For the
                // bytes 7, 3, 7, 0, bone 7 gets 1 and bone 3 gets 2, which makes three distinct
                // entries with bone 0.
                const unsigned int next = unsigned(compact.size());
                compact[b] = next;
            }
        }
    }
    const int distinct = int(compact.size());
    // Allocated before any byte is rewritten, so too many bones or a failed allocation leaves the
    // buffer with its original indices.
    int* reference =
        distinct <= MaxSkinBones() ? static_cast<int*>(OrvoMem_Alloc(distinct * int(sizeof(int)))) : nullptr;
    if (reference == nullptr) {
        m_bSupportGpuSkin = false;
        // With the indices unchanged, the bone table has to reach the highest one: a largest index
        // of 59 needs 60 entries, however few are in use.
        m_nSkinBonesUsing = int(largest) + 1;
    } else {
        // Turns the map round, from new index to original bone; the bytes 7, 3, 7, 0 give the
        // array 0, 7, 3.
        for (const OrvoStdMap<unsigned int, unsigned int>::value_type& entry : compact)
            reference[entry.second] = int(entry.first);
        for (unsigned int v = 0; v < count; ++v)
            for (unsigned int k = 0; k < 4 && offset + k < stride; ++k) {
                unsigned char& b = bytes[size_t(stride) * v + offset + k];
                // The first pass saw every one of these bytes, so the lookup finds each, and with
                // at most 256 distinct values the new index fits in a byte.
                b = static_cast<unsigned char>(compact[b]);
            }
        OrvoMem_Free(m_pSkinBonesRefIdx);
        m_pSkinBonesRefIdx = reference;
        m_bSupportGpuSkin = true;
        m_nSkinBonesUsing = distinct;
    }
    buffer->Unlock();
}

void OrvoMesh::Upgrade() {
    OrvoShaderSourceManager* sources = OrvoShaderSourceManager::GetSingletonPtr();
    OrvoShaderSourcePtr source(sources != nullptr
                                   ? sources->Get(OrvoString("common_vtxskin.ovs"), OrvoString())
                                   : OrvoResourcePtr());
    // Nothing on the mesh has changed yet, so a missing source leaves it in its current form.
    if (source.IsNull()) {
        OrvoAssert::Report("!ptrShader.IsNull()",
                           "OrvoScene::renderSingleUnit: Counldn't find file common_vtxskin.ovs!",
                           ".\\Mesh\\OrvoMesh", "OrvoMesh::Upgrade", 598);
        return;
    }
    // The program is compiled here only when this call is the one that loads the source; once it
    // is loaded, both steps are skipped.
    if (!source->IsLoaded()) {
        source->Load(0xFFFFFFFFu);
        if (OrvoGpuProgramManager* programs = OrvoGpuProgramManager::GetSingletonPtr()) {
            OrvoGpuProgramPtr program(
                programs->Get(OrvoString(OrvoShader::kSkinVertexProgram), OrvoString()));
            if (!program.IsNull() && !program->IsCompiled()) program->Compile();
        }
    }
    if (!m_pShader.IsNull() && m_pShader->IsLoaded()) m_pShader->AddSkinVertexShader();
    if (m_pVertexDeclaration == nullptr || m_pVertexBufferBinding == nullptr) return;
    const OrvoVertexElement* input =
        m_pVertexDeclaration->GetElementByUsage(ORVODECLUSAGE_POSITION, kBlendInput);
    const OrvoVertexElement* output =
        m_pVertexDeclaration->GetElementByUsage(ORVODECLUSAGE_POSITION, kBlendOutput);
    // Unbinding comes first because the stream numbers are read from the very elements that
    // RemoveFakeElements takes away.
    if (input != nullptr && output != nullptr) {
        m_pVertexBufferBinding->Unbind(input->GetStream());
        m_pVertexBufferBinding->Unbind(output->GetStream());
        m_pVertexDeclaration->RemoveFakeElements();
    }
    TellBuffers(m_pVertexDeclaration, m_pVertexBufferBinding, true);
    for (OrvoSubmesh* submesh : m_listSubmeshes) submesh->Upgrade();
}

// Takes back the shader part of Upgrade and tells the buffers, but does not restore blend streams
// that Upgrade removed; AddSoftBlendVtxBuffer has to build those again.
void OrvoMesh::Fallback() {
    if (!m_pShader.IsNull() && m_pShader->IsLoaded()) m_pShader->DelSkinVertexShader();
    if (m_pVertexDeclaration != nullptr && m_pVertexBufferBinding != nullptr)
        TellBuffers(m_pVertexDeclaration, m_pVertexBufferBinding, false);
    for (OrvoSubmesh* submesh : m_listSubmeshes) submesh->Fallback();
}

void OrvoMesh::AddSoftBlendVtxBuffer(bool byteOffsets) {
    if (m_pVertexDeclaration == nullptr || m_pVertexBufferBinding == nullptr) return;
    if (m_pVertexDeclaration->HasFakeElement()) return;
    const OrvoVertexElement *ePosition, *eIndices, *eWeights, *eNormal;
    OrvoVertexBuffer* positions =
        StreamOf(m_pVertexDeclaration, m_pVertexBufferBinding, ORVODECLUSAGE_POSITION, 0, &ePosition);
    OrvoVertexBuffer* indices =
        StreamOf(m_pVertexDeclaration, m_pVertexBufferBinding, ORVODECLUSAGE_BLENDINDICES, 0, &eIndices);
    OrvoVertexBuffer* weights =
        StreamOf(m_pVertexDeclaration, m_pVertexBufferBinding, ORVODECLUSAGE_BLENDWEIGHT, 0, &eWeights);
    OrvoVertexBuffer* normals =
        StreamOf(m_pVertexDeclaration, m_pVertexBufferBinding, ORVODECLUSAGE_NORMAL, 0, &eNormal);
    // Normals are optional: without them the records and the output simply carry no normal.
    if (positions == nullptr || indices == nullptr || weights == nullptr) return;
    const unsigned int count = positions->GetNumVertices();
    // Streams shorter than the positions cannot feed every vertex.
    if (indices->GetNumVertices() < count || weights->GetNumVertices() < count ||
        (normals != nullptr && normals->GetNumVertices() < count))
        return;
    // The size in bytes of one blended vertex: a four-float position, plus a four-float normal if
    // there is one. An input record adds 16 bytes of bone slots and 16 of weights, so it takes 64
    // bytes with normals and 48 without.
    const unsigned int d = normals != nullptr ? 32u : 16u;
    // The input stream takes this number and the output stream the next.
    const unsigned int s = m_pVertexBufferBinding->GetHighIndex();
    OrvoVertexBufferPtr input(new OrvoSoftwareVertexBuffer(d + 32, count, OrvoBuffer::USAGE_SOFTWARE));
    OrvoVertexBufferPtr output(new OrvoSoftwareVertexBuffer(d, count, OrvoBuffer::USAGE_SOFTWARE));
    if (input.IsNull() || output.IsNull()) return;

    Attribute p, n, b, w;
    p.data = static_cast<const unsigned char*>(positions->Lock(OrvoBuffer::LOCK_READ_ONLY));
    b.data = static_cast<const unsigned char*>(indices->Lock(OrvoBuffer::LOCK_READ_ONLY));
    w.data = static_cast<const unsigned char*>(weights->Lock(OrvoBuffer::LOCK_READ_ONLY));
    if (normals != nullptr)
        n.data = static_cast<const unsigned char*>(normals->Lock(OrvoBuffer::LOCK_READ_ONLY));
    // The old contents can be discarded, as the loop writes every byte of each record.
    unsigned char* records = static_cast<unsigned char*>(input->Lock(OrvoBuffer::LOCK_DISCARD));
    const bool readable = p.data && b.data && w.data && (normals == nullptr || n.data) && records;
    if (readable) {
        // Offsets are added only once all locks have succeeded. On failure a null pointer stays
        // null, so the tests before the Unlock calls still tell which buffers were locked.
        p.data += ePosition->GetOffset();
        p.stride = positions->GetVertexSize();
        b.data += eIndices->GetOffset();
        b.stride = indices->GetVertexSize();
        w.data += eWeights->GetOffset();
        w.stride = weights->GetVertexSize();
        if (normals != nullptr) {
            n.data += eNormal->GetOffset();
            n.stride = normals->GetVertexSize();
        }
        for (unsigned int v = 0; v < count; ++v) {
            float* record = reinterpret_cast<float*>(records + size_t(d + 32) * v);
            std::memcpy(record, p.at(v), 12);
            // A fourth component of 1 lets the translation in a bone matrix move the position; the
            // 0 given to the normal keeps translation out of it.
            record[3] = 1.0f;
            if (normals != nullptr) {
                std::memcpy(record + 4, n.at(v), 12);
                record[7] = 0.0f;
            }
            float weight[3];
            std::memcpy(weight, w.at(v), 12);
            const unsigned char* bone = b.at(v);
            uint32_t* slots = reinterpret_cast<uint32_t*>(record + d / 4);
            float* blend = record + d / 4 + 4;
            for (int k = 0; k < 4; ++k) {
                // Index 0 means an empty slot, whose weight is dropped as well. With byteOffsets,
                // bones 5, 2, 0, 0 give the slots 320, 128, 0, 0.
                const bool used = bone[k] != 0;
                slots[k] = used ? (byteOffsets ? uint32_t(bone[k]) * 64u : uint32_t(bone[k])) : 0u;
                // Three weights are read per vertex and the fourth is what remains of 1: 0.5, 0.25
                // and 0.125 leave 0.125.
                blend[k] = used ? (k < 3 ? weight[k] : 1.0f - weight[0] - weight[1] - weight[2]) : 0.0f;
            }
        }
    }
    if (records != nullptr) input->Unlock();
    if (n.data != nullptr) normals->Unlock();
    if (w.data != nullptr) weights->Unlock();
    if (b.data != nullptr) indices->Unlock();
    if (p.data != nullptr) positions->Unlock();
    // The declaration and binding are still untouched here, so a failed lock leaves the mesh as it
    // was and the call can be repeated.
    if (!readable) return;

    // The offsets must match the records written above: 0, 16, 32 and 48 with normals; 0, 16 and
    // 32 without.
    m_pVertexDeclaration->AddElement(s, 0, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_POSITION, kBlendInput);
    if (normals != nullptr)
        m_pVertexDeclaration->AddElement(s, 16, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_NORMAL, kBlendInput);
    m_pVertexDeclaration->AddElement(s, d, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_BLENDINDICES, kBlendInput);
    m_pVertexDeclaration->AddElement(s, d + 16, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_BLENDWEIGHT, kBlendInput);
    m_pVertexBufferBinding->Bind(s, input);
    // The output has the layout of the first d bytes of an input record, without bones or weights.
    // Its contents are not filled here.
    m_pVertexDeclaration->AddElement(s + 1, 0, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_POSITION, kBlendOutput);
    if (normals != nullptr)
        m_pVertexDeclaration->AddElement(s + 1, 16, ORVODECLTYPE_FLOAT4, ORVODECLUSAGE_NORMAL, kBlendOutput);
    m_pVertexBufferBinding->Bind(s + 1, output);
}

// ---- submeshes ----

void OrvoSubmesh::Upgrade() {
    if (!m_pShader.IsNull() && m_pShader->IsLoaded()) m_pShader->AddSkinVertexShader();
    // A submesh without an index buffer changes only its shader.
    if (!m_pIndexBuffer.IsNull()) m_pIndexBuffer->Upgrade();
}

// Called by OrvoMesh::Fallback after the vertex buffers were told, so that the index buffer
// follows them into the same form.
void OrvoSubmesh::Fallback() {
    if (!m_pShader.IsNull() && m_pShader->IsLoaded()) m_pShader->DelSkinVertexShader();
    if (!m_pIndexBuffer.IsNull()) m_pIndexBuffer->Fallback();
}
