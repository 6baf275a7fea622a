// The player figure, its clips and the ball loaded as the game loads them: the engine started on
// the demo data's own resource configuration (plug-ins from its plug-in folder, the "Animation"
// group), the "Model" group made over the game's two model folders as the game makes it, the
// files read by the model and animation plug-ins, and the run clip played on a model node that
// follows the figure's origin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoSkeleton.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "demo/DemoData.h"
#include "demo/DemoMatchModels.h"
#include "demo/DemoNpcs.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "support/ReportCapture.h"

namespace {

class DemoModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = new OrvoRenderManager();
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        ASSERT_TRUE(groups.InitializeConfiguration()) << m_Reports.Text();
        // The configuration leaves the group to the game, which makes it at start-up.
        ASSERT_FALSE(groups.IsExistsResourceGroup(OrvoString("Model")));
        groups.CreateResourceGroup(OrvoString("Model"));
        groups.AddResourceLocation(OrvoString("./Resource/model/Common/"), OrvoString("Model"), true);
        groups.AddResourceLocation(OrvoString("./Resource/model/img/"), OrvoString("Model"), true);
        groups.LoadResourceGroup(OrvoString("Model"), 0xFFFFFFFFu);
        ASSERT_TRUE(m_Reports.Text().empty()) << m_Reports.Text();
    }
    void TearDown() override {
        delete m_pManager;
        platform::ChangeCurrentFolder(m_strPreviousFolder);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    OrvoModelPtr LoadModel(const char* name) {
        return OrvoModelPtr(
            OrvoModelManager::GetSingleton().Load(OrvoString(name), OrvoString("Model"), 0xFFFFFFFFu));
    }
    OrvoAnimationPtr Clip(const char* name) {
        OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
        const unsigned int handle = animations.Find(OrvoString(name), OrvoString("Animation"));
        return handle ? OrvoAnimationPtr(animations.Get(handle)) : OrvoAnimationPtr();
    }
    static OrvoHierarchy* Find(OrvoHierarchy* node, const char* name) {
        if (!node) return nullptr;
        if (std::string(node->GetName().c_str()) == name) return node;
        for (unsigned int i = 0; i < node->GetChildNum(); ++i)
            if (OrvoHierarchy* found = Find(node->GetChild(i), name)) return found;
        return nullptr;
    }
    static void Bones(const OrvoHierarchy* node, std::vector<const OrvoBone*>& out) {
        for (unsigned int i = 0; i < node->GetChildNum(); ++i) {
            const OrvoHierarchy* child = node->GetChild(i);
            if (const OrvoBone* bone = OrvoBone::DynamicCast(child)) out.push_back(bone);
            Bones(child, out);
        }
    }

    const demo::FileSet& m_files = orvotest::DemoFiles();
    orvotest::DemoFolderPath m_dir;
    orvotest::ReportCapture m_Reports;
    std::string m_strPreviousFolder;
    OrvoRenderManager* m_pManager = nullptr;
};

