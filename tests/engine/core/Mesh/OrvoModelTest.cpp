// Models through the model manager: serializers by pattern, loading from a resource group and
// in code, unloading, and the model nodes that show them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoModelNode.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Builds the tree a file describes: one node name per line, each the child of the one before.
class LineSerializer : public OrvoModelSerializer {
public:
    explicit LineSerializer(const char* tag) : m_strTag(tag) {}
    bool Import(OrvoModelPtr& model) override {
        // The call is recorded before the first check, so the list shows which serializer was
        // picked even when the import then returns false.
        imported.push_back(m_strTag + ":" + model->GetName().c_str());
        const OrvoDataStreamPtr& stream = model->GetDataStream();
        if (stream.IsNull() || stream->Buffer() == nullptr) return false;
        // Pointer and size together bound the text, so the buffer needs no terminating zero.
        const std::string text(static_cast<const char*>(stream->Buffer()), stream->Size());
        OrvoNode* root = nullptr;
        OrvoNode* last = nullptr;
        size_t at = 0;
        // For "hero\nbody\nhead" the position goes 0, 5, 10 and then 15, which is past the 14
        // characters and ends the loop. A newline at the very end adds no node, while an empty
        // line in the middle adds one with an empty name.
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            OrvoNode* node = new OrvoNode(OrvoString(text.substr(at, end - at).c_str()));
            if (last != nullptr)
                *last << node;
            else
                root = node;
            last = node;
            at = end + 1;
        }
        // An empty text never enters the loop, so the root is still null here: the model gets no
        // tree and the import returns false.
        model->SetRoot(root);
        return root != nullptr;
    }
    unsigned int Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) override {
        exported.push_back(m_strTag + ":" + model->GetName().c_str());
        const OrvoNode* root = model->GetRoot();
        // Without a root or a stream the result is 0 and nothing is written. Otherwise the root's
        // name alone goes out, without its children and without a newline.
        if (root == nullptr || stream.IsNull()) return 0;
        const std::string name = root->GetName().c_str();
        stream->Write(name.data(), unsigned(name.size()));
        return 1;
    }
    // One "tag:model name" entry per call, in call order, so a test can tell both who was asked
    // and for which model.
    std::vector<std::string> imported, exported;

private:
    std::string m_strTag;
};

// Builds a model in code: a root with an entity and a child named "Origin"; the load ends
// only after `waits` more steps.
class CodeModel : public OrvoManualResourceLoader {
public:
    // Counted down by the load itself, so it has to be set before the load starts and again before
    // another load that should wait.
    int waits = 0;
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADING;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override {
        // The old value is compared and then lowered: with 2 the answers are LOADING, LOADING,
        // LOADED, and with 0 the first answer is already LOADED.
        return waits-- > 0 ? OrvoResource::STATE_LOADING : OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource* resource) override {
        OrvoNode* root = new OrvoNode(OrvoString("root"));
        OrvoNode* origin = new OrvoNode(OrvoString("Origin"));
        origin->WTranslate(1, 2, 3);
        *root << origin;
        // The cast holds only because this loader is handed to models and to no other kind of
        // resource.
        static_cast<OrvoModel*>(resource)->SetRoot(root);
    }
};

// Each test registers the serializers it needs on the shared model manager. The manager keeps
// plain pointers to them, so whatever a test adds has to be taken out again before the fixture's
// members are destroyed.
class Models : public SceneFixture {
protected:
    void TearDown() override {
        // Models go before their loaders and serializers.
        delete scene;
        // Cleared so that nothing later in the teardown can reach the deleted scene.
        scene = nullptr;
        // Asked for as a pointer, because the clean-up is passed over when there is no manager.
        if (OrvoModelManager* models = OrvoModelManager::GetSingletonPtr()) {
            models->RemoveAll();
            // These are all the patterns the tests below register. A test adds only some of them,
            // so removing a pattern that is not there has to be harmless; a test with a new
            // pattern must add it here.
            for (const char* pattern : {"*.ovm", "*.ovt", "*", "*.lines"})
                models->RemoveSerializer(OrvoString(pattern));
        }
        SceneFixture::TearDown();
    }
    OrvoModelManager& Manager() { return OrvoModelManager::GetSingleton(); }
    // Members, so that they outlive the models that point at them.
    LineSerializer ovm{"ovm"}, ovt{"ovt"}, any{"any"}, lines{"lines"};
    // Separate loaders, because the countdown lives in the loader and two models sharing one would
    // use up each other's steps.
    CodeModel slow, quick, turning;
    // With a loader the model is built in code; without one it depends on a serializer whose
    // pattern fits its name.
    OrvoModelPtr Make(const char* name, OrvoManualResourceLoader* loader = nullptr) {
        return OrvoModelPtr(Manager().Create(OrvoString(name), OrvoString(), loader, nullptr));
    }
};

