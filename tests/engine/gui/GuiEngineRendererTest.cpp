// The engine renderer and its textures on the headless back end: what a commit builds (batches,
// groups, vertex buffers) and what reaches the screen.

#include <algorithm>
#include <random>

#include "OrvoGUIException.h"
#include "engine/gui/GuiEngineSupport.h"

using namespace guitest;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
const CColorRect kWhiteRect(CColor(0xFFFFFFFFu));

class EngineRendererTest : public GuiEngineTest {
protected:
    CTexture* Solid(std::uint32_t argb) {
        CTexture* t = renderer->CreateTexture();
        std::vector<std::uint32_t> pixels(16 * 16, argb);
        t->LoadFromMemory(pixels.data(), 16, 16, false);
        return t;
    }
    void Quad(CTexture* t, float left, float top, float right, float bottom, float z = 0.5f) {
        renderer->AddQuad(CRect(left, top, right, bottom), z, t, CRect(0, 0, 1, 1), kWhiteRect, 0);
    }
};

}  // namespace

TEST_F(EngineRendererTest, TexturesMadeInMemoryAreSquareEngineTexturesWithNamesNeverReused) {
    auto* a = static_cast<COrvoGLTexture*>(renderer->CreateTexture());
    std::vector<std::uint32_t> pixels(100 * 50, kRed);
    a->LoadFromMemory(pixels.data(), 100, 50, false);
    EXPECT_EQ(a->GetWidth(), 100);
    EXPECT_EQ(a->GetHeight(), 100);
    ASSERT_NE(a->GetOrvoTexture(), nullptr);
    const std::string first = (*a->GetOrvoTexture())->GetName().c_str();
    EXPECT_EQ(first.rfind("__orvotex_uid_", 0), 0u);
    EXPECT_EQ((*a->GetOrvoTexture())->GetGroup(), "__gui_mem_tex_grp__");
    EXPECT_EQ((*a->GetOrvoTexture())->GetPixelFormat(), ORVOPF_A8R8G8B8);
    const unsigned number = unsigned(std::stoul(first.substr(14)));
    renderer->DestroyTexture(a);
    EXPECT_TRUE(OrvoTextureManager::GetSingleton().Get(OrvoString(first.c_str()), OrvoString()).IsNull());

    auto* b = static_cast<COrvoGLTexture*>(renderer->CreateBlankTexture(255.9f));
    EXPECT_EQ(b->GetWidth(), 255);
    EXPECT_EQ(std::string((*b->GetOrvoTexture())->GetName().c_str()),
              "__orvotex_uid_" + std::to_string(number + 1));

    std::vector<std::uint8_t> dxt(64 * 64, 0);
    b->LoadFromMemory(dxt.data(), 64, 64, true);
    EXPECT_TRUE(b->IsCompressed());
    EXPECT_EQ((*b->GetOrvoTexture())->GetPixelFormat(), ORVOPF_DXT3);

    // One lock at a time; closing what is not open does nothing.
    void* open = b->OpenBuffer(nullptr);
    EXPECT_NE(open, nullptr);
    EXPECT_EQ(b->OpenBuffer(nullptr), nullptr);
    b->CloseBuffer();
    b->CloseBuffer();
    EXPECT_NE(b->OpenBuffer(nullptr), nullptr);
    b->CloseBuffer();
    renderer->DestroyTexture(b);
}