TEST_F(DemoModelTest, TheFigureIsASkinnedMeshOverItsBonesAndTheBallOneEntity) {
    OrvoModelPtr player = LoadModel("player.ovm");
    ASSERT_FALSE(player.IsNull());
    ASSERT_NE(player->GetRoot(), nullptr);
    OrvoSkeleton* origin = OrvoSkeleton::DynamicCast(Find(player->GetRoot(), demo::kOriginNode));
    ASSERT_NE(origin, nullptr);
    std::vector<const OrvoBone*> bones;
    Bones(origin, bones);
    ASSERT_EQ(bones.size(), std::size(demo::kPlayerBones));
    for (size_t b = 0; b < bones.size(); ++b) {
        EXPECT_STREQ(bones[b]->GetName().c_str(), demo::kPlayerBones[b]);
        EXPECT_EQ(bones[b]->GetBoneId(), int(b + 1));
    }
    // The head's bind place, undone by its inverse bind matrix.
    const OrvoBone* head = bones[2];
    EXPECT_NEAR(head->GetWorldMatrix()[3].y + head->GetRootInvMatrix()[3].y, 0.0f, 1e-5f);
    ASSERT_FALSE(origin->GetMesh().IsNull());
    const OrvoMesh& body = *origin->GetMesh();
    EXPECT_NE(body.GetVertexDeclaration()->GetElementByUsage(ORVODECLUSAGE_BLENDWEIGHT, 0), nullptr);
    EXPECT_EQ(body.GetVertexBufferBinding()->GetBuffer(0)->GetNumVertices(),
              demo::kVerticesPerBox * std::size(demo::kPlayerBones));
    EXPECT_GT(body.GetAABB().GetMax().y, 1.6f);  // a figure standing on the ground
    EXPECT_NEAR(body.GetAABB().GetMin().y, 0.0f, 1e-6f);

    OrvoModelPtr ball = LoadModel("ball.ovm");
    ASSERT_FALSE(ball.IsNull());
    OrvoEntity* entity = OrvoEntity::DynamicCast(ball->GetRoot());
    ASSERT_NE(entity, nullptr);
    ASSERT_FALSE(entity->GetMesh().IsNull());
    EXPECT_NEAR(entity->GetMesh()->GetSphere().GetRadius(), demo::kBallRadius, 1e-4f);
    EXPECT_FALSE(m_Reports.Contains("cannot be read")) << m_Reports.Text();
}

// Each road car and the mission coach are found by the bare names the game gives them: a car's
// body hangs under the origin node its drive clip moves and fills the car's size, wheels on the
// ground; the coach is a figure over its skeleton.
TEST_F(DemoModelTest, CarsAndTheCoachLoadByTheirBareNames) {
    for (const demo::CarModelInfo& car : demo::kCarModels) {
        SCOPED_TRACE(car.name);
        OrvoModelPtr model = LoadModel(car.name);
        ASSERT_FALSE(model.IsNull());
        OrvoHierarchy* origin = Find(model->GetRoot(), demo::kOriginNode);
        ASSERT_NE(origin, nullptr);
        ASSERT_EQ(origin->GetChildNum(), 1u);
        OrvoEntity* body = OrvoEntity::DynamicCast(origin->GetChild(0u));
        ASSERT_TRUE(body != nullptr && !body->GetMesh().IsNull());
        const OrvoAABB box = body->GetMesh()->GetAABB();
        EXPECT_NEAR(box.GetMin().y, 0.0f, 1e-5f);
        EXPECT_NEAR(box.GetMax().y, car.height, 1e-5f);
        EXPECT_NEAR(box.GetMax().x - box.GetMin().x, car.width, 1e-5f);
        EXPECT_NEAR(box.GetMax().z, car.length / 2.0f + 0.02f, 1e-5f);  // the lamps stand out
        EXPECT_NEAR(box.GetMin().z, -car.length / 2.0f, 1e-5f);
    }
    OrvoModelPtr coach = LoadModel("Ntr01");
    ASSERT_FALSE(coach.IsNull());
    EXPECT_NE(OrvoSkeleton::DynamicCast(Find(coach->GetRoot(), demo::kOriginNode)), nullptr);
    EXPECT_FALSE(m_Reports.Contains("cannot be read")) << m_Reports.Text();
}