TEST_F(Models, TheFirstPatternInByteOrderTakesTheModelWhateverTheCase) {
    Manager().AddSerializer(OrvoString("*.ovm"), &ovm);
    Manager().AddSerializer(OrvoString("*.ovt"), &ovt);
    OrvoModelPtr stage = Make("Stage01.OVT");
    Manager().Import(stage);
    // The recorded name keeps its capitals: case is ignored for the match alone.
    EXPECT_EQ(ovt.imported, std::vector<std::string>{"ovt:Stage01.OVT"});
    EXPECT_TRUE(ovm.imported.empty());

    OrvoModelPtr unknown = Make("thing.abc");
    EXPECT_FALSE(Manager().Import(unknown));
    EXPECT_TRUE(m_reports.Contains("Unknown model format named 'thing.abc'"));
    // Without this the report left by the import would satisfy the check on the export below.
    m_reports.Clear();
    OrvoDataStreamPtr none;
    EXPECT_EQ(Manager().Export(unknown, none, OrvoString()), 0u);  // its own name is looked up
    EXPECT_TRUE(m_reports.Contains("Unknown model format named 'thing.abc'"));

    // "*" is a prefix of "*.ovm" and "*.ovt" and so sorts before both. It now takes Stage01.OVT
    // although the longer pattern still fits.
    Manager().AddSerializer(OrvoString("*"), &any);
    Manager().Import(stage);
    EXPECT_EQ(any.imported, std::vector<std::string>{"any:Stage01.OVT"});
    // While "*" is registered it would also win for x.ovm, so it goes before the lookup.
    Manager().RemoveSerializer(OrvoString("*"));
    EXPECT_EQ(Manager().FindSerializer(OrvoString("x.ovm")), &ovm);
    EXPECT_EQ(Manager().GetPatterns(),
              (OrvoResourceManager::PatternList{OrvoString("*.ovm"), OrvoString("*.ovt")}));
}

TEST_F(Models, AModelLoadsFromItsGroupAndUnloadsWithItsShaders) {
    Manager().AddSerializer(OrvoString("*.lines"), &lines);
    m_dir.Write("models/hero.lines", "hero\nbody\nhead");
    OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "models").c_str()), "",
                                                                 false);
    OrvoModelPtr hero = Make("hero.lines");
    OrvoShaderPtr own = UnlitShader("hero/skin");
    // The origin equals the model's name, which ties this shader to the model. The other shader
    // gets no such origin and has to survive the unload.
    own->SetOrigin(OrvoString("hero.lines"));
    OrvoShaderPtr foreign = UnlitShader("other/skin");
    // The load is complete when this call returns: no update runs before the check on the next
    // line.
    hero->Load(0xFFFFFFFFu);
    ASSERT_TRUE(hero->IsLoaded());
    ASSERT_NE(hero->GetRoot(), nullptr);
    // Three lines make three nodes, the root included.
    EXPECT_EQ(hero->GetRoot()->CountHierarchies(), 3u);
    EXPECT_TRUE(hero->GetDataStream().IsNull());  // released once loaded

    OrvoNode* copy = hero->GetDuplicatedRoot();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hero->GetRoot());
    EXPECT_NE(copy->GetSubHierarchy(OrvoString("head")), nullptr);
    // The duplicate belongs to the caller and is separate from the model's own tree, which is
    // still whole for the unload below.
    delete copy;

    hero->Unload();
    EXPECT_EQ(hero->GetRoot(), nullptr);
    // The local pointer still refers to the shader, yet the manager no longer finds it by name; 0
    // means not found.
    EXPECT_EQ(OrvoShaderManager::GetSingleton().Find(OrvoString("hero/skin"), OrvoString()), 0u);
    EXPECT_NE(OrvoShaderManager::GetSingleton().Find(OrvoString("other/skin"), OrvoString()), 0u);
}

TEST_F(Models, ALentRootIsNotDeletedBySetRootOrBySaving) {
    Manager().AddSerializer(OrvoString("*.lines"), &lines);
    m_dir.MakeFolder("out");
    OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "out").c_str()), "",
                                                                 false);
    // The node lives on the stack, so a delete by the model would be an error. The checks at the
    // end read it once the model has let go.
    OrvoNode lent(OrvoString("lent"));
    OrvoModelPtr scratch = Make("saved.lines");
    scratch->SetRoot(&lent);
    scratch->Save();
    // The model outlives this function's locals in the manager, so the root has to be taken back
    // before the node goes out of scope.
    scratch->SetRoot(nullptr);
    EXPECT_EQ(lines.exported, std::vector<std::string>{"lines:saved.lines"});
    EXPECT_EQ(lent.GetParent(), nullptr);
    EXPECT_STREQ(lent.GetName().c_str(), "lent");
}

