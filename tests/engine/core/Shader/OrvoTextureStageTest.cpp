/*
 * Checks a texture stage: animated frames, texture assignment, coordinate transform,
 * interpolators, blend operations, filtering and loading. SetUp() gives each test a fresh shader,
 * pass and stage, and the tests drive the stage directly. Update(dt) advances the stage's time,
 * which selects the current frame and feeds the interpolators, and these write into the transform
 * or the operations. Transforms are mostly judged by where they move sample coordinates, using
 * Map().
 */
#include <cmath>

#include "Shader/OrvoTextureStage.h"
#include "engine/core/Shader/MaterialFixture.h"

namespace {

class TextureStage : public orvotest::MaterialFixture {
protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        m_pPass = MakePass("s", m_Shader);
        m_pStage = m_pPass->CreateTextureStage();
    }
    // Applies the stage's matrix to (u, v, 1) as a row vector. Elements 0 and 1 weigh u, 4 and 5
    // weigh v, and the translation sits in 8 and 9, not in 12 and 13 as in a 3D transform.
    OrvoVec2 Map(float u, float v) const {
        const float* m = m_pStage->GetTextureTransform().ToFloatPtr();
        return OrvoVec2(u * m[0] + v * m[4] + m[8], u * m[1] + v * m[5] + m[9]);
    }
    // Keeps the shader alive, and with it the pass and stage behind the raw pointers below.
    OrvoShaderPtr m_Shader;
    OrvoPass* m_pPass = nullptr;
    OrvoTextureStage* m_pStage = nullptr;
};

TEST_F(TextureStage, AnimatedFramesFollowTheControllerTime) {
    m_pStage->SetAnimTextures(OrvoString("flame.dds"), 4, 2.0f);
    // Missing frame textures are reported, but the frames still count, so the animation can be
    // tested without them.
    EXPECT_TRUE(m_reports.Contains("Anim texture with name 'flame00.dds' does not exist."));
    struct Case {
        float dt;
        unsigned frame;
    };
    // Four frames in 2 seconds make 0.5 seconds per frame. The times add up to 0, 0.25, 0.5, 1.5,
    // 2 and 2.5, which gives frames 0, 0, 1, 3, then 4 and 5 wrapped to 0 and 1.
    const Case cases[] = {{0.0f, 0}, {0.25f, 0}, {0.25f, 1}, {1.0f, 3}, {0.5f, 0}, {0.5f, 1}};
    for (const Case& c : cases) {
        m_pStage->Update(c.dt);
        EXPECT_EQ(m_pStage->GetCurrentFrame(), c.frame) << m_pStage->GetTime();
    }
}

TEST_F(TextureStage, OneFrameOrNoDurationNeverAdvances) {
    m_pStage->SetAnimTextures(OrvoString("a.dds"), 1, 2.0f);
    m_pStage->Update(5.0f);
    EXPECT_EQ(m_pStage->GetCurrentFrame(), 0u);
    // A duration of 0 leaves no frame length to divide the time by, so the frame has to stay at 0.
    m_pStage->SetAnimTextures(OrvoString("a.dds"), 4, 0.0f);
    m_pStage->Update(5.0f);
    EXPECT_EQ(m_pStage->GetCurrentFrame(), 0u);
    // Setting a frame still works, clamped to the last.
    struct Case {
        unsigned frames, request, expected;
    };
    // Request 10 of 4 frames gives the last one, 3. With 0 frames there is no last one, and "count
    // - 1" would wrap around in unsigned arithmetic, so the result must be 0.
    const Case cases[] = {{4, 2, 2}, {4, 10, 3}, {0, 7, 0}};
    for (const Case& c : cases) {
        m_pStage->SetAnimTextures(OrvoString("a.dds"), c.frames, 0.0f);
        m_pStage->SetCurrentFrame(c.request);
        EXPECT_EQ(m_pStage->GetCurrentFrame(), c.expected) << c.frames << " " << c.request;
    }
    // "tex_frame" truncates and clamps; negatives count as past the end.
    m_pStage->SetAnimTextures(OrvoString("a.dds"), 4, 0.0f);
    const float values[] = {2.9f, 9.0f, -1.0f};
    const unsigned expected[] = {2, 3, 3};
    for (int i = 0; i < 3; ++i) {
        m_pStage->SetInterpolatorData("tex_frame", &values[i]);
        EXPECT_EQ(m_pStage->GetCurrentFrame(), expected[i]) << values[i];
        // No frame has this value, so a getter that writes nothing would fail the check.
        float back = -5.0f;
        m_pStage->GetInterpolatorData("tex_frame", &back);
        EXPECT_EQ(back, float(expected[i]));
    }
}

