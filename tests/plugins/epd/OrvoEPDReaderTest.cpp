// The effect plug-in: loaded from the plug-in root, it reads ".epd" effect sources of resource
// groups into effects of emitters with their affectors, controllers and "Effect/" shaders.
// Files are made by a small builder of the format's records.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Effect/OrvoEffect.h"
#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorController.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "plugins/frame/AssetEngine.h"

namespace {

// Builds effect files in memory and compares what the engine makes of them with the numbers put
// in. An Emitter collects fields, affectors and controllers, its Build() lays them out as one
// record, and Epd() puts such records behind a header and a directory of offsets. The fixture's
// Load() writes the bytes to a real file in a new resource group and loads it; Effect() and
// EmitterOf() then look in the group of the latest Load(), so a test loads first. Offsets are
// plain numbers, so a change of layout touches both the builder and the damaged cases.
typedef std::vector<uint8_t> Bytes;

// Writes four bytes, lowest first, whatever the byte order of the machine. The buffer does not
// grow: it must already hold at + 4 bytes.
void Put(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Stores the float's bit pattern, not its rounded value; memcpy reads the bits without breaking
// the aliasing rules.
void PutF(Bytes& b, size_t at, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put(b, at, v);
}

// One animated value. Each key is a time and its values, and Build() reads four values of every
// key, so even a key that needs one number is given four. At least one key is needed, since the
// flag is written to the first key's slot.
struct Controller {
    uint32_t value;
    bool linear;
    std::vector<std::pair<float, std::vector<float>>> keys;
};

// One emitter record: the fixed part as fields set by offset, then affectors and controllers.
struct Emitter {
    // Starts as zeros, so a field no test sets reads as 0 and a text ends at the first byte after
    // it.
    Bytes head = Bytes(368, 0);
    std::vector<Bytes> affectors;
    std::vector<Controller> controllers;

    // The setters return the emitter, so a whole record can be written as one chain of calls.
    Emitter& I(size_t at, int32_t v) { return Put(head, at, uint32_t(v)), *this; }
    Emitter& F(size_t at, float v) { return PutF(head, at, v), *this; }
    // Copies the characters without a terminator and relies on the zeros behind them. The two
    // texture names start at 236 and 300, so the first has to stay under 64 characters to end
    // before the second.
    Emitter& Text(size_t at, const std::string& s) {
        return std::memcpy(&head[at], s.data(), s.size()), *this;
    }
    // Appends a record of 48 bytes. Position and direction take 12 bytes each but start 16 apart,
    // at 16 and 32, so the four bytes behind each stay zero. Both vectors must hold three numbers.
    Emitter& Affector(uint32_t kind, uint32_t flags, float strength, float inertia,
                      std::vector<float> position, std::vector<float> direction) {
        Bytes a(48, 0);
        Put(a, 0, kind);
        Put(a, 4, flags);
        PutF(a, 8, strength);
        PutF(a, 12, inertia);
        for (int i = 0; i < 3; ++i) PutF(a, 16 + 4 * i, position[i]), PutF(a, 32 + 4 * i, direction[i]);
        affectors.push_back(a);
        return *this;
    }
    // Joins the parts in the order head, affectors, controllers. It works on a copy of the head,
    // so one Emitter can be built several times, as the test with two equal emitters does.
    Bytes Build() const {
        Bytes out = head;
        for (const Bytes& a : affectors) out.insert(out.end(), a.begin(), a.end());
        for (const Controller& c : controllers) {
            // Times and flags each take a number of slots rounded up to a multiple of four, while
            // the values take only as many as there are keys. Five keys give 8 slots and a record
            // of 16 + 64 + 80 = 160 bytes: times at 16, flags at 48, values at 80.
            const size_t slots = (c.keys.size() + 3) & ~size_t(3);
            Bytes r(16 + 8 * slots + 16 * c.keys.size(), 0);
            Put(r, 0, uint32_t(r.size()));
            Put(r, 4, uint32_t(c.keys.size()));
            Put(r, 8, c.value);
            for (size_t k = 0; k < c.keys.size(); ++k) {
                PutF(r, 16 + 4 * k, c.keys[k].first);
                for (size_t v = 0; v < 4; ++v) PutF(r, 16 + 8 * slots + 16 * k + 4 * v, c.keys[k].second[v]);
            }
            // Only the first key's flag is set; those of the other keys stay zero.
            Put(r, 16 + 4 * slots, c.linear ? 1 : 0);
            out.insert(out.end(), r.begin(), r.end());
        }
        // Size and counts go in last, when they are known, and replace whatever a test set at
        // offsets 0, 4 and 12. The size covers the head and everything behind it.
        Put(out, 0, uint32_t(out.size()));
        Put(out, 4, uint32_t(affectors.size()));
        Put(out, 12, uint32_t(controllers.size()));
        return out;
    }
};

// Lays out a header of 20 bytes, 8 bytes of directory for each effect, then the effects. An effect
// is 80 bytes, with its emitter count at 8 and its name at 16, followed by its emitters. With one
// effect the record starts at 28 and its first emitter at 108.
Bytes Epd(const std::vector<std::pair<std::string, std::vector<Emitter>>>& effects, uint32_t scheme = 9) {
    Bytes out(20 + 8 * effects.size(), 0);
    Put(out, 4, scheme);
    Put(out, 8, uint32_t(effects.size()));
    for (size_t e = 0; e < effects.size(); ++e) {
        // The record is not appended yet, so the present size is the offset where it will start.
        Put(out, 20 + 8 * e, uint32_t(out.size()));
        Bytes record(80, 0);
        Put(record, 8, uint32_t(effects[e].second.size()));
        std::memcpy(&record[16], effects[e].first.data(), effects[e].first.size());
        for (const Emitter& emitter : effects[e].second) {
            const Bytes b = emitter.Build();
            record.insert(record.end(), b.begin(), b.end());
        }
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

class EpdTest : public ::testing::Test {
protected:
    // The plug-in is placed below the root under its library name before the engine comes up.
    // m_Root is declared ahead of m_Engine, so the folder is there first and goes last.
    EpdTest() : m_Engine(m_Root, {{ORVO_EPD_PLUGIN_PATH, "OrvoPlugin_EPD_0109.so"}}) {}

    OrvoEffectSourcePtr Load(const Bytes& bytes, std::string name = "") {
        // Unnamed files are numbered, "e1.epd", "e2.epd" and so on, so several loads in one test
        // have names of their own.
        if (name.empty()) name = "e" + std::to_string(++m_nFiles) + ".epd";
        // Every load opens a new group and m_Group moves on to it; effects of earlier loads are no
        // longer found through Effect().
        m_Group = m_Engine.Group({{name, bytes}});
        OrvoEffectSourcePtr source(
            OrvoEffectSourceManager::GetSingleton().Get(OrvoString(name.c_str()), m_Group));
        if (!source.IsNull()) source->Load(0xFFFFFFFFu);
        return source;
    }
    OrvoEffectPtr Effect(const char* name) {
        OrvoEffectManager& effects = OrvoEffectManager::GetSingleton();
        const unsigned int handle = effects.Find(OrvoString(name), m_Group);
        // A handle of 0 means the group has no such effect, and the answer is a null pointer
        // instead of a lookup.
        return handle ? OrvoEffectPtr(effects.Get(handle)) : OrvoEffectPtr();
    }
    // Null if the effect or its root is missing, or if the child is no emitter. Tests check for
    // that before they use the result.
    OrvoEmitter* EmitterOf(const char* effect, unsigned int index) {
        OrvoEffectPtr found = Effect(effect);
        if (found.IsNull() || !found->GetRoot()) return nullptr;
        return dynamic_cast<OrvoEmitter*>(found->GetRoot()->GetChild(index));
    }

    orvotest::TempFolder m_Root;
    int m_nFiles = 0;
    OrvoString m_Group;
    assettest::Engine m_Engine;
};

TEST_F(EpdTest, StartsFromThePluginRootAndStopsThroughItsExports) {
    OrvoEffectSourceManager& sources = OrvoEffectSourceManager::GetSingleton();
    ASSERT_EQ(sources.GetSerializers().size(), 1u);
    EXPECT_EQ(std::string(sources.GetSerializers().begin()->first.c_str()), "*.epd");
    assettest::PluginExports exports(ORVO_EPD_PLUGIN_PATH);
    ASSERT_TRUE(exports.Found());
    // Stopping has to take the pattern out again, and starting once more has to bring it back, or
    // the load below would find no serializer for its file.
    exports.Stop();
    EXPECT_TRUE(sources.GetSerializers().empty());
    exports.Start();
    EXPECT_EQ(sources.GetSerializers().size(), 1u);
    OrvoEffectSourcePtr none = Load(Epd({}));
    EXPECT_EQ(none->GetNumEffects(), 0u);  // no effects is a file like any other
    EXPECT_EQ(m_Engine.Reports(), "");
}

TEST_F(EpdTest, AnEmittersRecordBecomesItsSettings) {
    Emitter e;
    // The expectations below show the units. Delays count in sixtieths, so 30 and 60 read back as
    // 0.5 and 1.0, and the inertia of 50 is a percentage, 0.5.
    e.I(16, 100).I(164, 4).I(20, 0x10 | 0x1000 | 0x2 | 0x80).I(24, -1).I(28, 30).I(32, 3).I(36, 60).I(40, 2);
    e.F(44, 1).F(48, 2).F(52, 3).F(56, 4).F(60, 5).F(64, 6).F(68, 0).F(72, 1).F(76, 0).F(80, 90);
    e.F(84, 10).F(88, 2).F(92, 30).F(96, 5).F(100, 50).F(104, 7).F(108, 1).F(124, 2.5f).F(128, 0.5f);
    e.F(132, 4).F(136, 1).F(140, 8).F(144, 0.5f).I(148, 4).F(152, 45).F(156, 5).F(160, 90);
    e.F(168, 0.125f).F(172, 0.75f);
    // Colours run from 0 to 255 in the file and from 0 to 1 in the emitter: 255 becomes 1.0 and 51
    // becomes 0.2.
    for (int c = 0; c < 4; ++c) e.F(176 + 4 * c, 255).F(192 + 4 * c, 51).F(208 + 4 * c, 0);
    e.I(224, 99).I(228, 1 | 0x10 | 0x100).Text(236, "fx\\spark.tga").Text(300, "a/b\\c.dds");
    // Stages show textures the texture manager has.
    OrvoTexturePtr spark(
        OrvoTextureManager::GetSingleton().Create(OrvoString("spark.tga"), OrvoString(), nullptr, nullptr));
    OrvoEffectSourcePtr source = Load(Epd({{"fire", {e}}}));
    OrvoEmitter* emitter = EmitterOf("fire", 0);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(std::string(Effect("fire")->GetOrigin().c_str()), std::string(source->GetName().c_str()));
    // The file's 100 particles are shared with the trail: 100 / (4 + 1) = 20.
    EXPECT_EQ(emitter->GetMaxParticles(), 20u);
    EXPECT_EQ(emitter->GetEmitterState(), 3u | 8 | 0x10 | 0x1000);
    EXPECT_FLOAT_EQ(emitter->GetEmitterDelay(), 0.5f);
    EXPECT_FLOAT_EQ(emitter->GetEmitterLoopDelay(), 1.0f);
    EXPECT_EQ(emitter->GetEmitterLoopCount(), 3);
    EXPECT_EQ(emitter->GetEmitterShape(), 2u);
    EXPECT_EQ(emitter->GetEmitterSize().z, 3.0f);
    EXPECT_FLOAT_EQ(emitter->GetParticleInertiaFactor(), 0.5f);
    // Height is width times the aspect at offset 144: 4 * 0.5 = 2, and likewise 0.5 for the
    // variation and 4 for the end size.
    EXPECT_EQ(emitter->GetParticleSizeStart(), OrvoVec3(4, 2, 0));
    EXPECT_EQ(emitter->GetParticleSizeStartVariation(), OrvoVec3(1, 0.5f, 0));
    EXPECT_EQ(emitter->GetParticleSizeEnd(), OrvoVec3(8, 4, 0));
    EXPECT_FLOAT_EQ(emitter->GetParticleSizeInterpolation()(0.5f), 0.75f);                // 1 - x * x
    EXPECT_EQ(emitter->GetParticleColorInterpolation(), &OrvoInterpolateType::CONSTANT);  // unknown code
    EXPECT_FLOAT_EQ(emitter->GetParticleColorStart().r, 1.0f);
    EXPECT_FLOAT_EQ(emitter->GetParticleColorStartVariation().a, 0.2f);
    EXPECT_EQ(emitter->GetParticleState(), 48u);
    EXPECT_EQ(emitter->GetParticleTrailLength(), 4u);
    EXPECT_EQ(emitter->GetParticleTrailState(), 1u);
    EXPECT_FLOAT_EQ(emitter->GetParticleTrailLife(), 0.75f);
    EXPECT_FLOAT_EQ(emitter->GetParticleLifeDelay(), 0.75f);
    EXPECT_FLOAT_EQ(emitter->GetParticleLife(), 2.5f);

    ASSERT_FALSE(emitter->GetParticleShader().IsNull());
    const OrvoShader& particle = *emitter->GetParticleShader();
    // The name is made of the last part of the texture's path and the blend mode. Both kinds of
    // slash separate folders, so "a/b\c.dds" below becomes "c.dds".
    EXPECT_EQ(std::string(particle.GetName().c_str()), "Effect/spark.tga/add");
    const OrvoPass& pass = *particle.GetTechnique(0)->GetPass(0);
    EXPECT_FALSE(pass.GetLightEnabled());
    EXPECT_EQ(pass.GetCullingMode(), ORVOCULL_NONE);
    EXPECT_EQ(pass.GetAlphaFunction(), ORVOCMPFUNC(7));
    EXPECT_FALSE(pass.GetDepthWriteEnabled());
    EXPECT_EQ(pass.GetDestBlend(), ORVOBLEND(1));  // add: source alpha, one
    const OrvoTextureStage& stage = *pass.GetTextureStage(0);
    EXPECT_EQ(std::string(stage.GetTextureName().c_str()), "spark.tga");
    EXPECT_EQ(stage.GetColorOperation().eOperation, ORVOTEXTUREOPEX(3));
    EXPECT_EQ(stage.GetAlphaOperation().eOperation, ORVOTEXTUREOPEX(4));
    EXPECT_EQ(stage.GetAddressingMode(), ORVOTEXTUREADDRESS(0));
    ASSERT_FALSE(emitter->GetParticleTrailShader().IsNull());
    EXPECT_EQ(std::string(emitter->GetParticleTrailShader()->GetName().c_str()), "Effect/c.dds/add");
    EXPECT_EQ(emitter->GetParticleTrailShader()
                  ->GetTechnique(0)
                  ->GetPass(0)
                  ->GetTextureStage(0)
                  ->GetAddressingMode(),
              ORVOTEXTUREADDRESS(2));
    // One shader for the particles and one for the trail, both recorded by the source.
    EXPECT_EQ(source->GetNumShaders(), 2u);
}

TEST_F(EpdTest, EmittersOfOneTextureAndBlendShareTheirShader) {
    Emitter a, b, c;
    a.Text(236, "smoke.tga");
    // The folder is dropped from the name, so this emitter asks for the same shader as the first.
    b.Text(236, "dir/smoke.tga");
    c.Text(236, "smoke.tga").I(228, 7);  // no blend mode: no suffix, the pass keeps its blending
    OrvoEffectSourcePtr source = Load(Epd({{"smoke", {a, b, c}}}));
    OrvoEmitter* first = EmitterOf("smoke", 0);
    OrvoEmitter* second = EmitterOf("smoke", 1);
    OrvoEmitter* third = EmitterOf("smoke", 2);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetParticleShader().Get(), second->GetParticleShader().Get());
    EXPECT_EQ(std::string(first->GetParticleShader()->GetName().c_str()), "Effect/smoke.tga/blend");
    EXPECT_EQ(std::string(third->GetParticleShader()->GetName().c_str()), "Effect/smoke.tga");
    EXPECT_EQ(third->GetParticleShader()->GetTechnique(0)->GetPass(0)->GetDestBlend(), ORVOBLEND(0));
    EXPECT_TRUE(first->GetParticleTrailShader().IsNull());
    EXPECT_EQ(source->GetNumShaders(), 2u);
    // A record without any flags still gives state 1.
    EXPECT_EQ(first->GetEmitterState(), 1u);
}

TEST_F(EpdTest, AffectorsAndControllersTakeTheirParameters) {
    Emitter e;
    // The size aspect, which the size controller's keys are multiplied by further down.
    e.F(144, 2);
    e.Affector(4, 1, 30, 0, {0, 0, 0}, {0, 1, 0});          // rotator in world space
    e.Affector(1, 0x100, 9.8f, 50, {1, 2, 3}, {0, 0, -1});  // plane wind
    e.Affector(2, 0x300 | 1, 2, 0, {4, 5, 6}, {0, 0, 0});   // point gravity
    e.Affector(0, 0x500, 1, 0, {0, 0, 0}, {0, 0, 0});       // an unknown shape: nothing
    // The codes 0 and 2 end up as "color" and "size"; code 4 must not turn up as "spin". The size
    // values have five keys, so that the padding of the slots matters.
    e.controllers = {{0, true, {{0, {255, 0, 0, 255}}, {1, {0, 255, 0, 0}}}},
                     {2,
                      false,
                      {{0, {1, 0, 0, 0}},
                       {0.25f, {2, 0, 0, 0}},
                       {0.5f, {3, 0, 0, 0}},
                       {0.75f, {4, 0, 0, 0}},
                       {1, {5, 0, 0, 0}}}},
                     {4, true, {{0, {1, 1, 1, 1}}}}};
    Load(Epd({{"swirl", {e}}}));
    OrvoEmitter* emitter = EmitterOf("swirl", 0);
    ASSERT_NE(emitter, nullptr);
    // The rotator acts on the emitter and is listed apart from the forces, which act on particles.
    ASSERT_EQ(emitter->GetNumEmitterAffectors(), 1u);
    OrvoEmitterAffector* rotator = emitter->GetEmitterAffectors()[0];
    EXPECT_EQ(std::string(rotator->GetParameter(OrvoString("world")).c_str()), "true");
    ASSERT_EQ(emitter->GetNumParticleAffectors(), 3u);  // two forces and the interpolator
    OrvoParticleAffector* wind = emitter->GetParticleAffectors()[0];
    EXPECT_EQ(std::string(wind->GetParameter(OrvoString("type")).c_str()), "wind");
    EXPECT_EQ(std::string(wind->GetParameter(OrvoString("position")).c_str()),
              std::string(OrvoStringConverter::ToString(OrvoVec3(1, 2, 3)).c_str()));
    EXPECT_FLOAT_EQ(OrvoStringConverter::ToFloat(wind->GetParameter(OrvoString("inertia"))), 0.5f);
    OrvoParticleAffector* point = emitter->GetParticleAffectors()[1];
    EXPECT_EQ(std::string(point->GetParameter(OrvoString("type")).c_str()), "gravity");
    EXPECT_EQ(std::string(point->GetParameter(OrvoString("world")).c_str()), "true");

    // The affector hands its controller out as a pointer written in a string parameter. All
    // interpolators of the emitter hang on this one controller.
    OrvoInterpolatorController* controller =
        static_cast<OrvoInterpolatorController*>(OrvoStringConverter::ToPointer(
            emitter->GetParticleAffectors()[2]->GetParameter(OrvoString("controller"))));
    ASSERT_NE(controller, nullptr);
    const OrvoSharedPtr<OrvoInterpolator>& color = controller->GetInterpolator("color");
    ASSERT_FALSE(color.IsNull());
    EXPECT_STREQ(color->GetDescription()->m_pTypeName, "linear_4d");
    ASSERT_EQ(color->GetKeyFrameCount(), 2);
    float value[4];
    // A colour key is four floats, 16 bytes. Key 1 has 255 for green, hence 1.0.
    std::memcpy(value, color->GetKeyFrame(1)->GetData(), 16);
    EXPECT_FLOAT_EQ(value[1], 1.0f);
    const OrvoSharedPtr<OrvoInterpolator>& size = controller->GetInterpolator("size");
    ASSERT_FALSE(size.IsNull());
    EXPECT_STREQ(size->GetDescription()->m_pTypeName, "step_2d");
    ASSERT_EQ(size->GetKeyFrameCount(), 5);  // five keys behind eight time and flag slots
    // A size key is only two floats, width and height, so just 8 bytes may be copied. The last
    // key's 5 gives 5 and 5 * 2 = 10.
    std::memcpy(value, size->GetKeyFrame(4)->GetData(), 8);
    EXPECT_EQ(size->GetKeyFrame(4)->GetTime(), 1.0f);
    EXPECT_EQ(value[0], 5.0f);
    EXPECT_EQ(value[1], 10.0f);  // times the size aspect
    EXPECT_TRUE(controller->GetInterpolator("spin").IsNull());
}

TEST_F(EpdTest, ASecondSourceRebuildsAnEffectInPlace) {
    Emitter one, two;
    one.Text(236, "a.tga");
    two.Text(236, "b.tga");
    Load(Epd({{"burst", {one}}}), "first.epd");
    const OrvoString group = m_Group;
    OrvoEffectPtr before = Effect("burst");
    ASSERT_FALSE(before.IsNull());
    // "data/1" is the folder of the engine's first group, so this works only while the Load()
    // above is the first of the test. Load() itself won't do for the second file: it would open
    // another group, where "burst" is not known.
    m_Root.Write("data/1/second.epd", Epd({{"burst", {two, two}}}));
    // The file was added after the group was set up, so the group has to look at its folder again
    // before the source can be found.
    OrvoResourceGroupManager::GetSingleton().RefreshResourceGroup(group);
    OrvoEffectSourcePtr second(OrvoEffectSourceManager::GetSingleton().Get(OrvoString("second.epd"), group));
    ASSERT_FALSE(second.IsNull());
    // Takes out what was printed so far, so the comparison below sees the output of the second
    // load alone.
    m_Engine.Console();
    second->Load(0xFFFFFFFFu);
    EXPECT_EQ(m_Engine.Console(),
              "Effect resource with name 'burst' created by 'first.epd' will be recreated in effect source "
              "'second.epd'.\n");
    OrvoEffectPtr after = Effect("burst");
    // The object stays the same, so pointers to the effect keep working while its emitters are
    // replaced.
    EXPECT_EQ(after.Get(), before.Get());
    EXPECT_EQ(after->GetRoot()->GetChildNum(), 2u);
    // The rebuilt effect is not counted among those of the second source.
    EXPECT_EQ(second->GetNumEffects(), 0u);
}

TEST_F(EpdTest, BadFilesAreReportedAndBuildNoEffect) {
    Emitter e;
    e.Text(236, "a.tga");
    // Gives the file a controller record for the cases to damage. With one key it has 16 + 32 + 16
    // = 64 bytes and starts at 28 + 80 + 368 = 476; the whole file has 540.
    e.controllers = {{3, true, {{0, {1, 0, 0, 0}}}}};
    const Bytes good = Epd({{"boom", {e}}});
    struct Case {
        const char* what;
        // Damages the bytes in place. A plain function pointer, so the lambdas can capture nothing
        // and spell out their offsets.
        void (*edit)(Bytes&);
        const char* report;
    };
    // Each case breaks one thing. 200 effects would need a directory up to byte 1620 of 540; 0x7F
    // in the second offset byte points to 32540; 0x110 makes the emitter 272 bytes, less than its
    // head of 368; nine keys would need 16 + 96 + 144 = 256 bytes in a record of 64.
    const Case cases[] = {
        {"another scheme", [](Bytes& b) { b[4] = 8; }, "Version Error"},
        {"head cut short", [](Bytes& b) { b.resize(12); }, "cannot be read"},
        {"directory past the end", [](Bytes& b) { b[8] = 200; }, "cannot be read"},
        {"effect past the end", [](Bytes& b) { b[21] = 0x7F; }, "cannot be read"},
        {"emitter past the end", [](Bytes& b) { b.resize(28 + 80 + 300); }, "cannot be read"},
        {"emitter shorter than its content", [](Bytes& b) { b[28 + 80] = 0x10, b[28 + 81] = 1; },
         "cannot be read"},
        {"controller keys past its record", [](Bytes& b) { b[28 + 80 + 368 + 4] = 9; }, "cannot be read"},
        {"one effect listed over and over",
         [](Bytes& b) {
             // Kept because assign() below wipes the bytes that the scheme and the effect record
             // are taken from.
             Bytes copy = b;
             const uint32_t at = 28;
             b.assign(20 + 8 * 100, 0);
             std::memcpy(&b[4], &copy[4], 4);
             b[8] = 100;
             for (int i = 0; i < 100; ++i) std::memcpy(&b[20 + 8 * i], &at, 4);
             b[20] = uint8_t(b.size());
             const uint32_t start = uint32_t(b.size());
             // All 100 entries point to the same record at 820. Each is within the file by itself,
             // but together they ask for 100 * 512 = 51200 bytes of effects from a file of 1332.
             for (int i = 0; i < 100; ++i) std::memcpy(&b[20 + 8 * i], &start, 4);
             b.insert(b.end(), copy.begin() + 28, copy.end());
         },
         "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an undamaged copy, so the damage doesn't add up.
        Bytes bytes = good;
        c.edit(bytes);
        // Otherwise a report of the case before could satisfy the search below.
        m_Engine.ClearReports();
        OrvoEffectSourcePtr source = Load(bytes);
        // A damaged file still yields a source object; it just holds no effects.
        ASSERT_FALSE(source.IsNull());
        EXPECT_EQ(source->GetNumEffects(), 0u);
        EXPECT_TRUE(Effect("boom").IsNull());
        EXPECT_NE(m_Engine.Reports().find(c.report), std::string::npos) << m_Engine.Reports();
    }
}

}  // namespace
