#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoNode.h"
#include "Render/OrvoRenderWindow.h"
#include "game/system/GameAppTestSupport.h"
#include "ovm/OrvoOVMSerializer.h"
#include "platform/Path.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "system/ScreenshotWriter.h"

namespace {

// The PNG file's size and the colour of its centre pixel (red, green, blue); empty when unreadable.
struct Picture {
    bool read = false;
    unsigned width = 0, height = 0;
    uint8_t rgb[3] = {};
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
    picture.read = true;
    picture.width = image.width;
    picture.height = image.height;
    const size_t centre = (size_t(image.height / 2) * image.width + image.width / 2) * 3;
    for (int i = 0; i < 3; ++i) picture.rgb[i] = pixels[centre + size_t(i)];
    return picture;
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder.WriteStandardModules();
        m_PreviousHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        setenv("HOME", m_Folder.Folder().Path().c_str(), 1);
        // The player's pictures folder: $XDG_PICTURES_DIR/orvo.
        setenv("XDG_PICTURES_DIR", (m_Folder.Folder() / "Pictures").c_str(), 1);
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = std::make_unique<OrvoRenderManager>(nullptr);
        m_pBackend = std::make_unique<OrvoHeadlessBackend>();
        m_pBackend->Register();
        m_pWindow =
            m_pBackend->GetRenderSystem()->CreateRenderWindow("test", 160, 120, false, nullptr, nullptr);
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->SetBackgroundColor(OrvoColor(0.0f, 1.0f, 0.0f, 1.0f));
        m_pWindow->Render();
    }
    void TearDown() override {
        m_pApp.reset();
        m_pBackend.reset();
        m_pManager.reset();
        OrvoWindowSystem::SetCurrent(nullptr);
        setenv("HOME", m_PreviousHome.c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
    }

    systemtest::AppFolder m_Folder;
    std::string m_PreviousHome;
    platform::ReportCapture m_Reports;
    OrvoMemoryWindowSystem m_Windows;
    std::unique_ptr<OrvoRenderManager> m_pManager;
    std::unique_ptr<OrvoHeadlessBackend> m_pBackend;
    OrvoRenderWindow* m_pWindow = nullptr;
    std::unique_ptr<CGameApp> m_pApp;
};

// The notices the game showed, by their texts.
std::vector<int32_t> g_Notices;
void Notice(int32_t text) {
    g_Notices.push_back(text);
}

// Each run numbers its pictures from 000, whatever the folder holds: a folder full of an earlier
// run's thousand pictures takes the new ones, which replace that run's first two.
TEST_F(Screenshots, ARunNumbersItsPicturesFrom000WithAThousandInTheFolder) {
    for (int n = 0; n < 1000; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Pictures/orvo/SHOT_%03d.png", n);
        m_Folder.Folder().Write(name, std::string("from an earlier run"));
    }
    m_pApp = m_Folder.Make();
    g_Notices.clear();
    m_pApp->SetScreenshotNotice(&Notice);
    EXPECT_EQ(m_pApp->SaveScreenshot(), m_Folder.Folder() / "Pictures/orvo/SHOT_000.png");
    EXPECT_EQ(m_pApp->SaveScreenshot(), m_Folder.Folder() / "Pictures/orvo/SHOT_001.png");
    m_pApp->WaitForScreenshots();
    m_pApp->CheckScreenshots();
    EXPECT_EQ(g_Notices, (std::vector<int32_t>{44, 44})) << "both confirmed, no failure told";
    for (const char* name : {"Pictures/orvo/SHOT_000.png", "Pictures/orvo/SHOT_001.png"}) {
        const Picture picture = ReadPng(m_Folder.Folder() / name);
        ASSERT_TRUE(picture.read) << name;
        EXPECT_EQ(picture.width, m_pWindow->GetWidth()) << "the picture is the window's size";
        EXPECT_EQ(picture.height, m_pWindow->GetHeight());
        EXPECT_EQ(picture.rgb[0], 0);
        EXPECT_EQ(picture.rgb[1], 255) << "the window's background";
        EXPECT_EQ(picture.rgb[2], 0);
    }
    EXPECT_EQ(m_Folder.Folder().Read("Pictures/orvo/SHOT_002.png"), "from an earlier run");
}

// A picture that cannot be saved is told on screen, never confirmed: the file cannot be written
// (told once the writer has tried), and once the run's thousand numbers are taken.
TEST_F(Screenshots, APictureNotSavedIsToldOnScreen) {
    ASSERT_TRUE(std::filesystem::create_directories(m_Folder.Folder() / "Pictures/orvo/SHOT_000.png"));
    m_pApp = m_Folder.Make();
    g_Notices.clear();
    m_pApp->SetScreenshotNotice(&Notice);
    m_pApp->SaveScreenshot();
    m_pApp->WaitForScreenshots();
    m_pApp->CheckScreenshots();
    EXPECT_EQ(g_Notices, (std::vector<int32_t>{44, 47}));
    m_pApp->CheckScreenshots();
    EXPECT_EQ(g_Notices.size(), 2u) << "told once";
    for (int n = 1; n < 1000; ++n) m_pApp->SaveScreenshot();
    m_pApp->WaitForScreenshots();
    ASSERT_TRUE(ReadPng(m_Folder.Folder() / "Pictures/orvo/SHOT_999.png").read);
    g_Notices.clear();
    EXPECT_EQ(m_pApp->SaveScreenshot(), "");
    EXPECT_EQ(g_Notices, (std::vector<int32_t>{48}));
    EXPECT_FALSE(m_Folder.Folder().Exists("Pictures/orvo/SHOT_1000.png"));
}

// The notice of a picture shows over the next frames; a picture taken while it still shows
// does not carry it: the frame is drawn again without the notice first. (Here the notice turns
// the window's background red.)
TEST_F(Screenshots, APictureTakenWhileTheLastOnesNoticeShowsLeavesTheNoticeOut) {
    m_pApp = m_Folder.Make();
    static OrvoRenderWindow* s_pWindow = nullptr;
    static bool s_bShown = false;
    s_pWindow = m_pWindow;
    s_bShown = false;
    m_pApp->SetScreenshotNotice([](int32_t) {
        s_bShown = true;
        s_pWindow->SetBackgroundColor(OrvoColor(1.0f, 0.0f, 0.0f, 1.0f));
    });
    m_pApp->SetScreenshotNoticeHider([] {
        const bool shown = s_bShown;
        s_bShown = false;
        s_pWindow->SetBackgroundColor(OrvoColor(0.0f, 1.0f, 0.0f, 1.0f));
        return shown;
    });
    const std::string first = m_pApp->SaveScreenshot();
    m_pWindow->Render();  // a frame with the notice
    const std::string second = m_pApp->SaveScreenshot();
    m_pApp->WaitForScreenshots();
    EXPECT_TRUE(s_bShown) << "the second picture has its notice";
    for (const std::string& path : {first, second}) {
        const Picture picture = ReadPng(path);
        ASSERT_TRUE(picture.read) << path;
        EXPECT_EQ(picture.rgb[0], 0) << path;
        EXPECT_EQ(picture.rgb[1], 255) << path << ": the frame without the notice";
    }
}

TEST_F(Screenshots, EditionFourWritesToThePicturesFolderWithoutNotice) {
    m_Folder.Write("language", {{109, "1033"}, {150, "4"}, {43, "SHOT"}});
    m_pApp = m_Folder.Make();
    g_Notices.clear();
    m_pApp->SetScreenshotNotice(&Notice);
    m_pApp->SaveScreenshot();
    m_pApp->WaitForScreenshots();
    EXPECT_EQ(g_Notices.size(), 0u);
    EXPECT_TRUE(ReadPng(m_Folder.Folder() / "Pictures/orvo/SHOT_000.png").read);
}

TEST_F(Screenshots, AFolderThatCannotBeMadeWritesNothingAndSaysSo) {
    m_Folder.Folder().Write("Pictures", std::string("a file where the folder should be"));
    m_pApp = m_Folder.Make();
    g_Notices.clear();
    m_pApp->SetScreenshotNotice(&Notice);
    EXPECT_EQ(m_pApp->SaveScreenshot(), "");
    EXPECT_FALSE(m_pApp->m_bScreenshotGroup);
    EXPECT_EQ(g_Notices, (std::vector<int32_t>{47}));
}

// Model snapshots written by the model plug-in's writer, registered for ".ovm" as the plug-in
// registers it.
class ModelSnapshots : public Screenshots {
protected:
    void SetUp() override {
        Screenshots::SetUp();
        OrvoModelManager::GetSingleton().AddSerializer(OrvoString("*.ovm"), &m_Serializer);
        m_pRoot = new OrvoNode(OrvoString("snapshot_root"));
        m_pRoot->AddChild(new OrvoNode(OrvoString("snapshot_child")));
    }
    void TearDown() override {
        OrvoModelManager::GetSingleton().RemoveSerializer(OrvoString("*.ovm"));
        delete m_pRoot;
        Screenshots::TearDown();
    }
    // The file's bytes; empty when it is not there.
    std::string Model(const std::string& name) const {
        return m_Folder.Folder().Exists(name) ? m_Folder.Folder().Read(name) : std::string();
    }

