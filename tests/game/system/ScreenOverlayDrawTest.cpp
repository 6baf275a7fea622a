#include <gtest/gtest.h>

#include "engine/core/Object/TwoDFixture.h"
#include "system/ScreenOverlay.h"

namespace {

constexpr uint32_t kCursorColour = 0xFF20C040u;

class OverlayDrawing : public twodtest::TwoDFixture {
protected:
    void SetUp() override {
        TwoDFixture::SetUp();
        MakeTexture("cursor.tex", 8, 8, [](unsigned, unsigned) { return kCursorColour; });
        const std::string file = m_dir.Write("mouse.xml", std::string(R"(<Mouse>
  <Texture file="cursor.tex"/>
  <State index="0"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="16" h="16"/></State>
  <State index="1"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="8" h="8"/></State>
</Mouse>)"));
        m_pOverlay = new CScreenOverlay(file.c_str());
        m_pOverlay->AttachToView(view);
    }
    void TearDown() override {
        m_pOverlay->DetachNodes();
        delete m_pOverlay;
        TwoDFixture::TearDown();
    }
    CScreenOverlay* m_pOverlay = nullptr;
};

TEST_F(OverlayDrawing, TheCursorIsDrawnWhereTheMouseIs) {
    m_pOverlay->SetCursorState(0, 100, 20);
    Frame();
    // The state's rectangle, 2 pixels up and left of the hot spot.
    EXPECT_EQ(Count(kCursorColour), 16u * 16u);
    EXPECT_EQ(Pixel(98, 18), kCursorColour);
    EXPECT_EQ(Pixel(113, 33), kCursorColour);
    EXPECT_EQ(Pixel(114, 34), twodtest::kBlack);

    ORVO_UEvent move = {};
    move.mmove.x = 200;
    move.mmove.y = 30;
    m_pOverlay->OnMouseMove(&move);
    Frame();
    EXPECT_EQ(Count(kCursorColour), 8u * 8u) << "the moving state's own size";
    EXPECT_EQ(Pixel(202, 32), kCursorColour);
    EXPECT_EQ(Pixel(100, 20), twodtest::kBlack) << "nothing is left where the cursor was";
    EXPECT_EQ(Lit(0, 0, 256, 64), 64u) << "the hidden banner and big notice draw nothing";
}

}  // namespace
