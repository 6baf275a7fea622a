// The entity's stencil shadow volume and its toon shading and outlines: the derived meshes
// built from the mesh (and its edge list) and what is rewritten per light and frame.

#include <cstring>

#include "Buffer/OrvoVertexDeclaration.h"
#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Mesh/OrvoEdgeList.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Render/OrvoRenderWorkBuffer.h"

namespace {

const char* const kSource = ".\\Object\\OrvoEntity";
// A new volume starts with the depth-pass shader; writeShadowVolumeIndices switches between this
// one and the depth-fail one whenever it rewrites the indices.
const char* const kZPass = "common/shadow_volume_zpass";
const char* const kZFail = "common/shadow_volume_zfail";
const char* const kHullShader = "common/toon_outline";
const char* const kFinShader = "common/toon_outline2";
// Sixteen-bit indices reach 65,535: the two halves of a volume hold at most this many each.
const unsigned int kMaxCommonVertices = 32768;

// Without a current matrix stack the mesh is treated as standing at the world origin, so the
// callers need no null check of their own.
const OrvoMat4A16& CurrentWorld() {
    const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent();
    return stack != nullptr ? stack->GetTop() : mat4_identity;
}

// Rounds up to a multiple of four: 0 stays 0, 5 becomes 8 and 8 stays 8.
unsigned int RoundUp4(unsigned int n) {
    return (n + 3u) & ~3u;
}

float Dot(const float* a, const OrvoVec3& b) {
    return a[0] * b.x + a[1] * b.y + a[2] * b.z;
}

// A direction through a matrix (no translation).
OrvoVec3 TransformDirection(const OrvoVec3& d, const OrvoMat4& m) {
    // Vectors are rows here, so the sums run down the columns, and row 3, the translation, is left
    // out. The result is not normalised: a scaling matrix changes its length, which
    // modelLightDirection relies on.
    return OrvoVec3(d.x * m[0].x + d.y * m[1].x + d.z * m[2].x, d.x * m[0].y + d.y * m[1].y + d.z * m[2].y,
                    d.x * m[0].z + d.y * m[1].z + d.z * m[2].z);
}

void BoxCorners(const OrvoAABB& box, OrvoVec3 corners[8]) {
    const OrvoVec3& a = box.GetMin();
    const OrvoVec3& b = box.GetMax();
    // Bits 0, 1 and 2 of the index pick the maximum on x, y and z. Corner 5 (binary 101) is
    // therefore (b.x, a.y, b.z).
    for (int i = 0; i < 8; ++i)
        corners[i] = OrvoVec3(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
}

void SetShaderOnce(OrvoSubmesh* submesh, const char* name) {
    // The name is compared first, so a shader that stays the same from one index pass to the next
    // is not set again.
    if (submesh->GetShaderName() != name) submesh->SetShader(OrvoString(name));
}

// One vertex element's bytes in a locked stream.
struct StreamView {
    // A plain pointer that holds no reference: the mesh's binding must keep the buffer alive until
    // Unlock has run.
    OrvoVertexBuffer* buffer = nullptr;
    const unsigned char* data = nullptr;
    unsigned int stride = 0;
    // Returns true only with the buffer locked. After a failure data is still null in a fresh
    // view, so calling Unlock is harmless and callers may unlock without tracking which lock
    // succeeded.
    bool Lock(const OrvoMesh& mesh, ORVODECLUSAGE usage, unsigned int index, OrvoBuffer::LOCK mode) {
        const OrvoVertexDeclaration* declaration = mesh.GetVertexDeclaration();
        const OrvoVertexBufferBinding* binding = mesh.GetVertexBufferBinding();
        const OrvoVertexElement* element =
            declaration ? declaration->GetElementByUsage(usage, index) : nullptr;
        if (element == nullptr || !binding->IsBufferBound(element->GetStream())) return false;
        buffer = binding->GetBuffer(element->GetStream()).Get();
        if (buffer == nullptr) return false;
        data = static_cast<const unsigned char*>(buffer->Lock(mode));
        if (data == nullptr) return false;
        // The element's offset is added once here, so Get has to step by the stride alone. With an
        // offset of 12 and a stride of 32, vertex 2 is read from byte 12 + 64 = 76 of the buffer.
        data += element->GetOffset();
        stride = buffer->GetVertexSize();
        return true;
    }
    void Unlock() {
        if (data != nullptr) buffer->Unlock();
        data = nullptr;
    }
    OrvoVec3 Get(unsigned int vertex) const {
        OrvoVec3 v;
        // Copies three floats whatever type the element declares, so the view suits FLOAT3
        // elements such as positions and normals. The vertex number is not checked; callers keep
        // it below Count().
        std::memcpy(&v.x, data + size_t(stride) * vertex, 12);
        return v;
    }
    unsigned int Count() const { return buffer != nullptr ? buffer->GetNumVertices() : 0; }
};

// A mesh of one position stream with one triangle-list submesh, as volumes and fins are.
OrvoMeshPtr MakeIndexedMesh(const OrvoString& name, unsigned int vertices, bool shadowCopy,
                            unsigned int indices, const char* shader, unsigned char** data) {
    // On success the vertex buffer is handed back still locked through data, and the caller must
    // pass that pointer to UnlockVertices. The early returns leave data untouched, so callers set
    // it to null beforehand. A failed lock still yields a mesh, with a null pointer.
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    if (buffers == nullptr) return OrvoMeshPtr();
    OrvoMeshPtr mesh(new OrvoMesh(name));
    OrvoVertexBufferPtr vb =
        buffers->CreateVertexBuffer(12, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, shadowCopy);
    OrvoIndexBufferPtr ib = buffers->CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, indices,
                                                       OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    if (mesh.IsNull() || vb.IsNull() || ib.IsNull()) return OrvoMeshPtr();
    OrvoVertexDeclaration* declaration = buffers->CreateVertexDeclaration();
    OrvoVertexBufferBinding* binding = buffers->CreateVertexBufferBinding();
    declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    *data = static_cast<unsigned char*>(vb->Lock(OrvoBuffer::LOCK_DISCARD));
    // Callers fill only part of the buffer: the padding behind each half, and the far half of a
    // new volume, would otherwise hold undefined bytes.
    if (*data != nullptr) std::memset(*data, 0, size_t(vertices) * 12);
    binding->Bind(0, vb);
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);
    OrvoSubmesh* submesh = mesh->CreateSubmesh();
    submesh->SetShader(OrvoString(shader));
    submesh->SetPrimitiveType(ORVOPT_TRIANGLELIST);
    // The index range starts empty, so nothing is drawn from this submesh until an index pass has
    // written the buffer and set the count.
    submesh->SetIndexBuffer(ib, 0, 0, false);
    return mesh;
}

// Counterpart of MakeIndexedMesh: a null pointer means that the lock failed and there is nothing
// to release.
void UnlockVertices(const OrvoMeshPtr& mesh, unsigned char* data) {
    if (data != nullptr) mesh->GetVertexBufferBinding()->GetBuffer(0)->Unlock();
}

}  // namespace

