// The material model's resources loaded from real files of a resource group: shader scripts
// through their serializer, textures through theirs, program sources read from the group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "engine/core/Shader/MaterialTestTypes.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

// One shader per line of the script, named by the line.
class LineScript : public OrvoShaderSerializer {
public:
    // Splits the script at newlines. For "common/glow\ncommon/fade\n" the first name covers
    // offsets 0 to 10, the second starts at 12 and ends before 23, and start then becomes 24, the
    // size, which ends the loop. A source without data is a failed import.
    bool Import(OrvoShaderSourcePtr& source) override {
        const OrvoDataStreamPtr& stream = source->GetDataStream();
        if (stream.IsNull() || !stream->Buffer()) return false;
        const std::string text(static_cast<const char*>(stream->Buffer()), stream->Size());
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a newline still counts: it runs to the end of the text.
            if (end == std::string::npos) end = text.size();
            // Empty lines are skipped, so no shader is created with an empty name.
            if (end > start) {
                OrvoShaderPtr shader(OrvoShaderManager::GetSingleton().Create(
                    OrvoString(text.substr(start, end - start).c_str()), source->GetGroup(), nullptr,
                    nullptr));
                shader->SetOrigin(source->GetName());
                // The source records the handles of its shaders, which is how GetNumShaders
                // reaches 2 and how unloading the source can find what to take away.
                source->AddShader(shader->GetHandle());
            }
            // After an unterminated last line this is one past the size, which still ends the
            // loop.
            start = end + 1;
        }
        return true;
    }
    unsigned int Export(OrvoShaderSourcePtr&, OrvoDataStreamPtr&) override { return 0; }
};

class MaterialLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is set and the file written before the render manager is created, so the
        // configuration is in place when the resource groups start up.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
        m_pManager = new OrvoRenderManager(nullptr);
        m_pGroups = OrvoResourceGroupManager::GetSingletonPtr();
    }
    void TearDown() override {
        delete m_pManager;
        // The path is static state that would outlast this fixture, so the default name is put
        // back for later tests.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoResourceGroupManager* m_pGroups = nullptr;
};

TEST_F(MaterialLoad, ScriptsCreateTheirShadersAndTakeThemAway) {
    LineScript script;
    OrvoShaderSourceManager& sources = OrvoShaderSourceManager::GetSingleton();
    // Registered by address while script is a local of the test, so it has to be unregistered
    // before the body ends; TearDown would come too late.
    sources.RegisterSerializer(OrvoString("*.ovs"), &script);
    m_dir.Write("fx/common.ovs", "common/glow\ncommon/fade\n");
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "fx").c_str()), "G", true);
    m_pGroups->LoadResourceGroup("G", 0xFFFFFFFFu);

    OrvoShaderSourcePtr source(sources.Get(OrvoString("common.ovs"), OrvoString()));
    // Loading the group created this source from the file found in the folder; the test never
    // creates it itself.
    ASSERT_FALSE(source.IsNull());
    EXPECT_TRUE(source->IsLoaded());
    ASSERT_EQ(source->GetNumShaders(), 2u);
    OrvoShaderManager& shaders = OrvoShaderManager::GetSingleton();
    OrvoShaderPtr glow(shaders.Get(OrvoString("common/glow"), OrvoString()));
    ASSERT_FALSE(glow.IsNull());
    EXPECT_EQ(glow->GetOrigin(), OrvoString("common.ovs"));

    m_pGroups->UnloadResourceGroup("G");
    // Unloading the script takes its shaders out of the shader manager too, so lookups by name now
    // give null.
    EXPECT_TRUE(shaders.Get(OrvoString("common/glow"), OrvoString()).IsNull());
    EXPECT_TRUE(shaders.Get(OrvoString("common/fade"), OrvoString()).IsNull());
    sources.UnregisterSerializer(OrvoString("*.ovs"));
}

TEST_F(MaterialLoad, TexturesImportThroughTheirSerializer) {
    // The manager and the serializer are locals and end before TearDown deletes the render
    // manager.
    orvotest::FakeTextureManager textures;
    orvotest::RecordingTextureSerializer pig;
    textures.RegisterSerializer(OrvoString("*.pig"), &pig);
    m_dir.Write("tex/ball.pig", "pixels");
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "tex").c_str()), "T", true);
    OrvoTexturePtr ball(textures.Load(OrvoString("ball.pig"), OrvoString("T"), 0xFFFFFFFFu));
    ASSERT_FALSE(ball.IsNull());
    EXPECT_TRUE(ball->IsLoaded());
    // The fake serializer keeps only the name and never looks at the file's content, so plain text
    // can pass for an image.
    EXPECT_EQ(pig.m_vecImported, (std::vector<std::string>{"ball.pig"}));
    // The groups go first, while the texture manager and its serializer still exist.
    m_pGroups->DestroyAllResourceGroups();
    textures.UnregisterSerializer(OrvoString("*.pig"));
}

TEST_F(MaterialLoad, ProgramSourceFilesComeFromTheProgramsGroup) {
    orvotest::FakeProgramManager programs;
    m_dir.Write("gpu/skin.vsh", "vs_1_1\nm4x4 oPos, v0, c0\n");
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "gpu").c_str()), "P", true);
    OrvoGpuProgramPtr program(programs.Create(OrvoString("skin"), OrvoString("P"), nullptr, nullptr));
    orvotest::FakeProgram* fake = static_cast<orvotest::FakeProgram*>(program.Get());
    // Only a bare file name is given. It is found because the program belongs to group "P", whose
    // location is the gpu folder.
    fake->SetSourceFile(OrvoString("skin.vsh"));
    fake->Compile();
    EXPECT_TRUE(fake->IsCompiled());
    // The fake program keeps the bytes it was handed, so this compares the whole file, newlines
    // included.
    EXPECT_EQ(fake->m_strLoaded, "vs_1_1\nm4x4 oPos, v0, c0\n");
}

}  // namespace
