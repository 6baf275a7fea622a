// What a window shows after PresentImage: the frame itself, pixel for pixel, whatever its alpha
// and whatever the window showed before; a frame of another size is scaled into the client area.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace platform {
namespace {

constexpr int kWidth = 8, kHeight = 4;

class WindowPresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pWindow = Window::Create("present", style::Popup, 0, 0, 0, kWidth, kHeight, nullptr, nullptr);
        ASSERT_NE(m_pWindow, nullptr);
    }
    void TearDown() override { delete m_pWindow; }

    // The window's pixel as 0xRRGGBB (the window keeps no alpha worth comparing).
    uint32_t Shown(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(m_pWindow->GetSDLWindow());
        if (surface == nullptr || SDL_LockSurface(surface) != 0) return 0xDEADBEEFu;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + size_t(x) * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        SDL_UnlockSurface(surface);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }

    Window* m_pWindow = nullptr;
};

TEST_F(WindowPresentTest, ATranslucentPixelReplacesThePreviousFrame) {
    const std::vector<uint32_t> red(kWidth * kHeight, 0xFFFF0000u);
    ASSERT_TRUE(m_pWindow->PresentImage(red.data(), kWidth, kHeight));
    ASSERT_EQ(Shown(3, 2), 0xFF0000u);
    // Half, almost and fully transparent pixels show their own colour, not a mix with the red.
    std::vector<uint32_t> next(kWidth * kHeight, 0xFF0000FFu);
    next[0] = 0x8000FF00u;
    next[1] = 0x0100FF00u;
    next[2] = 0x00123456u;
    ASSERT_TRUE(m_pWindow->PresentImage(next.data(), kWidth, kHeight));
    EXPECT_EQ(Shown(0, 0), 0x00FF00u);
    EXPECT_EQ(Shown(1, 0), 0x00FF00u);
    EXPECT_EQ(Shown(2, 0), 0x123456u);
    EXPECT_EQ(Shown(3, 2), 0x0000FFu);
}

TEST_F(WindowPresentTest, AFrameOfAnotherSizeIsScaledWithoutBlending) {
    const std::vector<uint32_t> red(kWidth * kHeight, 0xFFFF0000u);
    ASSERT_TRUE(m_pWindow->PresentImage(red.data(), kWidth, kHeight));
    // Half the size each way: every source pixel covers 2 x 2 window pixels.
    std::vector<uint32_t> half((kWidth / 2) * (kHeight / 2), 0x4000FF00u);
    half[0] = 0x000000FFu;
    ASSERT_TRUE(m_pWindow->PresentImage(half.data(), kWidth / 2, kHeight / 2));
    EXPECT_EQ(Shown(0, 0), 0x0000FFu);
    EXPECT_EQ(Shown(1, 1), 0x0000FFu);
    EXPECT_EQ(Shown(2, 0), 0x00FF00u);
    EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), 0x00FF00u);
}

// A part copies only its rectangles (clipped to the image) over the image shown last; with no
// image of that size shown yet, or after a scaled one, the whole image is shown.
TEST_F(WindowPresentTest, APartIsShownOverTheLastImageOnlyWhereItChanged) {
    const std::vector<uint32_t> red(kWidth * kHeight, 0xFFFF0000u);
    std::vector<uint32_t> blue(kWidth * kHeight, 0xFF0000FFu);
    const Window::ImageRect corner{kWidth - 2, kHeight - 2, 5, 5};
    ASSERT_TRUE(m_pWindow->PresentImagePart(red.data(), kWidth, kHeight, &corner, 1));
    EXPECT_EQ(Shown(0, 0), 0xFF0000u) << "nothing shown yet: the whole image";
    blue[0] = 0x8000FF00u;
    ASSERT_TRUE(m_pWindow->PresentImagePart(blue.data(), kWidth, kHeight, &corner, 1));
    EXPECT_EQ(Shown(0, 0), 0xFF0000u) << "outside the part: the last image";
    EXPECT_EQ(Shown(kWidth - 3, kHeight - 3), 0xFF0000u);
    EXPECT_EQ(Shown(kWidth - 2, kHeight - 2), 0x0000FFu);
    EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), 0x0000FFu);
    // After a scaled image the window holds no pixel of this image: all of it is shown.
    const std::vector<uint32_t> half((kWidth / 2) * (kHeight / 2), 0xFF00FF00u);
    ASSERT_TRUE(m_pWindow->PresentImage(half.data(), kWidth / 2, kHeight / 2));
    ASSERT_TRUE(m_pWindow->PresentImagePart(blue.data(), kWidth, kHeight, &corner, 1));
    EXPECT_EQ(Shown(0, 0), 0x00FF00u);
    EXPECT_EQ(Shown(1, 1), 0x0000FFu);
}

TEST_F(WindowPresentTest, NothingToShowIsRefused) {
    const uint32_t pixel = 0xFFFFFFFFu;
    EXPECT_FALSE(m_pWindow->PresentImage(nullptr, kWidth, kHeight));
    EXPECT_FALSE(m_pWindow->PresentImage(&pixel, 0, 1));
    EXPECT_FALSE(m_pWindow->PresentImage(&pixel, 1, 0));
}

}  // namespace
}  // namespace platform
