// The common image formats plug-in as the engine finds it: started from the plug-in root, its
// serializers read real files from resource groups into textures the headless back end draws,
// and write textures back in every format.

#include <gtest/gtest.h>

#include <string>

#include "plugins/ImageEngine.h"
#include "plugins/ImageFiles.h"

namespace {

using imagetest::Bytes;
using imagetest::Engine;

// The engine is built from `root`, so `root` has to be declared first: members are made in order
// of declaration and destroyed in reverse, which keeps the folder until the engine is gone.
// GoogleTest makes a new fixture for each test, so no textures or reports carry over.
class CxImagePlugin : public testing::Test {
protected:
    orvotest::TempFolder root;
    Engine engine{root, {{"OrvoPlugin_CxImage_0599.so", ORVO_CXIMAGE_PLUGIN_PATH}}};
};

TEST_F(CxImagePlugin, RegistersEightPatternsAndTakesThemBackAtStop) {
    OrvoTextureManager& textures = OrvoTextureManager::GetSingleton();
    std::string patterns;
    for (const OrvoString& p : textures.GetPatterns()) patterns += std::string(p.c_str()) + " ";
    // The order of registration is checked along with the names, since the patterns are joined as
    // the manager lists them.
    EXPECT_EQ(patterns, "*.bmp *.ico *.tga *.pcx *.jpg *.jpeg *.png *.tif ");
    // One object serves both JPEG patterns; names match without regard to case.
    EXPECT_EQ(textures.FindSerializer(OrvoString("a.jpg")), textures.FindSerializer(OrvoString("b.JPEG")));
    EXPECT_NE(textures.FindSerializer(OrvoString("a.jpg")), textures.FindSerializer(OrvoString("a.png")));

    // The test takes its own handle to the plug-in to reach its exported entry points, and gives
    // it back at the end with ReleaseModule.
    platform::ModuleHandle module = platform::LoadModule(ORVO_CXIMAGE_PLUGIN_PATH);
    ASSERT_NE(module, nullptr);
    typedef void (*Entry)();
    Entry stop = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStopPlugin"));
    Entry start = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStartPlugin"));
    ASSERT_TRUE(stop && start);
    // Stopping must leave neither serializers nor patterns behind. Starting again then shows that
    // a stop can be undone, and leaves the plug-in registered as the test found it.
    stop();
    EXPECT_TRUE(textures.GetSerializers().empty());
    EXPECT_TRUE(textures.GetPatterns().empty());
    start();
    // The count goes by pattern, not by object: the one JPEG serializer appears twice.
    EXPECT_EQ(textures.GetSerializers().size(), 8u);
    platform::ReleaseModule(module);
}

TEST_F(CxImagePlugin, A24BitBmpIsOpaqueWithItsTopRowFirst) {
    // 2 x 2: top-left red, top-right green, bottom row blue and white.
    const Bytes bgra = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    OrvoTexturePtr texture = engine.LoadTexture("red.bmp", imagetest::Bmp24(2, 2, bgra));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_X8R8G8B8);
    EXPECT_EQ(texture->GetWidth(), 2u);
    // The surface runs from the top row in blue, green, red, alpha order, so it must equal the
    // input byte for byte. The kit counts rows from the bottom, so a missing flip on the way would
    // put the blue and white row first.
    EXPECT_EQ(imagetest::Surface(texture), bgra);
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(CxImagePlugin, AlphaComesFromTheFileOrIsFullyOpaque) {
    // The same pattern in two byte orders: red first for the PNG and TIFF writers, blue first for
    // the TGA writer and for the expected alpha values.
    const Bytes rgba = imagetest::ToRgb(imagetest::Pattern(3, 2, true), true);
    const Bytes bgra = imagetest::Pattern(3, 2, true);
    // Palette: opaque red, half-transparent green; pixels alternate.
    const uint8_t palette[8] = {255, 0, 0, 255, 0, 255, 0, 128};
    const uint8_t indexes[6] = {0, 1, 0, 1, 0, 1};
    // These entries are three bytes, red and blue with no alpha, so the texture must come out in
    // the format without alpha.
    const uint8_t opaquePalette[6] = {255, 0, 0, 0, 0, 255};
    // A file that carries alpha must give A8R8G8B8 with its own values; any other gives X8R8G8B8
    // with 255. The first two pixels are enough to tell a palette's entries apart: their indexes
    // are 0 and 1, with alpha 255 and 128 in transparent.png.
    struct Case {
        const char* name;
        Bytes file;
        ORVOPIXELFMT format;
        uint8_t firstAlpha, secondAlpha;
    } cases[] = {
        {"alpha.tga", imagetest::Tga32(3, 2, bgra), ORVOPF_A8R8G8B8, bgra[3], bgra[7]},
        {"alpha.png", imagetest::Png(3, 2, PNG_FORMAT_RGBA, rgba.data()), ORVOPF_A8R8G8B8, bgra[3], bgra[7]},
        {"plain.png", imagetest::Png(3, 2, PNG_FORMAT_RGB, imagetest::ToRgb(bgra, false).data()),
         ORVOPF_X8R8G8B8, 255, 255},
        {"transparent.png", imagetest::Png(3, 2, PNG_FORMAT_RGBA_COLORMAP, indexes, palette, 2),
         ORVOPF_A8R8G8B8, 255, 128},
        {"opaque.png", imagetest::Png(3, 2, PNG_FORMAT_RGB_COLORMAP, indexes, opaquePalette, 2),
         ORVOPF_X8R8G8B8, 255, 255},
        {"alpha.tif", imagetest::Tiff(root / "alpha.tif", 3, 2, rgba, true), ORVOPF_A8R8G8B8, bgra[3],
         bgra[7]},
        {"plain.tif", imagetest::Tiff(root / "plain.tif", 3, 2, rgba, false), ORVOPF_X8R8G8B8, 255, 255},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        OrvoTexturePtr texture = engine.LoadTexture(c.name, c.file);
        ASSERT_FALSE(texture.IsNull()) << c.name;
        EXPECT_EQ(texture->GetPixelFormat(), c.format) << c.name;
        const Bytes surface = imagetest::Surface(texture);
        // 3 x 2 pixels of 4 bytes; the alpha of the first two pixels is at 3 and 7.
        ASSERT_EQ(surface.size(), 24u) << c.name;
        EXPECT_EQ(surface[3], c.firstAlpha) << c.name;
        EXPECT_EQ(surface[7], c.secondAlpha) << c.name;
    }
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(CxImagePlugin, AJpegFromLibjpegDecodesCloseToItsPixels) {
    Bytes rgb(16 * 8 * 3);
    // One flat colour leaves the compression little to lose, so a tolerance of 4 is enough. The
    // input is red 200, green 40, blue 90, and the surface must hold them as 90, 40, 200.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200;
        rgb[i + 1] = 40;
        rgb[i + 2] = 90;
    }
    OrvoTexturePtr texture = engine.LoadTexture("photo.jpeg", imagetest::Jpeg(16, 8, rgb));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_X8R8G8B8);
    const Bytes surface = imagetest::Surface(texture);
    ASSERT_EQ(surface.size(), 16u * 8 * 4);
    EXPECT_NEAR(surface[0], 90, 4);
    EXPECT_NEAR(surface[1], 40, 4);
    EXPECT_NEAR(surface[2], 200, 4);
    EXPECT_EQ(surface[3], 255);
}