TEST_F(EngineRendererTest, FileTexturesShareTheEngineTextureWhichOutlivesThem) {
    DeclareTexture("tiles.tex", 8, 8, [](unsigned, unsigned) { return kGreen; });
    CTexture* a = renderer->CreateTextureFromFile(S("tiles.tex"), S(""));
    CTexture* b = renderer->CreateTextureFromFile(S("tiles.tex"), S(""));
    EXPECT_EQ(a->GetWidth(), 8);
    EXPECT_FALSE(static_cast<COrvoGLTexture*>(a)->IsMadeInMemory());
    Quad(a, 0, 0, 8, 8);
    Quad(b, 8, 0, 16, 8);
    renderer->CommitQuads();
    EXPECT_EQ(renderer->GetBatchCount(), 1u);  // one engine texture, one batch
    renderer->DestroyTexture(a);
    const OrvoTexturePtr shared(
        OrvoTextureManager::GetSingleton().Get(OrvoString("tiles.tex"), OrvoString()));
    ASSERT_FALSE(shared.IsNull());
    // The other holder still draws from it: the first to go does not unload it under the second.
    EXPECT_TRUE(shared->IsLoaded());
    renderer->DestroyTexture(b);
    EXPECT_FALSE(shared->IsLoaded()) << "the last holder unloads it";
    // Loaded again after all its holders went, it is held and unloaded as before.
    CTexture* c = renderer->CreateTextureFromFile(S("tiles.tex"), S(""));
    EXPECT_TRUE(shared->IsLoaded());
    renderer->DestroyTexture(c);
    EXPECT_FALSE(shared->IsLoaded());

    EXPECT_THROW(renderer->CreateTextureFromFile(S("missing.tex"), S("")), CRendererException);
    EXPECT_TRUE(OrvoTextureManager::GetSingleton().Get(OrvoString("missing.tex"), OrvoString()).IsNull());
}

TEST_F(EngineRendererTest, GroupingModeKeepsQuadsOfOneTextureTogether) {
    CTexture* a = Solid(kRed);
    CTexture* b = Solid(kGreen);
    struct Case {
        std::vector<int> modes;  // per quad A1, B1, A2
        std::vector<const CTexture*> order;
        std::size_t batches;
    };
    for (const Case& c :
         {Case{{1, 1, 1}, {a, a, b}, 2}, Case{{0, 0, 0}, {a, b, a}, 3}, Case{{1, 0, 1}, {a, b, a}, 3}}) {
        renderer->ClearQuads();
        CTexture* textures[3] = {a, b, a};
        // Each quad overlaps the next, so B1 lies between A1 and A2 wherever it is drawn.
        for (int i = 0; i < 3; ++i) {
            renderer->SetQuadGroupingMode(c.modes[i]);
            Quad(textures[i], float(i), 0, float(i) + 1.5f, 1);
        }
        renderer->SetQuadGroupingMode(0);
        std::vector<const CTexture*> order;
        for (const auto& q : renderer->GetDefaultQuads()) order.push_back(q.m_pTexture);
        EXPECT_EQ(order, c.order);
        renderer->CommitQuads();
        EXPECT_EQ(renderer->GetBatchCount(), c.batches);
    }
    // Whole pixels stay whole: the back ends sample pixel centres.
    renderer->ClearQuads();
    renderer->AddQuad(CRect(100, 10, 200, 20), 0.5f, a, CRect(0, 0, 1, 1), kWhiteRect, 0);
    EXPECT_EQ(renderer->GetDefaultQuads().front().m_Dest, CRect(100, 10, 200, 20));
    // Without dynamic z every quad lies at 0.
    renderer->SetDynamicZ(false);
    Quad(a, 0, 0, 1, 1, 0.9f);
    EXPECT_EQ(renderer->GetDefaultQuads().back().m_fZ, 0.0f);
}

