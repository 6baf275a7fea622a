// Key groups, tracks, controllers and vertex keys: evaluation and the blend arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoVertexAnimationTrack.h"
#include "Math/OrvoMath.h"

namespace {

// The keys are made in the order 10, 0, 5 and must be read back as 0, 5, 10, because the search
// for the keys around a time relies on that order.
TEST(AnimationTrack, KeyGroupsStaySortedAndInterpolateBetweenKeys) {
    OrvoAnimationTrack track(nullptr, OrvoString("hip"));
    OrvoKeyGroup* group = track.CreateKeyGroup(ORVOKEYTYPE_TRANSLATE_X);
    // A track has one group for a key type, so asking again returns the group already there.
    EXPECT_EQ(track.CreateKeyGroup(ORVOKEYTYPE_TRANSLATE_X), group);
    group->CreateKeyFrame(10.0f)->SetTransform(4.0f);
    group->CreateKeyFrame(0.0f)->SetTransform(2.0f);
    group->CreateKeyFrame(5.0f)->SetTransform(3.0f);
    ASSERT_EQ(group->GetNumKeyFrames(), 3u);
    EXPECT_EQ(group->GetKeyFrame(0)->GetTime(), 0.0f);
    EXPECT_EQ(group->GetKeyFrame(1)->GetTime(), 5.0f);
    EXPECT_EQ(group->GetKeyFrameTimeMax(), 10.0f);

    // Each case gives the time asked for, the blend factor, the time of the earlier key and the
    // resulting x. Time 2.5 lies halfway between the keys at 0 and 5, so x is 2 + 0.5 * (3 - 2) =
    // 2.5. A time on a key gives factor 0, and times before the first or after the last key hold
    // that key's value.
    struct Case {
        float time, t, first, x;
    } cases[] = {{2.5f, 0.5f, 0.0f, 2.5f},
                 {5.0f, 0.0f, 5.0f, 3.0f},
                 {-3.0f, 0.0f, 0.0f, 2.0f},
                 {25.0f, 0.0f, 10.0f, 4.0f}};
    for (const Case& c : cases) {
        OrvoKeyFrame *a, *b;
        EXPECT_FLOAT_EQ(group->GetKeyFramesAtTime(c.time, a, b), c.t) << c.time;
        EXPECT_EQ(a->GetTime(), c.first) << c.time;
        EXPECT_FLOAT_EQ(track.GetInterpolatedNodeKey(c.time).GetTranslate().x, c.x) << c.time;
    }
    // Only the x channel is written; scale and rotation keep their start values.
    const OrvoNodeKey key = track.GetInterpolatedNodeKey(1.0f);
    EXPECT_EQ(key.GetScale().y, 1.0f);
    EXPECT_EQ(key.GetRotate().w, 1.0f);
    EXPECT_EQ(track.GetTimeMax(), 10.0f);
}

TEST(AnimationTrack, PairsAndQuaternionsFillTheirChannels) {
    OrvoAnimationTrack track(nullptr, OrvoString("arm"));
    // The two numbers of a pair go to y and z in that order, and x keeps its starting scale of 1.
    OrvoKeyGroup* yz = track.CreateKeyGroup(ORVOKEYTYPE_SCALE_YZ);
    yz->CreateKeyFrame(0.0f)->SetTransform(OrvoVec2(2.0f, 4.0f));
    OrvoKeyGroup* q = track.CreateKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);
    // The sine and cosine of 45 degrees are equal. A quaternion holds half its angle, so (0, s, 0,
    // s) is a turn of 90 degrees about y.
    const float s = std::sqrt(0.5f);
    q->CreateKeyFrame(0.0f)->SetTransform(OrvoVec4(0, 0, 0, 1));
    q->CreateKeyFrame(10.0f)->SetTransform(OrvoVec4(0, s, 0, s));
    // Time 5 is halfway, a turn of 45 degrees with a half angle of pi / 8. The arc tangent of y
    // and w yields that angle whatever the quaternion's length.
    const OrvoNodeKey key = track.GetInterpolatedNodeKey(5.0f);
    EXPECT_EQ(key.GetScale().x, 1.0f);
    EXPECT_EQ(key.GetScale().y, 2.0f);
    EXPECT_EQ(key.GetScale().z, 4.0f);
    // Half of a quarter turn about y (the engine's slerp leaves the length as it comes).
    EXPECT_NEAR(std::atan2(key.GetRotate().y, key.GetRotate().w), 3.14159265f / 8, 1e-4f);
    EXPECT_EQ(key.GetRotate().x, 0.0f);
    EXPECT_EQ(OrvoKeyGroup::GetKeyTypeDimension(ORVOKEYTYPE(25)), 4u);
}

