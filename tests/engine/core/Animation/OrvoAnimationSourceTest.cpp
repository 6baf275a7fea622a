// Animation sources: serializers by pattern, the animations a source creates and removes, and
// the morph an entity takes from a vertex track named like its mesh.

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Mesh/OrvoCharacter.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Defines the animations named in its list, each with one track, in the source's group.
class ListSerializer : public OrvoAnimationSerializer {
public:
    // Looks each name up in the source's group before creating it, so importing again while the
    // animations still exist refills them rather than making doubles. A fresh animation also has
    // its handle entered in the source, which is the list that unloading works from.
    bool Import(const OrvoAnimationSourcePtr& source) override {
        ++imports;
        OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
        for (const char* name : kNames) {
            const unsigned int handle = animations.Find(OrvoString(name), source->GetGroup());
            OrvoAnimationPtr animation;
            if (handle != 0) {
                animation = animations.Get(handle);
                // The tracks are rebuilt below, so the old ones go first. Without this a repeated
                // import would meet the "hip" track of the import before.
                animation->RemoveAllTracks();
            } else {
                animation = animations.Create(OrvoString(name), source->GetGroup(), nullptr, nullptr);
                // The handle is listed in this branch alone: an animation that was found was
                // listed when it was created, and adding it again would make the source count it
                // twice.
                const_cast<OrvoAnimationSource*>(source.Get())->AddAnimation(animation->GetHandle());
            }
            animation->SetOrigin(source->GetName());
            animation->CreateTrack(OrvoString("hip"))
                ->CreateKeyGroup(ORVOKEYTYPE_TRANSLATE)
                ->CreateKeyFrame(10.0f);
        }
        return true;
    }
    static constexpr const char* kNames[2] = {"walk", "run"};
    int imports = 0;
};

// A source with nothing to read: loaded at once, then imported by its end step.
class NothingToRead : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
};

class AnimationSources : public SceneFixture {
protected:
    // The serializers are members of the fixture and are registered by address, so both patterns
    // leave the manager before the fixture is destroyed. A test may have registered just one of
    // them, so a pattern that is absent is unregistered here as well.
    void TearDown() override {
        OrvoAnimationSourceManager::GetSingleton().UnregisterSerializer(OrvoString("*.ova"));
        OrvoAnimationSourceManager::GetSingleton().UnregisterSerializer(OrvoString("*.OVA"));
        SceneFixture::TearDown();
    }
    // Creates the source in the group with the empty name, the same group the tests use when they
    // look up "walk" and "run". The loader is passed by address, so it has to live as long as
    // sources may load through it.
    OrvoAnimationSourcePtr Source(const char* name) {
        return OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Create(
            OrvoString(name), OrvoString(), &empty, nullptr));
    }
    // Two serializers of one type, told apart by their own import counts.
    ListSerializer lower, upper;
    NothingToRead empty;
};

// Both patterns match "moves.ova" because matching ignores case, so the order of the patterns
// decides. Capital letters come before small ones in byte order, which puts "*.OVA" ahead although
// it was registered second.
TEST_F(AnimationSources, TheFirstPatternInByteOrderImportsWhateverTheCase) {
    OrvoAnimationSourceManager& sources = OrvoAnimationSourceManager::GetSingleton();
    sources.RegisterSerializer(OrvoString("*.ova"), &lower);
    sources.RegisterSerializer(OrvoString("*.OVA"), &upper);
    Source("moves.ova");
    EXPECT_TRUE(sources.Import(OrvoString("moves.ova")));
    EXPECT_EQ(upper.imports, 1);  // "*.OVA" sorts first
    EXPECT_EQ(lower.imports, 0);
    EXPECT_FALSE(sources.Import(OrvoString("moves.bin")));
    EXPECT_TRUE(m_reports.Contains("Unknown shader format named 'moves.bin'"));
    // A pattern that is already registered gets a second entry instead of replacing the first. One
    // unregistration takes one entry away, so the count goes from 2 to 1 and TearDown removes the
    // last.
    sources.RegisterSerializer(OrvoString("*.OVA"), &lower);
    EXPECT_EQ(std::count(sources.GetPatterns().begin(), sources.GetPatterns().end(), OrvoString("*.OVA")), 2);
    sources.UnregisterSerializer(OrvoString("*.OVA"));
    EXPECT_EQ(std::count(sources.GetPatterns().begin(), sources.GetPatterns().end(), OrvoString("*.OVA")), 1);
}

