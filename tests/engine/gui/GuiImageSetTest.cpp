// Image sets on the engine renderer: documents, pictures, display scaling, flashing, and what a
// window tree of their images puts on the screen.

#include "OrvoGUIException.h"
#include "engine/gui/GuiEngineSupport.h"

using namespace guitest;

namespace {

// Colours are packed with alpha in the high byte, then red, green and blue, so 0xFFFF0000 is
// opaque red.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// Against the 16 x 16 texture declared in SetUp, Red, Blink and Steady all cut their piece from
// the red left half, and Blue from the blue right half. Blue alone carries a drawing offset.
const char* const kSkin =
    R"(<ImageSet Name="Skin" Imagefile="skin.tex" NativeHorzRes="256" NativeVertRes="128">
  <Image Name="Red" XPos="0" YPos="0" Width="8" Height="8"/>
  <Image Name="Blue" XPos="8" YPos="0" Width="8" Height="8" XOffset="2" YOffset="1"/>
  <Image Name="Blink" XPos="0" YPos="8" Width="4" Height="4" FlashOnTime="500" FlashOffTime="300"/>
  <Image Name="Steady" XPos="0" YPos="8" Width="4" Height="4" FlashOnTime="500" FlashOffTime="0"/>
</ImageSet>)";

class ImageSetTest : public GuiEngineTest {
protected:
    // The texture has to be declared before a document is loaded, because the document refers to
    // it by file name.
    void SetUp() override {
        GuiEngineTest::SetUp();
        // Left half red, right half blue.
        DeclareTexture("skin.tex", 16, 16, [](unsigned x, unsigned) { return x < 8 ? kRed : kBlue; });
    }
    // Each call writes the document again and registers a set under the same name, so a second
    // call in one test throws while the first set exists.
    CImageSet* LoadSkin() {
        return CImageSetManager::GetSingleton().CreateImageSet(S(Write("skin.xml", kSkin).c_str()), S(""));
    }
};

}  // namespace

TEST_F(ImageSetTest, ADocumentDefinesImagesThatDrawPlacedTintedAndClipped) {
    CImageSet* set = LoadSkin();
    EXPECT_EQ(set->GetName(), S("Skin"));
    EXPECT_EQ(set->GetImages().size(), 4u);
    EXPECT_EQ(CImageSetManager::GetSingleton().GetSpecialImageCount(), 1u);  // only "Blink" flashes
    const CImage* red = set->GetImage(S("Red"));
    const CImage* blue = set->GetImage(S("Blue"));
    EXPECT_EQ(blue->GetOffsetX(), 2.0f);
    // A red piece stretched to 20 x 20, a blue piece moved by its offset, a red piece tinted
    // half green (red x green is black: only the alpha stays), and one clipped by its window.
    MakeLook("a", 10, 10, 20, 20, [&](CRenderCache& c) {
        // The 8 x 8 piece is stretched over the target rectangle, which gives the 20 x 20 = 400
        // lit pixels counted below.
        c.CacheImage(*red, CRect(0, 0, 20, 20), 0, CColorRect(CColor(0xFFFFFFFFu)), nullptr, false);
    });
    MakeLook("b", 40, 10, 8, 8, [&](CRenderCache& c) {
        // The window's corner is at (40, 10) and the image's offset is (2, 1), so the first blue
        // pixel is (42, 11) and (41, 11) stays black.
        c.CacheImage(*blue, CRect(0, 0, 8, 8), 0, CColorRect(CColor(0xFFFFFFFFu)), nullptr, false);
    });
    MakeLook("c", 60, 10, 8, 8, [&](CRenderCache& c) {
        // The tint multiplies channel by channel: red 0xFF by 0x80 gives 0x80, while green and
        // blue stay 0, hence the 0xFF800000 read back below.
        c.CacheImage(*red, CRect(0, 0, 8, 8), 0, CColorRect(CColor(0xFF808080u)), nullptr, false);
    });
    MakeLook("d", 80, 10, 4, 4, [&](CRenderCache& c) {
        // The rectangle starts at (-2, -1) to cancel the image's own offset. The 8 x 8 piece then
        // begins exactly at the window's corner and the window cuts it to 4 x 4.
        c.CacheImage(*blue, CRect(-2, -1, 6, 7), 0, CColorRect(CColor(0xFFFFFFFFu)), nullptr, false);
    });
    Frame();
    Save("gui_imageset.png");
    EXPECT_EQ(Lit(10, 10, 30, 30), 400u);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(Pixel(42, 11), kBlue);  // moved by (2, 1)
    EXPECT_EQ(Pixel(41, 11), kBlack);
    EXPECT_EQ(Pixel(63, 13), 0xFF800000u);
    // The counted area reaches 4 pixels left of and above the window and 6 past its far edges, so
    // anything spilling over the clip would raise the count.
    EXPECT_EQ(Lit(76, 6, 90, 20), 16u);  // only the window's 4 x 4
    EXPECT_EQ(Pixel(80, 10), kBlue);

    // Outside the clip nothing is queued.
    EXPECT_FALSE(red->Draw(CRect(300, 300, 310, 310), 0.5f, CRect(0, 0, 256, 128), CColorRect()));
}

