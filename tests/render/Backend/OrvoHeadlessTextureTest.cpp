// Textures of the back end: filled the way importers fill them, sampled through the interface,
// kept across an unload when code wrote them, and copied from a window.

#include "Backend/OrvoHeadlessTexture.h"
#include "render/Backend/HeadlessScene.h"

namespace headless_test {
namespace {

using HeadlessTextures = HeadlessScene;

// Fills textures through locked buffers, binds them to stage 0 and draws quads, whose pixels show
// which texels were sampled. MakeTexture sets the description first, because
// CreateInternalResources makes the surfaces from it, then writes level 0 and calls
// UpdateContents. Texture makes the stage show the texel alone, so a white quad means nothing was
// sampled. The later tests leave draws waiting inside an open scene while their texture is
// rewritten or freed.
OrvoTexturePtr MakeTexture(const char* name, ORVOPIXELFMT format, unsigned int size,
                           const std::vector<uint8_t>& level0) {
    OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Create(name, "", nullptr, nullptr));
    EXPECT_FALSE(texture.IsNull());
    texture->SetWidth(size);
    texture->SetHeight(size);
    // The number counts the levels below level 0: the mipmap test asks for 2 and gets 3 levels, so
    // 0 leaves level 0 alone.
    texture->SetNumMipmaps(0);
    texture->SetUsage(texture->GetUsage() & ~0x100u);
    texture->SetPixelFormat(format);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    EXPECT_FALSE(buffer.IsNull());
    void* p = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD);
    // A fatal assertion cannot be used in a function that returns a value, so a wrong size is
    // recorded and the copy below is cut to the smaller of the two.
    EXPECT_EQ(buffer->GetSizeInBytes(), level0.size());
    std::memcpy(p, level0.data(), std::min<size_t>(level0.size(), buffer->GetSizeInBytes()));
    buffer->Unlock();
    texture->UpdateContents();
    return texture;
}

// Selecting the first argument for both colour and alpha keeps the quad's vertex colour out of the
// result. Point filtering keeps the borders between texels sharp, so a probe inside a texel reads
// its exact colour.
void Texture(OrvoHeadlessRenderSystem* rs, OrvoTexture* texture) {
    rs->SetTexture(0, texture);
    rs->SetTextureCoordIndex(0, 0);
    OrvoTextureStageOperation colour, alpha;
    colour.eOperation = alpha.eOperation = ORVOTEXOPX_SELECTARG1;
    // SetTextureOperation is called twice for one stage; this field is what tells the alpha
    // operation from the colour one.
    alpha.nKind = 1;
    rs->SetTextureOperation(0, colour);
    rs->SetTextureOperation(0, alpha);
    rs->SetTextureStageFiltering(0, ORVOFTTYPE_POINT, ORVOFTTYPE_POINT, ORVOFTTYPE_NONE);
    rs->DisableTextureStagesFrom(1);
}

TEST_F(HeadlessTextures, TexelsOfEveryFormatLandOnTheQuad) {
    // 2 x 2 textures: top-left red, top-right green, bottom-left blue, bottom-right white.
    struct Case {
        ORVOPIXELFMT format;
        std::vector<uint8_t> bytes;
    };
    // Bytes are in little-endian order. In A8R8G8B8 a texel is blue, green, red, alpha, so 0, 0,
    // 255, 255 is opaque red. In R5G6B5 the bytes 0x00, 0xF8 form 0xF800, the five red bits;
    // 0x07E0 is green and 0x001F blue.
    const Case cases[] = {
        {ORVOPF_A8R8G8B8, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}},
        {ORVOPF_R5G6B5, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}},
    };
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    int n = 0;
    for (const Case& c : cases) {
        OrvoTexturePtr texture = MakeTexture(("tex" + std::to_string(n++)).c_str(), c.format, 2, c.bytes);
        // Starts a new frame, so the second format cannot pass on pixels left by the first.
        window->Render();
        Texture(rs, texture.Get());
        Draw(quad);
        // The window is 16 pixels wide, so each texel covers 8 x 8 pixels; 2 and 13 lie well
        // inside the first and second texel.
        EXPECT_EQ(Pixel(2, 2), kRed) << c.format;
        EXPECT_EQ(Pixel(13, 2), kGreen) << c.format;
        EXPECT_EQ(Pixel(2, 13), kBlue) << c.format;
        EXPECT_EQ(Pixel(13, 13), 0xFFFFFFFFu) << c.format;
    }
}

TEST_F(HeadlessTextures, Dxt3IsDecodedWhereItIsRead) {
    // One 4 x 4 block: white, alpha 15 in the left half and 0 in the right.
    std::vector<uint8_t> block(16, 0);
    // The first 8 bytes of a DXT3 block hold 4 bits of alpha per texel, two bytes a row with the
    // leftmost texel lowest. Setting the first byte of a row to 0xFF makes texels 0 and 1 opaque
    // and leaves 2 and 3 at zero.
    for (int row = 0; row < 4; ++row) block[2 * row] = 0xFF;
    // Bytes 8 to 11 are the two 5:6:5 end colours, both white here. The zero indices after them
    // pick the first.
    for (int i = 8; i < 12; ++i) block[i] = 0xFF;
    OrvoTexturePtr texture = MakeTexture("glyphs", ORVOPF_DXT3, 4, block);
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    rs->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    Draw(quad);
    EXPECT_EQ(Pixel(3, 8), 0xFFFFFFFFu);
    // Alpha 0 leaves the background's colour in place. The mask drops the alpha channel, which
    // this test does not judge.
    EXPECT_EQ(Pixel(12, 8) & 0x00FFFFFFu, 0u);
}