TEST(AnimationController, TimeLoopsStopsWaitsAndFades) {
    OrvoAnimationManager manager;
    OrvoAnimationPtr animation(manager.Create(OrvoString("run"), OrvoString(), nullptr, nullptr));
    // The single key at 100 sets the animation's length, which the loop, stop and reverse cases
    // below depend on.
    animation->CreateTrack(OrvoString("hip"))->CreateKeyGroup(ORVOKEYTYPE_TRANSLATE)->CreateKeyFrame(100.0f);
    animation->Load(0xFFFFFFFFu);
    EXPECT_TRUE(animation->IsLoaded());

    OrvoAnimationController loop(animation);
    // Update takes seconds, while key times advance 60 to the second at normal speed. From 98, a
    // step of 0.1 reaches 104, and looping over a length of 100 brings it to 4.
    loop.Loop(true).Play(98.0f);
    EXPECT_TRUE(loop.Update(0.1f));
    EXPECT_NEAR(loop.GetTime(), 4.0f, 1e-4f);
    OrvoAnimationController once(animation);
    // The same step without looping is held at the end, 100, and stops the controller.
    once.Play(98.0f).Update(0.1f);
    EXPECT_EQ(once.GetTime(), 100.0f);
    EXPECT_TRUE(once.IsStop());
    OrvoAnimationController back(animation);
    // Backwards, 2 - 6 gives -4, which wraps round to 96.
    back.Loop(true).Speed(-1.0f).Play(2.0f).Update(0.1f);
    EXPECT_NEAR(back.GetTime(), 96.0f, 1e-4f);

    OrvoAnimationController wait(animation);
    // The wait is counted in frames of a sixtieth of a second. Twelve updates use it up with the
    // time still at 0, and the thirteenth is the first to advance it.
    wait.Play(0.0f).Wait(12.0f);
    for (int i = 0; i < 12; ++i) wait.Update(1.0f / 60.0f);
    EXPECT_EQ(wait.GetTime(), 0.0f);
    wait.Update(1.0f / 60.0f);
    EXPECT_NEAR(wait.GetTime(), 1.0f, 1e-4f);

    OrvoAnimationController fade(animation);
    // The weight drops to 0 at once and climbs over 30 frames: 15 updates give 0.5, and 30 give
    // exactly 1 and end the fade.
    fade.FadeIn(30.0f, false);
    EXPECT_EQ(fade.GetWeight(), 0.0f);
    for (int i = 0; i < 15; ++i) fade.Update(1.0f / 60.0f);
    EXPECT_NEAR(fade.GetWeight(), 0.5f, 1e-4f);
    for (int i = 0; i < 15; ++i) fade.Update(1.0f / 60.0f);
    EXPECT_EQ(fade.GetWeight(), 1.0f);
    EXPECT_FALSE(fade.IsFading());
    // With true as the second argument, Update answers false when the fade is over, which tells
    // the caller that the controller is finished. The loop allows 40 updates for a fade of 30 and
    // leaves at the first false.
    fade.FadeOut(30.0f, true);
    bool alive = true;
    for (int i = 0; i < 40 && alive; ++i) alive = fade.Update(1.0f / 60.0f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(fade.GetWeight(), 0.0f);
    // Weights are held within 0 to 1, whichever side they come from.
    EXPECT_EQ(fade.Weight(1.5f).GetWeight(), 1.0f);
    EXPECT_EQ(fade.Weight(-2.0f).GetWeight(), 0.0f);

    // By name: no length until the first update finds the animation.
    OrvoAnimationController named(OrvoString("run"));
    named.Play(0.0f);
    EXPECT_EQ(named.GetTimeMax(), 0.0f);
    // A step of zero is enough to look the animation up, so the length is known without the time
    // moving.
    named.Update(0.0f);
    EXPECT_EQ(named.GetTimeMax(), 100.0f);
    manager.RemoveAll();
}

TEST(AnimationTrack, TracksAreFoundByNameAfterRemovals) {
    OrvoAnimationManager manager;
    OrvoAnimationPtr animation(manager.Create(OrvoString("a"), OrvoString(), nullptr, nullptr));
    for (int i = 0; i < 40; ++i) animation->CreateTrack(OrvoString("bone") + OrvoString(i));
    // The removed track lies in the middle of the forty. "bone39" was created after it, so finding
    // it under its own name shows that lookup still leads to the right track after a removal.
    animation->RemoveTrack(OrvoString("bone3"));
    EXPECT_EQ(animation->GetNumTracks(), 39u);
    EXPECT_EQ(animation->GetTrack(OrvoString("bone3")), nullptr);
    ASSERT_NE(animation->GetTrack(OrvoString("bone39")), nullptr);
    EXPECT_EQ(animation->GetTrack(OrvoString("bone39"))->GetName(), "bone39");
    animation->CreateVertexTrack(OrvoString("face"), 8);
    EXPECT_EQ(animation->GetTimeMax(), 0.0f);  // vertex tracks do not count
    manager.RemoveAll();
}

// Views a buffer as floats. Positions and normals have three per vertex, so index 3 * v + c is
// component c of vertex v.
float* Floats(const OrvoVertexBufferPtr& buffer) {
    return static_cast<float*>(buffer->Lock(OrvoBuffer::LOCK_NORMAL));
}

TEST(VertexAnimation, KeysInterpolateScaleAndBlend) {
    OrvoVertexAnimationTrack track(nullptr, OrvoString("face"), 2);
    OrvoVertexKeyGroup* positions = track.CreateKeyGroup(ORVOVERTEXKEYTYPE_POSITION);
    // Two vertices per key. Halfway between the keys the first x is 5, and the last z is 6 + 0.5 *
    // (12 - 6) = 9.
    const float a[6] = {0, 0, 0, 2, 4, 6}, b[6] = {10, 10, 10, 4, 8, 12};
    positions->CreateKeyFrame(0.0f)->GetBuffer()->Write(0, sizeof a, a, true);
    positions->CreateKeyFrame(10.0f)->GetBuffer()->Write(0, sizeof b, b, true);
    OrvoVertexKeyGroup* colors = track.CreateKeyGroup(ORVOVERTEXKEYTYPE_COLOR);
    const uint8_t c0[8] = {100, 0, 0, 0, 0, 0, 0, 0}, c1[8] = {200, 0, 0, 0, 0, 0, 0, 0};
    colors->CreateKeyFrame(0.0f)->GetBuffer()->Write(0, 8, c0, true);
    colors->CreateKeyFrame(4.0f)->GetBuffer()->Write(0, 8, c1, true);

    OrvoVertexKey key = track.GetInterpolatedVertexKey(5.0f);
    // The count is of buffers that exist, not of slots: positions sit in slot 0 and colors in slot
    // 2, while slot 1, for normals, is unused here.
    EXPECT_EQ(key->GetBufferCount(), 2u);
    float* p = Floats(key->GetBuffer(0));
    EXPECT_FLOAT_EQ(p[0], 5.0f);
    EXPECT_FLOAT_EQ(p[5], 9.0f);
    // Time 1 is a quarter of the way from 0 to 4, so the first color byte is 100 + 0.25 * 100 =
    // 125.
    const OrvoVertexKey early = track.GetInterpolatedVertexKey(1.0f);
    EXPECT_EQ(static_cast<uint8_t*>(early->GetBuffer(2)->Lock(OrvoBuffer::LOCK_NORMAL))[0], 125);

    // Full weight changes nothing, so the product shares the source's data. Any copy would be
    // wasted work; a weight of 0.5 does need data of its own, as the next check shows.
    const OrvoVertexKey same = key * 1.0f;
    EXPECT_EQ(same.Get(), key.Get());
    const OrvoVertexKey half = key * 0.5f;
    EXPECT_FLOAT_EQ(Floats(half->GetBuffer(0))[0], 2.5f);
    EXPECT_FLOAT_EQ(p[0], 5.0f);  // the source stays

    // Weights 1 and 3 blend 25 % and 75 %.
    OrvoVertexKey blend;
    // The sum starts from a key without buffers, so the first addition has to supply them. The
    // first x becomes 0.25 * 0 + 0.75 * 10 = 7.5 and the second vertex's x 0.25 * 2 + 0.75 * 4 =
    // 3.5, with the weights adding up to 1.
    blend += track.GetInterpolatedVertexKey(0.0f) * 0.25f;
    blend += track.GetInterpolatedVertexKey(10.0f) * 0.75f;
    EXPECT_FLOAT_EQ(blend.GetWeight(), 1.0f);
    EXPECT_FLOAT_EQ(Floats(blend->GetBuffer(0))[0], 7.5f);
    EXPECT_FLOAT_EQ(Floats(blend->GetBuffer(0))[3], 3.5f);

    // Evaluating into a key reuses its buffer.
    OrvoVertexKey reused;
    // The first call creates the buffer and the second overwrites it, so sampling repeatedly into
    // one key needs no new buffer each time.
    track.GetInterpolatedVertexKey(5.0f, reused);
    const OrvoVertexBuffer* first = reused->GetBuffer(0).Get();
    track.GetInterpolatedVertexKey(10.0f, reused);
    EXPECT_EQ(reused->GetBuffer(0).Get(), first);
    EXPECT_FLOAT_EQ(Floats(reused->GetBuffer(0))[0], 10.0f);
}

TEST(VertexAnimation, SummedNormalsAreUnitLengthOnTheLastAddition) {
    OrvoVertexAnimationTrack track(nullptr, OrvoString("face"), 1);
    OrvoVertexKeyGroup* normals = track.CreateKeyGroup(ORVOVERTEXKEYTYPE_NORMAL);
    const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    normals->CreateKeyFrame(0.0f)->GetBuffer()->Write(0, 12, x, true);
    normals->CreateKeyFrame(10.0f)->GetBuffer()->Write(0, 12, y, true);
    // Halfway between the x and y axes the plain mix is (0.5, 0.5, 0), with a squared length of
    // 0.5. Interpolation has to bring it back to length 1.
    const OrvoVertexKey half = track.GetInterpolatedVertexKey(5.0f);
    const float* between = Floats(half->GetBuffer(1));
    EXPECT_NEAR(between[0] * between[0] + between[1] * between[1], 1.0f, 1e-5f);
    // The halves add up to (0.5, 0.5, 0). The total weight reaches 1 with the second addition, and
    // the normal is then scaled to (0.7071, 0.7071, 0).
    OrvoVertexKey sum = track.GetInterpolatedVertexKey(0.0f) * 0.5f;
    sum += track.GetInterpolatedVertexKey(10.0f) * 0.5f;
    const float* n = Floats(sum->GetBuffer(1));
    EXPECT_NEAR(n[0], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n[1], std::sqrt(0.5f), 1e-5f);
}

}  // namespace