// ---- shadow volumes ----

OrvoVec3 OrvoEntity::modelLightDirection(const OrvoLight* light) {
    // The length is left as the inverse world matrix makes it, so that the extrusion distance
    // holds in world units. For a mesh scaled by 2 a unit direction becomes 0.5 long; a distance
    // of 100 then moves a vertex 50 units in the mesh's frame, which the world matrix turns back
    // into 100.
    return TransformDirection(light->GetDirection(), CurrentWorld().Inverse());
}

void OrvoEntity::buildShadowVolumeMesh() {
    // The old volume goes first, so each early return below leaves the entity without one rather
    // than with a volume that no longer fits the mesh.
    m_pShadowVolumeMesh.SetNull();
    m_pEdgeData = m_pMesh->BuildEdgeData();
    if (m_pEdgeData == nullptr) return;
    const unsigned int common = unsigned(m_pEdgeData->commonVertices.Num());
    // The limit itself still fits: 32,768 positions give 65,536 vertices in two halves, whose
    // highest index is 65,535. The value is a multiple of four, so the rounding below cannot push
    // it over.
    if (common > kMaxCommonVertices) {
        OrvoAssert::Report(
            "nCommonVertices <= 32768",
            "The mesh has too many positions for a shadow volume of 16-bit indices; it casts none.", kSource,
            "OrvoEntity::buildShadowVolumeMesh", __LINE__);
        return;
    }
    // Both halves get the padded size, and the index code recovers it as half the vertex count.
    // With 10 positions n is 12, so the far copy of vertex i is vertex 12 + i. For the index
    // count, 12 triangles and 18 edges reserve 36 + 162 = 198.
    const unsigned int n = RoundUp4(common);
    // The worst case: every triangle in the front cap, every edge a side quad and a back-cap
    // triangle.
    const unsigned int indices = 3u * unsigned(m_pEdgeData->triangles.Num()) +
                                 kShadowIndicesPerEdge * unsigned(m_pEdgeData->edges.Num());
    unsigned char* data = nullptr;
    OrvoMeshPtr volume = MakeIndexedMesh(m_pMesh->GetName() + "_ShadowVolume", 2 * n, true,
                                         indices > 0 ? indices : 1, kZPass, &data);
    if (volume.IsNull()) return;
    // Only the near half is filled here, as it does not depend on a light. The far half stays zero
    // until extrudeShadowVolumeVertices runs, which must happen before the volume is drawn.
    if (data != nullptr)
        for (unsigned int i = 0; i < common; ++i)
            std::memcpy(data + 12u * i, m_pEdgeData->commonVertices[int(i)].position, 12);
    UnlockVertices(volume, data);
    m_pShadowVolumeMesh = volume;
}