TEST_F(EngineRendererTest, RenderGroupsSetupAndDisplaySize) {
    EXPECT_EQ(renderer->GetExtraGroupCount(), 2u);
    renderer->SetCurAddQuadGrp(-7);
    EXPECT_EQ(renderer->GetCurAddQuadGrp(), -7);
    renderer->SetCurAddQuadGrp(1);
    try {
        renderer->SetCurAddQuadGrp(2);
        FAIL();
    } catch (const CInvalidRequestException& e) {
        EXPECT_STREQ(e.what(), "COrvoGLRenderer::SetCurAddQuadGrp - invalid quad group [2].");
    }
    EXPECT_EQ(renderer->GetCurAddQuadGrp(), -1);
    EXPECT_TRUE(renderer->SetLayerForRenderGrpEx(1, 900));
    EXPECT_EQ(renderer->GetGroupNode(1)->GetRenderLayer(), 900u);
    EXPECT_FALSE(renderer->SetLayerForRenderGrpEx(2, 900));
    renderer->Setup(5);  // already set up: nothing changes
    EXPECT_EQ(renderer->GetExtraGroupCount(), 2u);

    // Quads of a group hang under its node; a batch never spans two groups.
    CTexture* a = Solid(kRed);
    renderer->SetCurAddQuadGrp(-1);
    Quad(a, 0, 0, 1, 1);
    renderer->SetCurAddQuadGrp(0);
    Quad(a, 1, 0, 2, 1);
    renderer->SetCurAddQuadGrp(-1);
    renderer->CommitQuads();
    EXPECT_EQ(renderer->GetRootNode()->GetBatches().size(), 1u);
    EXPECT_EQ(renderer->GetGroupNode(0)->GetBatches().size(), 1u);
    EXPECT_EQ(renderer->GetBatchCount(), 2u);

    int changes = 0;
    struct Count : CSubscriberInterface {
        int* n;
        explicit Count(int* counter) : n(counter) {}
        bool operator()(const CEventArgs&) override { return ++*n, true; }
    };
    renderer->SubscribeEvent(S("DisplayModeChanged"), new Count(&changes));
    renderer->SetDisplaySize(float(kWidth), float(kHeight));
    EXPECT_EQ(changes, 0);
    renderer->SetDisplaySize(400, 300);
    EXPECT_EQ(changes, 1);
    renderer->SetDisplaySize(0, 300);  // the render window's size
    EXPECT_EQ(renderer->GetDisplaySize(), CSize(float(kWidth), float(kHeight)));
    EXPECT_EQ(changes, 2);
}

TEST_F(EngineRendererTest, QuadsDrawWhereTheyArePlacedAndClearingRemovesThem) {
    CTexture* red = Solid(kRed);
    CTexture* green = Solid(kGreen);
    Quad(red, 10, 10, 30, 30);
    Quad(green, 40, 10, 60, 30);
    renderer->CommitQuads();
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_EQ(Pixel(20, 20), kRed);
    EXPECT_EQ(Pixel(10, 10), kRed);  // exactly on the pixels it names
    EXPECT_EQ(Pixel(29, 29), kRed);
    EXPECT_EQ(Pixel(30, 20), kBlack);
    EXPECT_EQ(Pixel(50, 20), kGreen);
    EXPECT_EQ(Pixel(35, 20), kBlack);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 2u * 20 * 20);

    renderer->ClearQuads();
    renderer->CommitQuads();
    rs->RenderAllWindows();
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0u);
}

TEST_F(EngineRendererTest, MoreQuadsThanOneVertexBufferHoldsAreAllDrawn) {
    CTexture* red = Solid(kRed);
    // One-pixel quads over the first rows: past one buffer.
    const int count = COrvoGLRenderer::E_QUADS_PER_BUFFER + 52;
    for (int i = 0; i < count; ++i)
        Quad(red, float(i % kWidth), float(i / kWidth), float(i % kWidth + 1), float(i / kWidth + 1));
    renderer->CommitQuads();
    EXPECT_EQ(renderer->GetVertexBufferCount(), 2u);
    EXPECT_EQ(renderer->GetBatchCount(), 2u);  // split where the first buffer ends
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), std::size_t(count));
}

