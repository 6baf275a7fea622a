/*
 * Checks how the source manager picks a serializer by file pattern for import and export, and how
 * a source drops its recorded shaders when unloaded. A scripted serializer takes the place of a
 * parser: it logs its calls and, on import, makes two shaders and adds their handles to the
 * source. Tests register it, run the manager, then read the log and the source's list.
 */
#include <string>
#include <vector>

#include "Shader/OrvoShaderSource.h"
#include "engine/core/Shader/MaterialFixture.h"

namespace {

// Makes the shaders "<source>/a" and "<source>/b" and records them in the source.
class ScriptSerializer : public OrvoShaderSerializer {
public:
    explicit ScriptSerializer(OrvoShaderManager* shaders) : m_pShaders(shaders) {}
    bool Import(OrvoShaderSourcePtr& source) override {
        m_vecCalls.push_back(source.IsNull() ? std::string("<none>") : source->GetName().c_str());
        if (source.IsNull()) return false;
        for (const char* suffix : {"/a", "/b"}) {
            // The run number keeps names distinct when a source is imported again: "/a0" and "/b0"
            // first, then "/a1" and "/b1".
            OrvoShaderPtr shader(m_pShaders->Create(source->GetName() + suffix + OrvoString(m_nRun),
                                                    OrvoString(), nullptr, nullptr));
            shader->SetOrigin(source->GetName());
            source->AddShader(shader->GetHandle());
        }
        ++m_nRun;
        return true;
    }
    unsigned int Export(OrvoShaderSourcePtr& source, OrvoDataStreamPtr&) override {
        m_vecCalls.push_back(std::string("export ") + source->GetName().c_str());
        // A nonzero result that tests can tell from the 0 returned for an unknown format.
        return 5;
    }
    OrvoShaderManager* m_pShaders;
    std::vector<std::string> m_vecCalls;
    int m_nRun = 0;
};

class ShaderSource : public orvotest::MaterialFixture {
protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        m_pSources.reset(new OrvoShaderSourceManager());
    }
    void TearDown() override {
        // Reverse order of SetUp(): the sources go while the fixture's managers still exist.
        m_pSources.reset();
        MaterialFixture::TearDown();
    }
    std::unique_ptr<OrvoShaderSourceManager> m_pSources;
};

TEST_F(ShaderSource, SerializerChoiceByPatternOrder) {
    ScriptSerializer upper(m_pShaders.get()), lower(m_pShaders.get());
    m_pSources->RegisterSerializer(OrvoString("*.ovs"), &lower);
    // Registered second but tried first, because 'O' (79) sorts before 'o' (111). Matching ignores
    // case, so this pattern also accepts "common.ovs".
    m_pSources->RegisterSerializer(OrvoString("*.OVS"), &upper);
    m_pSources->Create(OrvoString("common.ovs"), OrvoString(), nullptr, nullptr);
    EXPECT_TRUE(m_pSources->Import(OrvoString("common.ovs")));
    EXPECT_EQ(upper.m_vecCalls.size(), 1u);  // upper case sorts first
    EXPECT_TRUE(lower.m_vecCalls.empty());

    EXPECT_FALSE(m_pSources->Import(OrvoString("common.fx")));
    EXPECT_TRUE(m_reports.Contains("Unknown shader format named 'common.fx'"));
}

TEST_F(ShaderSource, RegisteringTwiceAndUnregisteringOnce) {
    ScriptSerializer first(m_pShaders.get()), second(m_pShaders.get());
    m_pSources->RegisterSerializer(OrvoString("*.ovs"), &first);
    // The second call replaces the serializer but adds the pattern again. Unregistering then
    // removes the serializer and one of the two pattern entries.
    m_pSources->RegisterSerializer(OrvoString("*.ovs"), &second);
    EXPECT_EQ(m_pSources->GetPatterns().size(), 2u);
    m_pSources->Import(OrvoString("x.ovs"));
    EXPECT_TRUE(first.m_vecCalls.empty());
    EXPECT_EQ(second.m_vecCalls, (std::vector<std::string>{"<none>"}));  // no such source: empty handle
    m_pSources->UnregisterSerializer(OrvoString("*.ovs"));
    EXPECT_TRUE(m_pSources->GetSerializers().empty());
    EXPECT_EQ(m_pSources->GetPatterns().size(), 1u);
}

TEST_F(ShaderSource, ExportByFormatNameOrOwnName) {
    ScriptSerializer ovs(m_pShaders.get()), txt(m_pShaders.get());
    m_pSources->RegisterSerializer(OrvoString("*.ovs"), &ovs);
    m_pSources->RegisterSerializer(OrvoString("*.txt"), &txt);
    m_pSources->Create(OrvoString("a.ovs"), OrvoString(), nullptr, nullptr);
    OrvoDataStreamPtr stream;
    // An empty format name falls back on the source's own name, so "*.ovs" applies. With "out.txt"
    // the format comes from that name, though the exported source is still "a.ovs".
    EXPECT_EQ(m_pSources->Export(OrvoString("a.ovs"), stream, OrvoString()), 5u);
    EXPECT_EQ(m_pSources->Export(OrvoString("a.ovs"), stream, OrvoString("out.txt")), 5u);
    EXPECT_EQ(ovs.m_vecCalls.size(), 1u);
    EXPECT_EQ(txt.m_vecCalls, (std::vector<std::string>{"export a.ovs"}));
    EXPECT_EQ(m_pSources->Export(OrvoString("a.ovs"), stream, OrvoString("out.bin")), 0u);
    // The report names the source, not the format name that failed to match.
    EXPECT_TRUE(m_reports.Contains("Unknown shader format named 'a.ovs'"));
}

TEST_F(ShaderSource, UnloadRemovesTheRecordedShadersAndKeepsTheList) {
    ScriptSerializer script(m_pShaders.get());
    m_pSources->RegisterSerializer(OrvoString("*.ovs"), &script);
    OrvoShaderSourcePtr source(m_pSources->Create(OrvoString("fx.ovs"), OrvoString(), nullptr, nullptr));
    ASSERT_TRUE(m_pSources->Import(OrvoString("fx.ovs")));
    ASSERT_EQ(source->GetNumShaders(), 2u);
    // Counted after the first import, so it includes two of the shaders. The second import adds
    // two and Unload() removes four: before + 2 - 4 = before - 2.
    const size_t before = m_pShaders->GetResources().size();
    // This reference keeps the shader object alive past the unload, so its handle can still be
    // read for the lookup below.
    OrvoShaderPtr a(m_pShaders->Get(source->GetShader(0)));
    EXPECT_EQ(a->GetOrigin(), OrvoString("fx.ovs"));

    // Handles and indices that are not recorded change nothing.
    source->RemoveShader(12345);
    EXPECT_EQ(source->GetShader(99), 0u);
    EXPECT_EQ(source->GetNumShaders(), 2u);
    m_pSources->Import(OrvoString("fx.ovs"));  // a second run adds two more
    EXPECT_EQ(source->GetNumShaders(), 4u);
    // Unload() does nothing on a source that was never loaded, so the load has to come first.
    static_cast<OrvoResource*>(source.Get())->Load(0xFFFFFFFFu);  // no groups: stays loading
    source->Unload();
    EXPECT_EQ(m_pShaders->GetResources().size(), before - 2);
    EXPECT_TRUE(m_pShaders->Get(a->GetHandle()).IsNull());
    // The handles stay in the list even though their shaders are gone from the manager.
    EXPECT_EQ(source->GetNumShaders(), 4u);
    source->Unload();  // nothing loaded: nothing happens
}

}  // namespace