void OrvoEntity::extrudeShadowVolumeVertices(const OrvoLight* light) {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    OrvoVertexBuffer* vb = m_pShadowVolumeMesh->GetVertexBufferBinding()->GetBuffer(0).Get();
    // The lock must keep the contents, because the far half is computed from the near half in the
    // same buffer; discarding would lose the positions. This is also why the volume's vertex
    // buffer is created with a shadow copy.
    float* v = vb != nullptr ? static_cast<float*>(vb->Lock(OrvoBuffer::LOCK_NORMAL)) : nullptr;
    if (v == nullptr || scene == nullptr) {
        // The buffer may already be locked when the scene turns out to be missing, so it is
        // released before leaving.
        if (v != nullptr) vb->Unlock();
        return;
    }
    const OrvoVec3 d = modelLightDirection(light);
    const float e = scene->GetShadowExtrudeDistance();
    const unsigned int h = vb->GetNumVertices() / 2;
    // Each vertex of the near half is written h places further on, moved by d times e. With h =
    // 12, vertex 3 (floats 9 to 11) yields vertex 15 (floats 45 to 47). The near half is never
    // changed, so the pass can be repeated for the next light.
    for (unsigned int i = 0; i < h; ++i) {
        v[3 * (h + i) + 0] = v[3 * i + 0] + d.x * e;
        v[3 * (h + i) + 1] = v[3 * i + 1] + d.y * e;
        v[3 * (h + i) + 2] = v[3 * i + 2] + d.z * e;
    }
    vb->Unlock();
}

void OrvoEntity::generateShadowVolumeIndices(const OrvoLight* light) {
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (work == nullptr || m_pEdgeData == nullptr) return;
    work->Push();
    const int triangles = m_pEdgeData->triangles.Num();
    // The extra four bytes keep the request above zero for a mesh without triangles. The flags
    // live in the work buffer, so they must not be used after the Pop below, which also runs when
    // this request fails.
    unsigned char* lit = static_cast<unsigned char*>(work->Get(4u * unsigned(triangles) + 4u));
    if (lit != nullptr) {
        const OrvoVec3 d = modelLightDirection(light);
        // Normal and direction are both in the mesh's frame. A triangle is lit when its normal
        // points against the light: normal (0, 1, 0) with direction (0, -1, 0) gives -1. One lying
        // edge-on gives 0 and counts as unlit.
        for (int t = 0; t < triangles; ++t) lit[t] = Dot(m_pEdgeData->triangles[t].normal, d) < 0.0f;
        writeShadowVolumeIndices(light, lit);
    }
    work->Pop();
}

