// Meshes and submeshes over the back end's buffers: ranges, copies, shaders and the units they
// queue.

#include <gtest/gtest.h>

#include "Mesh/OrvoMesh.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Hung last below the camera: notes the boxes of the queued units.
class UnitProbe : public OrvoRenderable {
public:
    UnitProbe() { Dependent(false); }
    // Pointers, not copies, so that a test can tell whether a unit refers to one particular box
    // object.
    std::vector<const OrvoAABB*> boxes;

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        // Emptied on each draw, so the list describes the latest frame and does not grow from one
        // frame to the next.
        boxes.clear();
        // The queue is nested: layers hold groups, groups hold passes and passes hold the units.
        for (const auto& layer : OrvoScene::GetCurrent()->GetRenderQueue()->GetLayers()) {
            const auto& groups = layer.second->GetGroups();
            for (unsigned int g = 0; g < groups.nCount; ++g) {
                const OrvoRenderPassMap& map = groups[g].pGroup->GetShadowedUnits();
                for (unsigned int p = 0; p < map.GetNumPasses(); ++p)
                    for (unsigned int u = 0; u < map.GetEntry(p).units.nCount; ++u)
                        boxes.push_back(map.GetEntry(p).units[u]->pBoundingBox);
            }
        }
    }
};

using Mesh = SceneFixture;

TEST_F(Mesh, ANewMeshIsAnEmptyStripAndItsUnitsHaveNoBounds) {
    OrvoMesh fresh;
    EXPECT_EQ(fresh.GetPrimitiveType(), ORVOPT_TRIANGLESTRIP);
    EXPECT_TRUE(fresh.IsRender());
    EXPECT_TRUE(fresh.GetAABB().IsCleared());
    // A radius of -1 marks a sphere with nothing in it, to match the cleared box; 0 would be a
    // single point.
    EXPECT_EQ(fresh.GetSphere().GetRadius(), -1.0f);

    // The quad's buffers without its part: the mesh draws itself as one strip.
    OrvoMeshPtr quad = Quad("strip", -1, -1, 1, 1, 2, kGreen, OrvoShaderPtr());
    quad->RemoveAllSubmeshes();
    // A cleared box is given on purpose: the queued unit must then point at OrvoAABB::ZERO and not
    // at the box of the mesh.
    quad->SetAABB(fresh.GetAABB());
    quad->SetShader(UnlitShader("plain"));
    OrvoEntity* entity = new OrvoEntity();
    entity->SetMesh(quad);
    UnitProbe* probe = new UnitProbe();
    *camera << entity << probe;
    Frame();
    ASSERT_EQ(probe->boxes.size(), 1u);
    EXPECT_EQ(probe->boxes[0], &OrvoAABB::ZERO);
    // The quad reaches from -1 to 1 on both axes and so fills the whole 16 by 16 target.
    EXPECT_EQ(Count(kGreen), 16u * 16u);
}

TEST_F(Mesh, SubmeshesAreFoundByIndexAndName) {
    OrvoMesh mesh(OrvoString("m"));
    for (const char* name : {"a", "b", "c", "d", "e"}) mesh.CreateSubmesh(OrvoString(name));
    // The u suffix picks the lookup by index. One past the last of five submeshes gives null.
    EXPECT_EQ(mesh.GetSubmesh(5u), nullptr);
    EXPECT_STREQ(mesh.GetSubmesh(4u)->GetName().c_str(), "e");
    EXPECT_EQ(mesh.GetSubmesh(OrvoString("c")), mesh.GetSubmesh(2u));
    // An unknown name gives the largest unsigned value, since 0 is a valid index.
    EXPECT_EQ(mesh.GetSubmeshIndex(OrvoString("none")), 0xFFFFFFFFu);
    // Naming a submesh that does not exist is ignored, and the rename of submesh 0 that follows
    // still takes effect.
    mesh.NameSubmesh(9, OrvoString("x"));
    mesh.NameSubmesh(0, OrvoString("first"));
    EXPECT_EQ(mesh.GetSubmeshIndex(OrvoString("first")), 0u);
    EXPECT_EQ(mesh.GetSubmesh(0u)->GetOwner(), &mesh);
    mesh.RemoveAllSubmeshes();
    EXPECT_EQ(mesh.GetNumSubmeshes(), 0u);
}

TEST_F(Mesh, IndexRangesAreBroughtInsideTheBufferAndVertexRangesComputed) {
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    OrvoIndexBufferPtr big = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 300,
                                                       OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    struct Case {
        unsigned int start, count, storedStart, storedCount;
    };
    // A start past the 300 indices falls back to 0. A start inside is kept and the count is cut to
    // what remains: 100 + 250 is too long, so 200 are left.
    for (const Case& c : {Case{400, 50, 0, 50}, Case{100, 250, 100, 200}, Case{10, 20, 10, 20}}) {
        OrvoSubmesh submesh;
        // With the scan off, the given vertex range of 4 and 5 is stored unchanged.
        submesh.SetIndexBuffer(big, c.start, c.count, false, 4, 5);
        EXPECT_EQ(submesh.GetIndexStart(), c.storedStart) << c.start;
        EXPECT_EQ(submesh.GetIndexCount(), c.storedCount) << c.start;
        EXPECT_EQ(submesh.GetVertexStart(), 4u);
        EXPECT_EQ(submesh.GetVertexCount(), 5u);
    }
    OrvoIndexBufferPtr three = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX32, 3,
                                                         OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    // The scan takes the lowest and highest index, not the number of indices: 3 to 9 is a start of
    // 3 and a count of 9 - 3 + 1 = 7.
    const uint32_t indices[3] = {7, 3, 9};
    three->Write(0, sizeof indices, indices, true);
    OrvoSubmesh submesh;
    submesh.SetIndexBuffer(three, 0, 3, true);
    EXPECT_EQ(submesh.GetVertexStart(), 3u);
    EXPECT_EQ(submesh.GetVertexCount(), 7u);
    submesh.SetIndexBuffer(OrvoIndexBufferPtr(), 0, 3, true);  // nothing to scan: the range stays
    EXPECT_EQ(submesh.GetVertexStart(), 3u);
}