// The screens' figure is the match figure with the nodes look items hang from; each garment's
// model, in the folder its Model text names, is loaded as the game loads an item's model group:
// a part for each foot of a pair, one entity otherwise, and no two of them alike.
TEST_F(DemoModelTest, TheScreensFigureHoldsTheLookNodesAndEachGarmentItsOwnModel) {
    const char* const lookNodes[] = {"head", "top", "item", "shouzhiR7", "shangbiL", "shoesL", "shoesR"};
    OrvoModelPtr screens = LoadModel("PlayerOrigin");
    OrvoModelPtr match = LoadModel("player");
    ASSERT_FALSE(screens.IsNull());
    ASSERT_FALSE(match.IsNull());
    OrvoHierarchy* origin = Find(screens->GetRoot(), demo::kOriginNode);
    ASSERT_NE(origin, nullptr);
    for (const char* node : lookNodes) {
        EXPECT_EQ(Find(screens->GetRoot(), node) ? Find(screens->GetRoot(), node)->GetParent() : nullptr,
                  origin)
            << node;
        if (std::string(node) != "head") {
            EXPECT_EQ(Find(match->GetRoot(), node), nullptr) << node << ": the match figure stays as it was";
        }
    }
    // The match figure's "head" moves with its head bone and carries the face the match overlay
    // copies as the player's portrait (its first child, a mesh of its own).
    OrvoHierarchy* head = Find(match->GetRoot(), "head");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->GetParent(), nullptr);
    EXPECT_STREQ(head->GetParent()->GetName().c_str(), "Head");
    const OrvoEntity* face = OrvoEntity::DynamicCast(head->GetChild(0u));
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->GetMesh().IsNull());
    std::vector<const OrvoBone*> bones;
    Bones(origin, bones);
    EXPECT_EQ(bones.size(), std::size(demo::kPlayerBones));

    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    std::vector<std::vector<float>> shapes;
    const std::vector<int> garments = demo::GarmentModelItems();
    ASSERT_FALSE(garments.empty());
    for (int item : garments) {
        const std::string name = std::to_string(item);
        SCOPED_TRACE(name);
        EXPECT_EQ(demo::GarmentModelPath(item), "Resource/model/" + name + "/" + name + ".ovm");
        groups.CreateResourceGroup(OrvoString(name.c_str()));
        groups.AddResourceLocation(OrvoString(("./Resource/model/" + name + "/").c_str()),
                                   OrvoString(name.c_str()), true);
        groups.LoadResourceGroup(OrvoString(name.c_str()), 0xFFFFFFFFu);
        OrvoModelPtr model(OrvoModelManager::GetSingleton().Get(OrvoString(name.c_str()), OrvoString()));
        ASSERT_FALSE(model.IsNull());
        if (!model->IsLoaded()) model->Load(0xFFFFFFFFu);
        ASSERT_NE(model->GetRoot(), nullptr);
        EXPECT_STREQ(model->GetRoot()->GetName().c_str(), name.c_str());
        std::vector<OrvoEntity*> parts;
        if (OrvoEntity* whole = OrvoEntity::DynamicCast(model->GetRoot())) parts.push_back(whole);
        for (const char* foot : {"L", "R"})
            if (OrvoEntity* part = OrvoEntity::DynamicCast(Find(model->GetRoot(), (name + foot).c_str())))
                parts.push_back(part);
        ASSERT_TRUE(parts.size() == 1 || parts.size() == 2) << parts.size();
        std::vector<float> shape;
        for (OrvoEntity* part : parts) {
            ASSERT_FALSE(part->GetMesh().IsNull());
            const OrvoAABB& box = part->GetMesh()->GetAABB();
            for (const OrvoVec3& corner : {box.GetMin(), box.GetMax()})
                shape.insert(shape.end(), {corner.x, corner.y, corner.z});
            shape.push_back(float(part->GetMesh()->GetVertexBufferBinding()->GetBuffer(0)->GetNumVertices()));
        }
        if (parts.size() == 2) {
            // The right foot mirrors the left across the figure's middle.
            EXPECT_NEAR(shape[0], -shape[10], 1e-5f);
            EXPECT_NEAR(shape[3], -shape[7], 1e-5f);
        }
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), shape), 0) << "a shape of its own";
        shapes.push_back(shape);
    }
    EXPECT_FALSE(m_Reports.Contains("cannot be")) << m_Reports.Text();
}

