// 2D entities, rectangles and 2D views through the headless back end: the streams an entity
// builds, where rectangles land on screen for each alignment and metrics mode, and what a view's
// scissor rectangle lets through.

#include <gtest/gtest.h>

#include "Shader/OrvoShaderManager.h"
#include "support/TwoDFixture.h"

namespace twodtest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

using TwoD = TwoDFixture;

// Copies one vertex stream out as values of T, or gives an empty vector when there is no binding
// or the stream is not bound, so that a size check fails instead of a null being followed. T has
// to be the stream's own element type: here OrvoVec3 for positions, uint32_t for colours and
// OrvoVec2 for texture coordinates. The element count is the byte size divided by the size of T,
// while the read copies all the bytes.
template <class T>
std::vector<T> ReadStream(Orvo2DEntity& entity, unsigned int stream) {
    std::vector<T> out;
    OrvoVertexBufferBinding* binding = entity.GetMesh()->GetVertexBufferBinding();
    if (binding == nullptr || !binding->IsBufferBound(stream)) return out;
    OrvoVertexBuffer* buffer = binding->GetBuffer(stream).Get();
    out.resize(buffer->GetSizeInBytes() / sizeof(T));
    buffer->Read(0, buffer->GetSizeInBytes(), out.data());
    return out;
}

TEST_F(TwoD, PrimitiveCountsSizeThreeStreamsAndResetColoursOnlyWhenTheyChange) {
    Orvo2DEntity entity(OrvoString("entity"));
    EXPECT_EQ(entity.GetMesh()->GetName(), "entity");
    // A new entity has a mesh but no streams; they come with the first primitive count.
    EXPECT_TRUE(entity.GetMesh()->GetVertexDeclaration() == nullptr);

    const OrvoVec3 positions[6] = {};
    m_reports.Clear();
    // With no primitive count there are no vertices to fill, so the call only leaves a report.
    entity.SetPositions(positions);
    EXPECT_TRUE(m_reports.Contains("Unable to set positions, please check primitive count first."));

    struct Case {
        ORVOPRIMITIVETYPE type;
        unsigned int count, vertices;
    };
    // Vertices follow from type and count: a strip needs count + 2, so 2 give 4; a triangle list 3
    // each, so 2 give 6; a line list 2 each, so 3 give 6; points one each.
    for (const Case& c : {Case{ORVOPT_TRIANGLESTRIP, 2, 4}, Case{ORVOPT_TRIANGLELIST, 2, 6},
                          Case{ORVOPT_LINELIST, 3, 6}, Case{ORVOPT_POINTLIST, 8, 8}}) {
        // A fresh entity for each case, so that no streams carry over from the case before.
        Orvo2DEntity e;
        e.SetPrimitiveType(c.type);
        e.SetPrimitiveCount(c.count);
        EXPECT_EQ(e.GetNumVertices(), c.vertices) << c.type;
        const OrvoVertexDeclaration* declaration = e.GetMesh()->GetVertexDeclaration();
        ASSERT_NE(declaration, nullptr);
        ASSERT_EQ(declaration->GetElementCount(), 3u);
        EXPECT_EQ(declaration->GetElement(0)->GetUsage(), ORVODECLUSAGE_POSITION);
        EXPECT_EQ(declaration->GetElement(1)->GetUsage(), ORVODECLUSAGE_DIFFUSE);
        EXPECT_EQ(declaration->GetElement(1)->GetStream(), 1u);
        EXPECT_EQ(declaration->GetElement(2)->GetUsage(), ORVODECLUSAGE_TEXCOORD);
        EXPECT_EQ(ReadStream<OrvoVec3>(e, 0).size(), c.vertices);
        // Colours start out white, one for each vertex, without a call to set them.
        EXPECT_EQ(ReadStream<uint32_t>(e, 1), std::vector<uint32_t>(c.vertices, kWhite));
    }

    entity.SetPrimitiveType(ORVOPT_TRIANGLESTRIP);
    entity.SetPrimitiveCount(2);
    const unsigned int colors[4] = {1, 2, 3, 4};
    entity.SetColors(colors);
    // Setting the count again has to leave the buffers alone; a rebuild here would turn the four
    // colours white.
    entity.SetPrimitiveCount(2);  // unchanged: the colours stay
    EXPECT_EQ(ReadStream<uint32_t>(entity, 1), (std::vector<uint32_t>{1, 2, 3, 4}));
    entity.SetPrimitiveCount(3);  // rebuilt: white again
    // A strip of 3 triangles has 3 + 2 = 5 vertices.
    EXPECT_EQ(ReadStream<uint32_t>(entity, 1), std::vector<uint32_t>(5, kWhite));

    // A further coordinate set takes the stream after the highest one.
    const OrvoVec2 coords[5] = {};
    // The array holds one entry for each of the 5 vertices. Streams 0 to 2 are taken by position,
    // colour and the first coordinate set, so set 1 lands on stream 3.
    entity.SetTextureCoords(1, coords);
    const OrvoVertexElement* set1 =
        entity.GetMesh()->GetVertexDeclaration()->GetElementByUsage(ORVODECLUSAGE_TEXCOORD, 1);
    ASSERT_NE(set1, nullptr);
    EXPECT_EQ(set1->GetStream(), 3u);
    EXPECT_EQ(ReadStream<OrvoVec2>(entity, 3).size(), 5u);

    // A count of zero frees the streams and the declaration, while the mesh itself stays and is
    // shared by the copy below.
    entity.SetPrimitiveCount(0);
    EXPECT_TRUE(entity.GetMesh()->GetVertexDeclaration() == nullptr);
    EXPECT_TRUE(entity.GetMesh()->GetVertexBufferBinding() == nullptr);

    // Copies share the mesh, and the class can be made by name.
    Orvo2DEntity copy(entity);
    EXPECT_EQ(copy.GetMesh().Get(), entity.GetMesh().Get());
    // The caller owns the object made this way and deletes it. The casts show that it is a
    // rectangle and, through its base class, an entity too.
    OrvoObject* made = Orvo2DRect::classOrvo2DRect.CreateObject();
    EXPECT_STREQ(Orvo2DRect::classOrvo2DRect.m_strClassName, "Orvo2DRect");
    ASSERT_NE(Orvo2DRect::DynamicCast(made), nullptr);
    EXPECT_NE(Orvo2DEntity::DynamicCast(made), nullptr);
    delete made;
}

