/*
 * Turns shader scripts into loaded sources, sources back into script text, and sources into a
 * plain-text dump that tests can compare as strings. Import writes a script below the root, loads
 * it as its own group and returns the source handle that Export and Describe take. Describe walks
 * from the source to its shaders, techniques, passes and texture stages, appending to one stream;
 * animations and programs are printed under the pass or stage that owns them. Shaders and sources
 * are looked up in manager singletons, so these calls belong within the lifetime of an Engine.
 */
#pragma once

// The engine as the game brings it up, for the shader-script tests: the render manager loads
// the headless back end from "Render/" below the plug-in root, and the resource group manager's
// configuration loads the real shader-script plug-in from the same root (a "Resources.xml" in a
// temporary folder names it). Scripts are real files in resource groups, loaded the way the
// game loads them; what the reader prints is taken from the console output.
//
// Describe writes out everything a script can set on a source's shaders, and the programs and
// interpolators they use, so two shaders can be compared whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoAssert.h"
#include "Engine/OrvoRenderManager.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Math/OrvoInterpolatorController.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "platform/Module.h"
#include "support/PluginEngine.h"
#include "support/TempFolder.h"

namespace ovstest {

class Engine : public orvotest::PluginEngine {
public:
    // Lays out the plug-in root in `root` (once per folder) and brings the engine up on it.
    explicit Engine(const orvotest::TempFolder& root)
        : PluginEngine(root, ORVO_RENDER_PLUGIN_PATH,
                       {{"ovs/OrvoPlugin_OVS_0100.so", ORVO_OVS_PLUGIN_PATH}}) {}

    // The script as a file of its own resource group, loaded with the group.
    OrvoShaderSourcePtr Import(const std::string& name, const std::string& text) {
        // The number is raised first and then used for both folder and group, so a first import
        // pairs "data/1" with "G1". With a group of its own, a script name can be imported again
        // without meeting the earlier copy.
        const std::string folder = "data/" + std::to_string(++s_nGroups);
        m_Root.Write(folder + "/" + name, text);
        const OrvoString group(("G" + std::to_string(s_nGroups)).c_str());
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        groups.AddResourceLocation(OrvoString((m_Root / folder).c_str()), group, true);
        // The order matters: the file is written and its folder registered before the group loads,
        // and the lookup by file name comes last because the load is what creates the source.
        groups.LoadResourceGroup(group, 0xFFFFFFFFu);
        return OrvoShaderSourcePtr(
            OrvoShaderSourceManager::GetSingleton().Get(OrvoString(name.c_str()), group));
    }
    // What the export writes into a file; `size` takes the export's answer.
    std::string Export(const OrvoShaderSourcePtr& source, unsigned int* size = nullptr) {
        // Shares the counter with Import, so an import, an export and another import give G1,
        // out2.ovs and G3.
        const std::string path = m_Root / ("out" + std::to_string(++s_nGroups) + ".ovs");
        OrvoDataStreamPtr stream(new OrvoFileStream(OrvoString(path.c_str()), OrvoFileStream::MODE_WRITE));
        const unsigned int written =
            OrvoShaderSourceManager::GetSingleton().Export(source->GetName(), stream, OrvoString());
        if (size) *size = written;
        // Drops this reference to the stream before the file is opened for reading, since text
        // could otherwise still sit in the writer's buffer and be missing from the result.
        stream.SetNull();
        std::ifstream file(path, std::ios::binary);
        // Binary mode hands back the bytes as written, with no line-end conversion. A file that
        // can't be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Creates the textures by name and keeps a reference to each one for as long as the Engine
    // lives. Further calls add to the list.
    void MakeTextures(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            m_Textures.push_back(OrvoTexturePtr(OrvoTextureManager::GetSingleton().Create(
                OrvoString(name.c_str()), OrvoString(), nullptr, nullptr)));
    }
    // A second high-level language, served by the back end's "hlsl" pipeline.
    void AddLanguage(const char* language) {
        // Needs "hlsl" to be registered already, because its entry is used directly. The new
        // language gets the same create and destroy functions, so its programs are built by the
        // same code.
        OrvoHighLevelGpuProgramManager& manager = OrvoHighLevelGpuProgramManager::GetSingleton();
        const auto& hlsl = manager.GetPipelines().find(OrvoString("hlsl"))->second;
        manager.RegisterPipeline(OrvoString(language), hlsl.pfnCreate, hlsl.pfnDestroy);
    }

private:
    // One counter for the whole process, not reset between Engines. The numbers therefore depend
    // on what ran earlier, and a test shouldn't expect a particular group or file name.
    static inline int s_nGroups = 0;
    // Members are destroyed before the base class, so these references are released before
    // PluginEngine's own destructor runs.
    std::vector<OrvoTexturePtr> m_Textures;
};

// ---- a whole description of what a source's shaders hold ----

class Describer {
public:
    // Meant for one call per Describer: the stream is never cleared, so a second call would return
    // the first text followed by the second.
    std::string Source(const OrvoShaderSourcePtr& source) {
        for (unsigned int i = 0; i < source->GetNumShaders(); ++i) {
            OrvoShaderPtr shader(OrvoShaderManager::GetSingleton().Get(source->GetShader(i)));
            // A name the manager can't resolve adds nothing, so a missing shader shows up as
            // absent text, not as an error.
            if (shader.IsNull()) continue;
            m_out << "shader " << shader->GetName().c_str() << " from " << shader->GetOrigin().c_str()
                  << "\n";
            for (unsigned int t = 0; t < shader->GetNumTechniques(); ++t) {
                OrvoTechnique* technique = shader->GetTechnique(t);
                m_out << " technique\n";
                for (unsigned int p = 0; p < technique->GetNumPasses(); ++p) Pass(technique->GetPass(p));
            }
        }
        return m_out.str();
    }

private:
    // Nine significant digits tell any two different finite floats apart, so equal text means
    // equal values; 0.1f prints as 0.100000001. Negative zero prints as -0 and so differs from 0.
    static std::string F(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", double(v));
        return text;
    }
    static std::string C(const OrvoColor& c) { return F(c.r) + "," + F(c.g) + "," + F(c.b) + "," + F(c.a); }