// The goalkeeper's figure: the match figure with the points it punches with on the bones that
// carry them (hands at the ends of the arms, head, body, feet) and the node it holds a caught
// ball at, in front of its chest.
TEST_F(DemoModelTest, TheKeeperFigureHasItsPunchingPointsOnItsBonesAndAPlaceForTheBall) {
    OrvoModelPtr keeper = LoadModel("keeper.ovm");
    ASSERT_FALSE(keeper.IsNull());
    OrvoModelNode node(keeper);
    node.ModelInstall();
    ASSERT_TRUE(node.IsModelInstalled());
    node.Update(0.0f, false, true);
    const struct {
        const char* name;
        const char* bone;
        float x, y;  // where it stands in the bind pose
    } points[] = {{"shouzhangR", "ArmR", -0.26f, 0.86f}, {"shouzhangL", "ArmL", 0.26f, 0.86f},
                  {"head", "Head", 0.0f, 1.60f},         {"shengti", "Spine", 0.0f, 1.24f},
                  {"jiaozhangR", "LegR", -0.10f, 0.05f}, {"jiaozhangL", "LegL", 0.10f, 0.05f},
                  {"ball", "Spine", 0.0f, 1.15f}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        OrvoNode* found = OrvoNode::DynamicCast(Find(&node, point.name));
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found->GetParent(), nullptr);
        EXPECT_STREQ(found->GetParent()->GetName().c_str(), point.bone);
        const OrvoMat4A16 world = found->GetWorldMatrix();
        EXPECT_NEAR(world[3].x, point.x, 1e-4f);
        EXPECT_NEAR(world[3].y, point.y, 1e-4f);
    }
    // The field players' figure has none of them but its head, which carries its face.
    OrvoModelPtr player = LoadModel("player.ovm");
    ASSERT_FALSE(player.IsNull());
    for (const auto& point : points)
        if (std::string(point.name) != "head") {
            EXPECT_EQ(Find(player->GetRoot(), point.name), nullptr) << point.name;
        }
}

TEST_F(DemoModelTest, EachClipRunsItsLengthAndOnlyTheRunsShufflesAndDivesMoveTheOrigin) {
    OrvoAnimationSourcePtr source(OrvoAnimationSourceManager::GetSingleton().Load(
        OrvoString("player.ova"), OrvoString("Animation"), 0xFFFFFFFFu));
    ASSERT_FALSE(source.IsNull());
    EXPECT_EQ(source->GetNumAnimations(), std::size(demo::kPlayerClipList));
    OrvoAnimationSourcePtr moves(OrvoAnimationSourceManager::GetSingleton().Load(
        OrvoString(demo::kMoveClipsName), OrvoString("Animation"), 0xFFFFFFFFu));
    ASSERT_FALSE(moves.IsNull());
    EXPECT_EQ(moves->GetNumAnimations(), std::size(demo::kMoveClipList));
    std::vector<demo::ClipInfo> clips(std::begin(demo::kPlayerClipList), std::end(demo::kPlayerClipList));
    clips.insert(clips.end(), std::begin(demo::kMoveClipList), std::end(demo::kMoveClipList));
    for (const demo::ClipInfo& info : clips) {
        SCOPED_TRACE(info.name);
        OrvoAnimationPtr clip = Clip(info.name);
        ASSERT_FALSE(clip.IsNull());
        EXPECT_FLOAT_EQ(clip->GetTimeMax(), info.frames);
        // The origin and each bone (a still clip: the origin only).
        EXPECT_EQ(clip->GetNumTracks(), 1 + (info.still ? 0 : std::size(demo::kPlayerBones)));
        // Each bone ends where it starts, so a clip loops and hands over to another without a jump.
        for (const char* bone : demo::kPlayerBones) {
            if (info.still) break;
            const OrvoAnimationTrack* track = clip->GetTrack(OrvoString(bone));
            ASSERT_NE(track, nullptr) << bone;
            const OrvoKeyGroup* turn = track->GetKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);
            ASSERT_NE(turn, nullptr) << bone;
            OrvoVec4 first, last;
            turn->GetInterpolatedKey(0.0f, first);
            turn->GetInterpolatedKey(info.frames, last);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(first[i], last[i], 1e-5f) << bone;
        }
        const OrvoAnimationTrack* origin = clip->GetTrack(OrvoString(demo::kOriginNode));
        ASSERT_NE(origin, nullptr);
        const OrvoKeyGroup* keys = origin->GetKeyGroup(ORVOKEYTYPE_TRANSLATE);
        ASSERT_NE(keys, nullptr);
        OrvoVec4 start, end;
        keys->GetInterpolatedKey(0.0f, start);
        keys->GetInterpolatedKey(info.frames, end);
        // Ahead by the travel, to the side by the side travel (the keeper's shuffles and dives).
        EXPECT_NEAR(end.z - start.z, info.rootTravel, 1e-5f);
        EXPECT_NEAR(end.x - start.x, info.rootSide, 1e-5f);
        EXPECT_FLOAT_EQ(end.y, start.y);  // the feet stay on the ground
    }
}

