// Small scenes drawn through the render system interface, judged by their read-back pixels.

#include <cstring>
#include <limits>

#include "render/Backend/HeadlessScene.h"

namespace headless_test {
namespace {

OrvoMat4A16 Translation(float x, float y, float z) {
    OrvoMat4A16 m;
    m.Identity();
    m[3] = OrvoVec4(x, y, z, 1);
    return m;
}

using HeadlessDraw = HeadlessScene;

TEST_F(HeadlessDraw, RedQuadLandsWhereItsMatricesSay) {
    struct Case {
        OrvoMat4A16 world, view;
        std::vector<int> bounds;
    };
    const Case cases[] = {
        {Translation(0, 0, 0), Translation(0, 0, 0), {4, 4, 12, 12}},
        {Translation(0.5f, 0, 0), Translation(0, 0, 0), {8, 4, 16, 12}},
        {Translation(0.25f, 0, 0), Translation(0, -0.5f, 0), {6, 8, 14, 16}},
    };
    Mesh quad;
    MakeQuad(quad, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRed);
    for (const Case& c : cases) {
        window->Render();
        rs->SetWorldMatrix(&c.world);
        rs->SetViewMatrix(&c.view);
        rs->SetProjectionMatrix(nullptr);
        Draw(quad);
        EXPECT_EQ(Bounds(kRed), c.bounds);
    }
}

TEST_F(HeadlessDraw, PerspectiveFromTheProjectionBuilder) {
    OrvoMat4A16 projection, view = Translation(0, 0, 2), world = Translation(0, 0, 0);
    rs->MakeProjectionMatrix0(projection, 90, 1, 0.5f, 10);
    rs->SetProjectionMatrix(&projection);
    rs->SetViewMatrix(&view);
    rs->SetWorldMatrix(&world);
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0, kRed);
    Draw(quad);
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{4, 4, 12, 12}));
}

TEST_F(HeadlessDraw, TwoDLayerAtZeroShowsOverTheScene) {
    // The 3D layer first: a full-window quad halfway into the depth range.
    Mesh scene;
    MakeQuad(scene, -1, -1, 1, 1, 0.5f, kGreen);
    Draw(scene);
    // Then a 2D rectangle as the 2D view places it: pixels with y pointing up from the top-left
    // corner, at z = 0, scaled by the target size, projected by mode 2 with the view's settings.
    OrvoMat4A16 projection, view = Translation(0, 0, 0), world;
    rs->MakeProjectionMatrix2(projection, 90, 1, 0.1f, 100);
    world.Identity();
    world[0] = OrvoVec4(1.0f / 16, 0, 0, 0);
    world[1] = OrvoVec4(0, 1.0f / 16, 0, 0);
    world[2] = OrvoVec4(0, 0, 1.0f / 16, 0);
    rs->SetProjectionMatrix(&projection);
    rs->SetViewMatrix(&view);
    rs->SetWorldMatrix(&world);
    Mesh rect;
    MakeQuad(rect, 4, -12, 12, -4, 0, kRed);
    Draw(rect);
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{4, 4, 12, 12}));
    EXPECT_EQ(Count(kGreen), 256u - 64u);
}

TEST_F(HeadlessDraw, PrimitiveRangesAndTypes) {
    Mesh strip;
    FillMesh(strip,
             {{-1, 1, 0.5f, kGreen, 0, 0},
              {1, 1, 0.5f, kGreen, 0, 0},
              {-1, 0, 0.5f, kGreen, 0, 0},
              {1, 0, 0.5f, kGreen, 0, 0},
              {-1, -1, 0.5f, kGreen, 0, 0},
              {1, -1, 0.5f, kGreen, 0, 0}},
             {}, ORVOPT_TRIANGLESTRIP);
    struct Case {
        unsigned int start, count;
        size_t pixels;
    };
    // A vertex count of 0 draws every vertex of the buffer.
    const Case cases[] = {{0, 0, 256}, {0, 4, 128}, {2, 4, 128}, {0, 3, 64}, {5, 0, 0}, {9, 3, 0}};
    for (const Case& c : cases) {
        window->Render();
        strip.primitive.nVertexStart = c.start;
        strip.primitive.nVertexCount = c.count;
        Draw(strip);
        EXPECT_EQ(Count(kGreen), c.pixels) << c.start << "+" << c.count;
    }

    Mesh indexed;
    MakeQuad(indexed, -1, -1, 1, 1, 0.5f, kRed);
    struct IndexCase {
        unsigned int start, count;
        size_t pixels;
    };
    const IndexCase icases[] = {{0, 0, 256}, {0, 3, 120}, {3, 3, 136}, {3, 0, 136}, {6, 0, 0}, {4, 99, 0}};
    for (const IndexCase& c : icases) {
        window->Render();
        indexed.primitive.nIndexStart = c.start;
        indexed.primitive.nIndexCount = c.count;
        Draw(indexed);
        EXPECT_EQ(Count(kRed), c.pixels) << c.start << "+" << c.count;
    }
}