    // Enumerations and flags go out as plain numbers. Values come in a fixed order, so a changed
    // setting alters only its own place in the text.
    void Pass(OrvoPass* p) {
        m_out << "  pass fill " << p->GetFillingMode() << " shade " << p->GetShadingMode() << " cull "
              << p->GetCullingMode() << " light " << p->GetLightEnabled() << "\n";
        m_out << "   fog " << p->GetFogOverride() << " " << p->GetFogMode() << " " << C(p->GetFogColor())
              << " " << F(p->GetFogDensity()) << " " << F(p->GetFogStart()) << " " << F(p->GetFogEnd())
              << "\n";
        // Hex output stays switched on in the stream until std::dec resets it; without the reset,
        // an alpha reference of 128 further down would print as 80.
        m_out << "   colours " << C(p->GetAmbient()) << " " << C(p->GetDiffuse()) << " "
              << C(p->GetEmissive()) << " " << C(p->GetSpecular()) << " shininess " << F(p->GetShininess())
              << " vertex 0x" << std::hex << p->GetVertexColorUsage() << std::dec << "\n";
        // The two write flags are printed without a space: "writes 10" means colour writes on and
        // alpha writes off.
        m_out << "   depth " << p->GetDepthTestEnabled() << " " << p->GetDepthFunction() << " "
              << F(p->GetDepthBias()) << " " << p->GetDepthWriteEnabled() << " writes "
              << p->GetColorWriteEnabled() << p->GetAlphaWriteEnabled() << " alpha " << p->GetAlphaFunction()
              << " " << p->GetAlphaReference() << " blend " << p->GetSourceBlend() << " " << p->GetDestBlend()
              << " " << p->GetBlendOperation() << "\n";
        Interpolators(p, "   ");
        if (p->HasVertexProgram()) Program("vertex", p->GetVertexProgram(), p->GetVertexProgramParameters());
        if (p->HasPixelProgram()) Program("pixel", p->GetPixelProgram(), p->GetPixelProgramParameters());
        for (unsigned int s = 0; s < p->GetNumTextureStages(); ++s) Stage(p->GetTextureStage(s));
    }

    void Stage(OrvoTextureStage* s) {
        m_out << "   stage frames";
        for (unsigned int i = 0; i < s->GetNumFrames(); ++i)
            m_out << " " << s->GetFrameTextureName(i).c_str();
        m_out << " duration " << F(s->GetFrameDuration()) << " current " << s->GetCurrentFrame() << " type "
              << s->GetTextureType() << " mipmaps " << s->GetTextureMipmaps() << " set "
              << s->GetTextureCoordIndex() << " address " << s->GetAddressingMode() << " filter "
              << s->GetTextureFiltering(ORVOFILTEROP_MAG) << s->GetTextureFiltering(ORVOFILTEROP_MIN)
              << s->GetTextureFiltering(ORVOFILTEROP_MIP) << "\n";
        // The colour operation comes first, then the alpha operation, both in the same layout, so
        // the two lines are told apart by order alone.
        for (const OrvoTextureStage::Operation* op : {&s->GetColorOperation(), &s->GetAlphaOperation()})
            m_out << "    op " << op->eOperation << " " << op->eArg1 << " " << op->eArg2 << " "
                  << C(op->colorManual1) << " " << C(op->colorManual2) << " " << F(op->fAlphaManual1) << " "
                  << F(op->fAlphaManual2) << " " << F(op->fFactor) << "\n";
        m_out << "    transform " << F(s->GetTextureTranslation().x) << "," << F(s->GetTextureTranslation().y)
              << " " << F(s->GetTextureRotation()) << " " << F(s->GetTextureScaling().x) << ","
              << F(s->GetTextureScaling().y) << "\n";
        Interpolators(s, "    ");
    }