TEST_F(TextureStage, AnimFrameNamesAndTheFrameLimit) {
    // These are the existing textures. A frame whose texture is not among them reads back as an
    // empty name, as frame 1 does below.
    m_pTextures->Make("flame00.dds");
    m_pTextures->Make("flame31.dds");
    m_pTextures->Make("07spark");
    // 40 frames are cut to 32, numbered 00 to 31, with the two digits placed before the dot.
    m_pStage->SetAnimTextures(OrvoString("flame.dds"), 40, 1.0f);
    EXPECT_TRUE(m_reports.Contains("Maximum number of texture frames is"));
    EXPECT_EQ(m_pStage->GetNumFrames(), 32u);
    EXPECT_EQ(m_pStage->GetFrameTextureName(0), OrvoString("flame00.dds"));
    EXPECT_EQ(m_pStage->GetFrameTextureName(31), OrvoString("flame31.dds"));
    EXPECT_EQ(m_pStage->GetFrameTextureName(1), OrvoString());
    // Without a dot the number comes first.
    m_pStage->SetAnimTextures(OrvoString("spark"), 8, 1.0f);
    EXPECT_EQ(m_pStage->GetFrameTextureName(7), OrvoString("07spark"));
    EXPECT_FALSE(m_pStage->GetFrameTexture(7).IsNull());

    // One name more than the limit: the form that takes a list is cut to 32 as well.
    std::vector<OrvoString> names(33, OrvoString("flame00.dds"));
    m_pStage->SetAnimTextures(names, 1.0f);
    EXPECT_EQ(m_pStage->GetNumFrames(), 32u);
}

TEST_F(TextureStage, SetTextureFormsAndTheCoordinateIndex) {
    OrvoTexturePtr grass = m_pTextures->Make("grass.dds");
    m_pStage->SetTextureCoordIndex(2);
    m_pStage->SetTexture(OrvoString("grass.dds"));
    EXPECT_EQ(m_pStage->GetTextureCoordIndex(), 2u);  // by name: kept
    EXPECT_EQ(m_pStage->GetTexture().Get(), grass.Get());
    m_pStage->SetTexture(grass->GetHandle());
    EXPECT_EQ(m_pStage->GetTextureCoordIndex(), 0u);  // by handle: reset
    // An unknown name clears the stage and does not leave the previous texture in place.
    m_pStage->SetTexture(OrvoString("unknown.dds"));
    EXPECT_TRUE(m_pStage->IsBlank());
    EXPECT_EQ(m_pStage->GetNumFrames(), 0u);
    m_pStage->SetTexture(grass, OrvoTexture::TYPE_CUBE, 3);
    EXPECT_EQ(m_pStage->GetTextureType(), OrvoTexture::TYPE_CUBE);
    // A null texture blanks the stage, but the type from the call before stays.
    m_pStage->SetTexture(OrvoTexturePtr());
    EXPECT_TRUE(m_pStage->IsBlank());
    EXPECT_EQ(m_pStage->GetTextureType(), OrvoTexture::TYPE_CUBE);
}

TEST_F(TextureStage, TransformMatrix) {
    // Compares addresses: without a transform the stage returns the shared identity matrix itself,
    // and after a change it returns a matrix of its own.
    EXPECT_EQ(&m_pStage->GetTextureTransform(), &mat4_identity);
    m_pStage->SetTextureScaling(OrvoVec2(2, 2));
    EXPECT_NE(&m_pStage->GetTextureTransform(), &mat4_identity);
    struct Case {
        OrvoVec2 translation, scaling;
        float rotation;
        float u, v, eu, ev;
    };
    const float halfPi = 1.5707963267948966f;
    // Scaling and rotation work around the centre (0.5, 0.5), and scaling divides: with scale 2,
    // coordinate 1 becomes 0.5 + 0.5 / 2 = 0.75 and the centre stays put. A quarter turn takes the
    // offset (0.5, 0) to (0, -0.5), so (1, 0.5) lands on (0.5, 0). The translation is then added
    // as it is.
    const Case cases[] = {
        {{0, 0}, {2, 2}, 0, 0.5f, 0.5f, 0.5f, 0.5f},
        {{0, 0}, {2, 2}, 0, 1, 1, 0.75f, 0.75f},
        {{0, 0}, {1, 1}, halfPi, 1, 0.5f, 0.5f, 0},
        {{0.25f, 0}, {1, 1}, 0, 0, 0, 0.25f, 0},
    };
    for (const Case& c : cases) {
        m_pStage->SetTextureTransform(c.translation, c.rotation, c.scaling);
        const OrvoVec2 p = Map(c.u, c.v);
        // The cosine of a float half pi is not exactly 0, so the comparison needs a tolerance.
        EXPECT_NEAR(p.x, c.eu, 1e-6f);
        EXPECT_NEAR(p.y, c.ev, 1e-6f);
    }
    const float* m = m_pStage->GetTextureTransform().ToFloatPtr();
    // Map() does not read these two elements, so they are checked on their own.
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    // A copy made after the matrix was computed gives the same values.
    OrvoTextureStage* copy = m_pPass->CreateTextureStage(*m_pStage);
    const float* c = copy->GetTextureTransform().ToFloatPtr();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(c[i], m[i]);
}