    OrvoOVMSerializer m_Serializer;
    OrvoNode* m_pRoot = nullptr;
};

TEST_F(ModelSnapshots, SnapshotsAreNumberedModelFilesOfTheWholeSubtree) {
    m_Folder.Folder().Write("Pictures/orvo/rzk_000.ovm", std::string("from an earlier run"));
    m_pApp = m_Folder.Make();
    m_pApp->SaveModelSnapshot(m_pRoot);
    m_pApp->SaveModelSnapshot(m_pRoot);
    EXPECT_EQ(Model("Pictures/orvo/rzk_000.ovm"), "from an earlier run") << "never overwritten";
    for (const char* name : {"Pictures/orvo/rzk_001.ovm", "Pictures/orvo/rzk_002.ovm"}) {
        const std::string bytes = Model(name);
        ASSERT_GE(bytes.size(), 8u) << name;
        EXPECT_EQ(bytes.substr(0, 8), std::string("OVM\0"
                                                  "1.01",
                                                  8))
            << name;
        EXPECT_NE(bytes.find("snapshot_root"), std::string::npos) << name;
        EXPECT_NE(bytes.find("snapshot_child"), std::string::npos) << "everything below the node";
    }
    EXPECT_EQ(m_pRoot->GetChildNum(), 1u) << "the node keeps its tree";
    EXPECT_FALSE(m_Folder.Folder().Exists("Pictures/orvo/rzk_003.ovm"));

    // The pictures of the run go to the same folder.
    m_pApp->SaveScreenshot();
    m_pApp->WaitForScreenshots();
    EXPECT_TRUE(ReadPng(m_Folder.Folder() / "Pictures/orvo/SHOT_000.png").read);
}

TEST_F(ModelSnapshots, AfterAPictureSnapshotsGoToThePicturesFolder) {
    m_pApp = m_Folder.Make();
    m_pApp->SaveScreenshot();
    m_pApp->SaveModelSnapshot(m_pRoot);
    EXPECT_NE(Model("Pictures/orvo/rzk_000.ovm"), "");
    m_pApp->SaveModelSnapshot(nullptr);
    EXPECT_FALSE(m_Folder.Folder().Exists("Pictures/orvo/rzk_001.ovm")) << "no node, no file";
}

// The writer's pictures are the pixels handed over, written in order by its own thread: opaque
// ones with their fourth byte set, the others with their alpha; one that cannot be written is
// reported and the rest are still written; what waits when the writer goes is written first.
TEST(ScreenshotWriter, WritesEveryPictureAsHandedOverAndReportsOneThatCannotBe) {
    orvotest::TempFolder folder;
    orvotest::ReportCapture reports;
    auto pixels = [](uint8_t blue, uint8_t alpha) {
        std::vector<uint8_t> bytes(8 * 6 * 4);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = blue, bytes[i + 1] = 20, bytes[i + 2] = 30, bytes[i + 3] = alpha;
        }
        return bytes;
    };
    {
        CScreenshotWriter writer;
        writer.Write(pixels(200, 0), 8, 6, true, folder / "opaque.png");
        writer.Write(pixels(100, 128), 8, 6, false, folder / "no-such-folder/lost.png");
        writer.Write(pixels(50, 128), 8, 6, false, folder / "alpha.png");
        writer.Wait();
        EXPECT_EQ(writer.Pending(), 0u);
        const Picture opaque = ReadPng(folder / "opaque.png");
        ASSERT_TRUE(opaque.read);
        EXPECT_EQ(opaque.width, 8u);
        EXPECT_EQ(opaque.rgb[2], 200);  // blue, written opaque: not darkened by an alpha of 0
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder / "alpha.png").c_str()));
        EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "its own alpha is kept";
        png_image_free(&image);
        EXPECT_NE(reports.Text().find("lost.png"), std::string::npos) << reports.Text();
        for (int i = 0; i < 5; ++i)
            writer.Write(pixels(uint8_t(i), 0), 8, 6, true, folder / ("late" + std::to_string(i) + ".png"));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(ReadPng(folder / ("late" + std::to_string(i) + ".png")).read) << i;
}

}  // namespace