    // Serves passes and stages alike. An interpolator can carry a controller of its own, so the
    // method calls itself with one more space of indent until there is none. Entries are printed
    // in list order, so the same animations in another order give different text.
    void Interpolators(OrvoInterpolatorController* owner, const std::string& indent) {
        for (const OrvoInterpolatorEntry& e : owner->GetInterpolatorEntryList()) {
            if (e.m_pInterpolator.IsNull()) continue;
            OrvoInterpolator* i = e.m_pInterpolator.Get();
            m_out << indent << "animated " << e.m_pContext->m_pName << " by "
                  << i->GetDescription()->m_pTypeName << ":";
            // Key data is read as packed 4-byte floats: a size of 12 gives three values, and a key
            // at time 0.5 holding 1, 0, 0 prints as [0.5 1 0 0].
            const int values = i->GetDataSize() / 4;
            for (int k = 0; k < i->GetKeyFrameCount(); ++k) {
                const OrvoInterpolatorKeyFrame* key = i->GetKeyFrame(k);
                m_out << " [" << F(key->GetTime());
                for (int v = 0; v < values; ++v) {
                    float value;
                    // Copying the bytes avoids assuming that the key data is aligned for a float.
                    std::memcpy(&value, key->GetData() + 4 * v, 4);
                    m_out << " " << F(value);
                }
                m_out << "]";
            }
            m_out << "\n";
            if (OrvoInterpolatorController* nested = i->GetController()) Interpolators(nested, indent + " ");
        }
    }

    void Program(const char* kind, const OrvoGpuProgramPtr& program,
                 const OrvoGpuProgramParametersSharedPtr& params) {
        // With a high-level program, the file flag, syntax and source text are taken from it;
        // name, type and origin still come from the outer program.
        const OrvoGpuProgram* holder =
            program->HasHighLevelProgram() ? program->GetHighLevelProgram() : program.Get();
        m_out << "   " << kind << " program " << program->GetName().c_str() << " type " << program->GetType()
              << " from " << program->GetOrigin().c_str();
        if (program->HasHighLevelProgram())
            m_out << " language " << program->GetHighLevelProgram()->GetLanguage().c_str() << " entry "
                  << program->GetHighLevelProgram()->GetEntry().c_str();
        m_out << " file " << holder->IsCompileFromFile() << " syntax " << holder->GetSyntax().c_str()
              << " source [" << holder->GetSource().c_str() << "]\n";
        // The program's defaults and the pass's own parameters are listed apart, so a value moved
        // from one to the other shows as a difference.
        m_out << "    defaults";
        Parameters(program->GetDefaultParameters());
        m_out << "    own";
        Parameters(params);
    }

    // Finishes the line its caller began. A null set prints "none" while an empty one prints
    // nothing, which keeps the two cases distinct.
    void Parameters(const OrvoGpuProgramParametersSharedPtr& params) {
        if (params.IsNull()) {
            m_out << " none\n";
            return;
        }
        // Counts are in groups of four values: a start of 4 and a count of 2 print "f4:" followed
        // by eight numbers. The integer constants below work the same way.
        for (const OrvoGpuProgramParameters::ConstantF* b : params->GetFloatConstants()) {
            m_out << " f" << b->nStart << ":";
            for (unsigned int i = 0; i < 4 * b->nCount; ++i) m_out << " " << F(b->pData[i]);
        }
        for (const OrvoGpuProgramParameters::ConstantI* b : params->GetIntConstants()) {
            m_out << " i" << b->nStart << ":";
            for (unsigned int i = 0; i < 4 * b->nCount; ++i) m_out << " " << b->pData[i];
        }
        // Index, type and data in that order: index 4, type 7 and data 0 print as a4:7/0.
        for (const OrvoGpuProgramParameters::AutoConstant* a : params->GetAutoConstants())
            m_out << " a" << a->nIndex << ":" << a->eType << "/" << F(a->fData);
        m_out << "\n";
    }

    std::ostringstream m_out;
};

// A fresh Describer for each call keeps text from an earlier source out of the result.
inline std::string Describe(const OrvoShaderSourcePtr& source) {
    return Describer().Source(source);
}

}  // namespace ovstest
