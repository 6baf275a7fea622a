// Effects played by effect nodes in a scene drawn by the headless back end, effect sources read
// from files through serializers registered by pattern, and the two managers.

#include <string>
#include <vector>

#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Object/OrvoEffectNode.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {
namespace {

// A node that says when it goes.
class WatchedNode : public OrvoNode {
public:
    explicit WatchedNode(bool* gone) : OrvoNode(OrvoString("watched")), m_pGone(gone) {}
    ~WatchedNode() override { *m_pGone = true; }

private:
    bool* m_pGone;
};

class Effects : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        holder->WTranslate(0.0f, 0.0f, 2.0f);
        shader = UnlitShader("sparks/glow");
    }
    void TearDown() override {
        delete scene;  // the nodes let go of their effects first
        scene = nullptr;
        if (OrvoEffectSourceManager* sources = OrvoEffectSourceManager::GetSingletonPtr()) {
            sources->RemoveAll();
            for (const char* pattern : {"*.epd", "*.fx"}) sources->UnregisterSerializer(OrvoString(pattern));
        }
        shader.SetNull();  // before the engine goes
        ParticleFixture::TearDown();
    }
    static OrvoEffectManager& Manager() { return OrvoEffectManager::GetSingleton(); }
    static OrvoEffectSourceManager& Sources() { return OrvoEffectSourceManager::GetSingleton(); }

    // Half a second of emission at 4 particles a second, each living 0.3 seconds: a red square
    // of size 2 at the emitter's place.
    OrvoEmitter* Spark(const OrvoVec3& at = OrvoVec3(0, 0, 0)) const {
        OrvoEmitter* e = new OrvoEmitter(OrvoString("spark"));
        e->SetEmitterState(OrvoEmitter::EMITTER_ALIVE);
        e->SetEmitterLife(0.5f);
        e->SetEmitterRate(4.0f);
        e->SetEmitterPosition(at);
        e->SetMaxParticles(8);
        e->SetParticleLife(0.3f);
        e->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        e->SetParticleColorStart(OrvoColor(1, 0, 0, 1));
        e->SetParticleShader(shader);
        return e;
    }
    OrvoEffectPtr MakeEffect(const char* name, std::vector<OrvoEmitter*> emitters) {
        OrvoEffectPtr effect(Manager().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        OrvoNode* root = new OrvoNode(OrvoString(name));
        for (OrvoEmitter* e : emitters) *root << e;
        effect->SetRoot(root);
        return effect;
    }
    static OrvoNode* RootOf(OrvoEffectNode* node) { return OrvoNode::DynamicCast(node->GetChild(0u)); }
    static unsigned int LiveParticles(OrvoEffectNode* node) {
        unsigned int n = 0;
        OrvoNode* root = RootOf(node);
        for (OrvoHierarchy* c = root != nullptr ? root->GetChild(0u) : nullptr; c != nullptr;
             c = c->GetSibling())
            n += OrvoEmitter::DynamicCast(c)->GetNumParticles();
        return n;
    }

    OrvoShaderPtr shader;
};

TEST_F(Effects, AnEffectPlaysItsCourseAndItsNodeRemovesItselfAfterTheLastEmitter) {
    MakeEffect("sparks", {Spark(OrvoVec3(0.5f, 0, 0))});
    OrvoEffectNode* node = new OrvoEffectNode(OrvoString("sparks"), true);
    ASSERT_TRUE(node->IsEffectInstalled());
    *holder << node;
    node->SetStrength(2.0f);  // twice as far out and twice as large

    const unsigned int counts[] = {2, 3, 1, 0};
    for (unsigned int expected : counts) {
        Step(0.25f);
        Draw();
        EXPECT_EQ(LiveParticles(node), expected);
        if (expected == 2) {
            const OrvoEmitter* e = OrvoEmitter::DynamicCast(RootOf(node)->GetChild(0u));
            EXPECT_EQ(e->GetParticle(0)->GetPosition(), OrvoVec3(1, 0, 0));
            EXPECT_EQ(Bounds(kRed), (std::vector<int>{16, 8, 32, 24}));
        }
    }
    EXPECT_EQ(Count(kRed), 0u);
    Step(0.25f);  // the emitter ends
    ASSERT_EQ(holder->GetChildNum(), 1u);
    EXPECT_EQ(RootOf(node)->GetChildNum(), 0u);
    Step(0.25f);  // and then the node
    EXPECT_EQ(holder->GetChildNum(), 0u);
    // The effect itself never played.
    EXPECT_EQ(OrvoEffectPtr(Manager().Get(OrvoString("sparks"), OrvoString()))->GetRoot()->GetChildNum(), 1u);
}