void OrvoEntity::writeShadowVolumeIndices(const OrvoLight* light, const unsigned char* lit) {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoView* view = OrvoView::GetCurrent();
    OrvoSubmesh* submesh = m_pShadowVolumeMesh->GetSubmesh(0u);
    if (scene == nullptr || view == nullptr || submesh == nullptr || submesh->GetIndexBuffer().IsNull())
        return;
    const float e = scene->GetShadowExtrudeDistance();
    const OrvoFrustum& frustum = view->GetFrustum();
    OrvoAABB caster;
    // The culling and near-plane tests below work in world space, on the mesh's box and on that
    // box pushed away from the light, so no vertex has to be examined.
    caster.FromTransformedAABB(m_pMesh->GetAABB(), CurrentWorld());
    OrvoVec3 corners[8], far[8];
    BoxCorners(caster, corners);
    const OrvoVec3& lightDir = light->GetDirection();
    for (int i = 0; i < 8; ++i) {
        if (light->GetType() == OrvoLight::LT_DIRECTIONAL) {
            far[i] = OrvoVec3(corners[i].x + lightDir.x * e, corners[i].y + lightDir.y * e,
                              corners[i].z + lightDir.z * e);
            continue;
        }
        const OrvoVec3& l = light->GetPosition();
        const OrvoVec3 r(corners[i].x - l.x, corners[i].y - l.y, corners[i].z - l.z);
        const float lengthSqr = r.x * r.x + r.y * r.y + r.z * r.z;
        // Scales the offset from the light to length e. For r = (3, 0, 4), of length 5, and e =
        // 100, f is 20 and the corner moves by (60, 0, 80). A corner exactly at the light has no
        // direction and stays put, which avoids dividing by zero.
        const float f = lengthSqr > 0.0f ? e * OrvoMath::InvSqrt(lengthSqr) : 0.0f;
        far[i] = OrvoVec3(corners[i].x + r.x * f, corners[i].y + r.y * f, corners[i].z + r.z * f);
    }
    OrvoAABB extruded;
    extruded.Clear();
    for (const OrvoVec3& c : far) extruded.AddPoint(c);
    const bool casterInView = !frustum.CullAABB(caster);
    const bool farInView = !frustum.CullAABB(extruded);
    const OrvoMat3& axis = frustum.GetAxis();
    const OrvoVec3 f(axis[2].x, axis[2].y, axis[2].z);
    const OrvoVec3& o = frustum.GetOrigin();
    const float nearD = frustum.GetNearDistance();
    // Distance of the near plane along the view direction f. With the eye at the origin looking
    // along +z and a near distance of 1 it is 1, so a corner at z = 0.5 gives -0.5 and lies behind
    // the plane.
    const float planeD = f.x * (o.x + nearD * f.x) + f.y * (o.y + nearD * f.y) + f.z * (o.z + nearD * f.z);
    // Depth-pass counting goes wrong when the near plane cuts the volume. One corner of either box
    // behind that plane is enough to choose the depth-fail shader. The test is coarse: a box
    // beside the camera can choose it too.
    bool zfail = false;
    for (int i = 0; i < 8 && !zfail; ++i)
        zfail = f.x * corners[i].x + f.y * corners[i].y + f.z * corners[i].z - planeD < 0.0f;
    for (int i = 0; i < 8 && !zfail; ++i)
        zfail = f.x * far[i].x + f.y * far[i].y + f.z * far[i].z - planeD < 0.0f;
    SetShaderOnce(submesh, zfail ? kZFail : kZPass);
    // Depth-pass counting needs no far cap, and with depth-fail it is left out when the extruded
    // box is outside the frustum.
    const bool backCap = zfail && farInView;

    OrvoIndexBuffer& ib = *submesh->GetIndexBuffer();
    // The whole list is written anew, so the old indices can be discarded. If the lock fails, the
    // submesh keeps its previous range.
    uint16_t* out = static_cast<uint16_t*>(ib.Lock(OrvoBuffer::LOCK_DISCARD));
    if (out == nullptr) return;
    const unsigned int limit = ib.GetNumIndices();
    const unsigned int h = m_pShadowVolumeMesh->GetVertexBufferBinding()->GetBuffer(0)->GetNumVertices() / 2;
    unsigned int written = 0;
    bool haveCentre = false;
    uint16_t centre = 0;
    for (const OrvoEdgeData::Edge& edge : m_pEdgeData->edges) {
        const bool firstLit = lit[edge.triIndex[0]] != 0;
        // A silhouette edge separates a lit triangle from an unlit one. An open edge has a single
        // triangle, so it qualifies when that one is lit, and its second triangle index is not
        // read.
        const bool qualifies = edge.open ? firstLit : firstLit != (lit[edge.triIndex[1]] != 0);
        if (!qualifies) continue;
        const unsigned int a = edge.sharedVertIndex[0], b = edge.sharedVertIndex[1];
        // The edge's ends are swapped depending on which of its triangles is lit, which keeps the
        // winding of the side quads consistent. With a = 2, b = 5, h = 12 and the first triangle
        // lit, p is 5 and q is 2, and the quad is 5, 2, 14, 14, 17, 5.
        const uint16_t p = uint16_t(firstLit ? b : a), q = uint16_t(firstLit ? a : b);
        // Room for the side quad and the cap triangle is checked together, so neither write below
        // needs a test of its own.
        if (written + kShadowIndicesPerEdge > limit) break;
        const uint16_t quad[6] = {p, q, uint16_t(q + h), uint16_t(q + h), uint16_t(p + h), p};
        std::memcpy(out + written, quad, sizeof quad);
        written += 6;
        if (!backCap) continue;
        // The far cap is a fan around one extruded vertex, taken from the first silhouette edge,
        // whose own triangle would have no area. Every later edge adds one triangle, in whatever
        // order the edges come. A loop of four edges gives three triangles, one of them flat
        // because it touches the centre again.
        if (!haveCentre) {
            centre = uint16_t(q + h);
            haveCentre = true;
            continue;
        }
        const uint16_t fan[3] = {centre, uint16_t(p + h), uint16_t(q + h)};
        std::memcpy(out + written, fan, sizeof fan);
        written += 3;
    }
    if (casterInView) {
        // The near cap reuses the lit triangles with their own winding. The limit is tested for a
        // whole triangle, so the list never ends in the middle of one.
        for (int t = 0; t < m_pEdgeData->triangles.Num() && written + 3 <= limit; ++t) {
            if (!lit[t]) continue;
            for (int c = 0; c < 3; ++c)
                out[written++] = uint16_t(m_pEdgeData->triangles[t].sharedVertIndex[c]);
        }
    }
    ib.Unlock();
    // Sets the same buffer again to record how many indices are valid now; the buffer itself is
    // sized for the worst case and is mostly longer.
    submesh->SetIndexBuffer(submesh->GetIndexBuffer(), 0, written, false);
}

