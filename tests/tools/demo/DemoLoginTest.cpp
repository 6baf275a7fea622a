// The login window's pictures of the demo data read back through the login window's own bitmap
// reader, and the window itself opened on them in the demo data folder (SDL's dummy driver).

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoData.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "system/LoginBitmap.h"
#include "system/LoginView.h"

namespace {

// 0xFFRRGGBB of a drawn picture, as the bitmap reader gives its pixels.
uint32_t DrawnPixel(const demo::Picture& picture, int x, int y) {
    const uint8_t* p = picture.rgba.data() + (size_t(y) * picture.width + size_t(x)) * 4;
    return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

class DemoLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
    }
    void TearDown() override {
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    CLoginBitmap Load(const char* path) const {
        CLoginBitmap bitmap;
        EXPECT_TRUE(LoadLoginBitmap(m_dir / path, bitmap)) << path;
        return bitmap;
    }

    const demo::FileSet& m_files = orvotest::DemoFiles();
    orvotest::DemoFolderPath m_dir;
};

TEST_F(DemoLoginTest, EachPictureReadsBackAtTheSizeTheWindowCutsItTo) {
    const struct {
        const char* path;
        demo::Picture (*draw)();
        int width, height;
    } cases[] = {
        {demo::kLoginBackground, &demo::DrawLoginBackground, 569, 506},
        {demo::kLoginDialogButtons, &demo::DrawLoginDialogButtons, 6 * 19, 19},
        {demo::kLoginButtons, &demo::DrawLoginButtons, 3 * 133, 30},
        {demo::kLoginRegisterButtons, &demo::DrawLoginRegisterButtons, 6 * 70, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CLoginBitmap bitmap = Load(c.path);
        ASSERT_EQ(bitmap.m_nWidth, c.width);
        ASSERT_EQ(bitmap.m_nHeight, c.height);
        // Exactly the headers and the padded rows; the file header's fields tell the truth too,
        // for readers that do consult them.
        const demo::Bytes& bytes = m_files.at(c.path);
        const size_t stride = (size_t(c.width) * 3 + 3) & ~size_t(3);
        ASSERT_EQ(bytes.size(), 54 + stride * size_t(c.height));
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16, int(bytes.size()));
        EXPECT_EQ(bytes[10], 54);
        // Rows the right way up: the reader's pixels are the drawn ones.
        const demo::Picture drawn = c.draw();
        for (int y : {0, c.height / 2, c.height - 1})
            for (int x : {0, c.width / 3, c.width - 1})
                EXPECT_EQ(bitmap.m_Pixels[size_t(y) * size_t(c.width) + size_t(x)], DrawnPixel(drawn, x, y))
                    << x << "," << y;
    }
}

TEST_F(DemoLoginTest, EveryButtonLooksDifferentNormalPressedAndHover) {
    // The strip, its image width, the part the button shows (its own size in the window) and
    // the button's normal, pressed and hover images.
    const struct {
        const char* name;
        const char* path;
        int imageWidth, shownWidth, shownHeight;
        int images[3];
    } cases[] = {
        {"minimize", demo::kLoginDialogButtons, 19, 19, 19, {2, 0, 1}},
        {"close", demo::kLoginDialogButtons, 19, 19, 19, {5, 3, 4}},
        {"login", demo::kLoginButtons, 133, 132, 24, {0, 1, 2}},
        {"register", demo::kLoginRegisterButtons, 70, 66, 24, {0, 1, 2}},
        {"forgot password", demo::kLoginRegisterButtons, 70, 66, 26, {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CLoginBitmap strip = Load(c.path);
        ASSERT_GT(strip.m_nWidth, 0);
        auto shown = [&](int image) {
            std::vector<uint32_t> pixels;
            for (int y = 0; y < c.shownHeight; ++y)
                for (int x = 0; x < c.shownWidth; ++x)
                    pixels.push_back(strip.m_Pixels[size_t(y) * size_t(strip.m_nWidth) +
                                                    size_t(image * c.imageWidth + x)]);
            return pixels;
        };
        const auto normal = shown(c.images[0]), pressed = shown(c.images[1]), hover = shown(c.images[2]);
        EXPECT_NE(normal, pressed);
        EXPECT_NE(normal, hover);
        EXPECT_NE(pressed, hover);
        // A frame, a face and a label or a sign on it.
        EXPECT_GE(std::set<uint32_t>(normal.begin(), normal.end()).size(), 3u);
    }
}

// The window, opened in the data folder as the game opens it in its own, shows the background
// picture where no control sits and the Login button's normal image.
TEST_F(DemoLoginTest, TheLoginWindowShowsThePicturesOfTheDataFolder) {
    const std::string previous = platform::CurrentFolder();
    ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
    struct Back {
        std::string folder;
        ~Back() { platform::ChangeCurrentFolder(folder); }
    } back{previous};

    std::unique_ptr<CLoginView> view = MakeLoginWindowView(true);
    ASSERT_TRUE(view) << "SDL's dummy video driver";
    CLoginForm form;
    form.m_ServerNames = {u"Local"};
    form.m_Resolutions = {u"800 x 600"};
    form.m_nResolution = 0;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_EQ(view->NextCommand(form), ELoginCommand::Close);

    // The login window is the one of its size (another test may have left one of its own).
    SDL_Surface* surface = nullptr;
    for (Uint32 id = 1; id < 256 && !surface; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        int w = 0, h = 0;
        if (window) SDL_GetWindowSize(window, &w, &h);
        if (w == 569 && h == 506) surface = SDL_GetWindowSurface(window);
    }
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    auto shownAt = [&](int x, int y) {
        const uint32_t raw =
            *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                               size_t(y) * size_t(surface->pitch) + size_t(x) * 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    };
    const CLoginBitmap background = Load(demo::kLoginBackground);
    const CLoginBitmap login = Load(demo::kLoginButtons);
    ASSERT_EQ(background.m_nWidth, 569);
    // The title band and the pitch below it, then inside the Login button (at 234, 437).
    for (const auto& [x, y] : {std::pair{60, 30}, std::pair{300, 80}, std::pair{100, 480}})
        EXPECT_EQ(shownAt(x, y), background.m_Pixels[size_t(y) * 569 + size_t(x)]) << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{66, 12}, std::pair{20, 9}})
        EXPECT_EQ(shownAt(234 + x, 437 + y), login.m_Pixels[size_t(y) * size_t(login.m_nWidth) + size_t(x)])
            << x << "," << y;
}

}  // namespace