TEST_F(HeadlessTextures, WritesAfterBindingShowOnTheNextDraw) {
    OrvoTexturePtr texture = MakeTexture("live", ORVOPF_A8R8G8B8, 1, {0, 0, 255, 255});
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), kRed);
    // The texture is neither bound again nor given an UpdateContents call, so the unlock alone
    // must make the write visible to the next draw.
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    uint8_t* p = static_cast<uint8_t*>(buffer->Lock(0, 4, OrvoBuffer::LOCK_DISCARD));
    p[0] = 0;
    p[1] = 255;
    p[2] = 0;
    buffer->Unlock();
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), kGreen);
}

TEST_F(HeadlessTextures, TheTexturesSurfacesAreTakenAtTheDraw) {
    OrvoTexturePtr texture = MakeTexture("remade", ORVOPF_A8R8G8B8, 1, {0, 0, 255, 255});
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), kRed);
    // Recreated with another description after it was bound: the new surfaces show.
    texture->SetWidth(2);
    texture->SetHeight(2);
    texture->CreateInternalResources();
    // The buffer is fetched after the surfaces are remade, so that the write goes to the new ones.
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    ASSERT_FALSE(buffer.IsNull());
    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    std::memcpy(buffer->Lock(0, 16, OrvoBuffer::LOCK_DISCARD), green, 16);
    buffer->Unlock();
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), kGreen);
    // Unloaded, it has no surfaces: nothing of it is sampled.
    texture->Load(0xFFFFFFFFu);
    texture->Unload();
    ASSERT_FALSE(static_cast<OrvoHeadlessTexture*>(texture.Get())->GetImage());
    window->Render();
    Draw(quad);
    // With nothing to sample, the stage leaves the quad's white vertex colour; red or green here
    // would be stale texels.
    EXPECT_EQ(Pixel(8, 8), 0xFFFFFFFFu);
}

TEST_F(HeadlessTextures, ATextureDestroyedWhileBoundIsNotSampled) {
    OrvoTexturePtr texture = MakeTexture("gone", ORVOPF_A8R8G8B8, 1, {0, 0, 255, 255});
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    // Removing it from the manager and clearing the pointer below drop both references this test
    // knows of, while stage 0 was given only a raw pointer.
    OrvoTextureManager::GetSingleton().Remove(texture.ToResource());
    texture.SetNull();
    Draw(quad);
    EXPECT_EQ(Pixel(8, 8), 0xFFFFFFFFu);
}

TEST_F(HeadlessTextures, ContentFilledInCodeSurvivesUnloadAndReload) {
    OrvoTexturePtr texture = MakeTexture("painted", ORVOPF_A8R8G8B8, 2, std::vector<uint8_t>(16, 0x80));
    texture->Load(0xFFFFFFFFu);  // no file behind it: the load waits
    texture->Unload();
    auto* own = static_cast<OrvoHeadlessTexture*>(texture.Get());
    EXPECT_TRUE(own->HasKeptContent());
    EXPECT_FALSE(own->GetImage());
    texture->Load(0xFFFFFFFFu);
    EXPECT_TRUE(texture->IsLoaded());
    ASSERT_TRUE(own->GetImage());
    // All 16 bytes were filled with 0x80, so any offset serves to show that the content came back.
    EXPECT_EQ(own->GetImage()->Data(0, 0)[5], 0x80);

    // Created again with the same description, the kept surfaces come back too.
    texture->Unload();
    texture->CreateInternalResources();
    ASSERT_TRUE(own->GetImage());
    EXPECT_EQ(own->GetImage()->Data(0, 0)[0], 0x80);
    // A different description starts blank.
    texture->Unload();
    // The texture is now 4 x 2 instead of 2 x 2, so the kept bytes no longer fit its description
    // and must not reappear.
    texture->SetWidth(4);
    texture->CreateInternalResources();
    EXPECT_EQ(own->GetImage()->Data(0, 0)[0], 0);
}

TEST_F(HeadlessTextures, AutomaticMipmapsFollowLevelZero) {
    OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Create("mips", "", nullptr, nullptr));
    texture->SetWidth(4);
    texture->SetHeight(4);
    texture->SetNumMipmaps(2);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> level0 = texture->GetBuffer(0, 0);
    // 64 bytes are 4 x 4 texels of 4 bytes. Only level 0 is written, so white in level 2 must have
    // been derived from it.
    std::memset(level0->Lock(0, level0->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD), 0xFF, 64);
    level0->Unlock();
    texture->UpdateContents();
    const OrvoRaster::TextureView* view = static_cast<OrvoHeadlessTexture*>(texture.Get())->GetView();
    // Level 0 and two mipmaps: 4 x 4, 2 x 2 and 1 x 1. Index 3 is therefore past the last level
    // and gives a null buffer.
    ASSERT_EQ(view->levelCount, 3u);
    EXPECT_EQ(view->levels[2].texels[0], 0xFFFFFFFFu);
    EXPECT_TRUE(texture->GetBuffer(0, 3).IsNull());
    EXPECT_TRUE(texture->GetBuffer(1, 0).IsNull());
}