TEST_F(HeadlessDraw, ADrawTransformsOnlyTheVerticesItUses) {
    // A quad at vertices 500 to 503 of a 1,000-vertex buffer; every other vertex is not a number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<QuadVertex> vertices(1000, QuadVertex{nan, nan, nan, kGreen, 0, 0});
    vertices[500] = {-0.5f, 0.5f, 0.5f, kRed, 0, 0};
    vertices[501] = {0.5f, 0.5f, 0.5f, kRed, 1, 0};
    vertices[502] = {-0.5f, -0.5f, 0.5f, kRed, 0, 1};
    vertices[503] = {0.5f, -0.5f, 0.5f, kRed, 1, 1};
    Mesh indexed, strip, software;
    FillMesh(indexed, vertices, {500, 501, 502, 501, 503, 502}, ORVOPT_TRIANGLELIST);
    FillMesh(strip, vertices, {}, ORVOPT_TRIANGLESTRIP);
    // Vertices in system memory (as software skinning binds them) are read through the buffer.
    FillMesh(software, vertices, {500, 501, 502, 501, 503, 502}, ORVOPT_TRIANGLELIST);
    OrvoVertexBufferPtr inMemory(
        new OrvoSoftwareVertexBuffer(sizeof(QuadVertex), 1000, OrvoBuffer::USAGE_DYNAMIC));
    inMemory->Write(0, unsigned(vertices.size() * sizeof(QuadVertex)), vertices.data(), true);
    software.binding->Bind(0, inMemory);
    struct Case {
        Mesh* mesh;
        unsigned int vertexStart, vertexCount;
    };
    // The primitive's vertex range, or for an indexed draw without one the indices' own range.
    const Case cases[] = {{&indexed, 500, 4}, {&indexed, 0, 0}, {&strip, 500, 4}, {&software, 500, 4}};
    for (const Case& c : cases) {
        window->Render();
        c.mesh->primitive.nVertexStart = c.vertexStart;
        c.mesh->primitive.nVertexCount = c.vertexCount;
        const uint64_t before = rs->GetDrawStats().vertices;
        Draw(*c.mesh);
        EXPECT_EQ(rs->GetDrawStats().vertices - before, 4u) << c.vertexStart << "+" << c.vertexCount;
        EXPECT_EQ(Bounds(kRed), (std::vector<int>{4, 4, 12, 12}));
        EXPECT_EQ(Count(kGreen), 0u);
    }
}

TEST_F(HeadlessDraw, AlphaTestAndScissorCutWhatTheyShould) {
    Mesh quad;
    // Alpha 0x40 on the left half, 0xC0 on the right.
    FillMesh(quad,
             {{-1, 1, 0.5f, 0x40FF0000u, 0, 0},
              {0, 1, 0.5f, 0x40FF0000u, 0, 0},
              {-1, -1, 0.5f, 0x40FF0000u, 0, 0},
              {0, -1, 0.5f, 0x40FF0000u, 0, 0},
              {0, 1, 0.5f, 0xC0FF0000u, 0, 0},
              {1, 1, 0.5f, 0xC0FF0000u, 0, 0},
              {0, -1, 0.5f, 0xC0FF0000u, 0, 0},
              {1, -1, 0.5f, 0xC0FF0000u, 0, 0}},
             {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}, ORVOPT_TRIANGLELIST);
    rs->SetColorWriteEnabled(true, true, true, false);
    rs->SetAlphaFunction(ORVOCMPFUNC_GREATER, 0x80);
    Draw(quad);
    EXPECT_EQ(Pixel(2, 8), kBlack);
    EXPECT_EQ(Pixel(12, 8), kRed);
    EXPECT_EQ(Count(kRed), 128u);

    window->Render();
    rs->SetAlphaFunction(ORVOCMPFUNC_ALWAYS_PASS, 0);
    const OrvoRect<unsigned int> scissor(2, 3, 6, 9);
    rs->SetScissorTest(true, &scissor);
    Draw(quad);
    EXPECT_EQ(Bounds(kRed), (std::vector<int>{2, 3, 6, 9}));
    rs->SetScissorTest(false, nullptr);
    Draw(quad);
    EXPECT_EQ(Count(kRed), 256u);
}