TEST_F(ImageSetTest, FlashingImagesAlternateAndRedrawTheirWindows) {
    CImageSet* set = LoadSkin();
    CImage* blink = set->GetImage(S("Blink"));
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    // With an off time of 0 the image would never be hidden, so it does not count as flashing
    // although an on time is given.
    EXPECT_FALSE(set->GetImage(S("Steady"))->IsFlashing());
    CWindow* w = MakeLook("w", 0, 0, 10, 10, [&](CRenderCache& c) {
        c.CacheImage(*blink, CRect(0, 0, 4, 4), 0, CColorRect(CColor(0xFFFFFFFFu)), nullptr, false);
    });
    Frame();
    EXPECT_EQ(Lit(0, 0, 10, 10), 16u);
    // The steps sit on both sides of each change. Blink is on for 500 and off for 300, so it
    // vanishes at 500, returns at 800 and then starts over.
    struct Step {
        std::uint32_t now;
        bool visible;
    };
    for (const Step& s : {Step{499, true}, Step{500, false}, Step{799, false}, Step{800, true}}) {
        system->Render();  // clears the redraw requests of the last step
        sets.UpdateSpecialImages(s.now);
        EXPECT_EQ(blink->IsVisible(), s.visible) << s.now;
    }
    // 1300 is 800 for one full cycle plus 500 of the next, so the image has just gone dark again.
    sets.UpdateSpecialImages(1300);
    // This has to be asked before the next Render, which clears the request.
    EXPECT_TRUE(w->IsRedrawRequested());
    system->Render();
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    // Blink is the window's only image, so the 16 pixels lit at the start drop to none.
    EXPECT_EQ(Lit(0, 0, 10, 10), 0u);

    // Destroying the set takes its flashing images off the list.
    sets.DestroyImageSet(S("Skin"));
    EXPECT_EQ(sets.GetSpecialImageCount(), 0u);
    // An update after the set is gone must find no pointer to its images left behind.
    sets.UpdateSpecialImages(5000);
}

TEST_F(ImageSetTest, PicturesAndAutoScalingFollowTheDisplay) {
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    // The set made from a bare picture holds one image named full_image. Its size is that of the
    // display, not the 16 x 16 of the texture.
    CImageSet* picture = sets.CreateImageSetFromImage(S("Backdrop"), S("skin.tex"), S(""));
    ASSERT_EQ(picture->GetImages().size(), 1u);
    const CImage* full = picture->GetImage(S("full_image"));
    EXPECT_EQ(full->GetWidth(), float(kWidth));
    EXPECT_EQ(full->GetHeight(), float(kHeight));

    CTexture* texture = renderer->CreateBlankTexture(64);
    CImageSet* set = sets.CreateImageSet(S("Scaled"), texture);
    set->DefineImage(S("Ten"), CRect(0, 0, 10, 10), CVector2());
    renderer->SetDisplaySize(800, 600);
    // The scale is display over native size, here 800 / 640 = 1.25 across, so a width of 10
    // becomes 12.5 and is reported as 13.
    set->SetNativeResolution(CSize(640, 480));
    set->SetAutoScalingEnabled(true);
    EXPECT_FLOAT_EQ(set->GetHorzScale(), 1.25f);
    EXPECT_EQ(set->GetImage(S("Ten"))->GetWidth(), 13.0f);  // 12.5 rounded away from zero
    // Turning scaling off gives back exactly 10, so the rounded 13 never replaces the defined
    // size.
    set->SetAutoScalingEnabled(false);
    EXPECT_EQ(set->GetImage(S("Ten"))->GetWidth(), 10.0f);
}

TEST_F(ImageSetTest, BadDocumentsAndDuplicatesAreRefusedWithoutLosingWhatIsRegistered) {
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    CImageSet* first = LoadSkin();
    // The refused load also contains a flashing image. The count of 1 below shows that it left no
    // second entry on the list.
    EXPECT_THROW(LoadSkin(), CAlreadyExistsException);
    EXPECT_EQ(sets.GetImageSet(S("Skin")), first);
    EXPECT_EQ(sets.GetSpecialImageCount(), 1u);

    CapturePrinter printer;
    struct Case {
        const char* xml;
    };
    // Each document breaks at another stage: a texture that does not exist, an image name used
    // twice, a wrong root element, and text that ends inside a tag. The second one fails after its
    // set has already gained an image, so a half-built set has to be taken back.
    for (const char* xml :
         {R"(<ImageSet Name="NoTexture" Imagefile="nothing.tex"/>)",
          R"(<ImageSet Name="Twice" Imagefile="skin.tex"><Image Name="A" Width="1" Height="1"/>
                               <Image Name="A" Width="2" Height="2" FlashOnTime="5" FlashOffTime="5"/></ImageSet>)",
          R"(<Images/>)", R"(<ImageSet Name="Cut" Imagefile="skin.tex"><Image Name=)"}) {
        EXPECT_ANY_THROW(sets.CreateImageSet(S(Write("bad.xml", xml).c_str()), S(""))) << xml;
    }
    EXPECT_TRUE(printer.Saw("has failed."));
    // Only the set loaded at the start may remain, with its one flashing image.
    EXPECT_EQ(sets.GetImageSets().size(), 1u);
    EXPECT_EQ(sets.GetSpecialImageCount(), 1u);
    EXPECT_THROW(sets.CreateImageSet(S(""), S("")), CInvalidRequestException);
}