TEST_F(HeadlessTextures, WindowCopiesIntoANewTexture) {
    window->SetBackgroundColor(OrvoColor(0, 1, 0, 1));
    window->Render();
    OrvoTexturePtr copy = window->CopyToTexture();
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(copy->GetWidth(), 16u);
    EXPECT_EQ(copy->GetPixelFormat(), ORVOPF_A8R8G8B8);
    const OrvoRaster::TextureView* view = static_cast<OrvoHeadlessTexture*>(copy.Get())->GetView();
    ASSERT_NE(view, nullptr);
    // Nothing was drawn, so the copied texel can only be the background the window was cleared to.
    EXPECT_EQ(view->levels[0].texels[0], kGreen);
}

// Filled triangles wait in the window's queue until the window is read or the scene ends (with
// threads drawing them meanwhile, in a window large enough to wake them): a texture written or
// freed while a draw that samples it waits must reach that draw as it was when it was drawn.
class HeadlessWaitingDraws : public HeadlessScene, public ::testing::WithParamInterface<unsigned int> {
protected:
    static constexpr unsigned int kSide = 1024;

    void SetUp() override {
        HeadlessScene::SetUp();
        // The base class has already opened a back end. It is replaced because the thread count is
        // taken from the settings at construction.
        delete m_pBackend;
        OrvoHeadlessSettings settings;
        settings.nRasterThreads = GetParam();
        m_pBackend = new OrvoHeadlessBackend(settings);
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", kSide, kSide, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        window->Render();
        rs->SetLightingEnabled(false);
    }
};

TEST_P(HeadlessWaitingDraws, AWriteAfterADrawDoesNotReachIt) {
    OrvoTexturePtr texture = MakeTexture("rewritten", ORVOPF_A8R8G8B8, 1, {0, 0, 255, 255});
    Mesh left, right;
    MakeQuad(left, -1, -1, 0, 1, 0.5f, 0xFFFFFFFFu);
    MakeQuad(right, 0, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    ASSERT_TRUE(rs->BeginScene());
    rs->RenderPrimitive(&left.primitive);
    // The scene is still open, so the left quad may be waiting when the texel turns green. The
    // left half must stay red and only the right half, drawn after the write, may be green.
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    const uint8_t green[4] = {0, 255, 0, 255};
    std::memcpy(buffer->Lock(0, 4, OrvoBuffer::LOCK_DISCARD), green, 4);
    buffer->Unlock();
    rs->RenderPrimitive(&right.primitive);
    rs->EndScene();
    EXPECT_EQ(Pixel(kSide / 4, kSide / 2), kRed);
    EXPECT_EQ(Pixel(3 * kSide / 4, kSide / 2), kGreen);
    EXPECT_EQ(Count(kRed), kSide * kSide / 2);
    // The quads meet at the middle column: 1024 x 1024 is 1,048,576 writes, so that no pixel is
    // missed or drawn twice along the shared edge.
    EXPECT_EQ(rs->GetDrawStats().pixelsWritten, kSide * kSide);
}

TEST_P(HeadlessWaitingDraws, ATextureFreedWhileItsDrawWaitsIsDrawnAsItWas) {
    OrvoTexturePtr texture = MakeTexture("freed", ORVOPF_A8R8G8B8, 1, {0, 0, 255, 255});
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    Texture(rs, texture.Get());
    ASSERT_TRUE(rs->BeginScene());
    rs->RenderPrimitive(&quad.primitive);
    OrvoTextureManager::GetSingleton().Remove(texture.ToResource());
    texture.SetNull();
    // Counting reads the window before the scene ends, so a draw still waiting is carried out only
    // after its texture was freed.
    EXPECT_EQ(Count(kRed), kSide * kSide);
    rs->EndScene();
}

TEST_P(HeadlessWaitingDraws, ReadingTheWindowDrawsWhatWaits) {
    Mesh quad;
    MakeQuad(quad, -1, -1, 1, 1, 0.5f, kGreen);
    // Without texture stages the quad shows its green vertex colour.
    rs->DisableTextureStagesFrom(0);
    ASSERT_TRUE(rs->BeginScene());
    rs->RenderPrimitive(&quad.primitive);
    // No end of the scene: the read itself draws the quad.
    EXPECT_EQ(Pixel(kSide / 2, kSide / 2), kGreen);
    EXPECT_EQ(Count(kGreen), kSide * kSide);
    rs->EndScene();
}

// Each test above runs once per thread count, and the expected pictures are the same for both.
INSTANTIATE_TEST_SUITE_P(Threads, HeadlessWaitingDraws, ::testing::Values(1u, 3u));

}  // namespace
}  // namespace headless_test