TEST_F(CxImagePlugin, WrittenTexturesReadBackInEveryFormatTheRightWayUp) {
    const Bytes bgra = imagetest::Pattern(5, 3, true);
    OrvoTexturePtr source = imagetest::MakeTexture("source.tex", 5, 3, bgra);
    for (const char* name : {"out.bmp", "out.ico", "out.tga", "out.pcx", "out.png", "out.tif", "out.jpg"}) {
        unsigned int answer = 0;
        const Bytes file = engine.Export(source, name, &answer);
        ASSERT_FALSE(file.empty()) << name;
        // The answer of an export is the number of bytes written.
        EXPECT_EQ(answer, file.size()) << name;
        OrvoTexturePtr back = engine.LoadTexture(std::string("back-") + name, file);
        ASSERT_FALSE(back.IsNull()) << name;
        const Bytes surface = imagetest::Surface(back);
        ASSERT_EQ(surface.size(), bgra.size()) << name;
        const bool lossy = std::string(name) == "out.jpg";
        // What alpha to expect depends on the format the texture came back in: the source's values
        // if it has alpha, otherwise 255. Both are compared exactly, for JPEG too.
        const bool alpha = back->GetPixelFormat() == ORVOPF_A8R8G8B8;
        for (size_t i = 0; i < bgra.size(); ++i) {
            if (i % 4 == 3) {
                EXPECT_EQ(surface[i], alpha ? bgra[i] : 255) << name << " byte " << i;
            } else if (lossy) {
                // Source and result are compared at the same index from the top row, so a picture
                // written or read upside down would fail.
                EXPECT_NEAR(surface[i], bgra[i], 60) << name << " byte " << i;
            } else {
                EXPECT_EQ(surface[i], bgra[i]) << name << " byte " << i;
            }
        }
    }
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(CxImagePlugin, FailuresAreFailures) {
    // Data no decoder takes: no texture of an empty size, but a report and false.
    OrvoTexturePtr broken = engine.LoadTexture("broken.png", Bytes{'n', 'o', 'p', 'e'});
    // A failed load still gives a texture object, so the failure has to be read from the report
    // and from the false that Import returns.
    ASSERT_FALSE(broken.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'broken.png' failed"), std::string::npos);
    EXPECT_FALSE(OrvoTextureManager::GetSingleton().FindSerializer(OrvoString("x.png"))->Import(broken));
    // A block-compressed surface is not written, quietly.
    engine.ClearReports();
    // In DXT3 a 4 x 4 block takes 16 bytes, so this surface is one whole block.
    OrvoTexturePtr dxt = imagetest::MakeTexture("dxt.tex", 4, 4, Bytes(16, 0), ORVOPF_DXT3);
    // Starts at 1 so that the 0 checked below must come from the export.
    unsigned int answer = 1;
    EXPECT_TRUE(engine.Export(dxt, "dxt.png", &answer).empty());
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(engine.Reports(), "");
    // An icon beyond what the format holds: nothing written, reported, 0.
    OrvoTexturePtr wide = imagetest::MakeTexture("wide.tex", 300, 1, imagetest::Pattern(300, 1, false));
    // A width of 300 is more than the 256 an icon can hold. Unlike the compressed surface, this
    // refusal must be reported.
    EXPECT_TRUE(engine.Export(wide, "wide.ico", &answer).empty());
    EXPECT_EQ(answer, 0u);
    EXPECT_NE(engine.Reports().find("Save a texture named resource 'wide.tex' failed"), std::string::npos);
}

TEST_F(CxImagePlugin, ALoadedPngIsDrawnByTheBackEnd) {
    // All four pixels are alike, so the centre has the same colour whichever of them is sampled
    // there.
    const uint8_t rgba[4 * 4] = {10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255, 10, 200, 30, 255};
    OrvoTexturePtr texture = engine.LoadTexture("green.png", imagetest::Png(2, 2, PNG_FORMAT_RGBA, rgba));
    ASSERT_FALSE(texture.IsNull());
    OrvoShaderPtr shader = imagetest::ShowShader("show", texture->GetName());
    // The colour reads as alpha, red, green, blue: 0xFF, 0x0A = 10, 0xC8 = 200, 0x1E = 30. With
    // red and blue exchanged it would be 0xFF1EC80A.
    EXPECT_EQ(imagetest::DrawCenter(engine, *shader->GetTechnique(0)->GetPass(0)), 0xFF0AC81Eu);
}

}  // namespace
