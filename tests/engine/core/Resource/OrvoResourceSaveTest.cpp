// Saving a resource through its manager's serializer: the file on disk is replaced only by a
// whole new file. A writer that writes nothing, one that gives up after writing part of a
// file, and a name no serializer takes all leave the old file as it was, with a report.

#include <gtest/gtest.h>

#include <string>

#include "Effect/OrvoEffectSourceManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderSource.h"
#include "engine/core/Shader/MaterialTestTypes.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace {

// What a test serializer's export does.
enum class Writes { Nothing, PartThenFails, WholeFile };

unsigned int Write(Writes writes, OrvoDataStreamPtr& stream) {
    const std::string bytes = writes == Writes::WholeFile ? "new file" : "new f";
    if (writes == Writes::Nothing) return 0;
    const unsigned int written = stream->Write(bytes.data(), unsigned(bytes.size()));
    return writes == Writes::WholeFile ? written : 0;
}

struct TextureWriter : OrvoTextureSerializer {
    Writes writes = Writes::Nothing;
    bool Import(OrvoTexturePtr&) override { return true; }
    unsigned int Export(OrvoTexturePtr&, OrvoDataStreamPtr& stream) override { return Write(writes, stream); }
};
struct ShaderWriter : OrvoShaderSerializer {
    Writes writes = Writes::Nothing;
    bool Import(OrvoShaderSourcePtr&) override { return true; }
    unsigned int Export(OrvoShaderSourcePtr&, OrvoDataStreamPtr& stream) override {
        return Write(writes, stream);
    }
};
struct EffectWriter : OrvoEffectSerializer {
    Writes writes = Writes::Nothing;
    bool Import(OrvoEffectSourcePtr&) override { return true; }
    unsigned int Export(OrvoEffectSourcePtr&, OrvoDataStreamPtr& stream) override {
        return Write(writes, stream);
    }
};
struct ModelWriter : OrvoModelSerializer {
    Writes writes = Writes::Nothing;
    bool Import(OrvoModelPtr&) override { return true; }
    unsigned int Export(OrvoModelPtr&, OrvoDataStreamPtr& stream) override { return Write(writes, stream); }
};

// The four managers whose resources save through serializers, each with a writer for "*.<kind>",
// and one resource group whose folder holds the files.
class ResourceSave : public ::testing::Test {
protected:
    ResourceSave() {
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
        m_pGroups = new OrvoResourceGroupManager();
        m_pTextures = new orvotest::FakeTextureManager();
        m_pShaders = new OrvoShaderSourceManager();
        m_pEffects = new OrvoEffectSourceManager();
        m_pModels = new OrvoModelManager();
        m_pTextures->RegisterSerializer("*.tex", &m_Texture);
        m_pShaders->RegisterSerializer("*.shd", &m_Shader);
        m_pEffects->RegisterSerializer("*.eff", &m_Effect);
        m_pModels->AddSerializer("*.mdl", &m_Model);
    }
    ~ResourceSave() override {
        delete m_pModels;
        delete m_pEffects;
        delete m_pShaders;
        delete m_pTextures;
        delete m_pGroups;
        OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
    }

    // The resource of the file in the group "G", made by the manager of its kind.
    OrvoResourcePtr Resource(const std::string& name) {
        OrvoResourceManager* managers[] = {m_pTextures, m_pShaders, m_pEffects, m_pModels};
        const std::string kind = name.substr(name.rfind('.') + 1);
        const int which = kind == "tex" ? 0 : kind == "shd" ? 1 : kind == "eff" ? 2 : 3;
        return managers[which]->Create(OrvoString(name.c_str()), "G", nullptr, nullptr);
    }
    void SetWrites(Writes writes) {
        m_Texture.writes = m_Shader.writes = m_Effect.writes = m_Model.writes = writes;
    }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoResourceGroupManager* m_pGroups;
    orvotest::FakeTextureManager* m_pTextures;
    OrvoShaderSourceManager* m_pShaders;
    OrvoEffectSourceManager* m_pEffects;
    OrvoModelManager* m_pModels;
    TextureWriter m_Texture;
    ShaderWriter m_Shader;
    EffectWriter m_Effect;
    ModelWriter m_Model;
};

TEST_F(ResourceSave, AWriterThatWritesNoWholeFileKeepsTheFile) {
    struct Case {
        const char* file;  // its extension names the kind
        Writes writes;
    };
    const Case cases[] = {
        {"a.tex", Writes::Nothing},       {"b.tex", Writes::PartThenFails}, {"c.shd", Writes::Nothing},
        {"d.shd", Writes::PartThenFails}, {"e.eff", Writes::Nothing},       {"f.eff", Writes::PartThenFails},
        {"g.mdl", Writes::Nothing},       {"h.mdl", Writes::PartThenFails},
    };
    for (const Case& c : cases) m_dir.Write(std::string("data/") + c.file, "old file");
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "data").c_str()), "G", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetWrites(c.writes);
        m_reports.Clear();
        Resource(c.file)->Save();
        EXPECT_EQ(m_dir.Read(std::string("data/") + c.file), "old file");
        EXPECT_TRUE(
            m_reports.Contains(std::string("Resource '") + c.file +
                               "' was not saved: its writer wrote no whole file, so the file is kept"))
            << m_reports.Text();
    }
    // Nor does a name that no serializer of the kind takes, saved over a file that is there.
    m_dir.Write("data/i.zzz", "old file");
    SetWrites(Writes::WholeFile);
    OrvoResourcePtr model = Resource("g.mdl");
    m_reports.Clear();
    model->SaveAs("i.zzz", "G");
    EXPECT_EQ(m_dir.Read("data/i.zzz"), "old file");
    EXPECT_TRUE(m_reports.Contains("Unknown model format named 'i.zzz'")) << m_reports.Text();
    EXPECT_TRUE(m_reports.Contains("Resource 'i.zzz' was not saved")) << m_reports.Text();
}

TEST_F(ResourceSave, AWholeFileReplacesTheOldOneOrMakesANewOne) {
    for (const char* file : {"a.tex", "c.shd", "e.eff", "g.mdl"})
        m_dir.Write(std::string("data/") + file, "old file");
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "data").c_str()), "G", false);
    SetWrites(Writes::WholeFile);
    for (const char* file : {"a.tex", "c.shd", "e.eff", "g.mdl"}) {
        SCOPED_TRACE(file);
        Resource(file)->Save();
        EXPECT_EQ(m_dir.Read(std::string("data/") + file), "new file");
    }
    // A new name is a new file of the group's folder, lower-cased, and the group knows it.
    Resource("a.tex")->SaveAs("Copy.TEX", "G");
    EXPECT_EQ(m_dir.Read("data/copy.tex"), "new file");
    EXPECT_FALSE(m_pGroups->OpenResource("Copy.TEX", "G", ORVO_OPEN_READ).IsNull());
    EXPECT_FALSE(m_reports.Contains("was not saved")) << m_reports.Text();
}

}  // namespace