// The posed clips put the figure where their names say: at the deepest point of a fall the head
// lies by the grass (face down before the hips, on the back behind them, sitting above them),
// the one thrown up is first high in the air, the charges lean the head out before the feet, the
// cheer holds both hands above the head; each falls' and charge's last pose stands upright again.
TEST_F(DemoModelTest, ThePosedClipsLayTheFigureDownLeanItAndRaiseItsArms) {
    for (const char* file : {"player.ova", demo::kMoveClipsName})
        ASSERT_FALSE(OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
                                                OrvoString(file), OrvoString("Animation"), 0xFFFFFFFFu))
                         .IsNull())
            << file;
    OrvoModelPtr player = LoadModel("player.ovm");
    ASSERT_FALSE(player.IsNull());
    OrvoModelNode node(player);
    node.ModelInstall();
    ASSERT_TRUE(node.IsModelInstalled());
    // Where a point hangs from a bone (in the bone's frame) at a time of a clip, in the figure's.
    auto at = [&](const char* clip, float time, const char* bone, float below = 0.0f) {
        OrvoAnimationController* playing = node.CreateAnimation(Clip(clip));
        EXPECT_NE(playing, nullptr) << clip;
        OrvoVec4 point(0, 0, 0, 1);
        if (playing == nullptr) return point;
        playing->Play(time);
        node.Update(0.0f, false, true);
        const OrvoNode* found = OrvoNode::DynamicCast(Find(&node, bone));
        EXPECT_NE(found, nullptr) << bone;
        if (found != nullptr) point = found->GetWorldMatrix() * OrvoVec4(0, -below, 0, 1);
        node.RemoveAnimation(Clip(clip));
        return point;
    };
    const float standingHead = at("breathing", 0.0f, "Head").y;
    EXPECT_GT(standingHead, 1.4f);
    const struct {
        const char* clip;
        float time;
        float headBelow;  // the head's height at most, or 0
        float headAhead;  // how far before the hips (+) or behind them (-) the head is at least
    } poses[] = {
        {"cutdown", 30, 0.4f, 0.5f},     {"banana", 45, 0.4f, -0.5f},  {"jumpheight_down", 50, 0.4f, -0.5f},
        {"cutballdown", 25, 0.9f, 0.0f}, {"charging", 17, 0.0f, 0.3f}, {"charging_run", 9, 0.0f, 0.2f},
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.clip);
        const OrvoVec4 head = at(pose.clip, pose.time, "Head"), hips = at(pose.clip, pose.time, "Hips");
        if (pose.headBelow > 0) {
            EXPECT_LT(head.y, pose.headBelow);
        }
        if (pose.headAhead > 0) {
            EXPECT_GT(head.z - hips.z, pose.headAhead);
        } else if (pose.headAhead < 0) {
            EXPECT_LT(head.z - hips.z, pose.headAhead);
        }
        EXPECT_GT(head.y, 0.05f) << "the head stays above the grass";
    }
    EXPECT_LT(at("cutballdown", 25, "Hips").y, 0.3f) << "sitting on the grass";
    EXPECT_GT(at("jumpheight_down", 24, "Hips").y, 1.3f) << "thrown up";
    const OrvoVec4 cheerHead = at("win2", 10, "Head");
    for (const char* arm : {"ArmL", "ArmR"})
        EXPECT_GT(at("win2", 10, arm, 0.56f).y, cheerHead.y + 0.3f) << arm;
    for (const char* clip : {"cutdown", "cutballdown", "banana", "jumpheight_down", "charging"}) {
        const float frames = Clip(clip)->GetTimeMax();
        EXPECT_NEAR(at(clip, frames, "Head").y, standingHead, 1e-3f) << clip;
    }
}