TEST_F(HeadlessDraw, StencilCountsOverlapsLikeShadowVolumes) {
    Mesh big, small;
    MakeQuad(big, -1, -1, 1, 1, 0.5f, kRed);
    MakeQuad(small, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kRed);
    // Count coverage with colour writes off, as the shadow-volume pass does.
    rs->SetColorWriteEnabled(false, false, false, false);
    rs->SetDepthWriteEnabled(false);
    rs->SetStencilCheckEnabled(true);
    rs->SetStencilBufferParams(ORVOCMPFUNC_ALWAYS_PASS, 0, 0xFFFFFFFF, 0, 0, 6, false);
    Draw(big);
    Draw(small);
    Draw(small);
    const OrvoRaster::Framebuffer& fb = window->GetFramebuffer();
    EXPECT_EQ(fb.stencil[0], 1);
    EXPECT_EQ(fb.stencil[8 * 16 + 8], 3);
    EXPECT_EQ(Count(kBlack), 256u);
    rs->SetStencilBufferParams(ORVOCMPFUNC_ALWAYS_PASS, 0, 0xFFFFFFFF, 0, 0, 7, false);
    Draw(small);
    EXPECT_EQ(fb.stencil[8 * 16 + 8], 2);

    // Then the full-screen quad where the count is not zero, multiplying the shadow colour in.
    rs->SetColorWriteEnabled(true, true, true, true);
    rs->SetStencilBufferParams(ORVOCMPFUNC_NOT_EQUAL, 1, 0xFFFFFFFF, 0, 0, 0, false);
    Mesh cover;
    MakeQuad(cover, -1, -1, 1, 1, 0.2f, kGreen);
    Draw(cover);
    EXPECT_EQ(Bounds(kGreen), (std::vector<int>{4, 4, 12, 12}));
    rs->SetStencilCheckEnabled(false);
}

TEST_F(HeadlessDraw, DepthKeepsTheNearerQuad) {
    Mesh nearQuad, farQuad;
    MakeQuad(nearQuad, -1, -1, 0.5f, 0.5f, 0.2f, kRed);
    MakeQuad(farQuad, -0.5f, -0.5f, 1, 1, 0.7f, kGreen);
    struct Case {
        bool nearFirst;
        ORVOCMPFUNC func;
        uint32_t overlap;
    };
    const Case cases[] = {{true, ORVOCMPFUNC_LESS_EQUAL, kRed},
                          {false, ORVOCMPFUNC_LESS_EQUAL, kRed},
                          {false, ORVOCMPFUNC_ALWAYS_PASS, kRed},
                          {true, ORVOCMPFUNC_ALWAYS_PASS, kGreen}};
    for (const Case& c : cases) {
        window->Render();
        rs->SetDepthTestEnabled(true);
        rs->SetDepthWriteEnabled(true);
        rs->SetDepthFunction(c.func);
        Draw(c.nearFirst ? nearQuad : farQuad);
        Draw(c.nearFirst ? farQuad : nearQuad);
        EXPECT_EQ(Pixel(8, 8), c.overlap) << c.nearFirst << " " << c.func;
        EXPECT_EQ(Pixel(2, 14), kRed);
        EXPECT_EQ(Pixel(14, 2), kGreen);
    }
}

TEST_F(HeadlessDraw, BlendingAndTheUnitTint) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    window->SetBackgroundColor(OrvoColor(0, 0, 1, 1));
    window->Render();
    // The scene's tint of a unit: the stage after the pass's own modulates twice by half the
    // colour, and a one/zero pass blends by source alpha when the tint is translucent.
    rs->DisableTextureStagesFrom(0);
    OrvoTextureStageOperation colour, alpha;
    colour.nKind = 0;
    colour.eOperation = ORVOTEXOPX_MODULATE2X;
    colour.eArg1 = ORVOTEXARG_MANUAL;
    colour.eArg2 = ORVOTEXARG_CURRENT;
    colour.colorManual1 = OrvoColor(1.0f * 0.5f, 0, 0, 1);
    alpha = colour;
    alpha.nKind = 1;
    alpha.fAlphaManual1 = 0.5f * 0.5f;
    rs->SetTextureOperation(0, colour);
    rs->SetTextureOperation(0, alpha);
    rs->DisableTextureStagesFrom(1);
    rs->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), 0xBF800080u);

    // Without the tint the stage is off again and the vertex colour shows.
    window->Render();
    rs->DisableTextureStagesFrom(0);
    rs->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), 0xFFFFFFFFu);
}