TEST_F(TwoD, RectanglesWriteTheirCornersOnTheNextUpdate) {
    Orvo2DRect rect;
    EXPECT_EQ(rect.GetPrimitiveType(), ORVOPT_TRIANGLESTRIP);
    EXPECT_EQ(rect.GetNumVertices(), 4u);
    // Left, top, right, bottom with y pointing up, so a bottom of -20 lies below a top of 0 and
    // the height comes out as +20.
    rect.SetXY(0, 0, 100, -20);
    EXPECT_FLOAT_EQ(rect.GetWidth(), 100.0f);
    EXPECT_FLOAT_EQ(rect.GetHeight(), 20.0f);
    rect.SetUV(0, 0, 1, 1);
    // The buffer already exists, but its second corner still has x 0 and not 100: the setters only
    // note the values.
    EXPECT_EQ(ReadStream<OrvoVec3>(rect, 0)[1].x, 0.0f);  // nothing written before the update
    rect.Update(0.0f, false, true);
    const std::vector<OrvoVec3> p = ReadStream<OrvoVec3>(rect, 0);
    ASSERT_EQ(p.size(), 4u);
    // Top-left, top-right, bottom-left, bottom-right: the order in which a strip of two triangles
    // covers the rectangle.
    const float expected[4][2] = {{0, 0}, {100, 0}, {0, -20}, {100, -20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(p[i].y, expected[i][1]) << i;
    }
    const std::vector<OrvoVec2> uv = ReadStream<OrvoVec2>(rect, 2);
    // v grows downwards while y falls, so v is 1 at the corners with y -20.
    const float uvs[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, uvs[i][0]) << i;
        EXPECT_FLOAT_EQ(uv[i].y, uvs[i][1]) << i;
    }
}