// The match's small models stand where the game puts them: the room arrows' points hang below
// the place the game hangs them from and turn and bob there by their clip; what an actor places
// stands on the grass under its "Origin" (the crates, the sign and the trap at their feet, the ice
// round a frozen player as wide as his ball test's block, the wall as wide and high as its box).
TEST_F(DemoModelTest, TheMatchsModelsStandWhereTheGamePutsThem) {
    // A model's bounds over every entity below its root, in the root's frame.
    auto bounds = [&](const char* name, OrvoVec3& lo, OrvoVec3& hi) {
        OrvoModelPtr model = LoadModel(name);
        EXPECT_FALSE(model.IsNull()) << name;
        if (model.IsNull() || model->GetRoot() == nullptr) return false;
        OrvoModelNode node(model);
        node.ModelInstall();
        node.Update(0.0f, false, true);
        lo = OrvoVec3(1e9f, 1e9f, 1e9f);
        hi = OrvoVec3(-1e9f, -1e9f, -1e9f);
        std::vector<const OrvoHierarchy*> stack = {&node};
        while (!stack.empty()) {
            const OrvoHierarchy* at = stack.back();
            stack.pop_back();
            for (unsigned int i = 0; i < at->GetChildNum(); ++i) stack.push_back(at->GetChild(i));
            const OrvoEntity* entity = OrvoEntity::DynamicCast(at);
            if (entity == nullptr || entity->GetMesh().IsNull()) continue;
            const OrvoAABB box = entity->GetMesh()->GetAABB();
            const OrvoVec4 a =
                entity->GetWorldMatrix() * OrvoVec4(box.GetMin().x, box.GetMin().y, box.GetMin().z, 1);
            const OrvoVec4 b =
                entity->GetWorldMatrix() * OrvoVec4(box.GetMax().x, box.GetMax().y, box.GetMax().z, 1);
            lo = OrvoVec3(std::min({lo.x, a.x, b.x}), std::min({lo.y, a.y, b.y}), std::min({lo.z, a.z, b.z}));
            hi = OrvoVec3(std::max({hi.x, a.x, b.x}), std::max({hi.y, a.y, b.y}), std::max({hi.z, a.z, b.z}));
        }
        return true;
    };
    ASSERT_FALSE(OrvoAnimationSourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
                                            OrvoString("markers.ova"), OrvoString("Animation"), 0xFFFFFFFFu))
                     .IsNull());
    OrvoVec3 lo, hi;
    for (const char* arrow : demo::kRoomArrows) {
        SCOPED_TRACE(arrow);
        ASSERT_TRUE(bounds(arrow, lo, hi));
        EXPECT_NEAR(lo.y, -demo::kArrowTipBelow, 1e-4f);
        EXPECT_LT(hi.y, 0.2f);
        OrvoAnimationPtr clip = Clip(arrow);
        ASSERT_FALSE(clip.IsNull());
        EXPECT_FLOAT_EQ(clip->GetTimeMax(), demo::kArrowClipFrames);
        EXPECT_NE(clip->GetTrack(OrvoString(demo::kArrowNode)), nullptr);
    }
    const struct {
        const char* model;
        float width, height;  // across x and up from the grass (a width of 0: not checked)
    } standing[] = {{"Transport", 0, 0},         {"eff_banana", 0, 0}, {"sanjiao_O", 0, 0},
                    {"06015", 0.42f, 0.4f},      {"wall", 6.5f, 3.9f}, {"Nhj06_slipboard", 0, 0},
                    {"bg02_moxige_shadui", 0, 0}};
    for (const auto& model : standing) {
        SCOPED_TRACE(model.model);
        ASSERT_TRUE(bounds(model.model, lo, hi));
        EXPECT_NEAR(lo.y, 0.0f, 1e-4f) << "on the grass";
        if (model.width > 0) {
            EXPECT_NEAR(hi.x - lo.x, model.width, 1e-4f);
            EXPECT_NEAR(hi.y, model.height, 1e-4f);
        }
        EXPECT_NE(Find(LoadModel(model.model)->GetRoot(), demo::kOriginNode), nullptr);
    }
    ASSERT_TRUE(bounds("eff_ice.ovm", lo, hi));
    EXPECT_NEAR(lo.y, demo::kIceBottom, 1e-4f);
    EXPECT_LE(hi.x - lo.x, demo::kIceSize);
    EXPECT_GT(hi.x - lo.x, 0.8f * demo::kIceSize);
    // The roar's word flies before the player: its clip carries the word's node ahead.
    OrvoAnimationPtr word = Clip(demo::kShoutClip);
    ASSERT_FALSE(word.IsNull());
    const OrvoAnimationTrack* flight = word->GetTrack(OrvoString(demo::kShoutWordNode));
    ASSERT_NE(flight, nullptr);
    OrvoVec4 from, to;
    flight->GetKeyGroup(ORVOKEYTYPE_TRANSLATE)->GetInterpolatedKey(0.0f, from);
    flight->GetKeyGroup(ORVOKEYTYPE_TRANSLATE)->GetInterpolatedKey(demo::kShoutFrames, to);
    EXPECT_GT(to.z - from.z, 10.0f);
    ASSERT_TRUE(bounds("ahhh", lo, hi));
    EXPECT_NE(Find(LoadModel("ahhh")->GetRoot(), "a"), nullptr);
}