TEST_F(AnimationSources, UnloadingASourceRemovesTheAnimationsItCreated) {
    OrvoAnimationSourceManager::GetSingleton().RegisterSerializer(OrvoString("*.ova"), &lower);
    OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
    OrvoAnimationSourcePtr source = Source("moves.ova");
    // Loading runs the serializer, which creates "walk" and "run" and lists their two handles.
    source->Load(0xFFFFFFFFu);
    ASSERT_EQ(source->GetNumAnimations(), 2u);
    EXPECT_EQ(animations.Get(OrvoString("walk"), OrvoString())->GetName(), "walk");
    source->Unload();
    EXPECT_EQ(animations.Find(OrvoString("walk"), OrvoString()), 0u);
    EXPECT_EQ(animations.Find(OrvoString("run"), OrvoString()), 0u);
    // The unload removed both animations, so the import finds neither name and creates them anew.
    // Two new handles join the two old ones, which makes 4.
    source->Load(0xFFFFFFFFu);
    EXPECT_EQ(source->GetNumAnimations(), 4u);  // the old handles stay listed
    // Half of the listed handles now belong to animations that are gone. Unloading has to pass
    // over those and still remove the two live ones.
    source->Unload();
    EXPECT_EQ(animations.Find(OrvoString("walk"), OrvoString()), 0u);
    // Index 0 holds a handle from the first load. Removing it takes out one entry of the four,
    // although its animation no longer exists.
    source->RemoveAnimation(source->GetAnimation(0));
    EXPECT_EQ(source->GetNumAnimations(), 3u);
}

TEST_F(AnimationSources, AnEntityMorphsItsMeshWithTheWeightedVertexTracks) {
    OrvoEntity* face = QuadEntity("face", -1, -1, 1, 1, 3, kWhite, UnlitShader("face"));
    *camera << face;
    // Positions of their own stream, as morph targets are.
    OrvoMesh& mesh = *face->GetMesh();
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    // The four corners as x, y, z triples, at the same depth of 3 that the quad was given.
    const float rest[12] = {-1, 1, 3, 1, 1, 3, -1, -1, 3, 1, -1, 3};
    OrvoVertexBufferPtr positions =
        buffers.CreateVertexBuffer(12, 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    positions->Write(0, sizeof rest, rest, true);
    // The position element moves from the interleaved stream to stream 1. The old element is
    // removed first, so the declaration holds a single position for the morph to find.
    mesh.GetVertexDeclaration()->RemoveElement(ORVODECLUSAGE_POSITION, 0);
    mesh.GetVertexDeclaration()->AddElement(1, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    mesh.GetVertexBufferBinding()->Bind(1, positions);

    OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
    // Builds a loaded animation whose vertex track bears the mesh's name and vertex count. Its one
    // position key, at time 0, copies the resting corners and replaces the depth.
    auto clip = [&](const char* name, float z) {
        OrvoAnimationPtr a(animations.Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        a->Load(0xFFFFFFFFu);
        OrvoVertexKeyGroup* group =
            a->CreateVertexTrack(OrvoString("face"), 4)->CreateKeyGroup(ORVOVERTEXKEYTYPE_POSITION);
        float target[12];
        std::memcpy(target, rest, sizeof target);
        // Component 2 of each triple is z, so this writes the floats 2, 5, 8 and 11.
        for (int v = 0; v < 4; ++v) target[3 * v + 2] = z;
        group->CreateKeyFrame(0.0f)->GetBuffer()->Write(0, sizeof target, target, true);
        return a;
    };
    face->CreateAnimation(clip("near", 2.0f))->Weight(0.25f).Play(0.0f);
    face->CreateAnimation(clip("far", 6.0f))->Weight(0.75f).Play(0.0f);
    // A track made for another vertex count is ignored.
    OrvoAnimationPtr wrong(animations.Create(OrvoString("wrong"), OrvoString(), nullptr, nullptr));
    wrong->CreateVertexTrack(OrvoString("face"), 3)
        ->CreateKeyGroup(ORVOVERTEXKEYTYPE_POSITION)
        ->CreateKeyFrame(0.0f);
    face->CreateAnimation(wrong)->Play(0.0f);
    Frame();
    float morphed[12];
    // The morph is written into the buffer bound to stream 1, so the result is read back from the
    // same buffer that held the resting positions.
    positions->Read(0, sizeof morphed, morphed);
    EXPECT_FLOAT_EQ(morphed[2], 5.0f);  // 25 % of 2 and 75 % of 6
    EXPECT_FLOAT_EQ(morphed[11], 5.0f);
    EXPECT_FLOAT_EQ(morphed[0], -1.0f);
    // The interleaved stream of the quad kept its own positions: only the element morphs.
    QuadVertex first;
    mesh.GetVertexBufferBinding()->GetBuffer(0)->Read(0, sizeof first, &first);
    EXPECT_EQ(first.z, 3.0f);
}

}  // namespace
}  // namespace scenetest