TEST_F(ImageSetTest, ADestroyedSetLeavesNoWindowDrawingItsImages) {
    LoadSkin();
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    // The look is built again after the set is destroyed, so it finds the set by name each time. A
    // captured image pointer would dangle by then.
    CWindow* w = MakeLook("w", 0, 0, 20, 20, [&](CRenderCache& c) {
        if (sets.IsImageSetPresent(S("Skin")))
            c.CacheImage(*sets.GetImageSet(S("Skin"))->GetImage(S("Red")), CRect(0, 0, 8, 8), 0,
                         CColorRect(CColor(0xFFFFFFFFu)), nullptr, false);
    });
    Frame();
    EXPECT_EQ(Lit(0, 0, 20, 20), 64u);
    sets.DestroyImageSet(S("Skin"));
    EXPECT_TRUE(w->IsRedrawRequested());
    system->Render();  // rebuilt without the image, never replayed with it
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_EQ(Lit(0, 0, 20, 20), 0u);
}

// A screen that stands still is not drawn again; a window whose look changes is drawn again
// in its own region only (its rectangle and at most a 16-pixel tile around it), and the
// picture is the one the screen drawn whole has.
TEST_F(ImageSetTest, AStillScreenIsNotDrawnAgainAndAChangedWindowOnlyWhereItIs) {
    CImageSet* set = LoadSkin();
    const CImage* red = set->GetImage(S("Red"));
    const CImage* blue = set->GetImage(S("Blue"));
    // The backdrop lies under everything, so redrawing one region must also bring back what is
    // beneath the changed window.
    MakeLook("backdrop", 0, 0, kWidth, kHeight, [&](CRenderCache& c) {
        c.CacheImage(*blue, CRect(0, 0, kWidth, kHeight), 0, CColorRect(CColor(0xFF808080u)), nullptr, false);
    });
    for (int i = 0; i < 6; ++i) {
        // The panels start at x = 8, 68 and 128 and y = 8 and 58, so they end at 178 across and 98
        // down. None reaches the changing window at x = 200.
        const float x = 8.0f + float(i % 3) * 60.0f, y = 8.0f + float(i / 3) * 50.0f;
        MakeLook(("panel" + std::to_string(i)).c_str(), x, y, 50, 40, [&](CRenderCache& c) {
            c.CacheImage(*red, CRect(0, 0, 50, 40), 0, CColorRect(CColor(0xC0FFFFFFu)), nullptr, false);
        });
    }
    // The look captures this by reference, so assigning a new tint later shows when the window's
    // look is next built.
    std::uint32_t tint = 0xFFFFFFFFu;
    constexpr float kX = 200, kY = 90, kW = 24, kH = 16;
    MakeLook("changing", kX, kY, kW, kH, [&](CRenderCache& c) {
        c.CacheImage(*red, CRect(0, 0, kW, kH), 0, CColorRect(CColor(tint)), nullptr, false);
    });
    // This refers to the live counters, while the snapshots below are copies. Their difference is
    // therefore what a single frame added.
    const OrvoRaster::DrawQueue::FrameCounts& counts = window->GetDrawQueue().GetFrameCounts();
    Frame();
    Frame();
    const OrvoRaster::DrawQueue::FrameCounts still = counts;
    Frame();
    EXPECT_EQ(counts.same, still.same + 1) << "the same screen again is not drawn";
    EXPECT_EQ(counts.partial + counts.whole, still.partial + still.whole);

    tint = 0xFF40C040u;
    const OrvoRaster::DrawQueue::FrameCounts before = counts;
    Frame();
    ASSERT_EQ(counts.partial, before.partial + 1);
    const std::uint64_t drawn = counts.pixels - before.pixels;
    // The lower bound is the window itself, 24 x 16 = 384 pixels. The upper one allows 16 more on
    // every side, 56 x 48 = 2688.
    EXPECT_GE(drawn, std::uint64_t(kW * kH));
    EXPECT_LE(drawn, std::uint64_t((kW + 32) * (kH + 32)));
    const std::vector<std::uint32_t> kept = window->ReadBack().color;
    EXPECT_EQ(Pixel(unsigned(kX) + 2, unsigned(kY) + 2), 0xFF400000u);  // red tinted green: only red's share

    // Forgetting the last frame makes the unchanged screen be drawn whole. Its picture is then
    // compared with the one the partial frame left.
    window->GetDrawQueue().Forget();
    Frame();
    // Counting from the snapshot taken before the tint changed also shows that the partial frame
    // was not counted as a whole one.
    EXPECT_EQ(counts.whole, before.whole + 1);
    EXPECT_TRUE(window->ReadBack().color == kept) << "the picture of the screen drawn whole";
}