TEST_F(TextureStage, InterpolatedTransformAndManualValues) {
    ASSERT_NE(m_pStage->SetInterpolator("Translate", Ramp("linear_2d", 0.0f, 1.0f)), nullptr);
    EXPECT_TRUE(m_Shader->IsUpdate());
    // Attaching the interpolator is enough to leave the shared identity, even before the first
    // update has written a value.
    EXPECT_NE(&m_pStage->GetTextureTransform(), &mat4_identity);
    ASSERT_NE(m_pStage->SetInterpolator("manual color 1", Ramp("linear_3d", 0.0f, 1.0f)), nullptr);
    ASSERT_NE(m_pStage->SetInterpolator("manual_factor", Ramp("linear_1d", 0.0f, 1.0f)), nullptr);
    m_pStage->Update(0.5f);
    EXPECT_FLOAT_EQ(m_pStage->GetTextureTranslation().x, 0.5f);
    // Mapping the origin yields the translation alone, which shows that the matrix was rebuilt
    // after the update and not just the stored vector.
    EXPECT_FLOAT_EQ(Map(0, 0).x, 0.5f);
    EXPECT_FLOAT_EQ(m_pStage->GetColorOperation().colorManual1.g, 0.5f);
    EXPECT_FLOAT_EQ(m_pStage->GetAlphaOperation().fAlphaManual1, 0.5f);
    // "manual_factor" drives the manual alpha value and leaves the blend factor untouched.
    EXPECT_EQ(m_pStage->GetAlphaOperation().fFactor, 0.0f);
}

TEST_F(TextureStage, OperationsAndFiltering) {
    // The kind tells the two operations apart: 0 for colour, 1 for alpha.
    EXPECT_EQ(m_pStage->GetColorOperation().nKind, 0u);
    EXPECT_EQ(m_pStage->GetAlphaOperation().nKind, 1u);
    EXPECT_EQ(m_pStage->GetColorOperation().eOperation, ORVOTEXOPX_MODULATE);
    m_pStage->SetColorOperation(ORVOTEXTUREOP_ALPHA_BLEND);
    EXPECT_EQ(m_pStage->GetColorOperation().eOperation, ORVOTEXOPX_BLENDTEXTUREALPHA);
    m_pStage->SetAlphaOperation(ORVOTEXOPX_ADD, ORVOTEXARG_MANUAL, ORVOTEXARG_DIFFUSE, 0.25f, 0.5f, 0.75f);
    m_pStage->SetAlphaOperation(ORVOTEXTUREOP(7));  // unknown preset: unchanged
    EXPECT_EQ(m_pStage->GetAlphaOperation().eArg1, ORVOTEXARG_MANUAL);
    // The last of the three numbers passed above ends up as the blend factor.
    EXPECT_EQ(m_pStage->GetAlphaOperation().fFactor, 0.75f);

    EXPECT_EQ(m_pStage->GetTextureFiltering(ORVOFILTEROP_MIP), ORVOFTTYPE_POINT);
    // Until the stage has a filter of its own, it follows the shader manager's default. After
    // SetTextureFiltering() below, a new default no longer affects it.
    m_pShaders->SetDefaultTextureFiltering(ORVOTEXTUREFILTER_ANISOTROPIC);
    EXPECT_EQ(m_pStage->GetTextureFiltering(ORVOFILTEROP_MAG), ORVOFTTYPE_ANISOTROPIC);
    m_pStage->SetTextureFiltering(ORVOTEXTUREFILTER_TRILINEAR);
    m_pShaders->SetDefaultTextureFiltering(ORVOTEXTUREFILTER_NONE);
    EXPECT_EQ(m_pStage->GetTextureFiltering(ORVOFILTEROP_MAG), ORVOFTTYPE_LINEAR);
    EXPECT_EQ(m_pStage->GetTextureFiltering(ORVOFILTEROP_MIP), ORVOFTTYPE_LINEAR);
    EXPECT_EQ(m_pStage->GetTextureFiltering(ORVOFILTEROP(5)), ORVOFTTYPE_NONE);
}

TEST_F(TextureStage, LoadGivesTexturesTheStagesDescription) {
    OrvoTexturePtr texture = m_pTextures->Make("t.dds");
    // With -1 the mipmap count is left to the texture manager's default, 3 here, which is set
    // after this call and still counts because it is read on loading.
    m_pStage->SetTexture(texture, OrvoTexture::TYPE_CUBE, -1);
    m_pTextures->SetDefaultNumMipmaps(3);
    m_pStage->Load(0xFFFFFFFFu);
    EXPECT_EQ(texture->GetType(), OrvoTexture::TYPE_CUBE);
    EXPECT_EQ(texture->GetNumMipmaps(), 3u);
    // An explicit 0 overrides that default: no mipmaps below the base image leaves one level.
    m_pStage->SetTexture(texture, OrvoTexture::TYPE_2D, 0);
    m_pStage->Load(0xFFFFFFFFu);
    EXPECT_EQ(texture->GetNumLevels(), 1u);
}

}  // namespace