// ---- toon shading and outlines ----

void OrvoEntity::buildFinOutlineMesh(bool shadowCopy, const unsigned char* normals,
                                     unsigned int normalStride) {
    m_pOutlineMesh.SetNull();
    // Edge data must have been built by the caller. Every return from here on leaves the entity
    // without an outline mesh, so users of it must expect null.
    if (m_pEdgeData == nullptr) return;
    const unsigned int common = unsigned(m_pEdgeData->commonVertices.Num());
    if (common > kMaxCommonVertices) return;
    const unsigned int n = RoundUp4(common);
    const unsigned int edges = unsigned(m_pEdgeData->edges.Num());
    unsigned char* data = nullptr;
    OrvoMeshPtr fins = MakeIndexedMesh(m_pMesh->GetName() + "_outline", 2 * n, shadowCopy,
                                       edges > 0 ? 6 * edges : 1, kFinShader, &data);
    if (fins.IsNull()) return;
    // Without normals both halves stay zero and the caller has to fill them before the fins are
    // drawn.
    if (data != nullptr && normals != nullptr) {
        float* v = reinterpret_cast<float*>(data);
        for (unsigned int i = 0; i < common; ++i) {
            const OrvoEdgeData::CommonVertex& cv = m_pEdgeData->commonVertices[int(i)];
            float normal[3];
            // Vertices sharing a position are merged in the edge data, so the normal comes from
            // the one mesh vertex that originalIndex names.
            std::memcpy(normal, normals + size_t(normalStride) * unsigned(cv.originalIndex), 12);
            for (int c = 0; c < 3; ++c) {
                v[3 * i + c] = cv.position[c];
                // The width is baked into the far half, so a new width takes effect only after a
                // rebuild. Position (1, 0, 0) with normal (0, 1, 0) and width 0.1 gives the outer
                // vertex (1, 0.1, 0).
                v[3 * (n + i) + c] = cv.position[c] + normal[c] * m_fOutlineWidth;
            }
        }
    }
    UnlockVertices(fins, data);
    m_pOutlineMesh = fins;
}

