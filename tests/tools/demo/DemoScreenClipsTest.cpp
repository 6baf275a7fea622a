// The screens' clip file read back as the game reads it (the "Animation" group of the demo data's
// own resource configuration, through the clip plug-in): small, every clip the screens name
// there with the upper body's tracks, none taking the name of a match clip, the cycles looping,
// and a figure playing one moves while its bones stay where its skeleton puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoModelNode.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "demo/DemoData.h"
#include "demo/DemoScreenClips.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"

namespace {

const char* kBone(size_t b) {
    return demo::kScreenClipBones[b];
}

class DemoScreenClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = new OrvoRenderManager();
        ASSERT_TRUE(OrvoResourceGroupManager::GetSingleton().InitializeConfiguration()) << m_Reports.Text();
    }
    void TearDown() override {
        delete m_pManager;
        platform::ChangeCurrentFolder(m_strPreviousFolder);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    static OrvoAnimationSourcePtr Source(const char* file) {
        return OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
            OrvoString(file), OrvoString("Animation"), 0xFFFFFFFFu));
    }
    static OrvoAnimationPtr Clip(const char* name) {
        OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
        const unsigned int handle = animations.Find(OrvoString(name), OrvoString("Animation"));
        return handle ? OrvoAnimationPtr(animations.Get(handle)) : OrvoAnimationPtr();
    }
    static OrvoHierarchy* Find(OrvoHierarchy* node, const char* name) {
        return node != nullptr ? node->GetSubHierarchy(OrvoString(name)) : nullptr;
    }

    orvotest::ReportCapture m_Reports;
    const demo::FileSet& m_files = orvotest::DemoFiles();
    orvotest::DemoFolderPath m_dir;
    std::string m_strPreviousFolder;
    OrvoRenderManager* m_pManager = nullptr;
};

TEST_F(DemoScreenClipsTest, EveryScreenClipLoadsSmallWithTheUpperBodysTracksUnderANameOfItsOwn) {
    // A few kilobytes for all of them: each clip beyond its motion's first costs its record only.
    EXPECT_LT(m_files.at(demo::kScreenClips).size(), size_t(16) << 10);
    ASSERT_FALSE(Source("player.ova").IsNull());
    std::set<std::string> matchClips;
    for (const demo::ClipInfo& info : demo::kPlayerClipList) matchClips.insert(info.name);
    OrvoAnimationSourcePtr source = Source(demo::kScreenClipsName);
    ASSERT_FALSE(source.IsNull());
    EXPECT_EQ(source->GetNumAnimations(), std::size(demo::kScreenClipList));
    for (const demo::ScreenClip& info : demo::kScreenClipList) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(matchClips.count(info.name), 0u) << "would replace the match's clip";
        OrvoAnimationPtr clip = Clip(info.name);
        ASSERT_FALSE(clip.IsNull());
        EXPECT_GT(clip->GetTimeMax(), 0.0f);
        EXPECT_EQ(clip->GetNumTracks(), std::size(demo::kScreenClipBones));
        for (const char* bone : demo::kScreenClipBones) {
            const OrvoAnimationTrack* track = clip->GetTrack(OrvoString(bone));
            ASSERT_NE(track, nullptr) << bone;
            EXPECT_NE(track->GetKeyGroup(ORVOKEYTYPE_TRANSLATE), nullptr) << bone;
            EXPECT_NE(track->GetKeyGroup(ORVOKEYTYPE_ROTATE_QUAT), nullptr) << bone;
            // The cycles end where they start; the head's turns to and from the board do not.
            const bool turn = info.motion == demo::MOTION_HEAD_UP || info.motion == demo::MOTION_HEAD_DOWN;
            const OrvoNodeKey first = track->GetInterpolatedNodeKey(0.0f);
            const OrvoNodeKey last = track->GetInterpolatedNodeKey(clip->GetTimeMax());
            const float change = std::fabs(first.GetRotate().x - last.GetRotate().x) +
                                 std::fabs(first.GetRotate().y - last.GetRotate().y) +
                                 std::fabs(first.GetRotate().z - last.GetRotate().z);
            if (!turn) {
                EXPECT_LT(change, 1e-5f) << bone;
            }
        }
    }
    EXPECT_FALSE(m_Reports.Contains("recreated")) << m_Reports.Text();
    EXPECT_FALSE(m_Reports.Contains("cannot be")) << m_Reports.Text();
}

// The screens' figure playing a rest cycle and a cheer: its arms move over the clip, and every
// bone the clips key keeps the place its skeleton gives it (the figure stays whole).
TEST_F(DemoScreenClipsTest, AFigurePlayingTheScreensClipsMovesAndStaysWhole) {
    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    groups.CreateResourceGroup(OrvoString("Model"));
    groups.AddResourceLocation(OrvoString("./Resource/model/Common/"), OrvoString("Model"), true);
    groups.LoadResourceGroup(OrvoString("Model"), 0xFFFFFFFFu);
    ASSERT_FALSE(Source(demo::kScreenClipsName).IsNull());
    OrvoModelPtr model(OrvoModelManager::GetSingleton().Load(OrvoString("PlayerOrigin.ovm"),
                                                             OrvoString("Model"), 0xFFFFFFFFu));
    ASSERT_FALSE(model.IsNull());
    for (const char* name : {"rest_w", "waiting", "jump_01", "best_mvp", "loss2"}) {
        SCOPED_TRACE(name);
        OrvoModelNode figure(model);
        figure.ModelInstall();
        ASSERT_TRUE(figure.IsModelInstalled());
        std::vector<OrvoNode*> bones;
        std::vector<OrvoVec4> bind;
        for (const char* bone : demo::kScreenClipBones) {
            bones.push_back(OrvoNode::DynamicCast(Find(&figure, bone)));
            ASSERT_NE(bones.back(), nullptr) << bone;
            bind.push_back(bones.back()->GetMatrix()[3]);
        }
        OrvoAnimationController* clip = figure.CreateAnimation(Clip(name));
        ASSERT_NE(clip, nullptr);
        clip->Loop(true);
        clip->Play(0.0f);
        figure.Update(0.0f, false, true);
        std::vector<OrvoMat4> start(bones.size());
        for (size_t b = 0; b < bones.size(); ++b) bones[b]->GetMatrix(start[b]);
        float widest = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {
            figure.Update(1.0f / 60.0f, false, true);
            for (size_t b = 0; b < bones.size(); ++b) {
                const OrvoMat4A16& now = bones[b]->GetMatrix();
                for (int row = 0; row < 3; ++row)
                    for (int i = 0; i < 3; ++i)
                        widest = std::max(widest, std::fabs(now[row][i] - start[b][row][i]));
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(now[3][i], bind[b][i], 1e-5f) << kBone(b);
            }
        }
        EXPECT_GT(widest, 0.02f) << "the figure moves";
    }
}

}  // namespace
