#pragma once

// A fixture for 2D tests of the engine and of what the game draws in 2D: the headless 2D stage
// (Headless2DStage.h) with one window of 256 by 64 and one 2D view, and a font folder in a
// temporary folder that holds Debian's fonts under the system names the engine asks for
// ("simhei.ttf"). Textures for image fonts and rectangles are made in code, cell by cell.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Font/OrvoFontManager.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "support/Headless2DStage.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace twodtest {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TwoDFixture : public ::testing::Test {
protected:
    static constexpr unsigned int kWidth = 256;
    static constexpr unsigned int kHeight = 64;

    void SetUp() override {
        // The system's font names over Debian's fonts, as the build lays them out.
        std::filesystem::create_directories(m_dir / "fonts");
        if (std::filesystem::exists(kChineseFont))
            std::filesystem::create_symlink(kChineseFont, m_dir / "fonts/simhei.ttf");
        if (std::filesystem::exists(kLatinFont))
            std::filesystem::create_symlink(kLatinFont, m_dir / "fonts/arial.ttf");
        OrvoFontManager::SetFontFolder(OrvoString((m_dir / "fonts").c_str()));
        m_Stage.Open(m_dir, "test", kWidth, kHeight);
        rs = m_Stage.System();
        window = m_Stage.Window();
        scene = m_Stage.Scene();
        view = m_Stage.View();
    }
    void TearDown() override {
        m_Stage.Close();
        rs = nullptr;
        window = nullptr;
        scene = nullptr;
        view = nullptr;
        OrvoFontManager::SetFontFolder(OrvoString());
    }

    static bool HaveFont(const char* path) { return std::filesystem::exists(path); }

    // One logic frame and one render frame.
    void Frame() { m_Stage.Frame(); }

    // An A8R8G8B8 texture made in code; `texel(x, y)` gives the colour of each texel, y counted
    // from the first row in memory.
    template <class Texel>
    OrvoTexturePtr MakeTexture(const char* name, unsigned int width, unsigned int height, Texel texel) {
        return m_Stage.MakeTexture(name, width, height, texel);
    }

    uint32_t Pixel(uint32_t x, uint32_t y) const { return m_Stage.Pixel(int(x), int(y)); }
    // Pixels of the rectangle [x0, x1) x [y0, y1) that are not the background.
    size_t Lit(int x0, int y0, int x1, int y1) const { return m_Stage.Lit(x0, y0, x1, y1); }
    size_t Count(uint32_t argb) const {
        size_t n = 0;
        for (uint32_t c : window->GetFramebuffer().color) n += c == argb;
        return n;
    }
    void Save(const char* name) const { m_Stage.Save(name); }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    orvotest::Headless2DStage m_Stage;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoScene* scene = nullptr;
    Orvo2DView* view = nullptr;
};

}  // namespace twodtest