TEST_F(HeadlessDraw, AStageWithoutATextureIsOff) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, kBlue);
    auto operation = [](unsigned int kind, ORVOTEXTUREOPEX op, ORVOTEXTUREARG arg1) {
        OrvoTextureStageOperation o;
        o.nKind = kind;
        o.eOperation = op;
        o.eArg1 = arg1;
        o.eArg2 = ORVOTEXARG_CURRENT;
        return o;
    };
    // As a pass hands on a stage that has no texture: a null texture, then its operations.
    auto blankStage = [&](unsigned int stage, ORVOTEXTUREOPEX op) {
        rs->SetTexture(stage, nullptr);
        rs->SetTextureOperation(stage, operation(0, op, ORVOTEXARG_TEXTURE));
        rs->SetTextureOperation(stage, operation(1, op, ORVOTEXARG_TEXTURE));
    };
    for (ORVOTEXTUREOPEX op : {ORVOTEXOPX_SELECTARG1, ORVOTEXOPX_ADD, ORVOTEXOPX_MODULATE}) {
        window->Render();
        blankStage(0, op);
        rs->DisableTextureStagesFrom(1);
        Draw(quad);
        EXPECT_EQ(Pixel(8, 8), kBlue) << op;
    }

    // The unit tint after a blank stage still tints: manual (1, 1, 0.5) at half strength.
    window->Render();
    blankStage(0, ORVOTEXOPX_ADD);
    OrvoTextureStageOperation colour = operation(0, ORVOTEXOPX_MODULATE2X, ORVOTEXARG_MANUAL);
    colour.colorManual1 = OrvoColor(0.5f, 0.5f, 0.25f, 1);
    OrvoTextureStageOperation alpha = operation(1, ORVOTEXOPX_MODULATE2X, ORVOTEXARG_MANUAL);
    alpha.fAlphaManual1 = 0.5f;
    rs->SetTextureOperation(1, colour);
    rs->SetTextureOperation(1, alpha);
    rs->DisableTextureStagesFrom(2);
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), 0xFF000080u);

    // Switched off by a null texture, a stage stays off until it is given operations again.
    window->Render();
    rs->DisableTextureStagesFrom(0);
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), kBlue);
}

TEST_F(HeadlessDraw, CullingFollowsTheMode) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, kRed);
    Mesh reversed;
    FillMesh(reversed, {{-1, 1, 0.5f, kRed, 0, 0}, {1, 1, 0.5f, kRed, 0, 0}, {-1, -1, 0.5f, kRed, 0, 0}},
             {0, 2, 1}, ORVOPT_TRIANGLELIST);
    struct Case {
        ORVOCULL cull;
        size_t front, back;
    };
    const Case cases[] = {
        {ORVOCULL_COUNTERCLOCKWISE, 256, 0}, {ORVOCULL_CLOCKWISE, 0, 120}, {ORVOCULL_NONE, 256, 120}};
    for (const Case& c : cases) {
        rs->SetCullingMode(c.cull);
        window->Render();
        Draw(quad);
        EXPECT_EQ(Count(kRed), c.front) << c.cull;
        window->Render();
        Draw(reversed);
        EXPECT_EQ(Count(kRed), c.back) << c.cull;
    }
}

TEST_F(HeadlessDraw, NothingIsDrawnWithoutWhatAPrimitiveNeeds) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, kRed);
    OrvoRenderPrimitive broken = quad.primitive;
    broken.pVertexDeclaration = nullptr;
    rs->RenderPrimitive(&broken);
    broken = quad.primitive;
    broken.pVertexBufferBinding = nullptr;
    rs->RenderPrimitive(&broken);
    broken = quad.primitive;
    broken.pIndexBuffer = nullptr;
    rs->RenderPrimitive(&broken);
    rs->RenderPrimitive(nullptr);
    // A declaration reading a stream that nothing is bound to.
    quad.declaration->AddElement(3, 0, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 1);
    rs->RenderPrimitive(&quad.primitive);
    EXPECT_EQ(Count(kRed), 0u);
}

TEST_F(HeadlessDraw, WindowRenderClearsBeforeTheScene) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, kRed);
    Draw(quad);
    EXPECT_EQ(Count(kRed), 256u);
    window->SetBackgroundColor(OrvoColor(0, 1, 0, 1));
    rs->RenderAllWindows();
    EXPECT_EQ(Count(kGreen), 256u);
    EXPECT_EQ(window->GetFramebuffer().depth[0], 1.0f);
}

}  // namespace
}  // namespace headless_test