TEST_F(Models, AModelNodeShowsItsModelOnceLoadedAndFollowsItsOrigin) {
    // Two waits make the load take three updates: the first two are answered with LOADING, the
    // third with LOADED.
    slow.waits = 2;
    // The returned pointer is dropped; the manager keeps the model, and the node below finds it by
    // name.
    Make("slow.code", &slow);
    Make("quick.code", &quick);
    OrvoModelNode* walker = new OrvoModelNode(OrvoString("slow.code"));
    // Linked while the model has no nodes yet. The name is kept and resolved when the model is
    // installed.
    walker->LinkOrigin(OrvoString("Origin"), OrvoString("XZ"));
    *scene << walker;
    EXPECT_EQ(walker->GetWorldPosition(), OrvoVec3(0, 0, 0));
    EXPECT_FALSE(walker->IsModelInstalled());
    EXPECT_EQ(walker->GetChildNum(), 0u);
    scene->Update(0.0f, false, true);
    scene->Update(0.0f, false, true);
    EXPECT_FALSE(walker->IsModelInstalled());
    scene->Update(0.0f, false, true);
    ASSERT_TRUE(walker->IsModelInstalled());
    ASSERT_NE(walker->GetOriginNode(), nullptr);
    EXPECT_TRUE(walker->GetOriginNode()->IsAnimationOrigin());
    // X and Z moved up into the model node; Y stays with the origin.
    EXPECT_EQ(walker->GetPosition(), OrvoVec3(1, 0, 3));
    // The loader put the origin at (1, 2, 3). The node now has (1, 0, 3) and the origin (0, 2, 0),
    // so together they still give the same place.
    EXPECT_EQ(walker->GetOriginNode()->GetPosition(), OrvoVec3(0, 2, 0));
    EXPECT_EQ(walker->GetWorldPosition(), OrvoVec3(1, 0, 3));
    // A further update must not add the offset twice: the origin's X and Z are zero by now, so
    // nothing is left to move.
    scene->Update(0.0f, false, true);
    EXPECT_EQ(walker->GetPosition(), OrvoVec3(1, 0, 3));

    // A copy shows its own duplicate and follows the origin inside it.
    OrvoModelNode twin(*walker);
    ASSERT_NE(twin.GetOriginNode(), nullptr);
    EXPECT_NE(twin.GetOriginNode(), walker->GetOriginNode());
    // One child, the duplicate's root: the copy does not also take over the children of its
    // source.
    EXPECT_EQ(twin.GetChildNum(), 1u);

    // Kept in a local, since the node gives null for its origin once the link is gone.
    OrvoNode* origin = walker->GetOriginNode();
    // An empty name undoes the link whatever the axes say. The origin node stays in the tree and
    // only loses its mark.
    walker->LinkOrigin(OrvoString(), OrvoString("XZ"));
    EXPECT_FALSE(origin->IsAnimationOrigin());
    EXPECT_EQ(walker->GetOriginNode(), nullptr);

    OrvoModelNode* now = new OrvoModelNode(OrvoString("quick.code"));
    *scene << now;
    // Installs at once, without a scene update, because this loader has no waits.
    now->ModelInstall();
    EXPECT_TRUE(now->IsModelInstalled());
    EXPECT_EQ(now->GetChildNum(), 1u);

    OrvoModelNode nothing(OrvoString("no such model"));
    nothing.ModelInstall();
    EXPECT_FALSE(nothing.IsModelInstalled());
    EXPECT_TRUE(nothing.GetModel().IsNull());
}

TEST_F(Models, FollowingTheRotationAloneTurnsTheModelNodeAndLeavesTheOriginUnturned) {
    OrvoModelPtr model = Make("turn.code", &turning);
    model->Load(0xFFFFFFFFu);
    ASSERT_TRUE(model->IsLoaded());
    // Turned in the model's own tree before the node is made, so that the node's duplicate already
    // carries the rotation.
    OrvoNode* turned = static_cast<OrvoNode*>(model->GetRoot()->GetChild(0u));
    turned->RotateY(0.5f);
    // Made from a loaded model, the node is installed by its constructor and needs no update
    // first.
    OrvoModelNode* node = new OrvoModelNode(model);
    ASSERT_TRUE(node->IsModelInstalled());
    node->LinkOrigin(OrvoString("Origin"), OrvoString("Q"));
    *scene << node;
    scene->Update(0.0f, false, true);
    // The expected angles come from the same call on a plain node, so the test does not depend on
    // how angles are stored.
    OrvoNode expected;
    expected.RotateY(0.5f);
    EXPECT_TRUE(node->GetAngles().Compare(expected.GetAngles(), 1e-4f));
    EXPECT_EQ(node->GetPosition(), OrvoVec3(0, 0, 0));  // the translation was not followed
    const OrvoMat4A16& origin = node->GetOriginNode()->GetMatrix();
    // A rotation about Y left in the origin would lower both of these diagonal terms from 1 to its
    // cosine.
    EXPECT_NEAR(origin[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin[2].z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace scenetest
