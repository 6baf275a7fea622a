// The screens' clip file read back as the game reads it (the "Animation" group of the demo data's
// own resource configuration, through the clip plug-in): small, every clip the screens name
// there with the upper body's tracks, none taking the name of a match clip, the cycles looping,
// and a figure playing one moves while its bones stay where its skeleton puts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    for (const demo::ClipInfo& info : demo::kMoveClipList) matchClips.insert(info.name);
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

// Where a camera is at a time of its flight: how far from rest (its place, and its turn as the
// quaternion's distance from none).
float FromRest(const OrvoAnimationTrack& track, float time) {
    const OrvoNodeKey key = track.GetInterpolatedNodeKey(time);
    const OrvoVec3& t = key.GetTranslate();
    const OrvoQuat& q = key.GetRotate();
    return std::fabs(t.x) + std::fabs(t.y) + std::fabs(t.z) + std::fabs(q.x) + std::fabs(q.y) +
           std::fabs(q.z) + std::fabs(1.0f - std::fabs(q.w));
}

// Every camera flight the screens play (by the names and numbers they fill in, on the camera they
// play it on, and the ways they play it) is a clip of the scenes' clip file that moves that
// camera's node and ends at rest, where the screens' scenes are seen from: at its end when played
// forward, at its start when played backwards. A move between character slots goes in two legs
// that meet between the slots. The creation chooser's arrows have their clips too.
TEST_F(DemoScreenClipsTest, EveryFlightTheScreensPlayMovesItsCameraAndEndsAtRest) {
    ASSERT_FALSE(Source("scenes.ova").IsNull());
    enum Ways { FORWARD = 1, BACKWARD = 2, BOTH = 3 };
    struct Flight {
        const char* name;                 // with %d for the numbers the screens fill in
        int camera, ways, first, second;  // the counts of the numbers (0: none)
    };
    const Flight flights[] = {
        {"camera_login", 0, FORWARD, 0, 0},
        {"camera_login_player%d", 0, FORWARD, 3, 0},
        {"camera_select_mid_player%d", 0, FORWARD, 3, 0},
        {"camera_player%d_list", 0, BOTH, 3, 0},
        {"camera_character_%02d", 0, BACKWARD, 3, 0},
        {"camera_default%d_player%d", 0, BOTH, 12, 3},
        {"camera_default%d_default%d", 0, BOTH, 11, 0},  // i and i + 1
        {"camera_default%d_name%d", 0, BOTH, 12, 0},     // i and i
        {"camera_name%d_player%d", 0, FORWARD, 12, 3},
        {"camera_list_shop", 0, BOTH, 0, 0},
        {"camera_list_create", 0, BOTH, 0, 0},
        {"camera_create_room", 0, FORWARD, 0, 0},
        {"camera_room", 0, FORWARD, 0, 0},  // the room list's, and the result's in the loading state
        {"camera_list_room", 0, BACKWARD, 0, 0},
        {"camera_star", 1, FORWARD, 0, 0},
        {"camera_userlist", 2, FORWARD, 0, 0},
        {"camera_friendlist", 2, FORWARD, 0, 0},
        {"camera_show", 2, FORWARD, 0, 0},
    };
    auto name = [](const char* format, int a, int b) {
        char text[64];
        std::snprintf(text, sizeof text, format, a, b);
        return std::string(text);
    };
    for (const Flight& f : flights)
        for (int a = 0; a < std::max(f.first, 1); ++a)
            for (int b = 0; b < std::max(f.second, 1); ++b) {
                const std::string clipName =
                    std::string(f.name) == "camera_default%d_default%d" ? name(f.name, a, a + 1)
                    : std::string(f.name) == "camera_default%d_name%d"  ? name(f.name, a, a)
                                                                        : name(f.name, a, b);
                SCOPED_TRACE(clipName);
                OrvoAnimationPtr clip = Clip(clipName.c_str());
                ASSERT_FALSE(clip.IsNull());
                const std::string node = "camera" + std::to_string(f.camera) + "_node";
                const OrvoAnimationTrack* track = clip->GetTrack(OrvoString(node.c_str()));
                ASSERT_NE(track, nullptr) << node;
                const float end = clip->GetTimeMax();
                ASSERT_GT(end, 0.0f);
                if (f.ways & FORWARD) {
                    EXPECT_LT(FromRest(*track, end), 1e-4f) << "played forward, it ends away";
                }
                if (f.ways & BACKWARD) {
                    EXPECT_LT(FromRest(*track, 0.0f), 1e-4f) << "played back, it ends away";
                }
                EXPECT_GT(FromRest(*track, end / 2), 0.1f) << "the camera does not fly";
            }
    // The two legs of a move: out of a slot's view, into the next one's, either way.
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            OrvoAnimationPtr out = Clip(name("camera_player%d_mid", from, 0).c_str());
            OrvoAnimationPtr in = Clip(name("camera_mid_player%d", to, 0).c_str());
            ASSERT_FALSE(out.IsNull());
            ASSERT_FALSE(in.IsNull());
            const OrvoAnimationTrack* first = out->GetTrack(OrvoString("camera0_node"));
            const OrvoAnimationTrack* second = in->GetTrack(OrvoString("camera0_node"));
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_LT(FromRest(*first, 0.0f), 1e-4f);
            EXPECT_LT(FromRest(*second, in->GetTimeMax()), 1e-4f);
            const OrvoVec3 a = first->GetInterpolatedNodeKey(out->GetTimeMax()).GetTranslate();
            const OrvoVec3 b = second->GetInterpolatedNodeKey(0.0f).GetTranslate();
            EXPECT_LT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z), 1e-4f)
                << "the legs part";
            EXPECT_GT(FromRest(*first, out->GetTimeMax()), 0.1f);
        }
    for (int i = 0; i < 12; ++i)
        for (const std::string& arrows :
             {name("arrow%d_make", i, 0), name("arrow%d_arrow%d_make", i, i + 1)}) {
            if (i == 11 && arrows != name("arrow%d_make", i, 0)) continue;
            SCOPED_TRACE(arrows);
            OrvoAnimationPtr clip = Clip(arrows.c_str());
            ASSERT_FALSE(clip.IsNull());
            EXPECT_NE(clip->GetTrack(OrvoString("arrow_make_l_node")), nullptr);
            EXPECT_NE(clip->GetTrack(OrvoString("arrow_make_r_node")), nullptr);
        }
    EXPECT_FALSE(m_Reports.Contains("recreated")) << m_Reports.Text();
}

}  // namespace