TEST_F(Effects, ANodeWithoutTheRemovalFlagStaysAndCanRestartTheEffect) {
    OrvoEffectPtr effect = MakeEffect("sparks", {Spark(), Spark()});
    OrvoEffectNode* node = new OrvoEffectNode(effect, false);
    *holder << node;
    node->SetStrength(3.0f);
    for (OrvoHierarchy* c = RootOf(node)->GetChild(0u); c != nullptr; c = c->GetSibling())
        EXPECT_EQ(OrvoEmitter::DynamicCast(c)->GetStrength(), 3.0f);
    for (int i = 0; i < 6; ++i) Step(0.25f);
    ASSERT_EQ(holder->GetChildNum(), 1u);
    EXPECT_EQ(RootOf(node)->GetChildNum(), 0u);

    node->EffectReinstall();
    ASSERT_EQ(RootOf(node)->GetChildNum(), 2u);
    // New emitters from the effect: the strength given before does not reach them.
    EXPECT_EQ(OrvoEmitter::DynamicCast(RootOf(node)->GetChild(0u))->GetStrength(), 1.0f);
    Step(0.25f);
    EXPECT_EQ(LiveParticles(node), 4u);

    // A copy plays a duplicate of what the source plays.
    OrvoEffectNode copy(*node);
    EXPECT_TRUE(copy.IsEffectInstalled());
    ASSERT_EQ(copy.GetChildNum(), 1u);
    EXPECT_NE(copy.GetChild(0u), node->GetChild(0u));
    EXPECT_EQ(OrvoNode::DynamicCast(copy.GetChild(0u))->GetChildNum(), 2u);
}

TEST_F(Effects, EffectsWithoutRootOrWithoutEffectAreHandledQuietly) {
    OrvoEffectPtr bare(Manager().Create(OrvoString("bare"), OrvoString(), nullptr, nullptr));
    OrvoEffectNode* rootless = new OrvoEffectNode(bare->GetHandle(), true);
    EXPECT_TRUE(rootless->IsEffectInstalled());
    EXPECT_EQ(rootless->GetChildNum(), 0u);
    OrvoEffectNode* missing = new OrvoEffectNode(OrvoString("nothing-of-that-name"), true);
    EXPECT_FALSE(missing->IsEffectInstalled());
    missing->SetStrength(2.0f);
    missing->EffectReinstall();
    *holder << rootless << missing;
    Step(0.25f);
    Step(0.25f);
    // The rootless node has ended; the one without an effect never does.
    ASSERT_EQ(holder->GetChildNum(), 1u);
    EXPECT_EQ(holder->GetChild(0u), missing);
    EXPECT_FALSE(missing->IsEffectInstalled());
}