void OrvoEntity::cloneSoftwareToonMesh() {
    if (m_bToonShade) {
        // The clone shares the mesh's buffers but has its own declaration and binding, so the
        // stream added below does not show up in the mesh itself.
        m_pToonMesh = m_pMesh->Clone(m_pMesh->GetName() + "_toonshade", false);
        OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
        OrvoVertexDeclaration* declaration =
            m_pToonMesh.IsNull() ? nullptr : m_pToonMesh->GetVertexDeclaration();
        OrvoVertexBufferBinding* binding =
            m_pToonMesh.IsNull() ? nullptr : m_pToonMesh->GetVertexBufferBinding();
        if (buffers != nullptr && declaration != nullptr && binding != nullptr && binding->IsBufferBound(0)) {
            declaration->CloseGapsInStream();
            // One past the highest declared stream, so the intensities disturb no existing
            // element. The buffer holds one float per vertex and is dynamic because
            // softwareToonGenTexCoordByLights rewrites it.
            const unsigned int stream = declaration->GetMaxStream() + 1;
            declaration->AddElement(stream, 0, ORVODECLTYPE_FLOAT1, ORVODECLUSAGE_TEXCOORD, 1);
            binding->Bind(stream, buffers->CreateVertexBuffer(4, binding->GetBuffer(0)->GetNumVertices(),
                                                              OrvoBuffer::USAGE_DYNAMIC_WRITE_ONLY, false));
        }
    }
    const uint32_t mode = m_nOutlineMode;
    // The hull is tested first: when both outline bits are set, no fins are built.
    if ((mode & OUTLINE_HULL) != 0) {
        m_pOutlineMesh = m_pMesh->Clone(m_pMesh->GetName() + "_outline", false);
        StreamView positions, normals;
        OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
        // The tests run in order and stop at the first failure, so normals are not locked unless
        // positions are. The unlocks further down cope with either case.
        const bool readable =
            buffers != nullptr && !m_pOutlineMesh.IsNull() &&
            positions.Lock(*m_pOutlineMesh, ORVODECLUSAGE_POSITION, 0, OrvoBuffer::LOCK_NORMAL) &&
            normals.Lock(*m_pOutlineMesh, ORVODECLUSAGE_NORMAL, 0, OrvoBuffer::LOCK_NORMAL);
        OrvoVertexBufferPtr hull;
        if (readable)
            hull = buffers->CreateVertexBuffer(12, positions.Count(), OrvoBuffer::USAGE_STATIC_WRITE_ONLY,
                                               false);
        float* out = hull.IsNull() ? nullptr : static_cast<float*>(hull->Lock(OrvoBuffer::LOCK_DISCARD));
        if (out != nullptr) {
            const unsigned int count =
                positions.Count() < normals.Count() ? positions.Count() : normals.Count();
            for (unsigned int i = 0; i < count; ++i) {
                const OrvoVec3 p = positions.Get(i), nv = normals.Get(i);
                out[3 * i + 0] = p.x + nv.x * m_fOutlineWidth;
                out[3 * i + 1] = p.y + nv.y * m_fOutlineWidth;
                out[3 * i + 2] = p.z + nv.z * m_fOutlineWidth;
            }
            hull->Unlock();
        }
        // Both views are released before the hull is bound, since binding it may replace the very
        // buffer they point to.
        normals.Unlock();
        positions.Unlock();
        if (hull.IsNull()) {
            // A mesh without normals has no hull.
            m_pOutlineMesh.SetNull();
            return;
        }
        OrvoVertexDeclaration* declaration = m_pOutlineMesh->GetVertexDeclaration();
        // The hull's positions are packed: the position element moves to a stream of its own.
        const OrvoVertexElement* element = declaration->GetElementByUsage(ORVODECLUSAGE_POSITION, 0);
        const unsigned int stream = element->GetStream();
        // The hull buffer can take over the position stream only if that stream holds nothing but
        // positions. Where position and normal share a stream with a stride of 24, replacing the
        // buffer would lose the normals, so the position element is moved instead.
        if (element->GetOffset() != 0 ||
            m_pOutlineMesh->GetVertexBufferBinding()->GetBuffer(stream)->GetVertexSize() != 12) {
            const unsigned int own = m_pOutlineMesh->GetVertexBufferBinding()->GetHighIndex();
            declaration->RemoveElement(ORVODECLUSAGE_POSITION, 0);
            declaration->AddElement(own, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
            m_pOutlineMesh->GetVertexBufferBinding()->Bind(own, hull);
        } else {
            m_pOutlineMesh->GetVertexBufferBinding()->Bind(stream, hull);
        }
        m_pOutlineMesh->SetShader(OrvoString(kHullShader));
        // The submeshes were copied with the shaders of the mesh, so each is switched to the hull
        // shader as well.
        for (unsigned int i = 0; i < m_pOutlineMesh->GetNumSubmeshes(); ++i)
            m_pOutlineMesh->GetSubmesh(i)->SetShader(OrvoString(kHullShader));
    } else if ((mode & OUTLINE_FIN) != 0) {
        m_pEdgeData = m_pMesh->BuildEdgeData();
        StreamView normals;
        if (normals.Lock(*m_pMesh, ORVODECLUSAGE_NORMAL, 0, OrvoBuffer::LOCK_NORMAL)) {
            // The normals are read straight from the locked buffer, so it is unlocked only after
            // the build. The fins are not read back later, hence no shadow copy.
            buildFinOutlineMesh(false, normals.data, normals.stride);
            normals.Unlock();
        } else {
            m_pOutlineMesh.SetNull();
        }
    } else if (mode != 0 || !m_bToonShade) {
        m_pOutlineMesh.SetNull();
    }
}

void OrvoEntity::writeFinIndices(const unsigned char* facing) {
    OrvoSubmesh* submesh = m_pOutlineMesh->GetSubmesh(0u);
    if (submesh == nullptr || submesh->GetIndexBuffer().IsNull()) return;
    OrvoIndexBuffer& ib = *submesh->GetIndexBuffer();
    uint16_t* out = static_cast<uint16_t*>(ib.Lock(OrvoBuffer::LOCK_DISCARD));
    if (out == nullptr) return;
    const unsigned int h = m_pOutlineMesh->GetVertexBufferBinding()->GetBuffer(0)->GetNumVertices() / 2;
    const unsigned int limit = ib.GetNumIndices();
    unsigned int written = 0;
    for (const OrvoEdgeData::Edge& edge : m_pEdgeData->edges) {
        const bool first = facing[edge.triIndex[0]] != 0;
        // Same silhouette rule as for shadow volumes, with the triangle's side towards the eye in
        // place of the light.
        const bool qualifies = edge.open ? first : first != (facing[edge.triIndex[1]] != 0);
        if (!qualifies || written + 6 > limit) continue;
        const uint16_t a = uint16_t(edge.sharedVertIndex[0]), b = uint16_t(edge.sharedVertIndex[1]);
        // Two triangles join the edge to its copy pushed out along the normals. For a = 2, b = 5
        // and h = 8 they are 2, 10, 5 and 5, 10, 13. The order follows the stored edge whichever
        // triangle faces the eye, so fins may wind either way.
        const uint16_t fin[6] = {a, uint16_t(a + h), b, b, uint16_t(a + h), uint16_t(b + h)};
        std::memcpy(out + written, fin, sizeof fin);
        written += 6;
    }
    ib.Unlock();
    submesh->SetIndexBuffer(submesh->GetIndexBuffer(), 0, written, false);
}

void OrvoEntity::generateToonOutlineIndices() {
    const OrvoView* view = OrvoView::GetCurrent();
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (view == nullptr || work == nullptr || m_pEdgeData == nullptr) return;
    // The inverse of world times view takes the view-space origin, which is the eye, into the
    // mesh's frame; row 3 of the result is that point. The triangles can then be tested without
    // transforming them.
    const OrvoMat4A16 toEye = (CurrentWorld() * view->GetViewMatrix()).Inverse();
    const OrvoVec3 eye(toEye[3].x, toEye[3].y, toEye[3].z);
    work->Push();
    const int triangles = m_pEdgeData->triangles.Num();
    unsigned char* facing = static_cast<unsigned char*>(work->Get(4u * unsigned(triangles) + 4u));
    if (facing != nullptr) {
        for (int t = 0; t < triangles; ++t) {
            const OrvoEdgeData::Triangle& tri = m_pEdgeData->triangles[t];
            const float* p = m_pEdgeData->commonVertices[int(tri.sharedVertIndex[0])].position;
            // Any point of the triangle's plane gives the same sign, so the first corner will do.
            // With normal (0, 0, 1), a corner at z = 0 and the eye at z = 5 the product is -5, and
            // the triangle faces the eye.
            facing[t] = Dot(tri.normal, OrvoVec3(p[0] - eye.x, p[1] - eye.y, p[2] - eye.z)) < 0.0f;
        }
        writeFinIndices(facing);
    }
    work->Pop();
}

int OrvoEntity::gatherToonLights(const OrvoMat4& toMesh, ToonLight* lights, int capacity) {
    // The scene is used without a check here and in toonValue, so callers must make sure that one
    // is current.
    const OrvoScene* scene = OrvoScene::GetCurrent();
    int count = 0;
    for (const OrvoLight* light : scene->GetLights()) {
        // Lights of other types are skipped, as are directional ones once the array is full.
        if (light->GetType() != OrvoLight::LT_DIRECTIONAL || count == capacity) continue;
        OrvoMat4A16 local;
        light->GetMatrix(local);
        const OrvoMat4A16 moved = local * toMesh;
        // Row 2 is the light's z axis carried through both matrices; the translation sits in row 3
        // and does not enter. The length is not normalised, so scaling in toMesh changes the
        // light's strength.
        lights[count].direction = OrvoVec3(moved[2].x, moved[2].y, moved[2].z);
        lights[count].diffuse = light->GetDiffuseColor();
        ++count;
    }
    return count;
}

float OrvoEntity::toonValue(const OrvoVec3& n, const ToonLight* lights, int count) {
    const OrvoColor& ambient = OrvoScene::GetCurrent()->GetAmbientLight();
    float r = ambient.r, g = ambient.g, b = ambient.b;
    for (int l = 0; l < count; ++l) {
        const OrvoVec3& d = lights[l].direction;
        const float i = -(d.x * n.x + d.y * n.y + d.z * n.z);
        // Lights behind the surface add nothing. Written this way round, the test also drops a
        // product that is not a number.
        if (!(i > 0.0f)) continue;
        r += i * lights[l].diffuse.r;
        g += i * lights[l].diffuse.g;
        b += i * lights[l].diffuse.b;
    }
    const float value = (r + g + b) * 0.33333334f;
    // The mean of the three channels, capped at 1 but not limited from below. Grey ambient of 0.2
    // and a white light with i = 0.5 give 0.7; the same light head on gives 1.2, which becomes 1.
    return value < 1.0f ? value : 1.0f;
}

void OrvoEntity::softwareToonGenTexCoordByLights() {
    const OrvoScene* scene = OrvoScene::GetCurrent();
    const OrvoView* view = OrvoView::GetCurrent();
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    if (scene == nullptr || view == nullptr || work == nullptr || m_pToonMesh.IsNull()) return;
    StreamView normals;
    if (!normals.Lock(*m_pToonMesh, ORVODECLUSAGE_NORMAL, 0, OrvoBuffer::LOCK_NORMAL)) return;
    const OrvoVertexDeclaration* declaration = m_pToonMesh->GetVertexDeclaration();
    const OrvoVertexElement* element = declaration->GetElementByUsage(ORVODECLUSAGE_TEXCOORD, 1);
    OrvoVertexBufferBinding* binding = m_pToonMesh->GetVertexBufferBinding();
    OrvoVertexBuffer* target = element != nullptr && binding->IsBufferBound(element->GetStream())
                                   ? binding->GetBuffer(element->GetStream()).Get()
                                   : nullptr;
    float* out = target != nullptr ? static_cast<float*>(target->Lock(OrvoBuffer::LOCK_DISCARD)) : nullptr;
    work->Push();
    const int capacity = int(scene->GetLights().size());
    // The extra element keeps the request above zero when the scene has no lights; the vertices
    // then get the ambient value alone.
    ToonLight* lights =
        static_cast<ToonLight*>(work->Get(unsigned(sizeof(ToonLight)) * unsigned(capacity + 1), 16));
    if (out != nullptr && lights != nullptr) {
        // Each light's matrix times the view matrix times the inverse world matrix gives the
        // direction the shading compares with the normals.
        const int count =
            gatherToonLights(view->GetViewMatrix() * CurrentWorld().Inverse(), lights, capacity);
        // The normals and the intensities lie in different buffers, so the smaller count bounds
        // the loop.
        const unsigned int vertices =
            normals.Count() < target->GetNumVertices() ? normals.Count() : target->GetNumVertices();
        for (unsigned int v = 0; v < vertices; ++v) out[v] = toonValue(normals.Get(v), lights, count);
    }
    work->Pop();
    // The target may be locked even though the work buffer gave no memory, so it is released on
    // its own condition. By now the light array has been popped and must not be touched.
    if (out != nullptr) target->Unlock();
    normals.Unlock();
}
