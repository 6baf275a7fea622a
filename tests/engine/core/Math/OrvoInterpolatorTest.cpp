/*
 * Checks keyed interpolators directly: how a time is mapped and evaluated, how the key table grows
 * and shrinks, and how keys convert between linear, Hermite and Bezier types. The manager built by
 * the fixture is the factory, and types are requested by name such as "linear_1d". Most evaluation
 * checks go through At, which calls GetValue on a one-dimensional interpolator with a mode for
 * times after the last key and one for times before the first. The closing tests cover the
 * manager's type registry and the standalone easing functions, which need no interpolator at all.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "Math/OrvoMath.h"
#include "platform/Report.h"

namespace {

class Interpolators : public ::testing::Test {
protected:
    void SetUp() override { m_pManager.reset(new OrvoInterpolatorManager()); }
    // Interpolators made in a test body are locals and are gone by now, so the manager is
    // destroyed after them.
    void TearDown() override {
        m_pManager.reset();
        delete OrvoSingleton<OrvoAssert>::GetSingletonPtr();
    }

    OrvoInterpolatorPtr Make(const char* type) { return m_pManager->CreateInterpolator(OrvoString(type)); }

    // A 1-D interpolator of the given type with (time, value) keys, tangents and handles flat.
    OrvoInterpolatorPtr Keys1D(const char* type, std::initializer_list<std::pair<float, float>> keys) {
        OrvoInterpolatorPtr p = Make(type);
        for (const auto& k : keys) {
            // Three floats are enough for the widest 1-D key, a cubic one with its value and two
            // tangents or handles. A linear or step key reads just the first.
            float data[3] = {k.second, 0.0f, 0.0f};
            // A data size of 12 bytes marks a cubic key. Bezier handles are positions on the value
            // axis, so a flat one equals the key value, while a flat Hermite tangent is 0: value 1
            // is stored as (1, 1, 1) or (1, 0, 0).
            if (p->GetDataSize() == 12)
                data[1] = data[2] = (std::string(type) == "bezier_1d") ? k.second : 0.0f;
            p->AddKeyFrame(k.first, data);
        }
        return p;
    }

    static float At(const OrvoInterpolatorPtr& p, float time,
                    OrvoInterpolator::INFINITY_MODE after = OrvoInterpolator::INFINITY_CONSTANT,
                    OrvoInterpolator::INFINITY_MODE before = OrvoInterpolator::INFINITY_CONSTANT) {
        // Comes back unchanged when GetValue writes nothing, which is how the test for an empty
        // interpolator recognises that case.
        float v = -999.0f;
        // The mode for times after the last key comes before the one for times ahead of the first;
        // At takes them in the same order.
        p->GetValue(&v, time, after, before);
        return v;
    }

    std::unique_ptr<OrvoInterpolatorManager> m_pManager;
};

TEST_F(Interpolators, EmptyAndSingleKey) {
    OrvoInterpolatorPtr p = Make("linear_1d");
    EXPECT_EQ(At(p, 3.0f), -999.0f);
    // An empty table reports an inverted range, so merging it with another range by minimum and
    // maximum changes nothing.
    EXPECT_EQ(p->GetMinTime(), FLT_MAX);
    EXPECT_EQ(p->GetMaxTime(), -FLT_MAX);
    float v = 7.0f;
    p->AddKeyFrame(2.0f, &v);
    // One key spans no time to cycle over and has no slope to extend, so its value holds at any
    // time whatever the modes.
    for (float t : {-100.0f, 2.0f, 50.0f})
        EXPECT_EQ(At(p, t, OrvoInterpolator::INFINITY_CYCLE_OFFSET, OrvoInterpolator::INFINITY_LINEAR), 7.0f);
}

TEST_F(Interpolators, OutOfRangeModes) {
    // Value equals time between the keys, so the result shows the mapped time.
    OrvoInterpolatorPtr p = Keys1D("linear_1d", {{0, 0}, {10, 10}});
    using I = OrvoInterpolator;
    // The mode after the last key is listed first. On the range 0 to 10, cycling maps 25 to 5 and
    // -3 to 7. Oscillating mirrors each second pass: 12 becomes 8, 23 is moving forward again at
    // 3, and -13 becomes 7. The mode on the other side has no influence, and a value outside the
    // enumeration, the 9, acts as constant.
    struct Case {
        float time;
        I::INFINITY_MODE after, before;
        float value;
    } cases[] = {
        {25, I::INFINITY_CYCLE, I::INFINITY_CONSTANT, 5},
        {12, I::INFINITY_OSCILLATE, I::INFINITY_CONSTANT, 8},
        {23, I::INFINITY_OSCILLATE, I::INFINITY_CONSTANT, 3},
        {25, I::INFINITY_CONSTANT, I::INFINITY_CYCLE, 10},
        {-3, I::INFINITY_CONSTANT, I::INFINITY_CYCLE, 7},
        {-3, I::INFINITY_CONSTANT, I::INFINITY_OSCILLATE, 3},
        {-13, I::INFINITY_CONSTANT, I::INFINITY_OSCILLATE, 7},
        {0, I::INFINITY_LINEAR, I::INFINITY_LINEAR, 0},
        {10, I::INFINITY_LINEAR, I::INFINITY_LINEAR, 10},
        {4, I::INFINITY_CYCLE, I::INFINITY_CYCLE, 4},
        {25, static_cast<I::INFINITY_MODE>(9), I::INFINITY_CONSTANT, 10},
    };
    for (const Case& c : cases) EXPECT_NEAR(At(p, c.time, c.after, c.before), c.value, 1e-5f) << c.time;

    // The slope is 5 and one period rises by 10. At time 3 linear gives 10 + 5, and offset cycling
    // wraps to time 1 and adds the rise, 5 + 10. At -1 the same wrap subtracts it, 5 - 10.
    OrvoInterpolatorPtr l = Keys1D("linear_1d", {{0, 0}, {2, 10}});
    EXPECT_FLOAT_EQ(At(l, 1), 5);
    EXPECT_FLOAT_EQ(At(l, 3, I::INFINITY_LINEAR), 15);
    EXPECT_FLOAT_EQ(At(l, 3, I::INFINITY_CYCLE_OFFSET), 15);
    EXPECT_FLOAT_EQ(At(l, 3, I::INFINITY_CYCLE), 5);
    EXPECT_FLOAT_EQ(At(l, -1, I::INFINITY_CONSTANT, I::INFINITY_CYCLE_OFFSET), -5);
    EXPECT_FLOAT_EQ(At(l, -1, I::INFINITY_CONSTANT, I::INFINITY_LINEAR), -5);

    // Keys that share one time: no period, the nearer end key, and nothing divides by zero.
    OrvoInterpolatorPtr same = Keys1D("linear_1d", {{1, 3}, {1, 8}});
    for (I::INFINITY_MODE mode :
         {I::INFINITY_CYCLE, I::INFINITY_CYCLE_OFFSET, I::INFINITY_OSCILLATE, I::INFINITY_LINEAR}) {
        EXPECT_FLOAT_EQ(At(same, 5, mode, mode), 8);
        EXPECT_FLOAT_EQ(At(same, -5, mode, mode), 3);
    }
    // The last two keys share a time, so the segment between them has no length; evaluation just
    // before it must still give a finite number.
    OrvoInterpolatorPtr same3 = Keys1D("linear_1d", {{0, 0}, {1, 3}, {1, 8}});
    EXPECT_TRUE(std::isfinite(At(same3, 0.999f)));
}

TEST_F(Interpolators, StepAndInnerKeys) {
    OrvoInterpolatorPtr s = Keys1D("step_1d", {{0, 1}, {1, 5}});
    EXPECT_EQ(At(s, 0), 1);
    EXPECT_EQ(At(s, 0.5f), 1);
    // A step holds the left key's value right up to the next key and changes exactly at that key's
    // time.
    EXPECT_EQ(At(s, 0.999f), 1);
    EXPECT_EQ(At(s, 1), 5);
    EXPECT_EQ(At(s, 2), 5);
    // Step has no extrapolation of its own: offset cycles like a cycle.
    EXPECT_EQ(At(s, 2.5f, OrvoInterpolator::INFINITY_CYCLE_OFFSET), 1);

    // Five keys make the search choose among inner segments. A time equal to a key's must give
    // that key's value exactly, and 2.5 lies halfway between 0 and 30.
    OrvoInterpolatorPtr l = Keys1D("linear_1d", {{0, 0}, {1, 10}, {2, 0}, {3, 30}, {4, 0}});
    EXPECT_EQ(At(l, 1), 10);
    EXPECT_EQ(At(l, 3), 30);
    EXPECT_FLOAT_EQ(At(l, 2.5f), 15);
    EXPECT_FLOAT_EQ(At(l, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(At(l, 3.75f), 7.5f);
}

TEST_F(Interpolators, KeyTable) {
    OrvoInterpolatorPtr p = Make("linear_2d");
    EXPECT_EQ(p->GetDataSize(), 8);
    // A key is its data plus a 4-byte time, here 8 + 4 bytes.
    EXPECT_EQ(p->GetKeyFrameSize(), 12);
    float a[2] = {1, 1}, b[2] = {2, 2}, c[2] = {3, 3};
    // The return value is the index where the key landed, since insertion keeps the table sorted
    // by time. Keys that follow move up, so indexes and key pointers taken earlier should not be
    // relied on.
    EXPECT_EQ(p->InsertKeyFrame(5, a), 0);
    EXPECT_EQ(p->InsertKeyFrame(1, b), 0);  // before all keys
    EXPECT_EQ(p->InsertKeyFrame(3, c), 1);
    EXPECT_EQ(p->GetKeyFrameCount(), 3);
    EXPECT_EQ(p->GetCapacity(), 3);         // grows one key at a time
    EXPECT_EQ(p->InsertKeyFrame(3, a), 1);  // same time: data replaced, count kept
    EXPECT_EQ(p->GetKeyFrameCount(), 3);
    // Key (3, 3) now holds the data of a, (1, 1).
    EXPECT_EQ(reinterpret_cast<const float*>(p->GetKeyFrame(1)->GetData())[0], 1.0f);
    EXPECT_EQ(p->GetKeyFrame(0)->GetTime(), 1.0f);
    EXPECT_EQ(p->GetKeyFrame(2)->GetTime(), 5.0f);
    // Stepping outside the table gives null at either end, which lets callers use it as the end of
    // a loop.
    EXPECT_EQ(p->GetKeyFrame(3), nullptr);
    EXPECT_EQ(p->GetNextKeyFrame(p->GetLastKeyFrame()), nullptr);
    EXPECT_EQ(p->GetPrevKeyFrame(p->GetFirstKeyFrame()), nullptr);
    EXPECT_EQ(p->GetNextKeyFrame(p->GetFirstKeyFrame()), p->GetKeyFrame(1));

    EXPECT_EQ(p->AddKeyFrame(p->GetFirstKeyFrame(), 0), -1);
    OrvoInterpolatorPtr q = Make("linear_2d");
    // Appends a run of keys starting at the given one, so the pointer must have that many keys
    // behind it. The result is the index of the first key added, and a count of 0 gives -1.
    EXPECT_EQ(q->AddKeyFrame(p->GetFirstKeyFrame(), 3), 0);
    EXPECT_EQ(q->GetCapacity(), 3);
    EXPECT_EQ(q->GetKeyFrame(2)->GetTime(), 5.0f);

    // Lowering the count leaves the capacity alone, and so do a smaller SetCapacity and removing
    // the keys, so the table can be refilled without growing again.
    q->SetKeyFrameCount(1);
    EXPECT_EQ(q->GetCapacity(), 3);
    q->SetCapacity(2);
    EXPECT_EQ(q->GetCapacity(), 3);
    q->SetKeyFrame(10, 0, a);  // outside the table: ignored
    q->RemoveAllKeyFrames();
    EXPECT_EQ(q->GetKeyFrameCount(), 0);
    EXPECT_EQ(q->GetCapacity(), 3);

    // Arguments are the first index and the number of keys. Those at times 1 and 3 go, and the key
    // at 5 moves to index 0.
    p->RemoveKeyFrame(0, 2);
    EXPECT_EQ(p->GetKeyFrameCount(), 1);
    EXPECT_EQ(p->GetKeyFrame(0)->GetTime(), 5.0f);

    platform::ReportCapture capture;
    // One key is left, so index 1 is outside the table and is reported as a bad index. In the next
    // call index 0 is valid but two keys run past the end, which is reported as a bad count.
    // Neither call removes anything.
    p->RemoveKeyFrame(1, 1);
    p->RemoveKeyFrame(0, 2);
    ASSERT_EQ(capture.Boxes().size(), 2u);
    EXPECT_NE(capture.Boxes()[0].text.find("Invalid key frame index"), std::string::npos);
    EXPECT_NE(capture.Boxes()[0].text.find("## FUNC:OrvoInterpolator::RemoveKeyFrame"), std::string::npos);
    EXPECT_NE(capture.Boxes()[0].text.find(".\\Math\\OrvoInterpolator"), std::string::npos);
    EXPECT_NE(capture.Boxes()[1].text.find("Invalid key frame count"), std::string::npos);
    EXPECT_EQ(p->GetKeyFrameCount(), 1);

    // Copies own their keys.
    Interpolator::OrvoInterpolatorLinear2D copy(
        *static_cast<Interpolator::OrvoInterpolatorLinear2D*>(p.Get()));
    // Emptying the source must not reach the copy, which would lose its key if the two shared one
    // table.
    p->RemoveAllKeyFrames();
    EXPECT_EQ(copy.GetKeyFrameCount(), 1);
    EXPECT_EQ(copy.GetKeyFrame(0)->GetTime(), 5.0f);

    // Assigning keys of a larger type into a table made for smaller keys.
    OrvoInterpolatorPtr small = Make("linear_1d");
    // Ten keys of 8 bytes reserve 80 bytes, while five hermite_4d keys of 52 bytes need 260. A
    // capacity counted in keys looks sufficient, so the assignment has to consider the key size as
    // well.
    small->SetCapacity(10);
    OrvoInterpolatorPtr large = Make("hermite_4d");
    float big[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 5; ++i) large->AddKeyFrame(float(i), big);
    *small = *large;
    ASSERT_EQ(small->GetKeyFrameCount(), 5);
    // Reads the last float of the last key, the furthest point of the larger table.
    EXPECT_EQ(reinterpret_cast<const float*>(small->GetKeyFrame(4)->GetData())[11], 12.0f);
}

TEST_F(Interpolators, CubicKinds) {
    // With flat tangents the curve is 3t² - 2t³, which gives 0.5 at the middle and stays close to
    // the key values near both ends.
    OrvoInterpolatorPtr h = Keys1D("hermite_1d", {{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(At(h, 0.5f), 0.5f);
    EXPECT_NEAR(At(h, 0.001f), 0.0f, 1e-4f);  // flat at the keys
    EXPECT_NEAR(At(h, 0.999f), 1.0f, 1e-4f);
    OrvoInterpolatorPtr b = Keys1D("bezier_1d", {{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(At(b, 0.5f), 0.5f);
    EXPECT_NEAR(At(b, 0.001f), 0.0f, 1e-4f);
    // Flat Bezier handles describe the same curve as zero Hermite tangents; both give 0.15625 at
    // 0.25.
    EXPECT_NEAR(At(b, 0.25f), At(h, 0.25f), 1e-5f);

    // Tangents and handles steer the curve and the linear extrapolation.
    OrvoInterpolatorPtr t = Make("hermite_1d");
    // The third float steers the curve before this key's time when it is the first key, and the
    // second float steers it after the last key. Time -1 gives 0 - 2, and time 2 gives 1 + 3.
    float k0[3] = {0, 0, 2}, k1[3] = {1, 3, 0};
    t->AddKeyFrame(0, k0);
    t->AddKeyFrame(1, k1);
    EXPECT_FLOAT_EQ(At(t, 2, OrvoInterpolator::INFINITY_LINEAR), 1 + 3);
    EXPECT_FLOAT_EQ(At(t, -1, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_LINEAR), -2);
    OrvoInterpolatorPtr z = Make("bezier_1d");
    float c0[3] = {0, 0, 1}, c1[3] = {1, 0.5f, 1};
    z->AddKeyFrame(0, c0);
    z->AddKeyFrame(1, c1);
    // The step per time unit is the key value minus its second float, 1 - 0.5, so the result is
    // 1.5.
    EXPECT_FLOAT_EQ(At(z, 2, OrvoInterpolator::INFINITY_LINEAR), 1 + (1 - 2) * (0.5f - 1));
    // Time 3 is two periods past the last key and each period rises by 1, so the result is 3
    // whether the wrap lands on the first key or the last.
    EXPECT_FLOAT_EQ(At(z, 3, OrvoInterpolator::INFINITY_CYCLE_OFFSET), 1 + 2);
}

TEST_F(Interpolators, Conversions) {
    OrvoInterpolatorPtr lin = Make("linear_2d");
    float a[2] = {0, 5}, b[2] = {4, 1}, c[2] = {2, 2};
    lin->AddKeyFrame(0, a);
    lin->AddKeyFrame(1, b);
    lin->AddKeyFrame(3, c);

    OrvoInterpolatorPtr her = Make("hermite_2d");
    // Times and values are copied and tangents become zero, so the result meets the linear source
    // at the keys but eases in and out between them.
    her->ConvertFrom(lin.Get(), nullptr);
    ASSERT_EQ(her->GetKeyFrameCount(), 3);
    const float* d = reinterpret_cast<const float*>(her->GetKeyFrame(1)->GetData());
    EXPECT_EQ(her->GetKeyFrame(1)->GetTime(), 1.0f);
    EXPECT_EQ(d[0], 4.0f);
    EXPECT_EQ(d[1], 1.0f);
    // Elements 2 to 5 are the two tangent pairs that follow the two values.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(d[i], 0.0f);

    OrvoInterpolatorPtr bez = Make("bezier_2d");
    bez->ConvertFrom(her.Get(), nullptr);
    ASSERT_EQ(bez->GetKeyFrameCount(), 3);
    // Compares whole curves and not just keys. The step of 0.125 is exact in binary, so the loop
    // lands precisely on the key times 1 and 3.
    for (float t = 0; t <= 3.0f; t += 0.125f) {
        float vh[2], vb[2];
        her->GetValue(vh, t, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
        bez->GetValue(vb, t, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
        EXPECT_NEAR(vh[0], vb[0], 1e-5f) << t;
        EXPECT_NEAR(vh[1], vb[1], 1e-5f) << t;
    }
    // And back: the Hermite again.
    OrvoInterpolatorPtr back = Make("hermite_2d");
    back->ConvertFrom(bez.Get(), nullptr);
    float v1[2], v2[2];
    // Time 2.2 lies between keys, where a tangent changed by the round trip would show.
    back->GetValue(v1, 2.2f, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
    her->GetValue(v2, 2.2f, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
    EXPECT_NEAR(v1[0], v2[0], 1e-5f);

    // A single cubic key keeps its time and value.
    OrvoInterpolatorPtr one = Keys1D("hermite_1d", {{4, 9}});
    OrvoInterpolatorPtr oneB = Make("bezier_1d");
    // With a single key there is no neighbouring segment to derive handles from, yet the key must
    // still come across.
    oneB->ConvertFrom(one.Get(), nullptr);
    ASSERT_EQ(oneB->GetKeyFrameCount(), 1);
    EXPECT_EQ(oneB->GetKeyFrame(0)->GetTime(), 4.0f);
    EXPECT_EQ(At(oneB, 0), 9.0f);

    // Different dimensions: the target takes what fits; missing components are zero.
    OrvoInterpolatorPtr wide = Make("linear_4d");
    wide->ConvertFrom(lin.Get(), nullptr);
    float w[4];
    wide->GetValue(w, 1, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
    EXPECT_EQ(w[0], 4.0f);
    EXPECT_EQ(w[1], 1.0f);
    EXPECT_EQ(w[2], 0.0f);
    EXPECT_EQ(w[3], 0.0f);
    OrvoInterpolatorPtr narrow = Make("hermite_1d");
    // The value 4 has now passed from the 2-D source through the 4-D one, and the narrower target
    // takes the first component.
    narrow->ConvertFrom(wide.Get(), nullptr);
    EXPECT_EQ(At(narrow, 1), 4.0f);
    OrvoInterpolatorPtr narrowB = Make("bezier_1d");
    // Here both types are cubic but differ in kind and dimension, so the narrowing also has to
    // pick the right tangents.
    narrowB->ConvertFrom(her.Get(), nullptr);
    EXPECT_EQ(At(narrowB, 1), 4.0f);
    OrvoInterpolatorPtr wideH = Make("hermite_4d");
    wideH->ConvertFrom(narrow.Get(), nullptr);
    wideH->GetValue(w, 1, OrvoInterpolator::INFINITY_CONSTANT, OrvoInterpolator::INFINITY_CONSTANT);
    EXPECT_EQ(w[0], 4.0f);
    EXPECT_EQ(w[3], 0.0f);
}

TEST_F(Interpolators, Manager) {
    // The manager's constructor registers the built-in types, so this count changes whenever one
    // is added or removed.
    EXPECT_EQ(m_pManager->GetDescriptionList().size(), 25u);
    EXPECT_EQ(OrvoSingleton<OrvoInterpolatorManager>::GetSingletonPtr(), m_pManager.get());
    // This overload searches by display name and dimension, not by type name. Its case matters:
    // "linear" with the same dimension finds nothing.
    OrvoInterpolatorPtr p = m_pManager->CreateInterpolator(OrvoString("Linear"), 3);
    ASSERT_FALSE(p.IsNull());
    EXPECT_STREQ(p->GetDescription()->m_pTypeName, "linear_3d");
    // The caller holds the sole reference; the manager keeps none to what it creates.
    EXPECT_EQ(p.UseCount(), 1u);
    EXPECT_TRUE(p->IsKindOf(&OrvoInterpolator::classOrvoInterpolator));
    EXPECT_FALSE(p->IsController());
    EXPECT_TRUE(m_pManager->CreateInterpolator(OrvoString("linear"), 3).IsNull());
    EXPECT_TRUE(m_pManager->CreateInterpolator(OrvoString("unknown")).IsNull());
    EXPECT_FALSE(m_pManager->CreateInterpolator(OrvoString("Color RGB"), 3).IsNull());

    OrvoInterpolatorPtr h = Make("hermite_2d");
    // The cubic class sits between the base and the Hermite types, so a run-time class check can
    // recognise cubic keys without naming a concrete type.
    EXPECT_TRUE(h->IsKindOf(&OrvoInterpolatorCubic::classOrvoInterpolatorCubic));
    EXPECT_STREQ(h->GetRuntimeClass()->m_strClassName, "OrvoInterpolatorHermite2D");
    OrvoInterpolatorPtr m = Make("color_rgba");
    EXPECT_TRUE(m->IsController());
    EXPECT_EQ(m->GetDimension(), 4);

    const OrvoInterpolatorDescription* d = m_pManager->GetDescription(OrvoString("step_3d"));
    ASSERT_NE(d, nullptr);
    // Three components of 4 bytes; a step key carries no tangents.
    EXPECT_EQ(d->m_nDataSize, 12);
    m_pManager->Unregister(OrvoString("step_3d"));
    EXPECT_EQ(m_pManager->GetDescription(OrvoString("step_3d")), nullptr);
    EXPECT_TRUE(Make("step_3d").IsNull());
    m_pManager->Unregister(OrvoString("nothing"));
    // Registers the same description again, so the pointer obtained earlier has to stay valid
    // after Unregister. Removing an unknown name just before has no effect.
    m_pManager->Register(d);
    EXPECT_FALSE(Make("step_3d").IsNull());
}

TEST_F(Interpolators, EasingCurves) {
    // Curves are plain functions of a position from 0 to 1. Rows sit where results are easy to
    // work out: the cube root of 0.125 is 0.5, and the go-back curve peaks at 1 in the middle and
    // returns to 0. The square root at 0 is listed because a NaN there would fail the comparison.
    struct Case {
        float (*f)(float);
        float x, y;
    } cases[] = {
        {OrvoInterpolateType::CONSTANT, 0.7f, 0},
        {OrvoInterpolateType::LINEAR, 0.7f, 0.7f},
        {OrvoInterpolateType::LINEAR_BACK, 0.7f, 0.3f},
        {OrvoInterpolateType::LINEAR_GOBACK, 0, 0},
        {OrvoInterpolateType::LINEAR_GOBACK, 1, 0},
        {OrvoInterpolateType::LINEAR_GOBACK, 0.5f, 1},
        {OrvoInterpolateType::SQUARE, 0.5f, 0.25f},
        {OrvoInterpolateType::CUBIC, 0.5f, 0.125f},
        {OrvoInterpolateType::QUARTIC, 0.5f, 0.0625f},
        {OrvoInterpolateType::SQUARE_ROOT, 0.25f, 0.5f},
        {OrvoInterpolateType::CUBIC_ROOT, 0.125f, 0.5f},
        {OrvoInterpolateType::QUARTIC_ROOT, 0.0625f, 0.5f},
        {OrvoInterpolateType::PARABOLA, 0.5f, 1},
        {OrvoInterpolateType::PARABOLA, 0, 0},
        {OrvoInterpolateType::CIRCLE_1ST, 0, 1},
        {OrvoInterpolateType::CIRCLE_2ND, 1, 1},
        {OrvoInterpolateType::CIRCLE_3RD, 1, 0},
        {OrvoInterpolateType::CIRCLE_4TH, 1, 1},
        {OrvoInterpolateType::SIN_H1, 0.5f, 1},
        {OrvoInterpolateType::SIN_H2, 0.5f, 0},
        {OrvoInterpolateType::COS_H1, 0, 1},
        {OrvoInterpolateType::COS_H2, 0, 0},
        {OrvoInterpolateType::COS, 0, 1},
        {OrvoInterpolateType::COS, 1, 1},
        {OrvoInterpolateType::COS, 0.5f, 0},
        {OrvoInterpolateType::SQUARE_ROOT, 0, 0},
    };
    // A failure prints the input x, which several rows share, so the expected value is needed as
    // well to find the row.
    for (const Case& c : cases) EXPECT_NEAR(c.f(c.x), c.y, 1e-5f) << c.x;
}

}  // namespace