TEST_F(Mesh, AClonedMeshSharesTheBuffersAndKeepsItsNameWhenGivenNone) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoMeshPtr mesh = Quad("original", -1, -1, 1, 1, 2, kRed, shader);
    // Switched off to show that the clone does not inherit this state and starts out visible.
    mesh->EnableRender(false);
    OrvoMeshPtr copy = mesh->Clone(OrvoString(), false);
    EXPECT_STREQ(copy->GetName().c_str(), "original");
    EXPECT_TRUE(copy->IsRender());
    // The declaration and the binding are new objects, so the clone can be rebound without
    // touching the original. The vertex and index buffers are the same ones, so data written to
    // them shows in both meshes.
    EXPECT_NE(copy->GetVertexDeclaration(), mesh->GetVertexDeclaration());
    EXPECT_NE(copy->GetVertexBufferBinding(), mesh->GetVertexBufferBinding());
    EXPECT_EQ(copy->GetVertexBufferBinding()->GetBuffer(0).Get(),
              mesh->GetVertexBufferBinding()->GetBuffer(0).Get());
    ASSERT_EQ(copy->GetNumSubmeshes(), 1u);
    EXPECT_NE(copy->GetSubmesh(0u), mesh->GetSubmesh(0u));
    // The copied submesh must point to the clone as its owner, not to the mesh it came from.
    EXPECT_EQ(copy->GetSubmesh(0u)->GetOwner(), copy.Get());
    EXPECT_EQ(copy->GetSubmesh(0u)->GetIndexBuffer().Get(), mesh->GetSubmesh(0u)->GetIndexBuffer().Get());
    EXPECT_EQ(copy->GetSubmesh(0u)->GetShader().Get(), shader.Get());
    EXPECT_STREQ(mesh->Clone(OrvoString("renamed"), true)->GetName().c_str(), "renamed");

    // A private copy of the shader for the clone alone.
    OrvoShaderPtr own = copy->CloneShader(OrvoString("plain"), OrvoString("plain/copy"), false, OrvoString());
    ASSERT_FALSE(own.IsNull());
    EXPECT_EQ(copy->GetSubmesh(0u)->GetShader().Get(), own.Get());
    EXPECT_EQ(mesh->GetSubmesh(0u)->GetShader().Get(), shader.Get());
}

TEST_F(Mesh, ANullShaderClearsASubmeshesNameButAMeshFetchesItsShaderAgain) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoSubmesh submesh;
    submesh.SetShader(OrvoString("plain"));
    EXPECT_EQ(submesh.GetShader().Get(), shader.Get());
    // On a submesh the name goes along with the shader, so nothing remains to fetch it by later.
    submesh.SetShader(OrvoShaderPtr());
    EXPECT_STREQ(submesh.GetShaderName().c_str(), "");

    OrvoMeshPtr quad = Quad("strip", -1, -1, 1, 1, 2, kBlue, OrvoShaderPtr());
    quad->RemoveAllSubmeshes();
    quad->SetShader(OrvoString("plain"));
    // A mesh drops only the shader pointer and keeps the name, from which the next frame fetches
    // the shader again.
    quad->SetShader(OrvoShaderPtr());
    EXPECT_STREQ(quad->GetShaderName().c_str(), "plain");
    OrvoEntity* entity = new OrvoEntity();
    entity->SetMesh(quad);
    *camera << entity;
    Frame();
    EXPECT_EQ(quad->GetShader().Get(), shader.Get());
    EXPECT_EQ(Count(kBlue), 16u * 16u);  // the unlit pass, not the default lit one
}

TEST_F(Mesh, NothingIsQueuedWithoutGeometryOrWhenRenderingIsOff) {
    OrvoShaderPtr shader = UnlitShader("plain");
    // Three separate reasons to draw nothing: rendering switched off, a submesh without any
    // buffers, and vertices whose submesh has lost its indices. All three have a working shader,
    // so a missing one cannot be the cause.
    OrvoMeshPtr off = Quad("off", -1, -1, 1, 1, 2, kRed, shader);
    off->EnableRender(false);
    OrvoMeshPtr bare(new OrvoMesh(OrvoString("bare")));
    bare->CreateSubmesh()->SetShader(shader);
    OrvoMeshPtr partless = Quad("partless", -1, -1, 1, 1, 2, kRed, shader);
    partless->GetSubmesh(0u)->SetIndexBuffer(OrvoIndexBufferPtr(), 0, 0, false);
    for (const OrvoMeshPtr& mesh : {off, bare, partless}) {
        OrvoEntity* entity = new OrvoEntity();
        entity->SetMesh(mesh);
        *camera << entity;
    }
    // Tracing starts just before the frame, so the count covers the drawing alone and not the
    // set-up.
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 0u);
}

}  // namespace
}  // namespace scenetest