TEST_F(Effects, SettingARootDeletesThePreviousOneAndUnloadingDeletesTheTree) {
    bool firstGone = false, secondGone = false;
    OrvoEffectPtr effect(Manager().Create(OrvoString("swap"), OrvoString(), nullptr, nullptr));
    effect->SetRoot(new WatchedNode(&firstGone));
    effect->SetRoot(new WatchedNode(&secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    effect->Load(0xF0000);
    EXPECT_TRUE(effect->IsLoaded());  // at once, whatever the argument
    effect->Unload();
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(effect->GetRoot(), nullptr);
    effect->Load(0xFFFFFFFFu);
    EXPECT_EQ(effect->GetRoot(), nullptr);  // an unloaded effect waits for a reader
}

TEST_F(Effects, ASourceIsReadByTheFirstMatchingPatternWhateverTheCase) {
    LineEffects epd("epd"), fx("fx");
    Sources().RegisterSerializer(OrvoString("*.fx"), &fx);
    Sources().RegisterSerializer(OrvoString("*.epd"), &epd);
    EXPECT_EQ(Sources().GetPatterns(),
              (OrvoResourceManager::PatternList{OrvoString("*.fx"), OrvoString("*.epd")}));
    Sources().Create(OrvoString("fx\\hit.EPD"), OrvoString(), nullptr, nullptr);
    Sources().Import(OrvoString("fx\\hit.EPD"));
    EXPECT_EQ(epd.imported, std::vector<std::string>{"epd:fx\\hit.EPD"});
    EXPECT_TRUE(fx.imported.empty());

    Sources().Create(OrvoString("trail.abc"), OrvoString(), nullptr, nullptr);
    EXPECT_FALSE(Sources().Import(OrvoString("trail.abc")));
    EXPECT_TRUE(m_reports.Contains("Unknown Effect format named 'trail.abc'"));
    m_reports.Clear();
    OrvoDataStreamPtr none;
    // Written by the serializer of the save name, reported under the source's own name.
    EXPECT_EQ(Sources().Export(OrvoString("trail.abc"), none, OrvoString("out.fx")), 0u);
    EXPECT_EQ(fx.exported, std::vector<std::string>{"fx:trail.abc"});
    EXPECT_EQ(Sources().Export(OrvoString("trail.abc"), none, OrvoString()), 0u);
    EXPECT_TRUE(m_reports.Contains("Unknown Effect format named 'trail.abc'"));

    Sources().UnregisterSerializer(OrvoString("*.fx"));
    EXPECT_EQ(Sources().FindSerializer(OrvoString("a.fx")), nullptr);
    EXPECT_EQ(Sources().GetPatterns(), (OrvoResourceManager::PatternList{OrvoString("*.epd")}));
}

TEST_F(Effects, AnEffectSourceLoadsFromItsGroupAndUnloadingRemovesWhatItMade) {
    LineEffects epd("epd");
    Sources().RegisterSerializer(OrvoString("*.epd"), &epd);
    m_dir.Write("effects/sparks.epd", "smoke\nflash");
    OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "effects").c_str()), "",
                                                                 false);
    EXPECT_EQ(OrvoResourceGroupManager::GetSingleton().GetResourceManager(OrvoString("Effect")), &Sources());

    // The group declared the file's source with the manager whose patterns take it.
    OrvoEffectSourcePtr source(Sources().Get(OrvoString("sparks"), OrvoString()));
    ASSERT_FALSE(source.IsNull());
    source->Load(0xFFFFFFFFu);
    ASSERT_TRUE(source->IsLoaded());
    ASSERT_EQ(source->GetNumEffects(), 2u);
    ASSERT_EQ(source->GetNumShaders(), 2u);
    OrvoEffectPtr smoke(Manager().Get(OrvoString("smoke"), OrvoString()));
    ASSERT_FALSE(smoke.IsNull());
    EXPECT_EQ(smoke->GetOrigin(), OrvoString("sparks.epd"));

    OrvoEffectNode* playing = new OrvoEffectNode(OrvoString("smoke"), false);
    *holder << playing;
    Step(0.25f);
    EXPECT_EQ(LiveParticles(playing), 1u);

    source->Unload();
    EXPECT_EQ(Manager().Find(OrvoString("smoke"), OrvoString()), 0u);
    EXPECT_EQ(Manager().Find(OrvoString("flash"), OrvoString()), 0u);
    EXPECT_EQ(OrvoShaderManager::GetSingleton().Find(OrvoString("flash/glow"), OrvoString()), 0u);
    EXPECT_EQ(source->GetNumEffects(), 2u);  // the handles stay listed
    // The node keeps its effect and its emitters.
    EXPECT_EQ(playing->GetEffect().Get(), smoke.Get());
    Step(0.25f);
    EXPECT_EQ(LiveParticles(playing), 1u);
    EXPECT_NE(smoke->GetRoot(), nullptr);

    // Loaded and unloaded again: the old handles resolve to nothing.
    source->Load(0xFFFFFFFFu);
    EXPECT_EQ(source->GetNumEffects(), 4u);
    source->Unload();
    EXPECT_EQ(Manager().GetResources().size(), 0u);

    source->RemoveEffect(source->GetEffect(0));
    EXPECT_EQ(source->GetNumEffects(), 3u);
}

}  // namespace
}  // namespace scenetest