TEST_F(TwoD, RectanglesLandWhereTheirAlignmentSaysAndShareTheirTexturesShader) {
    // The texture is one solid red, so each pixel the rectangle covers can be counted by its
    // colour.
    OrvoTexturePtr red = MakeTexture("red.tex", 8, 8, [](unsigned, unsigned) { return kRed; });
    struct Case {
        ORVOALIGNMENT alignment;
        int x, y;  // top-left pixel of a 20 x 10 rectangle at (0, 0)
    };
    // The anchors are points of the 256 x 64 target: the centre is (128, 32) and the right bottom
    // corner (256, 64).
    const Case cases[] = {{ORVOALIGN_LEFT_TOP, 0, 0},
                          {ORVOALIGN_CENTER_MIDDLE, 128, 32},
                          {ORVOALIGN_RIGHT_BOTTOM, 256, 64},
                          {ORVOALIGN_LEFT_BOTTOM, 0, 64},
                          {ORVOALIGN_CENTER_TOP, 128, 0}};
    for (const Case& c : cases) {
        Orvo2DRect* rect = new Orvo2DRect(OrvoString("rect"));
        rect->SetTexture(red);
        // Placed so that it stays on screen whatever the anchor: left of and above it.
        const float left = c.x >= 20 ? -20.0f : 0.0f, top = c.y >= 10 ? 10.0f : 0.0f;
        rect->SetXY(left, top, left + 20, top - 10);
        rect->SetAlignment(c.alignment);
        *view << rect;
        Frame();
        // Screen rows grow downwards, so the top is subtracted. For the right bottom anchor left
        // is -20 and top is 10, which gives x0 = 256 - 20 = 236 and y0 = 64 - 10 = 54, flush with
        // the corner.
        const int x0 = c.x + int(left), y0 = c.y - int(top);
        EXPECT_EQ(Lit(x0, y0, x0 + 20, y0 + 10), 200u) << c.alignment;
        // The box above shows that all 20 x 10 pixels are lit; the count over the whole target
        // shows that no red lies elsewhere.
        EXPECT_EQ(Count(kRed), 200u) << c.alignment;
        EXPECT_EQ(Pixel(x0 + 5, y0 + 5), kRed) << c.alignment;
        // Removed before the next case, whose count would otherwise include this rectangle.
        delete rect;
    }

    // A child aligns inside its parent rectangle's width and height.
    Orvo2DRect* parent = new Orvo2DRect(OrvoString("parent"));
    // Without a texture of its own the parent adds no red pixels; it only gives the child a 100 x
    // 40 area.
    parent->SetXY(0, 0, 100, -40);
    *view << parent;
    Orvo2DRect* child = new Orvo2DRect(OrvoString("child"));
    child->SetTexture(OrvoString("red.tex"));
    // Left of and above the anchor by 10 each. With the anchor at the parent's corner, pixel (100,
    // 40), the child covers x 90 to 100 and y 30 to 40: 100 pixels around (95, 35).
    child->SetXY(-10, 10, 0, 0);
    child->SetAlignment(ORVOALIGN_RIGHT_BOTTOM);
    *parent << child;
    Frame();
    EXPECT_EQ(Count(kRed), 100u);
    EXPECT_EQ(Pixel(95, 35), kRed);
    EXPECT_FLOAT_EQ(child->GetAlignmentOffsetX(), 100.0f);
    // Negative because offsets use the upward y of the rectangles and not screen rows.
    EXPECT_FLOAT_EQ(child->GetAlignmentOffsetY(), -40.0f);

    // Every rectangle showing the texture uses one shader named after it.
    ASSERT_FALSE(child->GetShader().IsNull());
    EXPECT_EQ(child->GetShader()->GetName(), "Orvo2DEntity/red.tex");
    // Taken once the texture's shader exists, so that a second one made for the rectangle below
    // would show as a higher number.
    const size_t shaders = OrvoShaderManager::GetSingleton().GetResources().size();
    Orvo2DRect other;
    // Set by handle here, by pointer and by name above: all three ways have to end at the same
    // shader.
    other.SetTexture(red->GetHandle());
    EXPECT_EQ(other.GetShader().Get(), child->GetShader().Get());
    EXPECT_EQ(OrvoShaderManager::GetSingleton().GetResources().size(), shaders);
    // An unknown texture leaves the shader as it was, without a report.
    m_reports.Clear();
    other.SetTexture(OrvoString("missing.tex"));
    EXPECT_EQ(other.GetShader().Get(), child->GetShader().Get());
    EXPECT_EQ(m_reports.Text(), "");
}

