// The game window's icon read from the installation's picture, as the demo data draws it: its
// pixels come out whole, and a file that is missing, no picture, cut short or too large for an
// icon is refused without touching what the caller holds; a window takes the picture.

#include <gtest/gtest.h>

#include <vector>

#include "demo/DemoData.h"
#include "platform/Window.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/WindowIcon.h"

namespace {

TEST(WindowIcon, TheInstallationsPictureIsReadWholeAndADamagedOneRefused) {
    orvotest::TempFolder folder;
    const demo::Bytes& icon = orvotest::DemoFiles().at(demo::kGameIcon);
    std::vector<uint32_t> pixels;
    unsigned width = 0, height = 0;
    ASSERT_TRUE(WindowIcon_Read(folder.Write("orvo.png", icon), pixels, width, height));
    ASSERT_EQ(pixels.size(), size_t(width) * height);
    EXPECT_GT(width, 15u);
    size_t opaque = 0;
    for (uint32_t pixel : pixels) opaque += (pixel >> 24) == 0xFF;
    EXPECT_GT(opaque, pixels.size() / 4) << "the picture is drawn";

    // A huge picture: a PNG header claiming 4096 x 4096.
    demo::Bytes huge = icon;
    for (size_t at : {size_t(16), size_t(20)}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 0x10, huge[at + 3] = 0;
    }
    const struct {
        const char* name;
        demo::Bytes bytes;
    } refused[] = {
        {"cut.png", demo::Bytes(icon.begin(), icon.begin() + long(icon.size() / 2))},
        {"text.png", demo::Bytes{'n', 'o', ' ', 'p', 'n', 'g'}},
        {"huge.png", huge},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        std::vector<uint32_t> kept = {7};
        unsigned w = 3, h = 5;
        EXPECT_FALSE(WindowIcon_Read(folder.Write(r.name, r.bytes), kept, w, h));
        EXPECT_EQ(kept, std::vector<uint32_t>{7});
        EXPECT_EQ(w * 10 + h, 35u);
    }
    EXPECT_FALSE(WindowIcon_Read(folder / "none.png", pixels, width, height));
}

TEST(WindowIcon, AWindowTakesThePictureAndAnUnreadableOneIsTold) {
    orvotest::TempFolder folder;
    const std::string path = folder.Write("orvo.png", orvotest::DemoFiles().at(demo::kGameIcon));
    platform::Window* window = platform::Window::Create("icon", 0, 0, 0, 0, 64, 64, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WindowIcon_Apply(window, path));
    orvotest::ReportCapture told;
    EXPECT_FALSE(WindowIcon_Apply(window, folder / "none.png"));
    EXPECT_NE(told.Text().find("none.png cannot be read"), std::string::npos) << told.Text();
    delete window;
    EXPECT_FALSE(WindowIcon_Apply(nullptr, path));
}

}  // namespace
