/*
 * Runs the texture manager's lookup, import and export against recording serializers, whose lists
 * of names show which one was handed a texture. A pattern registered with a manager is matched
 * against a name, and the serializer found does the work; without a match the call fails and a
 * report is made. Each test makes its own manager and registers what it needs. The other tests
 * cover a texture's level count and the reference count that typed and plain handles share.
 */
#include <gtest/gtest.h>

#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "engine/core/Shader/MaterialTestTypes.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::RecordingTextureSerializer;

TEST(Texture, DescriptionDefaultsAndLevels) {
    orvotest::FakeTextureManager manager;
    OrvoTexturePtr texture = manager.Make("a.dds");
    EXPECT_EQ(texture->GetType(), OrvoTexture::TYPE_2D);
    EXPECT_EQ(texture->GetUsage(), 0x105u);
    EXPECT_EQ(texture->GetWidth(), 256u);
    EXPECT_EQ(texture->GetHeight(), 256u);
    EXPECT_EQ(texture->GetDepth(), 1u);
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_X8R8G8B8);
    EXPECT_EQ(texture->GetNumLevels(), 0u);
    EXPECT_EQ(texture->GetNumMipmaps(), 0u);
    // Levels count the base image as well, so zero mipmaps make one level; the 0 above belongs to
    // a texture whose count has not been set yet.
    texture->SetNumMipmaps(0);
    EXPECT_EQ(texture->GetNumLevels(), 1u);
    texture->SetNumMipmaps(4);
    EXPECT_EQ(texture->GetNumMipmaps(), 4u);
    EXPECT_EQ(manager.GetDefaultNumMipmaps(), 0x7FFFFFFFu);
}

TEST(Texture, SerializerLookupIgnoresCaseAndTakesTheFirstPatternInByteOrder) {
    orvotest::FakeTextureManager manager;
    RecordingTextureSerializer dds, pig, any;
    // Registered out of byte order, so a winner picked by order of registration would fail the
    // test.
    manager.RegisterSerializer(OrvoString("*.pig"), &pig);
    manager.RegisterSerializer(OrvoString("*.dds"), &dds);
    manager.RegisterSerializer(OrvoString("*"), &any);  // "*" sorts before "*.": it wins every name
    OrvoTexturePtr texture = manager.Make("Ball.PIG");
    EXPECT_TRUE(manager.Import(texture));
    EXPECT_EQ(any.m_vecImported.size(), 1u);
    // With the catch-all gone, "*.dds" does not match and "*.pig" takes the upper-case name.
    manager.UnregisterSerializer(OrvoString("*"));
    EXPECT_TRUE(manager.Import(texture));
    ASSERT_EQ(pig.m_vecImported.size(), 1u);
    EXPECT_EQ(pig.m_vecImported[0], "Ball.PIG");
    EXPECT_TRUE(dds.m_vecImported.empty());
    EXPECT_EQ(manager.GetPatterns().size(), 2u);
}

TEST(Texture, UnknownFormatsAreReported) {
    orvotest::ReportCapture reports;
    orvotest::FakeTextureManager manager;
    OrvoTexturePtr texture = manager.Make("ball.tga");
    EXPECT_FALSE(manager.Import(texture));
    EXPECT_TRUE(reports.Contains("Unknown texture format named 'ball.tga'"));
    OrvoDataStreamPtr stream;
    EXPECT_EQ(manager.Export(texture, stream, OrvoString()), 0u);
    EXPECT_TRUE(reports.Contains("OrvoTextureManager::Export"));
}

TEST(Texture, ExportChoosesByTheGivenNameOrTheTexturesOwn) {
    orvotest::FakeTextureManager manager;
    RecordingTextureSerializer dds, pig;
    manager.RegisterSerializer(OrvoString("*.dds"), &dds);
    manager.RegisterSerializer(OrvoString("*.pig"), &pig);
    OrvoTexturePtr texture = manager.Make("a.dds");
    OrvoDataStreamPtr stream;
    EXPECT_EQ(manager.Export(texture, stream, OrvoString()), 1u);
    // The name given wins over the texture's own, which is still a.dds.
    EXPECT_EQ(manager.Export(texture, stream, OrvoString("a.pig")), 1u);
    EXPECT_EQ(dds.m_vecExported.size(), 1u);
    EXPECT_EQ(pig.m_vecExported.size(), 1u);
}

TEST(Texture, ReRegisteringReplacesTheSerializerAndListsThePatternAgain) {
    orvotest::FakeTextureManager manager;
    RecordingTextureSerializer first, second;
    manager.RegisterSerializer(OrvoString("*.dds"), &first);
    manager.RegisterSerializer(OrvoString("*.dds"), &second);
    // The pattern list is no count of live serializers: it holds the name twice, and unregistering
    // drops one entry yet ends the lookup.
    EXPECT_EQ(manager.GetPatterns().size(), 2u);
    OrvoTexturePtr texture = manager.Make("x.dds");
    manager.Import(texture);
    EXPECT_TRUE(first.m_vecImported.empty());
    EXPECT_EQ(second.m_vecImported.size(), 1u);
    manager.UnregisterSerializer(OrvoString("*.dds"));
    EXPECT_EQ(manager.GetPatterns().size(), 1u);
    EXPECT_EQ(manager.FindSerializer(OrvoString("x.dds")), nullptr);
}

TEST(Texture, TypedHandlesShareTheResourceCount) {
    orvotest::FakeTextureManager manager;
    OrvoResourcePtr plain = manager.Create(OrvoString("t.dds"), OrvoString(), nullptr, nullptr);
    // A baseline, since other references may exist already; the checks below count what the
    // handles add.
    const unsigned before = plain.UseCount();
    {
        OrvoTexturePtr typed(plain);
        EXPECT_EQ(typed.Get(), plain.Get());
        EXPECT_EQ(plain.UseCount(), before + 1);
        OrvoResourcePtr back = typed.ToResource();
        EXPECT_EQ(plain.UseCount(), before + 2);
    }
    EXPECT_EQ(plain.UseCount(), before);
}

}  // namespace
