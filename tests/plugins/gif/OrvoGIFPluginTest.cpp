// The animated GIF plug-in as the engine finds it: a GIF in a resource group becomes one
// texture per frame and a shader whose stage steps through them with the file's timing, which
// the headless back end draws.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Math/OrvoInterpolator.h"
#include "gif/OrvoGIFDecoder.h"
#include "gif/OrvoGIFSerializer.h"
#include "plugins/ImageEngine.h"
#include "plugins/gif/GifFiles.h"

namespace {

using giftest::Frame;
using giftest::Full;
using imagetest::Bytes;
using imagetest::Engine;

// Colours are stored blue, green, red, alpha, the order in which an A8R8G8B8 pixel lies in
// little-endian memory. That is why red has its 255 in the third byte and blue in the first.
const Bytes kRed = {0, 0, 255, 255};
const Bytes kGreen = {0, 255, 0, 255};
const Bytes kBlue = {255, 0, 0, 255};
// Alpha is zero too, so this differs from opaque black. It is what a pixel holds after the canvas
// was cleared and nothing was drawn there.
const Bytes kClear = {0, 0, 0, 0};

// Joins four-byte pixels in row order, so that a whole surface can be compared in one expectation.
Bytes Pixels(std::initializer_list<Bytes> pixels) {
    Bytes out;
    for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The key frames of the stage's "tex_frame" interpolator as "[time value]" pairs.
std::string Keys(OrvoTextureStage* stage) {
    std::string text;
    for (const OrvoInterpolatorEntry& e : stage->GetInterpolatorEntryList()) {
        // Entries of other parameters, or without an interpolator, are skipped, so a stage with no
        // frame animation gives an empty text.
        if (std::string(e.m_pContext->m_pName) != "tex_frame" || e.m_pInterpolator.IsNull()) continue;
        // The type name goes in front of the pairs, so the expected text also pins the kind of
        // interpolation and not just the keys.
        text += std::string(e.m_pInterpolator->GetDescription()->m_pTypeName) + ":";
        for (int k = 0; k < e.m_pInterpolator->GetKeyFrameCount(); ++k) {
            const OrvoInterpolatorKeyFrame* key = e.m_pInterpolator->GetKeyFrame(k);
            float value;
            // The key's data comes as raw bytes; copying them avoids reading a float through a
            // pointer of another type.
            std::memcpy(&value, key->GetData(), 4);
            char pair[48];
            // %g keeps six significant digits and drops trailing zeros, so a float nearest to 0.05
            // prints as 0.05 and the texts compare exactly.
            std::snprintf(pair, sizeof pair, " [%g %g]", double(key->GetTime()), double(value));
            text += pair;
        }
    }
    return text;
}

// Gives a null pointer when no texture has the name; the tests rely on this to show that a frame
// was not made.
OrvoTexturePtr Texture(const char* name) {
    return OrvoTexturePtr(OrvoTextureManager::GetSingleton().Get(OrvoString(name), OrvoString()));
}

class GifPlugin : public testing::Test {
protected:
    // Gives null unless the source made exactly one shader, so a single null check in a test
    // covers a failed import and a wrong count alike.
    OrvoShaderPtr ShaderOf(const OrvoShaderSourcePtr& source) {
        if (source.IsNull() || source->GetNumShaders() != 1) return OrvoShaderPtr();
        return OrvoShaderPtr(OrvoShaderManager::GetSingleton().Get(source->GetShader(0)));
    }
    OrvoTextureStage* StageOf(const OrvoShaderPtr& shader) {
        return shader->GetTechnique(0)->GetPass(0)->GetTextureStage(0);
    }

    // Must stay declared before the engine: members are built in this order and destroyed in
    // reverse, so the folder exists for as long as the engine uses it.
    orvotest::TempFolder root;
    Engine engine{root, {{"OrvoPlugin_GIF_0100.so", ORVO_GIF_PLUGIN_PATH}}};
};

TEST_F(GifPlugin, FramesBecomeTexturesAndAStepShaderWithTheFilesTiming) {
    const Bytes file = giftest::Gif(2, 2, {Full(2, 2, 0, 0), Full(2, 2, 1, 3), Full(2, 2, 2, 10)});
    OrvoShaderSourcePtr source = engine.LoadShaderSource("fire.gif", file);
    OrvoShaderPtr shader = ShaderOf(source);
    ASSERT_FALSE(shader.IsNull()) << engine.Reports();
    EXPECT_EQ(std::string(shader->GetName().c_str()), "fire.gif");
    EXPECT_EQ(std::string(shader->GetOrigin().c_str()), "fire.gif");
    EXPECT_TRUE(shader->IsUpdate());
    ASSERT_EQ(shader->GetNumTechniques(), 1u);
    OrvoPass* pass = shader->GetTechnique(0)->GetPass(0);
    EXPECT_FALSE(pass->GetLightEnabled());
    // With a reference of 255, greater-or-equal lets through only fully opaque pixels, so the
    // cleared pixels of a frame are not drawn.
    EXPECT_EQ(pass->GetAlphaFunction(), ORVOCMPFUNC_GREATER_EQUAL);
    EXPECT_EQ(pass->GetAlphaReference(), 255u);
    OrvoTextureStage* stage = StageOf(shader);
    ASSERT_EQ(stage->GetNumFrames(), 3u);
    EXPECT_EQ(std::string(stage->GetFrameTextureName(2).c_str()), "fire_02.gif");
    // Delays are 0, 3 and 10 hundredths. The first two are raised to the shortest time of 0.05 s
    // and the third stays 0.1 s, so the running sums give 0, 0.05, 0.1 and 0.2. The last key marks
    // the end of the loop and returns to frame 0.
    EXPECT_EQ(Keys(stage), "step_1d: [0 0] [0.05 1] [0.1 2] [0.2 0]");
    const Bytes* colours[3] = {&kRed, &kGreen, &kBlue};
    for (int k = 0; k < 3; ++k) {
        const std::string name = OrvoGIFSerializer::FrameName("fire", unsigned(k));
        OrvoTexturePtr texture = Texture(name.c_str());
        ASSERT_FALSE(texture.IsNull()) << name;
        EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_A8R8G8B8);
        EXPECT_EQ(texture->GetWidth(), 2u);
        EXPECT_EQ(imagetest::Surface(texture), Pixels({*colours[k], *colours[k], *colours[k], *colours[k]}))
            << k;
    }
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(GifPlugin, AStillGifShowsItsOneFrameForTheShortestTime) {
    OrvoShaderPtr shader = ShaderOf(engine.LoadShaderSource("logo.gif", giftest::Gif(1, 1, {Full(1, 1, 3)})));
    ASSERT_FALSE(shader.IsNull());
    // A delay of 0 becomes 0.05 s here as well. Both keys name frame 0, since the closing key
    // leads back to the only frame.
    EXPECT_EQ(Keys(StageOf(shader)), "step_1d: [0 0] [0.05 0]");
    EXPECT_FALSE(Texture("logo_00.gif").IsNull());
    EXPECT_TRUE(Texture("logo_01.gif").IsNull());
}

TEST_F(GifPlugin, FramesAreDrawnOverWhatThePreviousOneLeft) {
    // 2 x 1: red green (then cleared to the background); a transparent pixel and blue; red over
    // the right pixel (then restored); green over the left one.
    Frame first = Full(2, 1, 0);
    first.indexes = {0, 1};
    // Disposal takes effect after the frame was shown, so the first texture keeps both its pixels
    // and only the second starts from an empty canvas.
    first.disposal = 2;
    Frame second = Full(2, 1, 3);
    second.indexes = {3, 2};
    // Index 3 is white in the palette, so if transparency were ignored the left pixel would come
    // out white instead of clear.
    second.transparent = 3;
    Frame third = Full(1, 1, 0);
    third.left = 1;
    third.disposal = 3;
    Frame fourth = Full(1, 1, 1);
    const Bytes file = giftest::Gif(2, 1, {first, second, third, fourth});
    ASSERT_FALSE(ShaderOf(engine.LoadShaderSource("layers.gif", file)).IsNull()) << engine.Reports();
    EXPECT_EQ(imagetest::Surface(Texture("layers_00.gif")), Pixels({kRed, kGreen}));
    EXPECT_EQ(imagetest::Surface(Texture("layers_01.gif")), Pixels({kClear, kBlue}));
    // Red covers the blue pixel in this texture only. Disposal 3 then brings back clear and blue,
    // and the fourth frame puts green on the left of that, which gives green and blue below.
    EXPECT_EQ(imagetest::Surface(Texture("layers_02.gif")), Pixels({kClear, kRed}));
    EXPECT_EQ(imagetest::Surface(Texture("layers_03.gif")), Pixels({kGreen, kBlue}));
}

TEST_F(GifPlugin, AnExistingShaderStopsASecondImportAndAnExistingFrameIsRefilled) {
    // Made 1 x 1 and blue on purpose: the import has to change both size and content of this same
    // object to reach two red pixels.
    OrvoTexturePtr kept = imagetest::MakeTexture("twice_00.gif", 1, 1, kBlue);
    OrvoShaderSourcePtr source = engine.LoadShaderSource("twice.gif", giftest::Gif(2, 1, {Full(2, 1, 0)}));
    ASSERT_FALSE(ShaderOf(source).IsNull());
    EXPECT_EQ(Texture("twice_00.gif").Get(), kept.Get());  // refilled, not made again
    EXPECT_EQ(kept->GetWidth(), 2u);
    EXPECT_EQ(imagetest::Surface(kept), Pixels({kRed, kRed}));

    // Counted after the first import, so a refused second one must leave both managers exactly as
    // they are now.
    const size_t shaders = OrvoShaderManager::GetSingleton().GetResources().size();
    const size_t textures = OrvoTextureManager::GetSingleton().GetResources().size();
    OrvoShaderSerializer* gif = OrvoShaderSourceManager::GetSingleton().GetSerializers().begin()->second;
    EXPECT_FALSE(gif->Import(source));
    EXPECT_EQ(OrvoShaderManager::GetSingleton().GetResources().size(), shaders);
    EXPECT_EQ(OrvoTextureManager::GetSingleton().GetResources().size(), textures);
    EXPECT_EQ(source->GetNumShaders(), 1u);
}

TEST_F(GifPlugin, BrokenFilesAreReportedAndExportIsRefused) {
    // Six signature bytes and one byte of the screen size: the data ends inside the header, before
    // any frame. The source itself still exists, but without shaders.
    OrvoShaderSourcePtr broken =
        engine.LoadShaderSource("broken.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1});
    ASSERT_FALSE(broken.IsNull());
    EXPECT_EQ(broken->GetNumShaders(), 0u);
    EXPECT_NE(engine.Reports().find("Load a resource named resource 'broken.gif' failed"), std::string::npos);
    // Emptied so that the next search can only match what the export writes.
    engine.ClearReports();
    OrvoDataStreamPtr stream(new OrvoMemoryStream());
    OrvoShaderSerializer* gif = OrvoShaderSourceManager::GetSingleton().GetSerializers().begin()->second;
    EXPECT_EQ(gif->Export(broken, stream), 0u);
    EXPECT_NE(engine.Reports().find("not implement"), std::string::npos);
    // A file cut after a whole frame still shows that frame.
    Bytes cut = giftest::Gif(1, 1, {Full(1, 1, 1)}, false);
    EXPECT_FALSE(ShaderOf(engine.LoadShaderSource("cut.gif", cut)).IsNull());
}

TEST_F(GifPlugin, TheShaderDrawsItsFirstFrame) {
    OrvoShaderPtr shader = ShaderOf(
        engine.LoadShaderSource("show.gif", giftest::Gif(2, 2, {Full(2, 2, 1, 5), Full(2, 2, 2, 5)})));
    ASSERT_FALSE(shader.IsNull());
    // The colour reads alpha, red, green, blue, so this is opaque green, index 1 of the first
    // frame. The second frame would give 0xFF0000FF.
    EXPECT_EQ(imagetest::DrawCenter(engine, *shader->GetTechnique(0)->GetPass(0)), 0xFF00FF00u);
}

TEST(GifNames, StemsAndFrameNames) {
    EXPECT_EQ(OrvoGIFSerializer::Stem("fire.gif"), "fire");
    EXPECT_EQ(OrvoGIFSerializer::Stem("ab.gif"), "ab");
    // A name with nothing before the extension, and one with no extension at all, both give an
    // empty stem.
    EXPECT_EQ(OrvoGIFSerializer::Stem(".gif"), "");
    EXPECT_EQ(OrvoGIFSerializer::Stem("gif"), "");
    EXPECT_EQ(OrvoGIFSerializer::FrameName("ab", 0), "ab_00.gif");
    EXPECT_EQ(OrvoGIFSerializer::FrameName("ab", 7), "ab_07.gif");
    // Two digits are a minimum width; larger numbers are written in full, so frame 100 cannot
    // share a name with frame 10.
    EXPECT_EQ(OrvoGIFSerializer::FrameName("ab", 100), "ab_100.gif");
}

TEST(GifDecoder, LyingSizesAreRefusedBeforeAllocation) {
    Bytes huge = giftest::Gif(1, 1, {Full(1, 1, 0)});
    // Bytes 6 to 9 follow the six-byte signature and hold width and height, low byte first. At
    // four bytes a pixel such a screen would need about 17 GB.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;  // a 65535 x 65535 screen
    OrvoGIFDecoder decoder;
    EXPECT_FALSE(decoder.Decode(huge.data(), huge.size()));
    EXPECT_EQ(decoder.Error(), "logical screen too large");
    // A frame larger than the screen is cut to it.
    Bytes wide = giftest::Gif(1, 1, {Full(3, 1, 2)});
    // The same decoder is used again after a failure, so an earlier error must not spoil a later
    // decode.
    ASSERT_TRUE(decoder.Decode(wide.data(), wide.size())) << decoder.Error();
    // The frame claims three pixels on a screen of one, and just four bytes remain.
    EXPECT_EQ(decoder.Frames().at(0).bgra, kBlue);
    EXPECT_FALSE(decoder.Decode(nullptr, 0));
}

TEST(GifDecoder, AnErrorGiflibHasNoTextForIsStillAnError) {
    // An image descriptor whose frame lies outside the 16-bit range giflib checks: its error
    // code has no text.
    const Bytes file = {'G',  'I', 'F',  '8',  '9',  'a', 2, 0,    2,    0,    0x81, 0,    0,
                        0xFF, 0,   0,    0,    0x40, 0,   2, 0,    0xFF, 0xFF, 0xFF, 0xFF, 0x21,
                        0xF9, 4,   0x48, 5,    0,    0,   0, 0x2C, 0x10, 0,    0,    0,    0,
                        0,    0,   0,    0x80, 0,    0,   2, 0x14, 0,    0x3B};
    OrvoGIFDecoder decoder;
    EXPECT_FALSE(decoder.Decode(file.data(), file.size()));
    // Only the presence of a text is checked, since the code giflib returns has no wording of its
    // own to compare with.
    EXPECT_FALSE(decoder.Error().empty());
}

}  // namespace