TEST_F(EngineRendererTest, A2DViewOutsideItsProjectionIsRefused) {
    renderer->Close2DView();
    EXPECT_EQ(COrvoGLRenderer::GetRenderEntity()->GetParent(), nullptr);
    // Modes 2 and 3 are the orthographic 2D projections; 0 and 1 put the GUI in perspective.
    const struct {
        OrvoView::PROJECTMODE mode;
        bool refused;
    } cases[] = {
        {OrvoView::PM_0, true}, {OrvoView::PM_1, true}, {OrvoView::PM_2, false}, {OrvoView::PM_3, false}};
    for (const auto& c : cases) {
        view->SetProjectionMode(c.mode);
        if (c.refused)
            EXPECT_THROW(renderer->Setup2DView(view), CInvalidRequestException) << c.mode;
        else
            EXPECT_NO_THROW(renderer->Setup2DView(view)) << c.mode;
        EXPECT_EQ(COrvoGLRenderer::GetRenderEntity()->GetParent(), view) << c.mode;  // attached either way
    }
    view->SetProjectionMode(OrvoView::PM_2);
}

// An image of a skin, stretched to many times its size, shows only its own texels: none of the
// magenta around it on the texture reaches the screen, on any side, whatever the stretch.
TEST_F(EngineRendererTest, StretchedImagesSampleOnlyTheirOwnTexels) {
    constexpr std::uint32_t kMagenta = 0xFFFF00FFu, kWhite = 0xFFFFFFFFu;
    DeclareTexture("skin.tex", 16, 16, [](unsigned x, unsigned y) {
        return x >= 4 && x < 8 && y >= 4 && y < 8 ? kWhite : kMagenta;
    });
    CImageSet* skin = CImageSetManager::GetSingleton().CreateImageSet(
        S("Skin"), renderer->CreateTextureFromFile(S("skin.tex"), S("")));
    skin->DefineImage(S("Face"), CRect(4, 4, 8, 8), CVector2());
    const CImage* face = skin->GetImage(S("Face"));
    // Wide, tall, a single row, and the image's own size.
    const CRect dests[] = {CRect(10, 10, 90, 30), CRect(100, 5, 103, 120), CRect(120, 20, 250, 21),
                           CRect(130, 40, 134, 44)};
    int n = 0;
    for (const CRect& d : dests) {
        const std::string name = "face" + std::to_string(n++);
        MakeLook(name.c_str(), d.left, d.top, d.Width(), d.Height(), [face, d](CRenderCache& cache) {
            cache.CacheImage(*face, CRect(0, 0, d.Width(), d.Height()), 0.0f, CColorRect(CColor(kWhite)));
        });
    }
    Frame();
    Save("stretched.png");
    std::size_t white = 0;
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x) {
            const std::uint32_t p = Pixel(x, y);
            ASSERT_TRUE(p == kBlack || p == kWhite) << std::hex << p << " at " << std::dec << x << ", " << y;
            white += p == kWhite;
        }
    EXPECT_EQ(white, 80u * 20 + 3 * 115 + 130 * 1 + 4 * 4);
}

// Batched across windows, a crowd of overlapping opaque quads of four textures shows exactly
// what drawing them one by one shows: each pixel has the colour of the last quad over it.
TEST_F(EngineRendererTest, BatchingKeepsThePictureOfOverlappingQuads) {
    const std::uint32_t colours[4] = {kRed, kGreen, 0xFF0000FFu, 0xFFFFFF00u};
    CTexture* textures[4];
    for (int i = 0; i < 4; ++i) textures[i] = Solid(colours[i]);
    std::mt19937 random(11);
    std::vector<std::uint32_t> expected(kWidth * kHeight, kBlack);
    for (int i = 0; i < 400; ++i) {
        const int t = int(random() % 4);
        const int x = int(random() % kWidth), y = int(random() % kHeight);
        const int w = int(random() % 30 + 1), h = int(random() % 20 + 1);
        Quad(textures[t], float(x), float(y), float(x + w), float(y + h));
        for (int py = y; py < std::min(y + h, int(kHeight)); ++py)
            for (int px = x; px < std::min(x + w, int(kWidth)); ++px) expected[py * kWidth + px] = colours[t];
    }
    renderer->CommitQuads();
    EXPECT_LT(renderer->GetBatchCount(), 400u);
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned x = 0; x < kWidth; ++x)
            ASSERT_EQ(Pixel(x, y), expected[y * kWidth + x]) << "at " << x << ", " << y;
}
