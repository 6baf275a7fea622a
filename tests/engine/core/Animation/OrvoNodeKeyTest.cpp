// Blending sampled node poses.

#include <gtest/gtest.h>

#include "Animation/OrvoNodeKey.h"
#include "Math/OrvoMath.h"

namespace {

class NodeKey : public ::testing::Test {
protected:
    // The sine and cosine of 45 degrees, half of the quarter turn.
    static OrvoQuat QuarterTurnAboutY() { return OrvoQuat(0, 0.70710678f, 0, 0.70710678f); }
};

TEST_F(NodeKey, OneKeyAtFullWeightOnTheIdentityIsThatKey) {
    const OrvoNodeKey key(OrvoVec3(2, 3, 4), OrvoVec3(1, 2, 3), QuarterTurnAboutY());
    OrvoNodeKey blend = OrvoNodeKey::Identity();
    // Compared exactly below: at full weight the identity must add nothing to the scale,
    // translation or y of the rotation.
    blend += key * 1.0f;
    EXPECT_EQ(blend.GetScale(), key.GetScale());
    EXPECT_EQ(blend.GetTranslate(), key.GetTranslate());
    EXPECT_EQ(blend.GetRotate().y, key.GetRotate().y);
    OrvoNodeKey copy(OrvoVec3(0, 0, 0), OrvoVec3(0, 0, 0), OrvoQuat(0, 0, 0, 1));
    copy = key;
    EXPECT_EQ(copy.GetTranslate(), key.GetTranslate());
}

TEST_F(NodeKey, HalvesOfOneRotationBlendToThatRotationOfLengthOne) {
    const OrvoNodeKey key(OrvoVec3(1, 1, 1), OrvoVec3(2, 0, 0), QuarterTurnAboutY());
    const OrvoNodeKey other(OrvoVec3(3, 1, 1), OrvoVec3(0, 4, 0), QuarterTurnAboutY());
    // Translations are summed by weight, but scales are multiplied, each drawn towards 1 by its
    // weight. That is why the blend starts at scale 1 and not 0. The two equal rotations must come
    // out as one unit quaternion, not as a sum of some other length.
    OrvoNodeKey blend = OrvoNodeKey::Identity();
    blend += key * 0.5f;
    blend += other * 0.5f;
    const OrvoQuat& q = blend.GetRotate();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.70710678f, 1e-5f);
    EXPECT_EQ(blend.GetTranslate(), OrvoVec3(1, 2, 0));  // the weighted sum
    EXPECT_FLOAT_EQ(blend.GetScale().x, 2.0f);           // 1 x (1 + 0.5 x (3 - 1))
}

TEST_F(NodeKey, TheMatrixScalesThenRotatesThenTranslates) {
    const OrvoNodeKey key(OrvoVec3(2, 1, 1), OrvoVec3(5, 0, 0), QuarterTurnAboutY());
    // The order shows in z. Scaling first doubles the x axis before it is turned, giving -2;
    // turning first would put the point on z, which has scale 1, and leave -1.
    const OrvoMat4 m = key.ToMat4();
    // The x axis, doubled, turned a quarter about y onto -z, then moved by (5, 0, 0).
    const OrvoVec3A16 p = m * OrvoVec3(1, 0, 0);
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
}

}  // namespace