TEST_F(TwoD, ViewsScaleRelativeUnitsAndClipToTheirScissorRectangle) {
    EXPECT_EQ(view->GetRenderLayer(), 800u);
    EXPECT_EQ(view->GetProjectionMode(), OrvoView::PM_2);
    // No creator function, so unlike the rectangle a view cannot be made through its class record.
    EXPECT_EQ(Orvo2DView::classOrvo2DView.m_pfnCreateObject, nullptr);
    EXPECT_EQ(Orvo2DView::classOrvo2DView.m_pBaseClass, &OrvoView::classOrvoView);
    MakeTexture("red.tex", 8, 8, [](unsigned, unsigned) { return kRed; });
    Orvo2DRect* rect = new Orvo2DRect(OrvoString("rect"));
    rect->SetTexture(OrvoString("red.tex"));
    // Covers the whole target, so in the clipped frame the scissor rectangle alone decides what is
    // red.
    rect->SetXY(0, 0, 256, -64);
    *view << rect;
    Frame();
    EXPECT_FLOAT_EQ(view->GetWidth(), 256.0f);
    EXPECT_FLOAT_EQ(view->GetHeight(), 64.0f);
    EXPECT_EQ(Count(kRed), size_t(256 * 64));

    // In pixels from the top-left: only the scissor rectangle is drawn.
    const OrvoRect<float> clip = {10, -4, 100, -32};
    view->SetScissorRect(&clip, ORVOALIGN_LEFT_TOP);
    Frame();
    // 100 - 10 = 90 pixels wide and -4 - (-32) = 28 high. With y pointing up, -4 and -32 are the
    // screen rows 4 and 32.
    EXPECT_EQ(Count(kRed), size_t(90 * 28));
    EXPECT_EQ(Lit(10, 4, 100, 32), size_t(90 * 28));

    // Relative units: the target is 1 x 1, and so is a scissor rectangle about the centre.
    view->SetMetricsMode(ORVOMETRICS_RELATIVE);
    // A null rectangle turns the clipping off again; the pixel values set before would make no
    // sense in relative units.
    view->SetScissorRect(nullptr, ORVOALIGN_LEFT_TOP);
    // Fractions of 256 x 64: a quarter to three quarters is x 64 to 192 and y 16 to 48.
    rect->SetXY(0.25f, -0.25f, 0.75f, -0.75f);
    Frame();
    EXPECT_FLOAT_EQ(view->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(view->GetHeight(), 1.0f);
    EXPECT_EQ(Lit(64, 16, 192, 48), size_t(128 * 32));
    EXPECT_EQ(Count(kRed), size_t(128 * 32));
    const OrvoRect<float> centre = {-0.125f, 0.125f, 0.125f, -0.125f};
    // An eighth to each side of the centre (128, 32) is 32 pixels across and 8 down: x 96 to 160
    // and y 24 to 40. That lies inside the rectangle drawn, so the clip sets all four edges.
    view->SetScissorRect(&centre, ORVOALIGN_CENTER_MIDDLE);
    Frame();
    EXPECT_EQ(Count(kRed), size_t(64 * 16));
    EXPECT_EQ(Lit(96, 24, 160, 40), size_t(64 * 16));
    Save("2d-views.png");
}

}  // namespace
}  // namespace twodtest