TEST_F(DemoModelTest, PlayingTheRunCarriesAModelNodeFollowingTheOriginForward) {
    OrvoAnimationSourcePtr source(OrvoAnimationSourceManager::GetSingleton().Load(
        OrvoString("player.ova"), OrvoString("Animation"), 0xFFFFFFFFu));
    ASSERT_FALSE(source.IsNull());
    OrvoModelPtr player = LoadModel("player.ovm");
    ASSERT_FALSE(player.IsNull());
    OrvoModelNode node(player);
    node.ModelInstall();
    ASSERT_TRUE(node.IsModelInstalled());
    node.LinkOrigin(OrvoString(demo::kOriginNode), OrvoString("XZ"));
    OrvoAnimationController* run = node.CreateAnimation(Clip("player_run"));
    ASSERT_NE(run, nullptr);
    run->Play(0.0f);
    // Each step shows the pose of the clip's time before the step advances it, so forty steps
    // of a forty-frame run leave the clip's origin at frame 39.
    const demo::ClipInfo& info = demo::kPlayerClipList[1];
    for (int frame = 0; frame < int(info.frames); ++frame) node.Update(1.0f / 60.0f, false, true);
    EXPECT_NEAR(node.GetPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(node.GetPosition().z, info.rootTravel * (info.frames - 1) / info.frames, 1e-4f);
    // The origin itself stays at the node's place on the axes the node follows.
    OrvoNode* origin = node.GetOriginNode();
    ASSERT_NE(origin, nullptr);
    EXPECT_NEAR(origin->GetPosition().z, 0.0f, 1e-5f);
    // The legs take their tracks by name: set at a key of the swing, the left leg stands at its
    // bind place, turned about x as its track gives.
    run->Play(10.0f);
    node.Update(0.0f, false, true);
    OrvoNode* leg = OrvoNode::DynamicCast(Find(&node, "LegL"));
    ASSERT_NE(leg, nullptr);
    const OrvoKeyGroup* turn =
        Clip("player_run")->GetTrack(OrvoString("LegL"))->GetKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);
    ASSERT_NE(turn, nullptr);
    OrvoVec4 rotation;
    turn->GetInterpolatedKey(10.0f, rotation);
    const float angle = 2 * std::atan2(rotation.x, rotation.w);
    EXPECT_NEAR(std::fabs(angle), 0.7f, 1e-4f);  // the stride's widest swing
    const OrvoMat4A16& matrix = leg->GetMatrix();
    EXPECT_NEAR(matrix[1].y, std::cos(angle), 1e-4f);
    EXPECT_NEAR(std::fabs(matrix[1].z), std::fabs(std::sin(angle)), 1e-4f);
    EXPECT_NEAR(matrix[3].x, 0.10f, 1e-5f);
    EXPECT_NEAR(matrix[3].y, -0.02f, 1e-5f);
}

}  // namespace
