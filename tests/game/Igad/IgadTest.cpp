/*
 * Checks that InitIGAD builds the advert zones and the texture map which IgadSwitchZone and the
 * ADV_ calls then work on, and that edition 3 builds no advert system. That state is global, so
 * the fixture releases it after every test. The size test needs no setup and only compares byte
 * counts.
 */
#include <gtest/gtest.h>

#include "Igad/Igad.h"
#include "platform/Report.h"

namespace {

class Igad : public ::testing::Test {
protected:
    void TearDown() override { ReleaseIGAD(); }
    platform::ReportCapture m_Reports;
};

TEST_F(Igad, EditionThreeHasNoAdvertising) {
    InitIGAD(3);
    EXPECT_EQ(AdvertSystem(), nullptr);
    EXPECT_TRUE(IgadTextureMap().empty());
    EXPECT_FALSE(IgadSwitchZone("Zone_UI_0", 500));
    EXPECT_TRUE(IgadSwitchZone("", 0));
}

TEST_F(Igad, RegistersEveryBillboardAndSwitchesZones) {
    InitIGAD(1);
    ASSERT_NE(AdvertSystem(), nullptr);
    EXPECT_EQ(AdvertSystem()->m_Zones.size(), 6u);
    EXPECT_EQ(IgadTextureMap().size(), 22u);
    const auto& mxg = IgadTextureMap().at("vant_mxg_2d_out-in");
    ASSERT_EQ(mxg.size(), 4u);
    EXPECT_STREQ(mxg.at(3).c_str(), "bg02_guanggaopian.dds");
    EXPECT_STREQ(IgadTextureMap().at("vant_wucao_2d_1").at(0).c_str(), "bg06_guanggaolan09");
    EXPECT_STREQ(IgadTextureMap().at("vant_wucao_2d_9").at(0).c_str(), "bg06_guanggaolan08");
    EXPECT_TRUE(m_Reports.Boxes().empty()) << "no registration failed";

    EXPECT_TRUE(IgadSwitchZone("Zone_UI_0", 0));
    EXPECT_STREQ(ADV_GetCurrentZone(), "Zone_UI_0");
    EXPECT_TRUE(IgadSwitchZone("Zone_GameMap_2", 0));
    EXPECT_STREQ(ADV_GetCurrentZone(), "Zone_GameMap_2");
    // Entering the second zone also left the first; the caller makes no separate call for that.
    EXPECT_FALSE(AdvertSystem()->FindZone("Zone_UI_0")->m_bEntered);
    ADV_Update();
    EXPECT_TRUE(IgadSwitchZone("", 0));
    EXPECT_EQ(ADV_GetCurrentZone(), nullptr);
}

// At 128 by 64, which is 8192 pixels, format 1 takes four bytes a pixel, format 2 half a byte and
// format 3 one byte; 4 and 0 give 0.
TEST_F(Igad, ExpectedCreativeSizes) {
    const struct {
        int32_t format;
        uint32_t bytes;
    } cases[] = {{1, 128 * 64 * 4}, {2, 4096}, {3, 128 * 64}, {4, 0}, {0, 0}};
    for (const auto& c : cases) {
        AdvertTextureInfo info;
        info.width = 128;
        info.height = 64;
        info.format = c.format;
        EXPECT_EQ(IgadExpectedSize(info), c.bytes) << c.format;
    }
}

}  // namespace
